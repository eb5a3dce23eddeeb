// The backtest's run loop with a stub predictor, and the four predictors at one cut-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/archivio.h"
#include "core/casuale.h"
#include "engine/sistema.h"
#include "predictions/backtest.h"
#include "support/archivio_generato.h"
#include "support/cartella_temporanea.h"

using namespace backtest;
using pronostico::Estrazioni;
using pronostico::Scelta;

namespace {

// Collects what one run does: stub() appends each cut-off it is called with to tagli, and the
// callbacks built by richiami() fill the rest. The lambdas keep a reference to it, so it must
// outlive the run, and nothing clears it, so a test that starts another run needs a new one. primo
// and ultimo stay -1 if the loop never calls inizio.
struct Registro {
    std::vector<int32_t> tagli, progresso;
    int32_t primo = -1, ultimo = -1;
    QStringList righe;
    int cedute = 0;
};

// Wires the run loop's callbacks to the record. The readings are copied into leggi, so the loop
// gets the same values at whatever step it asks for them. interrompi is left unset here, and a
// test that wants to stop the run assigns it on the returned object.
Richiami richiami(Registro& reg, Letture l = {})
{
    Richiami r;
    r.leggi = [l] { return l; };
    r.cedi = [&reg] { ++reg.cedute; };
    r.inizio = [&reg](int32_t a, int32_t b) { reg.primo = a, reg.ultimo = b; };
    r.progresso = [&reg](int32_t i) { reg.progresso.push_back(i); };
    r.riga = [&reg](const QString& s) { reg.righe.push_back(s); };
    return r;
}

// Four numbers of the next draw at the cut-offs in `vincite`, nothing elsewhere.
Predittore stub(const Estrazioni& v, std::set<int32_t> vincite, Registro& reg)
{
    // The set of winning cut-offs is copied into the closure, but the draws and the record are
    // held by reference and must live as long as the predictor.
    return [&v, vincite, &reg](int32_t i, const Parametri&) {
        reg.tagli.push_back(i);
        Scelta sc;
        // Draws are counted from 1 and the vector from 0, so v[i] is draw i + 1, the one that
        // cut-off i tries to predict: cut-off 510 takes its four numbers from draw 511. At other
        // cut-offs the choice stays empty and scores nothing.
        if (vincite.count(i))
            for (int k = 0; k < 4; ++k) sc.scegli(v[static_cast<size_t>(i)][static_cast<size_t>(k)]);
        return sc;
    };
}

// Ranks the 55 numbers by how often they appear in the 500 draws before draw i, which is itself
// left out: for i = 700 the window is draws 200 to 699. Near the start of the archive the window
// is cut at draw 1.
std::vector<int> presenzePrima(const Estrazioni& v, int32_t i)
{
    std::vector<std::pair<int, int>> c;
    for (int n = 1; n <= 55; ++n) {
        int k = 0;
        for (int32_t p = std::max(1, i - 500); p <= i - 1; ++p) {
            const auto& e = v[static_cast<size_t>(p - 1)];
            k += std::find(e.begin(), e.end(), n) != e.end();
        }
        // The count is stored negated so that one ascending sort puts the most frequent number
        // first and settles ties by the lower number.
        c.push_back({-k, n});
    }
    std::sort(c.begin(), c.end());
    std::vector<int> r;
    for (auto [k, n] : c) r.push_back(n);
    return r;
}

// Ranks the 55 numbers by delay, longest first, counting back from draw i, which is included here,
// unlike in presenzePrima. A number in draw i has delay 0, one last seen in draw i - 3 has delay
// 3, and the count stops at 500.
std::vector<int> ritardiAlTaglio(const Estrazioni& v, int32_t i)
{
    std::vector<std::pair<int, int>> c;
    for (int n = 1; n <= 55; ++n) {
        int d = 0;
        for (int32_t p = i; p >= 1 && d < 500; --p, ++d) {
            const auto& e = v[static_cast<size_t>(p - 1)];
            // Leaving before the loop's increment keeps the draw that holds the number out of its
            // delay.
            if (std::find(e.begin(), e.end(), n) != e.end()) break;
        }
        c.push_back({-d, n});
    }
    std::sort(c.begin(), c.end());
    std::vector<int> r;
    for (auto [d, n] : c) r.push_back(n);
    return r;
}

}  // namespace

