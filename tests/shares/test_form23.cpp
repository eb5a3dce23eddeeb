// The share window: the cost of one share, the free shares, the addition, deletion and
// reset of participants, the grid's edits, and the window's roads from the main window.
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "common/archivio.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/testo.h"
#include "common/ui.h"
#include "core/formato.h"
#include "engine/sistema.h"
#include "mainwindow/comandi_file.h"
#include "mainwindow/filesistema.h"
#include "mainwindow/filesistema_quote.h"
#include "mainwindow/supporto_comandi.h"
#include "printing/anteprima_registro.h"
#include "printing/printer_port.h"
#include "shares/form23.h"
#include "shares/stampa_quote.h"
#include "support/cartella_temporanea.h"

namespace {

Currency euro(int64_t centesimi) { return Currency::daDecimillesimi(centesimi * 100); }

// --- the cost of one share --------------------------------------------------------------------

struct CasoCosto {
    int64_t colonne;
    int64_t prezzoCentesimi;
    const char* numeroQuote;
    const char* atteso;
};

TEST(CostoQuota, Tabella)
{
    const CasoCosto casi[] = {
        {100, 100, "3", "33,30"},
        {100, 100, "2.5", "40,00"},      // "." is the decimal point of the leading number
        {100, 100, "2,5", "50,00"},      // "," ends the number: 2
        {1234, 1, "1", "12,30"},         // 12,34
        {1236, 1, "1", "12,40"},         // 12,36
        {51, 50, "2", "12,80"},          // 12,75: the tie goes to the even multiple
        {69, 50, "2", "17,20"},          // 17,25
        {3, 50, "10", "0,20"},           // 0,15
        {18, 100, "8", "2,20"},          // 2,25, the user guide's example: 17,60 in all
        {10, 47, "2", "2,40"},           // 2,35
        {100, 100, "0", "0,00"},
        {100, 100, "", "0,00"},
        {100, 100, "ab", "0,00"},
        {100, 100, " 4abc", "25,00"},
        {100, 100, "-4", "0,00"},        // no share count below 1 share the cost
        {100, 100, "-0.5", "0,00"},
        {3478761, 1000, "7", "4.969.658,60"},
        {100, 100, "1234567890123456789", "0,00"},  // more digits than a share can be divided by
        // The largest cost the currency holds: a share rounded to 0,10 above it does not fit.
        {1, 92233720368547758, "1", "Overflow"},
        {1, 92233720368547758, "2", "461.168.601.842.738,80"},
        {1, 92233720368547750, "1", "922.337.203.685.477,50"},
    };
    for (const auto& c : casi) {
        const Currency costo = euro(c.prezzoCentesimi) * c.colonne;
        EXPECT_EQ(testoImporto(Form23::CostoQuota(costo, QString::fromUtf8(c.numeroQuote))), c.atteso)
            << c.colonne << " a " << c.prezzoCentesimi << " in " << c.numeroQuote;
    }
}

TEST(CostoQuota, IlRestoRestaAllOrganizzatoreEntroCinqueCentesimiAQuota)
{
    // The shares do not add up to the cost: the difference is exactly cost - count x
    // share and never more than 0,05 a share either way.
    const int64_t colonne[] = {1, 3, 51, 69, 100, 997, 3478761};
    const int64_t prezzi[] = {50, 100, 150, 1000};
    for (int64_t n : colonne)
        for (int64_t p : prezzi)
            for (int64_t quote = 1; quote <= 13; ++quote) {
                const Currency costo = euro(p) * n;
                const Currency quota = Form23::CostoQuota(costo, QString::number(quote)).value();
                const Currency resto = costo - quota * quote;
                EXPECT_LE(std::abs(resto.decimillesimi()), 500 * quote) << n << " " << p << " " << quote;
                EXPECT_EQ(quota.decimillesimi() % 1000, 0);
            }
}

// --- the window over the table ------------------------------------------------------------------

class Quote : public ::testing::Test {
protected:
    void SetUp() override
    {
        sistema.inizializza();
        sistema.CostoColonna = Currency::daIntero(1);
        sistema.NumCondizionate = 100;
        sistema.SistemaSalvato = true;
        // The share report is recorded on page images: no printer is needed.
        porta = std::make_unique<PortaTemporanea>(std::make_shared<PortaImmagini>(100));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        porta.reset();
        sistema.inizializza();
    }

    static void riga(const char* totale, const char* nome, const char* tel, const char* quote, const char* perc)
    {
        esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
               "VALUES (?, ?, ?, ?, ?)",
               {QString::fromUtf8(totale), QString::fromUtf8(nome), QString::fromUtf8(tel),
                QString::fromUtf8(quote), QString::fromUtf8(perc)});
    }
    static int righe() { return valoreSingolo("SELECT count(*) FROM quotesistema").toInt(); }

    // The editor of a grid cell, opened as the user opens it (a click, then a
    // double-click), its text selected so that typing replaces it; null when none opened.
    static QLineEdit* apriCella(Form23& f, int riga, int colonna)
    {
        const QPoint centro = f.DBGrid1->visualRect(f.modello->index(riga, colonna)).center();
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, centro);
        auto* editor = f.DBGrid1->findChild<QLineEdit*>();
        if (editor) editor->selectAll();
        return editor;
    }
    static QLineEdit* apriCellaQuote(Form23& f, int riga) { return apriCella(f, riga, 2); }
    // Confirms what was typed into an open cell editor with Return.
    static void confermaCella(QLineEdit& editor)
    {
        QTest::keyClick(&editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits the editor's text from a queued call
        // The closed editor goes now, so that the next cell's editor is the one found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types into a grid cell as the user does and confirms it with Return.
    static void scriviCella(Form23& f, int riga, int colonna, const QString& testo)
    {
        QLineEdit* editor = apriCella(f, riga, colonna);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, testo);
        confermaCella(*editor);
    }

    // Types the number of shares into Text1 as the user does (a click, the old text
    // selected and replaced), then presses `fine` (Return, Tab) unless it is 0.
    static void scriviText1(Form23& f, const QString& testo, int fine = Qt::Key_Return)
    {
        QTest::mouseClick(f.Text1, Qt::LeftButton);
        f.Text1->selectAll();
        if (testo.isEmpty())
            QTest::keyClick(f.Text1, Qt::Key_Backspace);
        else
            QTest::keyClicks(f.Text1, testo);
        if (fine != 0) QTest::keyClick(f.Text1, static_cast<Qt::Key>(fine));
    }

    // The window as the main window opens it: loaded, then shown (the activation runs)
    // and active, so that leaving Text1 moves the focus as it does for the user.
    Form23& apri()
    {
        Form23& f = Forms::get<Form23>();
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    // Closes the window ("Chiudi finestra") and opens it again.
    Form23& riapri()
    {
        QTest::mouseClick(Forms::get<Form23>().axButton5, Qt::LeftButton);
        return apri();
    }

    // Adds a participant through the three input boxes.
    static void aggiungi(Form23& f, const QString& nome, const QString& tel, const QString& quote)
    {
        ui::Copione c;
        c.scrivi(nome).scrivi(tel).scrivi(quote);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_EQ(c.rimanenti(), 0);
    }

    CartellaTemporanea cartella;
    std::unique_ptr<PortaTemporanea> porta;
};

TEST_F(Quote, PrimaAperturaATabellaVuota)
{
    Form23& f = apri();
    EXPECT_EQ(f.windowTitle(), "Divisione in quote del sistema");
    EXPECT_EQ(f.Text1->text(), "1");
    EXPECT_EQ(f.lblCostoQuota->text(), "100,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "1");  // the one share of Text1's "1"
    EXPECT_TRUE(f.axButton1->isEnabled());
    EXPECT_FALSE(f.Text1->isReadOnly());
    EXPECT_FALSE(sistema.SistemaSalvato);  // merely opening marks the system as changed

    // Two shares asked while one is free: refused, saying how many can be given.
    {
        ui::Copione c;
        c.scrivi("Rossi").scrivi("0612345").scrivi("2").rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_EQ(c.messaggi(), QStringList{"Il numero di quote supera le quote disponibili: se ne possono "
                                            "assegnare al massimo 1."});
    }
    EXPECT_EQ(righe(), 0);

    // Typing the number of shares sets the free shares to the text typed.
    f.Text1->setText("10");
    EXPECT_EQ(f.lblQuoteLibere->text(), "10");
    EXPECT_EQ(f.lblCostoQuota->text(), "10,00");
}

TEST_F(Quote, ConRigheQuoteLibereEBlocco)
{
    riga("10", "Bianchi", "111", "3", "30,00");
    riga("10", "Azzurri", "222", "2", "20,00");
    Form23& f = apri();
    EXPECT_EQ(f.Text1->text(), "10");
    EXPECT_EQ(f.lblQuoteLibere->text(), "5");
    EXPECT_EQ(f.modello->righe().front().testo(ModelloQuote::Nominativo), "Azzurri");  // by name

    aggiungi(f, "Verdi", "333", "5");
    EXPECT_EQ(righe(), 3);
    EXPECT_EQ(f.lblQuoteLibere->text(), "0");
    EXPECT_FALSE(f.axButton1->isEnabled());
    EXPECT_TRUE(f.Text1->isReadOnly());

    // Deleting a participant frees shares and unlocks both.
    f.DBGrid1->setCurrentIndex(f.modello->index(2, 0));  // Verdi
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo, "Eliminare la quota relativa a Verdi?");
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Domanda);
        EXPECT_EQ(c.mostrati()[0].pulsanti, ui::Pulsanti::SiNo);
        EXPECT_EQ(c.mostrati()[0].predefinito, 1);
        EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
    }
    EXPECT_EQ(righe(), 2);
    EXPECT_EQ(f.lblQuoteLibere->text(), "5");
    EXPECT_TRUE(f.axButton1->isEnabled());
    EXPECT_FALSE(f.Text1->isReadOnly());
}

