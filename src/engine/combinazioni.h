// The combination generator and the reduced development.
//
// GeneraCombinazioni(k) writes every k-number combination of the forecast into the
// conditioned columns; k = 5 is the integral development without conditions.
// SviluppaRidotto(t) packs the t-number combinations that GeneraCombinazioni(t) has
// just written into five-number reduced columns, so that every t-number group of the
// forecast lies inside some reduced column.
#pragma once

#include "engine/sistema.h"

// Replaces ColonneCondizionate with the C(N,k) combinations (k = 1..5) in
// lexicographic order, numbers at positions 1..k, the positions above k 0, and sets
// NumCondizionate and NumEsaminate = 0. The bar's maximum becomes C(N,k); progress is
// reported once per value of the first index, before its combinations (value =
// NumCondizionate so far), and the bar ends at its maximum. k > N writes nothing. A
// stop (a report answered false) sets Interrompi and keeps the whole first-index
// groups written so far (NumCondizionate = their count). k outside 1..5, or a
// forecast of more than 55 numbers, fails and changes nothing.
Risultato GeneraCombinazioni(Sistema& s, int k, Progresso& p);

// Packs the M = NumCondizionate t-combinations (t = 1..4) left by
// GeneraCombinazioni(t) into ColonneRidotte: column 1 is the forecast's first five
// numbers, NumEsaminate runs from 1 as the index of the combination examined, the
// bar's maximum is M and it moves every 100 cycles. Afterwards every reduced column
// holds five distinct numbers ascending. A stop sets Interrompi and keeps only the
// completed columns.
// A forecast that is not 5 to 55 ascending numbers 1..55, or conditioned columns that
// are not ascending t-number combinations, fail with ColonneRidotte empty.
Risultato SviluppaRidotto(Sistema& s, int t, Progresso& p);
