// Helpers shared by the cover completions: binomials for colex ranks, the shared-number
// count of the presence map, k-subset and g-superset enumeration by rank, and a working
// memory budget that can be capped for tests.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/combinatoria.h"

namespace copertura {

// C(n, k) for n < 64, k <= 5, 32-bit for the hot loops.
struct Binomiali32 {
    std::array<std::array<int32_t, 6>, 64> c{};
    constexpr Binomiali32()
    {
        for (int n = 0; n < 64; ++n)
            for (int k = 0; k <= 5; ++k) c[n][k] = static_cast<int32_t>(comb::binomiale(n, k));
    }
};
constexpr Binomiali32 B32{};

inline int32_t bin(int n, int k) { return B32.c[static_cast<size_t>(n)][static_cast<size_t>(k)]; }

// Numbers of `col` (positions 1..5) present in the map `mappa` (bit n = number n).
inline int condivisi(uint64_t mappa, const int16_t* col)
{
    int c = 0;
    for (int q = 1; q <= 5; ++q) c += static_cast<int>((mappa >> col[q]) & 1u);
    return c;
}

// Bit n for each number n (0..55) of a column.
inline uint64_t mascheraCompleta(const int16_t* col)
{
    uint64_t m = 0;
    for (int q = 1; q <= 5; ++q) m |= uint64_t{1} << col[q];
    return m;
}

inline bool uguali(const int16_t* a, const int16_t* b)
{
    for (int q = 1; q <= 5; ++q)
        if (a[q] != b[q]) return false;
    return true;
}

// Calls f(rank) for every k-subset of the ascending values v[0..c-1] (0-based), the
// rank being sum of C(v_j, j + 1).
template <typename F>
inline void perOgniK(const int* v, int c, int k, F&& f)
{
    if (k < 0 || k > c) return;
    if (k == 0) {
        f(int32_t{0});
        return;
    }
    int idx[5];
    for (int i = 0; i < k; ++i) idx[i] = i;
    while (true) {
        int32_t r = 0;
        for (int i = 0; i < k; ++i) r += bin(v[idx[i]], i + 1);
        f(r);
        int i = k - 1;
        while (i >= 0 && idx[i] == c - k + i) --i;
        if (i < 0) return;
        ++idx[i];
        for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
    }
}

// Every 5-subset T of the alphabet 0..M-1 with |T & E| >= g, by colex rank.
class Sovrainsiemi {
public:
    Sovrainsiemi(int m, int g) : m_(m), g_(g) {}

    // E as ascending alphabet indices (up to five).
    template <typename F>
    void perOgni(const int* e, int ne, F&& f)
    {
        ne_ = ne;
        for (int q = 0; q < ne; ++q) e_[q] = e[q];
        std::fill(dentro_.begin(), dentro_.begin() + m_, uint8_t{0});
        for (int q = 0; q < ne; ++q) dentro_[static_cast<size_t>(e[q])] = 1;
        int resto = 0;
        rimasti_[static_cast<size_t>(m_)] = 0;
        for (int t = m_ - 1; t >= 0; --t) {
            resto += dentro_[static_cast<size_t>(t)];
            rimasti_[static_cast<size_t>(t)] = static_cast<uint8_t>(resto);
        }
        if (ne < g_ || m_ < 5) return;
        passo<1>(0, 0, g_, f);
    }

private:
    // Chooses the J-th smallest element; `serve` elements of E are still needed.
    template <int J, typename F>
    void passo(int inizio, int32_t rango, int serve, F& f)
    {
        constexpr int Liberi = 6 - J;  // slots left, this one included
        if (serve >= Liberi) {
            // Every remaining element must come from E.
            for (int q = 0; q < ne_; ++q) {
                const int t = e_[q];
                if (t < inizio) continue;
                if constexpr (J == 5)
                    f(rango + bin(t, 5));
                else
                    passo<J + 1>(t + 1, rango + bin(t, J), serve - 1, f);
            }
            return;
        }
        const int ultimo = m_ - Liberi;
        for (int t = inizio; t <= ultimo; ++t) {
            if (rimasti_[static_cast<size_t>(t)] < serve) break;
            if constexpr (J == 5)
                f(rango + bin(t, 5));
            else
                passo<J + 1>(t + 1, rango + bin(t, J), serve - dentro_[static_cast<size_t>(t)], f);
        }
    }

    int m_, g_;
    int e_[5] = {};
    int ne_ = 0;
    std::array<uint8_t, 64> dentro_{};
    std::array<uint8_t, 65> rimasti_{};
};

struct MemoriaInsufficiente {};

// Bytes of working memory taken, against an optional cap.
class Bilancio {
public:
    explicit Bilancio(size_t limite) : limite_(limite) {}
    void prendi(size_t b)
    {
        if (limite_ != 0 && (b > limite_ || usati_ > limite_ - b)) throw MemoriaInsufficiente{};
        usati_ += b;
        picco_ = std::max(picco_, usati_);
    }
    void rendi(size_t b) { usati_ -= std::min(b, usati_); }
    size_t usati() const { return usati_; }
    size_t picco() const { return picco_; }

    template <typename T>
    void crea(std::vector<T>& v, size_t n)
    {
        prendi(n * sizeof(T));
        v.assign(n, T{});
    }
    template <typename T>
    void libera(std::vector<T>& v)
    {
        rendi(v.capacity() * sizeof(T));
        std::vector<T>().swap(v);
    }
    template <typename T>
    void accoda(std::vector<T>& v, T x)
    {
        if (v.size() == v.capacity()) {
            const size_t nuova = std::max<size_t>(16, v.capacity() * 2);
            prendi((nuova - v.capacity()) * sizeof(T));
            v.reserve(nuova);
        }
        v.push_back(x);
    }

private:
    size_t limite_;
    size_t usati_ = 0;
    size_t picco_ = 0;
};

}  // namespace copertura
