// The integral development through the condition filter: enumeration order, Recupero,
// branch skipping, progress, stop, a full column array, and a property test against a
// plain filter of every column written here from the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/combinatoria.h"
#include "engine/condizioni.h"
#include "engine/sviluppo.h"

namespace {

using Col = std::array<int16_t, 5>;

// The forecast goes in at places 1..n, in the order given; the callers pass rising numbers.
// Conditions are set by each test after this call, and NumEsaminate and the places are left to the
// caller.
void Prepara(Sistema& s, const std::vector<int16_t>& pronostico)
{
    s.inizializza();
    s.NumeriPronostico.ridimensiona(static_cast<int>(pronostico.size()));
    for (size_t i = 0; i < pronostico.size(); ++i) s.NumeriPronostico(static_cast<int>(i + 1)) = pronostico[i];
    // Must follow the filling of the forecast, from which the count is taken. The array then has
    // room for every column, so a run without conditions cannot run out of space; six numbers give
    // six columns.
    s.ColonneCondizionate.ridimensiona(static_cast<int32_t>(CalcolaColonneIntegrali(s)));
}

// Puts the development at the given places of the forecast: the loop positions and
// the current column, as the enumeration would have them.
void APosti(Sistema& s, const std::array<int, 5>& posti)
{
    // The values are 1-based places in the forecast, not numbers. With the forecast 1 2 3 30 31 32
    // 33 34, the places 1 2 3 4 6 make the current column 1 2 3 30 32. NumNumeri and NumEsaminate
    // stay untouched, so a test that calls VerificaCondizioni by hand sets them itself.
    s.IndiceSviluppo1 = posti[0];
    s.IndiceSviluppo2 = posti[1];
    s.IndiceSviluppo3 = posti[2];
    s.IndiceSviluppo4 = posti[3];
    s.IndiceSviluppo5 = posti[4];
    for (int k = 1; k <= 5; ++k)
        s.ColonnaCorrente[static_cast<size_t>(k)] = s.NumeriPronostico(posti[static_cast<size_t>(k - 1)]);
}

std::vector<int16_t> Intervallo(int da, int a)
{
    // Both ends belong to the range, so 1..6 gives six numbers; da greater than a gives an empty
    // vector.
    std::vector<int16_t> v;
    for (int n = da; n <= a; ++n) v.push_back(static_cast<int16_t>(n));
    return v;
}

std::vector<Col> Condizionate(const Sistema& s)
{
    // Copies the accepted columns in the order they were stored, so that comparing two results
    // also checks the order of enumeration.
    std::vector<Col> v;
    // The bound is the number of accepted columns, not the size of the array, which Prepara makes
    // large enough for all columns.
    for (int32_t c = 1; c <= s.NumCondizionate; ++c) {
        Col col;
        for (int k = 0; k < 5; ++k) col[static_cast<size_t>(k)] = s.ColonneCondizionate(k + 1, c);
        v.push_back(col);
    }
    return v;
}

// Keeps the arguments of each progress report and can ask for a stop by returning false from
// avanza.
struct ProgressoRegistrato : Progresso {
    std::vector<std::array<int64_t, 3>> chiamate;
    // The -1 tells a maximum that was never announced from one announced as 0.
    int64_t massimoImpostato = -1;
    int fermaAllaChiamata = 0;  // 1-based; 0 = never stop
    void massimo(int64_t m) override { massimoImpostato = m; }
    bool avanza(int64_t v, int64_t e, int64_t a) override
    {
        chiamate.push_back({v, e, a});
        // The present call is already in the list, so the size is its 1-based number. With
        // fermaAllaChiamata = 1 the first call compares 1 < 1 and returns false, which stops the
        // development at once.
        return fermaAllaChiamata == 0 || static_cast<int>(chiamate.size()) < fermaAllaChiamata;
    }
};

Risultato Sviluppa(Sistema& s)
{
    ProgressoMuto p;
    return SviluppaSistema(s, p);
}

// ---------------------------------------------------------------------------------
// The rules of each kind, written out plainly over the tables, for the property test.

int Conta(const int* c, auto&& appartiene)
{
    // Columns here are 1-based and c[0] is never read. The predicate receives the number played,
    // not its place.
    int m = 0;
    for (int k = 1; k <= 5; ++k) m += appartiene(c[k]) ? 1 : 0;
    return m;
}

// Returns how many errors a column makes against one kind. Kinds 1, 5 and 12 add one for each
// missing number, section or sequence that fails, so a single kind can use up the whole tolerance;
// the others give at most 1. Both c (numbers) and p (places) are 1-based, and p matters only for
// kind 8 when it measures places.
int ErroriDiretti(const Sistema& s, int tipo, const int* c, const int* p)
{
    auto consecutiva = [&](int k) { return c[k + 1] == c[k] + 1; };
    auto pari = [](int n) { return n % 2 == 0; };
    switch (tipo) {
    // One error for each fixed number the column lacks: with 6 and 7 fixed, 1 2 3 4 5 makes two
    // errors and 1 2 3 4 6 makes one. A number listed twice and missing counts twice, and an empty
    // list makes none.
    case 1: {
        int f = 0;
        for (int k = 1; k <= s.CondNumeriFissi.ub(); ++k) {
            bool trovato = false;
            for (int j = 1; j <= 5; ++j) trovato = trovato || c[j] == s.CondNumeriFissi(k);
            f += trovato ? 0 : 1;
        }
        return f;
    }
    // Entry 56 of a row switches that position on. A position fails only if entry 56 is 1 and the
    // entry of the number found there is 0; several failing positions still make one error.
    case 11:
        for (int q = 1; q <= 5; ++q)
            if (!(s.CondPosizioni(q, c[q]) != 0 || s.CondPosizioni(q, 56) != 1)) return 1;
        return 0;
    case 8:
        for (int k = 1; k <= 4; ++k) {
            // With CondDistanza(3) at 0 the gap is between numbers, otherwise between their places
            // in the forecast. If 3 and 30 are neighbours in the forecast, the gap is 27 the first
            // way and 1 the second.
            const int d = s.CondDistanza(3) == 0 ? c[k + 1] - c[k] : p[k + 1] - p[k];
            if (d < s.CondDistanza(1) || d > s.CondDistanza(2)) return 1;
        }
        return 0;
    // Here l counts consecutive pairs, not numbers, and top keeps the largest l reached. For 1 2 3
    // 7 8 with entry 3 at 0, l goes 1, 2, back to 0, then 1, and top is 2. With entry 3 not 0 the
    // runs add up, and both end at 3.
    case 2: {
        int l = 0, top = 0;
        for (int k = 1; k <= 4; ++k) {
            if (consecutiva(k)) {
                ++l;
                top = std::max(top, l);
            } else {
                if (l > s.CondConsecutivita(2)) return 1;
                if (s.CondConsecutivita(3) == 0) l = 0;
            }
        }
        // The loop tests the maximum only where a run breaks, so a run that reaches the fifth
        // place is tested here. The minimum needs the whole column, since the longest run may come
        // last.
        return (l > s.CondConsecutivita(2) || top < s.CondConsecutivita(1)) ? 1 : 0;
    }
    case 3:
    // Both kinds count breaks between neighbours: a pair that is not consecutive for kind 3, a
    // change of parity for kind 10. Entries 1..5 of the table allow 0..4 breaks, and entry 6
    // limits the breaks in a row. For 1 2 4 6 7, kind 3 finds two breaks in a row (n = 2, r = 2),
    // while kind 10 finds two separate ones (n = 2, r = 1).
    case 10: {
        const Tabella1D<int16_t>& t = tipo == 3 ? s.CondInterruzioni : s.CondInterruzioniPD;
        int n = 0, corsa = 0, r = 0;
        for (int k = 1; k <= 4; ++k) {
            const bool interruzione = tipo == 3 ? !consecutiva(k) : pari(c[k]) != pari(c[k + 1]);
            if (interruzione) {
                ++n;
                r = std::max(r, ++corsa);
            } else {
                corsa = 0;
            }
        }
        return (r > t(6) || t(n + 1) == 0) ? 1 : 0;
    }
    // Splits the column into the longest stretches of equal parity and counts those of even length
    // in ge and those of odd length in go. The column 2 4 7 9 11 has a stretch of two and one of
    // three, so ge = 1 and go = 1, and entry 2 of both rows must be set.
    case 9: {
        int ge = 0, go = 0;
        for (int i = 1; i <= 5;) {
            int j = i;
            while (j < 5 && pari(c[j + 1]) == pari(c[i])) ++j;
            ((j - i + 1) % 2 == 0 ? ge : go) += 1;
            // Starts the next stretch just past the last one, so each number belongs to one
            // stretch only.
            i = j + 1;
        }
        return (!s.CondGruppi(1, ge + 1) || !s.CondGruppi(2, go + 1)) ? 1 : 0;
    }
    // Row m + 1 says whether m hits are allowed, since 0 hits need row 1. The first filter column
    // that refuses ends the test with one error, however many others would refuse too.
    case 4:
        for (int f = 1; f <= s.CondColonneFiltroNumeri.ub2(); ++f) {
            const int m = Conta(c, [&](int n) { return s.CondColonneFiltroNumeri(n, f); });
            if (!s.CondColonneFiltroPunti(m + 1, f)) return 1;
        }
        return 0;
    case 13:
        for (int d = 1; d <= s.CondPuntiColonne.ub2(); ++d) {
            // The row bound is tested before the table is read, so a number beyond the table
            // counts as absent from the draw. An empty table has no columns and never fails.
            const int m = Conta(c, [&](int n) { return n <= s.CondPuntiColonne.ub1() && s.CondPuntiColonne(n, d); });
            if (m > s.CondPuntiMassimi) return 1;
        }
        return 0;
    // Rows 1 and 2 are the limits of the section, 3 and 4 the least and most numbers inside it, 5
    // and 6 the least and most consecutive pairs in a run. Each failing section is one error.
    case 5: {
        int f = 0;
        for (int z = 1; z <= s.CondSezioni.ub2(); ++z) {
            auto dentro = [&](int n) { return s.CondSezioni(1, z) <= n && n <= s.CondSezioni(2, z); };
            // A run of length 0 is judged too: with row 5 at 1, a lone number inside the section
            // fails it.
            auto fuoriCorsa = [&](int r) { return r > s.CondSezioni(6, z) || r < s.CondSezioni(5, z); };
            int in = 0, corsa = 0;
            bool fallita = false;
            for (int k = 1; k <= 4 && !fallita; ++k) {
                if (!dentro(c[k])) continue;
                ++in;
                // A run lives inside the section: a pair leaving it ends the run.
                if (consecutiva(k) && dentro(c[k + 1])) {
                    ++corsa;
                } else {
                    fallita = fuoriCorsa(corsa);
                    corsa = 0;
                }
            }
            // The loop looks at pairs and so ends at place 4; the fifth number is counted here and
            // closes the run still open. For 1 2 3 9 10 and a section 1..10, the pair 9 10 has
            // left corsa at 1, and that is the value judged.
            if (!fallita && dentro(c[5])) {
                ++in;
                fallita = fuoriCorsa(corsa);
            }
            // A section that holds none of the numbers has had no run to judge, so only the least
            // count in row 3 can fail it.
            if (!fallita) fallita = in > s.CondSezioni(4, z) || in < s.CondSezioni(3, z);
            f += fallita ? 1 : 0;
        }
        return f;
    }
    case 6: {
        const int somma = c[1] + c[2] + c[3] + c[4] + c[5];
        return (somma > s.CondSomma(2) || somma < s.CondSomma(1)) ? 1 : 0;
    }
    // Here e and o count even and odd numbers, re and ro their longest runs, ce and co the runs in
    // progress; a number of one parity zeroes the run of the other. For 2 4 7 8 10 the result is e
    // = 4, re = 2, o = 1, ro = 1. Runs have only an upper limit.
    case 7: {
        int e = 0, o = 0, re = 0, ro = 0, ce = 0, co = 0;
        for (int k = 1; k <= 5; ++k) {
            if (pari(c[k])) {
                ++e;
                co = 0;
                re = std::max(re, ++ce);
            } else {
                ++o;
                ce = 0;
                ro = std::max(ro, ++co);
            }
        }
        const auto& t = s.CondPariDispari;
        const bool ok = t(1) <= e && e <= t(2) && re <= t(3) && t(4) <= o && o <= t(5) && ro <= t(6);
        return ok ? 0 : 1;
    }
    case 12: {
        // Signs at places 1..5, places 0 and 6 without a sign.
        int segno[7] = {0, 0, 0, 0, 0, 0, 0};
        // The sign is 1 for even and 2 for odd. The 0 at place 6 matches neither, so a window that
        // runs past the fifth number finds no match without a test of its own.
        for (int k = 1; k <= 5; ++k) segno[k] = pari(c[k]) ? 1 : 2;
        int f = 0;
        for (int q = 1; q <= s.CondSequelePD.ub2(); ++q) {
            const int s1 = s.CondSequelePD(1, q), s2 = s.CondSequelePD(2, q), s3 = s.CondSequelePD(3, q);
            const int passo = s.CondSequelePD(4, q);
            // Slides a window of two signs, or three when s3 is not 0, and counts matches. For 1 2
            // 3 4 5 the signs are 2 1 2 1 2; the sequence 2 1 with step 1 matches at places 1 and
            // 3, so occ = 2.
            int occ = 0, w = 1;
            while (w < 6) {
                if (segno[w] == s1 && segno[w + 1] == s2 && (s3 == 0 || (w + 2 <= 6 && segno[w + 2] == s3))) {
                    ++occ;
                    // Step 0 advances by one after a match and by two otherwise, because this
                    // takes one off before the 2 is added. In 1 2 3 4 5 the sequence 2 1 matches
                    // at place 1, then places 2 and 4 are tried, so occ is 1 and not 2. The loop
                    // still ends, as w grows by at least one each turn.
                    if (passo == 0) --w;
                }
                if (passo == 1 && ((s3 != 0 && w < 4) || (s3 == 0 && w < 5)))
                    w += 1;
                else if ((passo == 2 || passo == 0) && ((s3 != 0 && w < 3) || (s3 == 0 && w < 5)))
                    w += 2;
                else if (passo == 3 && w < 4)
                    w += 3;
                else
                    break;
            }
            // Entry occ + 1 allows occ matches, so a sequence that never appears is judged by
            // entry 1.
            f += s.CondSequelePDPresenze(occ + 1, q) ? 0 : 1;
        }
        return f;
    }
    case 15: {
        float sr = 0, sf = 0;
        for (int k = 1; k <= 5; ++k) {
            sr += s.RitardiFrequenze(c[k], 1);
            sf += s.RitardiFrequenze(c[k], 2);
        }
        // The mean is cut to a whole number before the comparison. A sum of 63 gives 12.6, which
        // becomes 12 and fails a lower limit of 12.5 that 12.6 would have met.
        const float r = std::floor(sr / 5), f = std::floor(sf / 5);
        const bool ok = !(r < s.CondRitFrq(1, 1) || r > s.CondRitFrq(1, 2) || f < s.CondRitFrq(2, 1) ||
                          f > s.CondRitFrq(2, 2));
        return ok ? 0 : 1;
    }
    default:
        return 0;
    }
}

// Every column of the forecast, each judged on its own.
std::vector<Col> FiltroCompleto(const Sistema& s)
{
    // The reference result. It judges every combination without skipping and in rising order of
    // places, the last place moving fastest, so the list can be compared one to one with the
    // stored columns. Fewer than five numbers give an empty list.
    std::vector<Col> v;
    const int n = s.NumeriPronostico.ub();
    // ErrateAmmesse counts only while condition 14 is active; otherwise a single error rejects.
    const int tolleranza = s.CondizioneAttiva[14] ? s.ErrateAmmesse : 0;
    int p[6] = {0};
    for (p[1] = 1; p[1] <= n; ++p[1])
        for (p[2] = p[1] + 1; p[2] <= n; ++p[2])
            for (p[3] = p[2] + 1; p[3] <= n; ++p[3])
                for (p[4] = p[3] + 1; p[4] <= n; ++p[4])
                    for (p[5] = p[4] + 1; p[5] <= n; ++p[5]) {
                        int c[6] = {0};
                        for (int k = 1; k <= 5; ++k) c[k] = s.NumeriPronostico(p[k]);
                        int errori = 0;
                        for (int tipo = 1; tipo <= 15; ++tipo)
                            if (tipo != 14 && s.CondizioneAttiva[static_cast<size_t>(tipo)])
                                errori += ErroriDiretti(s, tipo, c, p);
                        // Errors are added over all active kinds before the comparison, so the
                        // order in which the kinds are tried cannot change the outcome.
                        if (errori <= tolleranza)
                            v.push_back({static_cast<int16_t>(c[1]), static_cast<int16_t>(c[2]), static_cast<int16_t>(c[3]),
                                         static_cast<int16_t>(c[4]), static_cast<int16_t>(c[5])});
                    }
    return v;
}

// The development as five loops over the shared places, each column handed to
// VerificaCondizioni, which may move the places on.
std::vector<Col> SviluppoPerPassi(Sistema& s)
{
    std::vector<Col> v;
    CalcolaColonneIntegrali(s);
    const int n = s.NumNumeri;
    s.NumEsaminate = 0;
    // Built once, after the settings are in place, and used for every column of the loops.
    const condizioni::Condizioni cc(s);
    for (s.IndiceSviluppo1 = 1; s.IndiceSviluppo1 <= n - 4; ++s.IndiceSviluppo1)
        for (s.IndiceSviluppo2 = s.IndiceSviluppo1 + 1; s.IndiceSviluppo2 <= n - 3; ++s.IndiceSviluppo2)
            for (s.IndiceSviluppo3 = s.IndiceSviluppo2 + 1; s.IndiceSviluppo3 <= n - 2; ++s.IndiceSviluppo3)
                for (s.IndiceSviluppo4 = s.IndiceSviluppo3 + 1; s.IndiceSviluppo4 <= n - 1; ++s.IndiceSviluppo4)
                    for (s.IndiceSviluppo5 = s.IndiceSviluppo4 + 1; s.IndiceSviluppo5 <= n; ++s.IndiceSviluppo5) {
                        // Counted before the check, because a skip inside VerificaCondizioni adds
                        // only the columns passed over. Together the two must come to the number
                        // of all columns.
                        ++s.NumEsaminate;
                        const int p[5] = {s.IndiceSviluppo1, s.IndiceSviluppo2, s.IndiceSviluppo3, s.IndiceSviluppo4,
                                          s.IndiceSviluppo5};
                        for (int k = 0; k < 5; ++k) s.ColonnaCorrente[static_cast<size_t>(k + 1)] = s.NumeriPronostico(p[k]);
                        // On a rejection the places may come back moved, and the ++ of the
                        // innermost loop then lands on the next column to judge. After 1 2 3 4 5
                        // refused at position 1, the places are 2 3 4 5 5 and the step makes them
                        // 2 3 4 5 6. This is why the loops run on the fields of s and not on local
                        // variables.
                        if (VerificaCondizioni(s, cc))
                            v.push_back({s.ColonnaCorrente[1], s.ColonnaCorrente[2], s.ColonnaCorrente[3],
                                         s.ColonnaCorrente[4], s.ColonnaCorrente[5]});
                    }
    return v;
}

// Random settings of every kind, each active with some chance.
void CondizioniCasuali(Sistema& s, std::mt19937& g, bool recupero)
{
    // Both ends can be drawn. All draws share one generator, so adding or moving a draw changes
    // every later setting and round. The forecast must already be filled, since
    // numeroDelPronostico picks from it.
    auto caso = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    auto moneta = [&](double p) { return std::bernoulli_distribution(p)(g); };
    const int n = s.NumeriPronostico.ub();
    auto numeroDelPronostico = [&] { return s.NumeriPronostico(caso(1, n)); };
    s.azzeraCondizioniEditor();
    auto& attiva = s.CondizioneAttiva;
    // The kinds that come first and may skip a branch are active more often.
    for (int k = 1; k <= 15; ++k) attiva[static_cast<size_t>(k)] = moneta(k == 1 || k == 8 || k == 11 ? 0.6 : 0.3);

    const int nf = caso(0, 3);
    s.CondNumeriFissi.ridimensiona(nf);
    // The same number may be drawn twice, and nf may be 0, so repeated and empty lists are tried
    // as well.
    for (int k = 1; k <= nf; ++k) s.CondNumeriFissi(k) = numeroDelPronostico();

    for (int p = 1; p <= 5; ++p) {
        s.CondPosizioni(p, 56) = moneta(0.3) ? 1 : 0;
        for (int v = 1; v <= 55; ++v) s.CondPosizioni(p, v) = moneta(0.75) ? 1 : 0;
    }

    s.CondDistanza(3) = moneta(0.5) ? 1 : 0;
    s.CondDistanza(1) = static_cast<int16_t>(caso(1, 3));
    // The range follows the unit: places in a forecast of at most 14 numbers lie closer than
    // numbers up to 55. The least gap can exceed the greatest, as 3 over 2, and then no column
    // passes.
    s.CondDistanza(2) = static_cast<int16_t>(s.CondDistanza(3) ? caso(2, 7) : caso(5, 40));

    s.CondConsecutivita(1) = static_cast<int16_t>(caso(0, 2));
    s.CondConsecutivita(2) = static_cast<int16_t>(caso(0, 4));
    s.CondConsecutivita(3) = static_cast<int16_t>(caso(0, 1));

    for (int i = 1; i <= 5; ++i) {
        s.CondInterruzioni(i) = moneta(0.75) ? 1 : 0;
        s.CondInterruzioniPD(i) = moneta(0.75) ? 1 : 0;
    }
    s.CondInterruzioni(6) = static_cast<int16_t>(caso(1, 5));
    s.CondInterruzioniPD(6) = static_cast<int16_t>(caso(1, 5));

    for (int i = 1; i <= 6; ++i) {
        s.CondGruppi(1, i) = moneta(0.8);
        s.CondGruppi(2, i) = moneta(0.8);
    }

    const int filtri = caso(1, 2);
    s.CondColonneFiltroNumeri.ridimensiona(55, filtri);
    s.CondColonneFiltroPunti.ridimensiona(6, filtri);
    for (int f = 1; f <= filtri; ++f) {
        // Repeated draws set the same cell, so a filter column holds between one and eight numbers
        // of the forecast.
        for (int i = 0; i < 8; ++i) s.CondColonneFiltroNumeri(numeroDelPronostico(), f) = true;
        for (int h = 1; h <= 6; ++h) s.CondColonneFiltroPunti(h, f) = moneta(0.7);
    }

    if (moneta(0.8)) {
        // Now and then more than sixteen draws and filter columns together.
        const int d = moneta(0.2) ? caso(15, 20) : caso(1, 3);
        s.CondPuntiColonne.ridimensiona(55, d);
        for (int k = 1; k <= d; ++k)
            for (int i = 0; i < 5; ++i) s.CondPuntiColonne(numeroDelPronostico(), k) = true;
        s.CondPuntiMassimi = static_cast<int16_t>(caso(1, 3));
    } else {
        // Leaves kind 13 possibly active over an empty table, which must reject nothing.
        s.CondPuntiColonne.ridimensiona(0, 0);
    }

    const int sezioni = caso(1, 2);
    s.CondSezioni.ridimensiona(6, sezioni);
    for (int z = 1; z <= sezioni; ++z) {
        const int a = numeroDelPronostico(), b = numeroDelPronostico();
        // Ordering the two draws keeps the lower limit from passing the upper one; equal draws
        // give a section of one number.
        s.CondSezioni(1, z) = static_cast<int16_t>(std::min(a, b));
        s.CondSezioni(2, z) = static_cast<int16_t>(std::max(a, b));
        s.CondSezioni(3, z) = static_cast<int16_t>(caso(0, 2));
        s.CondSezioni(4, z) = static_cast<int16_t>(caso(1, 5));
        s.CondSezioni(5, z) = static_cast<int16_t>(caso(0, 1));
        s.CondSezioni(6, z) = static_cast<int16_t>(caso(0, 3));
    }

    int somma = 0;
    for (int i = 1; i <= n; ++i) somma += s.NumeriPronostico(i);
    // The expected sum of five numbers: a forecast of 8 numbers adding up to 200 gives 125. Limits
    // within 40 on either side keep some columns and refuse others in many rounds.
    const int media = somma * 5 / n;
    s.CondSomma(1) = static_cast<int16_t>(media - caso(0, 40));
    s.CondSomma(2) = static_cast<int16_t>(media + caso(0, 40));

    s.CondPariDispari(1) = static_cast<int16_t>(caso(0, 2));
    s.CondPariDispari(2) = static_cast<int16_t>(caso(2, 5));
    s.CondPariDispari(3) = static_cast<int16_t>(caso(1, 5));
    s.CondPariDispari(4) = static_cast<int16_t>(caso(0, 2));
    s.CondPariDispari(5) = static_cast<int16_t>(caso(2, 5));
    s.CondPariDispari(6) = static_cast<int16_t>(caso(1, 5));

    const int sequele = caso(1, 2);
    s.CondSequelePD.ridimensiona(4, sequele);
    s.CondSequelePDPresenze.ridimensiona(6, sequele);
    for (int q = 1; q <= sequele; ++q) {
        s.CondSequelePD(1, q) = static_cast<int16_t>(caso(1, 2));
        s.CondSequelePD(2, q) = static_cast<int16_t>(caso(1, 2));
        s.CondSequelePD(3, q) = static_cast<int16_t>(moneta(0.4) ? caso(1, 2) : 0);
        // A step of 5 matches none of the branches in kind 12, so only the window at place 1 is
        // looked at.
        s.CondSequelePD(4, q) = static_cast<int16_t>(moneta(0.1) ? 5 : caso(0, 3));
        for (int c = 1; c <= 6; ++c) s.CondSequelePDPresenze(c, q) = moneta(0.6);
    }

    for (int v = 1; v <= 55; ++v) {
        s.RitardiFrequenze(v, 1) = static_cast<int16_t>(caso(0, 30));
        s.RitardiFrequenze(v, 2) = static_cast<int16_t>(caso(0, 20));
    }
    // Limits ending in a half fall between whole numbers and so tell a cut mean from an uncut one.
    s.CondRitFrq(1, 1) = static_cast<float>(caso(0, 12)) + (moneta(0.5) ? 0.5f : 0.0f);
    s.CondRitFrq(1, 2) = s.CondRitFrq(1, 1) + static_cast<float>(caso(2, 20));
    s.CondRitFrq(2, 1) = static_cast<float>(caso(0, 8));
    s.CondRitFrq(2, 2) = s.CondRitFrq(2, 1) + static_cast<float>(caso(1, 15)) + 0.5f;

    attiva[14] = recupero || moneta(0.2);
    s.ErrateAmmesse = static_cast<int16_t>(recupero ? caso(1, 2) : caso(0, 3));
    // Condition 14 may be active in a round without Recupero, but then with no tolerance. When it
    // is inactive ErrateAmmesse can keep a value up to 3, which must have no effect.
    if (!recupero && attiva[14]) s.ErrateAmmesse = 0;
}

}  // namespace

