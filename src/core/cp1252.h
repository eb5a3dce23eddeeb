// Windows-1252 text codec: the code page of the saved-system file. Converts UTF-8
// text to Windows-1252 bytes and back. Nothing is dropped in silence: a character
// that Windows-1252 cannot hold (encoding), a byte that has no character in it
// (decoding: 0x81, 0x8D, 0x8F, 0x90, 0x9D) and malformed UTF-8 are each replaced by
// a stand-in and reported with their position, so the caller decides what to do.
// Plain C++, usable by the engine.
//
//   auto r = codificaCp1252("perché €");   // r.testo = "perch\xE9 \x80", r.ok()
//   auto r = codificaCp1252("\u4E2D");      // r.testo = "?", !r.ok(), r.posizioni = {0}
//   auto r = decodificaCp1252("\xE0\x81");  // r.testo = "à\uFFFD", r.posizioni = {1}
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct EsitoCp1252 {
    std::string testo;                // the converted text (stand-ins in place of what failed)
    std::vector<size_t> posizioni;    // byte offsets in the input of what could not be converted
    bool ok() const { return posizioni.empty(); }
};

namespace cp1252_detail {

// Characters of the bytes 0x80..0x9F; 0 where the code page has none.
inline constexpr std::array<char16_t, 32> Alti = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one UTF-8 character at s[i]; returns its length, 0 when malformed.
inline size_t leggiUtf8(std::string_view s, size_t i, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t minimo = 0;
    if (b0 < 0x80) { c = b0; return 1; }
    if ((b0 & 0xE0) == 0xC0) { n = 2; c = b0 & 0x1F; minimo = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; c = b0 & 0x0F; minimo = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; c = b0 & 0x07; minimo = 0x10000; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace cp1252_detail

// UTF-8 -> Windows-1252. A character with no byte (or a malformed UTF-8 sequence)
// becomes `sostituto` and its input offset is reported.
inline EsitoCp1252 codificaCp1252(std::string_view utf8, char sostituto = '?')
{
    EsitoCp1252 r;
    r.testo.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const size_t n = cp1252_detail::leggiUtf8(utf8, i, c);
        if (n == 0) {
            r.testo += sostituto;
            r.posizioni.push_back(i);
            ++i;
            continue;
        }
        int byte = -1;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = static_cast<int>(c);
        } else {
            for (size_t k = 0; k < cp1252_detail::Alti.size(); ++k)
                if (cp1252_detail::Alti[k] != 0 && cp1252_detail::Alti[k] == c) byte = static_cast<int>(0x80 + k);
        }
        if (byte < 0) {
            r.testo += sostituto;
            r.posizioni.push_back(i);
        } else {
            r.testo += static_cast<char>(byte);
        }
        i += n;
    }
    return r;
}

// Windows-1252 -> UTF-8. A byte with no character becomes `sostituto` (by default
// U+FFFD, the replacement character) and its offset is reported.
inline EsitoCp1252 decodificaCp1252(std::string_view byte, char32_t sostituto = U'\uFFFD')
{
    EsitoCp1252 r;
    r.testo.reserve(byte.size() + byte.size() / 4);
    for (size_t i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(byte[i]);
        char32_t c = b;
        if (b >= 0x80 && b <= 0x9F) {
            c = cp1252_detail::Alti[b - 0x80];
            if (c == 0) {
                c = sostituto;
                r.posizioni.push_back(i);
            }
        }
        cp1252_detail::appendUtf8(r.testo, c);
    }
    return r;
}
