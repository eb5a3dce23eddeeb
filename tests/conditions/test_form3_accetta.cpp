// "Accetta": the commit of the editor into the condition tables, on an archive of
// 500 known draws.
#include <QPushButton>
#include <QTest>

#include "common/servizi.h"
#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "supporto_condizioni.h"

namespace {

// Keeps the known draws beside the editor, so that a test works out the expected tables from
// estratti and compares them with what the commit wrote into sistema.
class Accetta : public TestConArchivio {
protected:
    void SetUp() override
    {
        // The vector counts from 0 and the draw ids from 1: the draw with id 500 is estratti[499],
        // the newest.
        estratti = prova::riempiArchivio(500);
        f = &prova::editorNuovo();
    }
    std::vector<prova::Estratti> estratti;
    // Points at the object that editorNuovo hands out by reference. The fixture does not delete
    // it.
    Form3* f = nullptr;
};

// One row: the texts typed into the three boxes, then the maximum and the third value expected
// after the commit.
struct FixUp {
    const char* min;
    const char* max;
    const char* cons;
    const char* maxDopo;
    const char* consDopo;
};

// The same three texts go into the even and the odd boxes, so one row checks both sets.
TEST_F(Accetta, CorreggePariDispariEDistanzaPrimaDiScrivere)
{
    // The maximum is corrected before the third box is held against it. In the first row 3/2/5 the
    // maximum 2 rises to the minimum 3 and then 5 falls to 3; in the opposite order 5 would fall
    // to 2. The second row is already consistent and stays as typed. In the third a maximum of 0
    // brings 5 down to 0.
    const FixUp casi[] = {{"3", "2", "5", "3", "3"}, {"1", "4", "2", "4", "2"}, {"0", "0", "5", "0", "0"}};
    for (const auto& c : casi) {
        f->txtPariMin->setText(c.min);
        f->txtPariMax->setText(c.max);
        f->txtPariCons->setText(c.cons);
        f->txtDispariMin->setText(c.min);
        f->txtDispariMax->setText(c.max);
        f->txtDispariCons->setText(c.cons);
        ASSERT_TRUE(f->CliccaAccetta());
        EXPECT_EQ(f->txtPariMax->text(), QString::fromLatin1(c.maxDopo));
        EXPECT_EQ(f->txtPariCons->text(), QString::fromLatin1(c.consDopo));
        EXPECT_EQ(f->txtDispariMax->text(), QString::fromLatin1(c.maxDopo));
        EXPECT_EQ(f->txtDispariCons->text(), QString::fromLatin1(c.consDopo));
        const int16_t maxAtteso = static_cast<int16_t>(QString::fromLatin1(c.maxDopo).toInt());
        // The tables must hold the corrected maximum, not the typed one: 3 and not 2 in the first
        // row.
        EXPECT_EQ(sistema.CondPariDispari(2), maxAtteso);
        EXPECT_EQ(sistema.CondPariDispari(5), maxAtteso);
    }
    f->txtDistanzaMin->setText("12");
    f->txtDistanzaMax->setText("7");
    ASSERT_TRUE(f->CliccaAccetta());
    EXPECT_EQ(f->txtDistanzaMax->text(), QStringLiteral("12"));
    // The table holds one more than the box shows: the maximum raised to 12 is stored as 13.
    EXPECT_EQ(sistema.CondDistanza(2), 13);
}

// One commit carries changes from several pages, and the tables are then read back together. The
// control arrays count from 0 and the tables from 1, so an index in the first half of the test
// appears one higher in the second.
TEST_F(Accetta, ScriveLeTabelleDeiControlli)
{
    // Put on show first, otherwise the later check that the commit hid the window would prove
    // nothing.
    f->show();
    f->Combo2->setCurrentIndex(3);  // "4"
    f->Combo1->setCurrentIndex(1);  // "2"
    f->Combo3->setCurrentIndex(0);  // "Gruppo"
    f->Check1[2]->setChecked(false);
    f->Combo5->setCurrentIndex(1);
    f->txtSomma[0]->setText("40");
    f->txtSomma[1]->setText("2.5");  // leading number, half to even
    f->chkInterruzioniPD[0]->setChecked(false);
    f->Combo7->setCurrentIndex(2);
    f->chkGruppiPari[1]->setChecked(false);
    f->chkGruppiDispari[5]->setChecked(false);
    f->Combo6->setCurrentIndex(1);
    f->Combo9->setCurrentIndex(3);
    // chkAttivo[k] drives CondizioneAttiva[k + 1], so indexes 0, 13 and 14 become conditions 1, 14
    // and 15.
    f->chkAttivo[0]->setChecked(true);
    f->chkAttivo[13]->setChecked(true);
    // With this box ticked the commit also reads the Rit/Frq fields, which here still hold the
    // texts of a new editor.
    f->chkAttivo[14]->setChecked(true);
    int menu = 0;
    // The hook counts its calls in a local variable, which shows that one commit refreshes the
    // menu exactly once.
    servizi::AggiornaMenuCondizioni = [&menu] { ++menu; };
    EXPECT_TRUE(f->CliccaAccetta());
    // The hook is global and its lambda refers to the local menu, so it has to be removed before
    // the test returns; a later commit would otherwise write through a dangling reference.
    servizi::AggiornaMenuCondizioni = nullptr;

    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(sistema.CondConsecutivita(1), 1);
    EXPECT_EQ(sistema.CondConsecutivita(2), 3);
    // Comes from Check1[2], unticked above: index 2 is slot 3.
    EXPECT_EQ(sistema.CondConsecutivita(3), 0);
    EXPECT_EQ(sistema.CondInterruzioni(1), 1);
    EXPECT_EQ(sistema.CondInterruzioni(3), 0);
    EXPECT_EQ(sistema.CondInterruzioni(6), 2);
    EXPECT_EQ(sistema.CondSomma(1), 40);
    // 2.5 lies halfway between 2 and 3 and goes to the even neighbour; rounding halves up would
    // give 3.
    EXPECT_EQ(sistema.CondSomma(2), 2);
    EXPECT_EQ(sistema.CondInterruzioniPD(1), 0);
    EXPECT_EQ(sistema.CondInterruzioniPD(6), 3);
    EXPECT_TRUE(sistema.CondGruppi(1, 1));
    // chkGruppiPari[1] is row 1, column 2, and chkGruppiDispari[5] is row 2, column 6. Their
    // neighbours, left ticked, must stay true.
    EXPECT_FALSE(sistema.CondGruppi(1, 2));
    EXPECT_FALSE(sistema.CondGruppi(2, 6));
    EXPECT_TRUE(sistema.CondGruppi(2, 5));
    EXPECT_EQ(sistema.CondDistanza(1), 1);  // 0 and 50 are stored as 1 and 51
    EXPECT_EQ(sistema.CondDistanza(2), 51);
    EXPECT_EQ(sistema.CondDistanza(3), 1);
    EXPECT_EQ(sistema.ErrateAmmesse, 3);
    // Checks the twelve conditions left off as well as the three switched on, so a flag written to
    // a wrong slot shows up.
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(sistema.CondizioneAttiva[static_cast<size_t>(k)], k == 1 || k == 14 || k == 15) << k;
}

// chkAttivo[13] stays unticked, so condition 14 is off, yet the choice in Combo9 is stored all the
// same.
TEST_F(Accetta, ErrateAmmesseScrittaAncheSenzaRecupero)
{
    f->Combo9->setCurrentIndex(6);
    ASSERT_TRUE(f->CliccaAccetta());
    EXPECT_EQ(sistema.ErrateAmmesse, 6);
    EXPECT_FALSE(sistema.CondizioneAttiva[14]);
}

TEST_F(Accetta, PuntiSuColonneLeUltimeEstrazioni)
{
    // The count typed, the number of columns expected in the table, and the text the box shows
    // after the commit.
    struct Caso {
        const char* n;
        int prese;
        const char* casellaDopo;
    };
    // The archive has 500 draws, so a request for 800 is cut to 500 and the box is rewritten to
    // match. The rows share one editor, and the table has to grow from 10 to 500 columns and then
    // shrink to 1.
    const Caso casi[] = {{"10", 10, "10"}, {"800", 500, "500"}, {"1", 1, "1"}};
    for (const auto& c : casi) {
        f->chkAttivo[12]->setChecked(true);
        f->txtNcolonne->setText(c.n);
        f->Combo10->setCurrentIndex(2);
        ASSERT_TRUE(f->CliccaAccetta());
        EXPECT_EQ(f->txtNcolonne->text(), QString::fromLatin1(c.casellaDopo));
        ASSERT_EQ(sistema.CondPuntiColonne.ub1(), 55);
        // The bounds are asserted, not just expected, because the loops below index the table up
        // to them.
        ASSERT_EQ(sistema.CondPuntiColonne.ub2(), c.prese);
        EXPECT_EQ(sistema.CondPuntiMassimi, 2);
        // Column k holds the draw with id 500 - prese + k.
        for (int k = 1; k <= c.prese; ++k) {
            // With prese = 10, column 1 is estratti[490] (id 491) and column 10 is estratti[499]
            // (id 500), so the newest draw comes last.
            const auto& d = estratti[static_cast<size_t>(500 - c.prese + k - 1)];
            int presenti = 0;
            // A column sum of 5, together with a mark at each of the five drawn numbers, leaves no
            // room for a mark on another number.
            for (int n = 1; n <= 55; ++n) presenti += sistema.CondPuntiColonne(n, k);
            EXPECT_EQ(presenti, 5);
            for (int16_t x : d) EXPECT_TRUE(sistema.CondPuntiColonne(x, k)) << k;
        }
    }
}

// Switching the condition off empties the table but leaves the stored maximum at 4, even though
// Combo10 has moved to 1 in the meantime.
TEST_F(Accetta, PuntiSuColonneInattivoSvuotaMaTieneIPuntiMassimi)
{
    f->chkAttivo[12]->setChecked(true);
    f->Combo10->setCurrentIndex(4);
    ASSERT_TRUE(f->CliccaAccetta());
    // Makes sure that there is a table to empty. The ten columns come from the text a new editor
    // has in the box, since the test does not type one.
    ASSERT_EQ(sistema.CondPuntiColonne.ub2(), 10);
    f->chkAttivo[12]->setChecked(false);
    f->Combo10->setCurrentIndex(1);
    ASSERT_TRUE(f->CliccaAccetta());
    EXPECT_EQ(sistema.CondPuntiColonne.ub1(), 0);
    EXPECT_EQ(sistema.CondPuntiColonne.ub2(), 0);
    EXPECT_EQ(sistema.CondPuntiMassimi, 4);
}

// Does not use the fixture, so no draws are put in the archive. The commit still succeeds and
// rewrites the box to 0, whereas a 0 typed by the user is refused.
TEST(AccettaArchivioVuoto, PuntiSuColonneNonPrendeEstrazioni)
{
    CartellaTemporanea cartella;
    Form3& f = prova::editorNuovo();
    f.chkAttivo[12]->setChecked(true);
    ASSERT_TRUE(f.CliccaAccetta());
    EXPECT_EQ(f.txtNcolonne->text(), QStringLiteral("0"));
    EXPECT_EQ(sistema.CondPuntiColonne.ub2(), 0);
}

// The grid on show has to reach the table from the commit alone, without an arrow click to store
// it first.
TEST_F(Accetta, GrigliaDellaPosizioneMostrataSenzaSpin)
{
    // Check18[i] stands for number i + 1, so indexes 2 and 40 are numbers 3 and 41. Check20 goes
    // to column 56, just past the 55 numbers.
    f->Check18[2]->setChecked(true);
    f->Check18[40]->setChecked(true);
    f->Check20->setChecked(true);
    ASSERT_TRUE(f->CliccaAccetta());
    EXPECT_EQ(sistema.CondPosizioni(1, 3), 1);
    EXPECT_EQ(sistema.CondPosizioni(1, 41), 1);
    EXPECT_EQ(sistema.CondPosizioni(1, 4), 0);
    EXPECT_EQ(sistema.CondPosizioni(1, 56), 1);
    for (int p = 2; p <= 5; ++p) EXPECT_EQ(sistema.CondPosizioni(p, 3), 0);
}

// The frequency over the latest n draws, as the commit computes it for Rit/Frq.
TEST_F(Accetta, RitFrqFrequenzeUltimeERitardi)
{
    struct Caso {
        const char* n;
        size_t da;  // first draw counted (0-based) when the count succeeds
        bool errore;
    };
    // 90 draws out of 500 start at index 500 - 90 = 410, and 500 start at 0. A count of 501 or -1
    // cannot be taken from the archive: a message appears, but the commit still goes through.
    const Caso casi[] = {{"90", 410, false}, {"500", 0, false}, {"501", 0, true}, {"-1", 0, true}};
    for (const auto& c : casi) {
        f->chkAttivo[14]->setChecked(true);
        f->txtUltimeEstrazioni->setText(c.n);
        f->txtRitardoMin->setText("2,5");
        f->txtRitardoMax->setText("40");
        f->txtFrequenzaMin->setText("0,25");
        f->txtFrequenzaMax->setText("9");
        // A new script for each row, so the messages counted below belong to this commit.
        ui::Copione copione;
        if (c.errore) copione.rispondi(ui::Risposta::Ok);
        ASSERT_TRUE(f->CliccaAccetta()) << c.n;
        EXPECT_EQ(f->Text1->text(), QStringLiteral("500"));
        if (c.errore) {
            ASSERT_EQ(copione.mostrati().size(), 1u);
            EXPECT_EQ(copione.mostrati()[0].testo, statistiche::MessaggioErroreArchivio);
            EXPECT_TRUE(copione.mostrati()[0].testo.contains(QStringLiteral("directory del progamma")));
            EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("ERRORE"));
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        }
        // On the error column 2 keeps the whole-archive frequencies.
        const auto attese = prova::conta(estratti, c.errore ? 0 : c.da, 500);
        // attese is indexed by the number itself, from 1 to 55.
        for (int n = 1; n <= 55; ++n) EXPECT_EQ(sistema.RitardiFrequenze(n, 2), attese[static_cast<size_t>(n)]) << n;
        // The boxes use a decimal comma. 2.5 and 0.25 have exact binary forms, so comparing floats
        // for equality is sound here.
        EXPECT_EQ(sistema.CondRitFrq(1, 1), 2.5f);
        EXPECT_EQ(sistema.CondRitFrq(1, 2), 40.0f);
        EXPECT_EQ(sistema.CondRitFrq(2, 1), 0.25f);
        EXPECT_EQ(sistema.CondRitFrq(2, 2), 9.0f);
        EXPECT_TRUE(sistema.CondizioneAttiva[15]);
    }
    // Column 1: delays over the whole archive, counted back from the newest draw.
    for (int n = 1; n <= 55; ++n) {
        // Counts the draws since n last came out: 0 if it is in the newest draw, 500 if it is in
        // none. The table read here was left by the last row, whose count failed, so the delays
        // must be right even then.
        int r = 0;
        for (int i = 499; i >= 0; --i) {
            const auto& d = estratti[static_cast<size_t>(i)];
            if (std::find(d.begin(), d.end(), n) != d.end()) break;
            ++r;
        }
        EXPECT_EQ(sistema.RitardiFrequenze(n, 1), r) << n;
    }
}