// Checks the range of cut-offs, the distance written on the winning lines and the final summary.
// With N draws and P to test, the cut-offs run from N - P to N - 1, so that there is still a draw
// to check after the last one.
TEST(CicloBacktest, TagliVinciteERiepilogo)
{
    const Estrazioni v = archivio_generato::estrazioni(1000);
    struct Caso {
        double P, K;
        std::set<int32_t> vincite;
        int32_t primo;
        QStringList finali;  // the last words of the lines
        QString riepilogo;
    };
    // In the first case the run starts at 500, so a win at 510 is the 11th step, and the next ones
    // come 20 and 70 steps later. The mean is (11 + 20 + 70) / 3 = 33.67, written as 33. In the
    // third case four points do not reach K = 6, so there are no lines. P = 2.5 becomes 2 and
    // starts at 998, while P = 5000 becomes 999 and starts at 1.
    const Caso casi[] = {
        {500, 4, {510, 530, 600}, 500, {"11", "20", "70"},
         "Numero Vincite Effettuate: 3 - Media numero estrazioni tra una vincita e l'altra: 33"},
        {10, 4, {995}, 990, {"6"}, "Numero Vincite Effettuate: 1 - Media numero estrazioni tra una vincita e l'altra: 6"},
        {500, 6, {510, 530}, 500, {}, "Numero Vincite Effettuate: 0"},
        {500, 4, {}, 500, {}, "Numero Vincite Effettuate: 0"},
        // P rounded half to even and bounded to 1..N - 1.
        {2.5, 4, {}, 998, {}, "Numero Vincite Effettuate: 0"},
        {5000, 4, {}, 1, {}, "Numero Vincite Effettuate: 0"},
    };
    for (const Caso& c : casi) {
        Registro reg;
        // Letture takes T, K, P2 and P3 in this order. The stub ignores them, so K alone matters
        // here, as the points needed for a win.
        const backtest::Esito e = Ciclo(v, c.P, richiami(reg, Letture{30, c.K, 50, 50}), stub(v, c.vincite, reg));
        EXPECT_TRUE(e.completato);
        ASSERT_FALSE(reg.tagli.empty());
        EXPECT_EQ(reg.tagli.front(), c.primo) << c.P;
        EXPECT_EQ(reg.tagli.back(), 999);  // the last step checks draw 1000
        EXPECT_EQ(static_cast<int32_t>(reg.tagli.size()), 1000 - c.primo);
        EXPECT_EQ(reg.primo, c.primo);
        EXPECT_EQ(reg.ultimo, 999);
        EXPECT_EQ(reg.progresso, reg.tagli);
        // The loop must yield twice per step, which keeps the callbacks served even when a single
        // prediction is long.
        EXPECT_EQ(reg.cedute, 2 * static_cast<int>(reg.tagli.size()));
        // Stops the test on a wrong number of lines, since the loop below indexes both lists with
        // the same k.
        ASSERT_EQ(reg.righe.size(), c.finali.size());
        for (qsizetype k = 0; k < c.finali.size(); ++k)
            EXPECT_TRUE(reg.righe[k].endsWith(" - Numero estrazioni trascorse dalla precedente: " + c.finali[k]))
                << reg.righe[k].toStdString();
        EXPECT_EQ(e.riepilogo, c.riepilogo);
    }
    // The whole line is compared once, with default readings. It names the cut-off, 510, and not
    // draw 511, where the points were scored.
    Registro reg;
    Ciclo(v, 500, richiami(reg), stub(v, {510}, reg));
    EXPECT_EQ(reg.righe, QStringList{"Estrazione: 510 - Punti: 4 - Numero estrazioni trascorse dalla precedente: 11"});
}

