// The columns "of the system" and their betting slips, shared by every feature that
// takes the system as a whole (spoglio, listing, slips, share cost).
//
// Source: the reduced columns when there are any, else the merged rows, else the
// conditioned columns.
//
//   SorgenteColonne src = SorgenteSistema(s);      // which set, and its count n
//   CalcolaNumeroSchede(s);                          // S = s.NumeroSchede
//   PostoInSchedina p = RegolaUltimaSchedina(k, src.n, s.NumeroSchede);  // slip, position
//
// Slips hold five columns each: slip s holds columns 5(s - 1) + 1 .. 5s. When the last
// slip would hold a single column, the last two columns form the last slip together
// (positions 1 and 2) and the slip before keeps four; a one-column system is slip 1,
// position 2.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/combinatoria.h"
#include "engine/sistema.h"

enum class OrigineColonne { Nessuna, Ridotte, Accorpate, Condizionate };

struct SorgenteColonne {
    OrigineColonne origine = OrigineColonne::Nessuna;
    int32_t n = 0;  // columns (merged rows for Accorpate)
};

inline SorgenteColonne SorgenteSistema(const Sistema& s)
{
    if (s.ColonneRidotte.colonne() > 0) return {OrigineColonne::Ridotte, s.ColonneRidotte.colonne()};
    if (s.ColonneAccorpate.colonne() > 0) return {OrigineColonne::Accorpate, s.ColonneAccorpate.colonne()};
    const int32_t n = std::min(s.NumCondizionate, s.ColonneCondizionate.colonne());
    if (n > 0) return {OrigineColonne::Condizionate, n};
    return {};
}

// The numbers of column j (1..n) of the source into `numeri`: positions 1 to 5, and for
// a merged row position 6 too (0 where the row has no sixth number; position 7 is not
// read). Returns how many positions were written (5 or 6); 0, with `numeri` all 0, for
// a j outside the source.
inline int NumeriColonna(const Sistema& s, const SorgenteColonne& src, int32_t j, std::array<int16_t, 6>& numeri)
{
    numeri.fill(0);
    if (j < 1 || j > src.n) return 0;
    switch (src.origine) {
    case OrigineColonne::Ridotte:
        for (int p = 1; p <= 5; ++p) numeri[static_cast<size_t>(p - 1)] = s.ColonneRidotte(p, j);
        return 5;
    case OrigineColonne::Accorpate:
        for (int p = 1; p <= 6; ++p) numeri[static_cast<size_t>(p - 1)] = s.ColonneAccorpate(p, j);
        return 6;
    case OrigineColonne::Condizionate:
        for (int p = 1; p <= 5; ++p) numeri[static_cast<size_t>(p - 1)] = s.ColonneCondizionate(p, j);
        return 5;
    case OrigineColonne::Nessuna:
        break;
    }
    return 0;
}

// The columns a panel of a slip plays: the numbers from 1 to 55 among the first
// `quanti` of `numeri` (as NumeriColonna gives them), five for one column and six for
// the six columns of a six-number merged row; fewer than five play none.
inline int64_t ColonneDelPannello(const std::array<int16_t, 6>& numeri, int quanti)
{
    int k = 0;
    for (int q = 0; q < quanti && q < 6; ++q)
        if (numeri[static_cast<size_t>(q)] >= 1 && numeri[static_cast<size_t>(q)] <= 55) ++k;
    return comb::binomiale(k, 5);
}

// The columns slip `schedina` (1..) plays: its panels are columns 5(schedina - 1) + 1
// to 5 schedina of the source, as far as the source goes; what each plays is
// ColonneDelPannello. The slip's price is this count times the price of one column.
inline int64_t ColonneDellaSchedina(const Sistema& s, const SorgenteColonne& src, int64_t schedina)
{
    int64_t colonne = 0;
    std::array<int16_t, 6> numeri{};
    for (int i = 1; i <= 5; ++i) {
        const int64_t j = 5 * (schedina - 1) + i;
        if (j < 1 || j > src.n) break;
        colonne += ColonneDelPannello(numeri, NumeriColonna(s, src, static_cast<int32_t>(j), numeri));
    }
    return colonne;
}

struct PostoInSchedina {
    int32_t schedina = 0;
    int32_t colonna = 0;  // 1..5
    bool operator==(const PostoInSchedina&) const = default;
};

// Slip and position of column k (1..n) of n columns on `schede` slips.
constexpr PostoInSchedina RegolaUltimaSchedina(int32_t k, int32_t n, int32_t schede)
{
    PostoInSchedina p{(k + 4) / 5, 0};
    p.colonna = k - 5 * (p.schedina - 1);
    if (k >= n - 1 && static_cast<int64_t>(n) - 5 * (static_cast<int64_t>(schede) - 1) == 1) {
        if (k == n - 1) {
            p.schedina += 1;
            p.colonna = 1;
        } else if (k == n) {
            p.colonna = 2;
        }
    }
    return p;
}