TEST(Sviluppo, CinqueNumeriUnaColonna)
{
    Sistema s;
    Prepara(s, {4, 10, 22, 37, 50});
    ProgressoRegistrato p;
    EXPECT_TRUE(SviluppaSistema(s, p).ok());
    EXPECT_EQ(s.NumEsaminate, 1);
    EXPECT_EQ(s.NumCondizionate, 1);
    EXPECT_EQ(Condizionate(s), (std::vector<Col>{{4, 10, 22, 37, 50}}));
    EXPECT_EQ(p.massimoImpostato, 1);
    ASSERT_EQ(p.chiamate.size(), 1u);  // the final report only
    EXPECT_EQ(p.chiamate[0], (std::array<int64_t, 3>{1, 1, 1}));

    // Rejected: still one column examined.
    s.CondizioneAttiva[6] = true;
    // The column adds up to 123, below this minimum. The counters are checked again at 1 and 0, so
    // a second run on the same Sistema must start them afresh.
    s.CondSomma(1) = 200;
    s.CondSomma(2) = 265;
    EXPECT_TRUE(Sviluppa(s).ok());
    EXPECT_EQ(s.NumEsaminate, 1);
    EXPECT_EQ(s.NumCondizionate, 0);
}

TEST(Sviluppo, SeiNumeriInOrdineDiPosti)
{
    Sistema s;
    Prepara(s, {3, 8, 15, 22, 40, 51});
    EXPECT_TRUE(Sviluppa(s).ok());
    const std::vector<Col> attese{
        {3, 8, 15, 22, 40}, {3, 8, 15, 22, 51}, {3, 8, 15, 40, 51},
        {3, 8, 22, 40, 51}, {3, 15, 22, 40, 51}, {8, 15, 22, 40, 51},
    };
    EXPECT_EQ(Condizionate(s), attese);
    EXPECT_EQ(s.NumEsaminate, 6);
    // The last column examined stays.
    EXPECT_EQ(s.IndiceSviluppo1, 2);
    EXPECT_EQ(s.IndiceSviluppo5, 6);
    EXPECT_EQ(s.ColonnaCorrente[1], 8);
    EXPECT_EQ(s.ColonnaCorrente[5], 51);
}