TEST_F(Accetta, RitFrqClassificaPerConteggioCrescenteEPoiNumero)
{
    f->chkAttivo[14]->setChecked(true);
    // With one draw counted, a number has frequency 0 or 1, and ties within both groups are
    // settled by the number.
    f->txtUltimeEstrazioni->setText("1");
    ASSERT_TRUE(f->CliccaAccetta());
    // Fifty numbers with 0 in ascending order, then the five of the newest draw.
    const auto& ultima = estratti.back();
    int k = 0;
    for (int n = 1; n <= 55; ++n)
        if (std::find(ultima.begin(), ultima.end(), n) == ultima.end()) {
            EXPECT_EQ(sistema.ClassificaNumeri(++k, 2), n);
        }
    // k carries on from 50, so these are ranks 51 to 55. The five tie at 1, so the loop relies on
    // the draw listing its numbers in ascending order.
    for (int16_t x : ultima) EXPECT_EQ(sistema.ClassificaNumeri(++k, 2), x);
}

TEST_F(Accetta, RitFrqArchivioIlleggibileTreMessaggiEIValoriDiPrima)
{
    // Marker values that a successful calculation would overwrite.
    sistema.RitardiFrequenze(7, 1) = 12;
    sistema.RitardiFrequenze(7, 2) = 34;
    f->chkAttivo[14]->setChecked(true);
    f->txtFrequenzaMin->setText("5");
    // Renamed after the fixture has filled the archive and made the editor, so it is the commit
    // that meets the missing table.
    esegui("ALTER TABLE colonne RENAME TO altrove");
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
    ASSERT_TRUE(f->CliccaAccetta());
    ASSERT_EQ(copione.mostrati().size(), 3u);
    for (const auto& m : copione.mostrati()) EXPECT_EQ(m.testo, statistiche::MessaggioErroreArchivio);
    EXPECT_EQ(sistema.RitardiFrequenze(7, 1), 12);
    EXPECT_EQ(sistema.RitardiFrequenze(7, 2), 34);
    // The limits typed by the user and the active flag are stored even though the statistics could
    // not be read.
    EXPECT_EQ(sistema.CondRitFrq(2, 1), 5.0f);
    EXPECT_TRUE(sistema.CondizioneAttiva[15]);
}

