// The archive statistics of the forecast generator and of the forecast backtest, over
// the draws read once in id order (ids run from 1 without gaps, so the draws with id
// up to a cut-off U are positions 1..R of the vector, R = min(U, draws)). Each routine
// writes the shared statistics of the system in memory and keeps nothing itself:
//
//   Elabora(s, v, R, n)          delay of every number as of position R - n (the cut-off
//                                itself for n <= 0), at most 500, ranked longest first:
//                                RitardiFrequenze(n, 1), ClassificaNumeri(k, 2) = rank k's
//                                number, ConteggiNumeri(k) = rank 56 - k's number.
//   Elabora(s, v, R, n, DalTaglio) the backtest's variant: always as of the cut-off.
//   Elabora2(s, v, R, n)         presences in the n draws before the cut-off (all R, the
//                                cut-off included, when n >= R; n is lowered to R), ranked
//                                most present first: RitardiFrequenze(k, 2) and
//                                ClassificaNumeri(k, 2) = rank k's number, column 1 at 0,
//                                ConteggiNumeri(k) = rank k's number.
//   ElaboraFrequenze(s, v, R, n) presences in the last n draws up to and including the
//                                cut-off (all R when n > R): ConteggiNumeri(n); the
//                                ranking ClassificaNumeri zeroed.
//
// Ranking: count descending, ties by ascending number. A routine returns false when it
// cannot measure: an empty view (R <= 0; Elabora2 has then erased RitardiFrequenze and
// zeroed ConteggiNumeri, the others touched nothing) or, for Elabora, a reference draw
// before the first one (ConteggiNumeri and ClassificaNumeri zeroed, RitardiFrequenze
// untouched). A number absent back to the first draw gets the draws scanned (at most
// 500) as its delay.
#pragma once

#include <cstdint>
#include <vector>

#include "common/statistiche_archivio.h"

struct Sistema;

namespace pronostico {

using Estrazioni = std::vector<statistiche::Numeri>;

// The longest delay the routines count.
inline constexpr int RitardoMassimo = 500;

// The number of positions of the view "id <= U" over the draws read.
int32_t Vista(const Estrazioni& v, int64_t U);

enum class Riferimento { Indietro, DalTaglio };

bool Elabora(Sistema& s, const Estrazioni& v, int32_t R, int32_t nEstrazioni,
             Riferimento rif = Riferimento::Indietro);
bool Elabora2(Sistema& s, const Estrazioni& v, int32_t R, int32_t& nEstrazioni);
bool ElaboraFrequenze(Sistema& s, const Estrazioni& v, int32_t R, int32_t numeroestrazioni);

}  // namespace pronostico