TEST(Sviluppo, SezioneContaSoloLeCorseDentro)
{
    // Section 1..10, c.min 1 c.max 1: no two consecutive numbers inside it. The pair
    // 10 11 leaves the section, so 1 5 10 11 30 is kept; 9 10 is a run inside.
    Sistema s;
    Prepara(s, {1, 5, 9, 10, 11, 30});
    s.CondizioneAttiva[5] = true;
    s.CondSezioni.ridimensiona(6, 1);
    // Entry 0 is padding so that indices match the rows: limits 1..10, from 0 to 5 numbers inside,
    // and no consecutive pair allowed.
    const int16_t v[7] = {0, 1, 10, 0, 5, 0, 0};
    for (int i = 1; i <= 6; ++i) s.CondSezioni(i, 1) = v[i];
    ASSERT_TRUE(Sviluppa(s).ok());
    const std::vector<Col> attese = FiltroCompleto(s);
    EXPECT_EQ(Condizionate(s), attese);
    EXPECT_NE(std::find(attese.begin(), attese.end(), Col{1, 5, 10, 11, 30}), attese.end());
    EXPECT_EQ(std::find(attese.begin(), attese.end(), Col{1, 5, 9, 10, 30}), attese.end());
}

TEST(Sviluppo, NessunPronostico)
{
    Sistema s;
    Prepara(s, {1, 2, 3, 4});
    ProgressoRegistrato p;
    // Four numbers make no column, and that is a success with nothing examined, not an error.
    EXPECT_TRUE(SviluppaSistema(s, p).ok());
    EXPECT_EQ(s.NumEsaminate, 0);
    EXPECT_EQ(s.NumCondizionate, 0);
    EXPECT_EQ(s.NumNumeri, 4);
}

