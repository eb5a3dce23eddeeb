// What the development command adds to the development itself, for a 55-number
// forecast with no condition (3,478,761 columns):
//   Motore   - SviluppaSistema alone, array sized beforehand, silent progress;
//   Comando  - "SVILUPPO" of the main window: sizing, emptying, progress window with
//              events every 5000 columns, conditions commit, trim, panels, outcome
//              window (answered at once by the test script).
// The difference of the two is the command's own cost.
#include <benchmark/benchmark.h>

#include <QPushButton>

#include <cstdio>
#include <vector>

#include "bench_finestra_principale.h"
#include "common/ui.h"
#include "engine/sviluppo.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"

namespace {

void Motore(benchmark::State& stato)
{
    Sistema s;
    s.inizializza();
    s.NumeriPronostico.ridimensiona(55);
    for (int i = 1; i <= 55; ++i) s.NumeriPronostico(i) = static_cast<int16_t>(i);
    s.ColonneCondizionate.ridimensiona(static_cast<int32_t>(CalcolaColonneIntegrali(s)));
    ProgressoMuto p;
    for (auto _ : stato) {
        const Risultato r = SviluppaSistema(s, p);
        benchmark::DoNotOptimize(r);
    }
    stato.counters["condizionate"] = s.NumCondizionate;
}

// `memoriaNuova`: the room for the columns is obtained afresh at each run (a first
// development, or one after a smaller one); otherwise the room of the previous run
// is reused.
void Comando(benchmark::State& stato, bool memoriaNuova)
{
    frmOwnMnu* w = FinestraPrincipale();
    for (int n = 1; n <= 55; ++n) w->selezionaNumero(n, true);
    auto* sviluppo = w->findChild<QPushButton*>(QStringLiteral("axButton1"));
    for (auto _ : stato) {
        if (memoriaNuova) {
            stato.PauseTiming();
            std::vector<int16_t>(6, 0).swap(sistema.ColonneCondizionate.dati());
            stato.ResumeTiming();
        }
        ui::Copione copione;
        copione.modale([](QWidget& f) { f.findChild<QPushButton*>(QStringLiteral("axButton1"))->click(); });
        sviluppo->click();
    }
    stato.counters["condizionate"] = sistema.NumCondizionate;
}

}  // namespace

BENCHMARK(Motore)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Comando, StessaMemoria, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Comando, MemoriaNuova, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    return bench::eseguiConFinestraPrincipale(argc, argv);
}