// The cost of one share follows the number of shares in force, as the rows and the free
// shares do: a number being typed changes nothing until it is taken (Return, or leaving
// the box), and a number refused leaves the cost as it was.
TEST_F(Quote, IlCostoDiUnaQuotaSegueIlNumeroInVigore)
{
    struct Caso {
        const char* nome;
        int fine;
        const char* digitato;
        bool preso;
    };
    const Caso casi[] = {
        {"Invio", Qt::Key_Return, "5", true},
        {"Tab", Qt::Key_Tab, "5", true},
        {"sotto le vendute", Qt::Key_Return, "3", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("DELETE FROM quotesistema", {});
        riga("15", "Rossi", "111", "4", "26,67");
        Form23& f = apri();
        ASSERT_EQ(f.Text1->text(), "15");
        ASSERT_EQ(f.lblCostoQuota->text(), "6,70");  // 100,00 / 15
        ASSERT_EQ(f.lblQuoteLibere->text(), "11");

        scriviText1(f, QString::fromLatin1(c.digitato), 0);
        EXPECT_EQ(f.Text1->text(), c.digitato);
        EXPECT_EQ(f.lblCostoQuota->text(), "6,70");
        EXPECT_EQ(f.lblQuoteLibere->text(), "11");
        EXPECT_EQ(f.modello->righe().front().testo(ModelloQuote::Quotesistema), "15");

        ui::Copione m;
        if (!c.preso) m.rispondi(ui::Risposta::Ok);
        QTest::keyClick(f.Text1, static_cast<Qt::Key>(c.fine));
        if (c.preso) {
            EXPECT_EQ(f.lblCostoQuota->text(), "20,00");  // 100,00 / 5
            EXPECT_EQ(f.lblQuoteLibere->text(), "1");
            EXPECT_EQ(f.modello->righe().front().testo(ModelloQuote::Quotesistema), "5");
        } else {
            EXPECT_EQ(m.messaggi().size(), 1);
            EXPECT_EQ(f.Text1->text(), "15");
            EXPECT_EQ(f.lblCostoQuota->text(), "6,70");
        }
        QTest::mouseClick(f.axButton5, Qt::LeftButton);
    }
}

TEST_F(Quote, NumeroDiQuoteNonInteroNelleRighe)
{
    // Rows of 2.5 shares (an earlier version took any number): no whole number of
    // shares, so the division counts from Text1's 1, and the rows follow it.
    riga("2.5", "A", "1", "1", "40,00");
    riga("2.5", "B", "2", "1", "40,00");
    Form23& f = apri();
    EXPECT_EQ(f.Text1->text(), "1");
    EXPECT_EQ(f.lblCostoQuota->text(), "100,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "0");
    EXPECT_FALSE(f.axButton1->isEnabled());
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema WHERE quotesistema = '1' AND percentuale = '100,00'")
                  .toInt(),
              2);
    // Raised to the two shares sold, the division is whole again.
    scriviText1(f, "2");
    EXPECT_EQ(f.lblCostoQuota->text(), "50,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "0");
    EXPECT_TRUE(f.Text1->isReadOnly());
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema WHERE quotesistema = '2' AND percentuale = '50,00'")
                  .toInt(),
              2);
}

struct CasoAggiunta {
    const char* totale;
    const char* nome;
    const char* tel;
    const char* quote;
    const char* nomeAtteso;
    const char* telAtteso;
    const char* quoteAtteso;
    const char* percAttesa;
};

TEST_F(Quote, AggiuntaTabella)
{
    const CasoAggiunta casi[] = {
        {"10", "Mario Rossi", "0612345", "3", "Mario Rossi", "0612345", "3", "30,00"},
        {"3", "D'Angelo", "1", "1", "D'Angelo", "1", "1", "33,33"},
        {"200", "Niccolò", "2", "1", "Niccolò", "2", "1", ",50"},
        {"10", "Un nome lungo di trenta lettere", "12345678901234567890", "2", "Un nome lungo di trenta l",
         "123456789012345", "2", "20,00"},
        {"99", "Z", "9", "123", "Z", "9", "12", "12,12"},
        {"10", "Q", "9", "07", "Q", "9", "07", "70,00"},
    };
    for (const auto& c : casi) {
        ResettaQuote();
        Forms::unload<Form23>();
        Form23& f = apri();
        f.Text1->setText(QString::fromUtf8(c.totale));
        aggiungi(f, QString::fromUtf8(c.nome), QString::fromUtf8(c.tel), QString::fromUtf8(c.quote));
        QSqlQuery q = esegui("SELECT quotesistema, nominativo, telefono, numeroquote, percentuale FROM quotesistema");
        ASSERT_TRUE(q.next()) << c.nome;
        EXPECT_EQ(q.value("quotesistema").toString(), QString::fromUtf8(c.totale));
        EXPECT_EQ(q.value("nominativo").toString(), QString::fromUtf8(c.nomeAtteso));
        EXPECT_EQ(q.value("telefono").toString(), QString::fromUtf8(c.telAtteso));
        EXPECT_EQ(q.value("numeroquote").toString(), QString::fromUtf8(c.quoteAtteso));
        EXPECT_EQ(q.value("percentuale").toString(), QString::fromUtf8(c.percAttesa));
        EXPECT_FALSE(q.next());
    }
}

TEST_F(Quote, AggiuntaSenzaCoppieDiSurrogatiTagliate)
{
    Form23& f = apri();
    f.Text1->setText("10");
    // 24 letters and a character outside the basic plane: 25 characters, kept whole.
    const QString nome = QString(24, u'a') + QString::fromUcs4(U"\U0001F600") + QStringLiteral("bb");
    aggiungi(f, nome, "1", "1");
    EXPECT_EQ(f.modello->righe().at(0).testo(ModelloQuote::Nominativo),
              QString(24, u'a') + QString::fromUcs4(U"\U0001F600"));
}

TEST_F(Quote, AggiuntaAbbandonataAOgniCasella)
{
    Form23& f = apri();
    f.Text1->setText("10");
    const std::function<void(ui::Copione&)> copioni[] = {
        [](ui::Copione& c) { c.annullaInput(); },
        [](ui::Copione& c) { c.scrivi(""); },
        [](ui::Copione& c) { c.scrivi("A").annullaInput(); },
        [](ui::Copione& c) { c.scrivi("A").scrivi(""); },
        [](ui::Copione& c) { c.scrivi("A").scrivi("1").annullaInput(); },
        [](ui::Copione& c) { c.scrivi("A").scrivi("1").scrivi(""); },
    };
    for (const auto& prepara : copioni) {
        ui::Copione c;
        prepara(c);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_TRUE(c.messaggi().isEmpty());
        EXPECT_EQ(c.rimanenti(), 0);
    }
    // More than the 10 free: the message the grid gives.
    {
        ui::Copione c;
        c.scrivi("A").scrivi("1").scrivi("11").rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_EQ(c.messaggi(), QStringList{"Il numero di quote supera le quote disponibili: se ne possono "
                                            "assegnare al massimo 10."});
        EXPECT_EQ(c.mostrati().back().icona, ui::Icona::Esclamazione);
        EXPECT_EQ(c.mostrati().back().titolo, "Attenzione");
    }
    EXPECT_EQ(righe(), 0);
}

const QString QuoteNonValide = QStringLiteral("Il numero di quote deve essere un numero intero maggiore di zero.");

// The one message of a refused share count, the last box shown: exclamation icon, OK,
// "Attenzione".
void controllaRifiuto(const ui::Copione& c, const char* caso)
{
    ASSERT_EQ(c.messaggi(), QStringList{QuoteNonValide}) << caso;
    EXPECT_EQ(c.mostrati().back().icona, ui::Icona::Esclamazione) << caso;
    EXPECT_EQ(c.mostrati().back().pulsanti, ui::Pulsanti::Ok) << caso;
    EXPECT_EQ(c.mostrati().back().titolo, "Attenzione") << caso;
}

TEST_F(Quote, NumeroDiQuoteNonPositivoNonSiVende)
{
    // With rows, a number of shares that is not a whole number of 1 or more is refused
    // when confirmed, and Text1 shows the number in force again.
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    for (const char* testo : {"-4", "0", "", "ab", "-0.5", "2.5", "1e3"}) {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        scriviText1(f, QString::fromUtf8(testo));
        controllaRifiuto(c, testo);
        EXPECT_EQ(f.Text1->text(), "10") << testo;
        EXPECT_EQ(f.lblCostoQuota->text(), "10,00") << testo;
        EXPECT_EQ(f.lblQuoteLibere->text(), "8") << testo;
        EXPECT_TRUE(f.axButton1->isEnabled()) << testo;
    }
    EXPECT_EQ(valoreSingolo("SELECT quotesistema || ' ' || percentuale FROM quotesistema").toString(), "10 20,00");

    // Without rows the number typed is the number of shares at once: none above 0,
    // no share to sell and no cost.
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton4, Qt::LeftButton);
    }
    EXPECT_EQ(f.lblQuoteLibere->text(), "10");
    for (const char* testo : {"-4", "0", "", "ab", "-0.5", "2.5"}) {
        scriviText1(f, QString::fromUtf8(testo));  // no script: a message box would fail the test
        EXPECT_EQ(f.lblCostoQuota->text(), "0,00") << testo;
        EXPECT_EQ(f.lblQuoteLibere->text(), "0") << testo;
        EXPECT_FALSE(f.axButton1->isEnabled()) << testo;
        EXPECT_FALSE(f.Text1->isReadOnly()) << testo;
        QTest::mouseClick(f.axButton1, Qt::LeftButton);  // no script: an input box would fail the test
    }
    // The reset keeps the addition off while the number is not a whole number above 0.
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton4, Qt::LeftButton);
    }
    EXPECT_EQ(f.lblQuoteLibere->text(), "0");
    EXPECT_FALSE(f.axButton1->isEnabled());
    // A whole number above 0 sells again.
    scriviText1(f, "4");
    EXPECT_EQ(f.lblCostoQuota->text(), "25,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "4");
    EXPECT_TRUE(f.axButton1->isEnabled());
    EXPECT_EQ(righe(), 0);
}