TEST(Sviluppo, RecuperoDueCondizioniFallite)
{
    // Sums 15..20 and even counts 2 3 2 3 2 3 for the six columns of 1..6.
    Sistema s;
    Prepara(s, Intervallo(1, 6));
    s.CondizioneAttiva[6] = true;
    s.CondSomma(1) = 0;
    s.CondSomma(2) = 17;
    s.CondizioneAttiva[7] = true;
    // Only the second entry bites: at most two even numbers. The others are wide enough for any
    // column of 1..6. The sum limit of 17 passes the first three columns and the parity limit the
    // first, third and fifth, so only the first and third pass both.
    for (int i = 1; i <= 6; ++i) s.CondPariDispari(i) = std::array<int16_t, 6>{0, 2, 5, 0, 5, 5}[static_cast<size_t>(i - 1)];

    EXPECT_TRUE(Sviluppa(s).ok());
    EXPECT_EQ(Condizionate(s), (std::vector<Col>{{1, 2, 3, 4, 5}, {1, 2, 3, 5, 6}}));

    s.CondizioneAttiva[14] = true;
    s.ErrateAmmesse = 1;
    EXPECT_TRUE(Sviluppa(s).ok());
    // Rejected only where both fail: 1 2 4 5 6 and 2 3 4 5 6.
    EXPECT_EQ(Condizionate(s),
              (std::vector<Col>{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}, {1, 3, 4, 5, 6}}));

    // Recupero with no tolerance behaves as without it.
    s.ErrateAmmesse = 0;
    EXPECT_TRUE(Sviluppa(s).ok());
    EXPECT_EQ(Condizionate(s), (std::vector<Col>{{1, 2, 3, 4, 5}, {1, 2, 3, 5, 6}}));
}

