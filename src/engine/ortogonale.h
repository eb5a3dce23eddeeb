// Orthogonal reductions: keep a subset of the conditioned columns such that every
// g-number group of every conditioned column lies inside some reduced column.
//
// - RiduzioneOrtogonaleAccurata: greedy cover, each step keeping the column that
//   brings the most h-subsets not yet held (lowest index on a tie).
// - RiduzioneOrtogonaleVeloce: first-fit by RiduciSistema(g, 3), then the
//   completion scan CompletaOrtogonale; with g = 1 RiduciSistema(2, 3) alone.
//
// Both replace ColonneRidotte; the dialog writes TipoRiduzione before and the panel
// texts and the outcome window after, from the result and the kept count. A stop
// (a report answered false) sets Interrompi and returns Interrotto with ColonneRidotte
// holding only the columns kept so far; a failure (invalid guarantee, a conditioned
// column that is not five distinct numbers 1..55, NumCondizionate beyond the columns
// in memory) returns Fallito, or MemoriaEsaurita, with ColonneRidotte empty.
//
// Progress: each report gives avanza(bar value, examined, accepted = kept count).
#pragma once

#include <cstdint>

#include "engine/sistema.h"

// Sorts numeri[1..5] ascending in place (exchange sort; numeri[0] is not touched).
void OrdinaColonna(int16_t* numeri);

// The progress estimate of the accurate reduction: the expected number of kept
// columns for e conditioned columns and subsets of h numbers (1..4), at least 1 and
// at most e.
int32_t StimaOrtogonaleAccurata(int32_t e, int h);

// Accurate reduction with subsets of h = 5 - x numbers (clamped to 1..5; the dialog
// gives h = 2..4, h = 5 fails). The progress bar runs 0..100 on the estimate and ends
// at 100. Afterwards the subset-key set holds the keys of the kept columns' h-subsets.
// With no conditioned column it returns at once and changes nothing.
Risultato RiduzioneOrtogonaleAccurata(Sistema& s, int x, Progresso& p);

// Fast reduction with guarantee g (1..4).
Risultato RiduzioneOrtogonaleVeloce(Sistema& s, int g, Progresso& p);

// The completion scan of the fast reduction: every conditioned column, in order, one
// of whose g-subsets (g = 1..4) no column of ColonneRidotte holds yet is appended to
// ColonneRidotte. The bar goes to NumCondizionate; it moves every 100 columns.
Risultato CompletaOrtogonale(Sistema& s, int g, Progresso& p);