TEST_F(Accetta, RitFrqInattivoNonTocca)
{
    sistema.RitardiFrequenze(7, 1) = 123;
    sistema.CondRitFrq(2, 2) = 7.5f;
    f->txtRitardoMin->setText("abc");  // not read while kind 15 is off
    ASSERT_TRUE(f->CliccaAccetta());
    EXPECT_EQ(sistema.RitardiFrequenze(7, 1), 123);
    EXPECT_EQ(sistema.CondRitFrq(2, 2), 7.5f);
}

TEST_F(Accetta, RitFrqCasellaNonNumericaRifiutaTutto)
{
    struct Caso {
        const char* casella;
        const char* testo;
    };
    // The decimal separator is the comma, so 1.5 is refused, as is 2,5 with a trailing letter.
    // 99999 is refused as a value, unlike 501, which gets the archive message while the commit
    // goes on.
    const Caso casi[] = {{"txtRitardoMin", "abc"},     {"txtRitardoMax", ""},         {"txtFrequenzaMin", "1.5"},
                         {"txtFrequenzaMax", "2,5x"},  {"txtUltimeEstrazioni", ""},   {"txtUltimeEstrazioni", "x9"},
                         {"txtUltimeEstrazioni", "99999"}};
    for (const auto& c : casi) {
        Form3& g = prova::editorNuovo();
        g.show();
        g.chkAttivo[14]->setChecked(true);
        g.chkAttivo[5]->setChecked(true);
        // A pair that a commit would correct to 3/3. The maximum still reading 2 afterwards shows
        // that the refusal comes before the corrections.
        g.txtPariMin->setText("3");
        g.txtPariMax->setText("2");
        g.txtSomma[0]->setText("77");
        g.findChild<QLineEdit*>(c.casella)->setText(c.testo);
        // Markers that differ from what the editor holds (11 against the 77 typed), so a partial
        // write would be noticed.
        sistema.CondSomma(1) = 11;
        sistema.RitardiFrequenze(4, 2) = 321;
        sistema.CondRitFrq(1, 1) = 8.0f;
        sistema.ErrateAmmesse = 5;
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(g.CliccaAccetta()) << c.casella << " " << c.testo;
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Valore non valido nella scheda Rit/Frq."));
        EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        // Nothing written, the editor still open.
        EXPECT_TRUE(g.isVisible());
        EXPECT_EQ(g.txtPariMax->text(), QStringLiteral("2"));
        EXPECT_EQ(sistema.CondSomma(1), 11);
        EXPECT_EQ(sistema.RitardiFrequenze(4, 2), 321);
        EXPECT_EQ(sistema.CondRitFrq(1, 1), 8.0f);
        EXPECT_EQ(sistema.ErrateAmmesse, 5);
        // Slots 6 and 15 belong to chkAttivo[5] and chkAttivo[14], both ticked above.
        EXPECT_FALSE(sistema.CondizioneAttiva[6]);
        EXPECT_FALSE(sistema.CondizioneAttiva[15]);
    }
}

