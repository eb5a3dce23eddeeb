// The archive parameters window from the main window: "Elabora condizioni" and the
// editor's "Suggerisci" open it over their range, and "Imposta questi parametri"
// writes its ranges into the conditions editor.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "archive/form16.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "conditions/form3.h"
#include "supporto_comandi.h"

namespace {

// Fixture with a thirty-draw archive; the tests open Form16 over a range of draws and let its
// button fill Form3.
class CondizioniAutomatiche : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        // Thirty draws: 1 2 3 4 5 shifted by i % 40, and a pair across 18/19 in the last.
        inTransazione([] {
            // Draw i holds i+1, i+3, i+6, i+10 and i+15, from 1 3 6 10 15 to 29 31 34 38 43. With
            // i at most 28 the remainder by 40 changes nothing.
            for (int i = 0; i < 29; ++i) {
                const auto b = static_cast<int16_t>(i % 40);
                aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2024-01-01"),
                                                     {static_cast<int16_t>(b + 1), static_cast<int16_t>(b + 3),
                                                      static_cast<int16_t>(b + 6), static_cast<int16_t>(b + 10),
                                                      static_cast<int16_t>(b + 15)}));
            }
            // The thirtieth draw, with a later date, is the last one, so ranges that count back
            // from the end finish at 30.
            aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2024-01-02"), {2, 18, 19, 30, 50}));
        });
    }
    // The range has to be in sistema before the window is created, since the window reads its
    // draws while loading.
    Form16& apri(int da, int a)
    {
        sistema.EstrazioneIniziale = static_cast<int16_t>(da);
        sistema.EstrazioneFinale = static_cast<int16_t>(a);
        return Forms::get<Form16>();
    }
    static QStringList righe(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
};

TEST_F(CondizioniAutomatiche, SenzaPronosticoIlRifiuto)
{
    scegli(1, 4);
    // The range lies within the thirty draws, so the refusal comes from the forecast alone, which
    // has four numbers where a column needs five.
    Form16& f = apri(11, 30);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_EQ(c.messaggi(), QStringList{"Bisogna prima impostare un pronostico!"});
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
    EXPECT_TRUE(Forms::loaded<Form16>());
}

TEST_F(CondizioniAutomatiche, LEditorRiceveIValoriDellArchivio)
{
    scegli(1, 10);
    Form16& f = apri(11, 30);
    // Everything to compare is copied before the click: by the time the editor opens, Form16 is
    // already unloaded and its widgets are gone.
    const ParametriArchivio p = f.parametri();
    const QStringList sezioni = righe(f.List3);
    const int combo1 = f.Combo1->currentIndex(), combo2 = f.Combo2->currentIndex(), combo5 = f.Combo5->currentIndex(),
              combo7 = f.Combo7->currentIndex(), combo10 = f.Combo10->currentIndex();
    const QString somma0 = f.txtSomma[0]->text(), somma1 = f.txtSomma[1]->text(), distanza = f.txtDistanzaMin->text();
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok).modale([&](QWidget& w) {
        Form3& e = static_cast<Form3&>(w);
        EXPECT_FALSE(Forms::loaded<Form16>());
        EXPECT_EQ(e.Combo1->currentIndex(), combo1);
        EXPECT_EQ(e.Combo2->currentIndex(), combo2);
        EXPECT_EQ(e.Combo3->currentIndex(), 1);
        EXPECT_EQ(e.Combo5->currentIndex(), combo5);
        EXPECT_EQ(e.Combo7->currentIndex(), combo7);
        EXPECT_EQ(e.Combo10->currentIndex(), combo10);
        EXPECT_EQ(e.Combo6->currentIndex(), 0);
        EXPECT_EQ(righe(e.List3), sezioni);
        EXPECT_EQ(e.txtSomma[0]->text(), somma0);  // the archive's sums, not the forecast's
        EXPECT_EQ(e.txtSomma[1]->text(), somma1);
        EXPECT_EQ(e.txtDistanzaMin->text(), distanza);
        EXPECT_EQ(e.txtDistanzaMax->text(), "50");
        EXPECT_EQ(e.txtNcolonne->text(), "10");
        EXPECT_EQ(e.txtUltimeEstrazioni->text(), "55");
        EXPECT_EQ(e.txtRitardoMin->text(), QString::number(p.nRitMedioMin));
        EXPECT_EQ(e.txtRitardoMax->text(), QString::number(p.nRitMedioMax));
        EXPECT_EQ(e.txtFrequenzaMin->text(), QString::number(p.nFreqMedioMin));
        EXPECT_EQ(e.txtFrequenzaMax->text(), QString::number(p.nFreqMedioMax));
        // The two lists together cover boxes 0 to 14, so a box wrongly ticked is caught as well as
        // one left out.
        for (int k : {1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 14}) EXPECT_TRUE(e.chkAttivo[static_cast<size_t>(k)]->isChecked()) << k;
        for (int k : {0, 3, 11, 13}) EXPECT_FALSE(e.chkAttivo[static_cast<size_t>(k)]->isChecked()) << k;
        ASSERT_EQ(e.List1->count(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(e.List1->item(i)->text(), QString::number(i + 1));
            EXPECT_EQ(e.List1->item(i)->checkState(), Qt::Unchecked);
        }
        for (int pos = 1; pos <= 5; ++pos) {
            // Index 56 lies past the 55 numbers and is expected to be 1 for each position.
            EXPECT_EQ(sistema.CondPosizioni(pos, 56), 1);
            for (int n = 1; n <= 55; ++n)
                EXPECT_EQ(sistema.CondPosizioni(pos, n), p.PosizioniN[static_cast<size_t>(pos)][static_cast<size_t>(n)]);
        }
        // Check18 counts from 0 and the numbers from 1, so number 1 is box 0. The boxes show
        // position 1.
        for (int n = 1; n <= 55; ++n)
            EXPECT_EQ(e.Check18[static_cast<size_t>(n - 1)]->isChecked(), p.PosizioniN[1][static_cast<size_t>(n)] == 1);
        EXPECT_TRUE(e.Check20->isChecked());
        for (int k = 1; k <= 6; ++k)
            for (int s = 1; s <= 3; ++s)
                EXPECT_EQ(sistema.CondSezioni(k, s), p.aSection[static_cast<size_t>(k)][static_cast<size_t>(s)]);
    });
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_EQ(c.messaggi(), QStringList{"Condizioni impostate correttamente."});
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Informazione);
    EXPECT_EQ(c.mostrati()[0].titolo, "Condizioni");
    // Without this, an editor that never opened would let the test pass, because the checks in the
    // handler would not have run.
    EXPECT_EQ(c.rimanenti(), 0);
}

