// The integral development of the forecast through the active conditions.
#pragma once

#include <cstdint>

#include "engine/condizioni.h"
#include "engine/sistema.h"

// Enumerates every five-number column of the forecast in lexicographic order of its
// places and appends those that pass the active conditions to ColonneCondizionate
// (columns 1..NumCondizionate). The caller sizes ColonneCondizionate beforehand (C(N,5)
// columns hold any outcome). Sets NumNumeri (CalcolaColonneIntegrali) and starts
// NumCondizionate and NumEsaminate from 0; NumEsaminate counts the examined columns
// plus exactly the columns skipped, so a complete development ends at C(N,5).
//
// Progress: p.avanza(NumEsaminate, NumEsaminate, NumCondizionate) after every 5000
// examined columns and once at the end. A false answer to a periodic report stops the
// development: panel 2 gets "Condizionate:  " and the count, the columns found so far
// stay, the result is Interrotto. When ColonneCondizionate is full the development stops
// with MemoriaEsaurita and NumCondizionate counts the stored columns only.
// Afterwards ColonnaCorrente and IndiceSviluppo1..5 hold the last column examined.
Risultato SviluppaSistema(Sistema& s, Progresso& p);

// The filter of one column: ColonnaCorrente(1..5) at the places IndiceSviluppo1..5 of
// the forecast (NumNumeri = N). Runs the active kinds in their order, counting the
// failures against the Recupero tolerance; true when the column passes.
//
// When, with no tolerance (Recupero inactive or ErrateAmmesse 0), the column is rejected
// by the position test at p <= 4 or by the distance test at the pair (k, k + 1) with
// k <= 3, every column sharing the first L places (L = p, resp. k + 1) fails the same
// way: the rest of that branch is skipped. NumEsaminate grows by the number of columns
// of the branch after the current one, and the places advance so that the enumeration's
// next step (IndiceSviluppo5 + 1) reaches the first column with the same first L - 1
// places and the L-th place one further.
bool VerificaCondizioni(Sistema& s, const condizioni::Condizioni& cc);

// The number of columns that follow the column at places p[1..5] (of N) in the
// enumeration and share its first L places.
int64_t ColonneSuccessiveNelRamo(int N, const int* p, int L);
