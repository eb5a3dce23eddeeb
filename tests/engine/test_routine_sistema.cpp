// The shared routines of the system in memory: slip count, forecast defaults of the
// conditions editor and the emptying done by the editor's load.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sistema.h"

namespace {

// Resizes the forecast to the vector's length and shifts the index by one: numeri[0] goes to
// NumeriPronostico(1). An empty vector gives a forecast of no numbers.
void ImpostaPronostico(Sistema& s, const std::vector<int16_t>& numeri)
{
    s.NumeriPronostico.ridimensiona(static_cast<int>(numeri.size()));
    for (size_t i = 0; i < numeri.size(); ++i) s.NumeriPronostico(static_cast<int>(i + 1)) = numeri[i];
}

}  // namespace

TEST(RoutineSistema, NumeroSchedeDalleColonneRidotte)
{
    struct Caso { int colonne; int schede; };
    // A slip holds five columns and a started slip counts whole: 5 columns fit on 1 slip, 6 need
    // 2, 11 need 3.
    for (Caso c : {Caso{1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}}) {
        Sistema s;
        s.inizializza();
        s.ColonneRidotte.ridimensiona(c.colonne);
        // The conditioned columns are not looked at while there are reduced ones.
        s.ColonneCondizionate.ridimensiona(40);
        // Forty conditioned columns would fill 8 slips, a count none of the cases expects, so
        // reading the wrong set fails the test.
        s.NumCondizionate = 40;
        CalcolaNumeroSchede(s);
        EXPECT_EQ(s.NumeroSchede, c.schede) << c.colonne;
    }
}

TEST(RoutineSistema, NumeroSchedeDalleAccorpateOCondizionate)
{
    Sistema s;
    s.inizializza();
    // Seven merged rows fill 2 slips, while the 40 conditioned columns would fill 8.
    s.ColonneAccorpate.ridimensiona(7);
    s.ColonneCondizionate.ridimensiona(40);
    s.NumCondizionate = 40;
    CalcolaNumeroSchede(s);
    EXPECT_EQ(s.NumeroSchede, 2);  // the merged rows come before the conditioned columns

    // With no merged rows and no reduced columns left, the count falls through to the conditioned
    // columns: 6 of them need 2 slips.
    s.ColonneAccorpate.svuota();
    s.ColonneCondizionate.ridimensiona(6);
    s.NumCondizionate = 6;
    CalcolaNumeroSchede(s);
    EXPECT_EQ(s.NumeroSchede, 2);

    // An array with columns but a zero count holds no system.
    s.NumCondizionate = 0;
    // The 99 makes sure that the expected 0 is written by the call and not left from before.
    s.NumeroSchede = 99;
    CalcolaNumeroSchede(s);
    EXPECT_EQ(s.NumeroSchede, 0);

    Sistema vuoto;
    vuoto.inizializza();
    CalcolaNumeroSchede(vuoto);
    EXPECT_EQ(vuoto.NumeroSchede, 0);
}

TEST(RoutineSistema, DefaultDelPronostico)
{
    struct Caso {
        std::vector<int16_t> pronostico;
        int minima, massima;
    };
    // The sums are those of the five lowest and the five highest forecast numbers: for 1..10,
    // 1+2+3+4+5 = 15 and 6+7+8+9+10 = 40. With five numbers or fewer both take in the whole
    // forecast, so 3+7+20 gives 30 twice and an empty forecast gives 0 twice.
    const std::vector<Caso> casi{
        {{3, 7, 20}, 30, 30},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 15, 40},
        {{}, 0, 0},
        {{4, 18, 22, 31, 49}, 124, 124},
    };
    for (const Caso& c : casi) {
        Sistema s;
        s.inizializza();
        ImpostaPronostico(s, c.pronostico);
        // Two fixed numbers are put in beforehand because the call must also empty that list, seen
        // below as an upper bound of 0.
        s.CondNumeriFissi.ridimensiona(2);
        s.CondNumeriFissi(1) = 3;
        s.CondNumeriFissi(2) = 7;
        const DefaultPronostico d = ImpostaCondizioniPronosticoEngine(s);
        EXPECT_EQ(d.sommaMinima, c.minima);
        EXPECT_EQ(d.sommaMassima, c.massima);
        EXPECT_EQ(d.candidati, c.pronostico);
        EXPECT_EQ(s.CondNumeriFissi.ub(), 0);
    }
}

TEST(RoutineSistema, PronosticoCancellatoEVuoto)
{
    // The backtest erases the forecast: it reads as no forecast, without an error.
    Sistema s;
    s.inizializza();
    ImpostaPronostico(s, {1, 2, 3, 4, 5, 6});
    // A size of -1 differs from the size 0 of an empty forecast, and both routines below must
    // still read it as zero numbers.
    s.NumeriPronostico.ridimensiona(-1);
    EXPECT_EQ(CalcolaColonneIntegrali(s), 0);
    EXPECT_EQ(s.NumNumeri, 0);
    const DefaultPronostico d = ImpostaCondizioniPronosticoEngine(s);
    EXPECT_EQ(d.sommaMinima, 0);
    EXPECT_EQ(d.sommaMassima, 0);
    EXPECT_TRUE(d.candidati.empty());
}