// "Punti su colonne" active: the number of latest draws must be a whole count from 1
// up. Anything else is refused with the page's message before anything is written,
// the window open with the text as typed.
TEST_F(Accetta, PuntiSuColonneConteggioNonValidoRifiutato)
{
    struct Caso {
        const char* testo;
        int prese;  // draws taken; 0: refused
    };
    // Blanks around a count are accepted, so " 7 " takes 7 draws, while a fraction or a trailing
    // letter is refused.
    const Caso casi[] = {{"-1", 0}, {"0", 0},   {"", 0},      {"abc", 0}, {"2,5", 0},
                         {"7x", 0}, {"1", 1},   {" 7 ", 7},   {"100", 100}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        Form3& g = prova::editorNuovo();
        g.show();
        // The page is opened first because the clicks and keys that follow go to controls on it.
        QTest::mouseClick(g.findChild<QPushButton*>("SSTab1_scheda_12"), Qt::LeftButton);
        ASSERT_EQ(g.SSTab1->currentIndex(), 12);
        QTest::mouseClick(g.chkAttivo[12], Qt::LeftButton);
        ASSERT_TRUE(g.chkAttivo[12]->isChecked());
        g.txtNcolonne->selectAll();
        QTest::keyClick(g.txtNcolonne, Qt::Key_Delete);
        QTest::keyClicks(g.txtNcolonne, c.testo);
        // The box must have let the text through unchanged; otherwise the refusal below would be
        // tested on a different text.
        ASSERT_EQ(g.txtNcolonne->text(), QString::fromLatin1(c.testo));
        // What an earlier commit left.
        sistema.CondPuntiColonne.ridimensiona(55, 3);
        sistema.CondPuntiMassimi = 4;
        sistema.CondSomma(1) = 11;
        ui::Copione copione;
        if (c.prese == 0) copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(g.axButton1, Qt::LeftButton);
        if (c.prese == 0) {
            ASSERT_EQ(copione.mostrati().size(), 1u);
            EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Valore non valido nella scheda Punti su colonne."));
            EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
            EXPECT_TRUE(g.isVisible());
            EXPECT_EQ(g.txtNcolonne->text(), QString::fromLatin1(c.testo));
            // The three columns set up above match none of the accepted counts, so they show that
            // the table was not rebuilt.
            EXPECT_EQ(sistema.CondPuntiColonne.ub2(), 3);
            EXPECT_EQ(sistema.CondPuntiMassimi, 4);
            EXPECT_EQ(sistema.CondSomma(1), 11);
            EXPECT_FALSE(sistema.CondizioneAttiva[13]);
        } else {
            EXPECT_TRUE(copione.mostrati().empty());
            EXPECT_FALSE(g.isVisible());
            EXPECT_EQ(sistema.CondPuntiColonne.ub2(), c.prese);
            EXPECT_TRUE(sistema.CondizioneAttiva[13]);
        }
    }
    // Inactive, the box is not read: no message.
    Form3& g = prova::editorNuovo();
    g.txtNcolonne->setText("abc");
    EXPECT_TRUE(g.CliccaAccetta());
    EXPECT_EQ(sistema.CondPuntiColonne.ub2(), 0);
}

// Goes through a click on the button instead of calling CliccaAccetta, so the connection between
// the two is covered as well.
TEST_F(Accetta, IlPulsanteAccettaNascondeLaFinestra)
{
    f->show();
    f->chkAttivo[5]->setChecked(true);
    QTest::mouseClick(f->axButton1, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(sistema.CondizioneAttiva[6]);
}

}  // namespace
