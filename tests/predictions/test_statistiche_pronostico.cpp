// The archive statistics of the forecast windows over hand-made draws: delays from a
// reference draw, presences before the cut-off, frequencies up to it, and the ranking.
#include <gtest/gtest.h>

#include <map>

#include "engine/sistema.h"
#include "predictions/statistiche_pronostico.h"

using namespace pronostico;

namespace {

const statistiche::Numeri Riempitivo{50, 51, 52, 53, 54};

// `quante` filler draws; then draw p (1-based) gets number x in place of 50.
Estrazioni archivio(int quante, const std::multimap<int, int16_t>& posti = {})
{
    Estrazioni v(static_cast<size_t>(quante), Riempitivo);
    std::map<int, int> usati;
    for (const auto& [p, x] : posti) {
        const int k = usati[p]++;
        v[static_cast<size_t>(p - 1)][static_cast<size_t>(k)] = x;
    }
    return v;
}

int rangoDi(const Sistema& s, int n)
{
    for (int k = 1; k <= 55; ++k)
        if (s.ClassificaNumeri(k, 2) == n) return k;
    return 0;
}

}  // namespace

TEST(Elabora, DallaEstrazioneDiTaglio)
{
    Sistema s;
    // 1 in the cut-off draw, 2 only in the one before, 3 only 550 draws back.
    const Estrazioni v = archivio(600, {{600, 1}, {599, 2}, {50, 3}});
    ASSERT_TRUE(Elabora(s, v, 600, 0));
    EXPECT_EQ(s.RitardiFrequenze(1, 1), 0);
    EXPECT_EQ(s.RitardiFrequenze(2, 1), 1);
    EXPECT_EQ(s.RitardiFrequenze(3, 1), 500);   // not 501
    EXPECT_EQ(s.RitardiFrequenze(20, 1), 500);  // never drawn
    EXPECT_EQ(s.RitardiFrequenze(54, 1), 0);
    for (int n = 1; n <= 55; ++n) EXPECT_EQ(s.RitardiFrequenze(n, 2), 0);
    // Longest first, ties ascending: 3, 4, ... all at 500.
    EXPECT_EQ(s.ClassificaNumeri(1, 2), 3);
    EXPECT_EQ(s.ClassificaNumeri(2, 2), 4);
    // ConteggiNumeri(k) is rank 56 - k: the numbers by ascending delay.
    for (int k = 1; k <= 55; ++k) EXPECT_EQ(s.ConteggiNumeri(k), s.ClassificaNumeri(56 - k, 2));
}

TEST(Elabora, ParitaPerNumeroCrescente)
{
    Sistema s;
    // 7 and 3 both drawn 4 draws before the cut-off.
    const Estrazioni v = archivio(20, {{16, 7}, {16, 3}});
    ASSERT_TRUE(Elabora(s, v, 20, 0));
    EXPECT_EQ(s.RitardiFrequenze(3, 1), 4);
    EXPECT_EQ(s.RitardiFrequenze(7, 1), 4);
    EXPECT_EQ(rangoDi(s, 3) + 1, rangoDi(s, 7));
    int posizione3 = 0, posizione7 = 0;
    for (int k = 1; k <= 55; ++k) {
        if (s.ConteggiNumeri(k) == 3) posizione3 = k;
        if (s.ConteggiNumeri(k) == 7) posizione7 = k;
    }
    EXPECT_EQ(posizione7 + 1, posizione3);
}

TEST(Elabora, DieciEstrazioniPrima)
{
    Sistema s;
    const Estrazioni v = archivio(100, {{95, 1}, {88, 1}, {85, 2}});
    ASSERT_TRUE(Elabora(s, v, 100, 10));  // reference: position 90
    EXPECT_EQ(s.RitardiFrequenze(1, 1), 2);  // the draw at 95 comes later
    EXPECT_EQ(s.RitardiFrequenze(2, 1), 5);
    EXPECT_EQ(s.RitardiFrequenze(3, 1), 90);  // absent back to draw 1: the draws scanned
}

TEST(Elabora, NumeroAssenteFinoAllaPrima)
{
    // Reference at 500 and at 120: every number gets a delay, the absent one the draws
    // scanned, and the numbers after it are measured too.
    for (const int riferimento : {500, 120}) {
        Sistema s;
        const Estrazioni v = archivio(riferimento, {{riferimento, 40}, {riferimento - 2, 41}});
        ASSERT_TRUE(Elabora(s, v, riferimento, 0)) << riferimento;
        EXPECT_EQ(s.RitardiFrequenze(1, 1), riferimento);
        EXPECT_EQ(s.RitardiFrequenze(40, 1), 0);
        EXPECT_EQ(s.RitardiFrequenze(41, 1), 2);
        EXPECT_EQ(s.RitardiFrequenze(55, 1), riferimento);
        EXPECT_NE(s.ClassificaNumeri(55, 2), 0);
    }
}

