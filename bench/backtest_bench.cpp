// The forecast backtest over a deterministic archive of 10,000 draws, each method with
// P = 9,999, T = 30, K = 4 and a statistical window (Text4) of 100 and 999:
//   Ciclo    - the run loop with a no-op yield, reading the draws and the final write
//              of table Pronostico included (target 100 ms a run);
//   Finestra - the run through frmStatistiche offscreen with its real yields and its
//              progress bar (target 600 ms a run).
// Each line prints the method, the steps and the microseconds a step. Lettura and
// Scrittura time the two fixed parts of a run alone: reading the draws and writing the
// 55 rows of table Pronostico.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

#include "../tests/support/archivio_generato.h"
#include "programma_con_archivio.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "mainwindow/avvio.h"
#include "predictions/backtest.h"
#include "predictions/frmstatistiche.h"
#include "predictions/genera_pronostico.h"

namespace {

constexpr int Estrazioni = 10000;
constexpr int Passi = Estrazioni - 1;
const char* const Nomi[] = {"Statistico medie freq/rit", "Statistico posiz. ritardo num.", "Basato su freq e ritardi",
                            "Casuale"};

void etichetta(benchmark::State& stato, const char* obiettivo)
{
    stato.counters["passi"] = Passi;
    stato.counters["us_passo"] =
        benchmark::Counter(static_cast<double>(Passi), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    stato.SetLabel(std::string(Nomi[stato.range(0)]) + ", Text4 " + std::to_string(stato.range(1)) + ", " + obiettivo);
}

void Ciclo(benchmark::State& stato)
{
    const auto metodo = static_cast<backtest::Metodo>(stato.range(0));
    backtest::Richiami r;
    r.leggi = [] { return backtest::Letture{30, 4, 50, 50}; };
    r.cedi = [] {};
    for (auto _ : stato) {
        const auto v = statistiche::TutteLeEstrazioni().value_or(pronostico::Estrazioni{});
        const backtest::Esito e = backtest::Esegui(sistema, v, metodo, Passi, static_cast<double>(stato.range(1)), r);
        benchmark::DoNotOptimize(e);
    }
    etichetta(stato, "target 100 ms");
}

void Lettura(benchmark::State& stato)
{
    for (auto _ : stato) benchmark::DoNotOptimize(statistiche::TutteLeEstrazioni());
}

void Scrittura(benchmark::State& stato)
{
    const auto v = statistiche::TutteLeEstrazioni().value_or(pronostico::Estrazioni{});
    const auto righe =
        pronostico::CalcolaStatistiche(sistema, v, Passi, 999, pronostico::Istogramma::DalTaglio).righe;
    for (auto _ : stato) pronostico::ScriviTabellaPronostico(righe);
}

void Finestra(benchmark::State& stato)
{
    for (auto _ : stato) {
        stato.PauseTiming();
        frmStatistiche& f = Forms::get<frmStatistiche>();
        f.Combo1->setCurrentIndex(static_cast<int>(stato.range(0)));
        f.Text5->setText(QString::number(Passi));
        f.Text4->setText(QString::number(stato.range(1)));
        stato.ResumeTiming();
        f.axButton2->click();
        stato.PauseTiming();
        Forms::unloadAll();
        stato.ResumeTiming();
    }
    etichetta(stato, "target 600 ms");
}

void Argomenti(benchmark::internal::Benchmark* b)
{
    for (int m = 0; m < 4; ++m)
        for (int n : {100, 999}) {
            if (m >= 2 && n == 999) continue;  // Text4 plays no part in these methods
            b->Args({m, n});
        }
}

}  // namespace

BENCHMARK(Ciclo)->Apply(Argomenti)->Unit(benchmark::kMillisecond);
BENCHMARK(Lettura)->Unit(benchmark::kMillisecond);
BENCHMARK(Scrittura)->Unit(benchmark::kMillisecond);
BENCHMARK(Finestra)->Apply(Argomenti)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return eseguiConArchivio(argc, argv, Estrazioni);
}
