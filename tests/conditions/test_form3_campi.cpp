// Input fields of the conditions editor: typing filter, bounds on losing the
// focus, spin arrows and the position selector.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

#include "supporto_condizioni.h"

namespace {

// The editor on show and active, so that focus moves really happen.
Form3& editorAttivo()
{
    Form3& f = prova::editorNuovo();
    f.show();
    // Qt reports hasFocus only for a widget in the active window, and the checks in scriviEdEsci
    // depend on it.
    QApplication::setActiveWindow(&f);
    return f;
}

// Types `testo` into an emptied box, then moves the focus elsewhere.
void scriviEdEsci(Form3& f, QLineEdit* box, const QString& testo)
{
    // A box on a hidden tab page cannot take the focus, so the page that contains it is brought to
    // the front first.
    for (int i = 0; i < f.SSTab1->count(); ++i)
        if (f.SSTab1->widget(i)->isAncestorOf(box)) f.SSTab1->setCurrentIndex(i);
    box->setFocus();
    // A failed ASSERT leaves this helper but not the test that called it, whose own checks still
    // run.
    ASSERT_TRUE(box->hasFocus());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // Sent as key events, so the typing filter applies and the box may end up with less than
    // testo.
    QTest::keyClicks(box, testo);
    // Leaving the box is what runs its rule; the callers check the result afterwards.
    f.axButton2->setFocus();  // any other control
    ASSERT_FALSE(box->hasFocus());
}

// One row: what is typed into a box, what it shows once the focus has left, and what happens to
// the other box of its pair.
struct Fuoco {
    const char* casella;
    const char* scritto;
    const char* dopo;
    const char* partner;       // a box that follows, or nullptr
    const char* partnerPrima;  // its text before
    const char* partnerDopo;   // its text after
};

// Two kinds of rule are covered: a box is brought back into its own range, and a pair of boxes is
// kept in order.
TEST(Campi, LimitiQuandoLaCasellaPerdeIlFuoco)
{
    // In the Min/Max, CMin/CMax and Somma pairs the box just typed wins and drags the other: a
    // minimum of 40 lifts a maximum of 5 to 40. In the Da/A pair the typed box gives way: A = 3
    // with Da = 10 becomes 10, and Da = 60 with A = 30 ends at 30. An empty A counts as too low
    // and becomes 1. Text that is not a number stays as typed in txtNcolonne and txtRitardoMin,
    // and txtUltimeEstrazioni keeps 1000.
    const Fuoco casi[] = {
        {"txtPariCons", "9", "5", nullptr, nullptr, nullptr},
        {"txtDispariCons", "9", "6", nullptr, nullptr, nullptr},
        {"txtPariCons", "0", "1", nullptr, nullptr, nullptr},
        {"txtPariMin", "7", "5", nullptr, nullptr, nullptr},
        {"txtDispariMax", "8", "5", nullptr, nullptr, nullptr},
        {"txtDistanzaMin", "99", "84", nullptr, nullptr, nullptr},
        {"txtDistanzaMax", "85", "84", nullptr, nullptr, nullptr},
        {"txtSezioneMin", "40", "40", "txtSezioneMax", "5", "40"},
        {"txtSezioneMin", "3", "3", "txtSezioneMax", "5", "5"},
        {"txtSezioneA", "", "1", "txtSezioneDa", "1", "1"},
        {"txtSezioneA", "3", "10", "txtSezioneDa", "10", "10"},
        {"txtSezioneDa", "60", "55", "txtSezioneA", "55", "55"},
        {"txtSezioneDa", "60", "30", "txtSezioneA", "30", "30"},
        {"txtSezioneDa", "0", "1", "txtSezioneA", "55", "55"},
        {"txtSezioneMax", "0", "0", "txtSezioneMin", "3", "0"},
        {"txtSezioneCMin", "9", "9", "txtSezioneCMax", "5", "9"},
        {"txtSezioneCMax", "2", "2", "txtSezioneCMin", "4", "2"},
        {"txtSomma_1", "20", "20", "txtSomma_0", "100", "20"},
        {"txtSomma_0", "300", "265", "txtSomma_1", "265", "265"},
        {"txtSomma_0", "20", "20", "txtSomma_1", "265", "265"},
        {"txtNcolonne", "250", "100", nullptr, nullptr, nullptr},
        {"txtNcolonne", "abc", "abc", nullptr, nullptr, nullptr},
        {"txtRitardoMin", "x", "x", nullptr, nullptr, nullptr},
        {"txtUltimeEstrazioni", "1000", "1000", nullptr, nullptr, nullptr},
    };
    for (const auto& c : casi) {
        // A new editor for each row, so that a correction made by one row does not become the
        // starting point of the next.
        Form3& f = editorAttivo();
        auto* box = f.findChild<QLineEdit*>(c.casella);
        ASSERT_NE(box, nullptr) << c.casella;
        QLineEdit* partner = c.partner ? f.findChild<QLineEdit*>(c.partner) : nullptr;
        // Set from code, without the focus entering the partner, so its own rule does not run at
        // this point.
        if (partner) partner->setText(c.partnerPrima);
        scriviEdEsci(f, box, c.scritto);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.dopo)) << c.casella << " <- " << c.scritto;
        if (partner) {
            EXPECT_EQ(partner->text(), QString::fromLatin1(c.partnerDopo)) << c.casella << " " << c.scritto;
        }
    }
}

