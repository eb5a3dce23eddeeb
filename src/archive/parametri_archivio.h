// The archive parameters: for a stretch of draws, the ranges that the drawn columns
// took for the condition kinds of the conditions editor (consecutive pairs,
// interruptions, sections, sums, even and odd numbers, distance, parity groups,
// parity changes, positions, numbers shared with the ten draws before, mean delay
// and mean frequency). The computation behind the archive-parameters window Form16.
//
//   auto tutte = statistiche::TutteLeEstrazioni();          // draws by id, oldest first
//   ParametriArchivio p = CalcolaParametriArchivio(*tutte, 901, 1000);
//   if (!p.riuscito) ... p.errore ...                        // an empty stretch
//
// The draws are those of the whole archive in id order (ids run 1..count), and the
// stretch is the ids da..a within them. A draw's delays are those before it was drawn
// (counted back from the draw before it, at most 500, each number on its own down to
// the first draw), its frequencies those of the 55 draws that end with it, both over
// the archive up to it. One pass over the archive: per number its last appearance
// and a sliding 55-draw count, and a ring of the ten previous masks of the stretch.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "common/statistiche_archivio.h"

struct Sistema;

struct ParametriArchivio {
    bool riuscito = false;
    QString errore;       // the description when not riuscito
    int32_t estrazioni = 0;  // D, the draws of the stretch

    // Combo indexes: least and most consecutive pairs, longest run of interruptions - 1,
    // longest run of parity changes - 1 (-1: none), most numbers shared.
    int Combo1 = 5, Combo2 = 0, Combo5 = 0, Combo7 = -1, Combo10 = 0;
    std::array<bool, 6> Check1{};             // interruption counts seen
    std::array<bool, 4> chkGruppiPari{};      // even-length parity runs counts seen
    std::array<bool, 7> chkGruppiDispari{};   // odd-length parity runs counts seen
    std::array<bool, 6> chkInterruzioniPD{};  // parity change counts seen
    // aSection(k, s): s = 1..3, rows 1 first, 2 last, 3/4 least/most numbers, 5/6
    // least/most consecutive pairs; row 0 and column 0 stay 0.
    std::array<std::array<int16_t, 4>, 7> aSection{};
    // PosizioniN(p, n) = 1 when n stood at position p in some draw of the stretch.
    std::array<std::array<int16_t, 56>, 6> PosizioniN{};
    int sommaMin = 265, sommaMax = 15;
    int pariMin = 5, pariMax = 0, pariCons = 0;
    int dispariMin = 5, dispariMax = 0, dispariCons = 0;
    int distanzaMedia = 0;  // sum of the smallest gaps / D, half to even
    bool distanzaCalcolata = false;
    int16_t nRitMedioMin = 0, nRitMedioMax = 0, nFreqMedioMin = 0, nFreqMedioMax = 0;

    // What the last draw leaves in the shared statistics: its delays (before it) and
    // its 55-draw frequencies, and the draw itself.
    std::array<int16_t, 56> ritardiUltima{}, frequenzeUltima{};
    statistiche::Numeri ultima{};

    // The three lines of the sections list ("Da 1 a 18, min 4 max 4, c.min 2 c.max 2").
    std::vector<QString> righeSezioni() const;
};

ParametriArchivio CalcolaParametriArchivio(const std::vector<statistiche::Numeri>& tutte, int32_t da, int32_t a);

// Writes the shared statistics as the window's routines leave them after the last
// draw: RitardiFrequenze all 0 but column 1 (the delays), ConteggiNumeri the
// frequencies, ClassificaNumeri all 0, ColonnaCorrente the last draw.
void ScriviStatisticheCondivise(Sistema& s, const ParametriArchivio& p);

// The window's two archive routines over the draws with id <= `ultimaEstrazione`:
// Elabora: the delay of every number counted back from the draw `nEstrazioni` before
// the cut-off (that draw included), at most 500, each number down to the first draw;
// RitardiFrequenze all 0 then column 1, ClassificaNumeri(k, 2) most delayed first (ties
// by ascending number), ConteggiNumeri the reverse order.
// ElaboraFrequenze: ConteggiNumeri(n) = the draws holding n among the last
// `numeroEstrazioni` up to the cut-off; ClassificaNumeri all 0.
void Elabora(Sistema& s, const std::vector<statistiche::Numeri>& tutte, int32_t ultimaEstrazione, int32_t nEstrazioni);
void ElaboraFrequenze(Sistema& s, const std::vector<statistiche::Numeri>& tutte, int32_t ultimaEstrazione,
                      int32_t numeroEstrazioni);
