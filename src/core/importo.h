// A strict reader of amounts written the Italian way into Currency: optional blanks
// around, an optional "-", the whole part as plain digits or grouped by "." in threes,
// then optionally "," and the decimals (rounded half to even at the fourth):
//   leggiImporto("1000000")       -> 1000000
//   leggiImporto("1000000,00")    -> 1000000
//   leggiImporto("1.000.000,00")  -> 1000000
//   leggiImporto("2,5")           -> 2.5
//   leggiImporto("1.5"), leggiImporto("abc"), leggiImporto("") -> nullopt
// An amount beyond Currency's range is nullopt too. Plain C++, usable by the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/currency.h"

inline std::optional<Currency> leggiImporto(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    bool negativo = false;
    if (!t.empty() && t.front() == '-') {
        negativo = true;
        t.remove_prefix(1);
    }
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    const size_t virgola = t.find(',');
    const std::string_view intera = t.substr(0, virgola);
    const std::string_view decimali = virgola == std::string_view::npos ? std::string_view{} : t.substr(virgola + 1);
    if (virgola != std::string_view::npos && decimali.empty()) return std::nullopt;
    if (intera.empty() && decimali.empty()) return std::nullopt;
    for (char c : decimali)
        if (!cifra(c)) return std::nullopt;

    // The whole part: digits, or groups "d[dd].ddd.ddd".
    const bool raggruppata = intera.find('.') != std::string_view::npos;
    __int128 v = 0;
    size_t gruppo = 0;
    bool primo = true;
    for (char c : intera) {
        if (c == '.') {
            if (!raggruppata || gruppo == 0 || (primo ? gruppo > 3 : gruppo != 3)) return std::nullopt;
            primo = false;
            gruppo = 0;
            continue;
        }
        if (!cifra(c)) return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > INT64_MAX) return std::nullopt;
        ++gruppo;
    }
    if (raggruppata && gruppo != 3) return std::nullopt;

    // Ten-thousandths, the fifth decimal onwards rounding half to even.
    v *= Currency::Scala;
    __int128 frazione = 0;
    for (size_t i = 0; i < 4; ++i) frazione = frazione * 10 + (i < decimali.size() ? decimali[i] - '0' : 0);
    v += frazione;
    if (decimali.size() > 4) {
        const int primaResto = decimali[4] - '0';
        bool oltre = false;
        for (size_t i = 5; i < decimali.size(); ++i) oltre = oltre || decimali[i] != '0';
        if (primaResto > 5 || (primaResto == 5 && (oltre || (v & 1)))) ++v;
    }
    if (negativo) v = -v;
    if (v > INT64_MAX || v < INT64_MIN) return std::nullopt;
    return Currency::daDecimillesimi(static_cast<int64_t>(v));
}