TEST_F(Quote, AggiuntaConQuoteNonIntereRifiutata)
{
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    for (const char* quote : {"-1", "0", "00", "ab", "1.5", " 3", "3a", "+2"}) {
        ui::Copione c;
        c.scrivi("Rossi").scrivi("0612345").scrivi(QString::fromUtf8(quote)).rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        controllaRifiuto(c, quote);
    }
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
    EXPECT_TRUE(f.axButton1->isEnabled());
}

TEST_F(Quote, LaGrigliaRifiutaQuoteNonIntere)
{
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    for (const char* quote : {"-1", "0", "ab", "", "2x"}) {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(f.modello->setData(f.modello->index(0, 2), QString::fromUtf8(quote))) << quote;
        controllaRifiuto(c, quote);
        EXPECT_EQ(f.modello->data(f.modello->index(0, 2)).toString(), "2") << quote;
    }
    EXPECT_EQ(valoreSingolo("SELECT numeroquote FROM quotesistema").toString(), "2");

    // On the empty last line: no row for a refused count, none for an empty cell either.
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(f.modello->setData(f.modello->index(1, 2), "-3"));
        controllaRifiuto(c, "-3");
    }
    EXPECT_FALSE(f.modello->setData(f.modello->index(1, 2), ""));
    EXPECT_EQ(righe(), 1);

    // Typed into the cell's editor and confirmed with Enter.
    QLineEdit* editor = apriCellaQuote(f, 0);
    ASSERT_NE(editor, nullptr);
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        QTest::keyClicks(editor, "-1");
        confermaCella(*editor);
        controllaRifiuto(c, "-1 nella cella");
    }
    EXPECT_EQ(valoreSingolo("SELECT numeroquote FROM quotesistema").toString(), "2");

    // A whole number of at least 1 is stored.
    EXPECT_TRUE(f.modello->setData(f.modello->index(0, 2), "4"));
    EXPECT_EQ(valoreSingolo("SELECT numeroquote FROM quotesistema").toString(), "4");
}

