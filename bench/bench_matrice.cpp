// The reduction-matrix file at N = 55: writing the 164,151 columns of the reduced
// development t = 4, reading and checking them back, and applying them (the columns
// translated, then the integral development of 3,478,761 columns). Prints the best of
// three of each with its check, then runs the same cases under Google Benchmark.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "bench_supporto.h"
#include "common/principale.h"
#include "common/ui.h"
#include "engine/combinazioni.h"
#include "reductions/matrice.h"

namespace {

// The main window's label with the forecast size; nothing else.
class PrincipaleMinima : public ServiziPrincipale {
public:
    QString testoPannello(int) const override { return {}; }
    void scriviPannello(int, const QString&) override {}
    // The same size that is passed to impostaPronostico throughout this benchmark; the two must
    // change together.
    QString testoNumeri() const override { return QStringLiteral("55"); }
    void svuotaListaColonne() override {}
    bool numeroSelezionato(int) const override { return false; }
    void selezionaNumero(int, bool) override {}
    QString titolo() const override { return {}; }
    void impostaTitolo(const QString&) override {}
    void cursoreAttesa(bool) override {}
    void abilitaMenu(bool) override {}
    QWidget* finestra() override { return nullptr; }
};

// The forecast 1..55 with the 164,151 columns of the reduced development t = 4.
Sistema& sistemaRidotto()
{
    // Built on the first call and then shared by main and the benchmarks. main calls it before
    // timing anything, so the development never falls inside a measurement. The column count
    // doubles as the "already built" test.
    static Sistema s;
    if (s.ColonneRidotte.colonne() == 0) {
        s.inizializza();
        bench::impostaPronostico(s, 55);
        s.TipoRiduzione = "N-1 (4 punti), al 100%";
        ProgressoMuto p;
        GeneraCombinazioni(s, 4, p);
        SviluppaRidotto(s, 4, p);
    }
    return s;
}

QString fileMatrice()
{
    // Static, so every call names the same file and the folder lasts until the process ends.
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("m55.qvm"));
}

// Prints two separate verdicts: the time against its target (exactly 50 ms against 50 is still
// "ok") and the correctness of the result. A slow case is only reported and does not change the
// exit code.
void riga(const char* caso, int64_t colonne, double ms, double obiettivo, bool ok)
{
    std::printf("%-22s %10lld %10.1f %8.0f  %-6s %s\n", caso, static_cast<long long>(colonne), ms, obiettivo,
                ms <= obiettivo ? "ok" : "LENTO", ok ? "verificato" : "ERRATO");
}

void BM_Scrivi(benchmark::State& st)
{
    Sistema& s = sistemaRidotto();
    for (auto _ : st) benchmark::DoNotOptimize(ScriviMatrice(fileMatrice(), s));
}

void BM_LeggiEVerifica(benchmark::State& st)
{
    // Reads the file that main wrote before the benchmarks start, so this case also works when a
    // filter leaves BM_Scrivi out.
    for (auto _ : st) benchmark::DoNotOptimize(LeggiMatrice(fileMatrice()).has_value());
}

void BM_Applica(benchmark::State& st)
{
    const std::optional<Matrice> m = LeggiMatrice(fileMatrice());
    // A system of its own, so that applying the matrix leaves the shared reduced system as it was.
    // The file is read once above, outside the timing.
    Sistema s;
    s.inizializza();
    bench::impostaPronostico(s, 55);
    for (auto _ : st) benchmark::DoNotOptimize(CaricaMatrice(*m, s).ok());
}

}  // namespace

BENCHMARK(BM_Scrivi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeggiEVerifica)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Applica)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    // Registered before any system is built or matrix applied, and unregistered at the end of main
    // while the object still exists.
    PrincipaleMinima principale;
    RegistraPrincipale(&principale);

    Sistema& s = sistemaRidotto();
    const int64_t m = s.ColonneRidotte.colonne();
    std::printf("%-22s %10s %10s %8s  %-6s %s\n", "caso", "colonne", "ms", "obiettivo", "tempo", "verifica");
    bool tutto = true;

    bool scritto = false;
    // The lambda stores the outcome as well as returning it: the return value tells the timer
    // whether the run succeeded, the stored one feeds the check below.
    const double msScrivi =
        bench::migliorTempoMs(3, [] {}, [&] { return scritto = ScriviMatrice(fileMatrice(), s); }, "write failed");
    riga("scrittura", m, msScrivi, 50, scritto);
    tutto = tutto && scritto;

    // Kept after the timing because both the count check and the application below use the matrix.
    std::optional<Matrice> letta;
    const double msLeggi = bench::migliorTempoMs(
        3, [] {}, [&] { return (letta = LeggiMatrice(fileMatrice())).has_value(); }, "read failed");
    // Tests that a matrix was read before looking inside it, then compares its column count with
    // that of the system it was written from.
    const bool lettaOk = letta && static_cast<int64_t>(letta->colonne.size()) == m;
    riga("lettura e verifica", m, msLeggi, 50, lettaOk);
    tutto = tutto && lettaOk;

    Sistema a;
    a.inizializza();
    bench::impostaPronostico(a, 55);
    const double msApplica =
        bench::migliorTempoMs(3, [] {}, [&] { return CaricaMatrice(*letta, a).ok(); }, "apply failed");
    // Both systems have the forecast 1..55, so the translated columns must equal the ones written.
    // 3,478,761 is the number of ways to choose 5 numbers out of 55, the full integral.
    const bool applicata = a.ColonneRidotte == s.ColonneRidotte && a.NumCondizionate == 3478761;
    riga("applicazione", m, msApplica, 150, applicata);
    tutto = tutto && applicata;
    std::printf("%s\n\n", tutto ? "ogni risultato verificato" : "VERIFICA FALLITA");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RegistraPrincipale(nullptr);
    // Fails only on a wrong result, so a slow machine does not turn the run into an error.
    return tutto ? 0 : 1;
}
