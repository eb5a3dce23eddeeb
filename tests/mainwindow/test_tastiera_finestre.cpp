// Every window from the keyboard: Tab walks every control of the window in the order
// of its layout and comes back round (Shift+Tab the same ring backwards), an option
// group being one stop at its selected option; Esc closes a window that has a cancel
// or close button, whatever box has the focus; Return presses the focused button, or
// the window's default. And the main tasks of the windows done by keys alone.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/form12.h"
#include "archive/form13.h"
#include "archive/form15.h"
#include "archive/form16.h"
#include "archive/form25.h"
#include "checking/form18.h"
#include "checking/form6.h"
#include "checking/form8.h"
#include "checking/form9.h"
#include "common/archivio.h"
#include "common/form5.h"
#include "conditions/form10.h"
#include "conditions/form3.h"
#include "mainwindow/form11.h"
#include "mainwindow/form24.h"
#include "mainwindow/form7.h"
#include "predictions/form14.h"
#include "predictions/frmstatistiche.h"
#include "printing/form20.h"
#include "printing/form21.h"
#include "printing/form22.h"
#include "reductions/form19.h"
#include "reductions/form26.h"
#include "reductions/form28.h"
#include "reductions/form4.h"
#include "shares/form23.h"
#include "supporto_comandi.h"
#include "support/archivio_generato.h"

namespace {

std::string nome(const QWidget* w)
{
    return w ? w->objectName().toStdString() : "(nessuno)";
}

std::string nomeFuoco()
{
    return nome(QApplication::focusWidget());
}

// A key pressed and released where the focus is, as the user types it.
void premi(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, static_cast<Qt::Key>(k), m);
}

// Keys as the user types them: "Tab", "Return", "Esc", "Spazio", "Giu",
// or a text typed character by character where the focus is.
void digita(const std::vector<QString>& tasti)
{
    for (const QString& t : tasti) {
        if (t == "Tab") premi(Qt::Key_Tab);
        else if (t == "Return") premi(Qt::Key_Return);
        else if (t == "Esc") premi(Qt::Key_Escape);
        else if (t == "Spazio") premi(Qt::Key_Space);
        else if (t == "Giu") premi(Qt::Key_Down);
        else {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            QTest::keyClicks(f, t);
        }
    }
}

// The controls of the window that Tab must reach: shown, enabled, taking the focus
// by Tab (of an option group only the selected option does).
std::set<std::string> fermate(QWidget& finestra)
{
    std::set<std::string> s;
    for (QWidget* w : finestra.findChildren<QWidget*>())
        if (w->window() == &finestra && w->isVisibleTo(&finestra) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            s.insert(nome(w));
    return s;
}

// The ring that Tab walks from the focus; empty when the focus does not come back.
std::vector<std::string> anello(int k)
{
    std::vector<std::string> v{nomeFuoco()};
    const QWidget* inizio = QApplication::focusWidget();
    for (int i = 0; i < 200; ++i) {
        premi(k);
        if (QApplication::focusWidget() == inizio) return v;
        v.push_back(nomeFuoco());
    }
    return {};
}

struct Finestra {
    const char* nome;
    std::function<QWidget&()> apri;
    bool chiudeConEsc = true;                // it has a cancel or close button
    std::vector<std::string> ordine = {};   // the whole ring from the first focus, where checked
};

template <class T>
std::function<QWidget&()> apri()
{
    return []() -> QWidget& { return Forms::get<T>(); };
}

void mostra(QWidget& f)
{
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

class TastieraFinestre : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        archivio_generato::memorizza(archivio_generato::estrazioni(60));
    }

    static void chiudiTutto()
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every window of the program over a developed and reduced system.
    std::vector<Finestra> finestre()
    {
        scegli(1, 7);
        sviluppa();
        {
            ui::Copione copione;
            std::optional<EsitoMostrato> esito;
            leggiEsito(copione, esito);
            tasto("n-3");
        }
        sistema.EstrazioneIniziale = 1;
        sistema.EstrazioneFinale = 60;
        return {
            {"Form4", apri<Form4>(), true, {"Option2", "Option4", "Check1", "axButton1", "axButton2"}},
            {"Form19", apri<Form19>()},
            {"Form26", apri<Form26>()},
            {"Form28", apri<Form28>()},
            {"Form7", apri<Form7>()},
            {"Form11", apri<Form11>()},
            {"Form24", apri<Form24>()},
            {"Form3", apri<Form3>(), false,
             {"SSTab1_scheda_0", "List1", "chkAttivo_0", "axButton1", "axButton2", "axButton3"}},
            {"Form6", apri<Form6>()},
            {"Form8", apri<Form8>()},
            {"Form9", apri<Form9>()},
            {"Form10", apri<Form10>()},
            {"Form18", apri<Form18>()},
            {"Form12", apri<Form12>(), true, {"DBGrid1", "Command3", "Command4", "Command1", "Command2", "axButton3"}},
            {"Form13", apri<Form13>(), true,
             {"MSFlexGrid1", "Option2", "Text1", "axButton1", "Command1", "Command2", "axButton4"}},
            {"Form15", apri<Form15>()},
            {"Form16", apri<Form16>()},
            {"Form25", apri<Form25>(), true,
             {"Numeri_0", "Numeri_1", "Numeri_2", "Numeri_3", "Numeri_4", "txtDay", "txtMonth", "txtYear", "axButton1",
              "axButton2"}},
            {"Form14", apri<Form14>(), true,
             {"Text1", "Check3", "Text2", "Text3", "Option1_2", "Check2", "Text4", "Text5", "Check1", "Check4",
              "Command1", "axButton1", "axButton2"}},
            {"frmStatistiche", apri<frmStatistiche>()},
            {"Form20", apri<Form20>()},
            {"Form21", apri<Form21>()},
            {"Form22", apri<Form22>()},
            {"Form23", apri<Form23>()},
            {"Form5", apri<Form5>()},
        };
    }
};

}  // namespace

