/*
 * Tests the generation of all k-combinations of a forecast and their packing into five-number
 * columns that cover every t-combination. GeneraCombinazioni writes into ColonneCondizionate, and
 * SviluppaRidotto reads them from there and fills ColonneRidotte, so the first has to run with the
 * same t before the second. Small cases are compared with literal columns, larger ones through
 * column counts and a coverage check.
 */
#include <gtest/gtest.h>

#include "engine/combinatoria.h"
#include "engine/combinazioni.h"
#include "supporto_colonne.h"

using namespace test_colonne;

namespace {

// CalcolaColonneIntegrali comes last, once the forecast it has to count is in place.
Sistema sistemaConPronostico(const std::vector<int>& numeri)
{
    Sistema s;
    s.inizializza();
    impostaPronostico(s, numeri);
    CalcolaColonneIntegrali(s);
    return s;
}

// The reduced development as the dialog runs it: the t-combinations, then the packing.
std::vector<Colonna> sviluppoRidotto(const std::vector<int>& numeri, int t)
{
    Sistema s = sistemaConPronostico(numeri);
    ProgressoMuto p;
    EXPECT_TRUE(GeneraCombinazioni(s, t, p).ok());
    EXPECT_TRUE(SviluppaRidotto(s, t, p).ok());
    return leggi(s.ColonneRidotte);
}

// Every reduced column holds five distinct numbers ascending, and every t-combination
// of the forecast lies inside one of them.
void verificaProprieta(const std::vector<int>& numeri, int t, const std::vector<Colonna>& colonne)
{
    // Instead of searching the columns for each combination, this collects every t-subset the
    // columns contain as a bit mask, removes duplicates and compares the count with C(N,t). That
    // keeps the check affordable for 55 numbers, where t = 4 gives 164,151 columns.
    std::vector<uint64_t> sottoinsiemi;
    // Ten is the largest number of t-subsets in one column, C(5,2) = C(5,3).
    sottoinsiemi.reserve(colonne.size() * 10);
    for (const auto& c : colonne) {
        // ASSERT returns from this helper only, not from the test that called it, and needs the
        // helper to return void.
        ASSERT_TRUE(std::is_sorted(c.begin(), c.end()) && std::adjacent_find(c.begin(), c.end()) == c.end())
            << "N = " << numeri.size() << " t = " << t;
        for (int bits = 0; bits < 32; ++bits)
            if (std::popcount(static_cast<unsigned>(bits)) == t) {
                uint64_t m = 0;
                for (int i = 0; i < 5; ++i)
                    if (bits & (1 << i)) m |= uint64_t{1} << c[static_cast<size_t>(i)];
                sottoinsiemi.push_back(m);
            }
    }
    std::sort(sottoinsiemi.begin(), sottoinsiemi.end());
    sottoinsiemi.erase(std::unique(sottoinsiemi.begin(), sottoinsiemi.end()), sottoinsiemi.end());
    // The forecast's t-combinations are all covered exactly when their number equals the
    // number of distinct t-subsets of the columns that use forecast numbers only.
    uint64_t pronostico = 0;
    for (int v : numeri) pronostico |= uint64_t{1} << v;
    size_t dentro = 0;
    // A subset with a number outside the forecast is left out of the count, so it cannot make up
    // for a combination that is not covered.
    for (uint64_t m : sottoinsiemi) dentro += (m & ~pronostico) == 0;
    EXPECT_EQ(static_cast<int64_t>(dentro), comb::binomiale(static_cast<int>(numeri.size()), t))
        << "N = " << numeri.size() << " t = " << t;
}

}  // namespace

TEST(GeneraCombinazioni, OttoNumeriDannoCinquantaseiColonne)
{
    Sistema s = sistemaConPronostico({3, 7, 12, 20, 33, 41, 50, 55});
    ProgressoRegistrato p;
    ASSERT_TRUE(GeneraCombinazioni(s, 5, p).ok());
    EXPECT_EQ(s.NumCondizionate, 56);
    EXPECT_EQ(s.ColonneCondizionate.colonne(), 56);
    const auto colonne = leggi(s.ColonneCondizionate);
    EXPECT_EQ(colonne.front(), (Colonna{3, 7, 12, 20, 33}));
    EXPECT_EQ(colonne.back(), (Colonna{20, 33, 41, 50, 55}));
    EXPECT_EQ(colonne, integrale({3, 7, 12, 20, 33, 41, 50, 55}));
    // One report per value of the first index, before its columns; then the maximum.
    EXPECT_EQ(p.massimi, (std::vector<int64_t>{56}));
    // The groups starting with 3, 7, 12 and 20 hold C(7,4) = 35, C(6,4) = 15, C(5,4) = 5 and 1
    // columns, so the running totals before them are 0, 35, 50 and 55.
    EXPECT_EQ(p.valori, (std::vector<int64_t>{0, 35, 50, 55, 56}));
    EXPECT_EQ(s.NumEsaminate, 0);
}

