// The forecast rebuilt at every change of a number box: conditions switched off with
// one message, the size label, panel 1, the box colours, the editor's defaults.
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "ambiente.h"
#include "common/servizi.h"
#include "conditions/form3.h"

namespace {

class Pronostico : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
    }
    QPushButton* casella(int numero) { return w->findChild<QPushButton*>(QStringLiteral("chkPron_%1").arg(numero - 1)); }
    void premi(int numero) { QTest::mouseClick(casella(numero), Qt::LeftButton); }
    // Flags k as a commit of the editor leaves them: box k - 1 ticked, flag set, menu marked.
    void attiva(std::initializer_list<int> tipi)
    {
        Form3& f3 = Forms::get<Form3>();
        for (int k : tipi) {
            f3.chkAttivo[static_cast<size_t>(k - 1)]->setChecked(true);
            sistema.CondizioneAttiva[static_cast<size_t>(k)] = true;
        }
        servizi::chiama(servizi::AggiornaMenuCondizioni);
    }
    std::vector<int> pronostico() const
    {
        std::vector<int> v;
        for (int i = 1; i <= sistema.NumeriPronostico.ub(); ++i) v.push_back(sistema.NumeriPronostico(i));
        return v;
    }
    QColor colore(int numero)
    {
        // A pixel inside the border, away from the caption.
        const QImage img = casella(numero)->grab().toImage();
        return img.pixelColor(4, img.height() / 2);
    }

    frmOwnMnu* w = nullptr;
};

const QString MessaggioCondizioni =
    "Ci sono delle condizioni attive, modificando il pronostico tali condizioni verranno disattivate.";

}  // namespace

TEST_F(Pronostico, CondizioneAttivaSpentaConUnSoloMessaggio)
{
    attiva({3});
    ASSERT_TRUE(w->findChild<QAction*>("MnuInterruzioni")->isChecked());
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        premi(7);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, MessaggioCondizioni);
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
        EXPECT_EQ(copione.mostrati()[0].pulsanti, ui::Pulsanti::Ok);
    }
    for (bool f : sistema.CondizioneAttiva) EXPECT_FALSE(f);
    EXPECT_FALSE(Forms::get<Form3>().chkAttivo[2]->isChecked());
    EXPECT_FALSE(w->findChild<QAction*>("MnuInterruzioni")->isChecked());
    // The new forecast is applied all the same.
    EXPECT_EQ(pronostico(), std::vector<int>{7});
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "1");
    // A second press asks nothing (no script: any box would fail the test).
    premi(9);
    EXPECT_EQ(pronostico(), (std::vector<int>{7, 9}));
}

TEST_F(Pronostico, SoloLaQuindicesimaResta)
{
    attiva({15});
    premi(4);
    EXPECT_TRUE(sistema.CondizioneAttiva[15]);
    EXPECT_TRUE(Forms::get<Form3>().chkAttivo[14]->isChecked());
    EXPECT_EQ(pronostico(), std::vector<int>{4});
}

TEST_F(Pronostico, QuindicesimaConUnAltraSpegneTutto)
{
    attiva({15, 2});
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        premi(4);
        EXPECT_EQ(copione.messaggi(), QStringList{MessaggioCondizioni});
    }
    for (bool f : sistema.CondizioneAttiva) EXPECT_FALSE(f);
    EXPECT_FALSE(Forms::get<Form3>().chkAttivo[1]->isChecked());
    // Its box keeps the tick, so the next commit switches kind 15 on again.
    EXPECT_TRUE(Forms::get<Form3>().chkAttivo[14]->isChecked());
}

TEST_F(Pronostico, QuattroNumeriECinquantacinque)
{
    for (int n : {10, 20, 30, 40}) premi(n);
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "4");
    EXPECT_EQ(w->testoPannello(1), "colonne Integrali:  0");
    EXPECT_EQ(pronostico(), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_FALSE(sistema.SistemaSalvato);

    premi(5);
    EXPECT_EQ(w->testoPannello(1), "colonne Integrali:  1");
    EXPECT_EQ(pronostico(), (std::vector<int>{5, 10, 20, 30, 40}));

    for (int n = 1; n <= 55; ++n) w->selezionaNumero(n, true);
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "55");
    EXPECT_EQ(w->testoPannello(1), "colonne Integrali:  3.478.761");
    EXPECT_EQ(sistema.NumeriPronostico.ub(), 55);
    EXPECT_EQ(sistema.NumNumeri, 55);
    // The editor's defaults follow: sums of the five smallest and largest, the candidates.
    Form3& f3 = Forms::get<Form3>();
    EXPECT_EQ(f3.txtSomma[0]->text(), "15");
    EXPECT_EQ(f3.txtSomma[1]->text(), "265");
    EXPECT_EQ(f3.List1->count(), 55);
}

TEST_F(Pronostico, StessoValoreNonFaNulla)
{
    w->selezionaNumero(12, true);
    sistema.SistemaSalvato = true;
    w->selezionaNumero(12, true);
    EXPECT_TRUE(sistema.SistemaSalvato);
    w->selezionaNumero(12, false);
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.NumeriPronostico.ub(), 0);
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "0");
}

TEST_F(Pronostico, Colori)
{
    w->show();
    EXPECT_EQ(colore(3), QColor(255, 255, 255));
    premi(3);
    EXPECT_EQ(colore(3), QColor(255, 255, 0));
    EXPECT_EQ(colore(4), QColor(255, 255, 255));
    premi(3);
    EXPECT_EQ(colore(3), QColor(255, 255, 255));
    // A value set by the program colours the box too.
    w->selezionaNumero(50, true);
    EXPECT_EQ(colore(50), QColor(255, 255, 0));
}

TEST_F(Pronostico, IlFuocoVaATxtNoFocus)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    premi(1);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("txtNoFocus"));
}
