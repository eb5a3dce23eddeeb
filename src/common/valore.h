// The numeric value of a text, as the program reads its text boxes and labels:
// leading blanks are skipped, then the number at the start of the text is taken
// (an optional sign, digits, a decimal point "." with further digits) and the rest
// is ignored; an empty text, or one that does not start with a number, is 0.
// Plus the rounding of such a value to a whole number, half to even, into 16 or 32
// bits with an overflow report. Plain C++, usable by the engine.
//
//   valoreNumerico("  12abc")  -> 12       valoreNumerico("3.75")  -> 3.75
//   valoreNumerico("abc")      -> 0        valoreNumerico("-4,5")  -> -4   ("," ends the number)
//   interoPari16(2.5)          -> 2        interoPari16(3.5)       -> 4
//   interoPari16(40000.0)      -> nullopt (does not fit in 16 bits)
//   valoreIntero16(" 7 ")      -> 7        (valoreNumerico, then interoPari16)
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// The leading number of the text (0 when there is none).
inline double valoreNumerico(std::string_view testo)
{
    size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    bool negativo = false;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
        negativo = testo[i] == '-';
        ++i;
    }
    const size_t inizio = i;
    size_t cifre = 0;
    while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i, ++cifre;
    if (i < testo.size() && testo[i] == '.') {
        ++i;
        while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i, ++cifre;
    }
    if (cifre == 0) return 0;
    double v = 0;
    // Locale-independent and correctly rounded; "12." and ".5" are read as 12 and 0.5.
    const auto r = std::from_chars(testo.data() + inizio, testo.data() + i, v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
    return negativo ? -v : v;
}

// A double rounded to the nearest whole number, a half to the even neighbour.
inline double arrotondaPari(double v)
{
    if (!std::isfinite(v)) return v;
    double intero = std::floor(v);
    const double resto = v - intero;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(intero, 2.0) != 0.0)) intero += 1.0;
    return intero;
}

// Rounded half to even into 16 bits; nullopt when it does not fit (overflow).
inline std::optional<int16_t> interoPari16(double v)
{
    const double r = arrotondaPari(v);
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return static_cast<int16_t>(r);
}

// Rounded half to even into 32 bits; nullopt when it does not fit (overflow).
inline std::optional<int32_t> interoPari32(double v)
{
    const double r = arrotondaPari(v);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(r);
}

// The leading number of the text rounded half to even into 16 bits; nullopt on overflow.
inline std::optional<int16_t> valoreIntero16(std::string_view testo)
{
    return interoPari16(valoreNumerico(testo));
}

// The leading number of the text rounded half to even into 32 bits; nullopt on overflow.
inline std::optional<int32_t> valoreIntero32(std::string_view testo)
{
    return interoPari32(valoreNumerico(testo));
}