// A stopped run reports itself as not completed and gives no summary, but the line of a win found
// before the stop remains.
TEST(CicloBacktest, FermoEPocheEstrazioni)
{
    const Estrazioni v = archivio_generato::estrazioni(100);
    Registro reg;
    Richiami r = richiami(reg);
    // Becomes true once the predictor has seen cut-offs 50, 51 and 52, so exactly three steps
    // count as done.
    r.interrompi = [&reg] { return reg.tagli.size() == 3; };
    const backtest::Esito e = Ciclo(v, 50, r, stub(v, {50}, reg));
    EXPECT_FALSE(e.completato);
    EXPECT_EQ(e.passi, 3);
    EXPECT_TRUE(e.riepilogo.isEmpty());
    EXPECT_EQ(reg.righe.size(), 1);
    // Fewer than 2 draws: no step, 0 wins.
    for (int n : {0, 1}) {
        // With 0 or 1 draws there is no following draw to check, so the predictor must not be
        // called; the run still counts as completed.
        Registro vuoto;
        const Estrazioni poche = archivio_generato::estrazioni(n);
        const backtest::Esito z = Ciclo(poche, 500, richiami(vuoto), stub(poche, {}, vuoto));
        EXPECT_TRUE(z.completato);
        EXPECT_TRUE(vuoto.tagli.empty());
        EXPECT_EQ(z.riepilogo, "Numero Vincite Effettuate: 0");
    }
}

TEST(CicloBacktest, LettureLimitateAOgniPasso)
{
    // T "60" and "7.5" typed mid-run: bounded, so "Casuale" ends every step.
    const Estrazioni v = archivio_generato::estrazioni(50);
    Sistema s;
    for (const double T : {60.0, 7.5, -3.0}) {
        Registro reg;
        std::vector<int> quanti;
        // This predictor replaces the stub to look at the parameters after bounding: K = 0 must
        // arrive as at least 2, P2 = -10 as 0 and P3 = 110 as 100.
        const backtest::Esito e = Ciclo(v, 20, richiami(reg, Letture{T, 0, -10, 110}), [&](int32_t i, const Parametri& p) {
            EXPECT_GE(p.K, 2);
            EXPECT_EQ(p.P2, 0);
            EXPECT_EQ(p.P3, 100);
            Scelta sc = Predici(s, v, Metodo::Casuale, i, p, 100, nullptr);
            quanti.push_back(static_cast<int>(sc.ordine().size()));
            return sc;
        });
        EXPECT_TRUE(e.completato);
        // T = 60 is cut to 55, -3 is raised to 5 and 7.5 is rounded to 8.
        const int atteso = T > 55 ? 55 : (T < 5 ? 5 : 8);
        for (int q : quanti) EXPECT_EQ(q, atteso) << T;
    }
}

// With T = 55 the random method picks every number, so whatever is drawn scores 5 points and
// reaches K = 5. The result is thus certain without a seed: 50 steps, 50 wins, each at distance 1.
TEST(PredittoriBacktest, CasualeTutti)
{
    CartellaTemporanea cartella;
    const Estrazioni v = archivio_generato::estrazioni(200);
    Sistema s;
    Registro reg;
    const backtest::Esito e = Esegui(s, v, Metodo::Casuale, 50, 100, richiami(reg, Letture{55, 5, 50, 50}));
    ASSERT_EQ(reg.righe.size(), 50);
    for (const QString& r : reg.righe) EXPECT_TRUE(r.contains(" - Punti: 5 - ") && r.endsWith(": 1")) << r.toStdString();
    EXPECT_EQ(e.riepilogo, "Numero Vincite Effettuate: 50 - Media numero estrazioni tra una vincita e l'altra: 1");
}

