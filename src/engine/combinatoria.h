// Combinatorial helpers shared by the engine's hot loops: binomial coefficients,
// bit masks of columns (bit n = number n) and ranks of k-subsets of 1..55 in the
// combinatorial number system, so that a table indexed by rank can stand for a
// set of subsets (C(55,4) = 341,055 slots at most).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace comb {

inline constexpr int MaxNumero = 55;

// C(n, k) for 0 <= n <= 64, 0 <= k <= 6.
struct TabellaBinomiali {
    std::array<std::array<int64_t, 7>, 65> c{};
    constexpr TabellaBinomiali()
    {
        for (int n = 0; n <= 64; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= 6; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
inline constexpr TabellaBinomiali Binomiali{};

constexpr int64_t binomiale(int n, int k)
{
    if (n < 0 || k < 0 || k > 6 || n > 64 || k > n) return 0;
    return Binomiali.c[n][k];
}

// Mask of the numbers at positions 1..k of a column (numbers outside 1..55 are ignored).
inline uint64_t maschera(const int16_t* col, int k = 5)
{
    uint64_t m = 0;
    for (int i = 1; i <= k; ++i) {
        const int n = col[i];
        if (n >= 1 && n <= MaxNumero) m |= uint64_t{1} << n;
    }
    return m;
}

inline int punti(uint64_t a, uint64_t b) { return std::popcount(a & b); }

// Rank of the k-subset {a1 < a2 < ... < ak} of 1..55: sum of C(ai - 1, i).
// Ranks run from 0 to C(55, k) - 1.
inline int64_t rango(const int* numeri, int k)
{
    int64_t r = 0;
    for (int i = 0; i < k; ++i) r += binomiale(numeri[i] - 1, i + 1);
    return r;
}

// Rank of the subset given by a mask (its set bits, ascending).
inline int64_t rangoMaschera(uint64_t m)
{
    int64_t r = 0;
    int i = 1;
    while (m) {
        const int n = std::countr_zero(m);
        r += binomiale(n - 1, i++);
        m &= m - 1;
    }
    return r;
}

// Calls f(rank) for every g-subset of the five numbers a[0..4] (ascending, distinct),
// in lexicographic order of positions.
template <typename F>
inline void perOgniSottoinsieme(const int* a, int g, F&& f)
{
    int idx[6];
    for (int i = 0; i < g; ++i) idx[i] = i;
    while (true) {
        int64_t r = 0;
        for (int i = 0; i < g; ++i) r += binomiale(a[idx[i]] - 1, i + 1);
        f(r);
        int i = g - 1;
        while (i >= 0 && idx[i] == 5 - g + i) --i;
        if (i < 0) break;
        ++idx[i];
        for (int j = i + 1; j < g; ++j) idx[j] = idx[j - 1] + 1;
    }
}

}  // namespace comb