TEST(RoutineSistema, MenuCondizioni)
{
    const auto& t = TabellaMenuCondizioni();
    // Each flag equals its 1-based place in the table, so t[10] below is the entry with flag 11.
    // Inserting or moving an entry breaks this numbering.
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].flag, static_cast<int>(i + 1));
    EXPECT_STREQ(t[10].nome, "MnuPosizioneNumeri");
    EXPECT_STREQ(t[10].caption, "PosizioniNumeri");
    EXPECT_STREQ(t[12].caption, "Punti su Sestine");
    EXPECT_STREQ(t[1].caption, "Consecutività");
}

TEST(RoutineSistema, CaricamentoEditorAzzeraLeTrediciTabelle)
{
    Sistema s;
    s.inizializza();
    // Every table with content and, for the list tables, more than one item.
    s.CondColonneFiltroNumeri.ridimensiona(55, 3);
    s.CondColonneFiltroNumeri(7, 2) = true;
    s.CondColonneFiltroPunti.ridimensiona(6, 3);
    s.CondColonneFiltroPunti(1, 3) = true;
    s.CondSezioni.ridimensiona(6, 2);
    s.CondSezioni(2, 2) = 30;
    // This table is written without a resize: its second dimension already reaches 56 in a new
    // Sistema, and the load must keep that bound.
    s.CondPosizioni(3, 56) = 1;
    s.CondPosizioni(3, 9) = 1;
    s.CondSequelePD.ridimensiona(4, 1);
    s.CondSequelePD(1, 1) = 2;
    s.CondSequelePDPresenze.ridimensiona(6, 1);
    s.CondSequelePDPresenze(2, 1) = true;
    s.CondConsecutivita(2) = 4;
    s.CondInterruzioni(6) = 5;
    s.CondSomma(2) = 200;
    s.CondPariDispari(5) = 5;
    s.CondDistanza(2) = 51;
    s.CondInterruzioniPD(1) = 1;
    s.CondGruppi(2, 3) = true;
    // With every flag raised, the loop after the call notices even one that was not cleared.
    s.CondizioneAttiva.fill(true);
    // The five that the load leaves alone.
    s.CondNumeriFissi.ridimensiona(2);
    s.CondNumeriFissi(1) = 12;
    s.CondNumeriFissi(2) = 40;
    s.CondPuntiColonne.ridimensiona(55, 4);
    s.CondPuntiColonne(12, 4) = true;
    s.CondPuntiMassimi = 3;
    s.CondRitFrq(1, 2) = 12.5f;
    s.ErrateAmmesse = 2;
    // This snapshot is taken after all the tables are filled and before the load, so it can show
    // which contents survive the call.
    const Sistema prima = s;

    s.azzeraCondizioniEditor();

    Sistema atteso;  // fresh tables: the shapes of the load, every element zero
    EXPECT_TRUE(s.CondColonneFiltroNumeri == atteso.CondColonneFiltroNumeri);
    // The second dimension falls from 3 back to 0, an empty list. Checking the bound directly pins
    // the shape itself, because equality with atteso would still hold if the fresh shape changed
    // too.
    EXPECT_EQ(s.CondColonneFiltroNumeri.ub2(), 0);
    EXPECT_TRUE(s.CondColonneFiltroPunti == atteso.CondColonneFiltroPunti);
    EXPECT_TRUE(s.CondSezioni == atteso.CondSezioni);
    EXPECT_EQ(s.CondSezioni.ub2(), 0);
    EXPECT_TRUE(s.CondPosizioni == atteso.CondPosizioni);
    EXPECT_EQ(s.CondPosizioni.ub2(), 56);
    EXPECT_TRUE(s.CondSequelePD == atteso.CondSequelePD);
    EXPECT_TRUE(s.CondSequelePDPresenze == atteso.CondSequelePDPresenze);
    EXPECT_TRUE(s.CondConsecutivita == atteso.CondConsecutivita);
    EXPECT_TRUE(s.CondInterruzioni == atteso.CondInterruzioni);
    EXPECT_TRUE(s.CondSomma == atteso.CondSomma);
    EXPECT_TRUE(s.CondPariDispari == atteso.CondPariDispari);
    EXPECT_TRUE(s.CondDistanza == atteso.CondDistanza);
    EXPECT_TRUE(s.CondInterruzioniPD == atteso.CondInterruzioniPD);
    EXPECT_TRUE(s.CondGruppi == atteso.CondGruppi);
    for (bool f : s.CondizioneAttiva) EXPECT_FALSE(f);

    // These are compared with the snapshot and not with a fresh Sistema, since their filled
    // contents have to survive the load.
    EXPECT_TRUE(s.CondNumeriFissi == prima.CondNumeriFissi);
    EXPECT_TRUE(s.CondPuntiColonne == prima.CondPuntiColonne);
    EXPECT_EQ(s.CondPuntiMassimi, 3);
    EXPECT_TRUE(s.CondRitFrq == prima.CondRitFrq);
    EXPECT_EQ(s.ErrateAmmesse, 2);
}
