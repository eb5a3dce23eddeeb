// The statistical forecast over the draws up to a cut-off U: the delay histogram of
// the last N draws, the per-number statistics that table Pronostico holds, and the
// selection steps that pick numbers from them. The forecast generator ticks the picks
// in the main window; the backtest scores the same picks against the next draw.
//
//   pronostico::Estrazioni v = *statistiche::TutteLeEstrazioni();
//   auto st = CalcolaStatistiche(sistema, v, Vista(v, U), N, Istogramma::PrimaDellEstrazione);
//   ScriviTabellaPronostico(st.righe);               // one transaction; throws ErroreArchivio
//   Scelta sc;  PassoRitFreq(sistema, v, st, sc, T);  // picks in sc.ordine()
//
// Ties of the orders over the rows go by ascending number, as the rows are stored.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "predictions/statistiche_pronostico.h"

namespace pronostico {

// One row of table Pronostico.
struct RigaPronostico {
    int32_t Numeri = 0;
    int32_t posizioni_ritardo = 0;
    int32_t frequenze_posizioni_ritardo = 0;
    int32_t frequenze = 0;
    bool operator==(const RigaPronostico&) const = default;
};
using TabellaPronostico = std::array<RigaPronostico, 55>;  // number n at index n - 1

// How a drawn number of the window is counted in the histogram: at the delay it had
// just before its own draw (the forecast generator), or at its delay as of the cut-off
// (the backtest, whose delay routine always measures from the cut-off).
enum class Istogramma { PrimaDellEstrazione, DalTaglio };

// A value per number 1..55 (index 0 unused).
using Conteggi = std::array<int16_t, 56>;

struct Statistiche {
    int32_t R = 0;                   // draws up to the cut-off
    int32_t N = 0;                   // draws examined
    bool valide = false;             // false: no draw up to the cut-off, every row 0
    std::vector<int32_t> H;          // H(0..N)
    Conteggi r{};                    // delay as of the cut-off (at most 500)
    Conteggi f{};                    // presences in the last N draws
    TabellaPronostico righe{};
};

// Stages 1 and 2: the histogram, then Elabora(R, 0) and ElaboraFrequenze(R, N), which
// leave RitardiFrequenze(n, 1) = r(n) and ConteggiNumeri(n) = f(n). Window draws with no
// earlier draw add nothing; a window longer than the archive uses the draws that exist.
Statistiche CalcolaStatistiche(Sistema& s, const Estrazioni& v, int32_t R, int32_t N, Istogramma modo);

// Stage 3: table Pronostico rewritten with the 55 rows, in one transaction.
void ScriviTabellaPronostico(const TabellaPronostico& righe);

// The set of chosen numbers (one flag per number) with the order of the picks and the
// running count.
class Scelta {
public:
    bool scelto(int n) const { return n >= 1 && n <= 55 && flag_[static_cast<size_t>(n)]; }
    // Chooses n (when in 1..55 and not chosen yet); the running count is the caller's.
    void scegli(int n);
    const std::vector<int>& ordine() const { return ordine_; }
    int conteggio = 0;

private:
    std::array<bool, 56> flag_{};
    std::vector<int> ordine_;
};

// "order by posizioni_ritardo desc" and "order by frequenze_posizioni_ritardo desc,
// frequenze desc" over the rows (ascending number last).
std::vector<RigaPronostico> OrdinePerRitardo(const TabellaPronostico& t);
std::vector<RigaPronostico> OrdinePerGruppi(const TabellaPronostico& t);

// Steps 9 and 10: the first `quanti` rows of the delay order chosen, the count set to it.
void PassoRitardoMassimo(Scelta& sc, const std::vector<RigaPronostico>& perRitardo, int quanti);
// Step 11, "posizioni ritardo": passes of up to four unchosen numbers per group.
void PassoPosizioni(Scelta& sc, const std::vector<RigaPronostico>& gruppi, int T);
// Step 12, "omogeneo": one number per group from its top, then from its middle.
void PassoOmogeneo(Scelta& sc, const std::vector<RigaPronostico>& gruppi, int T);
// Step 13, "rit/freq": the least frequent of the last 55 draws, the longest delays, the
// closest to the block averages. Calls ElaboraFrequenze(R, 55) and (R, N).
void PassoRitFreq(Sistema& s, const Estrazioni& v, const Statistiche& st, Scelta& sc, int T);
// The same picks from the delays r, the presences f in the window and the presences in
// the last 55 draws, the shared arrays of the system left alone.
void PassoRitFreq(const Conteggi& r, const Conteggi& f, const Conteggi& ultime55, Scelta& sc, int T);

// The forecast generator's sub-modes ("posizioni ritardo", "omogeneo", "rit/freq").
enum class SottoModo { Posizioni, Omogeneo, RitFreq };

// The whole statistical forecast over the draws with id up to U: the statistics, table
// Pronostico rewritten (a write that fails leaves steps 9 to 12 without rows), then the
// steps of the mode. No draw up to U: the table gets 55 rows of zeros and nothing is
// chosen. The caller reports a shortfall (sc.conteggio < T).
Scelta GeneraScelta(Sistema& s, const Estrazioni& v, int64_t U, int32_t N, int T, SottoModo modo, bool magica);

}  // namespace pronostico