// The rules can also be called by name, without a focus change. invokeMethod returns false when no
// slot matches the name and arguments, so the ASSERT catches a renamed slot.
TEST(Campi, OgniRegolaEUnoSlotRichiamabile)
{
    Form3& f = prova::editorNuovo();
    f.txtSezioneMin->setText("40");
    ASSERT_TRUE(QMetaObject::invokeMethod(&f, "txtSezioneMin_LostFocus"));
    EXPECT_EQ(f.txtSezioneMax->text(), QStringLiteral("40"));
    f.txtSomma[1]->setText("10");
    // The two Somma boxes share one slot, and the argument is the index of the box that lost the
    // focus. Here the upper limit 10 pulls the lower one down to 10.
    ASSERT_TRUE(QMetaObject::invokeMethod(&f, "txtSomma_LostFocus", Q_ARG(int, 1)));
    EXPECT_EQ(f.txtSomma[0]->text(), QStringLiteral("10"));
}

// One row: the keys sent to an emptied box and the text that must remain.
struct Digitato {
    const char* casella;
    const char* tasti;
    const char* testo;
};

TEST(Campi, FiltroDeiTasti)
{
    // Three behaviours meet here. The digit boxes drop other characters, so 1a2 leaves 12. The
    // delay and frequency boxes turn a point into a comma and drop letters. txtNcolonne and
    // txtUltimeEstrazioni let other characters through and leave the judgement to the commit. The
    // position box accepts a digit from 1 to 5 and nothing else.
    const Digitato casi[] = {
        {"txtPariMin", "a", ""},
        {"txtSomma_0", "1a2", "12"},
        {"txtSomma_0", "12345", "123"},       // three characters at most
        {"txtSezioneDa", "-5.", "5"},
        {"txtDistanzaMax", "7 8", "78"},
        {"txtPariMax", "56", "5"},            // one character
        {"txtRitardoMin", "2.5", "2,5"},
        {"txtFrequenzaMax", ".", ","},
        {"txtFrequenzaMin", "a.b", "a,b"},
        {"txtNcolonne", "12345", "1234"},
        {"txtNcolonne", "x", "x"},
        {"txtUltimeEstrazioni", "9.5", "9.5"},
        {"txtPosizioni", "a", ""},
        {"txtPosizioni", "7", ""},
        {"txtPosizioni", "0", ""},
        {"txtPosizioni", "3", "3"},
    };
    for (const auto& c : casi) {
        Form3& f = editorAttivo();
        auto* box = f.findChild<QLineEdit*>(c.casella);
        ASSERT_NE(box, nullptr);
        {
            // Empties the box without emitting its change signals. The inner block ends the
            // blocker's life before the typing starts, so the keys are handled with signals on.
            const QSignalBlocker b(box);
            box->clear();
        }
        QTest::keyClicks(box, QString::fromLatin1(c.tasti));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.testo)) << c.casella << " <- " << c.tasti;
    }
    // Backspace passes the digits filter.
    Form3& f = editorAttivo();
    f.txtSomma[0]->setText("150");
    // Puts the cursor at the end without selecting, so Backspace removes one character and 150
    // becomes 15.
    f.txtSomma[0]->end(false);
    QTest::keyClick(f.txtSomma[0], Qt::Key_Backspace);
    EXPECT_EQ(f.txtSomma[0]->text(), QStringLiteral("15"));
}