// A count typed in the grid may be at most the free shares plus the row's own count:
// more is refused with a message, the cell keeps what was stored and nothing is
// written; a count that fits is stored and the free shares are counted again.
TEST_F(Quote, LaGrigliaNonAssegnaPiuQuoteDiQuelleLibere)
{
    Form23& f = apri();
    f.Text1->setText("10");
    aggiungi(f, "Rossi", "06", "3");
    ASSERT_EQ(f.lblQuoteLibere->text(), "7");
    const QString oltre = "Il numero di quote supera le quote disponibili: se ne possono assegnare al massimo %1.";

    // As the user does it: double-click on "Quote", a long number (the editor keeps
    // "99"), Return.
    const QModelIndex cella = f.modello->index(0, 2);
    QLineEdit* editor = apriCellaQuote(f, 0);
    ASSERT_NE(editor, nullptr);
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        QTest::keyClicks(editor, "99999999999");
        EXPECT_EQ(editor->text(), "99");
        confermaCella(*editor);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo, oltre.arg(10));
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Esclamazione);
        EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
    }
    EXPECT_EQ(f.modello->data(cella).toString(), "3");
    EXPECT_EQ(valoreSingolo("SELECT numeroquote FROM quotesistema").toString(), "3");
    EXPECT_EQ(f.lblQuoteLibere->text(), "7");
    EXPECT_FALSE(f.Text1->isReadOnly());

    struct Passo {
        int riga;  // 1: the empty last line
        const char* quote;
        int massimo;  // the most the message allows; -1: stored
        const char* libere;
    };
    const Passo passi[] = {
        {0, "11", 10, "7"},  // 7 free + its own 3
        {0, "10", -1, "0"},  // every share sold: the addition and Text1 locked
        {1, "1", 0, "0"},    // none free for a new row
        {0, "4", -1, "6"},
        {1, "7", 6, "6"},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.quote) + " alla riga " + std::to_string(p.riga));
        const bool scritta = p.massimo < 0;
        ui::Copione c;
        if (!scritta) c.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(f.modello->setData(f.modello->index(p.riga, 2), QString::fromUtf8(p.quote)), scritta);
        EXPECT_EQ(c.messaggi(), scritta ? QStringList{} : QStringList{oltre.arg(p.massimo)});
        EXPECT_EQ(f.lblQuoteLibere->text(), p.libere);
        EXPECT_EQ(f.Text1->isReadOnly(), QString(p.libere) == "0");
        EXPECT_EQ(f.axButton1->isEnabled(), QString(p.libere) != "0");
    }
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(valoreSingolo("SELECT numeroquote FROM quotesistema").toString(), "4");
}

TEST_F(Quote, RigheGiaScritteConQuoteNonValideSiVedonoESiEliminano)
{
    riga("10", "A", "1", "-1", "-10,00");
    riga("10", "B", "1", "0", ",00");
    riga("10", "C", "1", "ab", ",00");
    Form23& f = apri();
    ASSERT_EQ(f.modello->righe().size(), 3u);
    EXPECT_EQ(f.modello->data(f.modello->index(0, 2)).toString(), "-1");
    EXPECT_EQ(f.modello->data(f.modello->index(2, 2)).toString(), "ab");
    // Opening and re-committing a stored cell unchanged asks nothing.
    EXPECT_TRUE(f.modello->setData(f.modello->index(0, 2), "-1"));
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(f.Data1Primo, Qt::LeftButton);
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
    }
    EXPECT_EQ(righe(), 0);
}

TEST_F(Quote, AggiuntaRifiutataDallArchivioMostraLaDescrizione)
{
    Form23& f = apri();
    f.Text1->setText("10");
    esegui("ALTER TABLE quotesistema RENAME TO altrove");
    ui::Copione c;
    c.scrivi("A").scrivi("1").scrivi("1").rispondi(ui::Risposta::Ok);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(c.messaggi().size(), 1);
    EXPECT_TRUE(c.messaggi()[0].startsWith("Si è verificato l'errore seguente: "));
    esegui("ALTER TABLE altrove RENAME TO quotesistema");
    EXPECT_EQ(righe(), 0);
}

TEST_F(Quote, EliminazioneSenzaRigaCorrenteNonChiede)
{
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    EXPECT_FALSE(f.rigaCorrente().has_value());
    QTest::mouseClick(f.axButton2, Qt::LeftButton);  // no script: a question would fail the test
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
}

TEST_F(Quote, EliminazioneDiUnaDiDueRigheUgualiENo)
{
    riga("10", "Gemello", "1", "2", "20,00");
    riga("10", "Gemello", "1", "2", "20,00");
    Form23& f = apri();
    f.DBGrid1->setCurrentIndex(f.modello->index(1, 0));
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::No);
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
    }
    EXPECT_EQ(righe(), 2);
    f.DBGrid1->setCurrentIndex(f.modello->index(1, 0));
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
    }
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
    EXPECT_FALSE(f.rigaCorrente().has_value());  // no row is current after the recount
}

TEST_F(Quote, ResettaSiENo)
{
    riga("10", "A", "1", "10", "100,00");
    Form23& f = apri();
    EXPECT_FALSE(f.axButton1->isEnabled());
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::No);
        QTest::mouseClick(f.axButton4, Qt::LeftButton);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo, "Resettare le quote?");
        EXPECT_EQ(c.mostrati()[0].predefinito, 2);
    }
    EXPECT_EQ(righe(), 1);
    sistema.SistemaSalvato = true;
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton4, Qt::LeftButton);
    }
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(f.modello->righe().size(), 0u);
    EXPECT_EQ(f.lblQuoteLibere->text(), "10");
    EXPECT_TRUE(f.axButton1->isEnabled());
    EXPECT_FALSE(f.Text1->isReadOnly());
    EXPECT_FALSE(sistema.SistemaSalvato);
}

TEST_F(Quote, RiattivazioneRicontaLeQuote)
{
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    const auto attiva = [&f] {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&f, &e);
    };
    // A number typed and not yet confirmed survives the window being left and back.
    scriviText1(f, "12", 0);
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
    sistema.SistemaSalvato = true;
    attiva();
    EXPECT_EQ(f.Text1->text(), "12");
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
    EXPECT_FALSE(sistema.SistemaSalvato);
    QTest::keyClick(f.Text1, Qt::Key_Return);
    EXPECT_EQ(f.lblQuoteLibere->text(), "10");

    // A row stored meanwhile with another number of shares joins the division.
    riga("5", "B", "1", "3", "60,00");
    attiva();
    EXPECT_EQ(f.Text1->text(), "12");
    EXPECT_EQ(f.lblQuoteLibere->text(), "7");
    ASSERT_EQ(f.modello->righe().size(), 2u);
    EXPECT_EQ(f.modello->data(f.modello->index(1, 3)).toString(), "25,00");
    EXPECT_EQ(valoreSingolo("SELECT quotesistema FROM quotesistema WHERE nominativo = 'B'").toString(), "12");
}

TEST_F(Quote, LaGrigliaScriveInPostoEAggiungeSullUltimaRiga)
{
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    ASSERT_EQ(f.modello->rowCount(), 2);  // one row and the empty line
    EXPECT_EQ(f.modello->headerData(0, Qt::Horizontal).toString(), "Nominativo");
    EXPECT_EQ(f.modello->headerData(3, Qt::Horizontal).toString(), "%");

    EXPECT_TRUE(f.modello->setData(f.modello->index(0, 1), "0699"));
    EXPECT_EQ(valoreSingolo("SELECT telefono FROM quotesistema").toString(), "0699");

    // Refused by the table (a name over 25 characters): the message, the cell unchanged.
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(f.modello->setData(f.modello->index(0, 0), QString(30, u'x')));
        ASSERT_EQ(c.messaggi().size(), 1);
        EXPECT_TRUE(c.messaggi()[0].startsWith("Si è verificato l'errore seguente: "));
    }
    EXPECT_EQ(f.modello->data(f.modello->index(0, 0)).toString(), "A");
    EXPECT_EQ(valoreSingolo("SELECT nominativo FROM quotesistema").toString(), "A");

    // The empty last line takes a new row.
    EXPECT_TRUE(f.modello->setData(f.modello->index(1, 0), "Nuovo"));
    EXPECT_EQ(righe(), 2);
    EXPECT_EQ(f.modello->rowCount(), 3);
    EXPECT_EQ(f.modello->data(f.modello->index(1, 0)).toString(), "Nuovo");

    // The editors take no more than the field stores.
    QLineEdit* editor = apriCellaQuote(f, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), LunghezzaNumeroQuote);
}

