// The ui helpers under the test script.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

#include "common/ui.h"
#include "support/esecuzioni_ricorsive.h"

namespace {

using ui::Copione;
using ui::Icona;
using ui::Mostrato;
using ui::Pulsanti;
using ui::Risposta;

TEST(Ui, MessaggioRispostoERegistrato)
{
    Copione c;
    c.rispondi(Risposta::No).rispondi(Risposta::Ok);
    EXPECT_EQ(ui::msgBox("Vuoi salvare il sistema in memoria?", Pulsanti::SiNo, Icona::Domanda, "Attenzione"), Risposta::No);
    EXPECT_EQ(ui::msgBox("Fatto."), Risposta::Ok);
    ASSERT_EQ(c.mostrati().size(), 2u);
    const Mostrato& m = c.mostrati()[0];
    EXPECT_EQ(m.tipo, Mostrato::Tipo::Messaggio);
    EXPECT_EQ(m.testo, "Vuoi salvare il sistema in memoria?");
    EXPECT_EQ(m.titolo, "Attenzione");
    EXPECT_EQ(m.icona, Icona::Domanda);
    EXPECT_EQ(m.pulsanti, Pulsanti::SiNo);
    EXPECT_EQ(c.mostrati()[1].titolo, "Quorvantel");   // no title: the application's
    EXPECT_EQ(c.mostrati()[1].icona, Icona::Nessuna);
    EXPECT_EQ(c.messaggi(), QStringList({"Vuoi salvare il sistema in memoria?", "Fatto."}));
    EXPECT_EQ(c.rimanenti(), 0);
}

// Esc pressed on the box the program shows: the answer is the box's own. Where the set
// has no cancel, Esc answers "No"; on a question whose "No" loses work it picks neither.
TEST(Ui, EscSulMessaggioLoChiudeComeIlSuoAnnulla)
{
    struct Caso {
        Pulsanti pulsanti;
        Risposta risposta;
    };
    for (const Caso& k : {Caso{Pulsanti::SiNo, Risposta::No}, Caso{Pulsanti::SiNoEscAnnulla, Risposta::Annulla},
                          Caso{Pulsanti::SiNoAnnulla, Risposta::Annulla}, Caso{Pulsanti::OkAnnulla, Risposta::Annulla},
                          Caso{Pulsanti::Ok, Risposta::Ok}}) {
        SCOPED_TRACE(static_cast<int>(k.pulsanti));
        Copione c;
        c.esc();
        EXPECT_EQ(ui::msgBox("Vuoi salvare il sistema in memoria?", k.pulsanti, Icona::Domanda, "Attenzione"),
                  k.risposta);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].pulsanti, k.pulsanti);
        EXPECT_EQ(c.rimanenti(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The question whose "No" loses work shows "Sì" and "No" only; its buttons answer as
// they read, and its close button, like Esc, picks neither.
TEST(Ui, DomandaSenzaAnnullaEscEChiusuraNonRispondono)
{
    QStringList pulsanti;
    const auto premi = [&pulsanti](const QString& testo) {
        return [&pulsanti, testo](QWidget& box) {
            for (auto* b : box.findChildren<QPushButton*>())
                if (b->isVisible()) pulsanti << b->text();
            for (auto* b : box.findChildren<QPushButton*>())
                if (b->text() == testo) QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    Copione c;
    c.agisci(premi(QString::fromUtf8("Sì")))
        .agisci(premi("No"))
        .agisci([](QWidget& box) {
            QCloseEvent e;
            QApplication::sendEvent(box.windowHandle(), &e);
        })
        .agisci([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(ui::msgBox("Uno", Pulsanti::SiNoEscAnnulla), Risposta::Si);
    EXPECT_EQ(pulsanti, QStringList({QString::fromUtf8("Sì"), "No"}));
    EXPECT_EQ(ui::msgBox("Due", Pulsanti::SiNoEscAnnulla), Risposta::No);
    EXPECT_EQ(ui::msgBox("Tre", Pulsanti::SiNoEscAnnulla), Risposta::Annulla);
    EXPECT_EQ(ui::msgBox("Quattro", Pulsanti::SiNoEscAnnulla), Risposta::Annulla);
    EXPECT_EQ(c.messaggi(), QStringList({"Uno", "Due", "Tre", "Quattro"}));
}

// An action that leaves the box open is reported; the box is closed as its cancel.
TEST(Ui, AzioneCheLasciaApertoIlMessaggioSegnalata)
{
    Copione c;
    c.agisci([](QWidget&) {});
    Risposta r = Risposta::Si;
    EXPECT_NONFATAL_FAILURE(r = ui::msgBox("Aperto", Pulsanti::SiNoEscAnnulla), "left message box \"Aperto\"");
    EXPECT_EQ(r, Risposta::Annulla);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Ui, InputBoxTestoOAnnullato)
{
    Copione c;
    c.scrivi("50").annullaInput();
    EXPECT_EQ(ui::inputBox("Numero ultime colonne da esaminare? (1-300)", "Numero colonne", "10"), QString("50"));
    EXPECT_EQ(ui::inputBox("Nome?"), std::nullopt);
    ASSERT_EQ(c.mostrati().size(), 2u);
    EXPECT_EQ(c.mostrati()[0].tipo, Mostrato::Tipo::Input);
    EXPECT_EQ(c.mostrati()[0].testo, "Numero ultime colonne da esaminare? (1-300)");
    EXPECT_EQ(c.mostrati()[0].titolo, "Numero colonne");
    EXPECT_EQ(c.mostrati()[0].valorePredefinito, "10");
    EXPECT_EQ(c.mostrati()[1].titolo, "Quorvantel");
}

TEST(Ui, DialoghiFile)
{
    Copione c;
    c.scegliFile("/tmp/x/sistema.qvt").annullaFile();
    EXPECT_EQ(ui::apriFile("Quorvantel files (*.qvt)", "/tmp/x"), QString("/tmp/x/sistema.qvt"));
    EXPECT_EQ(ui::salvaFile("Matrice Quorvantel (*.qvm)", QString(), true), std::nullopt);
    ASSERT_EQ(c.mostrati().size(), 2u);
    EXPECT_EQ(c.mostrati()[0].tipo, Mostrato::Tipo::ApriFile);
    EXPECT_EQ(c.mostrati()[0].filtro, "Quorvantel files (*.qvt)");
    EXPECT_EQ(c.mostrati()[0].testo, "/tmp/x");
    EXPECT_EQ(c.mostrati()[1].tipo, Mostrato::Tipo::SalvaFile);
    EXPECT_TRUE(c.mostrati()[1].confermaSovrascrittura);
}

// The program's own file dialog, acted on: it starts in the folder given, a name typed
// and Enter choose the file (the save dialog adds the extension), Esc cancels, and a
// dialog left open is reported and cancelled.
TEST(Ui, DialogoFileDelProgrammaAgito)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString dir = QDir(cartella.path()).canonicalPath();
    QString vista;
    const auto scrivi = [&vista](const QString& nome) {
        return [&vista, nome](QWidget& w) {
            auto* d = qobject_cast<QFileDialog*>(&w);
            ASSERT_NE(d, nullptr);
            vista = d->directory().absolutePath();
            auto* e = d->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(e, nullptr);
            e->setText(nome);
            QTest::keyClick(e, Qt::Key_Return);
        };
    };
    Copione c;
    c.agisciFile(scrivi("m12"))
        .agisciFile([&vista](QWidget& w) {
            auto* d = qobject_cast<QFileDialog*>(&w);
            ASSERT_NE(d, nullptr);
            vista = d->directory().absolutePath();
            QTest::keyClick(&w, Qt::Key_Escape);
        })
        .agisciFile([](QWidget&) {});
    EXPECT_EQ(ui::salvaFile("Matrice Quorvantel (*.qvm)", dir, true, QString(), "qvm"), dir + "/m12.qvm");
    EXPECT_EQ(vista, dir);
    vista.clear();
    EXPECT_EQ(ui::apriFile("Quorvantel files (*.qvt)", dir + "/s.qvt", QString(), true), std::nullopt);
    EXPECT_EQ(vista, dir);
    std::optional<QString> lasciato = QString("x");
    EXPECT_NONFATAL_FAILURE(lasciato = ui::apriFile("Quorvantel files (*.qvt)", dir), "left open dialog");
    EXPECT_EQ(lasciato, std::nullopt);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(c.mostrati().size(), 3u);
    EXPECT_EQ(c.mostrati()[0].tipo, Mostrato::Tipo::SalvaFile);
    EXPECT_EQ(c.mostrati()[0].testo, dir);
    EXPECT_EQ(c.mostrati()[1].tipo, Mostrato::Tipo::ApriFile);
    EXPECT_EQ(c.rimanenti(), 0);
}

// A small dialog with an OK button that asks a question before accepting.
class DialogoProva : public QDialog {
public:
    DialogoProva()
    {
        setObjectName("DialogoProva");
        setWindowTitle("Prova");
        auto* l = new QVBoxLayout(this);
        auto* testo = new QLineEdit(this);
        testo->setObjectName("Text1");
        l->addWidget(testo);
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("axButton1");
        l->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this, testo] {
            if (ui::msgBox("Confermi " + testo->text() + "?", Pulsanti::SiNo) == Risposta::Si) accept();
        });
    }
};

TEST(Ui, FinestraModaleConFunzioneMentreEAperta)
{
    DialogoProva d;
    bool eraVisibile = false, eraModale = false;
    Copione c;
    c.modale([&](QWidget& w) {
         eraVisibile = w.isVisible();
         eraModale = QApplication::activeModalWidget() == &w || w.isModal();
         QTest::keyClicks(w.findChild<QLineEdit*>("Text1"), "42");
         QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton);
     }).rispondi(Risposta::Si);
    EXPECT_EQ(ui::mostraModale(d), QDialog::Accepted);
    EXPECT_TRUE(eraVisibile);
    EXPECT_TRUE(eraModale);
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(c.mostrati().size(), 2u);
    EXPECT_EQ(c.mostrati()[0].tipo, Mostrato::Tipo::Modale);
    EXPECT_EQ(c.mostrati()[0].testo, "DialogoProva");
    EXPECT_EQ(c.mostrati()[1].testo, "Confermi 42?");
}

TEST(Ui, FinestraModaleLasciataApertaVieneChiusa)
{
    DialogoProva d;
    Copione c;
    c.modale([](QWidget&) {});
    EXPECT_EQ(ui::mostraModale(d), QDialog::Rejected);   // as the close box
    EXPECT_FALSE(d.isVisible());
}

TEST(Ui, FinestraModaleSenzaDialogo)
{
    QWidget w;
    w.setObjectName("Form25");
    Copione c;
    c.modale([](QWidget& f) { EXPECT_TRUE(f.isVisible()); f.hide(); });
    EXPECT_EQ(ui::mostraModale(w), 0);
    EXPECT_FALSE(w.isVisible());
}

TEST(Ui, FinestraModaleDistruttaDallaFunzione)
{
    auto* w = new QWidget;
    Copione c;
    c.modale([](QWidget& f) { delete &f; });
    EXPECT_EQ(ui::mostraModale(*w), 0);
}

// A dialog whose OK hides it for a long job and asks first; on No it shows itself
// again with the choices as they were. Annulla rejects it.
class DialogoCheTorna : public QDialog {
public:
    DialogoCheTorna()
    {
        setObjectName("DialogoCheTorna");
        auto* l = new QVBoxLayout(this);
        for (const char* nome : {"axButton1", "axButton2"}) {
            auto* b = new QPushButton(nome, this);
            b->setObjectName(nome);
            l->addWidget(b);
        }
        connect(findChild<QPushButton*>("axButton1"), &QPushButton::clicked, this, [this] {
            hide();
            if (ui::msgBox("Proseguire?", Pulsanti::SiNo) != Risposta::Si) {
                show();
                return;
            }
            accept();
        });
        connect(findChild<QPushButton*>("axButton2"), &QPushButton::clicked, this, &QDialog::reject);
    }
};

// Declined, the dialog comes round again, modal, for the next answer; once it is gone
// the other windows take the mouse again (a click through the platform window, as the
// window system delivers it, is dropped while Qt holds a window blocked).
TEST(Ui, FinestraCheSiRimostraRestaModaleFinoAllaFine)
{
    struct Caso {
        const char* pulsante;   // pressed when it is back
        std::optional<Risposta> risposta;
        int esito;
    };
    for (const Caso& k : {Caso{"axButton2", std::nullopt, QDialog::Rejected},
                          Caso{"axButton1", Risposta::Si, QDialog::Accepted}}) {
        SCOPED_TRACE(k.pulsante);
        QWidget altra;
        auto* pulsante = new QPushButton("x", &altra);
        pulsante->setGeometry(10, 10, 80, 30);
        int clic = 0;
        QObject::connect(pulsante, &QPushButton::clicked, [&clic] { ++clic; });
        altra.resize(200, 100);
        altra.show();

        DialogoCheTorna d;
        Copione c;
        c.modale([](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton); })
            .rispondi(Risposta::No)
            .modale([&k](QWidget& w) {
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(QApplication::activeModalWidget(), &w);
                QTest::mouseClick(w.findChild<QPushButton*>(k.pulsante), Qt::LeftButton);
            });
        if (k.risposta) c.rispondi(*k.risposta);
        EXPECT_EQ(ui::mostraModale(d), k.esito);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QTest::mouseClick(altra.windowHandle(), Qt::LeftButton, {}, pulsante->geometry().center());
        EXPECT_EQ(clic, 1);
        ASSERT_EQ(c.mostrati().size(), k.risposta ? 4u : 3u);
        EXPECT_EQ(c.mostrati()[2].tipo, Mostrato::Tipo::Modale);
        EXPECT_EQ(c.mostrati()[2].testo, "DialogoCheTorna");
    }
}

// Back with no answer left in the script: reported, and closed as its cancel.
TEST(Ui, FinestraCheSiRimostraSenzaRispostaVieneChiusa)
{
    DialogoCheTorna d;
    Copione c;
    c.modale([](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton); })
        .rispondi(Risposta::No);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ui::mostraModale(d), QDialog::Rejected), "Unscripted modal window \"DialogoCheTorna\"");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Asked for again while it is in its modal showing (a request delivered inside its
// loop, as a click held back and let through late), the window is brought to the front
// and the request ends at once: no second showing, no answer taken, no exec() entered
// again; the first showing goes on until the user closes it.
TEST(Ui, FinestraChiestaMentreEInMostraVienePortataDavanti)
{
    struct Caso {
        const char* nome;
        bool dialogo;
        int esito;  // of the first showing, closed by the script as the close box
    };
    for (const Caso& k : {Caso{"dialogo", true, QDialog::Rejected}, Caso{"finestra", false, 0}}) {
        SCOPED_TRACE(k.nome);
        ContaEsecuzioniRicorsive ricorsioni;
        DialogoProva d;
        QWidget semplice;
        semplice.setObjectName("Form25");
        QWidget& f = k.dialogo ? static_cast<QWidget&>(d) : semplice;
        std::optional<int> seconda;
        bool apertaDopo = false, modaleDopo = false;
        Copione c;
        c.modale([&](QWidget& w) {
            seconda = ui::mostraModale(w);
            apertaDopo = w.isVisible();
            modaleDopo = QApplication::activeModalWidget() == &w;
        });
        EXPECT_EQ(ui::mostraModale(f), k.esito);
        EXPECT_EQ(seconda, 0);
        EXPECT_TRUE(apertaDopo);
        EXPECT_TRUE(modaleDopo);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(ricorsioni.conteggio(), 0);
    }
}

// A dialog in its own exec() is on screen as well: asked for through mostraModale, it
// is brought to the front without a showing and without exec() entered again, and
// stays open for its own loop.
TEST(Ui, DialogoGiaInExecNonVieneEseguitoDiNuovo)
{
    ContaEsecuzioniRicorsive ricorsioni;
    DialogoProva d;
    std::optional<int> seconda;
    bool aperta = false;
    QTimer::singleShot(0, &d, [&] {
        seconda = ui::mostraModale(d);
        aperta = d.isVisible();
        d.reject();
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(seconda, 0);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(ricorsioni.conteggio(), 0);
}

// A showing that returns at once with the window never hidden (a dialog in an exec()
// of its own that no longer reads as modal, so it is shown again) is not tried again:
// mostraModale ends after that one showing while the window stays on screen for the
// loop that holds it.
TEST(Ui, MostraCheRitornaSubitoNonSiRipete)
{
    ContaEsecuzioniRicorsive ricorsioni;
    DialogoProva d;
    bool finita = false;
    Copione c;
    c.modale([](QWidget&) {});
    QTimer::singleShot(0, &d, [&] {
        d.setWindowModality(Qt::NonModal);
        ui::mostraModale(d);
        finita = true;
        d.reject();
    });
    d.exec();
    EXPECT_TRUE(finita);
    EXPECT_LE(ricorsioni.conteggio(), 1);
    EXPECT_EQ(c.mostrati().size(), 1u);
    EXPECT_FALSE(ricorsioni.interrotto());
    EXPECT_FALSE(d.isVisible());
}

TEST(Ui, MessaggioNonPrevistoFallisceSenzaBloccare)
{
    Risposta r = Risposta::Ok;
    EXPECT_NONFATAL_FAILURE(r = ui::msgBox("Inatteso", Pulsanti::SiNoAnnulla), "Unscripted message box \"Inatteso\"");
    EXPECT_EQ(r, Risposta::Annulla);
    EXPECT_NONFATAL_FAILURE(r = ui::msgBox("Inatteso", Pulsanti::SiNo), "Inatteso");
    EXPECT_EQ(r, Risposta::No);
    EXPECT_NONFATAL_FAILURE(r = ui::msgBox("Inatteso", Pulsanti::SiNoEscAnnulla), "Inatteso");
    EXPECT_EQ(r, Risposta::Annulla);
    std::optional<QString> t = QString("x");
    EXPECT_NONFATAL_FAILURE(t = ui::inputBox("Quanti?"), "Unscripted input box");
    EXPECT_EQ(t, std::nullopt);
    QWidget w;
    EXPECT_NONFATAL_FAILURE(ui::mostraModale(w), "Unscripted modal window");
    EXPECT_FALSE(w.isVisible());
    EXPECT_NONFATAL_FAILURE(ui::apriDocumento("/tmp/q/guida.pdf"), "Unscripted document \"/tmp/q/guida.pdf\"");
}

TEST(Ui, DocumentoRegistratoSenzaConsumareRisposte)
{
    Copione c;
    c.rispondi(Risposta::Ok);
    ui::apriDocumento("/tmp/q/guida.pdf");
    EXPECT_EQ(c.rimanenti(), 1);
    EXPECT_EQ(ui::msgBox("Dopo"), Risposta::Ok);
    ASSERT_EQ(c.mostrati().size(), 2u);
    EXPECT_EQ(c.mostrati()[0].tipo, Mostrato::Tipo::Documento);
    EXPECT_EQ(c.mostrati()[0].testo, "/tmp/q/guida.pdf");
    EXPECT_EQ(c.messaggi(), QStringList({"Dopo"}));
}

TEST(Ui, CopioneEsauritoFuoriPassoOPulsanteSbagliato)
{
    Copione c;
    EXPECT_NONFATAL_FAILURE(ui::msgBox("Uno"), "the script has no answer left");
    c.scrivi("x");
    EXPECT_NONFATAL_FAILURE(ui::msgBox("Due"), "Script out of step");
    EXPECT_EQ(ui::inputBox("Tre"), QString("x"));
    c.rispondi(Risposta::Si);
    Risposta r = Risposta::Si;
    EXPECT_NONFATAL_FAILURE(r = ui::msgBox("Quattro", Pulsanti::OkAnnulla), "is not a button of");
    EXPECT_EQ(r, Risposta::Annulla);
    // Esc's answer is the box's, not one the script names.
    c.rispondi(Risposta::Annulla);
    EXPECT_NONFATAL_FAILURE(r = ui::msgBox("Cinque", Pulsanti::SiNoEscAnnulla), "is not a button of");
    EXPECT_EQ(c.mostrati().size(), 5u);   // every box recorded, answered or not
}

TEST(Ui, RisposteInutilizzateSegnalateAllaFine)
{
    EXPECT_NONFATAL_FAILURE(
        {
            Copione c;
            c.rispondi(Risposta::Ok).scrivi("x");
            ui::msgBox("Solo uno");
        },
        "1 scripted answer(s) never used");
}

TEST(Ui, CopioniAnnidati)
{
    Copione esterno;
    esterno.rispondi(Risposta::Si);
    {
        Copione interno;
        interno.rispondi(Risposta::No);
        EXPECT_EQ(ui::msgBox("Dentro", Pulsanti::SiNo), Risposta::No);
        EXPECT_EQ(interno.messaggi(), QStringList({"Dentro"}));
    }
    EXPECT_EQ(ui::msgBox("Fuori", Pulsanti::SiNo), Risposta::Si);
    EXPECT_EQ(esterno.messaggi(), QStringList({"Fuori"}));
}

TEST(Ui, Clessidra)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::Clessidra c;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QWidget w;
    ui::puntatoreClessidra(w);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    ui::puntatoreNormale(w);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
