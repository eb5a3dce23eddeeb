// Cover completions of metodo 4 over whole integrals (no conditions). For each case the
// pre-pass runs untimed through RiduciSistema with the level's arguments, as the
// reduction dialog runs it; then the completion alone is timed. Prints N, the pre-pass
// count R, the uncovered count u, the covering pairs, the appended columns, the
// milliseconds (best of the repetitions), the completion's peak working memory, the
// process's peak resident memory, the longest time between two polls for a stop and
// the independent coverage check; then the whole 55-number development at every level
// and guarantee (one run each, peak resident memory of that case alone); then runs
// the first cases under Google Benchmark.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <map>
#include <memory>
#include <tuple>

#include "bench_supporto.h"
#include "engine/completamento.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"

namespace {

const char* nomeLivello(LivelloCompressione l)
{
    switch (l) {
    case LivelloCompressione::Minima: return "Minima";
    case LivelloCompressione::Media: return "Media";
    case LivelloCompressione::Massima: return "Massima";
    case LivelloCompressione::Ultra: return "Ultra";
    }
    return "";
}

// A system after the pre-pass of (n, g, level), kept for the repetitions.
struct Caso {
    Sistema s;
    InsiemeColonne prepassaggio;
};

std::unique_ptr<Caso> nuovoCaso(int n, int g, LivelloCompressione l)
{
    auto p = std::make_unique<Caso>();
    bench::caricaIntegrale(p->s, n);
    const PrepassaggioMetodo4 pp = ParametriPrepassaggio(g, l);
    p->s.Garanzia100 = pp.garanzia100;
    p->s.FinestraCompressione = pp.finestra;
    ProgressoMuto muto;
    if (!RiduciSistema(p->s, pp.punti, pp.metodo, muto).ok()) {
        std::fprintf(stderr, "the pre-pass failed\n");
        std::exit(1);
    }
    p->prepassaggio = p->s.ColonneRidotte;
    return p;
}

Caso& casoInCache(int n, int g, LivelloCompressione l)
{
    static std::map<std::tuple<int, int, int>, std::unique_ptr<Caso>> cache;
    auto& p = cache[{n, g, static_cast<int>(l)}];
    if (!p) p = nuovoCaso(n, g, l);
    return *p;
}

Risultato completa(Caso& c, int g, LivelloCompressione l, StatisticheCompletamento* st, Progresso& p)
{
    c.s.ColonneRidotte = c.prepassaggio;
    c.s.TipoRiduzione = TestoGaranzia100(g);
    OpzioniCompletamento o;
    o.statistiche = st;
    return l == LivelloCompressione::Ultra ? CompletaCoperturaUltra(c.s, g, p, o) : CompletaCopertura(c.s, g, p, o);
}

Risultato completa(Caso& c, int g, LivelloCompressione l, StatisticheCompletamento* st)
{
    ProgressoMuto muto;
    return completa(c, g, l, st, muto);
}

long piccoRssKiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// Peak resident memory since the last azzeraPiccoRss (VmHWM), in KiB.
long piccoRssCasoKiB()
{
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind("VmHWM:", 0) == 0) return std::stol(riga.substr(6));
    return piccoRssKiB();
}

void azzeraPiccoRss()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// Times the stretches between polls for a stop (from the start to the first poll, and
// from the last one to the end too).
class ProgressoCronometro : public Progresso {
public:
    using Orologio = std::chrono::steady_clock;
    void inizia()
    {
        ultimo_ = Orologio::now();
        massimoMs = 0;
    }
    bool avanza(int64_t, int64_t, int64_t) override
    {
        segna();
        return true;
    }
    void finisci() { segna(); }
    double massimoMs = 0;

private:
    void segna()
    {
        const auto t = Orologio::now();
        massimoMs = std::max(massimoMs, std::chrono::duration<double, std::milli>(t - ultimo_).count());
        ultimo_ = t;
    }
    Orologio::time_point ultimo_{};
};