// The standard editing shortcuts pass the digits filter; a paste is checked as typing.
TEST(Campi, ScorciatoieDiModificaEIncolla)
{
    Form3& f = editorAttivo();
    QLineEdit* box = f.txtSomma[0];
    box->setText("150");
    // The steps build on one another: the selection made here is what Ctrl+C copies and Ctrl+X
    // cuts, and Ctrl+Z then has the cut to undo.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("150"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("150"));
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(box->text().isEmpty());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("150"));

    // Digits paste, at most the box's three characters.
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("42"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("42"));
    QApplication::clipboard()->setText(QStringLiteral("7777"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The box already holds 42 and has room for one more character, so just the first 7 of 7777
    // goes in.
    EXPECT_EQ(box->text(), QStringLiteral("427"));
    // A text that typing would refuse is not pasted at all.
    for (const char* t : {"1a", "-5", " 3", "2,5"}) {
        // Refilled on each pass, so an unchanged 9 proves that nothing was inserted. A paste is
        // taken or refused whole, unlike typing, where the same filter lets the good characters of
        // 1a2 through one by one.
        box->setText("9");
        QApplication::clipboard()->setText(QString::fromLatin1(t));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("9")) << t;
    }
    // The position box takes only 1..5.
    f.txtPosizioni->clear();
    QApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(f.txtPosizioni, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(f.txtPosizioni->text().isEmpty());
    // The counterpart of the refused 7: a value within the range does go in by paste.
    QApplication::clipboard()->setText(QStringLiteral("4"));
    QTest::keyClick(f.txtPosizioni, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("4"));
    // Other Ctrl and Alt keys still type nothing.
    box->setText("1");
    box->end(false);
    // Alt+5 carries a character the box would accept on its own, so it is the modifier that must
    // stop it.
    QTest::keyClick(box, Qt::Key_5, Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
}

// One row: the spin control, the arrow pressed (su is true for up), the box it serves and its text
// before and after.
struct Spin {
    const char* spin;
    bool su;
    const char* casella;
    const char* prima;
    const char* dopo;
};

// The window is not shown and the focus does not move, so the results come from the arrows alone
// and not from the rules that run on leaving a box.
TEST(Campi, FrecceDegliSpin)
{
    // An arrow checks the bound it moves towards: in txtSezioneMin 40 goes up to 5 but down to 39.
    // The Somma boxes and txtNcolonne move by 10 and stop at the bound, so 260 becomes 265, 95
    // becomes 100 and 10 drops to 1. Going up, txtNcolonne leaves 250 alone instead of cutting it.
    // The decimal boxes move by 1 and keep the comma, 2,5 to 3,5. Unreadable text gives 0 in the
    // frequency boxes, and 1 or 200 in txtUltimeEstrazioni, depending on the arrow.
    const Spin casi[] = {
        {"UpDown3", true, "txtSezioneMin", "40", "5"},
        {"UpDown3", false, "txtSezioneMin", "40", "39"},
        {"UpDown3", false, "txtSezioneMin", "0", "0"},
        {"UpDown1", false, "txtSezioneDa", "1", "1"},
        {"UpDown1", true, "txtSezioneDa", "55", "55"},
        {"UpDown2", false, "txtSezioneA", "", "1"},
        {"UpDown5", false, "txtSezioneCMin", "1", "1"},
        {"UpDown6", true, "txtSezioneCMax", "7", "5"},
        {"UpDown7_0", false, "txtSomma_0", "15", "15"},
        {"UpDown7_0", true, "txtSomma_0", "100", "110"},
        {"UpDown7_1", true, "txtSomma_1", "260", "265"},
        {"UpDown7_1", false, "txtSomma_1", "300", "290"},  // down checks only the lower bound
        {"UpDown8", true, "txtDistanzaMin", "84", "84"},
        {"UpDown9", false, "txtDistanzaMax", "50", "49"},
        {"UpDown11", true, "txtNcolonne", "95", "100"},
        {"UpDown11", true, "txtNcolonne", "100", "100"},
        {"UpDown11", false, "txtNcolonne", "10", "1"},
        {"UpDown11", true, "txtNcolonne", "1", "11"},
        {"UpDown11", false, "txtNcolonne", "1", "1"},
        {"UpDown11", true, "txtNcolonne", "250", "250"},
        {"UpDown12", true, "txtRitardoMin", "2,5", "3,5"},
        {"UpDown12", false, "txtRitardoMin", "0,5", "0"},
        {"UpDown13", true, "txtRitardoMax", "100", "101"},
        {"UpDown14", true, "txtFrequenzaMin", "abc", "0"},
        {"UpDown15", false, "txtFrequenzaMax", "", "0"},
        {"UpDown16", false, "txtUltimeEstrazioni", "1", "1"},
        {"UpDown16", true, "txtUltimeEstrazioni", "200", "200"},
        {"UpDown16", false, "txtUltimeEstrazioni", "90", "89"},
        {"UpDown16", true, "txtUltimeEstrazioni", "90", "91"},
        {"UpDown16", false, "txtUltimeEstrazioni", "x", "1"},
        {"UpDown16", true, "txtUltimeEstrazioni", "x", "200"},
        {"UpDownPariMin", false, "txtPariMin", "0", "0"},
        {"UpDownPariMax", true, "txtPariMax", "5", "5"},
        {"UpDownPariCons", false, "txtPariCons", "1", "1"},
        {"UpDownDisPariMin", true, "txtDispariMin", "2", "3"},
        {"UpDownDispariMax", false, "txtDispariMax", "5", "4"},
        {"UpDownDispariCons", true, "txtDispariCons", "5", "5"},
    };
    for (const auto& c : casi) {
        Form3& f = prova::editorNuovo();
        auto* box = f.findChild<QLineEdit*>(c.casella);
        auto* spin = f.findChild<QWidget*>(c.spin);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(spin, nullptr);
        box->setText(QString::fromLatin1(c.prima));
        // The arrows are found by object name inside the spin control, which is why the row needs
        // just the name of the control.
        auto* freccia = spin->findChild<QToolButton*>(c.su ? "su" : "giu");
        ASSERT_NE(freccia, nullptr);
        // click() triggers the button directly and needs no visible window, unlike a simulated
        // mouse event aimed at a position.
        freccia->click();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.dopo)) << c.spin << (c.su ? " su " : " giu ") << c.prima;
    }
}

