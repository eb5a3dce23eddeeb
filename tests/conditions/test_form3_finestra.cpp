// The conditions editor window: activation, number boxes, fixed numbers, the
// consecutive-run combos, "Resetta" and "Suggerisci".
#include <QApplication>
#include <QTest>

#include "common/servizi.h"
#include "common/ui.h"
#include "supporto_condizioni.h"

namespace {

// Yellow is the background of a ticked box; blue is the text of a number that belongs to the
// forecast.
const QColor Giallo(255, 255, 0);
const QColor Blu(0, 0, 255);

// The Active colour group is named explicitly, so the result does not depend on whether the box is
// enabled or its window has the focus. The helper below reads disabled boxes in the same way.
QColor sfondo(const QCheckBox* c) { return c->palette().color(QPalette::Active, QPalette::Button); }
QColor testo(const QCheckBox* c) { return c->palette().color(QPalette::Active, QPalette::ButtonText); }

TEST(Form3Finestra, AttivazioneAbilitaINumeriDelPronostico)
{
    // The forecast is set after the load and before the show, so the enabled boxes checked below
    // can only come from the showing.
    Form3& f = prova::editorNuovo();
    const std::vector<int16_t> pronostico = {2, 9, 14, 23, 31, 40, 47, 55};
    prova::impostaPronostico(pronostico);
    f.chkNumeriCF[0]->setChecked(true);  // number 1, outside the forecast
    f.Check18[8]->setChecked(true);      // number 9, inside
    f.show();
    // Both grids of 55 boxes follow the same rule, so one loop runs over pointers to the two
    // arrays.
    for (auto* griglia : {&f.chkNumeriCF, &f.Check18}) {
        int abilitate = 0;
        for (int i = 0; i < 55; ++i) {
            QCheckBox* c = (*griglia)[static_cast<size_t>(i)];
            // Box i is number i + 1: forecast number 2 enables box 1, and number 55 enables box
            // 54.
            const bool nel = std::find(pronostico.begin(), pronostico.end(), i + 1) != pronostico.end();
            EXPECT_EQ(c->isEnabled(), nel) << i;
            EXPECT_EQ(testo(c), nel ? Blu : QColor(Qt::black)) << i;
            abilitate += c->isEnabled();
        }
        // One enabled box for each of the eight forecast numbers.
        EXPECT_EQ(abilitate, 8);
    }
    // Ticks are kept, disabled or not.
    EXPECT_TRUE(f.chkNumeriCF[0]->isChecked());
    EXPECT_TRUE(f.Check18[8]->isChecked());
    // Each showing activates again.
    f.hide();
    // The new forecast swaps the two cases: number 1, box 0, comes in and number 9, box 8, drops
    // out. A box enabled by the earlier showing therefore has to be disabled again.
    prova::impostaPronostico({1, 2, 3, 4, 5});
    f.show();
    EXPECT_TRUE(f.chkNumeriCF[0]->isEnabled());
    EXPECT_FALSE(f.chkNumeriCF[8]->isEnabled());
}

TEST(Form3Finestra, CaselleNumeroGialleQuandoSpuntateAncheDaNascoste)
{
    Form3& f = prova::editorNuovo();
    // The normal button colour is taken from the application's palette, so the test holds under
    // any style.
    const QColor faccia = QApplication::palette().color(QPalette::Button);
    // The window must still be hidden here: the colour has to follow the tick itself, not the
    // activation that comes with showing.
    ASSERT_FALSE(f.isVisible());
    f.Check18[4]->setChecked(true);
    f.chkNumeriCF[54]->setChecked(true);
    EXPECT_EQ(sfondo(f.Check18[4]), Giallo);
    EXPECT_EQ(sfondo(f.chkNumeriCF[54]), Giallo);
    EXPECT_EQ(sfondo(f.Check18[5]), faccia);
    f.Check18[4]->setChecked(false);
    EXPECT_EQ(sfondo(f.Check18[4]), faccia);
    // A click moves the focus away from the box while the window is on show.
    f.show();
    // Without an active window QApplication::focusWidget() returns null, so the focus check at the
    // end could not succeed.
    QApplication::setActiveWindow(&f);
    f.SSTab1->setCurrentIndex(0);
    // Check1 boxes load ticked, so unticking is a real change. Setting a box to the state it
    // already has would emit no signal.
    f.Check1[3]->setChecked(false);
    EXPECT_EQ(QApplication::focusWidget(), f.Text1);
}

TEST(Form3Finestra, NumeriFissiAlPiuCinque)
{
    Form3& f = prova::editorNuovo();
    prova::impostaPronostico({4, 8, 15, 16, 23, 42});
    ImpostaCondizioniPronostico();
    ASSERT_EQ(f.List1->count(), 6);
    // Setting the state in code emits the list's change signal, so the tables are updated as they
    // would be by a click.
    auto spunta = [&f](int i, bool s) { f.List1->item(i)->setCheckState(s ? Qt::Checked : Qt::Unchecked); };
    // These are the numbers 8, 15, 16, 23 and 42, which fill the limit of five and leave 4 for the
    // sixth tick.
    for (int i : {1, 2, 3, 4, 5}) spunta(i, true);
    ASSERT_EQ(sistema.CondNumeriFissi.ub(), 5);
    // A sixth tick, on the smallest number, unticks the greatest.
    spunta(0, true);
    EXPECT_EQ(f.List1->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f.List1->item(5)->checkState(), Qt::Unchecked);
    ASSERT_EQ(sistema.CondNumeriFissi.ub(), 5);
    // The table is in ascending order whatever the order of ticking: 4 was ticked last and comes
    // first, while 42 is gone.
    const int16_t attesi[] = {4, 8, 15, 16, 23};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(sistema.CondNumeriFissi(k), attesi[k - 1]);
    // A click by the user on a list item does the same.
    spunta(2, false);
    // Unticking item 2 takes the number 15 out and the bound drops with it, leaving no empty slot.
    ASSERT_EQ(sistema.CondNumeriFissi.ub(), 4);
    // Item 5 is already unticked, so the loop also covers an unticking that changes nothing.
    for (int i = 0; i < 6; ++i) spunta(i, false);
    EXPECT_EQ(sistema.CondNumeriFissi.ub(), 0);
}

TEST(Form3Finestra, MinimoEMassimoDellaConsecutivita)
{
    // The steps depend on one another. They start from the design values, minimum 1 and maximum 5,
    // and each goes on from the combos as the step before left them.
    Form3& f = prova::editorNuovo();
    // "6" as minimum falls back to the maximum's text.
    f.Combo1->setCurrentText("6");
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("5"));
    // A maximum below the minimum goes back to the minimum.
    f.Combo1->setCurrentText("4");
    f.Combo2->setCurrentText("2");
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("4"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("4"));
    // A minimum above a lowered maximum gives way.
    f.Combo2->setCurrentText("3");
    // The minimum is still 4, so a maximum of 3 is refused and goes back to 4.
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("4"));
    // The minimum has to come down first, or the maximum of 3 would be refused again. Then a
    // minimum of 5 exceeds 3 and becomes 3.
    f.Combo1->setCurrentText("1");
    f.Combo2->setCurrentText("3");
    f.Combo1->setCurrentText("5");
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("3"));
}