// The parameters and cut-offs are the same in each round, so a difference between rounds can come
// from the random sequence alone.
TEST(PredittoriBacktest, CasualeProsegueLaSequenza)
{
    const Estrazioni v = archivio_generato::estrazioni(200);
    Sistema s;
    const Parametri p = Limita(Letture{10, 4, 50, 50});
    const auto giro = [&] {
        std::vector<std::vector<int>> r;
        for (int32_t i = 150; i < 160; ++i) r.push_back(Predici(s, v, Metodo::Casuale, i, p, 100, nullptr).ordine());
        return r;
    };
    casuale::Randomize(42);
    const auto primo = giro();
    const auto secondo = giro();
    EXPECT_NE(primo, secondo);  // never reseeded: the sequence goes on
    // Seeding again with the same value must bring back the first round exactly, which shows that
    // Predici takes its picks from this shared generator.
    casuale::Randomize(42);
    EXPECT_EQ(giro(), primo);
}

// Checks both the split of T between delayed and frequent numbers and their order, with the
// delayed ones first. The expected lists come from the two helpers above, not from the code under
// test.
TEST(PredittoriBacktest, FreqRitDalTaglio)
{
    const Estrazioni v = archivio_generato::estrazioni(1200);
    Sistema s;
    struct Caso {
        double T, P2;
        int nRit, nFreq;
    };
    // P2 is the percentage given to delayed numbers and the frequent ones get the remainder: 70%
    // of 20 is 14, leaving 6, and 50% of 5 is 2.5, which goes up to 3 and leaves 2.
    for (const Caso c : {Caso{30, 50, 15, 15}, Caso{5, 50, 3, 2}, Caso{30, 100, 30, 0}, Caso{20, 70, 14, 6}}) {
        // Both cut-offs lie past 500, so the windows are full, and before draw 1200, so using
        // draws after the cut-off would show.
        for (const int32_t i : {700, 1100}) {
            const Parametri p = Limita(Letture{c.T, 4, c.P2, 100 - c.P2});
            const Scelta sc = Predici(s, v, Metodo::FreqRit, i, p, 100, nullptr);
            ASSERT_EQ(static_cast<int>(sc.ordine().size()), c.nRit + c.nFreq);
            const auto rit = ritardiAlTaglio(v, i);
            const std::vector<int> attesiRit(rit.begin(), rit.begin() + c.nRit);
            EXPECT_EQ(std::vector<int>(sc.ordine().begin(), sc.ordine().begin() + c.nRit), attesiRit) << c.T << " " << i;
            std::vector<int> attesiFreq;
            // A number already taken for its delay is skipped and the next most frequent one takes
            // its place, so the total stays T without duplicates.
            for (int n : presenzePrima(v, i))
                if (static_cast<int>(attesiFreq.size()) < c.nFreq &&
                    std::find(attesiRit.begin(), attesiRit.end(), n) == attesiRit.end())
                    attesiFreq.push_back(n);
            EXPECT_EQ(std::vector<int>(sc.ordine().begin() + c.nRit, sc.ordine().end()), attesiFreq) << c.T << " " << i;
        }
    }
}