// An arrow may leave the pair out of order for a while: the maximum goes to 3 below a minimum of
// 4, and the minimum does not follow. The pair rule waits until a box loses the focus.
TEST(Campi, SpinNonApplicaLeRegoleDiCoppia)
{
    Form3& f = prova::editorNuovo();
    f.txtSezioneMin->setText("4");
    f.txtSezioneMax->setText("4");
    f.UpDown4_DownClick();
    EXPECT_EQ(f.txtSezioneMax->text(), QStringLiteral("3"));
    EXPECT_EQ(f.txtSezioneMin->text(), QStringLiteral("4"));
}

TEST(Posizioni, AndataERitorno)
{
    Form3& f = prova::editorNuovo();
    // A new editor starts at position 1, so one step up leads to 2.
    f.UpDown10_UpClick();
    ASSERT_EQ(f.txtPosizioni->text(), QStringLiteral("2"));
    for (int i : {4, 11, 30}) f.Check18[static_cast<size_t>(i)]->setChecked(true);
    f.Check20->setChecked(true);
    // The arrow first stores the grid on show under position 2 and then loads position 3, which is
    // still empty. Loading before storing would lose the ticks just made.
    f.UpDown10_UpClick();
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("3"));
    for (QCheckBox* c : f.Check18) EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(f.Check20->isChecked());
    f.UpDown10_DownClick();
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("2"));
    // The grid is rebuilt from the table, so the three ticks must come back and the other 52 boxes
    // stay clear.
    for (int i = 0; i < 55; ++i) EXPECT_EQ(f.Check18[static_cast<size_t>(i)]->isChecked(), i == 4 || i == 11 || i == 30);
    EXPECT_TRUE(f.Check20->isChecked());
    // A ticked number is also painted yellow, and the colour has to come back together with the
    // tick.
    EXPECT_EQ(f.Check18[4]->palette().color(QPalette::Active, QPalette::Button), QColor(255, 255, 0));
    // Check18[4] is number 5, and Check20 is stored in column 56. Position 3 must not have
    // inherited the ticks of position 2.
    EXPECT_EQ(sistema.CondPosizioni(2, 5), 1);
    EXPECT_EQ(sistema.CondPosizioni(2, 56), 1);
    EXPECT_EQ(sistema.CondPosizioni(3, 5), 0);
}