TEST_F(TastieraFinestre, TabGiraPerOgniControllo)
{
    for (const Finestra& fin : finestre()) {
        SCOPED_TRACE(fin.nome);
        QWidget& f = fin.apri();
        mostra(f);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "no focus at the opening";
        const std::vector<std::string> avanti = anello(Qt::Key_Tab);
        ASSERT_FALSE(avanti.empty()) << "Tab does not come back to " << nomeFuoco();
        EXPECT_EQ(std::set<std::string>(avanti.begin(), avanti.end()), fermate(f));
        EXPECT_EQ(avanti.size(), fermate(f).size()) << "a control twice in the ring";
        if (!fin.ordine.empty()) {
            EXPECT_EQ(avanti, fin.ordine);
        }
        std::vector<std::string> indietro = anello(Qt::Key_Backtab);
        ASSERT_FALSE(indietro.empty());
        std::reverse(indietro.begin() + 1, indietro.end());
        EXPECT_EQ(indietro, avanti) << "Shift+Tab";
        chiudiTutto();
    }
}

// Esc from each control of the window closes it; the conditions editor, which has no
// close button, stays.
TEST_F(TastieraFinestre, EscChiudeDaOgniCasella)
{
    for (const Finestra& fin : finestre()) {
        SCOPED_TRACE(fin.nome);
        std::set<std::string> controlli;
        {
            QWidget& f = fin.apri();
            mostra(f);
            controlli = fermate(f);
            chiudiTutto();
        }
        for (const std::string& c : controlli) {
            SCOPED_TRACE(c);
            QWidget& f = fin.apri();
            mostra(f);
            QWidget* w = f.findChild<QWidget*>(QString::fromStdString(c));
            ASSERT_NE(w, nullptr);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(nomeFuoco(), c);
            premi(Qt::Key_Escape);
            EXPECT_EQ(!f.isVisible(), fin.chiudeConEsc);
            chiudiTutto();
        }
    }
}

namespace {

// The grid's texts, row by row.
QStringList testiGriglia(const QTableWidget& g)
{
    QStringList l;
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) l << (g.item(r, c) ? g.item(r, c)->text() : QString());
    return l;
}

QString ultimaRiga()
{
    return valoreSingolo("SELECT num1 || ' ' || num2 || ' ' || num3 || ' ' || num4 || ' ' || num5 FROM colonne "
                         "ORDER BY id DESC LIMIT 1")
        .toString();
}

}  // namespace

