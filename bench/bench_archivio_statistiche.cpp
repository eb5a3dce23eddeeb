// The archive statistics on a fixed-seed synthetic archive of 20,000 draws: the
// archive-parameters computation over all of them, and the frequency and delay
// windows' load over 10,000 (the computation alone, and the window offscreen).
// Reads included; times in ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "archive/form13.h"
#include "archive/form15.h"
#include "archive/parametri_archivio.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "engine/sistema.h"

namespace {

void riempi(int righe)
{
    esegui("DELETE FROM colonne");
    inTransazione([righe] {
        uint32_t x = 12345;
        for (int i = 0; i < righe; ++i) {
            std::array<int16_t, 5> n{};
            bool usati[56] = {};
            for (size_t k = 0; k < 5;) {
                x = x * 1664525u + 1013904223u;
                const int v = static_cast<int>(x >> 16) % 55 + 1;
                if (usati[v]) continue;
                usati[v] = true;
                n[k++] = static_cast<int16_t>(v);
            }
            aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2020-01-01"), n));
        }
    });
}

void ParametriArchivio20000(benchmark::State& st)
{
    riempi(20'000);
    for (auto _ : st) {
        const auto tutte = statistiche::TutteLeEstrazioni();
        const ParametriArchivio p = CalcolaParametriArchivio(*tutte, 1, 20'000);
        if (!p.riuscito) st.SkipWithError("parameters");
        benchmark::DoNotOptimize(p);
    }
}

void Frequenze10000(benchmark::State& st)
{
    riempi(10'000);
    for (auto _ : st) benchmark::DoNotOptimize(statistiche::ElaboraPresenzeArchivio(sistema));
}

void Ritardi10000(benchmark::State& st)
{
    riempi(10'000);
    for (auto _ : st) {
        const auto tutte = statistiche::TutteLeEstrazioni();
        if (!statistiche::CalcolaRitardi(sistema, *tutte, 10'000, statistiche::Ambito::Ultime)) st.SkipWithError("delays");
    }
}

template <class F>
void FinestraOffscreen(benchmark::State& st)
{
    riempi(10'000);
    for (auto _ : st) {
        // Loaded, shown and painted once, then unloaded.
        F& f = Forms::get<F>();
        f.show();
        f.repaint();
        Forms::unload<F>();
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(ParametriArchivio20000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Frequenze10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Ritardi10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(FinestraOffscreen, Form13)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(FinestraOffscreen, Form15)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANTEL_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    creaArchivio(percorsoArchivio());
    apriArchivio();
    sistema.inizializza();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Forms::unloadAll();
    chiudiArchivio();
    return 0;
}