TEST(GeneraCombinazioni, OgniDimensioneInOrdineLessicografico)
{
    for (int n : {1, 4, 5, 9, 13})
        for (int k = 1; k <= 5; ++k) {
            Sistema s = sistemaConPronostico(daUnoA(n));
            ProgressoRegistrato p;
            ASSERT_TRUE(GeneraCombinazioni(s, k, p).ok());
            // When k exceeds n the binomial is 0, so these cases expect an empty set and still a
            // final report.
            const int64_t attese = comb::binomiale(n, k);
            EXPECT_EQ(s.NumCondizionate, attese) << n << " " << k;
            EXPECT_EQ(s.ColonneCondizionate.colonne(), attese) << n << " " << k;
            ASSERT_FALSE(p.valori.empty());
            EXPECT_EQ(p.valori.back(), attese);  // the bar ends at its maximum
            // Strictly ascending inside each column and from column to column; the
            // positions above k (and position 0) hold 0.
            std::vector<std::vector<int>> righe;
            for (int32_t c = 1; c <= s.NumCondizionate; ++c) {
                std::vector<int> r;
                for (int i = 1; i <= k; ++i) r.push_back(s.ColonneCondizionate(i, c));
                // The search is for a neighbouring pair that is equal or falling; finding none
                // proves strict ascent. The same test on whole columns below relies on vectors
                // comparing lexicographically.
                EXPECT_TRUE(std::adjacent_find(r.begin(), r.end(), std::greater_equal<int>()) == r.end());
                for (int i = k + 1; i <= 5; ++i) EXPECT_EQ(s.ColonneCondizionate(i, c), 0);
                EXPECT_EQ(s.ColonneCondizionate(0, c), 0);
                righe.push_back(r);
            }
            EXPECT_TRUE(std::adjacent_find(righe.begin(), righe.end(), std::greater_equal<>()) == righe.end());
        }
}

TEST(GeneraCombinazioni, PiuNumeriDelPronosticoNonScriveNulla)
{
    Sistema s = sistemaConPronostico({4, 8, 15});
    // A stale counter shows that a run producing no columns still resets it to 0.
    s.NumCondizionate = 7;
    ProgressoRegistrato p;
    ASSERT_TRUE(GeneraCombinazioni(s, 5, p).ok());
    EXPECT_EQ(s.NumCondizionate, 0);
    EXPECT_EQ(s.ColonneCondizionate.colonne(), 0);
    EXPECT_EQ(p.valori, (std::vector<int64_t>{0}));
}

TEST(GeneraCombinazioni, InterruzioneTieneGruppiInteri)
{
    // Forecast of 10, k = 3: groups of C(9,2) = 36 and C(8,2) = 28 columns for the first
    // index 1 and 2. The third report (before the group of 3) stops.
    Sistema s = sistemaConPronostico(daUnoA(10));
    ProgressoRegistrato p(3);
    EXPECT_EQ(GeneraCombinazioni(s, 3, p).esito, Esito::Interrotto);
    EXPECT_EQ(s.NumCondizionate, 64);
    EXPECT_EQ(s.ColonneCondizionate.colonne(), 64);
    // The last column kept starts with 2, so the stop fell between groups and not inside one.
    EXPECT_EQ(s.ColonneCondizionate(1, 64), 2);
    EXPECT_TRUE(s.Interrompi);
}

TEST(GeneraCombinazioni, DimensioneNonValida)
{
    for (int k : {0, 6}) {
        Sistema s = sistemaConPronostico(daUnoA(8));
        impostaCondizionate(s, {{1, 2, 3, 4, 5}});
        ProgressoMuto p;
        EXPECT_EQ(GeneraCombinazioni(s, k, p).esito, Esito::Fallito) << k;
        // The size is rejected before anything is cleared: the earlier column and its count are
        // still there.
        EXPECT_EQ(s.NumCondizionate, 1);
        EXPECT_EQ(leggi(s.ColonneCondizionate), (std::vector<Colonna>{{1, 2, 3, 4, 5}}));
    }
}

