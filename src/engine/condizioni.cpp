/*
 * Turns the condition tables of a system into masks and limits, then judges five-number columns
 * against them. The Condizioni constructor reads every table once, so later changes to the Sistema
 * do not reach the tests. Colonna reduces a column to a number mask, a parity pattern and a
 * consecutive-pair pattern, and most tests work on those patterns rather than on the numbers.
 * prova ties the parts together: given a kind, it runs the matching test over its items and
 * returns a failure count with the first failing item. It does not look at whether the kind is
 * active, so choosing the kinds is up to the caller.
 */
#include "engine/condizioni.h"

#include <algorithm>
#include <cmath>

namespace condizioni {

namespace {

// Table reads that treat an element outside the table as 0 / false: a table of an odd
// shape (a hand-edited system file) then fails or passes as an empty setting would.
template <typename T>
T leggi(const Tabella1D<T>& t, int i)
{
    return (i >= 0 && i <= t.ub()) ? t(i) : T{};
}

template <typename T>
T leggi(const Tabella2D<T>& t, int i, int j)
{
    return (i >= 0 && i <= t.ub1() && j >= 0 && j <= t.ub2()) ? t(i, j) : T{};
}

// Longest stretch of set bits among the lowest `n` bits.
int corsaPiuLunga(unsigned bits, int n)
{
    // Bits 1011 with n = 4 give 2: the lowest two set bits form a run, the zero resets the count,
    // and the last bit starts a new run of 1.
    int migliore = 0, corrente = 0;
    for (int i = 0; i < n; ++i) {
        if (bits >> i & 1u) {
            ++corrente;
            migliore = std::max(migliore, corrente);
        } else {
            corrente = 0;
        }
    }
    return migliore;
}

}  // namespace

// Without posti all places are 0, so under "Segni" every pair of the column has distance 0.
Colonna::Colonna(const int16_t* numeri, const int16_t* posti)
{
    for (int k = 1; k <= 5; ++k) {
        c[static_cast<size_t>(k)] = numeri[k];
        p[static_cast<size_t>(k)] = posti ? posti[k] : 0;
        maschera |= bitNumero(numeri[k]);
    }
    parita = schemaParita(c.data());
    consecutivi = schemaConsecutivi(c.data());
    // Repeated or out-of-range numbers leave fewer than five bits: 7 7 12 0 30 gives only three.
    // conta then counts by position instead of by popcount, so both 7s count.
    distinti = std::popcount(maschera) == 5;
}

Condizioni::Condizioni(const Sistema& s)
{
    attiva_ = s.CondizioneAttiva;
    attiva_[0] = false;
    // Kind 14 has no test of its own; it only supplies this allowance, and a negative
    // ErrateAmmesse counts as 0.
    tolleranza_ = (attiva_[14] && s.ErrateAmmesse > 0) ? s.ErrateAmmesse : 0;

    // Kind 1.
    std::vector<bool> visti(56, false);
    // Entries keep their table order, duplicates included, because prova reports a missing number
    // by its index k here.
    for (int k = 1; k <= s.CondNumeriFissi.ub(); ++k) {
        const int n = s.CondNumeriFissi(k);
        fissi_.push_back(n);
        bitFissi_.push_back(bitNumero(n));
        // The range check comes first, since n indexes visti only when it lies in 1..55. One
        // duplicate or out-of-range entry turns off the popcount shortcut of fissiMancanti: with 7
        // stored twice the mask has one bit, yet a column without 7 lacks two entries.
        if (bitNumero(n) == 0 || visti[static_cast<size_t>(n)])
            fissiSemplici_ = false;
        else
            visti[static_cast<size_t>(n)] = true;
        mascheraFissi_ |= bitNumero(n);
    }

    // Kind 11.
    for (int p = 1; p <= 5; ++p) {
        // Element 56 of each row is the switch of the position. Unless it is exactly 1,
        // posizioneValida accepts any number there, whatever the set built below holds.
        vincolata_[static_cast<size_t>(p)] = leggi(s.CondPosizioni, p, 56) == 1;
        uint64_t m = 0;
        for (int n = 1; n <= 55; ++n)
            if (leggi(s.CondPosizioni, p, n) != 0) m |= bitNumero(n);
        consentiti_[static_cast<size_t>(p)] = m;
    }

    // Kind 8.
    distanzaMin_ = leggi(s.CondDistanza, 1);
    distanzaMax_ = leggi(s.CondDistanza, 2);
    segni_ = leggi(s.CondDistanza, 3) != 0;

    // Kinds 2, 3, 10, 9, 7.
    consMin_ = leggi(s.CondConsecutivita, 1);
    consMax_ = leggi(s.CondConsecutivita, 2);
    // Zero selects the limit per run ("Gruppo"), so a table without a third element also reads as
    // "Gruppo".
    consGruppo_ = leggi(s.CondConsecutivita, 3) == 0;
    // Element 6 of both interruption tables is the longest allowed run; elements 1..5 are flags
    // for 0..4 interruptions, hence the t + 1 in the tests. The group tables are shifted by one in
    // the same way.
    for (int i = 0; i <= 6; ++i) {
        interruzioni_[static_cast<size_t>(i)] = leggi(s.CondInterruzioni, i);
        interruzioniPD_[static_cast<size_t>(i)] = leggi(s.CondInterruzioniPD, i);
        pariDispari_[static_cast<size_t>(i)] = leggi(s.CondPariDispari, i);
        gruppiPari_[static_cast<size_t>(i)] = leggi(s.CondGruppi, 1, i);
        gruppiDispari_[static_cast<size_t>(i)] = leggi(s.CondGruppi, 2, i);
    }

    // Kind 4.
    for (int f = 1; f <= s.CondColonneFiltroNumeri.ub2(); ++f) {
        Filtro filtro;
        for (int n = 1; n <= 55; ++n)
            if (leggi(s.CondColonneFiltroNumeri, n, f)) filtro.numeri |= bitNumero(n);
        // Row h + 1 of the table holds the flag for h shared numbers, which becomes bit h.
        for (int h = 0; h <= 5; ++h)
            if (leggi(s.CondColonneFiltroPunti, h + 1, f)) filtro.punti |= 1u << h;
        filtri_.push_back(filtro);
    }

    // Kind 13.
    for (int d = 1; d <= s.CondPuntiColonne.ub2(); ++d) {
        uint64_t m = 0;
        for (int n = 1; n <= 55; ++n)
            if (leggi(s.CondPuntiColonne, n, d)) m |= bitNumero(n);
        estrazioni_.push_back(m);
    }
    puntiMassimi_ = s.CondPuntiMassimi;

    // Kind 5.
    for (int z = 1; z <= s.CondSezioni.ub2(); ++z) {
        Sezione sez;
        // Rows 1-2 bound the numbers of the section, rows 3-4 how many may lie inside, and rows
        // 5-6 the consecutive pairs in each run.
        sez.da = leggi(s.CondSezioni, 1, z);
        sez.a = leggi(s.CondSezioni, 2, z);
        sez.min = leggi(s.CondSezioni, 3, z);
        sez.max = leggi(s.CondSezioni, 4, z);
        sez.cmin = leggi(s.CondSezioni, 5, z);
        sez.cmax = leggi(s.CondSezioni, 6, z);
        sezioni_.push_back(sez);
    }

    // Kind 6.
    sommaMin_ = leggi(s.CondSomma, 1);
    sommaMax_ = leggi(s.CondSomma, 2);

    // Kind 12.
    for (int q = 1; q <= s.CondSequelePD.ub2(); ++q) {
        Sequela seq;
        // A third sign of 0 makes this a two-sign sequela.
        seq.s1 = leggi(s.CondSequelePD, 1, q);
        seq.s2 = leggi(s.CondSequelePD, 2, q);
        seq.s3 = leggi(s.CondSequelePD, 3, q);
        seq.passo = leggi(s.CondSequelePD, 4, q);
        for (int c = 0; c <= 5; ++c)
            if (leggi(s.CondSequelePDPresenze, c + 1, q)) seq.presenze |= 1u << c;
        sequele_.push_back(seq);
    }

    // Kind 15.
    for (int n = 1; n <= 55; ++n) {
        ritardi_[static_cast<size_t>(n)] = leggi(s.RitardiFrequenze, n, 1);
        frequenze_[static_cast<size_t>(n)] = leggi(s.RitardiFrequenze, n, 2);
    }
    // Row 1 holds the delay range and row 2 the frequency range, both compared with whole-number
    // means.
    ritardoMin_ = leggi(s.CondRitFrq, 1, 1);
    ritardoMax_ = leggi(s.CondRitFrq, 1, 2);
    frequenzaMin_ = leggi(s.CondRitFrq, 2, 1);
    frequenzaMax_ = leggi(s.CondRitFrq, 2, 2);
}

bool Condizioni::nessunaAttiva() const
{
    // Going through OrdineTest leaves out kind 14, so a system with only Recupero active counts as
    // having no active condition.
    for (int tipo : OrdineTest)
        if (attiva_[static_cast<size_t>(tipo)]) return false;
    return true;
}

// For 1 2 3 7 8 the pairs are 1-2, 2-3 and 7-8. "Gruppo" sees runs of 2 and 1, so top is 2;
// "Totale" never resets, so top is 3.
bool Condizioni::consecutivitaValida(unsigned consecutivi) const
{
    // l counts the consecutive pairs of the current run ("Gruppo") or of the whole
    // column ("Totale"); top is the largest value l reached.
    int l = 0, top = 0;
    for (int k = 0; k < 4; ++k) {
        if (consecutivi >> k & 1u) {
            ++l;
            top = std::max(top, l);
        } else {
            // The run must be checked before the reset discards its length; a run reaching the
            // last pair is checked after the loop.
            if (l > consMax_) return false;
            if (consGruppo_) l = 0;
        }
    }
    // The minimum applies to the longest run only, so one run that is long enough satisfies it.
    return !(l > consMax_ || top < consMin_);
}

bool Condizioni::interruzioniValide(unsigned consecutivi) const
{
    // The mask keeps just the four pairs; without it the inverted upper bits would count as
    // interruptions. For 1 2 3 7 8 only pair 3-7 is interrupted, so t = 1 and flag 2 decides.
    const unsigned interruzioni = ~consecutivi & 0xFu;
    const int t = std::popcount(interruzioni);
    const int r = corsaPiuLunga(interruzioni, 4);
    return !(r > interruzioni_[6] || interruzioni_[static_cast<size_t>(t + 1)] == 0);
}

// Here pari and dispari count groups of even and odd length, not even and odd numbers. Signs D D P
// P P form groups of 2 and 3, one of each, so element 2 of both tables must be set.
bool Condizioni::gruppiValidi(unsigned parita) const
{
    int pari = 0, dispari = 0, lunghezza = 1;
    for (int k = 1; k <= 5; ++k) {
        // The k == 5 case closes the last group, which has no following number to differ from.
        const bool chiude = k == 5 || ((parita >> (k - 1)) & 1u) != ((parita >> k) & 1u);
        if (chiude) {
            (lunghezza % 2 == 0 ? pari : dispari) += 1;
            lunghezza = 1;
        } else {
            ++lunghezza;
        }
    }
    return gruppiPari_[static_cast<size_t>(pari + 1)] && gruppiDispari_[static_cast<size_t>(dispari + 1)];
}

bool Condizioni::pariDispariValidi(unsigned parita) const
{
    const unsigned dispari = parita & 0x1Fu;
    const unsigned pari = ~parita & 0x1Fu;
    const int o = std::popcount(dispari), e = 5 - o;
    const int ro = corsaPiuLunga(dispari, 5), re = corsaPiuLunga(pari, 5);
    // Elements 1..3 are the minimum, maximum and longest run of the even numbers, 4..6 the same
    // for the odd ones.
    return pariDispari_[1] <= e && e <= pariDispari_[2] && re <= pariDispari_[3] &&
           pariDispari_[4] <= o && o <= pariDispari_[5] && ro <= pariDispari_[6];
}

bool Condizioni::interruzioniPDValide(unsigned parita) const
{
    // Bit k - 1 is set when numbers k and k + 1 differ in parity. The mask drops bit 4, which
    // would compare the fifth number with nothing. D D P P P gives one change.
    const unsigned cambi = (parita ^ (parita >> 1)) & 0xFu;
    const int t = std::popcount(cambi);
    const int r = corsaPiuLunga(cambi, 4);
    return !(r > interruzioniPD_[6] || interruzioniPD_[static_cast<size_t>(t + 1)] == 0);
}

unsigned Condizioni::schemaSezione(int s, const Colonna& col) const
{
    unsigned r = 0;
    for (int k = 1; k <= 5; ++k) r |= static_cast<unsigned>(dentroSezione(s, col.c[static_cast<size_t>(k)])) << (k - 1);
    return r;
}

// Section 10..20 and column 9 10 11 15 30: pair 9-10 is ignored because 9 is outside, 10-11 is a
// run of one pair, and 15 is a run of none. With cmin = 1 the 15 alone fails the column. With no
// number inside, no run is judged and only min and max count.
bool Condizioni::sezioneValida(int s, unsigned dentro, unsigned consecutivi) const
{
    const Sezione& z = sezioni_[static_cast<size_t>(s - 1)];
    auto corsaFuori = [&z](int corsa) { return corsa > z.cmax || corsa < z.cmin; };
    int presenti = 0, corsa = 0;
    for (int k = 0; k < 4; ++k) {
        // Skipping leaves corsa alone, which is harmless: a run grows only if the next number is
        // inside, so corsa is already 0 here.
        if (!(dentro >> k & 1u)) continue;
        ++presenti;
        // Pair k belongs to a run inside only when its second number is inside too.
        if ((consecutivi >> k & 1u) && (dentro >> (k + 1) & 1u)) {
            ++corsa;
        } else {
            if (corsaFuori(corsa)) return false;
            corsa = 0;
        }
    }
    if (dentro >> 4 & 1u) {
        // The run that reaches the fifth number ends there.
        ++presenti;
        if (corsaFuori(corsa)) return false;
    }
    return !(presenti > z.max || presenti < z.min);
}

int Condizioni::occorrenzeSequela(int q, unsigned parita) const
{
    const Sequela& sq = sequele_[static_cast<size_t>(q - 1)];
    // Signs at places 1..5: 1 = "P" (even), 2 = "D" (odd).
    int segno[6] = {0, 0, 0, 0, 0, 0};
    for (int k = 1; k <= 5; ++k) segno[k] = (parita >> (k - 1) & 1u) ? 2 : 1;
    const int n = sq.s3 != 0 ? 3 : 2;
    int occorrenze = 0;
    int i = 1;
    while (true) {
        // The bound on i + n - 1 must precede the sign comparisons, or they would read past
        // segno[5].
        if (i >= 1 && i + n - 1 <= 5 && segno[i] == sq.s1 && segno[i + 1] == sq.s2 &&
            (n == 2 || segno[i + 2] == sq.s3)) {
            ++occorrenze;
            // With step 0, a match moves the scan on by one place (minus 1, plus 2) and a miss by
            // two. For the sequela P P on P P P P P, step 0 finds 4 occurrences, step 2 finds 2
            // (places 1 and 3) and step 3 finds 2 (places 1 and 4).
            if (sq.passo == 0) --i;
        }
        if (sq.passo == 1) {
            if ((n == 2 && i < 5) || (n == 3 && i < 4)) {
                ++i;
                continue;
            }
        } else if (sq.passo == 0 || sq.passo == 2) {
            if ((n == 3 && i < 3) || (n == 2 && i < 5)) {
                i += 2;
                continue;
            }
        } else if (sq.passo == 3) {
            if (i < 4) {
                i += 3;
                continue;
            }
        }
        // Any other step (only a hand-edited file holds one) ends the scan after the
        // first place.
        break;
    }
    return occorrenze;
}

bool Condizioni::sequelaValida(int q, unsigned parita) const
{
    const int occ = occorrenzeSequela(q, parita);
    // The bound on occ keeps the lookup within the six flags that presenze holds.
    return occ <= 5 && (sequele_[static_cast<size_t>(q - 1)].presenze >> occ & 1u);
}

bool Condizioni::mediaRitardoValida(float sommaRitardi) const
{
    // The mean is rounded down before the comparison: a sum of 54 gives 10 and passes a maximum of
    // 10. The divisor stays 5 even when a number outside 1..55 added 0.
    const float r = std::floor(sommaRitardi / 5.0f);
    return !(r < ritardoMin_ || r > ritardoMax_);
}

bool Condizioni::mediaFrequenzaValida(float sommaFrequenze) const
{
    const float f = std::floor(sommaFrequenze / 5.0f);
    return !(f < frequenzaMin_ || f > frequenzaMax_);
}

// Kinds 1, 5 and 12 count every failing item, while the others stop at the first and report at
// most one. The difference matters wherever numero is set against tolleranza().
Fallimenti Condizioni::prova(int tipo, const Colonna& col) const
{
    Fallimenti r;
    auto una = [&r](bool valida, int dove = 0) {
        if (!valida) r = {1, dove};
    };
    switch (tipo) {
    case 1:
        for (int k = 1; k <= numeriFissi(); ++k)
            if (!fissoPresente(k, col.maschera)) {
                // numero is still 0 only at the first failure, so dove keeps that item while the
                // count goes on.
                if (r.numero == 0) r.dove = k;
                ++r.numero;
            }
        break;
    case 11:
        for (int p = 1; p <= 5; ++p)
            if (!posizioneValida(p, col.c[static_cast<size_t>(p)])) return {1, p};
        break;
    case 8:
        for (int k = 1; k <= 4; ++k)
            if (!coppiaValida(k, col)) return {1, k};
        break;
    case 2: una(consecutivitaValida(col.consecutivi)); break;
    case 3: una(interruzioniValide(col.consecutivi)); break;
    case 9: una(gruppiValidi(col.parita)); break;
    case 4:
        for (int s = 1; s <= colonneFiltro(); ++s)
            if (!colonnaFiltroValida(s, col)) return {1, s};
        break;
    case 13:
        for (int d = 1; d <= estrazioni(); ++d)
            if (!estrazioneValida(d, col)) return {1, d};
        break;
    case 5:
        for (int s = 1; s <= sezioni(); ++s)
            if (!sezioneValida(s, col)) {
                if (r.numero == 0) r.dove = s;
                ++r.numero;
            }
        break;
    case 6: {
        int somma = 0;
        for (int k = 1; k <= 5; ++k) somma += col.c[static_cast<size_t>(k)];
        una(sommaValida(somma));
        break;
    }
    case 7: una(pariDispariValidi(col.parita)); break;
    case 10: una(interruzioniPDValide(col.parita)); break;
    case 12:
        for (int q = 1; q <= sequele(); ++q)
            if (!sequelaValida(q, col.parita)) {
                if (r.numero == 0) r.dove = q;
                ++r.numero;
            }
        break;
    case 15: {
        float rit = 0, frq = 0;
        for (int k = 1; k <= 5; ++k) {
            rit += static_cast<float>(ritardo(col.c[static_cast<size_t>(k)]));
            frq += static_cast<float>(frequenza(col.c[static_cast<size_t>(k)]));
        }
        // The frequency is judged only if the delay passes, so a column failing both reports one
        // failure, with dove = 1.
        if (!mediaRitardoValida(rit))
            r = {1, 1};
        else if (!mediaFrequenzaValida(frq))
            r = {1, 2};
        break;
    }
    // Kind 14 and unknown kinds end here with no failures.
    default: break;
    }
    return r;
}

}  // namespace condizioni