TEST_F(Quote, BarraDiNavigazioneSpostaLaRigaCorrente)
{
    riga("10", "A", "1", "1", "10,00");
    riga("10", "B", "1", "1", "10,00");
    riga("10", "C", "1", "1", "10,00");
    Form23& f = apri();
    QTest::mouseClick(f.Data1Ultimo, Qt::LeftButton);
    EXPECT_EQ(f.rigaCorrente()->testo(ModelloQuote::Nominativo), "C");
    QTest::mouseClick(f.Data1Precedente, Qt::LeftButton);
    EXPECT_EQ(f.rigaCorrente()->testo(ModelloQuote::Nominativo), "B");
    QTest::mouseClick(f.Data1Primo, Qt::LeftButton);
    QTest::mouseClick(f.Data1Precedente, Qt::LeftButton);
    EXPECT_EQ(f.rigaCorrente()->testo(ModelloQuote::Nominativo), "A");
    QTest::mouseClick(f.Data1Successivo, Qt::LeftButton);
    EXPECT_EQ(f.rigaCorrente()->testo(ModelloQuote::Nominativo), "B");
}

TEST_F(Quote, SorgenteDelCosto)
{
    // Reduced columns over merged rows over conditioned columns.
    const int16_t c[5] = {1, 2, 3, 4, 5};
    const int16_t r[6] = {1, 2, 3, 4, 5, 6};
    sistema.NumCondizionate = 30;
    EXPECT_EQ(ColonneGiocate(sistema), 30);
    // Merged rows play the columns they stand for: six a row of six numbers.
    for (int i = 0; i < 7; ++i) sistema.ColonneAccorpate.aggiungi(r, 6);
    sistema.ColonneAccorpate.aggiungi(c, 5);
    EXPECT_EQ(ColonneGiocate(sistema), 43);
    for (int i = 0; i < 3; ++i) sistema.ColonneRidotte.aggiungi(c, 5);
    EXPECT_EQ(ColonneGiocate(sistema), 3);
    Form23& f = apri();
    EXPECT_EQ(f.lblCostoQuota->text(), "3,00");
}

TEST_F(Quote, ChiudiFinestraScarica)
{
    Form23& f = apri();
    QTest::mouseClick(f.axButton5, Qt::LeftButton);
    EXPECT_FALSE(Forms::loaded<Form23>());
}

// --- one division on every road ---------------------------------------------------------------

}  // namespace

// Texts shown as texts in the failures below.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A participant as the table, the grid, the saved rows and the report must show it
// (nullptr: no value).
struct RigaAttesa {
    const char* nome;
    const char* quote;
    const char* percentuale;
};

// The division after a road: the number of shares, the cost of one share, the free
// shares, the addition and Text1's lock, and the rows in the order of the names.
struct DivisioneAttesa {
    const char* numero;
    const char* costo;
    const char* libere;
    bool aggiunta;
    bool bloccato;
    std::vector<RigaAttesa> righe;
};

