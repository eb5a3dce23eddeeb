// The integral development of a 55-number forecast (3,478,761 columns):
// (a) with no condition, (b) with a typical mix of conditions. Reports the time per
// development in ms, the examined columns per second and the accepted count.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_supporto.h"
#include "engine/sviluppo.h"

namespace {

void Pronostico55(Sistema& s)
{
    s.inizializza();
    bench::impostaPronostico(s, 55);
    s.ColonneCondizionate.ridimensiona(static_cast<int32_t>(CalcolaColonneIntegrali(s)));
}

// The typical mix:
//  sum 100-180; even and odd numbers 1-4 each; "Totale" consecutive pairs 0-1;
//  interruptions 3-4; "Unità" distance shown 0-30; sections 1-27 and 28-55 with
//  presences 1-4 each; one 10-number filter column with 0-2 points; 10 stored draws
//  with at most 2 points; position 1 limited to 1-20; one sequela (P D, step 1,
//  0-1 occurrences); Rit/Frq; no Recupero.
void MiscelaTipica(Sistema& s)
{
    auto& attiva = s.CondizioneAttiva;

    attiva[6] = true;
    s.CondSomma(1) = 100;
    s.CondSomma(2) = 180;

    attiva[7] = true;
    const int16_t pd[6] = {1, 4, 5, 1, 4, 5};
    for (int i = 0; i < 6; ++i) s.CondPariDispari(i + 1) = pd[i];

    attiva[2] = true;
    s.CondConsecutivita(1) = 0;
    s.CondConsecutivita(2) = 1;
    s.CondConsecutivita(3) = 1;  // Totale

    attiva[3] = true;
    s.CondInterruzioni(4) = 1;  // 3 interruptions
    s.CondInterruzioni(5) = 1;  // 4 interruptions
    s.CondInterruzioni(6) = 5;

    attiva[8] = true;
    s.CondDistanza(1) = 1;   // shown 0
    s.CondDistanza(2) = 31;  // shown 30
    s.CondDistanza(3) = 0;   // Unità

    attiva[5] = true;
    s.CondSezioni.ridimensiona(6, 2);
    const int16_t sez[2][6] = {{1, 27, 1, 4, 0, 4}, {28, 55, 1, 4, 0, 4}};
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < 6; ++i) s.CondSezioni(i + 1, z + 1) = sez[z][i];

    attiva[4] = true;
    s.CondColonneFiltroNumeri.ridimensiona(55, 1);
    s.CondColonneFiltroPunti.ridimensiona(6, 1);
    for (int n : {3, 8, 12, 19, 24, 31, 36, 42, 47, 53}) s.CondColonneFiltroNumeri(n, 1) = true;
    for (int h = 0; h <= 2; ++h) s.CondColonneFiltroPunti(h + 1, 1) = true;

    attiva[13] = true;
    std::mt19937 g(55);
    s.CondPuntiColonne.ridimensiona(55, 10);
    for (int d = 1; d <= 10; ++d) {
        int messi = 0;
        while (messi < 5) {
            const int n = std::uniform_int_distribution<int>(1, 55)(g);
            if (!s.CondPuntiColonne(n, d)) {
                s.CondPuntiColonne(n, d) = true;
                ++messi;
            }
        }
    }
    s.CondPuntiMassimi = 2;

    attiva[11] = true;
    s.CondPosizioni(1, 56) = 1;
    for (int n = 1; n <= 20; ++n) s.CondPosizioni(1, n) = 1;

    attiva[12] = true;
    s.CondSequelePD.ridimensiona(4, 1);
    s.CondSequelePDPresenze.ridimensiona(6, 1);
    s.CondSequelePD(1, 1) = 1;  // P
    s.CondSequelePD(2, 1) = 2;  // D
    s.CondSequelePD(4, 1) = 1;  // step "1"
    for (int c = 0; c <= 1; ++c) s.CondSequelePDPresenze(c + 1, 1) = true;

    attiva[15] = true;
    for (int n = 1; n <= 55; ++n) {
        s.RitardiFrequenze(n, 1) = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 60)(g));
        s.RitardiFrequenze(n, 2) = static_cast<int16_t>(std::uniform_int_distribution<int>(2, 14)(g));
    }
    s.CondRitFrq(1, 1) = 5;
    s.CondRitFrq(1, 2) = 45;
    s.CondRitFrq(2, 1) = 5;
    s.CondRitFrq(2, 2) = 11;
}

void Esegui(benchmark::State& state, bool condizioni)
{
    Sistema s;
    Pronostico55(s);
    if (condizioni) MiscelaTipica(s);
    ProgressoMuto p;
    for (auto _ : state) {
        const Risultato r = SviluppaSistema(s, p);
        if (!r.ok()) state.SkipWithError("development not completed");
        benchmark::DoNotOptimize(s.ColonneCondizionate.dati().data());
        benchmark::ClobberMemory();
    }
    state.counters["colonne/s"] = benchmark::Counter(static_cast<double>(s.NumEsaminate),
                                                     benchmark::Counter::kIsIterationInvariantRate);
    state.counters["accettate"] = static_cast<double>(s.NumCondizionate);
}

void BM_SviluppoSenzaCondizioni(benchmark::State& state) { Esegui(state, false); }
void BM_SviluppoMiscelaTipica(benchmark::State& state) { Esegui(state, true); }

}  // namespace

BENCHMARK(BM_SviluppoSenzaCondizioni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SviluppoMiscelaTipica)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
