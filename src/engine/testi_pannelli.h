// Provisional status-panel texts written by the reduction jobs (panels 3 and 4), in
// the Italian number style: "##,##0" gives 1.234.567, "##,##0.00" gives 1.234,50.
#pragma once

#include <cstdint>
#include <string>

#include "common/currency.h"
#include "engine/sistema.h"

namespace pannelli {

inline std::string migliaia(uint64_t n)
{
    std::string cifre = std::to_string(n), out;
    const size_t len = cifre.size();
    for (size_t i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0) out += '.';
        out += cifre[i];
    }
    return out;
}

// "##,##0"
inline std::string conteggio(int64_t n)
{
    return n < 0 ? "-" + migliaia(static_cast<uint64_t>(-n)) : migliaia(static_cast<uint64_t>(n));
}

// "##,##0.00", the cents rounded half away from zero.
inline std::string euro(Currency c)
{
    const int64_t v = c.decimillesimi();
    const uint64_t a = static_cast<uint64_t>(v < 0 ? -v : v);
    const uint64_t centesimi = (a + 50) / 100;
    const uint64_t cc = centesimi % 100;
    std::string s = migliaia(centesimi / 100) + "," + (cc < 10 ? "0" : "") + std::to_string(cc);
    return v < 0 && centesimi > 0 ? "-" + s : s;
}

// Texts of a completed reduction that kept m columns.
inline void scriviRidotte(const Sistema& s, int64_t m)
{
    ScriviPannello(3, "Ridotte: " + conteggio(m));
    ScriviPannello(4, "Costo Sistema (€): " + euro(s.CostoColonna * m));
}

// Texts after a failed reduction.
inline void scriviErrore()
{
    ScriviPannello(3, "Ridotte:  0");
    ScriviPannello(4, "Costo Sistema (€):  0");
}

}  // namespace pannelli
