// The progress window Form2 (menus, stop button, the busy main window), its progress
// adapter, and the design texts of Form5 and Form17.
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QWindow>

#include <memory>

#include "ambiente.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/form5.h"

namespace {

// Checks how the progress window and the main window depend on each other while a job runs.
// Loading Form2 greys the menus and unloading it brings them back; while it is visible the main
// window ignores clicks and close requests. Its button asks for confirmation and raises
// sistema.Interrompi, which ProgressoForm2 turns into a false result for the running job. The
// tests start the main window with avvia() before they get a form, and ui::Copione supplies the
// answers to message boxes.
class FinestreLavoro : public AmbientePrincipale {
protected:
    // True when all seven menus are in the state `tutti`. A mix of enabled and disabled menus
    // gives false for either argument, so a partial change fails both kinds of check.
    bool menuAbilitati(frmOwnMnu& w, bool tutti)
    {
        for (const char* n : {"MenuFile", "Calcola", "Condizioni", "Riduzione", "Visualizza", "Archivio", "Aiuto"}) {
            // The menus are found by object name, and the state read is that of the menu's own
            // action, the entry in the menu bar, not of the items inside it.
            const bool a = w.findChild<QMenu*>(n)->menuAction()->isEnabled();
            if (a != tutti) return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(FinestreLavoro, MenuDisabilitatiFinCheForm2ECaricata)
{
    frmOwnMnu& w = avvia();
    EXPECT_TRUE(menuAbilitati(w, true));

    // Getting Form2 to set a property loads it: the menus go grey at once.
    Forms::get<Form2>().AXProgress1->setMaximum(10);
    EXPECT_TRUE(menuAbilitati(w, false));
    Forms::unload<Form2>();
    EXPECT_TRUE(menuAbilitati(w, true));

    // After a stopped job as well.
    Form2& f = Forms::get<Form2>();
    f.show();
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    }
    // Confirming the stop just raises the flag. The menus stay grey until the form is unloaded,
    // because the job may still be winding down.
    EXPECT_TRUE(sistema.Interrompi);
    EXPECT_TRUE(menuAbilitati(w, false));
    Forms::unload<Form2>();
    EXPECT_TRUE(menuAbilitati(w, true));
}

TEST_F(FinestreLavoro, PulsanteDiArresto)
{
    avvia();
    Form2& f = Forms::get<Form2>();
    f.show();
    // Cleared first, so that the value checked after each answer comes from this test's clicks.
    sistema.Interrompi = false;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::No);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        // Fatal, because the next line indexes the first message.
        ASSERT_EQ(copione.mostrati().size(), 1u);
        const ui::Mostrato& m = copione.mostrati()[0];
        EXPECT_EQ(m.testo, "Interrompere l'elaborazione?");
        EXPECT_EQ(m.titolo, "Attenzione");
        EXPECT_EQ(m.icona, ui::Icona::Domanda);
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNo);
        // The second button, No, is the default, so a stray Enter does not stop a long job.
        EXPECT_EQ(m.predefinito, 2);
    }
    EXPECT_FALSE(sistema.Interrompi);
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    }
    EXPECT_TRUE(sistema.Interrompi);
}

TEST_F(FinestreLavoro, LUtenteNonChiudeForm2)
{
    avvia();
    Form2& f = Forms::get<Form2>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Escape and the close request are separate ways to dismiss a window, so both are tried.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(restaAperta(f));
    EXPECT_TRUE(Forms::loaded<Form2>());
    EXPECT_EQ(f.parentWidget(), FinestraPrincipale());
}

TEST_F(FinestreLavoro, ConForm2VisibileLaFinestraPrincipaleNonFaNulla)
{
    frmOwnMnu& w = avvia();
    // Two ticked numbers are the baseline: the label "2" and the upper bound 2 checked below must
    // survive the ignored clicks.
    w.selezionaNumero(1, true);
    w.selezionaNumero(2, true);
    sistema.SistemaSalvato = true;
    const QString pannello1 = w.testoPannello(1);

    Forms::get<Form2>().show();

    // "SVILUPPO" (with too few numbers it would complain: here it says nothing).
    QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton);
    // A box click, with the mouse and with the keyboard.
    auto* c = w.findChild<QPushButton*>("chkPron_9");
    QTest::mouseClick(c, Qt::LeftButton);
    // click() sends no mouse event, so it would get past a filter that swallows mouse input alone.
    c->click();
    EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(w.findChild<QLabel*>("lblNumeri")->text(), "2");
    EXPECT_EQ(sistema.NumeriPronostico.ub(), 2);
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(w.testoPannello(1), pannello1);
    // The close box: ignored, nothing asked, nothing closed.
    EXPECT_TRUE(restaAperta(w));
    EXPECT_TRUE(archivioAperto());
    EXPECT_TRUE(Forms::loaded<Form2>());
    EXPECT_TRUE(fine.empty());

    // Once the job is over the boxes answer again.
    Forms::unload<Form2>();
    QTest::mouseClick(c, Qt::LeftButton);
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(w.findChild<QLabel*>("lblNumeri")->text(), "3");
}