// Checks the statistics at a cut-off inside the archive, then rebuilds by hand the first picks of
// one statistical method and the whole choice of the other.
TEST(PredittoriBacktest, StatisticiSulTaglio)
{
    const Estrazioni v = archivio_generato::estrazioni(800);
    Sistema s;
    const int32_t i = 700;
    const pronostico::Statistiche st = pronostico::CalcolaStatistiche(s, v, i, 100, pronostico::Istogramma::DalTaglio);
    // H(d) is the sum of f(n) over the numbers whose delay as of the cut-off is d.
    for (int d = 0; d <= 100; ++d) {
        int32_t somma = 0;
        for (int n = 1; n <= 55; ++n)
            if (st.r[static_cast<size_t>(n)] == d) somma += st.f[static_cast<size_t>(n)];
        EXPECT_EQ(st.H[static_cast<size_t>(d)], somma) << d;
    }
    // A, T = 30: 4 by (a), 2 by (b), 24 by (c); nothing before (a).
    pronostico::TabellaPronostico righe;
    const Scelta a = Predici(s, v, Metodo::StatisticoMedie, i, Limita(Letture{30, 4, 50, 50}), 100, &righe);
    EXPECT_EQ(a.ordine().size(), 30u);
    EXPECT_EQ(righe, st.righe);
    // Step (a) is rebuilt from presences in the 55 draws up to and including the cut-off, here 646
    // to 700: the four numbers seen least come first, ties going to the lower number.
    std::vector<std::pair<int, int>> q;
    for (int n = 1; n <= 55; ++n) {
        int k = 0;
        for (int32_t p = i - 54; p <= i; ++p) {
            const auto& e = v[static_cast<size_t>(p - 1)];
            k += std::find(e.begin(), e.end(), n) != e.end();
        }
        q.push_back({k, n});
    }
    std::sort(q.begin(), q.end());
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(a.ordine()[k], q[k].second);
    // Step (b) takes, among numbers with a delay of at most 55 and not already picked, the two
    // with the longest delay. The negated delay again gives longest first with ties ascending.
    std::vector<std::pair<int, int>> r;
    for (int n = 1; n <= 55; ++n)
        if (st.r[static_cast<size_t>(n)] <= 55 &&
            std::find(a.ordine().begin(), a.ordine().begin() + 4, n) == a.ordine().begin() + 4)
            r.push_back({-st.r[static_cast<size_t>(n)], n});
    std::sort(r.begin(), r.end());
    EXPECT_EQ(a.ordine()[4], r[0].second);
    EXPECT_EQ(a.ordine()[5], r[1].second);
    // B, T = 5: the group passes alone, from a count of 0.
    const Scelta b = Predici(s, v, Metodo::StatisticoPosizioni, i, Limita(Letture{5, 4, 50, 50}), 100, nullptr);
    // The expected choice starts empty and receives just the group pass over the same rows, so an
    // extra pick from another step would break the equality.
    Scelta attesa;
    pronostico::PassoPosizioni(attesa, pronostico::OrdinePerGruppi(st.righe), 5);
    EXPECT_EQ(b.ordine(), attesa.ordine());
    EXPECT_EQ(b.ordine().size(), 5u);
}

// After a run the table Pronostico must hold the 55 rows of its last cut-off, 299 for 300 draws,
// and not those of the cut-offs before it.
TEST(PredittoriBacktest, PronosticoConLUltimoPasso)
{
    CartellaTemporanea cartella;
    const Estrazioni v = archivio_generato::estrazioni(300);
    Sistema s;
    for (const Metodo m : {Metodo::StatisticoMedie, Metodo::StatisticoPosizioni}) {
        // Empties the table so that rows left by the previous method cannot pass for those of this
        // one.
        esegui("DELETE FROM Pronostico");
        Registro reg;
        Esegui(s, v, m, 20, 50, richiami(reg));
        const auto attese = pronostico::CalcolaStatistiche(s, v, 299, 50, pronostico::Istogramma::DalTaglio).righe;
        QSqlQuery q = esegui("SELECT Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze FROM Pronostico "
                             "ORDER BY rowid");
        size_t k = 0;
        while (q.next()) {
            // Guards the index into the expected rows if the table holds too many; the check after
            // the loop catches too few.
            ASSERT_LT(k, 55u);
            EXPECT_EQ((pronostico::RigaPronostico{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                                  q.value(3).toInt()}),
                      attese[k]);
            ++k;
        }
        EXPECT_EQ(k, 55u);
    }
}

