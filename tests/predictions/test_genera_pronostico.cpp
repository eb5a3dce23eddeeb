// The statistical forecast: the delay histogram against the literal walk of the delay
// routine, the rows of table Pronostico, and the picks of every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/archivio.h"
#include "engine/sistema.h"
#include "predictions/genera_pronostico.h"
#include "support/archivio_generato.h"
#include "support/cartella_temporanea.h"

using namespace pronostico;

namespace {

// The histogram as first written: for every window draw, the delay routine measured
// from the draw before it (N calls), each drawn number counted at its delay.
std::vector<int32_t> istogrammaLetterale(const Estrazioni& v, int32_t R, int32_t N)
{
    Sistema s;
    std::vector<int32_t> H(static_cast<size_t>(N) + 1, 0);
    for (int32_t q = std::max(1, R - N + 1); q <= R; ++q) {
        if (!Elabora(s, v, R, R - q + 1)) continue;
        for (int16_t x : v[static_cast<size_t>(q - 1)]) {
            const int d = s.RitardiFrequenze(x, 1);
            if (d <= N) ++H[static_cast<size_t>(d)];
        }
    }
    return H;
}

std::vector<RigaPronostico> righeTabella()
{
    std::vector<RigaPronostico> v;
    QSqlQuery q = esegui("SELECT Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze FROM Pronostico "
                         "ORDER BY rowid");
    while (q.next())
        v.push_back({q.value("Numeri").toInt(), q.value("posizioni_ritardo").toInt(),
                     q.value("frequenze_posizioni_ritardo").toInt(), q.value("frequenze").toInt()});
    return v;
}

// Hand-made: filler 50..54 in every draw; 1 replaces 50 in draws 1 and 4.
Estrazioni dodici()
{
    Estrazioni v(12, statistiche::Numeri{50, 51, 52, 53, 54});
    v[0][0] = 1;
    v[3][0] = 1;
    return v;
}

}  // namespace

TEST(IstogrammaRitardi, DodiciEstrazioniAMano)
{
    Sistema s;
    const Statistiche st = CalcolaStatistiche(s, dodici(), 12, 10, Istogramma::PrimaDellEstrazione);
    ASSERT_TRUE(st.valide);
    // Window 3..12: 40 filler numbers at 0; 50 at 0 eight times and at 1 once (draw 5);
    // 1 at 2 (draw 4, last seen at 1).
    std::vector<int32_t> atteso(11, 0);
    atteso[0] = 48;
    atteso[1] = 1;
    atteso[2] = 1;
    EXPECT_EQ(st.H, atteso);
    EXPECT_EQ(st.righe[0], (RigaPronostico{1, 8, 0, 1}));     // delay 8, H(8) = 0, once in the window
    EXPECT_EQ(st.righe[49], (RigaPronostico{50, 0, 48, 9}));
    EXPECT_EQ(st.righe[1], (RigaPronostico{2, 0, 0, 0}));     // delay 12 > N
    // The shared arrays as the last routines leave them: r(n) and f(n).
    EXPECT_EQ(s.RitardiFrequenze(1, 1), 8);
    EXPECT_EQ(s.ConteggiNumeri(50), 9);

    // The backtest's histogram: every window number at its delay as of the cut-off.
    const Statistiche bt = CalcolaStatistiche(s, dodici(), 12, 10, Istogramma::DalTaglio);
    atteso.assign(11, 0);
    atteso[0] = 49;
    atteso[8] = 1;
    EXPECT_EQ(bt.H, atteso);
    EXPECT_EQ(bt.righe[0], (RigaPronostico{1, 8, 1, 1}));
}

TEST(IstogrammaRitardi, ComeLaCamminataDelleRoutine)
{
    const Estrazioni v = archivio_generato::estrazioni(1200);
    struct Caso {
        int32_t U, N;
    };
    // Long windows, a short one, U = N (the first window draw has no earlier draw) and
    // an archive shorter than the window.
    for (const Caso c : {Caso{1200, 100}, Caso{1200, 999}, Caso{700, 10}, Caso{100, 100}, Caso{50, 100}}) {
        Sistema s;
        const Statistiche st = CalcolaStatistiche(s, v, c.U, c.N, Istogramma::PrimaDellEstrazione);
        EXPECT_EQ(st.H, istogrammaLetterale(v, c.U, c.N)) << c.U << " " << c.N;
    }
}