TEST(Sviluppo, RecuperoDueNumeriFissi)
{
    Sistema s;
    Prepara(s, Intervallo(1, 7));
    s.CondizioneAttiva[1] = true;
    s.CondNumeriFissi.ridimensiona(2);
    s.CondNumeriFissi(1) = 6;
    s.CondNumeriFissi(2) = 7;
    s.CondizioneAttiva[14] = true;
    s.ErrateAmmesse = 1;
    EXPECT_TRUE(Sviluppa(s).ok());
    const std::vector<Col> v = Condizionate(s);
    // There are 21 columns of 7 numbers. Lacking both 6 and 7 makes two errors, over the tolerance
    // of 1; lacking just one is forgiven.
    EXPECT_EQ(v.size(), 20u);  // every column but 1 2 3 4 5
    EXPECT_EQ(std::count(v.begin(), v.end(), Col{1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(v.front(), (Col{1, 2, 3, 4, 6}));
}

TEST(Sviluppo, PosizioneSaltaIlRamo)
{
    const int n = 9;
    Sistema s;
    Prepara(s, Intervallo(1, n));
    s.CondizioneAttiva[11] = true;
    s.CondPosizioni(1, 56) = 1;
    // Starts at 2, leaving the entry of number 1 at 0, so position 1 refuses only the number 1.
    for (int v = 2; v <= 55; ++v) s.CondPosizioni(1, v) = 1;

    // The filter on the first column: rejected, the rest of the branch p1 = 1 skipped.
    s.NumNumeri = n;
    APosti(s, {1, 2, 3, 4, 5});
    s.NumEsaminate = 1;
    EXPECT_FALSE(VerificaCondizioni(s, condizioni::Condizioni(s)));
    // The column itself is already in the count of 1, and the skip adds the rest of the branch.
    // With 1 in front there are 70 ways to pick the other four from eight numbers.
    EXPECT_EQ(s.NumEsaminate, comb::binomiale(n - 1, 4));
    // The next step (IndiceSviluppo5 + 1) gives the places 2 3 4 5 6.
    EXPECT_EQ((std::array<int, 5>{s.IndiceSviluppo1, s.IndiceSviluppo2, s.IndiceSviluppo3, s.IndiceSviluppo4,
                                  s.IndiceSviluppo5 + 1}),
              (std::array<int, 5>{2, 3, 4, 5, 6}));

    EXPECT_TRUE(Sviluppa(s).ok());
    EXPECT_EQ(s.NumCondizionate, comb::binomiale(n - 1, 5));
    EXPECT_EQ(Condizionate(s).front(), (Col{2, 3, 4, 5, 6}));
    // Skipped columns count as examined, so the total is 126 although the branch of 70 was refused
    // at its first column.
    EXPECT_EQ(s.NumEsaminate, comb::binomiale(n, 5));
}

TEST(Sviluppo, PosizioneConToleranzaNonSalta)
{
    // With a tolerance left, a rejection at the position test moves nothing on.
    Sistema s;
    Prepara(s, Intervallo(1, 9));
    s.NumNumeri = 9;
    s.CondizioneAttiva[11] = true;
    s.CondPosizioni(1, 56) = 1;
    for (int v = 2; v <= 55; ++v) s.CondPosizioni(1, v) = 1;
    s.CondizioneAttiva[6] = true;
    s.CondSomma(1) = 100;
    s.CondSomma(2) = 200;
    s.CondizioneAttiva[14] = true;
    s.ErrateAmmesse = 1;
    // The position failure uses the one error allowed, and the sum of 15, below 100, is the
    // second. A later column of the branch might in general make fewer errors, so the places must
    // stay where they are.
    APosti(s, {1, 2, 3, 4, 5});
    s.NumEsaminate = 1;
    EXPECT_FALSE(VerificaCondizioni(s, condizioni::Condizioni(s)));
    EXPECT_EQ(s.NumEsaminate, 1);
    EXPECT_EQ(s.IndiceSviluppo1, 1);
    EXPECT_EQ(s.IndiceSviluppo5, 5);
}

TEST(Sviluppo, DistanzaSaltaIlRamo)
{
    // Pair (3, 4) too far apart: the branch of the first four places goes.
    Sistema s;
    Prepara(s, {1, 2, 3, 30, 31, 32, 33, 34});
    s.NumNumeri = 8;
    s.CondizioneAttiva[8] = true;
    s.CondDistanza(1) = 1;
    s.CondDistanza(2) = 11;  // shown 0..10
    APosti(s, {1, 2, 3, 4, 6});
    // An arbitrary starting count; the test looks at how much the call adds to it.
    s.NumEsaminate = 10;
    EXPECT_FALSE(VerificaCondizioni(s, condizioni::Condizioni(s)));
    // After 1 2 3 30 32 the branch 1 2 3 30 still holds 33 and 34.
    EXPECT_EQ(s.NumEsaminate, 12);
    // Places 4 and 5 both stand at 5, so the next step of the fifth place gives 1 2 3 31 32, the
    // first column of the next branch.
    EXPECT_EQ(s.IndiceSviluppo4, 5);
    EXPECT_EQ(s.IndiceSviluppo5, 5);

    EXPECT_TRUE(Sviluppa(s).ok());
    EXPECT_EQ(s.NumEsaminate, 56);
    EXPECT_EQ(Condizionate(s), (std::vector<Col>{{30, 31, 32, 33, 34}}));
    EXPECT_EQ(Condizionate(s), FiltroCompleto(s));
}

TEST(Sviluppo, DistanzaUltimaCoppiaRespingeSoloLaColonna)
{
    Sistema s;
    Prepara(s, {1, 2, 3, 4, 5, 6, 30});
    s.NumNumeri = 7;
    s.CondizioneAttiva[8] = true;
    s.CondDistanza(1) = 1;
    s.CondDistanza(2) = 11;
    // The column is 1 2 3 4 30, and only the gap of 26 in the last pair is too wide. The first
    // four places are good, so neither the places nor the count may move.
    APosti(s, {1, 2, 3, 4, 7});
    s.NumEsaminate = 3;
    EXPECT_FALSE(VerificaCondizioni(s, condizioni::Condizioni(s)));
    EXPECT_EQ(s.NumEsaminate, 3);
    EXPECT_EQ(s.IndiceSviluppo4, 4);
    EXPECT_EQ(s.IndiceSviluppo5, 7);

    EXPECT_TRUE(Sviluppa(s).ok());
    EXPECT_EQ(s.NumEsaminate, 21);
    EXPECT_EQ(s.NumCondizionate, 6);  // the columns without 30
}

TEST(Sviluppo, FissoMancanteEPosizioneConRecupero)
{
    // 1 2 3 4 5 lacks the fixed number 8 and fails position 1: two failures, rejected.
    // The columns 1 _ _ _ 8 of that branch fail position 1 only and are kept.
    Sistema s;
    Prepara(s, Intervallo(1, 8));
    s.CondizioneAttiva[1] = true;
    s.CondNumeriFissi.ridimensiona(1);
    s.CondNumeriFissi(1) = 8;
    s.CondizioneAttiva[11] = true;
    s.CondPosizioni(1, 56) = 1;
    for (int v = 2; v <= 55; ++v) s.CondPosizioni(1, v) = 1;
    s.CondizioneAttiva[14] = true;
    s.ErrateAmmesse = 1;

    EXPECT_TRUE(Sviluppa(s).ok());
    const std::vector<Col> v = Condizionate(s);
    // With 1 and 8 held, the three middle numbers come from 2..7 in 20 ways.
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Col& c) { return c[0] == 1 && c[4] == 8; }), 20);
    // The 21 columns without 1 pass position 1 and can lack at most the number 8, which is one
    // error. The 15 with 1 but without 8 make two errors and go, which completes the 56.
    EXPECT_EQ(v.size(), 20u + 21u);
    EXPECT_EQ(v, FiltroCompleto(s));
    EXPECT_EQ(s.NumEsaminate, 56);
}

