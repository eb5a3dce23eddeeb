/*
 * Derives the ranges covered by a stretch of draws, and the per-number delays and frequencies,
 * from the archive in id order. CalcolaParametriArchivio() walks from the first draw even when the
 * stretch starts later, because delays and frequencies depend on earlier draws; statisticheDraw()
 * adds what a draw tells by itself. ScriviStatisticheCondivise() copies the figures of the last
 * draw into Sistema. Elabora() and ElaboraFrequenze() work on their own and overwrite some of the
 * same Sistema arrays, so the routine run last decides what those hold.
 */
#include "archive/parametri_archivio.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/sistema.h"

namespace {

constexpr int TettoRitardo = 500;
constexpr int FinestraFrequenze = 55;
constexpr int Precedenti = 10;

// Number n is bit n, so a whole draw fits in 64 bits and two draws compare with one AND. A value
// outside 1..55 sets no bit, which also keeps the shift in range.
uint64_t maschera(const statistiche::Numeri& d)
{
    uint64_t m = 0;
    for (int16_t v : d)
        if (v >= 1 && v <= 55) m |= uint64_t{1} << v;
    return m;
}

// The longest run of `vero` in the four pairs.
int corsaPiuLunga(const std::array<bool, 4>& vero)
{
    int migliore = 0, corrente = 0;
    for (bool v : vero) {
        corrente = v ? corrente + 1 : 0;
        migliore = std::max(migliore, corrente);
    }
    return migliore;
}

// Half to even.
int arrotondaPari(double v)
{
    // 2.5 has the even floor 2 and stays 2; 3.5 has the odd floor 3 and becomes 4.
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0)) return static_cast<int>(f) + 1;
    return static_cast<int>(f);
}

// The per-draw statistics of one draw (numbers ascending).
void statisticheDraw(ParametriArchivio& p, const statistiche::Numeri& c, int64_t& sommaGap)
{
    // Slot i describes the pair c[i], c[i + 1]. For 3, 4, 10, 11, 25 the gaps are 0, 5, 0, 13: two
    // consecutive pairs (k = 2), two interruptions (t = 2), smallest gap 0, and parity changes at
    // 3-4 and 10-11 (u = 2).
    std::array<bool, 4> consecutiva{}, nonConsecutiva{}, cambio{};
    int gMin = 50, k = 0, t = 0, u = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int gap = c[i + 1] - c[i] - 1;
        gMin = std::min(gMin, gap);
        consecutiva[i] = gap == 0;
        nonConsecutiva[i] = !consecutiva[i];
        cambio[i] = (c[i] % 2) != (c[i + 1] % 2);
        k += consecutiva[i];
        t += nonConsecutiva[i];
        u += cambio[i];
    }
    sommaGap += gMin;
    p.Combo1 = std::min(p.Combo1, k);
    p.Combo2 = std::max(p.Combo2, k);
    p.Check1[static_cast<size_t>(t)] = true;
    const int m = corsaPiuLunga(nonConsecutiva);
    // Combo5 holds the run less 1 and starts at 0: a run of one changes nothing, a run of three
    // stores 2.
    if (m > p.Combo5 + 1) p.Combo5 = m - 1;

    // Maximal runs of equal parity, by the parity of their length.
    int gp = 0, gd = 0, lunghezza = 1;
    int e = 0, o = 0, E = 0, O = 0;
    for (size_t i = 0; i < 5; ++i) {
        if (i > 0 && !cambio[i - 1]) ++lunghezza;
        else if (i > 0) lunghezza = 1;
        const bool pari = c[i] % 2 == 0;
        (pari ? e : o) += 1;
        if (pari) E = std::max(E, lunghezza);
        else O = std::max(O, lunghezza);
        // A run ends at the last number or where parity changes; i == 4 is tested first because
        // cambio has four slots. The draw 3, 4, 10, 11, 25 has runs of length 1, 2 and 2, so gp =
        // 2 and gd = 1.
        if (i == 4 || cambio[i]) (lunghezza % 2 == 0 ? gp : gd) += 1;
    }
    p.chkGruppiPari[static_cast<size_t>(gp)] = true;
    p.chkGruppiDispari[static_cast<size_t>(gd)] = true;

    // Positions count from 1 and the number itself is the column, so it must lie within the 56
    // columns.
    for (size_t i = 0; i < 5; ++i) p.PosizioniN[i + 1][static_cast<size_t>(c[i])] = 1;

    for (size_t s = 1; s <= 3; ++s) {
        const int primo = p.aSection[1][s], ultimo = p.aSection[2][s];
        int a = 0, b = 0;
        for (size_t i = 0; i < 5; ++i) {
            const bool dentro = c[i] >= primo && c[i] <= ultimo;
            a += dentro;
            // A pair belongs to the section of its lower number: 18, 19 counts for section 1
            // alone.
            if (dentro && i < 4 && consecutiva[i]) ++b;
        }
        auto& sez = p.aSection;
        sez[5][s] = static_cast<int16_t>(std::min<int>(sez[5][s], b));
        sez[6][s] = static_cast<int16_t>(std::max<int>(sez[6][s], b));
        sez[3][s] = static_cast<int16_t>(std::min<int>(sez[3][s], a));
        sez[4][s] = static_cast<int16_t>(std::max<int>(sez[4][s], a));
    }

    const int S = c[0] + c[1] + c[2] + c[3] + c[4];
    p.sommaMin = std::min(p.sommaMin, S);
    p.sommaMax = std::max(p.sommaMax, S);
    p.pariMin = std::min(p.pariMin, e);
    p.pariMax = std::max(p.pariMax, e);
    p.pariCons = std::max(p.pariCons, E);
    p.dispariMin = std::min(p.dispariMin, o);
    p.dispariMax = std::max(p.dispariMax, o);
    p.dispariCons = std::max(p.dispariCons, O);

    p.chkInterruzioniPD[static_cast<size_t>(u)] = true;
    const int w = corsaPiuLunga(cambio);
    // Combo7 starts at -1, so unlike Combo5 a run of one already registers, as 0.
    if (w > p.Combo7 + 1) p.Combo7 = w - 1;
}

}  // namespace