TEST_F(FinestreLavoro, AdattatoreDiAvanzamento)
{
    avvia();
    Form2& f = Forms::get<Form2>();
    f.show();
    auto p = std::make_unique<ProgressoForm2>();
    p->massimo(15504);
    EXPECT_EQ(f.AXProgress1->maximum(), 15504);
    sistema.Interrompi = false;
    // True tells the job to go on. With these arguments the bar and the examined label show 5000
    // and the accepted label shows 1234567.
    EXPECT_TRUE(p->avanza(5000, 5000, 1234567));
    EXPECT_EQ(f.AXProgress1->value(), 5000);
    EXPECT_EQ(f.lblEsaminate->text(), "5000");
    EXPECT_EQ(f.lblAccettate->text(), "1234567");
    // A count beyond the maximum keeps the bar at its end.
    EXPECT_TRUE(p->avanza(20000, 20000, 10));
    EXPECT_EQ(f.AXProgress1->value(), 15504);
    // The limit applies to the bar alone: the label still shows 20000 while the bar stops at
    // 15504.
    EXPECT_EQ(f.lblEsaminate->text(), "20000");
    p->fase("Calcolo in corso...(fase 1 di 3)");
    EXPECT_EQ(f.Label1->text(), "Calcolo in corso...(fase 1 di 3)");
    sistema.Interrompi = true;
    // The adapter reads the flag raised by the stop button, and false is the job's signal to stop.
    EXPECT_FALSE(p->avanza(1, 1, 1));
    // Repaints may be held back between reports; once the job is over the window paints again.
    p.reset();
    EXPECT_TRUE(f.updatesEnabled());
}

TEST_F(FinestreLavoro, TestiDiProgetto)
{
    avvia();
    Form2& f2 = Forms::get<Form2>();
    EXPECT_EQ(f2.Label1->text(), "Calcolo in corso...");
    EXPECT_EQ(f2.Label2->text(), "Combinazioni esaminate");
    EXPECT_EQ(f2.Label3->text(), "Combinazioni accettate");
    EXPECT_EQ(f2.lblEsaminate->text(), "0");
    EXPECT_EQ(f2.lblAccettate->text(), "0");
    // The form must be shown first: the children of a hidden window report isVisible() as false
    // anyway, and the check below would pass without nascondiContatori() doing anything.
    f2.show();
    f2.nascondiContatori();
    EXPECT_FALSE(f2.Label2->isVisible() || f2.lblEsaminate->isVisible() || f2.Label3->isVisible() ||
                 f2.lblAccettate->isVisible());

    Form5& f5 = Forms::get<Form5>();
    EXPECT_EQ(f5.windowTitle(), "Esito dell'elaborazione");
    EXPECT_EQ(f5.label1->text(), "Colonne integrali:");
    EXPECT_EQ(f5.Label2->text(), "Colonne condizionate:");
    EXPECT_EQ(f5.Label5->text(), "Colonne ridotte:");
    for (QLabel* l : {f5.lblIntegrali, f5.lblCondizionate, f5.lblRidotte}) EXPECT_EQ(l->text(), "0");
    EXPECT_EQ(f5.Frame1->title(), "Condizionate/Integrali");
    EXPECT_EQ(f5.Frame2->title(), "Ridotte/Condizionate");
    EXPECT_EQ(f5.lblPerCondizionate->text(), "0:0");
    EXPECT_EQ(f5.lblPercRidotte->text(), "0:0");
    EXPECT_EQ(f5.axButton1->text(), "OK");

    Form17& f17 = Forms::get<Form17>();
    EXPECT_EQ(f17.Frame1->title(), "Salvataggio in corso...");
    EXPECT_NE(f17.ProgressBar1, nullptr);
}

TEST_F(FinestreLavoro, OkScaricaForm5)
{
    avvia();
    Form5& f5 = Forms::get<Form5>();
    // A value different from the design text, so that a form kept alive and reused would show up
    // in the last check.
    f5.lblIntegrali->setText("252");
    ui::Copione copione;
    // Registered before mostraModale, which does not return until the window closes; the click on
    // OK inside the callback is what ends it.
    copione.modale([](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton); });
    ui::mostraModale(f5);
    // OK unloads the form rather than just hiding it, so the following check gets it anew instead
    // of using f5.
    EXPECT_FALSE(Forms::loaded<Form5>());
    // The next load starts from the design texts.
    EXPECT_EQ(Forms::get<Form5>().lblIntegrali->text(), "0");
}
