// The run of a benchmark that needs the program's windows: Qt offscreen in a fresh
// application folder with a fresh archive, the main window started, message boxes and
// modal windows answered by the benchmark's scripts; then Google Benchmark runs the
// registered cases and everything is closed.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"

namespace bench {

inline int eseguiConFinestraPrincipale(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANTEL_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    creaArchivio(percorsoArchivio());
    if (Avvia(OpzioniAvvio{0}) != 0) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    delete FinestraPrincipale();
    Forms::unloadAll();
    chiudiArchivio();
    return 0;
}

}  // namespace bench
