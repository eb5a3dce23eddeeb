/*
 * Tests the fast orthogonal reduction, which runs a first-fit reduction and then, for guarantees
 * from 2 up, a scan that appends the columns still needed to cover every subset of g numbers. The
 * expected start comes from riduzioneDiPartenza, which runs RiduciSistema alone with the same
 * parameters; the fast result must begin with exactly those columns. Stops are checked in both
 * stages because they leave different things behind: nothing in the first, the columns gathered so
 * far in the second.
 */
#include <gtest/gtest.h>

#include "engine/ortogonale.h"
#include "engine/riduzione.h"
#include "supporto_colonne.h"

using namespace test_colonne;

namespace {

// The job parameters the dialog sets: "al 100%" or "Non al 100%".
struct Parametri {
    bool garanzia100;
    int16_t finestra;
};
constexpr Parametri Al100{true, 5};
constexpr Parametri NonAl100{false, 10};

Sistema sistemaCon(const std::vector<Colonna>& condizionate, Parametri par)
{
    Sistema s;
    s.inizializza();
    impostaCondizionate(s, condizionate);
    s.Garanzia100 = par.garanzia100;
    s.FinestraCompressione = par.finestra;
    return s;
}

std::vector<Colonna> riduzioneDiPartenza(const std::vector<Colonna>& condizionate, Parametri par, int g)
{
    Sistema s = sistemaCon(condizionate, par);
    ProgressoMuto p;
    // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(RiduciSistema(s, g, 3, p).ok());
    return leggi(s.ColonneRidotte);
}

}  // namespace

TEST(OrtogonaleVeloce, ConGaranziaUnoEIlPrimoAdattamentoADue)
{
    std::mt19937 rng(31);
    for (int prova = 0; prova < 6; ++prova) {
        const Parametri par = prova % 2 ? Al100 : NonAl100;
        const auto condizionate = casuali(rng, 10 + prova % 3, 0.4);
        Sistema s = sistemaCon(condizionate, par);
        ProgressoMuto p;
        ASSERT_TRUE(RiduzioneOrtogonaleVeloce(s, 1, p).ok());
        // For guarantee 1 the expected start is computed at 2 and must be the whole result, with
        // nothing appended after it.
        EXPECT_EQ(leggi(s.ColonneRidotte), riduzioneDiPartenza(condizionate, par, 2)) << prova;
    }
}

TEST(OrtogonaleVeloce, CopreOgniSottoinsiemeEPorteDalPrimoAdattamento)
{
    std::mt19937 rng(5);
    for (int prova = 0; prova < 12; ++prova) {
        const int g = 2 + prova % 3;
        // The guarantee changes at each run and the parameters every three, so 2, 3 and 4 are each
        // tried with both sets: runs 0 to 2 use NonAl100, runs 3 to 5 use Al100.
        const Parametri par = (prova / 3) % 2 ? Al100 : NonAl100;
        const auto condizionate = casuali(rng, 9 + prova % 4, 0.35);
        Sistema s = sistemaCon(condizionate, par);
        ProgressoMuto p;
        ASSERT_TRUE(RiduzioneOrtogonaleVeloce(s, g, p).ok());
        const auto ridotte = leggi(s.ColonneRidotte);
        EXPECT_TRUE(coperturaOrtogonale(condizionate, ridotte, g)) << prova;
        const auto partenza = riduzioneDiPartenza(condizionate, par, g);
        // Has to come before the comparison below, which reads as many elements from ridotte as
        // partenza holds.
        ASSERT_GE(ridotte.size(), partenza.size());
        EXPECT_TRUE(std::equal(partenza.begin(), partenza.end(), ridotte.begin())) << prova;
    }
}

