// Italian number formats: numbers shown the way the program's format patterns
// ("##,##0", "##,##0.00", "##0.00", "##.00", ...) describe them, with "." between
// thousands and "," before the decimals, whatever the machine's locale. Plain C++
// (UTF-8 std::string), usable by the engine.
//
//   formatta(3478761, "##,##0")      -> "3.478.761"
//   formatta(1234.5, "##,##0.00")    -> "1.234,50"
//   formatta(12.5, "##0.00")         -> "12,50"
//   formatta(0.5, "##.00")           -> ",50"      ("#" prints no digit where the value has none)
//   formatta(Currency, "##,##0.00")  -> exact from the four decimals
//
// Pattern characters: "0" a digit that is always printed, "#" a digit printed only
// when the value has one there, "," (in the integer part) thousands grouping, "."
// the decimal separator. Other characters are copied as they stand. Every digit
// of the integer part is printed, however few placeholders the pattern has.
// Rounding to the pattern's decimals goes half away from zero, on the decimal
// value: a double is first taken at 15 significant digits (so 0.285 with "0.00"
// gives "0,29", as the value reads). A value that rounds to zero prints no sign.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/currency.h"

namespace formato_detail {

// A decimal number: the digits (no leading zeros needed) times 10^-scala.
struct Decimale {
    bool negativo = false;
    std::string cifre;  // "0".."9" only, may be empty for zero
    int scala = 0;      // digits after the decimal point
};

inline Decimale daIntero(int64_t v, int scala = 0)
{
    Decimale d;
    d.negativo = v < 0;
    // Through the unsigned magnitude, so INT64_MIN needs no special case.
    uint64_t m = d.negativo ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.cifre = std::to_string(m);
    d.scala = scala;
    return d;
}

inline Decimale daDouble(double v)
{
    Decimale d;
    if (!std::isfinite(v)) return d;  // shown as zero
    d.negativo = std::signbit(v);
    // 15 significant digits: "d.dddddddddddddde+XX".
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    const auto e = s.find('e');
    std::string mant;
    for (char c : s.substr(0, e))
        if (c != '.') mant += c;
    const int esp = std::atoi(std::string(s.substr(e + 1)).c_str());
    // value = mant (15 digits) * 10^(esp - 14)
    int scala = 14 - esp;
    if (scala < 0) {
        mant.append(static_cast<size_t>(-scala), '0');
        scala = 0;
    }
    d.cifre = mant;
    d.scala = scala;
    return d;
}

// Rounds to `decimali` digits after the point, half away from zero; returns the
// integer-part digits and the decimal digits (exactly `decimali` of them).
inline void arrotonda(const Decimale& d, int decimali, std::string& intera, std::string& frazione)
{
    std::string c = d.cifre.empty() ? std::string("0") : d.cifre;
    int scala = d.scala;
    if (scala < decimali) {
        c.append(static_cast<size_t>(decimali - scala), '0');
        scala = decimali;
    }
    if (scala > decimali) {
        // Leading zeros so that every dropped digit is a real one.
        if (c.size() < static_cast<size_t>(scala) + 1) c.insert(0, static_cast<size_t>(scala) + 1 - c.size(), '0');
        const size_t tieni = c.size() - static_cast<size_t>(scala - decimali);
        const bool suPiu = c[tieni] >= '5';  // the first dropped digit
        c.erase(tieni);
        if (suPiu) {
            int i = static_cast<int>(c.size()) - 1;
            while (i >= 0 && c[static_cast<size_t>(i)] == '9') c[static_cast<size_t>(i--)] = '0';
            if (i < 0)
                c.insert(c.begin(), '1');
            else
                ++c[static_cast<size_t>(i)];
        }
        scala = decimali;
    }
    // c holds the value times 10^decimali.
    if (c.size() <= static_cast<size_t>(decimali)) c.insert(0, static_cast<size_t>(decimali) + 1 - c.size(), '0');
    intera = c.substr(0, c.size() - static_cast<size_t>(decimali));
    frazione = c.substr(c.size() - static_cast<size_t>(decimali));
    const auto nz = intera.find_first_not_of('0');
    intera = nz == std::string::npos ? std::string() : intera.substr(nz);
}

inline std::string applica(const Decimale& d, std::string_view schema)
{
    // Split the pattern: prefix text, integer placeholders, decimal placeholders, suffix text.
    const auto primo = schema.find_first_of("#0,.");
    if (primo == std::string_view::npos) return std::string(schema);
    auto ultimo = schema.find_last_of("#0,.");
    const std::string_view prefisso = schema.substr(0, primo);
    const std::string_view corpo = schema.substr(primo, ultimo - primo + 1);
    const std::string_view suffisso = schema.substr(ultimo + 1);

    const auto punto = corpo.find('.');
    const std::string_view parteIntera = corpo.substr(0, punto);
    const std::string_view parteDecimale =
        punto == std::string_view::npos ? std::string_view() : corpo.substr(punto + 1);

    int zeriInteri = 0;
    bool raggruppa = false;
    for (char c : parteIntera) {
        if (c == '0') ++zeriInteri;
        if (c == ',') raggruppa = true;
    }
    int decimali = 0, decimaliObbligati = 0;
    for (char c : parteDecimale) {
        if (c == '0' || c == '#') ++decimali;
        if (c == '0') decimaliObbligati = decimali;
    }

    std::string intera, frazione;
    arrotonda(d, decimali, intera, frazione);
    // Optional trailing decimals ("#") drop their zeros.
    while (static_cast<int>(frazione.size()) > decimaliObbligati && frazione.back() == '0') frazione.pop_back();

    if (static_cast<int>(intera.size()) < zeriInteri)
        intera.insert(0, static_cast<size_t>(zeriInteri) - intera.size(), '0');
    if (raggruppa && intera.size() > 3) {
        std::string g;
        const size_t n = intera.size();
        for (size_t i = 0; i < n; ++i) {
            g += intera[i];
            const size_t resto = n - 1 - i;
            if (resto > 0 && resto % 3 == 0) g += '.';
        }
        intera = g;
    }

    const bool zero = intera.find_first_not_of("0.") == std::string::npos &&
                      frazione.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (d.negativo && !zero) out += '-';
    out += prefisso;
    out += intera;
    if (punto != std::string_view::npos) {
        out += ',';
        out += frazione;
    }
    out += suffisso;
    return out;
}

}  // namespace formato_detail

// A double in the pattern.
inline std::string formatta(double valore, std::string_view schema)
{
    return formato_detail::applica(formato_detail::daDouble(valore), schema);
}

// A whole number in the pattern (any integer type).
template <std::integral I>
inline std::string formatta(I valore, std::string_view schema)
{
    return formato_detail::applica(formato_detail::daIntero(static_cast<int64_t>(valore)), schema);
}

// A currency amount in the pattern: exact, from its four decimals.
inline std::string formatta(Currency valore, std::string_view schema)
{
    return formato_detail::applica(formato_detail::daIntero(valore.decimillesimi(), 4), schema);
}
