// Currency: a money amount in euro as a 64-bit fixed-point number with four
// decimals (ten-thousandths of a euro). Sums and products by a count are exact;
// conversions from floating point round half to even at the fourth decimal.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

class Currency {
public:
    static constexpr int64_t Scala = 10000;

    constexpr Currency() = default;

    // From a whole number of euro (or a count, for 64-bit integer arithmetic).
    static constexpr Currency daIntero(int64_t n) { return Currency(n * Scala); }
    // From ten-thousandths of a euro, as the archive stores it.
    static constexpr Currency daDecimillesimi(int64_t v) { return Currency(v); }
    // From a double, rounding half to even at the fourth decimal.
    static Currency daDouble(double d)
    {
        const double scaled = d * static_cast<double>(Scala);
        if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
            throw std::overflow_error("Overflow");
        return Currency(static_cast<int64_t>(std::nearbyint(scaled)));  // default mode: half to even
    }

    constexpr int64_t decimillesimi() const { return v_; }
    double toDouble() const { return static_cast<double>(v_) / static_cast<double>(Scala); }
    // Whole-euro value rounded half to even (the conversion of an amount to an integer).
    int64_t arrotondato() const
    {
        int64_t q = v_ / Scala, r = v_ % Scala;
        if (r < 0) { r += Scala; --q; }
        if (r > Scala / 2 || (r == Scala / 2 && (q & 1))) ++q;
        return q;
    }

    constexpr Currency operator+(Currency o) const { return Currency(v_ + o.v_); }
    constexpr Currency operator-(Currency o) const { return Currency(v_ - o.v_); }
    constexpr Currency operator-() const { return Currency(-v_); }
    Currency& operator+=(Currency o) { v_ += o.v_; return *this; }
    Currency& operator-=(Currency o) { v_ -= o.v_; return *this; }
    // Amount times a count: exact (the count has no decimals).
    constexpr Currency operator*(int64_t n) const { return Currency(v_ * n); }
    // Amount times amount (fixed point): exact up to the fourth decimal, half to even.
    Currency operator*(Currency o) const
    {
        const __int128 p = static_cast<__int128>(v_) * o.v_;
        __int128 q = p / Scala, r = p % Scala;
        if (r < 0) { r += Scala; --q; }
        if (r > Scala / 2 || (r == Scala / 2 && (q & 1))) ++q;
        return Currency(static_cast<int64_t>(q));
    }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(int64_t v) : v_(v) {}
    int64_t v_ = 0;
};

inline constexpr Currency operator*(int64_t n, Currency c) { return c * n; }