// "Estrazioni", Tab to "Aggiungi", Return; in "Nuova colonna" the five numbers with Tab
// between them and Return: the draw is stored and the window closes. Again, with Esc
// from a number box: nothing stored; Esc once more closes the browser.
TEST_F(TastieraFinestre, NuovaColonnaDaTastiera)
{
    const int prima = numeroEstrazioni();
    for (const bool conferma : {true, false}) {
        SCOPED_TRACE(conferma ? "Return" : "Esc");
        bool aperta = true, browserAperto = true;
        {
            ui::Copione copione;
            copione.modale([&](QWidget& f12) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f12));
                digita({"Tab"});
                ASSERT_EQ(nomeFuoco(), "Command3");
                digita({"Return"});
                // Back in the browser once "Nuova colonna" has closed.
                f12.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f12));
                digita({"Esc"});
                browserAperto = f12.isVisible();
            });
            copione.modale([&](QWidget& f25) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f25));
                ASSERT_EQ(nomeFuoco(), "Numeri_0");
                digita({"40", "Tab", "3", "Tab", "21", "Tab", "55", "Tab", "7", conferma ? "Return" : "Esc"});
                aperta = f25.isVisible();
            });
            voce("ColonneVincenti")->trigger();
        }
        EXPECT_FALSE(aperta);
        EXPECT_FALSE(browserAperto);
    }
    EXPECT_EQ(numeroEstrazioni(), prima + 1);
    EXPECT_EQ(ultimaRiga(), "3 7 21 40 55");
}

// The delay window's "COLONNE": a count typed and Return runs "RIELABORA" over it; Esc
// from the box closes the window.
TEST_F(TastieraFinestre, ColonneDeiRitardiConReturn)
{
    Form15& f = Forms::get<Form15>();
    mostra(f);
    const QStringList tutte = testiGriglia(*f.MSFlexGrid1);
    f.Text1->setFocus(Qt::TabFocusReason);
    f.Text1->selectAll();
    digita({"20", "Return"});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Text1->text(), "20");
    EXPECT_NE(testiGriglia(*f.MSFlexGrid1), tutte);
    digita({"Esc"});
    EXPECT_FALSE(f.isVisible());
}

// RIDUZIONE, then keys alone: Down picks "Garanzia 3 punti", Tab reaches the methods,
// "100%" and "Avvia", Return starts the reduction.
TEST_F(TastieraFinestre, RiduzioneDaTastiera)
{
    scegli(1, 12);
    sviluppa();
    std::vector<std::string> percorso;
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        copione.modale([&percorso](QWidget& f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            percorso.push_back(nomeFuoco());
            for (const char* k : {"Giu", "Tab", "Tab", "Tab"}) {
                digita({k});
                percorso.push_back(nomeFuoco());
            }
            digita({"Return"});
        });
        leggiEsito(copione, esito);
        QTest::mouseClick(w->axButton[3], Qt::LeftButton);
    }
    EXPECT_EQ(percorso, (std::vector<std::string>{"Option2", "Option3", "Option4", "Check1", "axButton1"}));
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
    EXPECT_EQ(esito->ridotte, "10");
}

// "Crea pronostico", then keys alone: six numbers, Tab to "CASUALE", Space, Tab to "Ok",
// Return.
TEST_F(TastieraFinestre, PronosticoDaTastiera)
{
    bool aperta = true;
    {
        ui::Copione copione;
        copione.modale([&aperta](QWidget& f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            ASSERT_EQ(nomeFuoco(), "Text1");
            premi(Qt::Key_A, Qt::ControlModifier);
            digita({"6"});
            for (int i = 0; i < 8; ++i) digita({"Tab"});
            ASSERT_EQ(nomeFuoco(), "Check1");
            digita({"Spazio", "Tab", "Tab", "Tab"});
            ASSERT_EQ(nomeFuoco(), "axButton1");
            digita({"Return"});
            aperta = f.isVisible();
        });
        copione.rispondi(ui::Risposta::Ok);
        voce("GeneraPronostico")->trigger();
        EXPECT_EQ(copione.messaggi(), QStringList{"Pronostico impostato con successo."});
    }
    EXPECT_FALSE(aperta);
    EXPECT_EQ(sistema.NumeriPronostico.ub(), 6);
}

