// The spoglio: every column of the system scored against one winning column.
//
// The typed numbers become 56 flags (entry 0 always false, a repeated number flagged
// once); a column's points are how many of its positions hold a flagged number. The
// result is the count of columns per points (0..5) and one line record per column of
// 2 points or more, with its slip and position (RegolaUltimaSchedina). Merged rows are
// scored in passes: positions 1..6 together and, when position 7 holds a number, six
// more passes leaving out position 6, 5, ..., 1 (position 7 is never scored); every
// pass is a line of the row's slip and position.
//
// Line records are 8 bytes, formatted on demand; `ordina` puts them in the text order
// of their lines (points, then the slip number's text: 1, 10, 100, 2, ..., then
// position) through a table of the slips in text order built in O(slips).
//
//   Spoglio sp(sistema, {3, 7, 21, 40, 55});
//   Progresso& p = ...;                       // avanza(k, 0, 0) every 500 items
//   EsitoSpoglio e = sp.esegui(p, capacita, pieno);
//   sp.testoRiga(e.righe[i]);                 // "3.    Schedina n° 12         colonna n°  4"
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/schede.h"
#include "engine/sistema.h"

namespace spoglio {

// Items (columns, or merged rows) between two progress reports.
inline constexpr int64_t PassoAvanzamento = 500;

// Columns per points 0..5.
using Conteggi = std::array<int64_t, 6>;

// A line: points in the top byte, the slip's place in text order, the position in the
// low byte; the records sort as their lines do.
using Riga = uint64_t;

struct EsitoSpoglio {
    Conteggi conteggi{};
    std::vector<Riga> righe;
    bool interrotto = false;  // the progress answered false
};

class Spoglio {
public:
    // The source and S = NumeroSchede are read here (call CalcolaNumeroSchede first).
    Spoglio(const Sistema& s, const std::array<int16_t, 5>& numeri);

    const SorgenteColonne& sorgente() const { return sorgente_; }

    // Scores every item of the source. `p.avanza(k, 0, 0)` every PassoAvanzamento items;
    // false ends the search at once (interrotto). When the lines reach `capacita` and
    // another comes, `pieno(conteggi so far, the current column included)` decides:
    // true empties the lines and goes on from the refused one, false ends the search.
    EsitoSpoglio esegui(Progresso& p, size_t capacita = SIZE_MAX,
                        const std::function<bool(const Conteggi&)>& pieno = {}) const;

    // The lines in text order.
    void ordina(std::vector<Riga>& righe) const;

    int punti(Riga r) const { return static_cast<int>(r >> 56); }
    PostoInSchedina posto(Riga r) const;
    // The 42-character line.
    std::string testoRiga(Riga r) const;

private:
    Riga riga(int punti, int32_t k) const;

    const Sistema& s_;
    SorgenteColonne sorgente_;
    int32_t schede_ = 0;
    std::array<bool, 56> segnati_{};
    std::vector<int32_t> rango_;   // slip -> place in text order (1..S)
    std::vector<int32_t> ordine_;  // place -> slip
};

// The text of a line of p points on slip s at position c.
std::string TestoRigaVincente(int punti, int32_t schedina, int32_t colonna);

// Counts only, against many winning columns at once (each five numbers as typed):
// one result per winning column, as esegui would count it.
std::vector<Conteggi> ContaPuntiEstrazioni(const Sistema& s, const std::vector<std::array<int16_t, 5>>& vincenti);

}  // namespace spoglio
