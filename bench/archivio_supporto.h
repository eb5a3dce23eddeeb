// Set-up shared by the archive benchmarks: a fixed-seed draw generator and a main that
// runs the registered benchmarks over a fresh archive in a temporary folder, offscreen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"

namespace bench {

// Five different numbers 1..55 from a fixed-seed sequence.
inline std::array<int16_t, 5> cinqueNumeri(uint32_t& x)
{
    std::array<int16_t, 5> n{};
    bool usati[56] = {};
    for (size_t k = 0; k < 5;) {
        x = x * 1664525u + 1013904223u;
        const int v = static_cast<int>(x >> 16) % 55 + 1;
        if (usati[v]) continue;
        usati[v] = true;
        n[k++] = static_cast<int16_t>(v);
    }
    return n;
}

// The benchmarks' main: `prepara` runs once with the archive open, before them.
inline int eseguiConArchivio(int argc, char** argv, const std::function<void()>& prepara)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANTEL_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    creaArchivio(percorsoArchivio());
    apriArchivio();
    prepara();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Forms::unloadAll();
    chiudiArchivio();
    return 0;
}

}  // namespace bench