TEST(Sviluppo, ProgressoOgni5000EAllaFine)
{
    Sistema s;
    Prepara(s, Intervallo(1, 20));  // 15,504 columns
    ProgressoRegistrato p;
    EXPECT_TRUE(SviluppaSistema(s, p).ok());
    const std::vector<std::array<int64_t, 3>> attese{
        {5000, 5000, 5000}, {10000, 10000, 10000}, {15000, 15000, 15000}, {15504, 15504, 15504}};
    // Nothing is rejected here, so the accepted count equals the examined one in each report. The
    // last report comes at the end, off the step of 5000.
    EXPECT_EQ(p.chiamate, attese);
    EXPECT_EQ(p.massimoImpostato, 15504);
}

TEST(Sviluppo, InterruzioneTieneLeColonne)
{
    std::string pannello;
    int numeroPannello = 0;
    // The writer captures local variables by reference, so it is removed right after the run,
    // before they go out of scope. It keeps only the last panel written.
    ImpostaScrittorePannelli([&](int n, const std::string& t) {
        numeroPannello = n;
        pannello = t;
    });
    Sistema s;
    Prepara(s, Intervallo(1, 20));
    s.CondizioneAttiva[6] = true;
    s.CondSomma(1) = 0;
    s.CondSomma(2) = 40;
    ProgressoRegistrato p;
    p.fermaAllaChiamata = 1;
    const Risultato r = SviluppaSistema(s, p);
    ImpostaScrittorePannelli({});

    EXPECT_EQ(r.esito, Esito::Interrotto);
    EXPECT_EQ(p.chiamate.size(), 1u);
    EXPECT_EQ(s.NumEsaminate, 5000);
    // The columns accepted among the first 5000 stay.
    Sistema integrale;
    Prepara(integrale, Intervallo(1, 20));
    Sviluppa(integrale);
    const std::vector<Col> tutte = Condizionate(integrale);
    // Without conditions every column is stored in order, so the first 5000 stored are the first
    // 5000 examined, which the filtered run must have seen before it stopped.
    const std::vector<Col> prime(tutte.begin(), tutte.begin() + 5000);
    std::vector<Col> attese;
    for (const Col& c : prime)
        if (c[0] + c[1] + c[2] + c[3] + c[4] <= 40) attese.push_back(c);
    EXPECT_FALSE(attese.empty());
    EXPECT_EQ(Condizionate(s), attese);
    EXPECT_EQ(p.chiamate[0][2], static_cast<int64_t>(attese.size()));
    EXPECT_EQ(numeroPannello, 2);
    EXPECT_EQ(pannello, "Condizionate:  " + std::to_string(attese.size()));
    // The last column examined is the 5000th.
    EXPECT_EQ((Col{s.ColonnaCorrente[1], s.ColonnaCorrente[2], s.ColonnaCorrente[3], s.ColonnaCorrente[4],
                   s.ColonnaCorrente[5]}),
              prime.back());
}

