// frmStatistiche over the started main window: opening from Form14, the method frames,
// the bounds of its boxes, a whole run, and stop, close and re-entry during a run.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "mainwindow/ambiente.h"
#include "predictions/form14.h"
#include "predictions/frmstatistiche.h"
#include "support/archivio_generato.h"
#include "support/aspetto_piatto.h"
#include "support/testo_intero.h"

namespace {

// Runs the statistics window against a fixed archive of 300 generated draws, with 3 and 44
// selected in the main window. A test fills the boxes and clicks axButton2; that click returns
// only once the run has ended, so whatever has to happen during the run is queued first through
// durante. Results are then read from the list, the label and the progress bar, and
// pronosticoIntatto checks that the user's own forecast survived.
class FinestraStatistiche : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
        // The expected figures rest on this size: Text5 is capped at 300, and a run of 20 steps
        // starts at 300 - 20 = 280.
        archivio_generato::memorizza(archivio_generato::estrazioni(300));
        w->selezionaNumero(3, true);
        w->selezionaNumero(44, true);
    }

    frmStatistiche& apri() { return Forms::get<frmStatistiche>(); }

    // Clicks `b` at the run's first yield.
    static void durante(std::function<void()> azione) { QTimer::singleShot(0, std::move(azione)); }

    // Every step a win: "Casuale" with all 55 numbers and K = 5.
    static void tuttiVincenti(frmStatistiche& f, const char* passi)
    {
        f.Combo1->setCurrentIndex(3);
        f.txtNumeri->setText("55");
        f.txtPunti->setText("5");
        f.Text5->setText(QString::fromLatin1(passi));
    }

    // A failed ASSERT leaves only this helper, not the calling test. The bound is asserted first
    // because elements 1 and 2 are read next.
    void pronosticoIntatto() const
    {
        ASSERT_EQ(sistema.NumeriPronostico.ub(), 2);
        EXPECT_EQ(sistema.NumeriPronostico(1), 3);
        EXPECT_EQ(sistema.NumeriPronostico(2), 44);
        EXPECT_TRUE(w->numeroSelezionato(3));
        EXPECT_TRUE(w->numeroSelezionato(44));
    }

    // Set in SetUp from the reference returned by avvia(); the fixture does not delete it.
    frmOwnMnu* w = nullptr;
};

}  // namespace

TEST_F(FinestraStatistiche, ApertaDaForm14)
{
    Form14& f = Forms::get<Form14>();
    ASSERT_TRUE(f.Command1->isEnabled());
    ui::Copione c;
    QString titolo;
    // Registered before the click, which blocks while the modal window is open. The title is
    // copied here because the window is already unloaded when the click returns.
    c.modale([&](QWidget& s) { titolo = s.windowTitle(); });
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, "frmStatistiche");
    EXPECT_EQ(titolo, "Statistiche successo pronostici");
    // A static member, so it can still be read after the window has gone.
    EXPECT_EQ(frmStatistiche::UltimaEstrazioneArchivio, 300);
    EXPECT_FALSE(Forms::loaded<frmStatistiche>());
    EXPECT_TRUE(Forms::loaded<Form14>());
}

TEST_F(FinestraStatistiche, CornicePerMetodo)
{
    frmStatistiche& f = apri();
    EXPECT_EQ(f.Combo1->currentIndex(), 0);
    EXPECT_EQ(f.Combo1->count(), 4);
    EXPECT_EQ(f.Combo1->itemText(1), "Statistico posiz. ritardo num.");
    // Columns are Frame1 and Frame2, rows the method index: 0 and 1 share Frame1, 2 shows Frame2,
    // 3 neither.
    const bool attese[4][2] = {{true, false}, {true, false}, {false, true}, {false, false}};
    // The box starts at 0 and Qt signals only a changed index, so this order makes each pass a
    // real change, ending with the return to 0.
    for (int i : {2, 3, 1, 0}) {
        f.Combo1->setCurrentIndex(i);
        // The window is not shown in this test, so isVisible would be false throughout;
        // isVisibleTo reports the frame's own state.
        EXPECT_EQ(f.Frame1->isVisibleTo(&f), attese[i][0]) << i;
        EXPECT_EQ(f.Frame2->isVisibleTo(&f), attese[i][1]) << i;
    }
}

