// Win percentages over whole integrals, the reduced columns a fixed-seed sample of the
// integral:
//   N = 30: 142,506 conditioned columns, 3,000 reduced;
//   N = 55: 3,478,761 conditioned columns, 50,000 reduced.
// First the engine alone with a silent progress (no yields): the best of three runs,
// with the milliseconds of the tables, of the first phase (the draws) and of the
// second (the subsets). Then the same under Google Benchmark, and the N = 55 case
// through the window Form9 and the progress window Form2 (offscreen), yields included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "bench_finestra_principale.h"
#include "bench_supporto.h"
#include "checking/form9.h"
#include "common/ui.h"
#include "engine/percentuali.h"

namespace {

// The integral of 1..n as conditioned columns and `ridotte` of its columns, chosen with
// a fixed seed, as reduced columns.
void preparaCaso(Sistema& s, int n, int ridotte)
{
    s.inizializza();
    bench::impostaPronostico(s, n);
    bench::caricaIntegrale(s, n);
    std::vector<int32_t> indici(static_cast<size_t>(s.NumCondizionate));
    for (size_t i = 0; i < indici.size(); ++i) indici[i] = static_cast<int32_t>(i + 1);
    std::vector<int32_t> scelti;
    std::mt19937 rng(12345);
    std::sample(indici.begin(), indici.end(), std::back_inserter(scelti), ridotte, rng);
    s.ColonneRidotte.svuota();
    for (int32_t c : scelti) s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(c) + 1, 5);
}

Sistema& casoInCache(int n, int ridotte)
{
    static Sistema s30, s55;
    Sistema& s = n == 30 ? s30 : s55;
    if (s.NumCondizionate == 0) preparaCaso(s, n, ridotte);
    return s;
}

void stampaFasi(int n, int ridotte)
{
    Sistema& s = casoInCache(n, ridotte);
    StatistichePercentuali migliore{1e300, 1e300, 1e300, 0};
    double totale = 1e300;
    for (int r = 0; r < 3; ++r) {
        StatistichePercentuali st;
        OpzioniPercentuali o;
        o.statistiche = &st;
        ProgressoMuto p;
        const auto t0 = std::chrono::steady_clock::now();
        const ValoriPercentuali v = CalcolaPercentualiVincita(s, p, o);
        const auto t1 = std::chrono::steady_clock::now();
        if (!v.risultato.ok()) {
            std::fprintf(stderr, "the computation failed\n");
            std::exit(1);
        }
        totale = std::min(totale, std::chrono::duration<double, std::milli>(t1 - t0).count());
        migliore.msTabelle = std::min(migliore.msTabelle, st.msTabelle);
        migliore.msFase1 = std::min(migliore.msFase1, st.msFase1);
        migliore.msFase2 = std::min(migliore.msFase2, st.msFase2);
        if (r == 0)
            std::printf("N = %d, %d conditioned, %d reduced: %s, %s\n", n, s.NumCondizionate, ridotte,
                        v.lblGaranzia.c_str(), v.lblPerc[2].c_str());
    }
    std::printf("  tables %.1f ms, first phase %.1f ms, second phase %.1f ms, whole run %.1f ms\n", migliore.msTabelle,
                migliore.msFase1, migliore.msFase2, totale);
}

void Motore(benchmark::State& stato, int n, int ridotte)
{
    Sistema& s = casoInCache(n, ridotte);
    ProgressoMuto p;
    for (auto _ : stato) {
        const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
        benchmark::DoNotOptimize(v);
    }
}

// The command's opener: Form9 loads (computing under Form2), is shown, and its close
// box unloads it, so that every run computes anew.
void Finestra(benchmark::State& stato)
{
    sistema = casoInCache(55, 50000);
    for (auto _ : stato) {
        ui::Copione copione;
        copione.modale([](QWidget&) {});
        ApriForm9();
    }
}

}  // namespace

BENCHMARK_CAPTURE(Motore, N30, 30, 3000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Motore, N55, 55, 50000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Finestra)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    stampaFasi(30, 3000);
    stampaFasi(55, 50000);

    return bench::eseguiConFinestraPrincipale(argc, argv);
}
