// The main window from the keyboard: Tab walks the number boxes and the command
// buttons in reading order, Space ticks a box or presses a button as a click does, the
// box or button that has the focus shows it, and a click still takes no focus.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "ambiente.h"
#include "support/aspetto_piatto.h"
#include "common/form2.h"
#include "conditions/form3.h"

namespace {

class Tastiera : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    QPushButton* casella(int numero) { return w->findChild<QPushButton*>(QStringLiteral("chkPron_%1").arg(numero - 1)); }
    static std::string nomeFuoco()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : "(nessuno)";
    }
    // A key pressed and released where the focus is, as the user types it.
    void tasto(Qt::Key k)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, k);
    }
    std::vector<int> pronostico() const
    {
        std::vector<int> v;
        for (int i = 1; i <= sistema.NumeriPronostico.ub(); ++i) v.push_back(sistema.NumeriPronostico(i));
        return v;
    }

    frmOwnMnu* w = nullptr;
};

}  // namespace

// From box 1 Tab goes through the grid row by row, the six "Gestione sistema" buttons
// top to bottom, the column list and the two buttons under it, and back to box 1;
// Shift+Tab walks the same ring backwards. Nothing else is on the way.
TEST_F(Tastiera, TabInOrdineDiLettura)
{
    std::vector<std::string> attesi;
    for (int i = 0; i < 55; ++i) attesi.push_back("chkPron_" + std::to_string(i));
    for (int k = 1; k <= 6; ++k) attesi.push_back("axButton" + std::to_string(k));
    attesi.insert(attesi.end(), {"MSFlexGrid1", "axButton7", "axButton8"});

    // The window opens with the focus hidden away; the first Tab reaches box 1.
    ASSERT_EQ(nomeFuoco(), "txtNoFocus");
    tasto(Qt::Key_Tab);
    ASSERT_EQ(nomeFuoco(), "chkPron_0");
    for (size_t i = 1; i <= attesi.size(); ++i) {
        tasto(Qt::Key_Tab);
        ASSERT_EQ(nomeFuoco(), attesi[i % attesi.size()]) << "dopo " << i << " Tab";
    }
    for (size_t i = attesi.size(); i-- > 0;) {
        tasto(Qt::Key_Backtab);
        ASSERT_EQ(nomeFuoco(), attesi[i]) << "Shift+Tab";
    }
}

// Space on a box does what a click does: the box ticked and yellow, the forecast, the
// size label and panel 1 rebuilt; the box keeps the focus, so the user goes on from it.
TEST_F(Tastiera, SpazioSpuntaLaCasella)
{
    for (int n : {10, 20, 30, 40}) w->selezionaNumero(n, true);
    casella(5)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    EXPECT_TRUE(casella(5)->isChecked());
    EXPECT_EQ(pronostico(), (std::vector<int>{5, 10, 20, 30, 40}));
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "5");
    EXPECT_EQ(w->testoPannello(1), "colonne Integrali:  1");
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(nomeFuoco(), "chkPron_4");

    tasto(Qt::Key_Tab);
    tasto(Qt::Key_Space);
    EXPECT_EQ(pronostico(), (std::vector<int>{5, 6, 10, 20, 30, 40}));
    // Back to 5 and Space again: unticked.
    tasto(Qt::Key_Backtab);
    tasto(Qt::Key_Space);
    EXPECT_FALSE(casella(5)->isChecked());
    EXPECT_EQ(pronostico(), (std::vector<int>{6, 10, 20, 30, 40}));
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "5");

    // A click on another box still sends the focus to txtNoFocus.
    QTest::mouseClick(casella(7), Qt::LeftButton);
    EXPECT_TRUE(casella(7)->isChecked());
    EXPECT_EQ(nomeFuoco(), "txtNoFocus");
}

// The active conditions are switched off with their one message, as by a click.
TEST_F(Tastiera, SpazioConCondizioniAttive)
{
    Forms::get<Form3>().chkAttivo[2]->setChecked(true);
    sistema.CondizioneAttiva[3] = true;
    casella(8)->setFocus(Qt::TabFocusReason);
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        tasto(Qt::Key_Space);
        EXPECT_EQ(copione.messaggi(), QStringList{"Ci sono delle condizioni attive, modificando il pronostico tali "
                                                  "condizioni verranno disattivate."});
    }
    EXPECT_FALSE(sistema.CondizioneAttiva[3]);
    EXPECT_FALSE(Forms::get<Form3>().chkAttivo[2]->isChecked());
    EXPECT_EQ(pronostico(), std::vector<int>{8});
}

// Space on a focused button runs its command: "SVILUPPO" without a forecast refuses.
// A click on a button leaves the focus where it was (here the column list).
TEST_F(Tastiera, SpazioPremeIlBottone)
{
    w->axButton[1]->setFocus(Qt::TabFocusReason);
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        tasto(Qt::Key_Space);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, "Impostare un pronostico");
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
    }
    EXPECT_EQ(nomeFuoco(), "axButton1");

    w->MSFlexGrid1->setFocus(Qt::MouseFocusReason);
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(w->axButton[1], Qt::LeftButton);
        EXPECT_EQ(copione.messaggi(), QStringList{"Impostare un pronostico"});
    }
    EXPECT_EQ(nomeFuoco(), "MSFlexGrid1");
}

// While the progress window is visible Space does nothing, on a box as on a button
// (no script: any message box would fail the test).
TEST_F(Tastiera, SpazioInerteConForm2Visibile)
{
    w->selezionaNumero(1, true);
    sistema.SistemaSalvato = true;
    Forms::get<Form2>().show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    casella(2)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    EXPECT_FALSE(casella(2)->isChecked());
    EXPECT_EQ(pronostico(), std::vector<int>{1});
    EXPECT_TRUE(sistema.SistemaSalvato);
    w->axButton[1]->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    EXPECT_TRUE(Forms::loaded<Form2>());
    Forms::unload<Form2>();
}

// The box that has the focus is drawn with a frame, white or yellow alike; the frame
// goes with the focus.
TEST_F(Tastiera, CorniceDiFuoco)
{
    w->selezionaNumero(12, true);
    for (int n : {11, 12}) {
        SCOPED_TRACE(n);
        QPushButton* c = casella(n);
        const QImage senza = c->grab().toImage();
        c->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c->hasFocus());
        const QImage con = c->grab().toImage();
        EXPECT_NE(con, senza);
        // The frame is dark on either colour, just inside the edge.
        const QColor bordo = con.pixelColor(1, con.height() / 2);
        EXPECT_LT(bordo.lightness(), 80) << bordo.name().toStdString();
        casella(1)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c->grab().toImage(), senza);
    }
}

// The eight command buttons wear the program's one flat-button look: a frame, hover and
// pressed tints, and a focus frame when Tab reaches them.
TEST_F(Tastiera, BottoniConLAspettoComune)
{
    for (int i = 1; i <= 8; ++i) {
        QPushButton* b = w->findChild<QPushButton*>(QStringLiteral("axButton%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        verificaPulsantePiatto(*b);
    }
}

// Return on a focused command button runs it, as Space does; on a number box it ticks
// nothing (a box is ticked with Space or a click).
TEST_F(Tastiera, ReturnPremeIlBottoneNonLaCasella)
{
    w->axButton[1]->setFocus(Qt::TabFocusReason);
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        tasto(Qt::Key_Return);
        EXPECT_EQ(copione.messaggi(), QStringList{"Impostare un pronostico"});
    }
    casella(5)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    EXPECT_FALSE(casella(5)->isChecked());
    EXPECT_TRUE(pronostico().empty());
}
