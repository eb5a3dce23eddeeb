// Guarantee reductions over whole integrals: prints N, g, the plan, the kept count,
// the time and the coverage check of every case, then runs the main cases under
// Google Benchmark.
//
// Plans: (metodo 1, 100%, g - 1) and (metodo 0, 100%, g) guarantee g points;
// (metodo 1, W 5) is a compressed reduction without guarantee (its uncovered count is
// shown for information); metodo 3 with W 2 followed by GarantisciPunti(g) guarantees g.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/riduzione.h"
#include "engine/verifica.h"

namespace {

void caricaIntegrale(Sistema& s, int n)
{
    InsiemeColonne& c = s.ColonneCondizionate;
    c.svuota();
    int16_t col[5];
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            for (int d = b + 1; d <= n; ++d)
                for (int e = d + 1; e <= n; ++e)
                    for (int f = e + 1; f <= n; ++f) {
                        col[0] = static_cast<int16_t>(a);
                        col[1] = static_cast<int16_t>(b);
                        col[2] = static_cast<int16_t>(d);
                        col[3] = static_cast<int16_t>(e);
                        col[4] = static_cast<int16_t>(f);
                        c.aggiungi(col, 5);
                    }
    s.NumCondizionate = c.colonne();
}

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

bool garantito(Piano p) { return p != Piano::M1W5; }

// Runs one plan on s (conditioned columns loaded); returns false on a failure.
bool esegui(Sistema& s, Piano piano, int g)
{
    ProgressoMuto p;
    s.Interrompi = false;
    switch (piano) {
    case Piano::M1Cento:
        s.Garanzia100 = true;
        return RiduciSistema(s, g - 1, 1, p).ok();
    case Piano::M0Cento:
        s.Garanzia100 = true;
        return RiduciSistema(s, g, 0, p).ok();
    case Piano::M1W5:
        s.Garanzia100 = false;
        s.FinestraCompressione = 5;
        return RiduciSistema(s, g, 1, p).ok();
    case Piano::M3W2Completa:
        s.Garanzia100 = false;
        s.FinestraCompressione = 2;
        return RiduciSistema(s, g, 3, p).ok() && GarantisciPunti(s, g, p).ok();
    case Piano::SoloCompleta:
        s.ColonneRidotte.svuota();
        return GarantisciPunti(s, g, p).ok();
    }
    return false;
}

double millisecondi(Sistema& s, Piano piano, int g, int ripetizioni)
{
    double migliore = 1e300;
    for (int r = 0; r < ripetizioni; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!esegui(s, piano, g)) {
            std::fprintf(stderr, "the reduction failed\n");
            std::exit(1);
        }
        const auto t1 = std::chrono::steady_clock::now();
        migliore = std::min(migliore, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return migliore;
}

bool stampaRiga(Sistema& s, int n, int g, Piano piano, int ripetizioni)
{
    const double ms = millisecondi(s, piano, g, ripetizioni);
    const EsitoVerifica v = ContaNonCoperte(s.ColonneCondizionate, s.NumCondizionate, s.ColonneRidotte, g);
    const bool ok = !garantito(piano) || v.nonCoperte == 0;
    std::printf("%3d %9d %2d  %-32s %8d %10.1f  %s%lld\n", n, s.NumCondizionate, g, nomePiano(piano),
                s.ColonneRidotte.colonne(), ms, garantito(piano) ? (ok ? "ok, scoperte " : "FALLITA, scoperte ")
                                                                 : "senza garanzia, scoperte ",
                static_cast<long long>(v.nonCoperte));
    return ok;
}

Sistema& integraleInCache(int n)
{
    static std::vector<std::unique_ptr<Sistema>> cache(56);
    auto& p = cache[static_cast<size_t>(n)];
    if (!p) {
        p = std::make_unique<Sistema>();
        caricaIntegrale(*p, n);
    }
    return *p;
}

void BM_Riduzione(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const int g = static_cast<int>(st.range(1));
    const Piano piano = static_cast<Piano>(st.range(2));
    Sistema& s = integraleInCache(n);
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
    bool tutto = true;
    for (int n : {20, 25, 30, 40}) {
        Sistema& s = integraleInCache(n);
        for (int g : {4, 3, 2})
            for (Piano p : {Piano::M1Cento, Piano::M0Cento, Piano::M1W5, Piano::M3W2Completa})
                tutto = stampaRiga(s, n, g, p, 3) && tutto;
    }
    {
        Sistema& s = integraleInCache(55);
        tutto = stampaRiga(s, 55, 4, Piano::M1Cento, 3) && tutto;
        tutto = stampaRiga(s, 55, 4, Piano::M0Cento, 3) && tutto;
        tutto = stampaRiga(s, 55, 4, Piano::SoloCompleta, 3) && tutto;
        tutto = stampaRiga(s, 55, 3, Piano::SoloCompleta, 3) && tutto;
        tutto = stampaRiga(s, 55, 2, Piano::SoloCompleta, 3) && tutto;
    }
    std::printf("%s\n\n", tutto ? "ogni garanzia verificata" : "GARANZIA NON RISPETTATA");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tutto ? 0 : 1;
}