TEST_F(FinestraStatistiche, OgniMetodoIntero)
{
    frmStatistiche& f = apri();
    f.show();
    // Each method whole in the closed box, beside its arrow, and in the open list.
    for (int i = 0; i < f.Combo1->count(); ++i) {
        f.Combo1->setCurrentIndex(i);
        verificaTestoIntero(*f.Combo1, f.Combo1->itemText(i));
    }
    f.Combo1->showPopup();
    EXPECT_LE(f.Combo1->view()->sizeHintForColumn(0), f.Combo1->view()->viewport()->width());
    f.Combo1->hidePopup();
    // The wider box stays clear of the controls to its right.
    for (const char* nome : {"Label5", "Label6", "txtNumeri"}) {
        // This local w hides the fixture's main window pointer inside the loop.
        const QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(nome));
        ASSERT_NE(w, nullptr) << nome;
        EXPECT_FALSE(f.Combo1->geometry().intersects(w->geometry())) << nome;
    }
}

TEST_F(FinestraStatistiche, PulsantiPiatti)
{
    frmStatistiche& f = apri();
    for (QPushButton* b : {f.axButton2, f.axButton1}) verificaPulsantePiatto(*b);
}

TEST_F(FinestraStatistiche, LimitiAllUscitaEPercentuali)
{
    frmStatistiche& f = apri();
    struct Caso {
        QLineEdit* frmStatistiche::*casella;
        const char* testo;
        const char* atteso;
    };
    // The ranges are 10 to 300 for Text5, 5 to 55 for txtNumeri and 2 to 6 for txtPunti. Text that
    // is not a number becomes the lower bound, and a value inside the range, such as 4, stays.
    const Caso casi[] = {
        {&frmStatistiche::Text5, "3", "10"},       {&frmStatistiche::Text5, "99999", "300"},
        {&frmStatistiche::Text5, "abc", "10"},     {&frmStatistiche::txtNumeri, "2", "5"},
        {&frmStatistiche::txtNumeri, "60", "55"},  {&frmStatistiche::txtNumeri, "abc", "5"},
        {&frmStatistiche::txtPunti, "0", "2"},     {&frmStatistiche::txtPunti, "9", "6"},
        {&frmStatistiche::txtPunti, "abc", "2"},   {&frmStatistiche::txtPunti, "4", "4"},
    };
    for (const Caso& c : casi) {
        QLineEdit* t = f.*c.casella;
        t->setText(QString::fromLatin1(c.testo));
        // setText alone does not apply the limits; they act when the box loses focus, so that
        // event is sent by hand.
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(t, &uscita);
        EXPECT_EQ(t->text(), QString::fromLatin1(c.atteso)) << t->objectName().toStdString() << " " << c.testo;
    }
    // Text3 holds the complement to 100: 30 gives 70. An emptied Text2 counts as 0, which gives
    // 100, and the 0 is written back.
    f.Text2->setText("30");
    EXPECT_EQ(f.Text3->text(), "70");
    f.Text2->clear();
    EXPECT_EQ(f.Text3->text(), "100");
    EXPECT_EQ(f.Text2->text(), "0");
}

TEST_F(FinestraStatistiche, CorsaCompleta)
{
    frmStatistiche& f = apri();
    tuttiVincenti(f, "20");
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    EXPECT_EQ(f.List1->count(), 20);
    // Steps run from 280 to 299, one row each. Since each step wins, the distance from the
    // previous win is 1, and so is the average.
    EXPECT_EQ(f.List1->item(0)->text(), "Estrazione: 280 - Punti: 5 - Numero estrazioni trascorse dalla precedente: 1");
    EXPECT_EQ(f.lblrisultato->text(),
              "Numero Vincite Effettuate: 20 - Media numero estrazioni tra una vincita e l'altra: 1");
    EXPECT_FALSE(f.ARProgressBar1->isVisibleTo(&f));
    EXPECT_EQ(f.ARProgressBar1->minimum(), 280);
    EXPECT_EQ(f.ARProgressBar1->maximum(), 299);
    EXPECT_EQ(f.ARProgressBar1->value(), 299);
    EXPECT_EQ(f.axButton2->text(), "Avvia calcolo");
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    pronosticoIntatto();
    // A statistical run writes the last step's rows and leaves the forecast alone.
    esegui("DELETE FROM Pronostico");
    f.Combo1->setCurrentIndex(0);
    f.Text5->setText("10");
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    EXPECT_TRUE(f.lblrisultato->text().startsWith("Numero Vincite Effettuate: "));
    // The table was emptied beforehand, so ten steps that appended would leave 550 rows; 55 shows
    // that each step replaces the last.
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Pronostico").toInt(), 55);
    pronosticoIntatto();
}

