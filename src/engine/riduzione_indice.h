// Coverage index of the guarantee reductions.
//
// A column covers another at g points when the two share at least g numbers, that
// is when they share a g-subset. The index stores, for every g-subset of 1..55
// (ranked in the combinatorial number system, C(55,4) = 341,055 slots at most), the
// number of the newest kept column that contains it. Kept columns are numbered
// 1, 2, 3, ... in the order they are kept, so a candidate is covered by one of the
// kept columns inizio..j exactly when one of its C(5,g) subsets has a stored number
// >= inizio. The test costs C(5,g) look-ups, whatever the number of kept columns.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/combinatoria.h"

namespace riduzione {

// Mask of positions 1..5 of a column, or 0 when a number lies outside 1..55 or
// occurs twice: such a column must never reach the hot loops.
inline uint64_t mascheraValida(const int16_t* col)
{
    uint64_t m = 0;
    for (int i = 1; i <= 5; ++i) {
        const int n = col[i];
        if (n < 1 || n > comb::MaxNumero) return 0;
        m |= uint64_t{1} << n;
    }
    return std::popcount(m) == 5 ? m : 0;
}

// The five numbers of a valid column, ascending.
inline void numeriCrescenti(const int16_t* col, int a[5])
{
    uint64_t m = 0;
    for (int i = 1; i <= 5; ++i) m |= uint64_t{1} << col[i];
    for (int i = 0; i < 5; ++i) {
        a[i] = std::countr_zero(m);
        m &= m - 1;
    }
}

class IndiceSottoinsiemi {
public:
    // Prepares an empty index of the g-subsets; g outside 1..5 is handled by the
    // callers through `Copertura` (nothing to store).
    void prepara(int g);

    // Whether some g-subset of a (ascending) is held by a kept column numbered
    // `inizio` or later; the scan stops at the first such subset.
    bool raggiunge(const int a[5], int32_t inizio) const
    {
        for (int s = 0; s < nsott_; ++s) {
            const uint8_t* p = pos_[s].data();
            int32_t r = 0;
            for (int i = 0; i < g_; ++i) r += bin_[i][a[p[i]]];
            if (t_[static_cast<size_t>(r)] >= inizio) return true;
        }
        return false;
    }

    // Records kept column k as the newest holder of every g-subset of a.
    void inserisci(const int a[5], int32_t k)
    {
        for (int s = 0; s < nsott_; ++s) {
            const uint8_t* p = pos_[s].data();
            int32_t r = 0;
            for (int i = 0; i < g_; ++i) r += bin_[i][a[p[i]]];
            t_[static_cast<size_t>(r)] = k;
        }
    }

private:
    int g_ = 0;
    int nsott_ = 0;
    // Positions (0..4) of the g numbers of each subset of a column.
    std::array<std::array<uint8_t, 5>, 10> pos_{};
    // bin_[i][n] = C(n - 1, i + 1): the rank contribution of number n at place i.
    std::array<std::array<int32_t, 56>, 5> bin_{};
    std::vector<int32_t> t_;
};

// Coverage at g points for every g, the ones the index cannot store included:
// g <= 0 is met by any kept column, g >= 6 by none.
class Copertura {
public:
    explicit Copertura(int g) : g_(g)
    {
        if (g_ >= 1 && g_ <= 5) indice_.prepara(g_);
    }
    // Whether one of the kept columns inizio..j covers the column a.
    bool coperta(const int a[5], int32_t inizio, int32_t j) const
    {
        if (inizio > j) return false;
        if (g_ <= 0) return true;
        if (g_ > 5) return false;
        return indice_.raggiunge(a, inizio);
    }
    void inserisci(const int a[5], int32_t k)
    {
        if (g_ >= 1 && g_ <= 5) indice_.inserisci(a, k);
    }

private:
    int g_;
    IndiceSottoinsiemi indice_;
};

}  // namespace riduzione