TEST(GeneraCombinazioni, PronosticoOltre55NumeriFallisceSenzaScrivere)
{
    // 56 and 70 numbers: the second is past the binomial table, where the set would be
    // sized at 0 columns.
    for (int n : {56, 70}) {
        Sistema s = sistemaConPronostico(daUnoA(n));
        impostaCondizionate(s, {{1, 2, 3, 4, 5}});
        ProgressoMuto p;
        const Risultato r = GeneraCombinazioni(s, 5, p);
        EXPECT_EQ(r.esito, Esito::Fallito) << n;
        EXPECT_EQ(r.descrizione, "Il pronostico contiene più di 55 numeri.") << n;
        EXPECT_EQ(s.NumCondizionate, 1) << n;
        EXPECT_EQ(leggi(s.ColonneCondizionate), (std::vector<Colonna>{{1, 2, 3, 4, 5}})) << n;
    }
}

TEST(SviluppaRidotto, EsempiSvolti)
{
    // The columns are compared in the order they are produced. With 6 numbers and t = 1 the first
    // column covers 1 to 5, and the second is needed for 6 alone and filled up with the lowest
    // numbers.
    struct Caso { int n; int t; std::vector<Colonna> colonne; };
    const std::vector<Caso> casi = {
        {6, 1, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}}},
        {7, 2, {{1, 2, 3, 4, 5}, {1, 2, 3, 6, 7}, {1, 4, 5, 6, 7}}},
        {6, 2, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}}},
        {11, 1, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {1, 2, 3, 4, 11}}},
        {5, 1, {{1, 2, 3, 4, 5}}},
        {5, 2, {{1, 2, 3, 4, 5}}},
        {5, 3, {{1, 2, 3, 4, 5}}},
        {5, 4, {{1, 2, 3, 4, 5}}},
    };
    for (const auto& c : casi) EXPECT_EQ(sviluppoRidotto(daUnoA(c.n), c.t), c.colonne) << c.n << " " << c.t;

    // Forecast 1..6, t = 4: the five five-number sets of 1..6 that hold 1.
    auto colonne = sviluppoRidotto(daUnoA(6), 4);
    // Sorted first, because for this case the set of columns is fixed but not their order.
    std::sort(colonne.begin(), colonne.end());
    EXPECT_EQ(colonne, (std::vector<Colonna>{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}, {1, 2, 4, 5, 6},
                                             {1, 3, 4, 5, 6}}));
}

TEST(SviluppaRidotto, AltriNumeriSonoMappatiInOrdine)
{
    const std::vector<int> pronostico = {2, 3, 8, 11, 20, 31, 40, 55};
    for (int t = 1; t <= 4; ++t) {
        auto base = sviluppoRidotto(daUnoA(8), t);
        // The packing depends on positions in the forecast, not on the values: the number 3 of the
        // base result becomes the third forecast number, 8, and the column order stays the same.
        for (auto& c : base)
            for (int& v : c) v = pronostico[static_cast<size_t>(v - 1)];
        EXPECT_EQ(sviluppoRidotto(pronostico, t), base) << t;
    }
}

TEST(SviluppaRidotto, TabellaDeiConteggi)
{
    // The array is indexed by t - 1. Exact counts reveal a change in how columns are chosen even
    // when the coverage still holds; for t = 1 they are the smallest possible, such as 55 / 5 =
    // 11.
    struct Caso { int n; std::array<size_t, 4> colonne; };
    for (Caso c : {Caso{10, {2, 8, 26, 89}}, {20, {4, 37, 321, 2224}}, {30, {6, 84, 994, 12909}},
                   {40, {8, 172, 2946, 43644}}, {55, {11, 318, 8037, 164151}}})
        for (int t = 1; t <= 4; ++t) {
            const auto colonne = sviluppoRidotto(daUnoA(c.n), t);
            EXPECT_EQ(colonne.size(), c.colonne[static_cast<size_t>(t - 1)]) << c.n << " " << t;
            verificaProprieta(daUnoA(c.n), t, colonne);
        }
}

TEST(SviluppaRidotto, OgniCombinazioneDentroUnaColonna)
{
    // Starts at 5 because a forecast with fewer numbers cannot fill a column and is refused, as
    // Fallimenti shows.
    for (int n = 5; n <= 55; ++n)
        for (int t = 1; t <= 4; ++t) verificaProprieta(daUnoA(n), t, sviluppoRidotto(daUnoA(n), t));
}

