// The main of the forecast benchmarks: the program started offscreen in a fresh
// application folder whose archive holds `estrazioni` deterministic draws, then the
// registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "../tests/support/archivio_generato.h"
#include "common/archivio.h"
#include "common/ui.h"
#include "mainwindow/avvio.h"

inline int eseguiConArchivio(int argc, char** argv, int estrazioni)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANTEL_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    creaArchivio(percorsoArchivio());
    if (Avvia(OpzioniAvvio{0}) != 0) return 1;
    archivio_generato::memorizza(archivio_generato::estrazioni(estrazioni));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
