/*
 * Checks a reduction's claimed guarantee by comparing number subsets held as 64-bit masks. An edit
 * clears the saved flag, then the reduction text is parsed for its g, and the conditioned columns
 * are tested against a hash set built from the reduced ones. A failed test rewrites the text.
 */
#include "engine/verifica.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "engine/combinatoria.h"

namespace {

// Calls f(mask) for every g-subset (as a mask of numbers) of the numbers in m.
template <typename F>
void sottoinsiemi(uint64_t m, int g, F&& f)
{
    int num[64];
    int k = 0;
    for (uint64_t x = m; x; x &= x - 1) num[k++] = std::countr_zero(x);
    // A column with fewer than g distinct numbers yields no subset, so it can never count as
    // covered.
    if (g > k) return;
    int idx[64];
    for (int i = 0; i < g; ++i) idx[i] = i;
    while (true) {
        uint64_t s = 0;
        for (int i = 0; i < g; ++i) s |= uint64_t{1} << num[idx[i]];
        if (f(s)) return;
        // Advances to the next combination: the rightmost index below its limit k - g + i moves up
        // and those after it restart just behind. With k = 5, g = 3, indices 0,3,4 become 1,2,3.
        int i = g - 1;
        while (i >= 0 && idx[i] == k - g + i) --i;
        if (i < 0) return;
        ++idx[i];
        for (int t = i + 1; t < g; ++t) idx[t] = idx[t - 1] + 1;
    }
}

}  // namespace

EsitoVerifica ContaNonCoperte(const InsiemeColonne& condizionate, int32_t n,
                              const InsiemeColonne& ridotte, int g)
{
    EsitoVerifica e;
    n = std::clamp(n, 0, condizionate.colonne());
    const int32_t m = ridotte.colonne();
    auto nonCoperta = [&e](int32_t c) {
        if (e.nonCoperte++ == 0) e.prima = c;
    };
    if (g <= 0 || g > 5) {
        const bool tutte = g <= 0 && m >= 1;
        if (!tutte)
            for (int32_t c = 1; c <= n; ++c) nonCoperta(c);
        return e;
    }

    std::unordered_set<uint64_t> presenti;
    presenti.reserve(static_cast<size_t>(m) * static_cast<size_t>(comb::binomiale(5, g)));
    for (int32_t k = 1; k <= m; ++k)
        sottoinsiemi(comb::maschera(ridotte.colonna(k)), g, [&](uint64_t s) {
            presenti.insert(s);
            return false;
        });
    // Two columns share at least g numbers exactly when they have a common g-subset, so the first
    // hit settles the column and ends its enumeration.
    for (int32_t c = 1; c <= n; ++c) {
        bool coperta = false;
        sottoinsiemi(comb::maschera(condizionate.colonna(c)), g, [&](uint64_t s) {
            coperta = presenti.count(s) != 0;
            return coperta;
        });
        if (!coperta) nonCoperta(c);
    }
    return e;
}

int GaranziaDichiarata(const std::string& t)
{
    static const std::string Fine = ", al 100%";
    // "N-1 (4 punti)": the points stand at position 5.
    if (t.size() < 13 + Fine.size() || t.compare(0, 2, "N-") != 0 ||
        t.compare(t.size() - Fine.size(), Fine.size(), Fine) != 0)
        return 0;
    const char g = t[5];
    return g >= '2' && g <= '4' ? g - '0' : 0;
}

void ControllaGaranzia(Sistema& s)
{
    if (s.ColonneRidotte.colonne() <= 0) {
        s.TipoRiduzione = "Nessuna";
        return;
    }
    const int g = GaranziaDichiarata(s.TipoRiduzione);
    if (g == 0) return;
    // The rewritten text no longer ends in the full-guarantee suffix, so later calls read g = 0
    // and leave it alone, even if coverage returns.
    if (ContaNonCoperte(s.ColonneCondizionate, s.NumCondizionate, s.ColonneRidotte, g).nonCoperte > 0)
        s.TipoRiduzione = s.TipoRiduzione.substr(0, 13) + ", non completato";
}

void SistemaModificato(Sistema& s)
{
    s.SistemaSalvato = false;
    ControllaGaranzia(s);
}
