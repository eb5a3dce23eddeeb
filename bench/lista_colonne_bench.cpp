// The main window's column list at its largest: the integral development of 55
// numbers (3,478,761 conditioned columns) listed by "VISUALIZZA" and a range of a
// million rows deleted by "Elimina colonne", both through the real commands on a main
// window (offscreen), the progress window included. Targets: under 0.3 s each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <cstdio>

#include "engine/sistema.h"
#include "mainwindow/frmownmnu.h"
#include "mainwindow/listacolonne.h"
#include "mainwindow/modello_colonne.h"

namespace {

// Times two commands of the main window, listing and deleting, on the full set of 55 numbers. A
// master set and one window are each built on first use and kept for both benchmarks;
// sistemaIntero copies the master into the global `sistema`, which the commands work on. The
// deletion consumes that copy, so it is restored, listed and selected again, untimed, before each
// run. The constant is C(55,5) = 55*54*53*52*51 / 120 and doubles as the expected row count.
constexpr int32_t Integrali55 = 3478761;

const InsiemeColonne& sviluppo55()
{
    static const InsiemeColonne s = [] {
        InsiemeColonne r;
        r.riservaColonne(Integrali55);
        int16_t c[5];
        // Each bound leaves room for the numbers still to come: the first stops at 51 so that 52
        // to 55 can follow. Columns run from 1 2 3 4 5 to 51 52 53 54 55 without repeats.
        for (c[0] = 1; c[0] <= 51; ++c[0])
            for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= 52; ++c[1])
                for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= 53; ++c[2])
                    for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= 54; ++c[3])
                        for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= 55; ++c[4]) r.aggiungi(c, 5);
        return r;
    }();
    return s;
}

frmOwnMnu& finestra()
{
    static frmOwnMnu* w = [] {
        auto* f = new frmOwnMnu;
        f->show();
        // Handles the events queued by show() here, so they don't fall into the first timing.
        QApplication::processEvents();
        return f;
    }();
    return *w;
}

void sistemaIntero()
{
    sistema.ColonneCondizionate = sviluppo55();
    sistema.NumCondizionate = Integrali55;
    sistema.ColonneRidotte.svuota();
    sistema.ColonneAccorpate.svuota();
}

void BM_VisualizzaSviluppoIntero(benchmark::State& stato)
{
    frmOwnMnu& w = finestra();
    sistemaIntero();
    for (auto _ : stato) {
        MostraColonne();
        if (w.modelloColonne->rowCount() != Integrali55) stato.SkipWithError("lista incompleta");
    }
    QApplication::processEvents();
    stato.counters["righe"] = Integrali55;
}

void BM_EliminaUnMilioneDiRighe(benchmark::State& stato)
{
    frmOwnMnu& w = finestra();
    for (auto _ : stato) {
        stato.PauseTiming();
        sistemaIntero();
        MostraColonne();
        ListaColonne& lista = *listaColonne();
        lista.impostaSelezioneAttiva(true);
        const auto* m = w.modelloColonne;
        // Both ends count: 1000999 - 1000 + 1 is the million rows that the check below subtracts,
        // leaving 2,478,761.
        w.MSFlexGrid1->selectionModel()->select(QItemSelection(m->index(1000, 0), m->index(1000999, 1)),
                                                 QItemSelectionModel::ClearAndSelect);
        stato.ResumeTiming();
        EliminaColonne();
        if (sistema.NumCondizionate != Integrali55 - 1000000) stato.SkipWithError("cancellazione sbagliata");
    }
    stato.counters["righe"] = Integrali55;
}

}  // namespace

BENCHMARK(BM_VisualizzaSviluppoIntero)->Unit(benchmark::kSecond)->MinTime(2);
BENCHMARK(BM_EliminaUnMilioneDiRighe)->Unit(benchmark::kSecond)->MinTime(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sistema.inizializza();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