// The conditions editor from its opening: the page buttons are in the Tab ring, an arrow
// (Down) moves to the page below, Tab reaches the page's fields and "attiva", Space ticks it,
// Tab and Return on "Accetta" commit.
TEST_F(TastieraFinestre, CondizioniDaTastiera)
{
    scegli(1, 10);
    std::vector<std::string> visti;
    bool aperta = true;
    {
        ui::Copione copione;
        copione.modale([&](QWidget& f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            ASSERT_EQ(nomeFuoco(), "SSTab1_scheda_0");
            digita({"Giu"});
            ASSERT_EQ(nomeFuoco(), "SSTab1_scheda_5");
            EXPECT_EQ(static_cast<Form3&>(f).SSTab1->currentIndex(), 5);
            while (nomeFuoco() != "chkAttivo_5" && visti.size() < 20) {
                digita({"Tab"});
                visti.push_back(nomeFuoco());
            }
            digita({"Spazio"});
            while (nomeFuoco() != "axButton1" && visti.size() < 40) {
                digita({"Tab"});
                visti.push_back(nomeFuoco());
            }
            digita({"Return"});
            aperta = f.isVisible();
        });
        QTest::mouseClick(w->axButton[2], Qt::LeftButton);
    }
    EXPECT_EQ(visti, (std::vector<std::string>{"txtSomma_0", "txtSomma_1", "chkAttivo_5", "axButton1"}));
    EXPECT_FALSE(aperta);
    EXPECT_TRUE(sistema.CondizioneAttiva[6]);
}

// The digits rule of a number box, key by key: a digit is typed, a letter is not, not
// even with Alt; Backspace does nothing in these boxes, Delete does; the Ctrl shortcuts
// work (select all, then a digit over the selection).
TEST_F(TastieraFinestre, RegolaDelleCifreTastoPerTasto)
{
    struct Caso {
        const char* nome;
        std::function<void(QLineEdit&)> tasti;
        const char* atteso;
    };
    const auto tutto = [](QLineEdit& t) { t.selectAll(); };
    const std::vector<Caso> casi = {
        {"cifra", [&](QLineEdit& t) { tutto(t); QTest::keyClick(&t, Qt::Key_7); }, "7"},
        {"lettera", [&](QLineEdit& t) { tutto(t); QTest::keyClick(&t, Qt::Key_A); }, "12"},
        {"Alt+lettera", [&](QLineEdit& t) { tutto(t); QTest::keyClick(&t, Qt::Key_A, Qt::AltModifier); }, "12"},
        {"Backspace", [](QLineEdit& t) { t.end(false); QTest::keyClick(&t, Qt::Key_Backspace); }, "12"},
        {"Canc", [](QLineEdit& t) { t.home(false); QTest::keyClick(&t, Qt::Key_Delete); }, "2"},
        {"Ctrl+A", [](QLineEdit& t) {
             t.end(false);
             QTest::keyClick(&t, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&t, Qt::Key_5);
         }, "5"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Form25& f = Forms::get<Form25>();
        mostra(f);
        f.txtDay->setText(QStringLiteral("12"));
        f.txtDay->setFocus(Qt::TabFocusReason);
        c.tasti(*f.txtDay);
        EXPECT_EQ(f.txtDay->text(), c.atteso);
        EXPECT_TRUE(f.isVisible());
        chiudiTutto();
    }
}

namespace {

// The push buttons of a window (its own, not those of a window inside it).
std::vector<QPushButton*> pulsantiDi(QWidget& f)
{
    std::vector<QPushButton*> v;
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->window() == &f) v.push_back(b);
    return v;
}

}  // namespace

// Every dialog with an OK (Avvia, Accetta...) button: Return from each of its controls
// that is not a push button of its own presses that button and no other; a push button
// with the focus presses itself. Here the buttons' work is detached, so that only the
// press is seen; the work itself runs in the tests below.
TEST_F(TastieraFinestre, ReturnPremeIlPulsanteOkDaOgniControllo)
{
    struct Dialogo {
        const char* nome;
        std::function<QWidget&()> apri;
        const char* ok;
    };
    const std::vector<Finestra> tutte = finestre();
    const std::vector<Dialogo> dialoghi = {
        {"Form4", apri<Form4>(), "axButton1"},         {"Form19", apri<Form19>(), "axButton1"},
        {"Form26", apri<Form26>(), "axButton1"},       {"Form28", apri<Form28>(), "axButton1"},
        {"Form7", apri<Form7>(), "axButton1"},         {"Form11", apri<Form11>(), "axButton1"},
        {"Form3", apri<Form3>(), "axButton1"},         {"Form6", apri<Form6>(), "axButton1"},
        {"Form16", apri<Form16>(), "axButton1"},       {"Form25", apri<Form25>(), "axButton1"},
        {"Form14", apri<Form14>(), "axButton1"},       {"frmStatistiche", apri<frmStatistiche>(), "axButton2"},
        {"Form20", apri<Form20>(), "axButton1"},       {"Form21", apri<Form21>(), "axButton1"},
        {"Form22", apri<Form22>(), "axButton1"},       {"Form5", apri<Form5>(), "axButton1"},
    };
    for (const Dialogo& d : dialoghi) {
        SCOPED_TRACE(d.nome);
        std::set<std::string> controlli;
        {
            QWidget& f = d.apri();
            mostra(f);
            controlli = fermate(f);
            chiudiTutto();
        }
        ASSERT_TRUE(controlli.count(d.ok));
        for (const std::string& c : controlli) {
            SCOPED_TRACE(c);
            QWidget& f = d.apri();
            mostra(f);
            std::map<std::string, int> premuti;
            for (QPushButton* b : pulsantiDi(f)) {
                QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
                QObject::connect(b, &QPushButton::clicked, [&premuti, b] { ++premuti[nome(b)]; });
            }
            QWidget* w = f.findChild<QWidget*>(QString::fromStdString(c));
            ASSERT_NE(w, nullptr);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(nomeFuoco(), c);
            premi(Qt::Key_Return);
            auto* pulsante = qobject_cast<QPushButton*>(w);
            const std::string atteso = pulsante && !pulsante->isCheckable() ? c : d.ok;
            EXPECT_EQ(premuti, (std::map<std::string, int>{{atteso, 1}}));
            chiudiTutto();
        }
    }
}