TEST(TabellaPronostico, CinquantacinqueRigheDopoOgniEsecuzione)
{
    CartellaTemporanea cartella;
    esegui("INSERT INTO Pronostico (Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze) VALUES (99, 1, 1, 1)");
    const Estrazioni v = archivio_generato::estrazioni(300);
    Sistema s;
    const Scelta sc = GeneraScelta(s, v, 300, 100, 20, SottoModo::RitFreq, false);
    const Statistiche st = CalcolaStatistiche(s, v, 300, 100, Istogramma::PrimaDellEstrazione);
    EXPECT_EQ(righeTabella(), std::vector<RigaPronostico>(st.righe.begin(), st.righe.end()));
    EXPECT_EQ(sc.conteggio, 20);
    // No draw up to the cut-off: 55 rows of zeros and nothing chosen.
    const Scelta vuota = GeneraScelta(s, Estrazioni{}, 300, 100, 20, SottoModo::RitFreq, false);
    EXPECT_EQ(vuota.conteggio, 0);
    EXPECT_TRUE(vuota.ordine().empty());
    const auto righe = righeTabella();
    ASSERT_EQ(righe.size(), 55u);
    for (int n = 1; n <= 55; ++n) EXPECT_EQ(righe[static_cast<size_t>(n - 1)], (RigaPronostico{n, 0, 0, 0}));
}

class Selezione : public ::testing::Test {
protected:
    CartellaTemporanea cartella;
    Estrazioni v = archivio_generato::estrazioni(1000);
    Sistema s;

    // The independent statistics: q over the last 55 draws, r as of the cut-off.
    std::array<int, 56> frequenze(int32_t R, int n) const
    {
        std::array<int, 56> c{};
        for (int32_t p = std::max(1, R - n + 1); p <= R; ++p)
            for (int16_t x : v[static_cast<size_t>(p - 1)]) ++c[static_cast<size_t>(x)];
        return c;
    }
    std::array<int, 56> ritardi(int32_t R) const
    {
        std::array<int, 56> r{};
        for (int n = 1; n <= 55; ++n) {
            int d = 0;
            for (int32_t p = R; p >= 1 && d < 500; --p, ++d)
                if (std::find(v[static_cast<size_t>(p - 1)].begin(), v[static_cast<size_t>(p - 1)].end(), n) !=
                    v[static_cast<size_t>(p - 1)].end())
                    break;
            r[static_cast<size_t>(n)] = d;
        }
        return r;
    }
};

TEST_F(Selezione, RitFreqPredefinito)
{
    // T = 20: (a) the 2 least frequent of the last 55 draws, (b) 2 by longest delay up
    // to 55, (c) the other 16.
    const Scelta sc = GeneraScelta(s, v, 1000, 100, 20, SottoModo::RitFreq, false);
    ASSERT_EQ(sc.ordine().size(), 20u);
    EXPECT_EQ(sc.conteggio, 20);
    const auto q = frequenze(1000, 55);
    std::vector<int> perQ;
    for (int k = 0; k <= 55; ++k)
        for (int n = 1; n <= 55; ++n)
            if (q[static_cast<size_t>(n)] == k) perQ.push_back(n);
    EXPECT_EQ(sc.ordine()[0], perQ[0]);
    EXPECT_EQ(sc.ordine()[1], perQ[1]);
    const auto r = ritardi(1000);
    std::vector<int> perR;
    for (int d = 55; d >= 0; --d)
        for (int n = 1; n <= 55; ++n)
            if (r[static_cast<size_t>(n)] == d && n != perQ[0] && n != perQ[1]) perR.push_back(n);
    EXPECT_EQ(sc.ordine()[2], perR[0]);
    EXPECT_EQ(sc.ordine()[3], perR[1]);
    // The shared arrays end with r(n) and f(n).
    const auto f = frequenze(1000, 100);
    for (int n = 1; n <= 55; ++n) {
        EXPECT_EQ(s.RitardiFrequenze(n, 1), r[static_cast<size_t>(n)]);
        EXPECT_EQ(s.ConteggiNumeri(n), f[static_cast<size_t>(n)]);
    }
}

