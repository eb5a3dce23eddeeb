// The win-percentage computation written literally, item by item: presence flags of
// the item's numbers, every reduced column scored position by position. Slow, and kept
// here as the measure of the engine's fast tallies (labels and progress reports alike).
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "core/formato.h"
#include "engine/percentuali.h"

namespace riferimento_percentuali {

// Entry p of the result is the number of reduced columns with exactly p hits, so the six entries
// add up to the number of reduced columns. Here numeri is 0-based with k items; numbers outside
// 1..55 are ignored on both sides.
inline std::array<int32_t, 6> tally(const Sistema& s, const int16_t* numeri, int k)
{
    bool presente[56] = {};
    for (int i = 0; i < k; ++i)
        if (numeri[i] >= 1 && numeri[i] <= 55) presente[numeri[i]] = true;
    std::array<int32_t, 6> t{};
    for (int32_t r = 1; r <= s.ColonneRidotte.colonne(); ++r) {
        int p = 0;
        for (int q = 1; q <= 5; ++q) {
            const int n = s.ColonneRidotte(q, r);
            if (n >= 1 && n <= 55 && presente[n]) ++p;
        }
        ++t[static_cast<size_t>(p)];
    }
    return t;
}

inline std::string perc(double x) { return formatta(x, "##0.00"); }

inline ValoriPercentuali calcola(Sistema& s, Progresso& pr)
{
    ValoriPercentuali v;
    s.Interrompi = false;
    const int32_t R = s.ColonneRidotte.colonne();
    const int N = s.NumeriPronostico.ub();
    const int32_t numCond = s.NumCondizionate;
    int32_t minimo[6], massimo[6] = {}, vincite[6] = {};
    // Minimums start at the number of reduced columns, which no tally can exceed. Indices 2 to 5
    // are the ones in use.
    for (int k = 2; k <= 5; ++k) minimo[k] = R;
    const int64_t max = CalcolaCombinazioniMassime(s, 5) + CalcolaCombinazioniMassime(s, 4) +
                        CalcolaCombinazioniMassime(s, 3) + CalcolaCombinazioniMassime(s, 2);
    pr.massimo(max);
    int64_t barra = 0;
    // An interrupted run returns the labels filled so far together with the interrupted result.
    auto ferma = [&] {
        s.Interrompi = true;
        v.risultato = Risultato::interrotto();
        return v;
    };

    if (!s.SviluppoNonAggiornato) {
        int contatore = 0;
        for (int32_t d = 1; d <= numCond; ++d) {
            if (++contatore == 500) {
                barra = d;
                contatore = 0;
                if (!pr.avanza(d, d, 0)) return ferma();
            }
            auto t = tally(s, s.ColonneCondizionate.colonna(d) + 1, 5);
            // Maximums are taken before the tally is altered below.
            for (int k = 5; k >= 2; --k) massimo[k] = std::max(massimo[k], t[static_cast<size_t>(k)]);
            int b = 0;
            // b is the highest score from 5 down to 3 reached by some reduced column, or 0 if
            // there is none.
            for (int k = 5; k >= 3 && b == 0; --k)
                if (t[static_cast<size_t>(k)] >= 1) b = k;
            if (b) {
                // Empty classes below the best score take the current minimum, so a column that
                // won higher up does not drag them to zero. With t[5] = 1, t[4] = 0 and minimo[4]
                // = 3, t[4] becomes 3 and the minimum stays.
                for (int i = b; i >= 2; --i)
                    if (t[static_cast<size_t>(i)] == 0) t[static_cast<size_t>(i)] = minimo[i];
                ++vincite[b];
            } else if (t[2] > 0) {
                ++vincite[2];
            }
            // Goes from the top class down and ends at the first positive count that equals or
            // lowers its minimum; the classes below keep theirs. With t[5] = 0, t[4] = 2 and
            // minimo[4] = 3, class 5 drops to 0, class 4 to 2, and 3 and 2 are not examined.
            for (int i = 5; i >= 2; --i) {
                if (minimo[i] < t[static_cast<size_t>(i)]) continue;
                minimo[i] = t[static_cast<size_t>(i)];
                if (t[static_cast<size_t>(i)] > 0) break;
            }
        }
        int64_t somma = 0;
        for (int k = 5; k >= 2; --k) {
            // Each column was counted once, in its best class, so the running sum gives "k or
            // better". With 200 columns, 10 in class 5 and 30 in class 4, class 4 shows 20
            // percent.
            somma += vincite[k];
            v.lblPerc[static_cast<size_t>(6 - k)] =
                minimo[k] >= 1 ? perc(100) : perc(static_cast<double>(somma) / numCond * 100);
        }
        for (int k = 5; k >= 2; --k) {
            // A minimum that was never lowered still holds its starting value, so it is capped by
            // the maximum. This comes after the percentages, which test the uncapped value.
            minimo[k] = std::min(minimo[k], massimo[k]);
            v.lblPuntiMin[static_cast<size_t>(6 - k)] = std::to_string(minimo[k]);
            v.lblPuntiMax[static_cast<size_t>(6 - k)] = std::to_string(massimo[k]);
        }
        // The guarantee names the highest class whose capped minimum is positive.
        for (int k = 5; k >= 2; --k)
            if (minimo[k] > 0) {
                v.lblGaranzia = "Garanzia minima: " + std::string(" ") + std::to_string(minimo[k]) + "/" +
                                std::to_string(k);
                break;
            }
    }

    // Second part: every combination of k forecast numbers is scored, and it runs even when the
    // first part was skipped.
    for (int k = 4; k >= 2; --k) {
        int32_t mn = R, mx = 0, vinte = 0, esaminati = 0;
        int contatore = 0;
        int i[4];
        // Nested loops of positions, written for the three sizes.
        auto passo = [&](const int16_t* numeri) {
            ++esaminati;
            // Entry k counts the reduced columns that contain all k numbers of the combination.
            const int32_t tk = tally(s, numeri, k)[static_cast<size_t>(k)];
            mx = std::max(mx, tk);
            if (tk >= 1) ++vinte;
            if (mn >= tk) mn = tk;
            if (++contatore == 500) {
                // The bar carries on from the last value reported in the first part and is held at
                // max. Since contatore restarts for each size, a remainder below 500 does not move
                // it.
                barra = std::min(barra + 500, max);
                contatore = 0;
                return pr.avanza(barra, esaminati, 0);
            }
            return true;
        };
        const auto& f = s.NumeriPronostico;
        bool avanti = true;
        // The upper bounds leave room for the positions still to be chosen: with N = 10 and k = 4
        // the first index ends at 7 and the second at 8. Testing avanti at each level lets one
        // stop leave all the loops.
        for (i[0] = 1; avanti && i[0] <= N - k + 1; ++i[0])
            for (i[1] = i[0] + 1; avanti && i[1] <= N - k + 2; ++i[1])
                if (k == 2) {
                    const int16_t n[2] = {f(i[0]), f(i[1])};
                    avanti = passo(n);
                } else
                    for (i[2] = i[1] + 1; avanti && i[2] <= N - k + 3; ++i[2])
                        if (k == 3) {
                            const int16_t n[3] = {f(i[0]), f(i[1]), f(i[2])};
                            avanti = passo(n);
                        } else
                            for (i[3] = i[2] + 1; avanti && i[3] <= N; ++i[3]) {
                                const int16_t n[4] = {f(i[0]), f(i[1]), f(i[2]), f(i[3])};
                                avanti = passo(n);
                            }
        if (!avanti) return ferma();
        // For k = 4, 3, 2 the percentages and maximums go to labels 7, 8, 9, while the minimums go
        // to 5, 6, 7.
        const size_t lp = static_cast<size_t>(11 - k), lm = static_cast<size_t>(9 - k);
        v.lblPerc[lp] = mn >= 1 ? perc(100) : perc(static_cast<double>(vinte) / esaminati * 100);
        mn = std::min(mn, mx);
        v.lblPuntiMin[lm] = std::to_string(mn);
        v.lblPuntiMax[lp] = std::to_string(mx);
    }
    return v;
}

}  // namespace riferimento_percentuali