// "Riduzione ortogonale" and "Sviluppo ridotto" from the keyboard: the focus on a
// method ("Accurata" too), on the guarantee box or on "Non al 100%", Return runs the
// reduction, as "OK" does.
TEST_F(TastieraFinestre, ReturnAvviaLeRiduzioniDaOgniControllo)
{
    struct Caso {
        const char* voce;
        const char* controllo;
        const char* tipo;  // the reduction run
    };
    const std::vector<Caso> casi = {
        {"RiduzioneOrtogonale", "Combo1", "N-3 ortogonale (2 punti), al 100%"},
        {"RiduzioneOrtogonale", "Option1_0", "N-3 ortogonale (2 punti), al 100%"},
        {"RiduzioneOrtogonale", "Option1_1", "N-3 ortogonale (2 punti), al 100%"},
        {"RiduzioneOrtogonale", "Check1", "N-3 ortogonale (2 punti), al 100%"},
        {"SviluppoRidotto", "Combo1", ""},
        {"SviluppoRidotto", "Check1", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.voce) + " " + c.controllo);
        for (int n = 1; n <= 55; ++n) w->selezionaNumero(n, false);
        scegli(1, 7);
        sviluppa();
        sistema.TipoRiduzione = "Nessuna";
        ui::Copione copione;
        std::optional<EsitoMostrato> esito;
        bool aperta = true;
        copione.modale([&](QWidget& f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(c.controllo));
            ASSERT_NE(w, nullptr);
            if (auto* o = qobject_cast<QRadioButton*>(w)) QTest::mouseClick(o, Qt::LeftButton);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(nomeFuoco(), c.controllo);
            digita({"Return"});
            aperta = f.isVisible();
        });
        leggiEsito(copione, esito);
        voce(c.voce)->trigger();
        EXPECT_FALSE(aperta);
        ASSERT_TRUE(esito.has_value());
        EXPECT_NE(sistema.TipoRiduzione, "Nessuna");
        if (*c.tipo) {
            EXPECT_EQ(sistema.TipoRiduzione, c.tipo);
        }
        EXPECT_GT(sistema.ColonneRidotte.colonne(), 0);
    }
}

// Return in a box of the forecast generator does what a click on "Ok" does: the box is
// left first, so its value is brought into range before the forecast is made.
TEST_F(TastieraFinestre, ReturnInUnaCasellaLaLasciaPrimaDiOk)
{
    std::string valore;
    bool aperta = true;
    {
        ui::Copione copione;
        copione.modale([&](QWidget& f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            auto* t4 = f.findChild<QLineEdit*>(QStringLiteral("Text4"));
            ASSERT_NE(t4, nullptr);
            t4->setFocus(Qt::TabFocusReason);
            t4->selectAll();
            digita({"5", "Return"});
            valore = t4->text().toStdString();
            aperta = f.isVisible();
        });
        copione.rispondi(ui::Risposta::Ok);
        voce("GeneraPronostico")->trigger();
        EXPECT_EQ(copione.messaggi(), QStringList{"Pronostico impostato con successo."});
    }
    EXPECT_FALSE(aperta);
    EXPECT_EQ(valore, "10");
}
