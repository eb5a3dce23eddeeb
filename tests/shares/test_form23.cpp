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

#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "core/formato.h"
#include "engine/sistema.h"
#include "mainwindow/comandi_file.h"
#include "mainwindow/supporto_comandi.h"
#include "shares/form23.h"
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
        {100, 100, "0", "0,00"},
        {100, 100, "", "0,00"},
        {100, 100, "ab", "0,00"},
        {100, 100, " 4abc", "25,00"},
        {100, 100, "-4", "0,00"},        // no share count below 1 share the cost
        {100, 100, "-0.5", "0,00"},
        {3478761, 1000, "7", "4.969.658,60"},
        {100, 100, "1234567890123456789", "0,00"},  // more digits than a share can be divided by
    };
    for (const auto& c : casi) {
        const Currency costo = euro(c.prezzoCentesimi) * c.colonne;
        EXPECT_EQ(formatta(Form23::CostoQuota(costo, QString::fromUtf8(c.numeroQuote)), "##,##0.00"), c.atteso)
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
                const Currency quota = Form23::CostoQuota(costo, QString::number(quote));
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
    }
    void TearDown() override
    {
        Forms::unloadAll();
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

    // The editor of a row's "Quote" cell, opened as the user opens it (a click, then a
    // double-click), its text selected so that typing replaces it; null when none opened.
    static QLineEdit* apriCellaQuote(Form23& f, int riga)
    {
        const QPoint centro = f.DBGrid1->visualRect(f.modello->index(riga, 2)).center();
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, centro);
        auto* editor = f.DBGrid1->findChild<QLineEdit*>();
        if (editor) editor->selectAll();
        return editor;
    }
    // Confirms what was typed into an open cell editor with Return.
    static void confermaCella(QLineEdit& editor)
    {
        QTest::keyClick(&editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits the editor's text from a queued call
    }

    // The window as the main window opens it: loaded, then shown (the activation runs).
    Form23& apri()
    {
        Form23& f = Forms::get<Form23>();
        f.show();
        return f;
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
};

TEST_F(Quote, PrimaAperturaATabellaVuota)
{
    Form23& f = apri();
    EXPECT_EQ(f.windowTitle(), "Divisione in quote del sistema");
    EXPECT_EQ(f.Text1->text(), "1");
    EXPECT_EQ(f.lblCostoQuota->text(), "100,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "0");
    EXPECT_TRUE(f.axButton1->isEnabled());
    EXPECT_FALSE(f.Text1->isReadOnly());
    EXPECT_FALSE(sistema.SistemaSalvato);  // merely opening marks the system as changed

    // One share asked while none is free: refused without a message.
    {
        ui::Copione c;
        c.scrivi("Rossi").scrivi("0612345").scrivi("1");
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_TRUE(c.messaggi().isEmpty());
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

TEST_F(Quote, QuoteLibereConDecimaliSottraeIValori)
{
    // 2.5 shares with 1 and 1 sold leave 0,5, written once.
    riga("2.5", "A", "1", "1", "40,00");
    riga("2.5", "B", "2", "1", "40,00");
    Form23& f = apri();
    EXPECT_EQ(f.Text1->text(), "2.5");
    EXPECT_EQ(f.lblCostoQuota->text(), "40,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "0,5");
    EXPECT_TRUE(f.axButton1->isEnabled());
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
        [](ui::Copione& c) { c.scrivi("A").scrivi("1").scrivi("11"); },  // more than the 10 free
    };
    for (const auto& prepara : copioni) {
        ui::Copione c;
        prepara(c);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_TRUE(c.messaggi().isEmpty());
        EXPECT_EQ(c.rimanenti(), 0);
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
    riga("10", "A", "1", "2", "20,00");
    Form23& f = apri();
    for (const char* testo : {"-4", "0", "", "ab", "-0.5"}) {
        f.Text1->clear();
        QTest::keyClicks(f.Text1, QString::fromUtf8(testo));
        EXPECT_EQ(f.lblCostoQuota->text(), "0,00") << testo;
        EXPECT_EQ(f.lblQuoteLibere->text(), "0") << testo;
        EXPECT_FALSE(f.axButton1->isEnabled()) << testo;
        EXPECT_FALSE(f.Text1->isReadOnly()) << testo;
        QTest::mouseClick(f.axButton1, Qt::LeftButton);  // no script: an input box would fail the test
    }
    // The recount and the reset keep the addition off while the number is not above 0.
    f.Text1->setText("-4");
    f.EliminaQuota();
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
    EXPECT_FALSE(f.axButton1->isEnabled());
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.axButton4, Qt::LeftButton);
    }
    EXPECT_EQ(f.lblQuoteLibere->text(), "0");
    EXPECT_FALSE(f.axButton1->isEnabled());
    // A number above 0 sells again.
    f.Text1->clear();
    QTest::keyClicks(f.Text1, "2.5");
    EXPECT_EQ(f.lblCostoQuota->text(), "40,00");
    EXPECT_EQ(f.lblQuoteLibere->text(), "2.5");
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
    f.Text1->setText("12");  // edits the total without subtracting the sold shares
    EXPECT_EQ(f.lblQuoteLibere->text(), "12");
    sistema.SistemaSalvato = true;
    QEvent attiva(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&f, &attiva);
    EXPECT_EQ(f.Text1->text(), "10");
    EXPECT_EQ(f.lblQuoteLibere->text(), "8");
    EXPECT_FALSE(sistema.SistemaSalvato);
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
    EXPECT_EQ(ColonneDaPrezzare(sistema), 30);
    for (int i = 0; i < 7; ++i) sistema.ColonneAccorpate.aggiungi(r, 6);
    EXPECT_EQ(ColonneDaPrezzare(sistema), 7);
    for (int i = 0; i < 3; ++i) sistema.ColonneRidotte.aggiungi(c, 5);
    EXPECT_EQ(ColonneDaPrezzare(sistema), 3);
    Form23& f = apri();
    EXPECT_EQ(f.lblCostoQuota->text(), "3,00");
}

TEST_F(Quote, ChiudiFinestraScarica)
{
    Form23& f = apri();
    QTest::mouseClick(f.axButton5, Qt::LeftButton);
    EXPECT_FALSE(Forms::loaded<Form23>());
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

TEST_F(QuoteDallaPrincipale, LeRigheAggiunteSopravvivonoASalvaEApri)
{
    scegli(1, 7);
    sviluppa();
    {
        ui::Copione c;
        c.modale([](QWidget& w) {
            auto& f = *qobject_cast<Form23*>(&w);
            f.Text1->setText("2.5");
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
        EXPECT_EQ(r.testo(ModelloQuote::Quotesistema), "2.5");
        EXPECT_EQ(r.testo(ModelloQuote::Percentuale), "40,00");
        EXPECT_EQ(f.Text1->text(), "2.5");
        EXPECT_EQ(f.lblQuoteLibere->text(), "1,5");
    });
    voce("DividiQuote")->trigger();
}

}  // namespace
