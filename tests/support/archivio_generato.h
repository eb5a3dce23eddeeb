// A deterministic archive of draws for the forecast tests and benchmarks: the same
// seed always gives the same draws (five distinct numbers 1..55, ascending), and the
// draws can be stored in the open archive in one transaction.
//
//   auto v = archivio_generato::estrazioni(10000);     // 10,000 draws, oldest first
//   archivio_generato::memorizza(v);                    // colonne ids 1..10,000
#pragma once

#include <QDate>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/archivio.h"
#include "common/statistiche_archivio.h"

namespace archivio_generato {

// Numbers from 1 to `massimo` (at least 5).
inline std::vector<statistiche::Numeri> estrazioni(int quante, uint32_t seme = 12345, int massimo = 55)
{
    std::vector<statistiche::Numeri> v;
    v.reserve(static_cast<size_t>(std::max(quante, 0)));
    uint32_t x = seme;
    const auto prossimo = [&x] {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    for (int i = 0; i < quante; ++i) {
        statistiche::Numeri e{};
        for (int k = 0; k < 5; ++k) {
            int16_t n = 0;
            do {
                n = static_cast<int16_t>(1 + prossimo() % static_cast<uint32_t>(massimo));
            } while (std::find(e.begin(), e.begin() + k, n) != e.begin() + k);
            e[static_cast<size_t>(k)] = n;
        }
        std::sort(e.begin(), e.end());
        v.push_back(e);
    }
    return v;
}

// Appends the draws to colonne (ids following the last), one day each from 2000-01-01.
inline void memorizza(const std::vector<statistiche::Numeri>& v)
{
    const QDate inizio(2000, 1, 1);
    inTransazione([&] {
        int giorno = 0;
        for (const statistiche::Numeri& e : v)
            aggiungiEstrazione(Estrazione::nuova(inizio.addDays(giorno++).toString(Qt::ISODate), e));
    });
}

}  // namespace archivio_generato
