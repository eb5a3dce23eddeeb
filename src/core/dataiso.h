// Conversion of a draw day, as the program meets it in text, into the archive's
// form "yyyy-mm-dd" (ISO 8601), before anything is written to or looked up in the
// archive. Accepted notations:
//   "dd/mm/yyyy"  the results pages ("05/03/2024"); one-digit day or month too
//   "yyyy-mm-dd"  the archive's own form and the results file ("2024-03-05"; "2024-3-5")
//   "d/m/yy"      the day, month and two-digit year boxes ("5/3/24"): 00..29 are
//                 2000..2029, 30..99 are 1930..1999
// The day must exist in the calendar (no 30 February, 29 February only in leap
// years). Anything else fails with a description; nothing is guessed. Plain C++.
//
//   auto d = dataIso("5/3/24");   // d.valida(), d.iso == "2024-03-05"
//   auto d = dataIso("30/02/2024");  // !d.valida(), d.errore == "Data non valida: \"30/02/2024\"."
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DataIso {
    std::string iso;     // "yyyy-mm-dd" when valid
    std::string errore;  // the description when not
    bool valida() const { return errore.empty(); }
};

namespace dataiso_detail {

// Splits at `sep` into parts made of digits only; false when a part is empty or not digits.
inline bool parti(std::string_view s, char sep, std::vector<std::string_view>& out)
{
    out.clear();
    size_t a = 0;
    while (true) {
        const size_t b = s.find(sep, a);
        const std::string_view p = s.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a);
        if (p.empty()) return false;
        for (char c : p)
            if (c < '0' || c > '9') return false;
        out.push_back(p);
        if (b == std::string_view::npos) return true;
        a = b + 1;
    }
}

inline int numero(std::string_view p)
{
    int v = 0;
    for (char c : p) v = v * 10 + (c - '0');
    return v;
}

inline bool bisestile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

inline int giorniDelMese(int a, int m)
{
    static constexpr int g[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && bisestile(a) ? 29 : g[m - 1];
}

}  // namespace dataiso_detail

inline DataIso dataIso(std::string_view testo)
{
    using namespace dataiso_detail;
    DataIso r;
    const auto errore = [&] {
        r.errore = "Data non valida: \"" + std::string(testo) + "\".";
        return r;
    };
    std::vector<std::string_view> p;
    int a = 0, m = 0, g = 0;
    if (parti(testo, '/', p) && p.size() == 3) {
        if (p[0].size() > 2 || p[1].size() > 2 || (p[2].size() != 2 && p[2].size() != 4)) return errore();
        g = numero(p[0]);
        m = numero(p[1]);
        a = numero(p[2]);
        if (p[2].size() == 2) a += a < 30 ? 2000 : 1900;
    } else if (parti(testo, '-', p) && p.size() == 3) {
        if (p[0].size() != 4 || p[1].size() > 2 || p[2].size() > 2) return errore();
        a = numero(p[0]);
        m = numero(p[1]);
        g = numero(p[2]);
    } else {
        return errore();
    }
    if (a < 1 || m < 1 || m > 12 || g < 1 || g > giorniDelMese(a, m)) return errore();
    const auto cifre = [](int v, int n) {
        std::string t(static_cast<size_t>(n), '0');
        for (int i = n - 1; i >= 0; --i, v /= 10) t[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
        return t;
    };
    r.iso = cifre(a, 4) + "-" + cifre(m, 2) + "-" + cifre(g, 2);
    return r;
}