TEST_F(CondizioniAutomatiche, DopoUnCaricamentoFallito)
{
    scegli(1, 10);
    ui::Copione c;
    // Set up before apri, because loading over draws 40 to 50 of an archive of thirty already
    // shows a message. The second OK answers the one after the click.
    c.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok).modale([](QWidget& w) {
        Form3& e = static_cast<Form3&>(w);
        // The editor's own give-way rule meets "6"/"1": it keeps "5"/"5".
        EXPECT_EQ(e.Combo1->currentText(), "5");
        EXPECT_EQ(e.Combo2->currentText(), "5");
        // 265 is 51+52+53+54+55 and 15 is 1+2+3+4+5: with no draw read, the minimum box still
        // holds the highest possible sum and the maximum box the lowest.
        EXPECT_EQ(e.txtSomma[0]->text(), "265");
        EXPECT_EQ(e.txtSomma[1]->text(), "15");
        EXPECT_EQ(e.List3->count(), 0);
    });
    Form16& f = apri(40, 50);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_EQ(c.rimanenti(), 0);
}

TEST_F(CondizioniAutomatiche, ElaboraCondizioniESuggerisciApronoForm16)
{
    ASSERT_TRUE(voce("StatisticheCondizioni")->isEnabled());
    {
        ui::Copione c;
        int estrazioni = -1;
        // The "10" answers the prompt for how many draws to use, counted back from the last: 30 -
        // 10 + 1 = 21, so draws 21 to 30.
        c.scrivi("10").modale([&](QWidget& w) { estrazioni = static_cast<Form16&>(w).parametri().estrazioni; });
        voce("StatisticheCondizioni")->trigger();
        EXPECT_EQ(estrazioni, 10);
        EXPECT_EQ(sistema.EstrazioneIniziale, 21);
        EXPECT_EQ(sistema.EstrazioneFinale, 30);
        EXPECT_FALSE(Forms::loaded<Form16>());
    }
    scegli(1, 10);
    Form3& e = Forms::get<Form3>();
    e.show();
    ASSERT_TRUE(e.axButton3->isEnabled());
    ui::Copione c;
    int estrazioni = -1;
    c.scrivi("5").modale([&](QWidget& w) {
        // The cast below is unchecked, so the name is tested first to show which window opened.
        EXPECT_EQ(w.objectName(), "Form16");
        estrazioni = static_cast<Form16&>(w).parametri().estrazioni;
    });
    QTest::mouseClick(e.axButton3, Qt::LeftButton);
    EXPECT_EQ(estrazioni, 5);
    // Five draws back from the thirtieth: 30 - 5 + 1 = 26.
    EXPECT_EQ(sistema.EstrazioneIniziale, 26);
}

}  // namespace