std::vector<QString> ParametriArchivio::righeSezioni() const
{
    std::vector<QString> r;
    for (size_t s = 1; s <= 3; ++s)
        r.push_back(QStringLiteral("Da %1 a %2, min %3 max %4, c.min %5 c.max %6")
                        .arg(aSection[1][s])
                        .arg(aSection[2][s])
                        .arg(aSection[3][s])
                        .arg(aSection[4][s])
                        .arg(aSection[5][s] + 1)
                        .arg(aSection[6][s] + 1));
    return r;
}

ParametriArchivio CalcolaParametriArchivio(const std::vector<statistiche::Numeri>& tutte, int32_t da, int32_t a)
{
    ParametriArchivio p;
    for (size_t s = 1; s <= 3; ++s) {
        // The sections are 1..18, 19..36 and 37..54. The rows for the least start at 6, more than
        // a draw can reach, so the first draw lowers them.
        p.aSection[1][s] = static_cast<int16_t>(18 * s - 17);
        p.aSection[2][s] = static_cast<int16_t>(18 * s);
        p.aSection[3][s] = 6;
        p.aSection[4][s] = 0;
        p.aSection[5][s] = 6;
        p.aSection[6][s] = 1;
    }
    const int64_t R = static_cast<int64_t>(tutte.size());
    // Ids beyond the archive are cut off: 0..5000 over 1000 draws means 1..1000. An empty archive
    // makes ultimo 0 or less and takes the error branch.
    const int64_t primo = std::max<int64_t>(da, 1), ultimo = std::min<int64_t>(a, R);
    if (primo > ultimo) {
        p.errore = QStringLiteral("Nessun record corrente.");
        return p;
    }
    p.estrazioni = static_cast<int32_t>(ultimo - primo + 1);
    p.nRitMedioMin = 100;
    p.nRitMedioMax = 0;
    p.nFreqMedioMin = 55;
    p.nFreqMedioMax = 0;

    // Walk the archive from the first draw to the last of the stretch. Before draw i is
    // added: ultimaVista[n] is the id of n's latest draw among 1..i-1 (0: none).
    std::array<int64_t, 56> ultimaVista{};
    std::array<int16_t, 56> conta55{};  // appearances among the 55 draws ending with the current one
    std::array<uint64_t, Precedenti> anello{};
    std::vector<uint64_t> maschere(static_cast<size_t>(ultimo));
    int64_t sommaGap = 0;
    int64_t r = 0;  // position in the stretch
    for (int64_t id = 1; id <= ultimo; ++id) {
        const statistiche::Numeri& c = tutte[static_cast<size_t>(id - 1)];
        const uint64_t m = maschera(c);
        maschere[static_cast<size_t>(id - 1)] = m;
        const bool nelTratto = id >= primo;
        if (nelTratto) {
            ++r;
            statisticheDraw(p, c, sommaGap);
            // The ring is read before this draw's mask goes in, or the draw would match itself.
            // Nothing is compared until ten masks are there, so a stretch of ten draws or fewer
            // leaves Combo10 at 0.
            if (r > Precedenti)
                for (uint64_t prec : anello) p.Combo10 = std::max(p.Combo10, std::popcount(m & prec));
            // Draw r takes slot r % 10, replacing the mask ten draws older.
            anello[static_cast<size_t>(r % Precedenti)] = m;

            // Delays as of the draw before: scanned from draw id-1 back, at most 500.
            int somma = 0;
            for (int16_t n : c) {
                if (n < 1 || n > 55) continue;
                const int64_t l = ultimaVista[static_cast<size_t>(n)];
                // With id 10 and n last seen in draw 7, draws 8 and 9 went without it: the delay
                // is 2. A number not seen yet counts all id - 1 earlier draws.
                const int64_t rit = l > 0 ? (id - 1) - l : id - 1;
                somma += static_cast<int>(std::min<int64_t>(rit, TettoRitardo));
            }
            // Integer division drops the remainder: a sum of 43 gives 8.
            const auto mediaRit = static_cast<int16_t>(somma / 5);
            p.nRitMedioMin = std::min(p.nRitMedioMin, mediaRit);
            p.nRitMedioMax = std::max(p.nRitMedioMax, mediaRit);
            if (id == ultimo)
                for (int n = 1; n <= 55; ++n) {
                    const int64_t l = ultimaVista[static_cast<size_t>(n)];
                    p.ritardiUltima[static_cast<size_t>(n)] =
                        static_cast<int16_t>(std::min<int64_t>(l > 0 ? (id - 1) - l : id - 1, TettoRitardo));
                }
        }
        // The sliding count over the 55 draws ending with this one.
        for (int16_t n : c)
            if (n >= 1 && n <= 55) ++conta55[static_cast<size_t>(n)];
        // The current draw is already counted, so at id 56 draw 1 leaves and draws 2..56 remain.
        if (id > FinestraFrequenze)
            for (int16_t n : tutte[static_cast<size_t>(id - 1 - FinestraFrequenze)])
                if (n >= 1 && n <= 55) --conta55[static_cast<size_t>(n)];
        if (nelTratto) {
            int somma = 0;
            for (int16_t n : c)
                if (n >= 1 && n <= 55) somma += conta55[static_cast<size_t>(n)];
            const auto mediaFrq = static_cast<int16_t>(somma / 5);
            p.nFreqMedioMin = std::min(p.nFreqMedioMin, mediaFrq);
            p.nFreqMedioMax = std::max(p.nFreqMedioMax, mediaFrq);
        }
        // This has to follow the delays: done earlier, each drawn number would get a delay of -1.
        for (int16_t n : c)
            if (n >= 1 && n <= 55) ultimaVista[static_cast<size_t>(n)] = id;
    }
    p.frequenzeUltima = conta55;
    p.frequenzeUltima[0] = 0;
    p.ultima = tutte[static_cast<size_t>(ultimo - 1)];
    p.distanzaMedia = arrotondaPari(static_cast<double>(sommaGap) / static_cast<double>(p.estrazioni));
    p.distanzaCalcolata = true;
    p.riuscito = true;
    return p;
}

