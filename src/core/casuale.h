// The application's one pseudo-random sequence: uniform values in [0, 1) in single
// precision. The forecast generator and the start of every print-preview document
// reseed it from the clock; the forecast backtest draws from it where the others left
// it, so two runs one after the other differ. Qt-free.
#pragma once

#include <cstdint>
#include <functional>

namespace casuale {

// Reseeds the sequence from the clock (the `orologio` seam when set, else the
// system's steady and wall clocks).
void Randomize();
// Reseeds the sequence with a fixed value: the same seed gives the same values.
void Randomize(uint32_t seme);
// The next value of the sequence, 0 <= r < 1.
float Rnd();

// Tests replace the clock reading that Randomize() uses; empty means the real clock.
inline std::function<uint32_t()> orologio;

}  // namespace casuale
