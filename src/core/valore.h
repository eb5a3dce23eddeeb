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
#include <utility>

namespace detail_valore {

// Where the leading number of a text stands: leading blanks skipped, an optional sign,
// digits, a "." and further digits. `cifre` 0 when the text begins with no number.
struct NumeroIniziale {
    bool negativo = false;
    size_t inizio = 0, punto = 0, fine = 0;  // punto: where "." is, or fine when there is none
    size_t cifre = 0;
};

inline NumeroIniziale trovaNumero(std::string_view testo)
{
    NumeroIniziale n;
    size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
        n.negativo = testo[i] == '-';
        ++i;
    }
    n.inizio = i;
    while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i, ++n.cifre;
    n.punto = i;
    if (i < testo.size() && testo[i] == '.') {
        ++i;
        while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i, ++n.cifre;
    }
    n.fine = i;
    return n;
}

}  // namespace detail_valore

// The leading number of the text (0 when there is none).
inline double valoreNumerico(std::string_view testo)
{
    const detail_valore::NumeroIniziale n = detail_valore::trovaNumero(testo);
    if (n.cifre == 0) return 0;
    double v = 0;
    // Locale-independent and correctly rounded; "12." and ".5" are read as 12 and 0.5.
    const auto r = std::from_chars(testo.data() + n.inizio, testo.data() + n.fine, v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
    return n.negativo ? -v : v;
}

// The same leading number exactly, as m / 10^k from its digits ("2.50" is m = 25, k = 1;
// "-4" is m = -4, k = 0): nullopt when the text begins with no number or the number has
// more than 18 significant digits.
inline std::optional<std::pair<int64_t, int>> decimaleIniziale(std::string_view testo)
{
    const detail_valore::NumeroIniziale n = detail_valore::trovaNumero(testo);
    if (n.cifre == 0) return std::nullopt;
    std::string_view interi = testo.substr(n.inizio, n.punto - n.inizio);
    std::string_view decimali = n.punto < n.fine ? testo.substr(n.punto + 1, n.fine - n.punto - 1) : std::string_view();
    while (!interi.empty() && interi.front() == '0') interi.remove_prefix(1);
    while (!decimali.empty() && decimali.back() == '0') decimali.remove_suffix(1);
    if (interi.size() + decimali.size() > 18) return std::nullopt;
    int64_t m = 0;
    for (std::string_view parte : {interi, decimali})
        for (char c : parte) m = m * 10 + (c - '0');
    return std::make_pair(n.negativo ? -m : m, static_cast<int>(decimali.size()));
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
