// The spoglio at its largest: the integral system of 55 numbers (3,478,761 columns, of
// which 208,501 score 2 or more against any draw).
//   Nucleo        - the core: counts and the lines in text order (target 40 ms)
//   Finestra      - "Avvia ricerca" of Form6 offscreen, progress and events included
//                   (target 100 ms)
//   MilleEstrazioni - counts only against 1,000 draws (target 2 s)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

#include "bench_supporto.h"
#include "checking/form6.h"
#include "checking/form8.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "engine/spoglio.h"

namespace {

// Times the check of 3,478,761 columns against a draw in three ways: the engine alone, the same
// search driven through its window, and the point counts against a thousand draws. All three start
// from the integral kept by bench::integraleInCache, which Finestra copies into the global
// `sistema` for the window to search. main puts up an offscreen application and a throw-away
// archive before the benchmarks run, and closes the forms before the archive.
const std::array<int16_t, 5> Vincente{3, 17, 21, 40, 55};

void Nucleo(benchmark::State& stato)
{
    Sistema& s = bench::integraleInCache(55);
    CalcolaNumeroSchede(s);
    size_t righe = 0;
    for (auto _ : stato) {
        // Built inside the loop, so each timing takes in the set-up of the Spoglio as well as the
        // count and the sort.
        spoglio::Spoglio sp(s, Vincente);
        ProgressoMuto p;
        spoglio::EsitoSpoglio e = sp.esegui(p);
        sp.ordina(e.righe);
        righe = e.righe.size();
        benchmark::DoNotOptimize(e.righe.data());
    }
    stato.counters["righe"] = static_cast<double>(righe);
}

void Finestra(benchmark::State& stato)
{
    // The library may call this function several times while it looks for an iteration count; the
    // flag keeps the copy of the columns to the first call.
    static bool pronto = false;
    if (!pronto) {
        const Sistema& s = bench::integraleInCache(55);
        sistema.ColonneCondizionate = s.ColonneCondizionate;
        sistema.NumCondizionate = s.NumCondizionate;
        pronto = true;
    }
    Form6& f = Forms::get<Form6>();
    f.show();
    for (size_t i = 0; i < 5; ++i) f.Text1[i]->setText(QString::number(Vincente[i]));
    for (auto _ : stato) f.CercaColonneVincenti();
    stato.counters["righe"] = Forms::get<Form8>().righe();
}

void MilleEstrazioni(benchmark::State& stato)
{
    Sistema& s = bench::integraleInCache(55);
    std::mt19937 g(1);
    std::vector<std::array<int16_t, 5>> vincenti;
    for (int i = 0; i < 1000; ++i) {
        std::array<int16_t, 5> v{};
        uint64_t m = 0;
        for (auto& x : v) {
            // Redraws x while its bit is already in m, so the five numbers differ: after 3 and 17,
            // a second 3 finds bit 3 set and is thrown again. Bits go up to 55 and fit the 64 of
            // m.
            do x = static_cast<int16_t>(1 + g() % 55);
            while (m >> x & 1);
            m |= uint64_t{1} << x;
        }
        vincenti.push_back(v);
    }
    for (auto _ : stato) {
        auto r = spoglio::ContaPuntiEstrazioni(s, vincenti);
        benchmark::DoNotOptimize(r.data());
    }
}

}  // namespace

BENCHMARK(Nucleo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Finestra)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MilleEstrazioni)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANTEL_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    creaArchivio(percorsoArchivio());
    apriArchivio();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Forms::unloadAll();
    chiudiArchivio();
    return 0;
}
