#include "predictions/statistiche_pronostico.h"

#include <algorithm>
#include <array>

#include "engine/sistema.h"

namespace pronostico {

namespace {

// The arrays a routine re-dimensions: zero-filled with their shapes.
void azzeraClassifica(Sistema& s) { s.ClassificaNumeri.ridimensiona(55, 2); }
void azzeraConteggi(Sistema& s) { s.ConteggiNumeri.ridimensiona(55); }
void azzeraRitardiFrequenze(Sistema& s) { s.RitardiFrequenze.ridimensiona(55, 2); }

void conta(Sistema& s, const Estrazioni& v, int32_t da, int32_t a)
{
    // Counted in a local table (index 0 takes the values outside 1..55), then stored.
    std::array<int32_t, 256> c{};
    for (int32_t p = da; p <= a; ++p)
        for (int16_t x : v[static_cast<size_t>(p - 1)]) ++c[static_cast<uint8_t>(x >= 1 && x <= 55 ? x : 0)];
    for (int n = 1; n <= 55; ++n) s.ConteggiNumeri(n) = static_cast<int16_t>(s.ConteggiNumeri(n) + c[static_cast<size_t>(n)]);
}

// Ranks the counts in ConteggiNumeri: rank k's number, count descending, ties by
// ascending number.
std::array<int16_t, 56> classifica(const Sistema& s)
{
    // A counting sort from the largest count down (counts are small: at most 500
    // delays, or presences in the draws counted).
    int massimo = 0;
    for (int n = 1; n <= 55; ++n) massimo = std::max(massimo, static_cast<int>(s.ConteggiNumeri(n)));
    std::vector<int> inizio(static_cast<size_t>(massimo) + 2, 0);
    for (int n = 1; n <= 55; ++n) ++inizio[static_cast<size_t>(massimo - std::max<int>(s.ConteggiNumeri(n), 0)) + 1];
    for (size_t k = 1; k < inizio.size(); ++k) inizio[k] += inizio[k - 1];
    std::array<int16_t, 56> rango{};
    for (int n = 1; n <= 55; ++n) {
        const auto k = static_cast<size_t>(massimo - std::max<int>(s.ConteggiNumeri(n), 0));
        rango[static_cast<size_t>(1 + inizio[k]++)] = static_cast<int16_t>(n);
    }
    return rango;
}

}  // namespace

int32_t Vista(const Estrazioni& v, int64_t U)
{
    return static_cast<int32_t>(std::clamp<int64_t>(U, 0, static_cast<int64_t>(v.size())));
}

bool Elabora(Sistema& s, const Estrazioni& v, int32_t R, int32_t nEstrazioni, Riferimento rif)
{
    R = std::min(R, static_cast<int32_t>(v.size()));
    if (R <= 0) return false;
    azzeraConteggi(s);
    azzeraClassifica(s);
    const int32_t p = rif == Riferimento::DalTaglio ? R : R - std::max(nEstrazioni, 0);
    if (p < 1) return false;
    // One walk back from the reference draw: a number's delay is the distance to its
    // latest appearance, or the draws scanned (at most 500) when it has none.
    std::array<bool, 56> visto{};
    int trovati = 0;
    const int32_t fine = std::max(1, p - (RitardoMassimo - 1));
    for (int32_t q = p; q >= fine && trovati < 55; --q)
        for (int16_t x : v[static_cast<size_t>(q - 1)])
            if (x >= 1 && x <= 55 && !visto[static_cast<size_t>(x)]) {
                visto[static_cast<size_t>(x)] = true;
                ++trovati;
                s.ConteggiNumeri(x) = static_cast<int16_t>(p - q);
            }
    const auto assente = static_cast<int16_t>(std::min(p, RitardoMassimo));
    for (int n = 1; n <= 55; ++n)
        if (!visto[static_cast<size_t>(n)]) s.ConteggiNumeri(n) = assente;

    azzeraRitardiFrequenze(s);
    const auto rango = classifica(s);
    for (int k = 1; k <= 55; ++k) {
        const int16_t n = rango[static_cast<size_t>(k)];
        s.ClassificaNumeri(k, 2) = n;
        s.RitardiFrequenze(n, 1) = s.ConteggiNumeri(n);
    }
    for (int k = 1; k <= 55; ++k) s.ConteggiNumeri(k) = s.ClassificaNumeri(56 - k, 2);
    return true;
}

bool Elabora2(Sistema& s, const Estrazioni& v, int32_t R, int32_t& nEstrazioni)
{
    R = std::min(R, static_cast<int32_t>(v.size()));
    azzeraRitardiFrequenze(s);
    azzeraConteggi(s);
    if (R <= 0) return false;
    if (nEstrazioni >= R) {
        nEstrazioni = R;
        conta(s, v, 1, R);
    } else if (nEstrazioni > 0) {
        conta(s, v, R - nEstrazioni, R - 1);
    }
    if (s.ClassificaNumeri.ub1() != 55 || s.ClassificaNumeri.ub2() != 2) azzeraClassifica(s);
    const auto rango = classifica(s);
    for (int k = 1; k <= 55; ++k) {
        s.ClassificaNumeri(k, 2) = rango[static_cast<size_t>(k)];
        s.RitardiFrequenze(k, 2) = rango[static_cast<size_t>(k)];
    }
    for (int k = 1; k <= 55; ++k) s.ConteggiNumeri(k) = s.RitardiFrequenze(k, 2);
    return true;
}

bool ElaboraFrequenze(Sistema& s, const Estrazioni& v, int32_t R, int32_t numeroestrazioni)
{
    R = std::min(R, static_cast<int32_t>(v.size()));
    if (R <= 0) return false;
    azzeraConteggi(s);
    azzeraClassifica(s);
    if (numeroestrazioni > 0) conta(s, v, std::max(1, R - numeroestrazioni + 1), R);
    return true;
}

}  // namespace pronostico
