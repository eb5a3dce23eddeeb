// Guarantee reductions over whole integrals: prints N, g, the plan, the kept count,
// the time and the coverage check of every case, then runs the main cases under
// Google Benchmark.
//
// Plans: (metodo 1, 100%, g - 1) and (metodo 0, 100%, g) guarantee g points;
// (metodo 1, W 5) is a compressed reduction without guarantee (its uncovered count is
// shown for information); metodo 3 with W 2 followed by GarantisciPunti(g) guarantees g.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_supporto.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"

namespace {

// The values travel through Google Benchmark as plain integers: the registrations cast them to int
// as the third argument and BM_Riduzione casts them back, so whatever is passed there must be one
// of these. A new plan needs a case in nomePiano and in esegui.
enum class Piano { M1Cento, M0Cento, M1W5, M3W2Completa, SoloCompleta };

const char* nomePiano(Piano p)
{
    switch (p) {
    case Piano::M1Cento: return "metodo 1, 100%, g-1";
    case Piano::M0Cento: return "metodo 0, 100%, g";
    case Piano::M1W5: return "metodo 1, W 5";
    case Piano::M3W2Completa: return "metodo 3, W 2 + GarantisciPunti";
    case Piano::SoloCompleta: return "GarantisciPunti da vuoto";
    }
    return "";
}

// A plan added to the enum is held to zero uncovered columns unless it is excluded here.
bool garantito(Piano p) { return p != Piano::M1W5; }

// Runs one plan on s (conditioned columns loaded); returns false on a failure.
bool esegui(Sistema& s, Piano piano, int g)
{
    ProgressoMuto p;
    // s is reused from plan to plan and from repetition to repetition, so a stop flag left set is
    // cleared before each run.
    s.Interrompi = false;
    switch (piano) {
    case Piano::M1Cento:
        s.Garanzia100 = true;
        // With g = 4 the engine receives 3 here, while stampaRiga still checks the result against
        // 4.
        return RiduciSistema(s, g - 1, 1, p).ok();
    case Piano::M0Cento:
        s.Garanzia100 = true;
        return RiduciSistema(s, g, 0, p).ok();
    case Piano::M1W5:
        // The settings stay in s after the run, so each plan that calls RiduciSistema sets
        // Garanzia100 for itself and the compressed ones set their window too.
        s.Garanzia100 = false;
        s.FinestraCompressione = 5;
        return RiduciSistema(s, g, 1, p).ok();
    case Piano::M3W2Completa:
        s.Garanzia100 = false;
        s.FinestraCompressione = 2;
        // The completion starts from the columns the reduction has just left in s, and is skipped
        // when the reduction fails.
        return RiduciSistema(s, g, 3, p).ok() && GarantisciPunti(s, g, p).ok();
    case Piano::SoloCompleta:
        // Without this the columns of the previous plan, or of the previous repetition, would be a
        // head start and the run would not begin from nothing.
        s.ColonneRidotte.svuota();
        return GarantisciPunti(s, g, p).ok();
    }
    return false;
}

bool stampaRiga(Sistema& s, int n, int g, Piano piano, int ripetizioni)
{
    const double ms =
        bench::migliorTempoMs(ripetizioni, [] {}, [&] { return esegui(s, piano, g); }, "the reduction failed");
    // Counted after the timing, on the columns the last repetition left in s.
    const EsitoVerifica v = ContaNonCoperte(s.ColonneCondizionate, s.NumCondizionate, s.ColonneRidotte, g);
    // A plan without guarantee passes whatever its count: 12 uncovered columns under M1W5 are
    // printed and the row still returns true.
    const bool ok = !garantito(piano) || v.nonCoperte == 0;
    std::printf("%3d %9d %2d  %-32s %8d %10.1f  %s%lld\n", n, s.NumCondizionate, g, nomePiano(piano),
                s.ColonneRidotte.colonne(), ms, garantito(piano) ? (ok ? "ok, scoperte " : "FALLITA, scoperte ")
                                                                 : "senza garanzia, scoperte ",
                static_cast<long long>(v.nonCoperte));
    return ok;
}

void BM_Riduzione(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const int g = static_cast<int>(st.range(1));
    const Piano piano = static_cast<Piano>(st.range(2));
    // Fetched before the loop, so that preparing the integral stays out of the measured time.
    Sistema& s = bench::integraleInCache(n);
    for (auto _ : st) {
        const bool ok = esegui(s, piano, g);
        benchmark::DoNotOptimize(ok);
    }
    st.counters["ridotte"] = s.ColonneRidotte.colonne();
    st.SetLabel(nomePiano(piano));
}

}  // namespace

BENCHMARK(BM_Riduzione)
    ->Args({40, 4, static_cast<int>(Piano::M1Cento)})
    ->Args({40, 4, static_cast<int>(Piano::M0Cento)})
    ->Args({40, 3, static_cast<int>(Piano::M3W2Completa)})
    ->Args({55, 4, static_cast<int>(Piano::M1Cento)})
    ->Args({55, 4, static_cast<int>(Piano::SoloCompleta)})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::printf("  N   colonne  g  piano                             ridotte         ms  verifica\n");
    // The row is always the left operand of && below, so a failed guarantee does not stop the
    // later rows from being run and printed.
    bool tutto = true;
    // Four sizes, three values of g and four plans give 48 rows; the 55-number integral follows
    // with a shorter list of cases.
    for (int n : {20, 25, 30, 40}) {
        Sistema& s = bench::integraleInCache(n);
        for (int g : {4, 3, 2})
            for (Piano p : {Piano::M1Cento, Piano::M0Cento, Piano::M1W5, Piano::M3W2Completa})
                tutto = stampaRiga(s, n, g, p, 3) && tutto;
    }
    {
        Sistema& s = bench::integraleInCache(55);
        tutto = stampaRiga(s, 55, 4, Piano::M1Cento, 3) && tutto;
        tutto = stampaRiga(s, 55, 4, Piano::M0Cento, 3) && tutto;
        tutto = stampaRiga(s, 55, 4, Piano::SoloCompleta, 3) && tutto;
        tutto = stampaRiga(s, 55, 3, Piano::SoloCompleta, 3) && tutto;
        tutto = stampaRiga(s, 55, 2, Piano::SoloCompleta, 3) && tutto;
    }
    std::printf("%s\n\n", tutto ? "ogni garanzia verificata" : "GARANZIA NON RISPETTATA");
    // The table goes through stdio and the library reports through its own streams, so the flush
    // keeps the table ahead when the output is redirected.
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The exit status comes from the coverage checks of the table, not from the timings.
    return tutto ? 0 : 1;
}
