// The forecast generator over a deterministic archive of 10,000 draws:
//   Statistiche/N  - method 2 ("rit/freq") over the draws in memory: the histogram, the
//                    per-number values and the selection, N = 100 and 999 (target 1 ms);
//   Caricamento    - Form14's load, the delay ranking over the whole archive (60 ms);
//   Ok             - "Ok" of method 2 at N = 999 through the window, offscreen: reading the
//                    draws, the statistics, table Pronostico, the 20 ticks in the main
//                    window and the reset (100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

#include "../tests/support/archivio_generato.h"
#include "programma_con_archivio.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "mainwindow/avvio.h"
#include "predictions/form14.h"
#include "predictions/genera_pronostico.h"

namespace {

constexpr int Estrazioni = 10000;

void Statistiche(benchmark::State& stato)
{
    const auto v = archivio_generato::estrazioni(Estrazioni);
    const auto N = static_cast<int32_t>(stato.range(0));
    Sistema s;
    for (auto _ : stato) {
        const auto st = pronostico::CalcolaStatistiche(s, v, Estrazioni, N, pronostico::Istogramma::PrimaDellEstrazione);
        pronostico::Scelta sc;
        pronostico::PassoRitFreq(s, v, st, sc, 20);
        benchmark::DoNotOptimize(sc);
    }
    stato.SetLabel("target 1 ms");
}

void Caricamento(benchmark::State& stato)
{
    for (auto _ : stato) {
        Form14& f = Forms::get<Form14>();
        benchmark::DoNotOptimize(&f);
        stato.PauseTiming();
        Forms::unloadAll();
        stato.ResumeTiming();
    }
    stato.SetLabel("target 60 ms");
}

void Ok(benchmark::State& stato)
{
    for (auto _ : stato) {
        stato.PauseTiming();
        Form14& f = Forms::get<Form14>();
        f.Text4->setText(QStringLiteral("999"));
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        stato.ResumeTiming();
        f.axButton1->click();
        stato.PauseTiming();
        Forms::unloadAll();
        stato.ResumeTiming();
    }
    stato.SetLabel("target 100 ms");
}

}  // namespace

BENCHMARK(Statistiche)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(Caricamento)->Unit(benchmark::kMillisecond);
BENCHMARK(Ok)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return eseguiConArchivio(argc, argv, Estrazioni);
}