QString testoDi(const char* t) { return t ? QString::fromUtf8(t) : QString(); }
QString testoDi(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QString testoDi(const std::optional<QString>& v) { return v.value_or(QString()); }

// What the share report prints: the three lines of the box and the participants' lines.
struct FigureReport {
    QString numero, costo, partecipanti;
    QStringList righe;
};

FigureReport figureDelReport(Form23& f)
{
    AnteprimaRegistro r;
    EXPECT_TRUE(StampaQuote(r, f));
    FigureReport fr;
    for (const QString& c : r.chiamate()) {
        if (!c.startsWith("PrintOut(120, ")) continue;
        const QString t = c.mid(c.indexOf(u'"') + 1).chopped(2);  // the text between the quotes
        if (t.startsWith("Numero di quote: ")) fr.numero = t.mid(17);
        else if (t.startsWith("Costo di una quota: ")) fr.costo = t.mid(20);
        else if (t.startsWith("Partecipanti al sistema:")) fr.partecipanti = t.mid(24);
        else if (t.mid(26, 5) == "Tel. ") fr.righe << t;
    }
    return fr;
}

// The window, the table, the rows a save writes and the report, checked together.
void controllaDivisione(Form23& f, const DivisioneAttesa& a)
{
    const QString numero = QString::fromUtf8(a.numero);
    // The window.
    EXPECT_EQ(f.Text1->text(), numero);
    EXPECT_EQ(f.lblCostoQuota->text(), a.costo);
    EXPECT_EQ(f.lblQuoteLibere->text(), a.libere);
    EXPECT_EQ(f.axButton1->isEnabled(), a.aggiunta);
    EXPECT_EQ(f.Text1->isReadOnly(), a.bloccato);

    // The table in the window's order, and the grid.
    QSqlQuery q = esegui("SELECT quotesistema, nominativo, numeroquote, percentuale FROM quotesistema "
                         "ORDER BY nominativo, rowid");
    std::vector<RigaAttesa> attese = a.righe;
    size_t k = 0;
    for (; q.next(); ++k) {
        SCOPED_TRACE("riga " + std::to_string(k));
        ASSERT_LT(k, attese.size());
        EXPECT_EQ(testoDi(q.value(0)), numero);
        EXPECT_EQ(testoDi(q.value(1)), testoDi(attese[k].nome));
        EXPECT_EQ(testoDi(q.value(2)), testoDi(attese[k].quote));
        EXPECT_EQ(testoDi(q.value(3)), testoDi(attese[k].percentuale));
    }
    EXPECT_EQ(k, attese.size());
    ASSERT_EQ(f.modello->righe().size(), attese.size());
    for (size_t r = 0; r < attese.size(); ++r) {
        const int i = static_cast<int>(r);
        EXPECT_EQ(f.modello->data(f.modello->index(i, 0)).toString(), testoDi(attese[r].nome));
        EXPECT_EQ(f.modello->data(f.modello->index(i, 2)).toString(), testoDi(attese[r].quote));
        EXPECT_EQ(f.modello->data(f.modello->index(i, 3)).toString(), testoDi(attese[r].percentuale));
    }

    // What a save writes.
    QStringList salvate, previste;
    for (const auto& r : filesistema::LeggiRigheQuote()) {
        EXPECT_EQ(testoDi(r.quotesistema), numero);
        salvate << testoDi(r.nominativo) + "|" + testoDi(r.numeroquote) + "|" + testoDi(r.percentuale);
    }
    for (const auto& r : attese) previste << testoDi(r.nome) + "|" + testoDi(r.quote) + "|" + testoDi(r.percentuale);
    salvate.sort();
    previste.sort();
    EXPECT_EQ(salvate, previste);

    // The report: the box, then one line per participant (the count from column 48).
    const FigureReport fr = figureDelReport(f);
    EXPECT_EQ(fr.numero, numero);
    EXPECT_EQ(fr.costo, a.costo);
    EXPECT_EQ(fr.partecipanti, " " + QString::number(attese.size()));
    ASSERT_EQ(static_cast<size_t>(fr.righe.size()), attese.size());
    for (size_t r = 0; r < attese.size(); ++r) {
        const QString& riga = fr.righe[static_cast<qsizetype>(r)];
        EXPECT_EQ(riga.left(26).trimmed(), testoDi(attese[r].nome));
        EXPECT_EQ(riga.mid(47), "Quote: " + testoDi(attese[r].quote).leftJustified(3) + "- %Vincita: " +
                                    testoDi(attese[r].percentuale) + "%");
    }
}

// A row stored before the window opens (nullptr: no value).
struct RigaIniziale {
    const char* totale;
    const char* nome;
    const char* quote;
    const char* percentuale;
};

const QString Oltre = QStringLiteral("Il numero di quote supera le quote disponibili: se ne possono assegnare al massimo %1.");
const QString SottoLeVendute = QStringLiteral("Sono già state vendute %1 quote: il numero di quote non può essere minore.");
const QString SenzaNumero = QStringLiteral(
    "Indicare prima il numero di quote in cui dividere il sistema: un numero intero maggiore di zero.");

// Every road that adds, changes or reads a participant keeps one division: counts of 1
// or more adding up to at most N, every row holding N and 100 x count / N, the free
// shares N less the counts, the cost of one share the system's cost divided by N; a
// road that would break it is refused with a message and writes nothing. The system:
// 100 columns at 1,00.
TEST_F(Quote, UnaDivisioneSuOgniStrada)
{
    struct Strada {
        const char* nome;
        std::vector<RigaIniziale> prima;
        // Runs the road on the opened window, its boxes answered by the script.
        std::function<void(Form23&, ui::Copione&)> azione;
        QStringList messaggi;
        DivisioneAttesa attesa;
    };
    const RigaIniziale bianchi{"10", "Bianchi", "4", "40,00"}, rossi{"10", "Rossi", "3", "30,00"};
    // "Aggiungi quota" for Neri; `rifiutata`: a message is expected.
    const auto aggiungiNeri = [](const char* quote, bool rifiutata = true) {
        return [quote, rifiutata](Form23& f, ui::Copione& c) {
            c.scrivi("Neri").scrivi("06").scrivi(quote);
            if (rifiutata) c.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f.axButton1, Qt::LeftButton);
        };
    };
    const Strada strade[] = {
        // A row started on the grid's empty line takes the number of shares.
        {"la quota sulla riga vuota", {},
         [](Form23& f, ui::Copione&) {
             scriviText1(f, "10");
             scriviCella(f, 0, 2, "4");
         },
         {},
         {"10", "10,00", "6", true, false, {{nullptr, "4", "40,00"}}}},
        {"il nome sulla riga vuota", {},
         [](Form23& f, ui::Copione&) {
             scriviText1(f, "10");
             scriviCella(f, 0, 0, "Abate");
         },
         {},
         {"10", "10,00", "10", true, false, {{"Abate", nullptr, nullptr}}}},
        {"il nome e poi la quota sulla riga vuota, riaperta", {bianchi, rossi},
         [this](Form23& f, ui::Copione&) {
             scriviCella(f, 2, 0, "Abate");
             scriviCella(f, 2, 2, "2");
             riapri();
         },
         {},
         {"10", "10,00", "1", true, false, {{"Abate", "2", "20,00"}, {"Bianchi", "4", "40,00"}, {"Rossi", "3", "30,00"}}}},
        {"la riga vuota senza numero di quote", {},
         [](Form23& f, ui::Copione& c) {
             scriviText1(f, "ab");
             c.rispondi(ui::Risposta::Ok);
             scriviCella(f, 0, 0, "Abate");
         },
         {SenzaNumero},
         {"ab", "0,00", "0", false, false, {}}},
        // A row of an earlier version first, without a number of shares: the first
        // valid one counts, and lowering a count is always taken.
        {"prima riga senza totale, una quota abbassata", {{nullptr, "Abate", "2", nullptr}, bianchi, rossi},
         [](Form23& f, ui::Copione&) { scriviCella(f, 2, 2, "2"); },
         {},
         {"10", "10,00", "2", true, false, {{"Abate", "2", "20,00"}, {"Bianchi", "4", "40,00"}, {"Rossi", "2", "20,00"}}}},
        // Text1 retyped with its own value does not free the sold shares.
        {"Text1 ribattuto, poi un'aggiunta oltre le libere", {bianchi, rossi},
         [aggiungiNeri](Form23& f, ui::Copione& c) {
             scriviText1(f, "10");
             EXPECT_EQ(f.lblQuoteLibere->text(), "3");
             aggiungiNeri("9")(f, c);
         },
         {Oltre.arg(3)},
         {"10", "10,00", "3", true, false, {{"Bianchi", "4", "40,00"}, {"Rossi", "3", "30,00"}}}},
        {"un'aggiunta oltre le libere", {bianchi, rossi}, aggiungiNeri("4"), {Oltre.arg(3)},
         {"10", "10,00", "3", true, false, {{"Bianchi", "4", "40,00"}, {"Rossi", "3", "30,00"}}}},
        {"un'aggiunta entro le libere", {bianchi, rossi}, aggiungiNeri("3", false), {},
         {"10", "10,00", "0", false, true, {{"Bianchi", "4", "40,00"}, {"Neri", "3", "30,00"}, {"Rossi", "3", "30,00"}}}},
        // The percentage follows a count changed in the grid.
        {"una quota alzata nella griglia", {rossi},
         [](Form23& f, ui::Copione&) { scriviCella(f, 0, 2, "10"); },
         {},
         {"10", "10,00", "0", false, true, {{"Rossi", "10", "100,00"}}}},
        {"una quota abbassata nella griglia", {{"6", "Mario", "2", "33,33"}},
         [](Form23& f, ui::Copione&) { scriviCella(f, 0, 2, "1"); },
         {},
         {"6", "16,70", "5", true, false, {{"Mario", "1", "16,67"}}}},
        // First opening: Text1 "1" is one free share.
        {"la prima apertura vende la sua quota", {},
         [](Form23& f, ui::Copione& c) {
             EXPECT_EQ(f.lblQuoteLibere->text(), "1");
             c.scrivi("Rossi").scrivi("06").scrivi("1");
             QTest::mouseClick(f.axButton1, Qt::LeftButton);
         },
         {},
         {"1", "100,00", "0", false, true, {{"Rossi", "1", "100,00"}}}},
        // The number of shares changed while rows exist: taken on Return or on leaving
        // Text1, every row following; refused below the shares sold or when not a whole
        // number of 1 or more.
        {"Text1 alzato con Invio", {bianchi, rossi},
         [](Form23& f, ui::Copione&) { scriviText1(f, "20"); },
         {},
         {"20", "5,00", "13", true, false, {{"Bianchi", "4", "20,00"}, {"Rossi", "3", "15,00"}}}},
        {"Text1 cambiato lasciandolo", {bianchi, rossi},
         [](Form23& f, ui::Copione&) { scriviText1(f, "14", Qt::Key_Tab); },
         {},
         {"14", "7,10", "7", true, false, {{"Bianchi", "4", "28,57"}, {"Rossi", "3", "21,43"}}}},
        {"Text1 sotto le vendute", {bianchi, rossi},
         [](Form23& f, ui::Copione& c) {
             scriviText1(f, "2", 0);
             // Midway through typing nothing is taken.
             EXPECT_EQ(f.lblQuoteLibere->text(), "3");
             EXPECT_EQ(valoreSingolo("SELECT quotesistema FROM quotesistema").toString(), "10");
             c.rispondi(ui::Risposta::Ok);
             QTest::keyClick(f.Text1, Qt::Key_Tab);
         },
         {SottoLeVendute.arg(7)},
         {"10", "10,00", "3", true, false, {{"Bianchi", "4", "40,00"}, {"Rossi", "3", "30,00"}}}},
        {"Text1 non intero", {bianchi, rossi},
         [](Form23& f, ui::Copione& c) {
             c.rispondi(ui::Risposta::Ok);
             scriviText1(f, "2.5");
         },
         {QStringLiteral("Il numero di quote deve essere un numero intero maggiore di zero.")},
         {"10", "10,00", "3", true, false, {{"Bianchi", "4", "40,00"}, {"Rossi", "3", "30,00"}}}},
        {"Text1 ribattuto e subito un'aggiunta", {bianchi, rossi},
         [](Form23& f, ui::Copione& c) {
             scriviText1(f, "12", 0);
             c.scrivi("Neri").scrivi("06").scrivi("5");
             QTest::mouseClick(f.axButton1, Qt::LeftButton);
         },
         {},
         {"12", "8,30", "0", false, true,
          {{"Bianchi", "4", "33,33"}, {"Neri", "5", "41,67"}, {"Rossi", "3", "25,00"}}}},
        // Rows written otherwise: the first valid number of shares in the window's
        // order, or Text1's when none is valid; never negative free shares.
        {"totali discordi", {{"12", "Bianchi", "4", "33,33"}, rossi}, {}, {},
         {"12", "8,30", "5", true, false, {{"Bianchi", "4", "33,33"}, {"Rossi", "3", "25,00"}}}},
        {"nessun totale valido", {{nullptr, "Bianchi", "4", nullptr}, {"2.5", "Rossi", "3", "30,00"}}, {}, {},
         {"1", "100,00", "0", false, false, {{"Bianchi", "4", "400,00"}, {"Rossi", "3", "300,00"}}}},
        {"nessun totale valido, poi Text1 alzato alle vendute",
         {{nullptr, "Bianchi", "4", nullptr}, {"", "Rossi", "3", "30,00"}},
         [](Form23& f, ui::Copione&) { scriviText1(f, "7"); },
         {},
         {"7", "14,30", "0", false, true, {{"Bianchi", "4", "57,14"}, {"Rossi", "3", "42,86"}}}},
        {"vendute oltre il totale, una quota abbassata", {{nullptr, "Bianchi", "4", nullptr}, {"", "Rossi", "3", "30,00"}},
         [](Form23& f, ui::Copione&) { scriviCella(f, 1, 2, "1"); },
         {},
         {"1", "100,00", "0", false, false, {{"Bianchi", "4", "400,00"}, {"Rossi", "1", "100,00"}}}},
    };
    for (const Strada& s : strade) {
        SCOPED_TRACE(s.nome);
        Forms::unload<Form23>();
        ResettaQuote();
        for (const RigaIniziale& r : s.prima) {
            const auto v = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
                   "VALUES (?, ?, '06', ?, ?)",
                   {v(r.totale), v(r.nome), v(r.quote), v(r.percentuale)});
        }
        {
            ui::Copione c;
            Form23& f = apri();
            if (s.azione) s.azione(f, c);
            EXPECT_EQ(c.messaggi(), s.messaggi);
            EXPECT_EQ(c.rimanenti(), 0);
        }
        controllaDivisione(Forms::get<Form23>(), s.attesa);
    }
}

