// Orthogonal reductions, reduced development, combination generator and merge over
// whole integrals: prints the size, the kept count and the time (best of three) of
// every case, with a check of each result, then runs the main cases under Google
// Benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_supporto.h"
#include "engine/accorpa.h"
#include "engine/combinatoria.h"
#include "engine/combinazioni.h"
#include "engine/ortogonale.h"

namespace {

// The g-subsets of 1..55 that some reduced column holds, by rank.
std::vector<bool> sottoinsiemiTenuti(const Sistema& s, int g)
{
    // One bit per subset, indexed by rank: for g = 4 that is C(55,4) = 341,055 bits. The table
    // spans 55 numbers even for a smaller forecast, so the callers can share one numbering of the
    // subsets.
    std::vector<bool> tenuti(static_cast<size_t>(comb::binomiale(comb::MaxNumero, g)), false);
    int a[5];
    for (int32_t k = 1; k <= s.ColonneRidotte.colonne(); ++k) {
        for (int i = 0; i < 5; ++i) a[i] = s.ColonneRidotte(i + 1, k);
        // The copy is put in ascending order before ranking, here and in copreOrtogonale, so that
        // a subset gets one rank whatever order its column is stored in.
        std::sort(a, a + 5);
        comb::perOgniSottoinsieme(a, g, [&](int64_t r) { tenuti[static_cast<size_t>(r)] = true; });
    }
    return tenuti;
}

// Every g-subset of every conditioned column lies inside some reduced column.
bool copreOrtogonale(const Sistema& s, int g)
{
    const std::vector<bool> tenuti = sottoinsiemiTenuti(s, g);
    int a[5];
    bool ok = true;
    for (int32_t c = 1; c <= s.NumCondizionate && ok; ++c) {
        for (int i = 0; i < 5; ++i) a[i] = s.ColonneCondizionate(i + 1, c);
        std::sort(a, a + 5);
        // ok can only go from true to false: one missing subset settles the answer, the remaining
        // ones of this column skip the look-up and the outer loop stops.
        comb::perOgniSottoinsieme(a, g, [&](int64_t r) { ok = ok && tenuti[static_cast<size_t>(r)]; });
    }
    return ok;
}

// A time over the target prints LENTO but changes nothing else: the callers return only the result
// of their check, so slowness never makes the program fail.
void riga(const char* caso, int n, int parametro, int64_t dimensione, int64_t tenute, double ms, double obiettivo,
          const char* verifica)
{
    std::printf("%-26s %3d %2d %10lld %10lld %10.1f %8.0f  %-6s %s\n", caso, n, parametro,
                static_cast<long long>(dimensione), static_cast<long long>(tenute), ms, obiettivo,
                ms <= obiettivo ? "ok" : "LENTO", verifica);
}

// h is the size of the subsets to be kept, while the engine takes 5 - h: h = 4 is passed as 1. The
// check looks at the reduced columns left by the last of the three runs.
bool accurata(int n, int h, double obiettivo)
{
    Sistema& s = bench::integraleInCache(n);
    ProgressoMuto p;
    const double ms =
        bench::migliorTempoMs(3, [] {}, [&] { return RiduzioneOrtogonaleAccurata(s, 5 - h, p).ok(); }, "the job failed");
    const bool ok = copreOrtogonale(s, h);
    riga("accurata (h)", n, h, s.NumCondizionate, s.ColonneRidotte.colonne(), ms, obiettivo, ok ? "copre" : "NON COPRE");
    return ok;
}

bool veloce(int n, int g, double obiettivo)
{
    Sistema& s = bench::integraleInCache(n);
    s.Garanzia100 = true;
    s.FinestraCompressione = 5;
    ProgressoMuto p;
    // The stop flag is lowered before each run, outside the timing, so that a value left by an
    // earlier one can't carry over.
    const double ms = bench::migliorTempoMs(
        3, [&] { s.Interrompi = false; }, [&] { return RiduzioneOrtogonaleVeloce(s, g, p).ok(); }, "the job failed");
    const bool ok = copreOrtogonale(s, g);
    riga("veloce (g)", n, g, s.NumCondizionate, s.ColonneRidotte.colonne(), ms, obiettivo, ok ? "copre" : "NON COPRE");
    return ok;
}

// Works on its own system rather than the cached one, because GeneraCombinazioni fills the
// conditioned columns and would overwrite the shared integral. Those t-combinations are made again
// before each run and kept out of the time.
bool sviluppoRidotto(int n, int t, double obiettivo)
{
    Sistema s;
    s.inizializza();
    bench::impostaPronostico(s, n);
    ProgressoMuto p;
    const double ms = bench::migliorTempoMs(
        3, [&] { GeneraCombinazioni(s, t, p); }, [&] { return SviluppaRidotto(s, t, p).ok(); }, "the job failed");
    // The t-subsets of 1..n have the ranks 0 .. C(n,t) - 1: each must be in a column.
    const std::vector<bool> tenuti = sottoinsiemiTenuti(s, t);
    const bool ok = std::all_of(tenuti.begin(), tenuti.begin() + comb::binomiale(n, t), [](bool b) { return b; });
    riga("SviluppaRidotto (t)", n, t, s.NumCondizionate, s.ColonneRidotte.colonne(), ms, obiettivo,
         ok ? "copre" : "NON COPRE");
    return ok;
}

// The reduced development as the dialog runs it: GeneraCombinazioni(t), the packing,
// then GeneraCombinazioni(5) for the integral.
bool sviluppoRidottoTrePassi(int n, int t, double obiettivo)
{
    Sistema s;
    s.inizializza();
    bench::impostaPronostico(s, n);
    ProgressoMuto p;
    // All three steps are timed together, and && skips the rest once one fails.
    const double ms = bench::migliorTempoMs(
        3, [] {},
        [&] { return GeneraCombinazioni(s, t, p).ok() && SviluppaRidotto(s, t, p).ok() && GeneraCombinazioni(s, 5, p).ok(); },
        "the job failed");
    // The last step has to leave the integral, 3,478,761 columns for n = 55. Only that count is
    // checked here; sviluppoRidotto is the case that checks coverage.
    const bool ok = s.NumCondizionate == comb::binomiale(n, 5);
    riga("sviluppo ridotto 3 passi", n, t, s.NumCondizionate, s.ColonneRidotte.colonne(), ms, obiettivo,
         ok ? "integrale" : "ERRATO");
    return ok;
}

// Warm: the column set already has its memory (a system that held a development).
// Cold: a fresh system each time, so the time includes the operating system handing
// over the 41.7 MB of the set.
bool generaCombinazioni(int n, int k, double obiettivo, bool freddo)
{
    auto s = std::make_unique<Sistema>();
    ProgressoMuto p;
    const double ms = bench::migliorTempoMs(
        3,
        [&] {
            // A warm case builds its system only before the first run, when the forecast is still
            // empty. That run still has to obtain the memory, but the best of three can come from
            // the later two, which reuse it.
            if (freddo || !s->NumeriPronostico.ub()) {
                s = std::make_unique<Sistema>();
                s->inizializza();
                bench::impostaPronostico(*s, n);
            }
        },
        [&] { return GeneraCombinazioni(*s, k, p).ok(); }, "the job failed");
    const bool ok = s->NumCondizionate == comb::binomiale(n, k);
    riga(freddo ? "GeneraCombinazioni freddo" : "GeneraCombinazioni (k)", n, k, comb::binomiale(n, k), s->NumCondizionate,
         ms, obiettivo, ok ? "conteggio" : "ERRATO");
    return ok;
}

bool accorpa(int n, double obiettivo)
{
    Sistema& s = bench::integraleInCache(n);
    // The integral minus its middle column.
    Sistema meno = s;
    const int32_t tolta = s.NumCondizionate / 2;
    // Moves every column after the middle one back by one place. The target starts before the
    // source, so a forward std::copy suits the overlap; the end pointer is one past the last
    // column. For n = 55, column 1,739,380 goes and 3,478,760 remain.
    std::copy(meno.ColonneCondizionate.colonna(tolta + 1), meno.ColonneCondizionate.colonna(meno.NumCondizionate + 1),
              meno.ColonneCondizionate.colonna(tolta));
    meno.NumCondizionate -= 1;
    meno.ColonneCondizionate.ridimensiona(meno.NumCondizionate);
    ProgressoMuto p;
    const double ms = bench::migliorTempoMs(3, [] {}, [&] { return AccorpaSistema(meno, p).ok(); }, "the job failed");
    // Every conditioned column is copied or absorbed exactly once.
    int64_t rappresentate = 0;
    // A nonzero sixth number marks a merged row, standing for the C(6,5) = 6 columns inside it; a
    // zero marks a plain copy. Two merged rows and three plain ones thus count as 15 columns.
    for (int32_t r = 1; r <= meno.ColonneAccorpate.colonne(); ++r) rappresentate += meno.ColonneAccorpate(6, r) ? 6 : 1;
    // The second condition asks that something was merged, since a plain copy of the input would
    // pass the first.
    const bool ok = rappresentate == meno.NumCondizionate && meno.ColonneAccorpate.colonne() < meno.NumCondizionate;
    riga("accorpa integrale - 1", n, 0, meno.NumCondizionate, meno.ColonneAccorpate.colonne(), ms, obiettivo,
         ok ? "righe = colonne" : "ERRATO");
    return ok;
}

void BM_Accurata(benchmark::State& st)
{
    Sistema& s = bench::integraleInCache(static_cast<int>(st.range(0)));
    ProgressoMuto p;
    for (auto _ : st) benchmark::DoNotOptimize(RiduzioneOrtogonaleAccurata(s, 5 - static_cast<int>(st.range(1)), p).ok());
    st.counters["ridotte"] = s.ColonneRidotte.colonne();
}

void BM_Veloce(benchmark::State& st)
{
    Sistema& s = bench::integraleInCache(static_cast<int>(st.range(0)));
    s.Garanzia100 = true;
    s.FinestraCompressione = 5;
    ProgressoMuto p;
    for (auto _ : st) benchmark::DoNotOptimize(RiduzioneOrtogonaleVeloce(s, static_cast<int>(st.range(1)), p).ok());
    st.counters["ridotte"] = s.ColonneRidotte.colonne();
}

void BM_SviluppaRidotto(benchmark::State& st)
{
    Sistema s;
    s.inizializza();
    bench::impostaPronostico(s, static_cast<int>(st.range(0)));
    ProgressoMuto p;
    const int t = static_cast<int>(st.range(1));
    // Outside the loop, so only the packing is timed.
    GeneraCombinazioni(s, t, p);
    for (auto _ : st) benchmark::DoNotOptimize(SviluppaRidotto(s, t, p).ok());
    st.counters["ridotte"] = s.ColonneRidotte.colonne();
}

void BM_GeneraCombinazioni(benchmark::State& st)
{
    Sistema s;
    s.inizializza();
    bench::impostaPronostico(s, static_cast<int>(st.range(0)));
    ProgressoMuto p;
    for (auto _ : st) benchmark::DoNotOptimize(GeneraCombinazioni(s, 5, p).ok());
}

}  // namespace

