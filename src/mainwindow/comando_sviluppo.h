// The development command's room for the conditioned columns.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tabelle.h"

// Sizes `colonne` for `n` columns (0..n, all zero), reusing the room it already has
// when that is enough. Throws std::bad_alloc when the memory cannot be had. Tests
// replace it to refuse the room.
extern std::function<void(InsiemeColonne& colonne, int32_t n)> DimensionaCondizionate;

// Trims `colonne` to columns 0..n in place, keeping its contents; the room of the
// columns beyond n is given back when it is at least as large as what is kept.
void RifilaCondizionate(InsiemeColonne& colonne, int32_t n);