// The statistics kept from cut-off to cut-off give, at every step, the picks and rows
// of the per-step computation (Predici over the whole window), on archives where some
// numbers never appear and a few draws hold values outside 1..55; cut-offs advance one
// by one from the first draw and also jump back and forth.
TEST(PredittoriBacktest, StatisticheScorrevoliComeIlCalcoloPerPasso)
{
    struct Caso {
        uint32_t seme;
        int massimo;  // numbers drawn from 1..massimo
    };
    for (const Caso c : {Caso{12345, 55}, Caso{777, 40}}) {
        // With a maximum of 40, the numbers 41 to 55 never come out, so their delays grow as far
        // as the archive allows.
        Estrazioni v = archivio_generato::estrazioni(1600, c.seme, c.massimo);
        v[300][2] = 0;
        v[301][4] = 60;
        v[1200][0] = -3;
        std::vector<int32_t> tagli;
        // Cut-off 0, with no draw before it, is included as the empty starting point.
        for (int32_t i = 0; i <= 1600; ++i) tagli.push_back(i);
        // Covers a jump back, a single step after a jump, a long leap forward, the same cut-off
        // twice and one beyond the 1600 draws.
        for (int32_t i : {900, 120, 121, 1599, 5, 5, 1700}) tagli.push_back(i);
        for (const Metodo m : {Metodo::StatisticoMedie, Metodo::StatisticoPosizioni})
            for (const int32_t N : {100, 999}) {
                Sistema s;
                // One object serves the whole list of cut-offs, because the test is about the
                // state it carries from one to the next.
                StatisticheScorrevoli scorrevoli(v, N);
                for (size_t k = 0; k < tagli.size(); ++k) {
                    const int32_t i = tagli[k];
                    // T runs through 5 to 55 and starts again, so the choices are compared at
                    // every allowed size.
                    const Parametri p = Limita(Letture{static_cast<double>(5 + k % 51), 4, 50, 50});
                    pronostico::TabellaPronostico attese, righe;
                    const Scelta atteso = Predici(s, v, m, i, p, N, &attese);
                    const Scelta sc = scorrevoli.Predici(m, i, p, &righe);
                    ASSERT_EQ(sc.ordine(), atteso.ordine()) << c.seme << " " << static_cast<int>(m) << " " << N << " " << i;
                    ASSERT_EQ(sc.conteggio, atteso.conteggio) << i;
                    ASSERT_EQ(righe, attese) << c.seme << " " << static_cast<int>(m) << " " << N << " " << i;
                }
            }
    }
}

// A whole run gives the wins, the lines and the table Pronostico of the run loop over
// the per-step computation, and leaves the shared arrays as its last step does.
TEST(PredittoriBacktest, EseguiComeIlCicloPerPasso)
{
    CartellaTemporanea cartella;
    const Estrazioni v = archivio_generato::estrazioni(1500);
    for (const Metodo m : {Metodo::StatisticoMedie, Metodo::StatisticoPosizioni})
        for (const int32_t N : {100, 999}) {
            const Letture l{12, 2, 50, 50};
            // Each side has its own Sistema, so the arrays left by the two runs can be compared
            // afterwards.
            Sistema s, atteso;
            Registro reg, regAtteso;
            const backtest::Esito e = Esegui(s, v, m, 1400, N, richiami(reg, l));
            const backtest::Esito a = Ciclo(v, 1400, richiami(regAtteso, l), [&](int32_t i, const Parametri& p) {
                return Predici(atteso, v, m, i, p, N, nullptr);
            });
            // Without at least one win the comparisons of lines and totals would hold trivially; K
            // = 2 with 12 numbers over 1400 steps provides them.
            EXPECT_GT(e.W, 0);
            EXPECT_EQ(e.W, a.W);
            EXPECT_EQ(e.S, a.S);
            EXPECT_EQ(e.riepilogo, a.riepilogo);
            EXPECT_EQ(reg.righe, regAtteso.righe);
            for (int n = 1; n <= 55; ++n) {
                EXPECT_EQ(s.ConteggiNumeri(n), atteso.ConteggiNumeri(n)) << n;
                EXPECT_EQ(s.RitardiFrequenze(n, 1), atteso.RitardiFrequenze(n, 1)) << n;
                EXPECT_EQ(s.ClassificaNumeri(n, 2), atteso.ClassificaNumeri(n, 2)) << n;
            }
            // Computed after the array comparison, because this call is also handed atteso.
            const auto righe = pronostico::CalcolaStatistiche(atteso, v, 1499, N, pronostico::Istogramma::DalTaglio).righe;
            QSqlQuery q = esegui("SELECT Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze FROM Pronostico "
                                 "ORDER BY rowid");
            size_t k = 0;
            while (q.next() && k < 55) {
                EXPECT_EQ((pronostico::RigaPronostico{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                                      q.value(3).toInt()}),
                          righe[k]);
                ++k;
            }
            EXPECT_EQ(k, 55u);
        }
}