bool stampaRiga(Caso& c, int n, int g, LivelloCompressione l, int ripetizioni, bool rssDelCaso)
{
    StatisticheCompletamento st;
    ProgressoCronometro cronometro;
    double pausaMs = 0;
    const double migliore = bench::migliorTempoMs(
        ripetizioni, [&] { cronometro.inizia(); },
        [&] {
            const Risultato esito = completa(c, g, l, &st, cronometro);
            cronometro.finisci();
            pausaMs = std::max(pausaMs, cronometro.massimoMs);
            if (!esito.ok()) std::fprintf(stderr, "the completion failed: %s\n", esito.descrizione.c_str());
            return esito.ok();
        },
        nullptr);
    const EsitoVerifica v = ContaNonCoperte(c.s.ColonneCondizionate, c.s.NumCondizionate, c.s.ColonneRidotte, g);
    const long rss = rssDelCaso ? piccoRssCasoKiB() : piccoRssKiB();
    std::printf("%3d %2d %-8s %8d %6d %7d %13lld %6d %9.1f %8.1f %9.1f %8.1f  %s%lld\n", n, g, nomeLivello(l),
                c.s.NumCondizionate, c.prepassaggio.colonne(), st.scoperte, static_cast<long long>(st.coppie), st.aggiunte,
                migliore, static_cast<double>(st.memoriaMassima) / (1024.0 * 1024.0), static_cast<double>(rss) / 1024.0,
                pausaMs, v.nonCoperte == 0 ? "ok, scoperte " : "FALLITA, scoperte ", static_cast<long long>(v.nonCoperte));
    std::fflush(stdout);
    return v.nonCoperte == 0;
}

bool stampaRiga(int n, int g, LivelloCompressione l, int ripetizioni)
{
    return stampaRiga(casoInCache(n, g, l), n, g, l, ripetizioni, false);
}

// The whole 55-number development: one case at a time, not kept (each holds the
// 3,478,761 columns), its resident peak measured from just before its pre-pass.
bool stampaRiga55(int g, LivelloCompressione l)
{
    azzeraPiccoRss();
    return stampaRiga(*nuovoCaso(55, g, l), 55, g, l, 1, true);
}

void BM_Completamento(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const int g = static_cast<int>(st.range(1));
    const auto l = static_cast<LivelloCompressione>(st.range(2));
    Caso& c = casoInCache(n, g, l);
    for (auto _ : st) {
        const Risultato r = completa(c, g, l, nullptr);
        benchmark::DoNotOptimize(r.esito);
    }
    st.counters["aggiunte"] = c.s.ColonneRidotte.colonne() - c.prepassaggio.colonne();
    st.SetLabel(nomeLivello(l));
}

}  // namespace

BENCHMARK(BM_Completamento)
    ->Args({25, 4, static_cast<int>(LivelloCompressione::Media)})
    ->Args({30, 4, static_cast<int>(LivelloCompressione::Massima)})
    ->Args({30, 3, static_cast<int>(LivelloCompressione::Media)})
    ->Args({30, 4, static_cast<int>(LivelloCompressione::Ultra)})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::printf("  N  g livello         N      R       u         coppie aggiun        ms  mem MiB  RSS MiB pausa ms  verifica\n");
    bool tutto = true;
    // The four target cases first, then a few more for information.
    tutto = stampaRiga(25, 4, LivelloCompressione::Media, 3) && tutto;
    tutto = stampaRiga(30, 4, LivelloCompressione::Massima, 3) && tutto;
    tutto = stampaRiga(30, 3, LivelloCompressione::Media, 3) && tutto;
    tutto = stampaRiga(30, 4, LivelloCompressione::Ultra, 3) && tutto;
    if (!std::getenv("QV_BENCH_SOLO_OBIETTIVI")) {
        for (const auto l : {LivelloCompressione::Minima, LivelloCompressione::Media, LivelloCompressione::Massima,
                             LivelloCompressione::Ultra})
            for (const int g : {4, 3, 2}) tutto = stampaRiga(20, g, l, 1) && tutto;
        tutto = stampaRiga(30, 2, LivelloCompressione::Media, 1) && tutto;
        tutto = stampaRiga(35, 4, LivelloCompressione::Massima, 1) && tutto;
        tutto = stampaRiga(35, 3, LivelloCompressione::Ultra, 1) && tutto;
    }
    if (!std::getenv("QV_BENCH_SENZA_55"))
        for (const auto l : {LivelloCompressione::Minima, LivelloCompressione::Media, LivelloCompressione::Massima,
                             LivelloCompressione::Ultra})
            for (const int g : {4, 3, 2}) tutto = stampaRiga55(g, l) && tutto;
    std::printf("%s\n\n", tutto ? "ogni garanzia verificata" : "GARANZIA NON RISPETTATA");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tutto ? 0 : 1;
}