// The cell editor writes in the cell's own font.
TEST_F(Quote, LEditorDellaCellaHaIlCarattereDellaCella)
{
    riga("10", "Rossi", "06", "3", "30,00");
    Form23& f = apri();
    for (int colonna : {0, 2}) {
        QLineEdit* editor = apriCella(f, 0, colonna);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->font().family(), f.DBGrid1->font().family());
        EXPECT_DOUBLE_EQ(editor->font().pointSizeF(), 9.0);
        EXPECT_DOUBLE_EQ(editor->font().pointSizeF(), f.DBGrid1->font().pointSizeF());
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

// --- from the main window -----------------------------------------------------------------------

class QuoteDallaPrincipale : public ComandiTest {};

TEST_F(QuoteDallaPrincipale, VoceEMenuETastoApronoLaFinestra)
{
    scegli(1, 7);
    sviluppa();
    for (int via = 0; via < 2; ++via) {
        ui::Copione c;
        QString aperta;
        c.modale([&aperta](QWidget& f) {
            aperta = f.objectName();
            EXPECT_EQ(qobject_cast<Form23*>(&f)->lblCostoQuota->text(), "21,00");
            QTest::mouseClick(qobject_cast<Form23*>(&f)->axButton5, Qt::LeftButton);
        });
        if (via == 0)
            voce("DividiQuote")->trigger();
        else
            tasto("quote");
        EXPECT_EQ(aperta, "Form23");
        EXPECT_FALSE(Forms::loaded<Form23>());
    }
}

// The share window's colours and font stay on its own controls: the message box and
// the input boxes it opens look exactly as those opened by the main window.
TEST_F(QuoteDallaPrincipale, IMessaggiDellaFinestraSonoComeQuelliDellaPrincipale)
{
    const QString rifiuto = "Il numero di quote deve essere un numero intero maggiore di zero.";
    struct Aspetto {
        QImage immagine;
        QWidget* genitore = nullptr;
    };
    const auto guarda = [](Aspetto& a) {
        return [&a](QWidget& box) {
            a.immagine = box.grab().toImage();
            a.genitore = box.parentWidget();
        };
    };
    Aspetto messaggioQuote, inputQuote, messaggioPrincipale, inputPrincipale;
    QWidget* finestraQuote = nullptr;
    scegli(1, 7);
    sviluppa();
    {
        ui::Copione c;
        c.modale([&](QWidget& w) {
            finestraQuote = &w;
            auto& f = *qobject_cast<Form23*>(&w);
            f.Text1->setText("10");
            ui::Copione dentro;
            dentro.scrivi("Rossi", guarda(inputQuote)).scrivi("06").scrivi("0");
            dentro.rispondi(ui::Risposta::Ok, guarda(messaggioQuote));
            QTest::mouseClick(f.axButton1, Qt::LeftButton);
            EXPECT_EQ(dentro.messaggi(), QStringList{rifiuto});
            QTest::mouseClick(f.axButton5, Qt::LeftButton);
        });
        voce("DividiQuote")->trigger();
    }
    ASSERT_NE(finestraQuote, nullptr);
    EXPECT_EQ(messaggioQuote.genitore, finestraQuote);
    EXPECT_EQ(inputQuote.genitore, finestraQuote);

    // Each box of the main window opened while it is the active window, as after a click.
    const auto attiva = [this] {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok, guarda(messaggioPrincipale)).scrivi("Rossi", guarda(inputPrincipale));
    ASSERT_TRUE(attiva());
    ui::msgBox(rifiuto, ui::Pulsanti::Ok, ui::Icona::Esclamazione, "Attenzione");
    ASSERT_TRUE(attiva());
    ui::inputBox("Inserire il nominativo", "aggiungi quota");
    EXPECT_EQ(messaggioPrincipale.genitore, w);
    EXPECT_EQ(inputPrincipale.genitore, w);
    ASSERT_FALSE(messaggioQuote.immagine.isNull());
    EXPECT_TRUE(messaggioQuote.immagine == messaggioPrincipale.immagine);
    EXPECT_TRUE(inputQuote.immagine == inputPrincipale.immagine);
}

// A merged system is played, and priced, by its conditioned columns: one share is the
// status bar's cost divided by the number of shares, in the window and on the report.
TEST_F(QuoteDallaPrincipale, IlCostoDiUnSistemaAccorpatoContaLeColonne)
{
    PortaTemporanea porta(std::make_shared<PortaImmagini>(100));
    sistema.CostoColonna = Currency::daDecimillesimi(15000);  // 1,50 a column
    scegli(1, 7);
    sviluppa();
    // One column less than the integral system, as a deletion leaves it, so that the
    // merge has rows to make.
    --sistema.NumCondizionate;
    sistema.ColonneCondizionate.ridimensiona(sistema.NumCondizionate);
    w->scriviPannello(2, "Condizionate:  20");
    ScriviCostoSistema(sistema);
    {
        ui::Copione c;
        c.modale([](QWidget& esito) { QTest::mouseClick(qobject_cast<Form5*>(&esito)->axButton1, Qt::LeftButton); });
        tasto("accorpa");
    }
    ASSERT_GT(sistema.ColonneAccorpate.colonne(), 0);
    ASSERT_LT(sistema.ColonneAccorpate.colonne(), 20);
    ASSERT_EQ(w->testoPannello(4), "Costo Sistema (€): 30,00");

    ui::Copione c;
    bool aperta = false;
    c.modale([&aperta](QWidget& finestra) {
        aperta = true;
        auto& f = *qobject_cast<Form23*>(&finestra);
        EXPECT_EQ(f.lblCostoQuota->text(), "30,00");
        f.Text1->selectAll();
        QTest::keyClicks(f.Text1, "4");
        EXPECT_EQ(f.lblCostoQuota->text(), "7,50");
        EXPECT_EQ(figureDelReport(f).costo, "7,50");
        QTest::mouseClick(f.axButton5, Qt::LeftButton);
    });
    voce("DividiQuote")->trigger();
    EXPECT_TRUE(aperta);
}

// The share rows of a system file that an earlier version wrote, numbers of shares
// disagreeing or missing, are opened as one division: the first valid number of
// shares in the window's order (the window's starting 1 when none is valid); the
// window shows it and a save writes it.
TEST_F(QuoteDallaPrincipale, LeRigheDiUnFileDiscordeSiApronoComeUnaDivisione)
{
    struct Caso {
        const char* nome;
        std::vector<RigaIniziale> nelFile;
        DivisioneAttesa attesa;
    };
    const Caso casi[] = {
        {"totali discordi",
         {{"12", "Rossi", "3", "25,00"}, {nullptr, "Abate", "2", nullptr}, {"10", "Bianchi", "4", "40,00"}},
         {"10", "2,10", "1", true, false, {{"Abate", "2", "20,00"}, {"Bianchi", "4", "40,00"}, {"Rossi", "3", "30,00"}}}},
        {"nessun totale valido",
         {{"", "Rossi", "1", "10,00"}, {"0", "Bianchi", "1", ",00"}},
         {"1", "21,00", "0", false, false, {{"Bianchi", "1", "100,00"}, {"Rossi", "1", "100,00"}}}},
    };
    PortaTemporanea porta(std::make_shared<PortaImmagini>(100));
    scegli(1, 7);
    sviluppa();
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // The file as the earlier version wrote it: the rows saved as they stand.
        ResettaQuote();
        for (const RigaIniziale& r : k.nelFile) {
            const auto v = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
                   "VALUES (?, ?, '06', ?, ?)",
                   {v(r.totale), v(r.nome), v(r.quote), v(r.percentuale)});
        }
        const QString vecchio = cartella() + "/vecchio.qvt", nuovo = cartella() + "/nuovo.qvt";
        ASSERT_TRUE(SalvaSistema(vecchio));
        ResettaQuote();
        ASSERT_TRUE(LeggiSistema(vecchio));

        // Saved again at once, without the share window: the file holds the division.
        ASSERT_TRUE(SalvaSistema(nuovo));
        const filesistema::EsitoLettura letto = filesistema::LeggiFileSistema(nuovo);
        ASSERT_TRUE(letto.ok);
        ASSERT_EQ(letto.valore.quote.size(), k.attesa.righe.size());
        for (const auto& r : letto.valore.quote) EXPECT_EQ(testoDi(r.quotesistema), k.attesa.numero);

        ui::Copione c;
        bool aperta = false;
        c.modale([&](QWidget& finestra) {
            aperta = true;
            auto& f = *qobject_cast<Form23*>(&finestra);
            controllaDivisione(f, k.attesa);
            QTest::mouseClick(f.axButton5, Qt::LeftButton);
        });
        voce("DividiQuote")->trigger();
        EXPECT_TRUE(aperta);
    }
}

