// Currency: a money amount in euro as a 64-bit fixed-point number with four
// decimals (ten-thousandths of a euro), the way the archive stores it. Sums and
// products by a count are exact; conversions from floating point round half to
// even at the fourth decimal, and the conversion to a whole number rounds half to
// even. A result beyond the 64-bit range throws std::overflow_error("Overflow")
// instead of wrapping around.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

class Currency {
public:
    static constexpr int64_t Scala = 10000;

    constexpr Currency() = default;

    // From a whole number of euro (or a count, for 64-bit integer arithmetic).
    static constexpr Currency daIntero(int64_t n) { return Currency(mul(n, Scala)); }
    // From ten-thousandths of a euro, as the archive stores it.
    static constexpr Currency daDecimillesimi(int64_t v) { return Currency(v); }
    // From a double: the double times 10000, rounded half to even to a whole number
    // (so 0.12345 gives 0.1234 and 0.00035 gives 0.0004).
    static Currency daDouble(double d)
    {
        const double scaled = d * static_cast<double>(Scala);
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9223372036854775808.0)
            throw std::overflow_error("Overflow");
        double intero = std::floor(scaled);
        const double resto = scaled - intero;
        if (resto > 0.5 || (resto == 0.5 && std::fmod(intero, 2.0) != 0.0)) intero += 1.0;
        if (intero >= 9223372036854775808.0) throw std::overflow_error("Overflow");
        return Currency(static_cast<int64_t>(intero));
    }

    constexpr int64_t decimillesimi() const { return v_; }
    double toDouble() const { return static_cast<double>(v_) / static_cast<double>(Scala); }
    // Whole-euro value rounded half to even (the conversion of an amount to an integer).
    constexpr int64_t arrotondato() const
    {
        int64_t q = v_ / Scala, r = v_ % Scala;
        if (r < 0) { r += Scala; --q; }
        if (r > Scala / 2 || (r == Scala / 2 && (q & 1))) ++q;
        return q;
    }

    constexpr Currency operator+(Currency o) const { return Currency(add(v_, o.v_)); }
    constexpr Currency operator-(Currency o) const { return Currency(sub(v_, o.v_)); }
    constexpr Currency operator-() const { return Currency(sub(0, v_)); }
    constexpr Currency& operator+=(Currency o) { v_ = add(v_, o.v_); return *this; }
    constexpr Currency& operator-=(Currency o) { v_ = sub(v_, o.v_); return *this; }
    // Amount times a count: exact (the count has no decimals).
    constexpr Currency operator*(int64_t n) const { return Currency(mul(v_, n)); }
    // The same product without an exception: nullopt when it leaves the 64-bit range.
    constexpr std::optional<Currency> per(int64_t n) const
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(v_, n, &r)) return std::nullopt;
        return Currency(r);
    }
    // The sum and the difference without an exception: nullopt when they leave the
    // 64-bit range.
    constexpr std::optional<Currency> piu(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_add_overflow(v_, o.v_, &r)) return std::nullopt;
        return Currency(r);
    }
    constexpr std::optional<Currency> meno(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(v_, o.v_, &r)) return std::nullopt;
        return Currency(r);
    }
    // Amount times amount (fixed point): the exact product rounded half to even at
    // the fourth decimal.
    constexpr Currency operator*(Currency o) const
    {
        const __int128 p = static_cast<__int128>(v_) * o.v_;
        __int128 q = p / Scala, r = p % Scala;
        if (r < 0) { r += Scala; --q; }
        if (r > Scala / 2 || (r == Scala / 2 && (q & 1))) ++q;
        if (q > INT64_MAX || q < INT64_MIN) throw std::overflow_error("Overflow");
        return Currency(static_cast<int64_t>(q));
    }

    constexpr auto operator<=>(const Currency&) const = default;

    // The amount divided by the decimal m / 10^k (m written with k digits after the
    // point: "2.5" is m = 25, k = 1), rounded half to even to a whole multiple of `passo`
    // ten-thousandths (passo 1000: a multiple of 0,10). Exact: the quotient is worked out
    // in 128-bit integers, never in floating point, so ties go to the even multiple and
    // not by binary accident. nullopt when m is 0, k is outside 0..18, passo is below 1
    // or the result leaves the 64-bit range.
    constexpr std::optional<Currency> divisoArrotondato(int64_t m, int k, int64_t passo) const
    {
        if (m == 0 || k < 0 || k > 18 || passo < 1) return std::nullopt;
        __int128 potenza = 1;
        for (int i = 0; i < k; ++i) potenza *= 10;
        __int128 n = static_cast<__int128>(v_) * potenza;
        __int128 d = static_cast<__int128>(m) * passo;
        if (d < 0) { n = -n; d = -d; }
        __int128 q = n / d, r = n % d;
        if (r < 0) { r += d; --q; }  // floor division, 0 <= r < d
        if (2 * r > d || (2 * r == d && (q % 2 != 0))) ++q;
        const __int128 risultato = q * passo;
        constexpr __int128 massimo = static_cast<__int128>(INT64_MAX), minimo = static_cast<__int128>(INT64_MIN);
        if (risultato > massimo || risultato < minimo) return std::nullopt;
        return Currency(static_cast<int64_t>(risultato));
    }

private:
    constexpr explicit Currency(int64_t v) : v_(v) {}

    static constexpr int64_t add(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("Overflow");
        return r;
    }
    static constexpr int64_t sub(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) throw std::overflow_error("Overflow");
        return r;
    }
    static constexpr int64_t mul(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("Overflow");
        return r;
    }

    int64_t v_ = 0;
};

inline constexpr Currency operator*(int64_t n, Currency c) { return c * n; }