TEST(Elabora, VistaVuotaORiferimentoPrimaDellaPrima)
{
    Sistema s;
    s.RitardiFrequenze(5, 1) = 77;
    s.ConteggiNumeri(3) = 9;
    EXPECT_FALSE(Elabora(s, Estrazioni{}, 10, 0));
    EXPECT_EQ(s.ConteggiNumeri(3), 9);  // untouched
    const Estrazioni v = archivio(10);
    EXPECT_FALSE(Elabora(s, v, 10, 10));
    EXPECT_EQ(s.ConteggiNumeri(3), 0);  // zero-filled
    EXPECT_EQ(s.ClassificaNumeri(1, 2), 0);
    EXPECT_EQ(s.RitardiFrequenze(5, 1), 77);  // untouched
    // A count of 0 or less measures from the cut-off.
    EXPECT_TRUE(Elabora(s, v, 10, -3));
    EXPECT_EQ(s.RitardiFrequenze(50, 1), 0);
}

TEST(Elabora, VarianteDelBacktestSempreDalTaglio)
{
    const Estrazioni v = archivio(700, {{700, 1}, {690, 2}, {100, 3}});
    Sistema a, b;
    ASSERT_TRUE(Elabora(a, v, 700, 0));
    for (const int n : {0, 10, 500, 5000}) {
        ASSERT_TRUE(Elabora(b, v, 700, n, Riferimento::DalTaglio)) << n;
        EXPECT_EQ(a.RitardiFrequenze, b.RitardiFrequenze) << n;
        EXPECT_EQ(a.ClassificaNumeri, b.ClassificaNumeri) << n;
        EXPECT_EQ(a.ConteggiNumeri, b.ConteggiNumeri) << n;
    }
}

TEST(Elabora2, FinestraPrimaDelTaglio)
{
    struct Caso {
        int vista;
        std::multimap<int, int16_t> posti;
        int32_t attesoN;
        int16_t conteggio1, conteggio2, conteggio3;
    };
    const Caso casi[] = {
        // Positions 500..999: the cut-off draw 1000 is not counted.
        {1000, {{1000, 1}, {999, 2}, {500, 2}, {499, 3}}, 500, 0, 2, 0},
        // Exactly 500 draws: positions 1..500, the cut-off included.
        {500, {{500, 1}, {500, 2}, {499, 2}, {1, 3}}, 500, 1, 2, 1},
        // 300 draws: all of them, n lowered to 300.
        {300, {{300, 1}, {299, 2}, {10, 3}}, 300, 1, 1, 1},
    };
    for (const Caso& c : casi) {
        const Estrazioni v = archivio(c.vista, c.posti);
        Sistema s;
        int32_t n = 500;
        ASSERT_TRUE(Elabora2(s, v, c.vista, n)) << c.vista;
        EXPECT_EQ(n, c.attesoN) << c.vista;
        // ConteggiNumeri(k) is rank k's number; column 2 of RitardiFrequenze the same.
        std::map<int, int> rango;
        for (int k = 1; k <= 55; ++k) {
            EXPECT_EQ(s.ConteggiNumeri(k), s.RitardiFrequenze(k, 2));
            EXPECT_EQ(s.ClassificaNumeri(k, 2), s.RitardiFrequenze(k, 2));
            EXPECT_EQ(s.RitardiFrequenze(k, 1), 0);
            rango[s.ConteggiNumeri(k)] = k;
        }
        // The filler numbers (counted in almost every draw) lead; then by count.
        const auto attesi = std::map<int, int16_t>{{1, c.conteggio1}, {2, c.conteggio2}, {3, c.conteggio3}};
        for (const auto& [a, ca] : attesi)
            for (const auto& [b, cb] : attesi)
                if (ca > cb || (ca == cb && a < b)) {
                    EXPECT_LT(rango[a], rango[b]) << c.vista << " " << a << " " << b;
                }
    }
}

TEST(Elabora2, ConteggioNulloEVistaVuota)
{
    Sistema s;
    int32_t n = 0;
    ASSERT_TRUE(Elabora2(s, archivio(50), 50, n));
    for (int k = 1; k <= 55; ++k) EXPECT_EQ(s.ConteggiNumeri(k), k);  // all 0: ascending
    s.RitardiFrequenze(4, 1) = 3;
    n = 500;
    EXPECT_FALSE(Elabora2(s, Estrazioni{}, 0, n));
    EXPECT_EQ(s.RitardiFrequenze(4, 1), 0);
}

TEST(ElaboraFrequenze, UltimeFinoAlTaglio)
{
    Sistema s;
    const Estrazioni v = archivio(40, {{40, 1}, {38, 1}, {37, 1}, {39, 2}});
    ASSERT_TRUE(ElaboraFrequenze(s, v, 40, 1));
    EXPECT_EQ(s.ConteggiNumeri(1), 1);
    EXPECT_EQ(s.ConteggiNumeri(2), 0);
    ASSERT_TRUE(ElaboraFrequenze(s, v, 40, 3));
    EXPECT_EQ(s.ConteggiNumeri(1), 2);  // the cut-off and two before
    EXPECT_EQ(s.ConteggiNumeri(2), 1);
    for (int k = 0; k <= 55; ++k) EXPECT_EQ(s.ClassificaNumeri(k, 2), 0);
    // More than exist: what exists.
    ASSERT_TRUE(ElaboraFrequenze(s, v, 40, 1000));
    EXPECT_EQ(s.ConteggiNumeri(1), 3);
    EXPECT_EQ(s.ConteggiNumeri(51), 40);
    // A cut-off inside the archive ignores later draws.
    ASSERT_TRUE(ElaboraFrequenze(s, v, 39, 2));
    EXPECT_EQ(s.ConteggiNumeri(1), 1);
    EXPECT_EQ(s.ConteggiNumeri(2), 1);
}
