// Numbers in the "leading-blank" text form used by labels and reports: a blank where a
// positive number's sign would go ("-" for a negative one), a "." as the decimal point,
// no grouping, no trailing zeros and no zero before the point of a number below one:
//   conSegno(42) -> " 42"      conSegno(-3) -> "-3"        conSegno(30.52) -> " 30.52"
//   conSegno(0.5) -> " .5"     conSegno(Currency 2) -> " 2"
// Doubles keep at most 15 significant digits, so 30.62 - 0.1 reads " 30.52", never
// " 30.519999999999996". Qt-free.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/currency.h"

namespace detail_con_segno {

// "0.5" -> ".5", "-0.5" -> "-.5"; a lone "0" stays.
inline std::string senzaZeroIniziale(std::string s)
{
    const size_t p = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (s.size() > p + 1 && s[p] == '0' && s[p + 1] == '.') s.erase(p, 1);
    return s;
}

inline std::string conBlanco(std::string corpo)
{
    if (!corpo.empty() && corpo[0] == '-') return corpo;
    std::string r(1, ' ');
    r += corpo;
    return r;
}

}  // namespace detail_con_segno

inline std::string conSegno(int64_t v)
{
    return detail_con_segno::conBlanco(std::to_string(v));
}
inline std::string conSegno(int v) { return conSegno(static_cast<int64_t>(v)); }

inline std::string conSegno(double v)
{
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : " Infinity";
    if (v == 0.0) return " 0";
    // std::to_chars writes as printf's "%.15g" does in the C locale, whatever locale the
    // program runs in (printf would write "30,62" on an Italian desktop).
    char buf[64];
    const auto fine = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    std::string s(buf, fine);
    const size_t e = s.find('e');
    if (e != std::string::npos) {
        // Exponent form: "1e+20" -> "1E+20", "1.5e-07" -> "1.5E-07".
        s[e] = 'E';
        return detail_con_segno::conBlanco(detail_con_segno::senzaZeroIniziale(s));
    }
    return detail_con_segno::conBlanco(detail_con_segno::senzaZeroIniziale(s));
}

inline std::string conSegno(Currency c)
{
    const int64_t v = c.decimillesimi();
    const bool negativo = v < 0;
    // The magnitude as unsigned, so the most negative amount has a text too.
    const uint64_t m = negativo ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string s = std::to_string(m / static_cast<uint64_t>(Currency::Scala));
    uint64_t frazione = m % static_cast<uint64_t>(Currency::Scala);
    if (frazione != 0) {
        std::string f = std::to_string(frazione);
        f.insert(0, 4 - f.size(), '0');
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    std::string segnato(negativo ? "-" : "");
    segnato += s;
    return detail_con_segno::conBlanco(detail_con_segno::senzaZeroIniziale(segnato));
}
