/*
 * Tests the hash set of subset keys that lives inside Sistema: its sizing, growth, insertion and
 * lookup, and the counting of a column's subsets not yet in it. PreparaTabellaChiavi has to run
 * first, since it sets the table, mask, threshold and key count that the other calls share. A slot
 * of 0 is empty, a collision moves on to the next slot, and the set doubles when an insertion
 * finds the threshold reached.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/chiavi.h"
#include "engine/combinatoria.h"
#include "supporto_colonne.h"

using namespace test_colonne;

TEST(Chiavi, PreparaTabellaDimensioni)
{
    // Slots are a power of two, at least 1, and the mask is slots - 1. The thresholds agree with
    // 65% of the slots rounded to the nearest: 8 gives 5.2, so 5; 262144 gives 170393.6, so
    // 170394; 1 gives 0.65, so 1.
    struct Caso { int32_t richiesti; size_t slot; int32_t maschera; int32_t soglia; };
    for (Caso c : {Caso{0, 1, 0, 1}, {1, 1, 0, 1}, {5, 8, 7, 5}, {262144, 262144, 262143, 170394}}) {
        Sistema s;
        // A leftover count shows that preparing the table also resets it.
        s.NumeroChiavi = 99;
        PreparaTabellaChiavi(s, c.richiesti);
        EXPECT_EQ(s.TabellaChiavi.size(), c.slot) << c.richiesti;
        EXPECT_EQ(s.MascheraChiavi, c.maschera) << c.richiesti;
        EXPECT_EQ(s.SogliaEspansione, c.soglia) << c.richiesti;
        EXPECT_EQ(s.NumeroChiavi, 0);
        EXPECT_TRUE(std::all_of(s.TabellaChiavi.begin(), s.TabellaChiavi.end(), [](int64_t v) { return v == 0; }));
    }
}

TEST(Chiavi, CrescitaDellaTabella)
{
    Sistema s;
    PreparaTabellaChiavi(s, 262144);
    EspandiTabellaChiavi(s);
    EXPECT_EQ(s.MascheraChiavi, 524287);
    // 65% of 524288 is 340787.2; after the next doubling, 65% of 1048576 is 681574.4.
    EXPECT_EQ(s.SogliaEspansione, 340787);
    EspandiTabellaChiavi(s);
    EXPECT_EQ(s.MascheraChiavi, 1048575);
    EXPECT_EQ(s.SogliaEspansione, 681574);
}

TEST(Chiavi, ChiaviEHashDeiSottoinsiemi)
{
    Sistema s;
    PreparaTabellaChiavi(s, 262144);
    InsiemeColonne insieme;
    const int16_t a[5] = {3, 10, 20, 30, 40};
    const int16_t b[5] = {51, 52, 53, 54, 55};
    insieme.aggiungi(a, 5);
    insieme.aggiungi(b, 5);
    // Slot 0 of the index list is unused: the list names positions 1 and 2. The key takes seven
    // bits per number, the first one lowest: 3 + 10 x 128 = 1283.
    const int16_t coppia[3] = {0, 1, 2};
    EXPECT_EQ(ChiaveSottoinsieme(insieme, 1, coppia, 2), 1283);
    EXPECT_EQ(CalcolaHash(s, 1283), 1283);
    const int16_t ultimi[5] = {0, 2, 3, 4, 5};
    EXPECT_EQ(ChiaveSottoinsieme(insieme, 2, ultimi, 4), 116234932);
    // The value agrees with the key xored with itself shifted right by 16, then masked: the low 18
    // bits are 105140, the shifted key is 1773, and 105140 xor 1773 = 105561.
    EXPECT_EQ(CalcolaHash(s, 116234932), 105561);
}

TEST(Chiavi, InserimentoDoppio)
{
    Sistema s;
    PreparaTabellaChiavi(s, 16);
    EXPECT_TRUE(InserisciChiave(s, 1283));
    EXPECT_FALSE(InserisciChiave(s, 1283));
    EXPECT_EQ(s.NumeroChiavi, 1);
    EXPECT_TRUE(EsisteChiave(s, 1283));
    EXPECT_FALSE(EsisteChiave(s, 1284));
}

TEST(Chiavi, LaSestaChiaveRaddoppiaLaTabella)
{
    Sistema s;
    PreparaTabellaChiavi(s, 8);
    const int64_t chiavi[6] = {1283, 7, 15, 116234932, 300, 4242};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(InserisciChiave(s, chiavi[i]));
    // Five keys reach the threshold of 5, but growth waits for the next insertion.
    EXPECT_EQ(s.TabellaChiavi.size(), 8u);
    // The threshold test comes before the search: even a key already present grows it.
    EXPECT_FALSE(InserisciChiave(s, chiavi[0]));
    EXPECT_EQ(s.TabellaChiavi.size(), 16u);
    EXPECT_EQ(s.SogliaEspansione, 10);
    EXPECT_EQ(s.NumeroChiavi, 5);
    EXPECT_TRUE(InserisciChiave(s, chiavi[5]));
    for (int64_t k : chiavi) EXPECT_TRUE(EsisteChiave(s, k)) << k;
}

TEST(Chiavi, LaCollisioneRiparteDalloSlotZero)
{
    Sistema s;
    PreparaTabellaChiavi(s, 8);
    // 7 and 15 both hash to the last slot, 7.
    ASSERT_EQ(CalcolaHash(s, 7), 7);
    ASSERT_EQ(CalcolaHash(s, 15), 7);
    EXPECT_TRUE(InserisciChiave(s, 7));
    EXPECT_TRUE(InserisciChiave(s, 15));
    EXPECT_EQ(s.TabellaChiavi[7], 7);
    EXPECT_EQ(s.TabellaChiavi[0], 15);
    EXPECT_TRUE(EsisteChiave(s, 7));
    EXPECT_TRUE(EsisteChiave(s, 15));
    // 23 also hashes to 7. The search passes 7 in slot 7 and 15 in slot 0, then ends at the empty
    // slot 1.
    EXPECT_FALSE(EsisteChiave(s, 23));
}

TEST(Chiavi, TabellaPienaNonBloccaLaRicerca)
{
    // With one slot the first key fills the table: a search for another key ends.
    Sistema s;
    PreparaTabellaChiavi(s, 1);
    EXPECT_TRUE(InserisciChiave(s, 5));
    EXPECT_FALSE(EsisteChiave(s, 6));
    // The one key present already meets the threshold of 1, so the table grows before 6 is placed.
    EXPECT_TRUE(InserisciChiave(s, 6));
    EXPECT_TRUE(EsisteChiave(s, 5));
    EXPECT_TRUE(EsisteChiave(s, 6));
}

TEST(Chiavi, ContaSottoinsiemiNuovi)
{
    InsiemeColonne insieme;
    const int16_t col[5] = {1, 2, 3, 4, 5};
    const int16_t altra[5] = {1, 2, 3, 4, 6};
    insieme.aggiungi(col, 5);
    insieme.aggiungi(altra, 5);
    // Sizes 0 and 6 lie outside 1 to 5 and must count and insert nothing.
    for (int k = 0; k <= 6; ++k) {
        Sistema s;
        PreparaTabellaChiavi(s, 262144);
        const int32_t attesi = (k >= 1 && k <= 5) ? static_cast<int32_t>(comb::binomiale(5, k)) : 0;
        EXPECT_EQ(ContaSottoinsiemiNuovi(s, insieme, 1, k), attesi) << k;
        InserisciSottoinsiemi(s, insieme, 1, k);
        EXPECT_EQ(s.NumeroChiavi, attesi) << k;
        EXPECT_EQ(ContaSottoinsiemiNuovi(s, insieme, 1, k), 0) << k;
        // The other column shares C(4,k) subsets with the first.
        if (k >= 1 && k <= 5) {
            // For k = 2 the second column has 10 pairs, 6 of them within {1,2,3,4}, so 4 are new.
            EXPECT_EQ(ContaSottoinsiemiNuovi(s, insieme, 2, k), attesi - comb::binomiale(4, k)) << k;
        }
    }
}

TEST(Chiavi, InserimentoVeloceUgualeAInserisciChiave)
{
    // Random keys with repeats from small and clustered ranges, so that probe runs
    // wrap to slot 0 and the set grows several times: slot for slot the same set.
    std::mt19937 rng(2026);
    // Keys are drawn from da to a, both included, starting at 1 or above because 0 marks an empty
    // slot.
    struct Caso { int32_t slot; int quante; int64_t da; int64_t a; };
    for (Caso c : {Caso{1, 40, 1, 60}, {8, 300, 1, 500}, {16, 2000, 65530, 66600}, {64, 5000, 1, 1 << 28},
                   {262144, 200000, 1, 2000000}}) {
        Sistema lento, veloce;
        PreparaTabellaChiavi(lento, c.slot);
        PreparaTabellaChiavi(veloce, c.slot);
        InserimentoChiavi inserimento(veloce);
        std::uniform_int_distribution<int64_t> chiave(c.da, c.a);
        for (int i = 0; i < c.quante; ++i) {
            const int64_t k = chiave(rng);
            // This has to be asked before the insertion, which would make every key look present.
            // The fast path relies on the answer and is called for repeats too, since a repeat can
            // also trigger growth.
            const bool nuova = !EsisteChiave(lento, k);
            EXPECT_EQ(InserisciChiave(lento, k), nuova);
            inserimento.inserisci(k, nuova);
        }
        // Makes sure that the case really went through growth.
        EXPECT_GT(lento.TabellaChiavi.size(), static_cast<size_t>(c.slot)) << c.slot;
        EXPECT_EQ(veloce.TabellaChiavi, lento.TabellaChiavi) << c.slot;
        EXPECT_EQ(veloce.NumeroChiavi, lento.NumeroChiavi) << c.slot;
        EXPECT_EQ(veloce.MascheraChiavi, lento.MascheraChiavi) << c.slot;
        EXPECT_EQ(veloce.SogliaEspansione, lento.SogliaEspansione) << c.slot;
    }
}