// Adds nothing to the archive fixture; it gives these tests their own suite name.
class Resetta : public TestConArchivio {};

TEST_F(Resetta, NoNonCambiaNulla)
{
    Form3& f = prova::editorNuovo();
    prova::impostaPronostico({1, 2, 3, 4, 5, 6});
    ImpostaCondizioniPronostico();
    f.show();
    // Four kinds of state are changed: a flag box, a list entry with its table column, a grid tick
    // and a typed value. A reset that ran in spite of "No" would show in at least one.
    f.chkAttivo[3]->setChecked(true);
    f.chkNumeriCF[0]->setChecked(true);
    f.Command1_Click();
    f.txtSomma[0]->setText("50");
    ui::Copione copione;
    // The answer is queued before the click, because the question is asked and answered within it.
    copione.rispondi(ui::Risposta::No);
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    ASSERT_EQ(copione.mostrati().size(), 1u);
    const auto& m = copione.mostrati()[0];
    EXPECT_EQ(m.testo, QStringLiteral("Si è sicuri di voler resettare tutte le condizioni?"));
    EXPECT_EQ(m.titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(m.icona, ui::Icona::Domanda);
    EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNo);
    EXPECT_EQ(m.predefinito, 2);
    EXPECT_TRUE(f.chkAttivo[3]->isChecked());
    EXPECT_EQ(f.List2->count(), 1);
    EXPECT_EQ(f.txtSomma[0]->text(), QStringLiteral("50"));
    EXPECT_EQ(sistema.CondColonneFiltroNumeri.ub2(), 1);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Resetta, SiRicaricaSulPostoERestaAperta)
{
    Form3& f = prova::editorNuovo();
    prova::impostaPronostico({10, 20, 30, 40, 50, 55});
    ImpostaCondizioniPronostico();
    f.show();
    // Array index and kind differ by one: chkAttivo[3] is kind 4, the flag asserted further down.
    f.chkAttivo[3]->setChecked(true);
    f.chkAttivo[13]->setChecked(true);
    f.chkNumeriCF[9]->setChecked(true);
    f.Command1_Click();
    f.Command10_Click();
    // Two signs from the left are the least a sequence needs; with fewer, Command15_Click would
    // show an error box instead of adding.
    f.Command11[0]->setText("P");
    f.Command11[1]->setText("D");
    f.Command15_Click();
    f.List1->item(0)->setCheckState(Qt::Checked);
    // Position 3 with box 9, number 10, is the cell CondPosizioni(3, 10) that must read 0 at the
    // end.
    f.txtPosizioni->setText("3");
    f.Check18[9]->setChecked(true);
    f.UpDown10_UpClick();
    f.Combo9->setCurrentIndex(4);
    f.txtNcolonne->setText("44");
    f.SSTab1->setCurrentIndex(6);
    // Accepting writes the tab flags into sistema, so the reset has stored state to clear as well
    // as controls.
    ASSERT_TRUE(f.CliccaAccetta());
    f.show();
    // Makes sure the flag was really set; otherwise finding it false after the reset would prove
    // nothing.
    ASSERT_TRUE(sistema.CondizioneAttiva[4]);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Si);
    QTest::mouseClick(f.axButton2, Qt::LeftButton);

    // The same window, still on show, as a fresh load with the forecast's defaults.
    EXPECT_EQ(Forms::instance<Form3>(), &f);
    EXPECT_TRUE(f.isVisible());
    for (QCheckBox* c : f.chkAttivo) EXPECT_FALSE(c->isChecked());
    for (QListWidget* l : {f.List2, f.List3, f.List4}) EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(f.List1->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.List1->item(i)->checkState(), Qt::Unchecked);
    // The limits come from the forecast and not from the design values 15 and 265: 10+20+30+40+50
    // = 150 and 20+30+40+50+55 = 195.
    EXPECT_EQ(f.txtSomma[0]->text(), QStringLiteral("150"));
    EXPECT_EQ(f.txtSomma[1]->text(), QStringLiteral("195"));
    EXPECT_EQ(f.txtNcolonne->text(), QStringLiteral("10"));
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("1"));
    // The position the editor holds internally must go back together with the text box, or the
    // grid and the box would disagree.
    EXPECT_EQ(f.posizioneMostrata(), 1);
    EXPECT_FALSE(f.chkNumeriCF[9]->isChecked());
    EXPECT_FALSE(f.Check18[9]->isChecked());
    EXPECT_EQ(f.Combo9->currentText(), QStringLiteral("0"));
    EXPECT_EQ(f.Combo3->currentText(), QStringLiteral("Totale"));
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    for (QPushButton* b : f.Command11) EXPECT_TRUE(b->text().isEmpty());
    for (int k = 0; k <= 15; ++k) EXPECT_FALSE(sistema.CondizioneAttiva[static_cast<size_t>(k)]);
    EXPECT_EQ(sistema.CondColonneFiltroNumeri.ub2(), 0);
    EXPECT_EQ(sistema.CondSezioni.ub2(), 0);
    EXPECT_EQ(sistema.CondSequelePD.ub2(), 0);
    EXPECT_EQ(sistema.CondNumeriFissi.ub(), 0);
    EXPECT_EQ(sistema.CondPosizioni(3, 10), 0);
    // The enabled boxes still follow the forecast.
    EXPECT_TRUE(f.chkNumeriCF[9]->isEnabled());
    // Box 8 is number 9, outside the forecast, so the enabling was applied again although the
    // window was never closed.
    EXPECT_FALSE(f.chkNumeriCF[8]->isEnabled());
}

