/*
 * Tests the greedy cover of h-number subsets and the scan that completes a partial cover; both
 * read ColonneCondizionate of a Sistema and write ColonneRidotte. Two plain models back the
 * greedy: grezzoPiano settles which columns come out and in what order, while lazyConHeap also
 * fixes the progress reports and the final key set. A typical test fills a system through
 * sistemaCon, runs the engine with a progress object that records or stops, then reads the result
 * with leggi. The accurate reduction takes 5 - h as its argument, the completion the subset size
 * itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "engine/chiavi.h"
#include "engine/combinatoria.h"
#include "engine/ortogonale.h"
#include "supporto_colonne.h"

using namespace test_colonne;

namespace {

// The greedy cover done the plain way, with the subset-key set: every step re-counts
// every unselected column and keeps the first with the most new subsets.
std::vector<Colonna> grezzoPiano(const std::vector<Colonna>& condizionate, int h)
{
    Sistema s;
    impostaCondizionate(s, condizionate);
    // Only this copy is sorted for counting. The picks are taken from condizionate, so a column
    // comes out with its numbers in the order it came in.
    InsiemeColonne ordinate = s.ColonneCondizionate;
    for (int32_t c = 1; c <= ordinate.colonne(); ++c) OrdinaColonna(ordinate.colonna(c));
    PreparaTabellaChiavi(s, 262144);
    // One slot more than there are columns, because columns are numbered from 1 here; slot 0 is
    // not used.
    std::vector<bool> scelta(condizionate.size() + 1, false);
    std::vector<Colonna> ridotte;
    while (true) {
        int32_t b = 0, migliore = 0;
        for (int32_t j = 1; j <= s.NumCondizionate; ++j) {
            if (scelta[static_cast<size_t>(j)]) continue;
            const int32_t n = ContaSottoinsiemiNuovi(s, ordinate, j, h);
            // The strict comparison keeps the lowest index among equal counts: with 10, 10 and 4
            // new subsets, column 1 wins. The heap key in lazyConHeap gives the same rule.
            if (n > migliore) {
                b = j;
                migliore = n;
            }
        }
        // No open column brings a new subset, so the key set already holds all of them and the
        // cover is complete.
        if (b == 0 || migliore == 0) break;
        scelta[static_cast<size_t>(b)] = true;
        ridotte.push_back(condizionate[static_cast<size_t>(b - 1)]);
        // This changes the counts of the next round: columns that share subsets with b now bring
        // fewer new ones, which is why a count from an earlier round cannot simply be reused.
        InserisciSottoinsiemi(s, ordinate, b, h);
    }
    return ridotte;
}

// One report of the accurate reduction: bar value, examined column, kept count.
using Rapporto = std::array<int64_t, 3>;

class ProgressoCompleto : public Progresso {
public:
    // Holds repeats of the same bar value too, so two runs can be compared report by report.
    std::vector<Rapporto> rapporti;
    bool avanza(int64_t v, int64_t e, int64_t a) override
    {
        rapporti.push_back({v, e, a});
        return true;
    }
};

// The lazy greedy done over a heap of (count, index) keys with the public key-set
// calls: the order of its re-counts, so its reports, are the ones the reduction
// must give, and its key set the one the reduction must leave.
struct LazyConHeap {
    std::vector<Colonna> ridotte;
    std::vector<Rapporto> rapporti;
    // The system used for counting is handed back because its TabellaChiavi and NumeroChiavi are
    // compared with those the reduction leaves.
    Sistema chiavi;
};

LazyConHeap lazyConHeap(const std::vector<Colonna>& condizionate, int h)
{
    LazyConHeap out;
    Sistema& s = out.chiavi;
    impostaCondizionate(s, condizionate);
    InsiemeColonne ordinate = s.ColonneCondizionate;
    const int32_t e = ordinate.colonne();
    for (int32_t c = 1; c <= e; ++c) {
        OrdinaColonna(ordinate.colonna(c));
        if (c % 1000 == 0) out.rapporti.push_back({0, c, 0});  // one report every thousand sorted columns
    }
    // The starting size matters to the comparison of TabellaChiavi: two tables of different size
    // are unequal even when they hold the same keys.
    PreparaTabellaChiavi(s, 262144);
    const double stima = StimaOrtogonaleAccurata(e, h);
    // The count fills the high 32 bits and the reversed index the low ones, so a larger count wins
    // and, between equal counts, the lower column. For example chiave(4, 2) ends in 0xFFFFFFFD and
    // beats chiave(4, 5), which ends in 0xFFFFFFFA.
    auto chiave = [](int64_t nuovi, int32_t c) { return (static_cast<uint64_t>(nuovi) << 32) | (0xFFFFFFFFu - static_cast<uint32_t>(c)); };
    std::vector<uint64_t> heap;
    // A column of five different numbers has C(5, h) subsets, so this start is an upper bound of
    // its real count, for example 10 for h = 2. All keys begin with equal counts, hence column 1
    // is on top.
    for (int32_t c = 1; c <= e; ++c) heap.push_back(chiave(comb::binomiale(5, h), c));
    std::make_heap(heap.begin(), heap.end());
    int64_t m = 0, ricontati = 0, barra = 0;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        // Undoes the reversal made by chiave to get the column number back.
        const auto c = static_cast<int32_t>(0xFFFFFFFFu - static_cast<uint32_t>(heap.back() & 0xFFFFFFFFu));
        heap.pop_back();
        // Stored counts go stale as subsets are inserted, but a count can only fall, so a stored
        // one is never too low.
        const int32_t nuovi = ContaSottoinsiemiNuovi(s, ordinate, c, h);
        // If the fresh count still beats the top of the heap, which is an upper bound for the
        // rest, no other column can do better and this one is taken without re-counting the
        // others. Keys differ in the index, so a tie cannot occur. A count of zero meets neither
        // branch and the column leaves the heap for good.
        if (nuovi > 0 && (heap.empty() || chiave(nuovi, c) > heap.front())) {
            ++m;
            out.ridotte.push_back(condizionate[static_cast<size_t>(c - 1)]);
            InserisciSottoinsiemi(s, ordinate, c, h);
            // The estimate can be lower than the number of columns finally kept, so the share is
            // capped at 100. With m = 3 and an estimate of 7 the bar is 42.
            barra = std::max<int64_t>(barra, static_cast<int64_t>(std::min(100.0, std::nearbyint(m / stima * 99.0))));
            out.rapporti.push_back({barra, c, m});
        } else if (nuovi > 0) {
            heap.push_back(chiave(nuovi, c));
            std::push_heap(heap.begin(), heap.end());
        }
        // Comes after the decision, so when the thousandth re-count accepts a column two reports
        // follow each other with the same values.
        if (++ricontati % 1000 == 0) out.rapporti.push_back({barra, c, m});
    }
    // Closes the bar at 100 even when fewer columns were kept than estimated.
    out.rapporti.push_back({100, e, m});
    return out;
}

// Answers "stop" at the first report that counts `scelte` accepted columns.
class FermaDopoScelte : public Progresso {
public:
    explicit FermaDopoScelte(int64_t scelte) : scelte_(scelte) {}
    // The reports given while sorting carry zero accepted columns and therefore do not stop a run
    // that waits for one or more.
    bool avanza(int64_t, int64_t, int64_t accettate) override { return accettate < scelte_; }

private:
    int64_t scelte_;
};

Sistema sistemaCon(const std::vector<Colonna>& condizionate)
{
    Sistema s;
    s.inizializza();
    impostaCondizionate(s, condizionate);
    return s;
}

}  // namespace

TEST(OrtogonaleAccurata, EsempioDiTreColonne)
{
    // The first and third columns have ten new pairs each. Once the first is kept, the second is
    // left with the four pairs that contain 6, while the third still has ten and overtakes it.
    Sistema s = sistemaCon({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {6, 7, 8, 9, 10}});
    ProgressoRegistrato p;
    ASSERT_TRUE(RiduzioneOrtogonaleAccurata(s, 3, p).ok());  // h = 2
    EXPECT_EQ(leggi(s.ColonneRidotte),
              (std::vector<Colonna>{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {1, 2, 3, 4, 6}}));
}

TEST(OrtogonaleAccurata, UnaSolaColonnaELaBarraFinisceACento)
{
    Sistema s = sistemaCon({{4, 9, 17, 30, 41}});
    ProgressoRegistrato p;
    ASSERT_TRUE(RiduzioneOrtogonaleAccurata(s, 2, p).ok());
    EXPECT_EQ(leggi(s.ColonneRidotte), (std::vector<Colonna>{{4, 9, 17, 30, 41}}));
    EXPECT_EQ(p.massimi, (std::vector<int64_t>{100}));
    ASSERT_FALSE(p.valori.empty());
    EXPECT_EQ(p.valori.back(), 100);
}

TEST(OrtogonaleAccurata, NessunaColonnaNonCambiaNulla)
{
    Sistema s = sistemaCon({});
    const int16_t vecchia[5] = {1, 2, 3, 4, 5};
    // A leftover column and a stored key make any change visible. Empty input must leave both
    // alone and send no report, unlike failing input, which clears the reduced columns.
    s.ColonneRidotte.aggiungi(vecchia, 5);
    PreparaTabellaChiavi(s, 8);
    InserisciChiave(s, 77);
    ProgressoRegistrato p;
    EXPECT_TRUE(RiduzioneOrtogonaleAccurata(s, 3, p).ok());
    EXPECT_EQ(leggi(s.ColonneRidotte), (std::vector<Colonna>{{1, 2, 3, 4, 5}}));
    EXPECT_EQ(s.NumeroChiavi, 1);
    EXPECT_TRUE(p.valori.empty());
}

TEST(OrtogonaleAccurata, Stima)
{
    struct Caso { int32_t e; int h; int32_t stima; };
    // The smallest inputs give 1 and not 0. The estimate divides the kept count in the bar, and a
    // zero there would send the bar to 100 at the first kept column.
    for (Caso c : {Caso{10000, 3, 60}, {2500, 2, 7}, {100, 3, 1}, {1000000, 4, 18000}, {10000, 1, 6}, {3, 4, 1},
                   {40, 4, 3}})
        EXPECT_EQ(StimaOrtogonaleAccurata(c.e, c.h), c.stima) << c.e << " " << c.h;
}

TEST(OrtogonaleAccurata, ColonnaNonOrdinataCopiataNelSuoOrdine)
{
    // Both systems describe the same sets of numbers. The second column shares only the number 6
    // with the first, so it keeps its ten pairs and goes ahead of the third, which has four left.
    Sistema disordinato = sistemaCon({{1, 2, 3, 4, 6}, {9, 5, 7, 8, 6}, {1, 2, 3, 4, 5}});
    Sistema ordinato = sistemaCon({{1, 2, 3, 4, 6}, {5, 6, 7, 8, 9}, {1, 2, 3, 4, 5}});
    ProgressoMuto p;
    ASSERT_TRUE(RiduzioneOrtogonaleAccurata(disordinato, 3, p).ok());
    ASSERT_TRUE(RiduzioneOrtogonaleAccurata(ordinato, 3, p).ok());
    EXPECT_EQ(leggi(disordinato.ColonneRidotte),
              (std::vector<Colonna>{{1, 2, 3, 4, 6}, {9, 5, 7, 8, 6}, {1, 2, 3, 4, 5}}));
    EXPECT_EQ(leggi(ordinato.ColonneRidotte), (std::vector<Colonna>{{1, 2, 3, 4, 6}, {5, 6, 7, 8, 9}, {1, 2, 3, 4, 5}}));
}

TEST(OrtogonaleAccurata, UgualeAlGreedyPianoECopreTutto)
{
    std::mt19937 rng(20240611);
    for (int prova = 0; prova < 24; ++prova) {
        // h runs through 1 to 4 while the quota changes every third run, so in 24 runs each h
        // meets both quotas. The argument 5 - h below turns h back into what the reduction
        // expects.
        const int h = 1 + prova % 4;
        const int n = 8 + prova % 5;
        const auto condizionate = casuali(rng, n, prova % 3 == 0 ? 1.0 : 0.35);
        Sistema s = sistemaCon(condizionate);
        ProgressoMuto p;
        ASSERT_TRUE(RiduzioneOrtogonaleAccurata(s, 5 - h, p).ok());
        const auto ridotte = leggi(s.ColonneRidotte);
        EXPECT_EQ(ridotte, grezzoPiano(condizionate, h)) << "prova " << prova;
        EXPECT_TRUE(coperturaOrtogonale(condizionate, ridotte, h)) << "prova " << prova;
        // The key set stays filled: every h-subset of the conditioned columns, once.
        std::set<uint64_t> distinti;
        for (const auto& c : condizionate)
            for (int bits = 0; bits < 32; ++bits)
                if (std::popcount(static_cast<unsigned>(bits)) == h) {
                    // One bit for each number makes the mask independent of the order in which the
                    // subset is met, so a subset shared by several columns enters the set once.
                    uint64_t m = 0;
                    for (int i = 0; i < 5; ++i)
                        if (bits & (1 << i)) m |= uint64_t{1} << c[static_cast<size_t>(i)];
                    distinti.insert(m);
                }
        EXPECT_EQ(static_cast<size_t>(s.NumeroChiavi), distinti.size()) << "prova " << prova;
        EXPECT_EQ(s.TabellaChiavi.size(), 262144u);
    }
}

TEST(OrtogonaleAccurata, InterruzioneTieneSoloLeColonneScelte)
{
    // The report while sorting comes at column 1000 and the next one would be at 2000, beyond the
    // 1,287 columns.
    const auto condizionate = integrale(daUnoA(13));  // 1,287 columns: one report while sorting
    Sistema completo = sistemaCon(condizionate);
    ProgressoMuto muto;
    ASSERT_TRUE(RiduzioneOrtogonaleAccurata(completo, 2, muto).ok());
    const auto tutte = leggi(completo.ColonneRidotte);

    // Stop while sorting (report 1, at column 1000): nothing kept.
    {
        Sistema s = sistemaCon(condizionate);
        const int16_t vecchia[5] = {1, 2, 3, 4, 5};
        s.ColonneRidotte.aggiungi(vecchia, 5);
        ProgressoRegistrato p(1);
        EXPECT_EQ(RiduzioneOrtogonaleAccurata(s, 2, p).esito, Esito::Interrotto);
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
        EXPECT_TRUE(s.Interrompi);
    }
    // Stop at the report that follows the third selection: the first three columns of
    // a full run are kept.
    {
        Sistema s = sistemaCon(condizionate);
        // The report comes after the column has been stored, so the third selection is part of
        // what remains.
        FermaDopoScelte p(3);
        EXPECT_EQ(RiduzioneOrtogonaleAccurata(s, 2, p).esito, Esito::Interrotto);
        EXPECT_EQ(leggi(s.ColonneRidotte), std::vector<Colonna>(tutte.begin(), tutte.begin() + 3));
    }
}

TEST(OrtogonaleAccurata, LaBarraNonTornaIndietro)
{
    std::mt19937 rng(7);
    Sistema s = sistemaCon(casuali(rng, 12, 0.5));
    ProgressoRegistrato p;
    ASSERT_TRUE(RiduzioneOrtogonaleAccurata(s, 1, p).ok());
    ASSERT_FALSE(p.valori.empty());
    EXPECT_TRUE(std::is_sorted(p.valori.begin(), p.valori.end()));
    EXPECT_LE(p.valori.back(), 100);
    EXPECT_EQ(p.valori.back(), 100);
}

TEST(OrtogonaleAccurata, FallimentiSvuotanoLeRidotte)
{
    struct Caso { const char* nome; int x; std::vector<Colonna> colonne; int32_t numCondizionate; };
    // Each case is refused before anything is kept. The first one reaches h = 5 through the
    // argument 0.
    const std::vector<Caso> casi = {
        {"h = 5", 0, {{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}, 2},
        {"numero ripetuto", 2, {{1, 2, 3, 4, 5}, {2, 2, 4, 5, 6}}, 2},
        {"numero fuori campo", 2, {{1, 2, 3, 4, 5}, {0, 2, 4, 5, 6}}, 2},
        {"numero oltre 55", 2, {{1, 2, 3, 4, 56}}, 1},
        {"conteggio oltre le colonne", 2, {{1, 2, 3, 4, 5}}, 5},
    };
    for (const auto& c : casi) {
        Sistema s = sistemaCon(c.colonne);
        // Overrides the count set by sistemaCon. Only the last case makes it differ from the real
        // number of columns: five announced, one present.
        s.NumCondizionate = c.numCondizionate;
        const int16_t vecchia[5] = {7, 8, 9, 10, 11};
        s.ColonneRidotte.aggiungi(vecchia, 5);
        ProgressoMuto p;
        const Risultato r = RiduzioneOrtogonaleAccurata(s, c.x, p);
        EXPECT_EQ(r.esito, Esito::Fallito) << c.nome;
        EXPECT_FALSE(r.descrizione.empty()) << c.nome;
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0) << c.nome;
        // A failure is not a stop, so the flag that marks an interruption stays down.
        EXPECT_FALSE(s.Interrompi) << c.nome;
    }
}

TEST(CompletaOrtogonale, DaNessunaColonnaCopreOgniSottoinsieme)
{
    std::mt19937 rng(99);
    for (int prova = 0; prova < 12; ++prova) {
        // Here g is the size of the subsets to cover, 2 to 4, and goes to the coverage check
        // unchanged.
        const int g = 2 + prova % 3;
        const auto condizionate = casuali(rng, 9 + prova % 4, 0.3);
        Sistema s = sistemaCon(condizionate);
        ProgressoMuto p;
        ASSERT_TRUE(CompletaOrtogonale(s, g, p).ok());
        const auto ridotte = leggi(s.ColonneRidotte);
        EXPECT_TRUE(coperturaOrtogonale(condizionate, ridotte, g)) << prova;
        // Every reduced column is a conditioned one, appended in conditioned order.
        size_t da = 0;
        for (const auto& r : ridotte) {
            // The search starts after the previous match, so a column out of order, or one that
            // appears more often than among the conditioned ones, ends at end() and fails.
            auto it = std::find(condizionate.begin() + static_cast<std::ptrdiff_t>(da), condizionate.end(), r);
            ASSERT_NE(it, condizionate.end());
            da = static_cast<size_t>(it - condizionate.begin()) + 1;
        }
    }
}

TEST(CompletaOrtogonale, AggiungeAlPrimoSottoinsiemeNonTenuto)
{
    // The start holds no pair of the second and third columns; the first column is
    // held whole, the third holds only pairs of the second once that is added.
    Sistema s = sistemaCon({{1, 2, 3, 4, 5}, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 15}, {10, 11, 12, 13, 14}});
    const int16_t inizio[5] = {1, 2, 3, 4, 5};
    s.ColonneRidotte.aggiungi(inizio, 5);
    ProgressoMuto p;
    // The third column still brings the four pairs with 15 and is appended. The fourth repeats the
    // second, has no new pair and is left out.
    ASSERT_TRUE(CompletaOrtogonale(s, 2, p).ok());
    EXPECT_EQ(leggi(s.ColonneRidotte),
              (std::vector<Colonna>{{1, 2, 3, 4, 5}, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 15}}));
}

TEST(CompletaOrtogonale, AvanzamentoEInterruzione)
{
    const auto condizionate = integrale(daUnoA(10));  // 252 columns
    std::vector<Colonna> tutte;
    {
        Sistema s = sistemaCon(condizionate);
        ProgressoRegistrato p;
        ASSERT_TRUE(CompletaOrtogonale(s, 4, p).ok());
        EXPECT_EQ(p.massimi, (std::vector<int64_t>{252}));
        // Reports come at every hundredth column and there is no closing one: the last value is
        // 200, although the maximum is 252.
        EXPECT_EQ(p.valori, (std::vector<int64_t>{100, 200}));
        tutte = leggi(s.ColonneRidotte);
    }
    {
        // The stop comes at the 100th column, before its test: what columns 1..99
        // appended stays.
        Sistema s = sistemaCon(condizionate);
        ProgressoRegistrato p(1);
        EXPECT_EQ(CompletaOrtogonale(s, 4, p).esito, Esito::Interrotto);
        EXPECT_TRUE(s.Interrompi);
        std::vector<Colonna> attese;
        for (const auto& r : tutte)
            if (std::find(condizionate.begin(), condizionate.end(), r) - condizionate.begin() < 99) attese.push_back(r);
        // Whether a column is appended depends only on those before it, so the interrupted result
        // is the full one cut at that point. Index 98, counted from zero, is column 99.
        EXPECT_EQ(leggi(s.ColonneRidotte), attese);
        // Makes sure the stop cut something off; otherwise the comparison above would prove
        // little.
        EXPECT_LT(attese.size(), tutte.size());
    }
}

TEST(CompletaOrtogonale, GaranziaOColonneNonValide)
{
    for (int g : {0, 5}) {
        Sistema s = sistemaCon({{1, 2, 3, 4, 5}});
        // Passes five values starting at the second position of the column, since the numbers of a
        // stored column sit at positions 1 to 5.
        s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(1) + 1, 5);
        ProgressoMuto p;
        EXPECT_EQ(CompletaOrtogonale(s, g, p).esito, Esito::Fallito) << g;
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
    }
    // The guarantee is valid here, so the failure has to come from the repeated 3 in the second
    // column.
    Sistema s = sistemaCon({{1, 2, 3, 4, 5}, {3, 3, 4, 5, 6}});
    ProgressoMuto p;
    EXPECT_EQ(CompletaOrtogonale(s, 2, p).esito, Esito::Fallito);
    EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
}

TEST(OrtogonaleAccurata, UgualeAlLazyConHeapInColonneRapportiEChiavi)
{
    // Many columns with equal counts, several thousand re-counts (reports every
    // thousand) and, for h = 1, candidates that fall to every lower count.
    std::mt19937 rng(55);
    struct Caso { int n; double quota; int h; };
    for (Caso c : {Caso{14, 1.0, 2}, {14, 1.0, 4}, {16, 0.4, 3}, {17, 0.25, 4}, {18, 0.2, 1}, {15, 0.6, 2},
                   {20, 0.1, 3}}) {
        const auto condizionate = casuali(rng, c.n, c.quota);
        Sistema s = sistemaCon(condizionate);
        ProgressoCompleto p;
        ASSERT_TRUE(RiduzioneOrtogonaleAccurata(s, 5 - c.h, p).ok());
        const LazyConHeap atteso = lazyConHeap(condizionate, c.h);
        const std::string caso = std::to_string(c.n) + " numeri, h = " + std::to_string(c.h);
        EXPECT_EQ(leggi(s.ColonneRidotte), atteso.ridotte) << caso;
        EXPECT_EQ(p.rapporti, atteso.rapporti) << caso;
        // Compared element by element, which is stricter than the number of keys alone.
        EXPECT_EQ(s.TabellaChiavi, atteso.chiavi.TabellaChiavi) << caso;
        EXPECT_EQ(s.NumeroChiavi, atteso.chiavi.NumeroChiavi) << caso;
    }
}

TEST(OrtogonaleAccurata, RicontoCheBatteSubitoIlRestoComeNelLazyConHeap)
{
    // A re-counted column that still beats every other candidate is kept at once,
    // not re-counted again: the thousandth re-count, and its report, fall on it.
    const Colonna a{1, 2, 3, 4, 5};
    // The last column, alone at last: four new subsets, nothing else left.
    std::vector<Colonna> ultima(999, a);
    // Re-count 1 keeps the first copy and re-counts 2 to 999 drop the others at zero. Re-count
    // 1000 finds this column with the heap empty, so its acceptance and the periodic report
    // coincide.
    ultima.push_back({1, 2, 3, 4, 6});
    // {1,2,3,4,6} falls to 4, {1,2,3,4,7} to 3; re-counted at 3, {1,2,3,4,6} beats
    // {1,2,3,4,7} (stored 3, higher index) at the thousandth re-count.
    std::vector<Colonna> pari{a, {1, 2, 3, 4, 6}, {1, 2, 3, 6, 7}, {1, 2, 3, 4, 7}};
    // Re-counts 1 to 4 keep the first column, put the second back at 4, keep the third and put the
    // fourth back at 3. The 995 copies take re-counts 5 to 999, which brings the second column up
    // again exactly at 1000.
    pari.insert(pari.end(), 995, a);
    for (const auto& condizionate : {ultima, pari}) {
        Sistema s = sistemaCon(condizionate);
        ProgressoCompleto p;
        ASSERT_TRUE(RiduzioneOrtogonaleAccurata(s, 1, p).ok());
        const LazyConHeap atteso = lazyConHeap(condizionate, 4);
        EXPECT_EQ(leggi(s.ColonneRidotte), atteso.ridotte);
        EXPECT_EQ(p.rapporti, atteso.rapporti);
    }
}