BENCHMARK(BM_Accurata)->Args({30, 3})->Args({40, 4})->Args({55, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Veloce)->Args({40, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SviluppaRidotto)->Args({55, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneraCombinazioni)->Arg(55)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::printf("%-26s %3s %2s %10s %10s %10s %8s  %-6s %s\n", "caso", "N", "p", "dimensione", "tenute", "ms",
                "obiettivo", "tempo", "verifica");
    bool tutto = true;
    // The call stands before && tutto so that it runs even after an earlier failed check: every
    // case prints its line and one false result lasts to the end. A job that fails outright ends
    // the program inside migliorTempoMs.
    for (int h : {2, 3, 4}) tutto = accurata(30, h, 1000) && tutto;
    tutto = accurata(40, 4, 10000) && tutto;
    for (int g : {2, 3, 4}) tutto = veloce(40, g, 1000) && tutto;
    // The whole integral of 55 numbers, as the orthogonal-reduction dialog meets it.
    for (int g : {2, 3, 4}) tutto = veloce(55, g, 300) && tutto;
    for (int h : {2, 3, 4}) tutto = accurata(55, h, 2000) && tutto;
    tutto = sviluppoRidottoTrePassi(55, 4, 150) && tutto;
    tutto = sviluppoRidotto(55, 4, 500) && tutto;
    tutto = generaCombinazioni(55, 5, 50, false) && tutto;
    tutto = generaCombinazioni(55, 5, 50, true) && tutto;
    tutto = accorpa(55, 2000) && tutto;
    std::printf("%s\n\n", tutto ? "ogni risultato verificato" : "VERIFICA FALLITA");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The benchmarks run whatever the checks said; the exit code reports the checks alone.
    return tutto ? 0 : 1;
}