TEST(SviluppaRidotto, ComeIlDialogoPoiLoSviluppoIntegrale)
{
    Sistema s = sistemaConPronostico({5, 9, 14, 22, 23, 30, 41, 47, 52});
    ProgressoRegistrato p;
    ASSERT_TRUE(GeneraCombinazioni(s, 3, p).ok());
    ASSERT_TRUE(SviluppaRidotto(s, 3, p).ok());
    // This overwrites the 3-combinations that the packing has just read, while ColonneRidotte has
    // to survive it. In the other order, the packing would find 5-combinations.
    ASSERT_TRUE(GeneraCombinazioni(s, 5, p).ok());
    EXPECT_EQ(s.NumCondizionate, 126);
    EXPECT_EQ(leggi(s.ColonneCondizionate), integrale({5, 9, 14, 22, 23, 30, 41, 47, 52}));
    EXPECT_EQ(leggi(s.ColonneRidotte).front(), (Colonna{5, 9, 14, 22, 23}));
    // The packing's maximum is the number of 3-combinations, C(9,3) = 84.
    EXPECT_EQ(p.massimi, (std::vector<int64_t>{84, 84, 126}));
}

TEST(SviluppaRidotto, AvanzamentoEInterruzione)
{
    // N = 12, t = 3: 220 combinations, reports at cycles 100 and 200.
    std::vector<Colonna> complete;
    {
        Sistema s = sistemaConPronostico(daUnoA(12));
        ProgressoMuto muto;
        ASSERT_TRUE(GeneraCombinazioni(s, 3, muto).ok());
        ProgressoRegistrato p;
        ASSERT_TRUE(SviluppaRidotto(s, 3, p).ok());
        EXPECT_EQ(p.massimi, (std::vector<int64_t>{220}));
        ASSERT_EQ(p.valori.size(), 2u);
        // The reported values are checked for not going backwards; their exact amounts are left
        // open.
        EXPECT_LE(p.valori[0], p.valori[1]);
        complete = leggi(s.ColonneRidotte);
    }
    Sistema s = sistemaConPronostico(daUnoA(12));
    ProgressoMuto muto;
    ASSERT_TRUE(GeneraCombinazioni(s, 3, muto).ok());
    // The stop comes at the first report, cycle 100 of 220.
    ProgressoRegistrato p(1);
    EXPECT_EQ(SviluppaRidotto(s, 3, p).esito, Esito::Interrotto);
    EXPECT_TRUE(s.Interrompi);
    // Only completed columns stay: the first ones of a full run.
    const auto tenute = leggi(s.ColonneRidotte);
    ASSERT_GE(tenute.size(), 1u);
    ASSERT_LT(tenute.size(), complete.size());
    // The packing is deterministic, so the columns of a stopped run are a prefix of the full
    // run's.
    EXPECT_TRUE(std::equal(tenute.begin(), tenute.end(), complete.begin()));
}

TEST(SviluppaRidotto, Fallimenti)
{
    struct Caso { const char* nome; std::vector<int> pronostico; int t; bool combinazioniGuaste; };
    for (const Caso& c : {Caso{"t = 0", daUnoA(8), 0, false}, Caso{"t = 5", daUnoA(8), 5, false},
                          Caso{"quattro numeri", daUnoA(4), 2, false}, Caso{"pronostico disordinato", {1, 2, 9, 4, 5, 6}, 2, false},
                          Caso{"combinazioni guaste", daUnoA(8), 2, true}}) {
        Sistema s = sistemaConPronostico(c.pronostico);
        ProgressoMuto p;
        // Clamping t generates valid combinations even for the cases t = 0 and t = 5, so the wrong
        // t passed to the packing is the one thing at fault there.
        GeneraCombinazioni(s, std::clamp(c.t, 1, 4), p);
        // The third pair, {1,4}, becomes {1,1}, which is no longer a combination of two distinct
        // numbers.
        if (c.combinazioniGuaste) s.ColonneCondizionate(2, 3) = s.ColonneCondizionate(1, 3);
        const int16_t vecchia[5] = {1, 2, 3, 4, 5};
        s.ColonneRidotte.aggiungi(vecchia, 5);
        EXPECT_EQ(SviluppaRidotto(s, c.t, p).esito, Esito::Fallito) << c.nome;
        // A failed packing also removes the earlier reduced columns, whereas GeneraCombinazioni
        // leaves its set as it was when it refuses its input.
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0) << c.nome;
    }
}
