// Sets of k-number subsets of 1..55 (k = 1..4) as bit maps indexed by the subset's
// rank in the combinatorial number system: one bit per possible subset, C(55,4) =
// 341,055 bits at most, so a membership test is one load.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/combinatoria.h"

namespace sottoinsiemi {

// Position lists of the k-subsets of five positions (0-based), in lexicographic order.
struct ListePosizioni {
    std::array<std::array<std::array<int8_t, 5>, 10>, 6> pos{};
    std::array<int, 6> quante{};
    constexpr ListePosizioni()
    {
        for (int k = 1; k <= 5; ++k) {
            int idx[5] = {0, 1, 2, 3, 4};
            int n = 0;
            while (true) {
                for (int i = 0; i < k; ++i) pos[k][n][i] = static_cast<int8_t>(idx[i]);
                ++n;
                int i = k - 1;
                while (i >= 0 && idx[i] == 5 - k + i) --i;
                if (i < 0) break;
                ++idx[i];
                for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
            }
            quante[k] = n;
        }
    }
};
inline constexpr ListePosizioni Liste{};

// C(n - 1, i) for n = 0..55, i = 1..5: the rank of {a1 < ... < ak} is the sum over i of
// Peso[i][a_i].
struct PesiRango {
    std::array<std::array<int32_t, 56>, 6> p{};
    constexpr PesiRango()
    {
        for (int i = 1; i <= 5; ++i)
            for (int n = 1; n <= 55; ++n) p[i][n] = static_cast<int32_t>(comb::binomiale(n - 1, i));
    }
};
inline constexpr PesiRango Pesi{};

// The five numbers of a column mask (five bits set), ascending.
inline void numeri(uint64_t m, int* a)
{
    for (int i = 0; i < 5; ++i) {
        a[i] = std::countr_zero(m);
        m &= m - 1;
    }
}

class Mappa {
public:
    explicit Mappa(int k) : k_(k), bit_(static_cast<size_t>(comb::binomiale(comb::MaxNumero, k) / 64 + 1), 0) {}

    int k() const { return k_; }

    // Rank of the k-subset of a[0..4] (ascending numbers 1..55) at the positions of list l.
    int32_t rango(const int* a, int l) const
    {
        const auto& pos = Liste.pos[k_][l];
        int32_t r = 0;
        for (int i = 0; i < k_; ++i) r += Pesi.p[i + 1][a[pos[i]]];
        return r;
    }
    bool contiene(int32_t r) const { return (bit_[static_cast<size_t>(r) >> 6] >> (r & 63)) & 1u; }
    void aggiungi(int32_t r) { bit_[static_cast<size_t>(r) >> 6] |= uint64_t{1} << (r & 63); }

    // k-subsets of the five ascending numbers a[0..4] not in the map.
    int nuovi(const int* a) const
    {
        int n = 0;
        for (int l = 0; l < Liste.quante[k_]; ++l) n += !contiene(rango(a, l));
        return n;
    }
    // Adds every k-subset of a[0..4].
    void aggiungiColonna(const int* a)
    {
        for (int l = 0; l < Liste.quante[k_]; ++l) aggiungi(rango(a, l));
    }
    // Adds every k-subset of the numbers of a mask (any number of bits).
    void aggiungiMaschera(uint64_t m)
    {
        int a[55], n = 0;
        while (m && n < 55) {
            a[n++] = std::countr_zero(m);
            m &= m - 1;
        }
        if (n < k_) return;
        int idx[5];
        for (int i = 0; i < k_; ++i) idx[i] = i;
        while (true) {
            int32_t r = 0;
            for (int i = 0; i < k_; ++i) r += Pesi.p[i + 1][a[idx[i]]];
            aggiungi(r);
            int i = k_ - 1;
            while (i >= 0 && idx[i] == n - k_ + i) --i;
            if (i < 0) break;
            ++idx[i];
            for (int j = i + 1; j < k_; ++j) idx[j] = idx[j - 1] + 1;
        }
    }

private:
    int k_;
    std::vector<uint64_t> bit_;
};

}  // namespace sottoinsiemi