TEST(Sviluppo, ColonneCondizionatePiene)
{
    Sistema s;
    Prepara(s, Intervallo(1, 6));
    // Room for three of the six columns: the fourth accepted one must end the run with an error
    // and leave the first three readable.
    s.ColonneCondizionate.ridimensiona(3);
    const Risultato r = Sviluppa(s);
    EXPECT_EQ(r.esito, Esito::MemoriaEsaurita);
    EXPECT_EQ(s.NumCondizionate, 3);
    EXPECT_EQ(Condizionate(s), (std::vector<Col>{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}}));
    EXPECT_EQ(s.ColonnaCorrente[4], 5);  // 1 2 4 5 6 did not fit
    EXPECT_EQ(s.ColonnaCorrente[3], 4);

    // With conditions too.
    s.CondizioneAttiva[6] = true;
    // The first column adds up to 15 and is refused, the second to 16 and takes the only slot, and
    // the third to 17 and finds no room. Rejected columns therefore use no space.
    s.CondSomma(1) = 16;
    s.CondSomma(2) = 100;
    s.ColonneCondizionate.ridimensiona(1);
    EXPECT_EQ(Sviluppa(s).esito, Esito::MemoriaEsaurita);
    EXPECT_EQ(Condizionate(s), (std::vector<Col>{{1, 2, 3, 4, 6}}));

    s.ColonneCondizionate.ridimensiona(0);
    EXPECT_EQ(Sviluppa(s).esito, Esito::MemoriaEsaurita);
    EXPECT_EQ(s.NumCondizionate, 0);
}

