// The forecast backtest: each forecast method replayed at the last P draws of the
// archive. At every cut-off i the method predicts T numbers from the draws up to i
// (positions 1..i of the draws read once in id order) and the hits in draw i + 1 are
// counted; a step with at least K hits is a win, listed with the draws since the
// previous win, and the run ends with the number of wins and the mean gap.
//
//   backtest::Richiami r;                 // what the window (or a test) does at each step
//   r.leggi = [&] { return backtest::Letture{T, K, P2, P3}; };
//   r.cedi = [] { QCoreApplication::processEvents(); };
//   backtest::Esito e = backtest::Esegui(sistema, draws, backtest::Metodo::Casuale, P, N4, r);
//
// The window's stop is polled once a step, after the second yield and the progress.
// The statistical methods write their last step's rows into table Pronostico once, at
// the end of the run (stopped runs too). The forecast in memory is never touched.
#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "predictions/genera_pronostico.h"

namespace backtest {

// The items of the window's method list, in order.
enum class Metodo { StatisticoMedie = 0, StatisticoPosizioni = 1, FreqRit = 2, Casuale = 3 };

// The inputs read afresh at every step: T, K and the two percentages, as typed.
struct Letture {
    double T = 30, K = 4, P2 = 50, P3 = 50;
};

// One step's inputs after bounding: T whole 5..55, K 2..6, percentages 0..100.
struct Parametri {
    int T = 30, K = 4;
    double P2 = 50, P3 = 50;
};
Parametri Limita(const Letture& l);

struct Richiami {
    std::function<Letture()> leggi;                       // read at every step
    std::function<void()> cedi;                           // a yield to the event loop
    std::function<void(int32_t, int32_t)> inizio;         // progress range (first, last)
    std::function<void(int32_t)> progresso;               // progress value: the cut-off
    std::function<bool()> interrompi;                     // stop after this step?
    std::function<void(const QString&)> riga;             // a win's line
};

struct Esito {
    bool completato = false;  // false: stopped
    int32_t passi = 0;        // steps run
    int32_t W = 0, S = 0;     // wins, sum of the gaps
    QString riepilogo;        // the summary (empty when stopped)
};

// The first cut-off of a run over `dimensione` draws replaying `P` of them (P rounded
// half to even and bounded to 1..dimensione - 1).
int32_t PrimoTaglio(int32_t dimensione, double P);

// One step's prediction at cut-off i: the chosen numbers. `N` is the window of the
// statistical methods; `righe` receives their rows of table Pronostico.
pronostico::Scelta Predici(Sistema& s, const pronostico::Estrazioni& v, Metodo m, int32_t i, const Parametri& p,
                           int32_t N, pronostico::TabellaPronostico* righe);

// The statistical methods' prediction kept up from one cut-off to the next: the latest
// position of every number and the presences in the window and in the last 55 draws
// move with the cut-off (a draw in, a draw out), so a step costs the same whatever the
// window. Picks and rows equal Predici's at every cut-off; the shared arrays of the
// system are left alone (Esegui replays the last step through Predici for them).
class StatisticheScorrevoli {
public:
    StatisticheScorrevoli(const pronostico::Estrazioni& v, int32_t N) : v_(v), N_(std::max(N, 0)) {}
    pronostico::Scelta Predici(Metodo m, int32_t i, const Parametri& p, pronostico::TabellaPronostico* righe);

private:
    void portaA(int32_t R);

    const pronostico::Estrazioni& v_;
    const int32_t N_;
    int32_t R_ = 0;                           // the cut-off the state describes
    std::array<int32_t, 56> ultima_{};        // latest position up to R_ (0: none)
    std::array<int32_t, 56> finestra_{};      // presences in the last N_ draws
    std::array<int32_t, 56> ultime55_{};      // presences in the last 55 draws
    std::array<int32_t, pronostico::RitardoMassimo + 1> H_{};
};

// The run loop over the draws with a predictor of one step: cut-offs F..N - 1 (N the
// draws, F = PrimoTaglio), each scored against the next draw.
using Predittore = std::function<pronostico::Scelta(int32_t taglio, const Parametri& p)>;
Esito Ciclo(const pronostico::Estrazioni& v, double P, const Richiami& r, const Predittore& predici);

// A whole run of a method. `P` and `testo4` are the values of Text5 and Text4 read at
// the start.
Esito Esegui(Sistema& s, const pronostico::Estrazioni& v, Metodo m, double P, double testo4, const Richiami& r);

// The summary line of a finished run.
QString Riepilogo(int32_t W, int32_t S);

}  // namespace backtest