TEST_F(QuoteDallaPrincipale, LeRigheAggiunteSopravvivonoASalvaEApri)
{
    scegli(1, 7);
    sviluppa();
    {
        ui::Copione c;
        c.modale([](QWidget& w) {
            auto& f = *qobject_cast<Form23*>(&w);
            f.Text1->setText("4");
            ui::Copione dentro;
            dentro.scrivi("Niccolò D'Angelo").scrivi("06 1234").scrivi("1");
            QTest::mouseClick(f.axButton1, Qt::LeftButton);
            QTest::mouseClick(f.axButton5, Qt::LeftButton);
        });
        voce("DividiQuote")->trigger();
    }
    const QString p = cartella() + "/quote.qvt";
    ASSERT_TRUE(SalvaSistema(p));
    ResettaQuote();
    ASSERT_TRUE(LeggiSistema(p));
    ui::Copione c;
    c.modale([](QWidget& w) {
        auto& f = *qobject_cast<Form23*>(&w);
        ASSERT_EQ(f.modello->righe().size(), 1u);
        const auto& r = f.modello->righe()[0];
        EXPECT_EQ(r.testo(ModelloQuote::Nominativo), "Niccolò D'Angelo");
        EXPECT_EQ(r.testo(ModelloQuote::Quotesistema), "4");
        EXPECT_EQ(r.testo(ModelloQuote::Percentuale), "25,00");
        EXPECT_EQ(f.Text1->text(), "4");
        EXPECT_EQ(f.lblQuoteLibere->text(), "3");
    });
    voce("DividiQuote")->trigger();
}

}  // namespace

// A number of shares typed but not confirmed when the window closes: leaving Text1
// for the close button confirms it as leaving it for any other control does (a number
// below the shares sold is refused with its message, nothing is written, and the
// window closes all the same); Esc abandons it, with no message.
TEST_F(Quote, UnNumeroNonConfermatoAllaChiusura)
{
    const QString vendute = "Sono già state vendute 4 quote: il numero di quote non può essere minore.";
    struct Caso {
        const char* scritto;
        bool conEsc;
        QStringList messaggi;
        const char* riga;  // the row afterwards: number of shares | count | percentage
    };
    const Caso casi[] = {
        {"2", false, {vendute}, "10|4|40,00"},
        {"12", false, {}, "12|4|33,33"},
        {"2", true, {}, "10|4|40,00"},
        {"12", true, {}, "10|4|40,00"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.scritto) + (k.conEsc ? " Esc" : " Chiudi finestra"));
        esegui("DELETE FROM quotesistema");
        riga("10", "Bianchi", "06", "4", "40,00");
        Form23& f = apri();
        scriviText1(f, k.scritto, 0);
        ui::Copione c;
        for (int i = 0; i < k.messaggi.size(); ++i) c.rispondi(ui::Risposta::Ok);
        if (k.conEsc)
            QTest::keyClick(f.Text1, Qt::Key_Escape);
        else
            QTest::mouseClick(f.axButton5, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c.messaggi(), k.messaggi);
        EXPECT_FALSE(Forms::loaded<Form23>());
        EXPECT_EQ(valoreSingolo("SELECT quotesistema || '|' || numeroquote || '|' || percentuale FROM quotesistema")
                      .toString(),
                  k.riga);
    }
}