TEST_F(FinestraStatistiche, StopTieneLeRighe)
{
    frmStatistiche& f = apri();
    tuttiVincenti(f, "50");
    // Queued before the click below, because that click does not return until the run is over.
    durante([&f] {
        EXPECT_EQ(f.axButton2->text(), "Stop");
        EXPECT_TRUE(f.ARProgressBar1->isVisibleTo(&f));
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
    });
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    // The row of the step under way is kept, while the summary label stays empty because the run
    // did not finish.
    EXPECT_EQ(f.List1->count(), 1);
    EXPECT_TRUE(f.lblrisultato->text().isEmpty());
    EXPECT_FALSE(f.ARProgressBar1->isVisibleTo(&f));
    EXPECT_EQ(f.axButton2->text(), "Avvia calcolo");
    EXPECT_FALSE(f.inEsecuzione());
    // A new start clears the list.
    f.Text5->setText("10");
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    // Ten rows, not eleven: the one left by the stopped run is gone.
    EXPECT_EQ(f.List1->count(), 10);
}

TEST_F(FinestraStatistiche, DoppioClicSuStopNonRiparte)
{
    frmStatistiche& f = apri();
    tuttiVincenti(f, "50");
    durante([&f] {
        QTest::mouseClick(f.axButton2, Qt::LeftButton);  // "Stop"
        QTest::mouseClick(f.axButton2, Qt::LeftButton);  // "Avvia calcolo" before the loop noticed
    });
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    EXPECT_EQ(f.List1->count(), 1);
    EXPECT_TRUE(f.lblrisultato->text().isEmpty());
    EXPECT_EQ(f.axButton2->text(), "Avvia calcolo");
    // The flag is still set, so the second click did not cancel the stop request.
    EXPECT_TRUE(frmStatistiche::InterrompiCalcolo);
}

TEST_F(FinestraStatistiche, ChiusuraDuranteLaCorsa)
{
    // Pass 0 closes with the window's own button, pass 1 with a close event sent to the native
    // window, which exists only after show().
    for (int via = 0; via < 2; ++via) {
        frmStatistiche& f = apri();
        f.show();
        tuttiVincenti(f, "50");
        durante([&f, via] {
            if (via == 0) {
                QTest::mouseClick(f.axButton1, Qt::LeftButton);
            } else {
                QCloseEvent e;
                QApplication::sendEvent(f.windowHandle(), &e);
            }
            // Hidden, not destroyed, while the loop is on the stack.
            EXPECT_TRUE(Forms::loaded<frmStatistiche>());
            EXPECT_FALSE(f.isVisible());
        });
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
        // The window is unloaded once the loop has unwound, so f must not be used from here on.
        EXPECT_FALSE(Forms::loaded<frmStatistiche>()) << via;
        // No event loop runs between the passes, so pending deletions are carried out here, before
        // the next window is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frmStatistiche::InterrompiCalcolo);
        pronosticoIntatto();
    }
}

TEST_F(FinestraStatistiche, ValoriScrittiDuranteLaCorsa)
{
    // "60" and "7.5" typed into the numbers box and never left: the run ends.
    for (const char* T : {"60", "7.5"}) {
        frmStatistiche& f = apri();
        tuttiVincenti(f, "5");
        // No focus leaves the box, so the limits do not act: 60 is not lowered to 55 and must
        // still be there afterwards.
        durante([&f, T] { f.txtNumeri->setText(QString::fromLatin1(T)); });
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
        EXPECT_TRUE(f.lblrisultato->text().startsWith("Numero Vincite Effettuate: ")) << T;
        EXPECT_EQ(f.txtNumeri->text(), QString::fromLatin1(T));
    }
}