TEST(OrtogonaleVeloce, InterruzioneNelPrimoAdattamentoFinisceSubito)
{
    const auto condizionate = integrale(daUnoA(12));  // 792 columns: the first-fit reports once
    Sistema s = sistemaCon(condizionate, NonAl100);
    ProgressoRegistrato p(1);
    EXPECT_EQ(RiduzioneOrtogonaleVeloce(s, 3, p).esito, Esito::Interrotto);
    EXPECT_EQ(p.valori.size(), 1u);  // the completion scan never ran
    // A stop during the first-fit discards its partial result, while one during the scan keeps
    // what is there.
    EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
    EXPECT_TRUE(s.Interrompi);
}

TEST(OrtogonaleVeloce, InterruzioneNellaScansione)
{
    const auto condizionate = integrale(daUnoA(12));
    // How many reports the first-fit gives, so that the next one is the scan's first.
    int rapportiPartenza = 0;
    {
        Sistema s = sistemaCon(condizionate, Al100);
        ProgressoRegistrato p;
        ASSERT_TRUE(RiduciSistema(s, 4, 3, p).ok());
        // Measured rather than written as a constant, so the test keeps aiming at the scan if the
        // first-fit changes how often it reports.
        rapportiPartenza = static_cast<int>(p.valori.size());
    }
    Sistema completo = sistemaCon(condizionate, Al100);
    ProgressoMuto muto;
    ASSERT_TRUE(RiduzioneOrtogonaleVeloce(completo, 4, muto).ok());
    const auto tutte = leggi(completo.ColonneRidotte);
    const auto partenza = riduzioneDiPartenza(condizionate, Al100, 4);

    Sistema s = sistemaCon(condizionate, Al100);
    // The first-fit gives the same reports again for equal input and parameters, so one more than
    // their number falls on the scan.
    ProgressoRegistrato p(rapportiPartenza + 1);
    EXPECT_EQ(RiduzioneOrtogonaleVeloce(s, 4, p).esito, Esito::Interrotto);
    EXPECT_EQ(p.valori.back(), 100);  // the scan's first report, at the 100th column
    EXPECT_TRUE(s.Interrompi);
    // Kept: the first-fit columns and those appended for conditioned columns 1..99.
    const auto ridotte = leggi(s.ColonneRidotte);
    ASSERT_GE(ridotte.size(), partenza.size());
    EXPECT_TRUE(std::equal(partenza.begin(), partenza.end(), ridotte.begin()));
    // The stopped result must be the beginning of the full one: stopping may shorten the list but
    // not reorder it.
    EXPECT_TRUE(std::equal(ridotte.begin(), ridotte.end(), tutte.begin()));
    for (size_t i = partenza.size(); i < ridotte.size(); ++i)
        EXPECT_LT(std::find(condizionate.begin(), condizionate.end(), ridotte[i]) - condizionate.begin(), 99);
    // Shows that the full scan appends something after column 99, so the stop had an effect.
    EXPECT_LT(ridotte.size(), tutte.size());
}

TEST(OrtogonaleVeloce, Fallimenti)
{
    for (int g : {0, 5}) {
        Sistema s = sistemaCon({{1, 2, 3, 4, 5}}, NonAl100);
        // A leftover column, so that the zero checked below proves the failure clears the table.
        s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(1) + 1, 5);
        ProgressoMuto p;
        EXPECT_EQ(RiduzioneOrtogonaleVeloce(s, g, p).esito, Esito::Fallito) << g;
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0) << g;
    }
    // A repeated number reaches the first-fit, which fails on it (and stops a debug
    // build at its assertion).
    for (int g : {1, 3}) {
        Sistema s = sistemaCon({{1, 2, 3, 4, 5}, {1, 2, 2, 4, 6}}, NonAl100);
        ProgressoMuto p;
#ifdef NDEBUG
        // With NDEBUG defined assertions are compiled out, so the failure comes back as a result
        // and the cleared table can be checked.
        EXPECT_EQ(RiduzioneOrtogonaleVeloce(s, g, p).esito, Esito::Fallito) << g;
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0) << g;
#else
        // The call runs in a child process that ends at the assertion; the system seen here stays
        // as it was, so there is no cleared table to check.
        EXPECT_DEATH(RiduzioneOrtogonaleVeloce(s, g, p), "outside 1..55 or repeated") << g;
#endif
    }
}
