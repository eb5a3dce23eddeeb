// Set-up shared by the engine benchmarks: the forecast 1..n, its whole integral as the
// conditioned columns (kept per n for the whole run), and the best time of a few runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/sistema.h"

namespace bench {

// The forecast 1..n; refreshes NumNumeri.
inline void impostaPronostico(Sistema& s, int n)
{
    s.NumeriPronostico.ridimensiona(n);
    for (int i = 1; i <= n; ++i) s.NumeriPronostico(i) = static_cast<int16_t>(i);
    CalcolaColonneIntegrali(s);
}

// Every five-number column of 1..n, in lexicographic order, as the conditioned columns.
inline void caricaIntegrale(Sistema& s, int n)
{
    InsiemeColonne& c = s.ColonneCondizionate;
    c.svuota();
    int16_t col[5];
    for (col[0] = 1; col[0] <= n; ++col[0])
        for (col[1] = static_cast<int16_t>(col[0] + 1); col[1] <= n; ++col[1])
            for (col[2] = static_cast<int16_t>(col[1] + 1); col[2] <= n; ++col[2])
                for (col[3] = static_cast<int16_t>(col[2] + 1); col[3] <= n; ++col[3])
                    for (col[4] = static_cast<int16_t>(col[3] + 1); col[4] <= n; ++col[4]) c.aggiungi(col, 5);
    s.NumCondizionate = c.colonne();
}

// A system with the forecast 1..n and its integral as the conditioned columns, built
// once per n and shared by every case of the run.
inline Sistema& integraleInCache(int n)
{
    static std::vector<std::unique_ptr<Sistema>> cache(56);
    auto& p = cache[static_cast<size_t>(n)];
    if (!p) {
        p = std::make_unique<Sistema>();
        p->inizializza();
        impostaPronostico(*p, n);
        caricaIntegrale(*p, n);
    }
    return *p;
}

// The best time in ms of `ripetizioni` runs of `lavoro`, each after an untimed
// `prepara`. A run that answers false ends the program, with `fallimento` on stderr
// (nothing when the run has reported its failure itself: nullptr).
inline double migliorTempoMs(int ripetizioni, const std::function<void()>& prepara,
                             const std::function<bool()>& lavoro, const char* fallimento)
{
    double ms = 1e300;
    for (int r = 0; r < ripetizioni; ++r) {
        prepara();
        const auto t0 = std::chrono::steady_clock::now();
        if (!lavoro()) {
            if (fallimento) std::fprintf(stderr, "%s\n", fallimento);
            std::exit(1);
        }
        const auto t1 = std::chrono::steady_clock::now();
        ms = std::min(ms, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return ms;
}

}  // namespace bench