// At 5 going up and at 1 going down there is no position to move to, but the click still stores
// the grid on show.
TEST(Posizioni, AgliEstremiMemorizzaEResta)
{
    Form3& f = prova::editorNuovo();
    f.txtPosizioni->setText("5");
    f.Check18[54]->setChecked(true);
    f.UpDown10_UpClick();
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("5"));
    EXPECT_EQ(sistema.CondPosizioni(5, 55), 1);
    // Writing a valid position into the box switches the grid just as an arrow does, so the next
    // tick belongs to position 1.
    f.txtPosizioni->setText("1");
    f.Check18[0]->setChecked(true);
    f.UpDown10_DownClick();
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("1"));
    EXPECT_EQ(sistema.CondPosizioni(1, 1), 1);
}

// The editor remembers which position its grid belongs to apart from the text of the box, so an
// invalid text cannot send the ticks to a wrong row.
TEST(Posizioni, UnTestoCheNonEUnaPosizioneNonToccaLaGriglia)
{
    Form3& f = editorAttivo();
    f.txtPosizioni->setText("2");
    f.Check18[9]->setChecked(true);
    // Set in code, emptied by the user, typed: nothing outside 1..5 reaches the grid.
    for (const char* t : {"7", "0", "", "x"}) {
        f.txtPosizioni->setText(t);
        EXPECT_TRUE(f.Check18[9]->isChecked()) << t;
        // The remembered position stays at 2 whatever the box says.
        EXPECT_EQ(f.posizioneMostrata(), 2);
    }
    f.UpDown10_UpClick();  // stores the grid of position 2, the one on show
    EXPECT_EQ(sistema.CondPosizioni(2, 10), 1);
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("3"));
    // An emptied box shows its position again when it loses the focus, grid kept.
    f.Check18[20]->setChecked(true);
    // An empty testo sends no keys after the Delete, so the box is left empty when the focus goes.
    scriviEdEsci(f, f.txtPosizioni, "");
    EXPECT_EQ(f.txtPosizioni->text(), QStringLiteral("3"));
    EXPECT_TRUE(f.Check18[20]->isChecked());
    ASSERT_TRUE(f.CliccaAccetta());
    // The commit files the grid under the position on show, 3, with index 20 as number 21.
    EXPECT_EQ(sistema.CondPosizioni(3, 21), 1);
}

}  // namespace