class Suggerisci : public TestConArchivio {
protected:
    void SetUp() override
    {
        prova::riempiArchivio(300);
        prepara();
    }
    // Puts everything back to the start. Tests looping over answers call it each time, because a
    // successful "Suggerisci" unloads the editor and changes the range.
    void prepara()
    {
        sistema.inizializza();
        prova::impostaPronostico({5, 6, 7, 8, 9, 10});
        Forms::unload<Form3>();
        ImpostaCondizioniPronostico();
        aperture.clear();
        // The state is recorded inside the call because the wait cursor and the hidden editor are
        // temporary and could not be checked afterwards. The pointer is tested in case no editor
        // is loaded.
        servizi::ApriParametriArchivio = [this] {
            Form3* g = Forms::instance<Form3>();
            aperture.push_back({sistema.EstrazioneIniziale, sistema.EstrazioneFinale,
                                g && g->cursor().shape() == Qt::WaitCursor, g && !g->isVisible()});
        };
        // Fetched again after each load, since an earlier pointer belongs to the unloaded window.
        f = &Forms::get<Form3>();
        f->show();
        f->chkAttivo[1]->setChecked(true);
        f->txtSomma[0]->setText("77");
        // A value no answer produces, so an untouched range can be told from a written one.
        sistema.EstrazioneIniziale = -7;
        sistema.EstrazioneFinale = -7;
    }
    // The hook captures the fixture, so it must not outlive it.
    void TearDown() override { servizi::ApriParametriArchivio = nullptr; }

