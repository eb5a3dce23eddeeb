// Flat tables of the system in memory.
//
// Insieme<Stride>: a set of columns stored column by column, `Stride` numbers a
// column (position 0 unused), column 0 holding nothing. It grows and shrinks by
// whole columns and keeps its contents when resized.
//
// Tabella2D<T>: a two-dimensional table indexed (first, second) from 0, the first
// index varying fastest, with explicit upper bounds, as the condition tables are.
#pragma once

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/memoria.h"

template <int Stride>
class Insieme {
public:
    static constexpr int Passo = Stride;

    Insieme() : v_(Stride, 0) {}

    // Upper bound of the column index (the number of columns when full).
    int32_t colonne() const { return static_cast<int32_t>(v_.size() / Stride) - 1; }
    bool vuoto() const { return colonne() <= 0; }

    int16_t* colonna(int32_t c) { return v_.data() + static_cast<size_t>(c) * Stride; }
    const int16_t* colonna(int32_t c) const { return v_.data() + static_cast<size_t>(c) * Stride; }
    int16_t& operator()(int pos, int32_t c) { return v_[static_cast<size_t>(c) * Stride + pos]; }
    int16_t operator()(int pos, int32_t c) const { return v_[static_cast<size_t>(c) * Stride + pos]; }

    // Resize to columns 0..n keeping the contents; new columns are all zero.
    // Shrinking keeps the allocation (a trim in place, no copy).
    void ridimensiona(int32_t n) { v_.resize(static_cast<size_t>(n + 1) * Stride, 0); }
    // Empty set: only column 0, zero.
    void svuota() { v_.assign(Stride, 0); }
    // Columns 0..n, all zero, the contents discarded. Room that is too small is given back
    // before new room is taken (the two never coexist), and large new room gets huge pages.
    void azzeraColonne(int32_t n)
    {
        const size_t serve = static_cast<size_t>(n + 1) * Stride;
        if (v_.capacity() < serve) {
            std::vector<int16_t>().swap(v_);
            v_.reserve(serve);
            ConsigliaPagineGrandi(v_.data(), serve * sizeof(int16_t));
        }
        v_.assign(serve, 0);
    }
    // Append one column (numbers at positions 1..k, the rest zero).
    void aggiungi(const int16_t* numeri, int k)
    {
        const size_t base = v_.size();
        v_.resize(base + Stride, 0);
        for (int i = 0; i < k && i + 1 < Stride; ++i) v_[base + 1 + i] = numeri[i];
    }
    void riservaColonne(int32_t n) { v_.reserve(static_cast<size_t>(n + 1) * Stride); }
    void liberaEccesso() { v_.shrink_to_fit(); }

    std::vector<int16_t>& dati() { return v_; }
    const std::vector<int16_t>& dati() const { return v_; }
    bool operator==(const Insieme&) const = default;

private:
    std::vector<int16_t> v_;
};

// Conditioned and reduced columns: positions 0..5.
using InsiemeColonne = Insieme<6>;
// Merged rows: positions 0..7, 0 marking an empty position.
using InsiemeAccorpate = Insieme<8>;

template <typename T>
class Tabella2D {
public:
    Tabella2D() = default;
    Tabella2D(int ub1, int ub2) { ridimensiona(ub1, ub2); }

    // Re-size without keeping contents: every element zero.
    void ridimensiona(int ub1, int ub2)
    {
        ub1_ = ub1;
        ub2_ = ub2;
        n_ = static_cast<size_t>(ub1 + 1) * static_cast<size_t>(ub2 + 1);
        d_ = std::make_unique<T[]>(n_);  // value-initialised: zero / false
    }
    // Re-size the second bound keeping the contents (first index fastest).
    void ridimensionaConserva(int ub2)
    {
        Tabella2D t(ub1_, ub2);
        const size_t keep = std::min(n_, t.n_);
        for (size_t i = 0; i < keep; ++i) t.d_[i] = d_[i];
        *this = std::move(t);
    }
    int ub1() const { return ub1_; }
    int ub2() const { return ub2_; }
    T& operator()(int i, int j) { return d_[static_cast<size_t>(i) + static_cast<size_t>(ub1_ + 1) * j]; }
    const T& operator()(int i, int j) const { return d_[static_cast<size_t>(i) + static_cast<size_t>(ub1_ + 1) * j]; }

    Tabella2D(const Tabella2D& o) { *this = o; }
    Tabella2D& operator=(const Tabella2D& o)
    {
        if (this == &o) return *this;
        ridimensiona(o.ub1_, o.ub2_);
        for (size_t i = 0; i < n_; ++i) d_[i] = o.d_[i];
        return *this;
    }
    Tabella2D(Tabella2D&&) noexcept = default;
    Tabella2D& operator=(Tabella2D&&) noexcept = default;
    bool operator==(const Tabella2D& o) const
    {
        if (ub1_ != o.ub1_ || ub2_ != o.ub2_) return false;
        for (size_t i = 0; i < n_; ++i)
            if (!(d_[i] == o.d_[i])) return false;
        return true;
    }

private:
    int ub1_ = -1, ub2_ = -1;
    size_t n_ = 0;
    std::unique_ptr<T[]> d_;
};

// A one-dimensional table 0..ub.
template <typename T>
class Tabella1D {
    static_assert(!std::is_same_v<T, bool>, "use std::array<bool, N> or Tabella2D<bool> for flags");

public:
    Tabella1D() = default;
    explicit Tabella1D(int ub) { ridimensiona(ub); }
    void ridimensiona(int ub) { v_.assign(static_cast<size_t>(ub + 1), T{}); }
    void ridimensionaConserva(int ub) { v_.resize(static_cast<size_t>(ub + 1), T{}); }
    int ub() const { return static_cast<int>(v_.size()) - 1; }
    T& operator()(int i) { return v_[static_cast<size_t>(i)]; }
    const T& operator()(int i) const { return v_[static_cast<size_t>(i)]; }
    std::vector<T>& dati() { return v_; }
    const std::vector<T>& dati() const { return v_; }
    bool operator==(const Tabella1D&) const = default;

private:
    std::vector<T> v_;
};
