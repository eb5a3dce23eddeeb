// Independent check of a guarantee: which conditioned columns no reduced column
// covers at g points (shares at least g numbers with). It works by a hash set of the
// g-subsets of the reduced columns, not by the reductions' own index, so tests and
// benchmarks can use it to prove their results.
#pragma once

#include <cstdint>

#include "engine/sistema.h"
#include "engine/tabelle.h"

struct EsitoVerifica {
    int64_t nonCoperte = 0;  // conditioned columns that no reduced column covers
    int32_t prima = 0;       // the first of them (its index), 0 when every one is covered
};

// Checks conditioned columns 1..n against every reduced column. g <= 0 is met by any
// reduced column, g >= 6 by none. Numbers outside 1..55 are ignored.
EsitoVerifica ContaNonCoperte(const InsiemeColonne& condizionate, int32_t n,
                              const InsiemeColonne& ridotte, int g);

// The guarantee a reduction text claims: g for "N-x (g punti), al 100%", 0 for any
// other text.
int GaranziaDichiarata(const std::string& tipoRiduzione);

// After an edit of the column sets. With no reduced column left the system has no
// reduction ("Nessuna"); a text claiming a full guarantee keeps it only while every
// conditioned column is still covered, otherwise it is marked as a stopped completion
// is (its first 13 characters followed by ", non completato").
void ControllaGaranzia(Sistema& s);

// The commands that add or delete columns call this: the system in memory is no
// longer the one saved, and the reduction text is checked again. (The commands that
// change it otherwise, leaving the reduced columns as they are or writing the reduction
// text themselves, only clear SistemaSalvato.)
void SistemaModificato(Sistema& s);