    // The fields are filled by position from the braces in prepara, so their order must match.
    struct Apertura {
        int iniziale, finale;
        bool clessidra, editorNascosto;
    };
    std::vector<Apertura> aperture;
    Form3* f = nullptr;
};

TEST_F(Suggerisci, IntervalloDalleRisposte)
{
    struct Caso {
        const char* risposta;
        int iniziale;
    };
    // The start is 300 - answer + 1: 50 gives 251, 300 gives 1 and 301 gives 0. For 0, -1 and 302
    // the formula gives 301, 302 and -1, outside 0 to 300, and the start becomes 300. The comma is
    // a decimal sign: "2,5" gives 298.5, which ends as 298.
    const Caso casi[] = {{"50", 251}, {"300", 1}, {"301", 0}, {"0", 300}, {"-1", 300}, {"302", 300}, {"2,5", 298}};
    for (const auto& c : casi) {
        prepara();
        ui::Copione copione;
        copione.scrivi(c.risposta);
        f->axButton3_Click();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].tipo, ui::Mostrato::Tipo::Input);
        EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Numero ultime colonne da esaminare? (1-300)"));
        EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Numero colonne"));
        ASSERT_EQ(aperture.size(), 1u) << c.risposta;
        EXPECT_EQ(aperture[0].iniziale, c.iniziale) << c.risposta;
        EXPECT_EQ(aperture[0].finale, 300);
        EXPECT_TRUE(aperture[0].clessidra);
        EXPECT_TRUE(aperture[0].editorNascosto);
        // The editor was unloaded and loaded again, unseen, with the forecast's defaults.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read again instead of using f, whose window has been unloaded. Deferred deletions have
        // just been run, so the old window cannot be mistaken for the new one.
        Form3* g = Forms::instance<Form3>();
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->isVisible());
        EXPECT_FALSE(g->chkAttivo[1]->isChecked());
        // 5+6+7+8+9 = 35 replaces the typed 77, which proves the forecast's defaults were applied
        // to a new load.
        EXPECT_EQ(g->txtSomma[0]->text(), QStringLiteral("35"));
        EXPECT_EQ(g->List1->count(), 6);
        EXPECT_NE(g->cursor().shape(), Qt::WaitCursor);
        EXPECT_FALSE(sistema.CondizioneAttiva[2]);
    }
}

TEST_F(Suggerisci, DalPulsanteDellaFinestraAperta)
{
    ui::Copione copione;
    copione.scrivi("10");
    QTest::mouseClick(f->axButton3, Qt::LeftButton);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].iniziale, 291);
    // The window is unloaded from within its own button's click, so its deletion may still be
    // pending; running it here leaves only the reloaded editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(Forms::instance<Form3>(), nullptr);
    EXPECT_FALSE(Forms::instance<Form3>()->isVisible());
}

// Until the archive library registers the parameters window, "Suggerisci" is disabled
// and asks nothing: the editor and its settings stay.
TEST_F(Suggerisci, SenzaFinestraDeiParametriEDisattivato)
{
    EXPECT_TRUE(f->axButton3->isEnabled());
    // The button's state is worked out on showing, so the window is hidden and shown again after
    // the hook is removed.
    servizi::ApriParametriArchivio = nullptr;
    f->hide();
    f->show();
    EXPECT_FALSE(f->axButton3->isEnabled());
    // Called directly because a disabled button ignores clicks; the handler itself has to refuse
    // as well.
    f->axButton3_Click();  // no input box: the test mode would report it
    EXPECT_EQ(Forms::instance<Form3>(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->chkAttivo[1]->isChecked());
    EXPECT_EQ(sistema.EstrazioneIniziale, -7);
}

TEST_F(Suggerisci, RispostaVuotaONonNumericaOAnnullataNonFaNulla)
{
    // Three ways to give no number: an empty answer, a word and a cancelled box. All must leave
    // the range, the window and its settings as they were.
    for (int caso = 0; caso < 3; ++caso) {
        prepara();
        ui::Copione copione;
        if (caso == 0) copione.scrivi("");
        if (caso == 1) copione.scrivi("dieci");
        if (caso == 2) copione.annullaInput();
        f->axButton3_Click();
        EXPECT_TRUE(aperture.empty());
        EXPECT_EQ(sistema.EstrazioneIniziale, -7);
        // The pointer can still be compared and used, because nothing was unloaded in these cases.
        EXPECT_EQ(Forms::instance<Form3>(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->chkAttivo[1]->isChecked());
        EXPECT_EQ(f->txtSomma[0]->text(), QStringLiteral("77"));
    }
}

}  // namespace