TEST(Sviluppo, ProprietaUgualeAlFiltroDiOgniColonna)
{
    // The fixed seed repeats the same rounds on each run with the same standard library, and
    // contesto names the round that failed.
    std::mt19937 g(20240611);
    int conRisultati = 0, conSalti = 0;
    for (int giro = 0; giro < 600; ++giro) {
        const bool recupero = giro % 2 == 1;
        const int n = std::uniform_int_distribution<int>(8, 14)(g);
        std::vector<int16_t> tutti = Intervallo(1, 55);
        std::shuffle(tutti.begin(), tutti.end(), g);
        std::vector<int16_t> pronostico(tutti.begin(), tutti.begin() + n);
        // The shuffle picks distinct numbers but mixes them. They must rise again, because gaps
        // and consecutive pairs are taken from each number to the next.
        std::sort(pronostico.begin(), pronostico.end());

        Sistema s;
        Prepara(s, pronostico);
        CondizioniCasuali(s, g, recupero);
        const std::string contesto = "giro " + std::to_string(giro);

        ASSERT_TRUE(Sviluppa(s).ok()) << contesto;
        const std::vector<Col> attese = FiltroCompleto(s);
        ASSERT_EQ(Condizionate(s), attese) << contesto;
        ASSERT_EQ(s.NumEsaminate, comb::binomiale(n, 5)) << contesto;

        // A copy keeps the same forecast and settings but has its own places and counters, so
        // stepping through it leaves s as the first run left it.
        Sistema passi = s;
        ASSERT_EQ(SviluppoPerPassi(passi), attese) << contesto;
        ASSERT_EQ(passi.NumEsaminate, comb::binomiale(n, 5)) << contesto;

        // Counts the rounds that keep some columns but not all, the ones where the comparison says
        // the most.
        conRisultati += !attese.empty() && static_cast<int64_t>(attese.size()) < comb::binomiale(n, 5);
        // Counts the rounds where a kind able to skip a branch is active, whether or not a skip
        // took place.
        conSalti += s.CondizioneAttiva[11] || s.CondizioneAttiva[8];
    }
    // The random settings neither accept everything nor nothing most of the time.
    EXPECT_GT(conRisultati, 100);
    EXPECT_GT(conSalti, 100);
}