TEST_F(Selezione, CombinazioneMagicaCinque)
{
    // Step 10 one, (a) one although Int(5 / 7) = 0, (b) one, (c) two.
    const Scelta sc = GeneraScelta(s, v, 1000, 100, 5, SottoModo::RitFreq, true);
    ASSERT_EQ(sc.ordine().size(), 5u);
    const Statistiche st = CalcolaStatistiche(s, v, 1000, 100, Istogramma::PrimaDellEstrazione);
    EXPECT_EQ(sc.ordine()[0], OrdinePerRitardo(st.righe)[0].Numeri);
    const auto q = frequenze(1000, 55);
    int minimo = 99;
    for (int n = 1; n <= 55; ++n)
        if (n != sc.ordine()[0]) minimo = std::min(minimo, q[static_cast<size_t>(n)]);
    EXPECT_EQ(q[static_cast<size_t>(sc.ordine()[1])], minimo);
}

TEST_F(Selezione, PosizioniRitardoCinque)
{
    // Step 9 takes the three longest delays up to N, then the first pass the first two
    // unchosen numbers in group order.
    const Scelta sc = GeneraScelta(s, v, 1000, 100, 5, SottoModo::Posizioni, false);
    const Statistiche st = CalcolaStatistiche(s, v, 1000, 100, Istogramma::PrimaDellEstrazione);
    const auto perRitardo = OrdinePerRitardo(st.righe);
    ASSERT_EQ(sc.ordine().size(), 5u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(sc.ordine()[i], perRitardo[i].Numeri);
    std::vector<int> resto;
    for (const RigaPronostico& r : OrdinePerGruppi(st.righe))
        if (std::find(sc.ordine().begin(), sc.ordine().begin() + 3, r.Numeri) == sc.ordine().begin() + 3)
            resto.push_back(r.Numeri);
    EXPECT_EQ(sc.ordine()[3], resto[0]);
    EXPECT_EQ(sc.ordine()[4], resto[1]);
}

TEST_F(Selezione, OgniModoRaggiungeT)
{
    for (const SottoModo m : {SottoModo::Posizioni, SottoModo::Omogeneo, SottoModo::RitFreq})
        for (const int T : {5, 6, 20, 40}) {
            const Scelta sc = GeneraScelta(s, v, 1000, 100, T, m, false);
            EXPECT_EQ(sc.conteggio, T) << static_cast<int>(m) << " " << T;
            EXPECT_EQ(static_cast<int>(std::set<int>(sc.ordine().begin(), sc.ordine().end()).size()), T);
        }
    // Every number in "posizioni ritardo"; T above 55 ends when a pass adds nothing.
    EXPECT_EQ(GeneraScelta(s, v, 1000, 100, 55, SottoModo::Posizioni, false).ordine().size(), 55u);
    const Scelta oltre = GeneraScelta(s, v, 1000, 100, 60, SottoModo::Omogeneo, false);
    EXPECT_LT(oltre.conteggio, 60);
}

TEST_F(Selezione, PunteggioOltreCentoLasciaUnaMancanza)
{
    // Numbers 48..55 never drawn: (a) takes seven of them, 55's delay of 500 keeps it out
    // of (b) and gives it a score above 100, so T = 55 cannot be reached.
    v = archivio_generato::estrazioni(1000, 777, 47);
    const Scelta sc = GeneraScelta(s, v, 1000, 100, 55, SottoModo::RitFreq, false);
    EXPECT_LT(sc.conteggio, 55);
    EXPECT_EQ(static_cast<int>(sc.ordine().size()), sc.conteggio);
    EXPECT_EQ(std::vector<int>(sc.ordine().begin(), sc.ordine().begin() + 7), (std::vector<int>{48, 49, 50, 51, 52, 53, 54}));
    EXPECT_FALSE(sc.scelto(55));
}

TEST(PassoPosizioni, GruppoDiQuattroOPiu)
{
    // The top group holds six numbers: T = 5 takes its first four, then the next group's
    // first.
    TabellaPronostico t{};
    for (int n = 1; n <= 55; ++n) t[static_cast<size_t>(n - 1)] = {n, 1, n <= 6 ? 50 : (n <= 9 ? 40 : 1), 60 - n};
    Scelta sc;
    PassoPosizioni(sc, OrdinePerGruppi(t), 5);
    EXPECT_EQ(sc.ordine(), (std::vector<int>{1, 2, 3, 4, 7}));
}