void ScriviStatisticheCondivise(Sistema& s, const ParametriArchivio& p)
{
    // Column 2 and all of ClassificaNumeri are not written here: their zeros have to come from
    // ridimensiona.
    s.RitardiFrequenze.ridimensiona(55, 2);
    for (int n = 1; n <= 55; ++n) s.RitardiFrequenze(n, 1) = p.ritardiUltima[static_cast<size_t>(n)];
    s.ConteggiNumeri.ridimensiona(55);
    for (int n = 1; n <= 55; ++n) s.ConteggiNumeri(n) = p.frequenzeUltima[static_cast<size_t>(n)];
    s.ClassificaNumeri.ridimensiona(55, 2);
    s.ColonnaCorrente = {};
    for (size_t i = 0; i < 5; ++i) s.ColonnaCorrente[i + 1] = p.ultima[i];
}

void Elabora(Sistema& s, const std::vector<statistiche::Numeri>& tutte, int32_t ultimaEstrazione, int32_t nEstrazioni)
{
    s.ConteggiNumeri.ridimensiona(55);
    s.ClassificaNumeri.ridimensiona(55, 2);
    const int64_t righe = std::clamp<int64_t>(ultimaEstrazione, 0, static_cast<int64_t>(tutte.size()));
    // With 1000 draws and nEstrazioni 10 the count starts at draw 990. A start below 1 skips the
    // inner loop and gives every number the delay 0.
    const int64_t partenza = righe - std::max<int64_t>(nEstrazioni, 0);  // 1-based; below 1: before the first
    std::array<int16_t, 56> ritardo{};
    for (int n = 1; n <= 55; ++n) {
        const uint64_t bit = uint64_t{1} << n;
        int conta = 0;
        for (int64_t i = partenza; i >= 1 && conta < TettoRitardo; --i) {
            if (maschera(tutte[static_cast<size_t>(i - 1)]) & bit) break;
            ++conta;
        }
        ritardo[static_cast<size_t>(n)] = static_cast<int16_t>(conta);
    }
    const int16_t massimo = *std::max_element(ritardo.begin() + 1, ritardo.end());
    s.RitardiFrequenze.ridimensiona(55, 2);
    int k = 0;
    // Walking delays downwards and numbers upwards ranks without a sort. Each number matches
    // exactly one d, so k ends at 55.
    for (int d = massimo; d >= 0; --d)
        for (int n = 1; n <= 55; ++n)
            if (ritardo[static_cast<size_t>(n)] == d) {
                s.ClassificaNumeri(++k, 2) = static_cast<int16_t>(n);
                s.RitardiFrequenze(n, 1) = static_cast<int16_t>(d);
            }
    for (int i = 1; i <= 55; ++i) s.ConteggiNumeri(i) = s.ClassificaNumeri(56 - i, 2);
}

void ElaboraFrequenze(Sistema& s, const std::vector<statistiche::Numeri>& tutte, int32_t ultimaEstrazione,
                      int32_t numeroEstrazioni)
{
    s.ConteggiNumeri.ridimensiona(55);
    s.ClassificaNumeri.ridimensiona(55, 2);
    const int64_t righe = std::clamp<int64_t>(ultimaEstrazione, 0, static_cast<int64_t>(tutte.size()));
    // A cut-off of 1000 with 100 draws wanted gives 901. The sum is done in 64 bits so that an
    // extreme numeroEstrazioni cannot overflow it.
    const int64_t minimo = std::max<int64_t>(1, righe - int64_t{numeroEstrazioni} + 1);
    for (int64_t i = righe; i >= minimo; --i)
        for (int16_t v : tutte[static_cast<size_t>(i - 1)])
            if (v >= 1 && v <= 55) ++s.ConteggiNumeri(v);
}
