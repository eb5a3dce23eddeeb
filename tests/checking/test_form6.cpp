// The spoglio window, the list of winning columns and the win statistics, on the
// started main window with a fresh archive.
#include <QDate>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QProgressBar>
#include <QTimer>

#include "checking/form18.h"
#include "checking/form6.h"
#include "checking/form8.h"
#include "common/testo.h"
#include "conditions/form10.h"
#include "mainwindow/comandi_file.h"
#include "mainwindow/supporto_comandi.h"
#include "support/testo_intero.h"

namespace {

using Numeri5 = std::array<int16_t, 5>;

// Drives Form6 together with Form8, and is the base of the Form18 tests. The capacity of the list
// of winning columns is a global that a test may lower, so it is saved before each test and put
// back after it.
class Spoglio6 : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        capacita_ = CapacitaElencoVincenti;
    }
    void TearDown() override
    {
        // Put back before the base class takes its own things down, so that no later test runs
        // with a lowered capacity, even when this one failed half way.
        CapacitaElencoVincenti = capacita_;
        ComandiTest::TearDown();
    }
    // Conditioned columns as given.
    static void colonne(const std::vector<Numeri5>& v)
    {
        sistema.ColonneCondizionate.svuota();
        for (const auto& c : v) sistema.ColonneCondizionate.aggiungi(c.data(), 5);
        sistema.NumCondizionate = static_cast<int32_t>(v.size());
    }
    // Fills the five boxes in order, as text, so each passes through the same change handling as
    // typed input. An empty string leaves its box empty.
    static void digita(Form6& f, const std::array<const char*, 5>& t)
    {
        for (size_t i = 0; i < 5; ++i) f.Text1[i]->setText(QString::fromUtf8(t[i]));
    }
    // Label i counts the columns with 7 - i points: the list runs from five points (label 2) down
    // to none (label 7).
    static QStringList conteggi(const Form6& f)
    {
        QStringList r;
        for (int i = 2; i <= 7; ++i) r << f.lblPunti[static_cast<size_t>(i)]->text();
        return r;
    }
    // Asks for the existing Form8 without creating one, so reading the lines does not load the
    // window whose presence some tests check. Without a Form8 the result is an empty list.
    static QStringList righe()
    {
        QStringList r;
        if (Form8* f8 = Forms::instance<Form8>())
            for (int i = 0; i < f8->righe(); ++i) r << f8->riga(i);
        return r;
    }
    size_t capacita_ = 0;
};

// One column of 3 points and three of 2 against 1 2 3 4 5, and two below.
const std::vector<Numeri5> Sei = {{1, 2, 3, 40, 41}, {1, 2, 40, 41, 42}, {10, 20, 30, 40, 50},
                                  {4, 5, 40, 41, 42}, {3, 9, 40, 41, 42}, {2, 3, 44, 45, 46}};

}  // namespace

TEST_F(Spoglio6, CaricaLUltimaEstrazione)
{
    {
        Form6& f = Forms::get<Form6>();
        for (QLineEdit* t : f.Text1) EXPECT_TRUE(t->text().isEmpty());
        EXPECT_TRUE(f.axButton5->isEnabled());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Spoglio colonne vincenti"));
        EXPECT_EQ(f.lblTotale->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.ARProgressBar1->isVisible());
        // The boxes are filled when the window is created, so it has to be unloaded for the draws
        // added next to show up.
        Forms::unload<Form6>();
    }
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5}));
    // Two draws with the same date: the one added later is the one loaded, so it is the order of
    // storing that decides here. As that draw is already in the archive, the button that stores it
    // is disabled.
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {3, 17, 21, 40, 55}));
    Form6& f = Forms::get<Form6>();
    QStringList t;
    for (QLineEdit* b : f.Text1) t << b->text();
    EXPECT_EQ(t, (QStringList{"3", "17", "21", "40", "55"}));
    EXPECT_FALSE(f.axButton5->isEnabled());
    QStringList premi;
    // Boxes 2 to 5 hold the prizes for 5, 4, 3 and 2 points, in that order.
    for (int i = 2; i <= 5; ++i) premi << f.txtCifre[static_cast<size_t>(i)]->text();
    EXPECT_EQ(premi, (QStringList{"1000000", "1000", "50", "2"}));
}

TEST_F(Spoglio6, CaselleTenuteTraUnoE55)
{
    Form6& f = Forms::get<Form6>();
    struct Caso {
        const char* digitato;
        const char* resta;
    };
    // Numbers outside the range go to the nearer end: 60 to 55, and 0 or -3 to 1. Text that is no
    // number becomes 55. Empty text stays empty, or a box could not be cleared.
    const Caso casi[] = {{"60", "55"}, {"0", "1"}, {"a", "55"}, {"", ""}, {"7", "7"}, {"-3", "1"}, {"55", "55"}};
    for (const auto& c : casi) {
        QLineEdit* t = f.Text1[2];
        // Every case starts from a valid 9, so the text that remains cannot be left over from the
        // case before.
        t->setText("9");
        t->setText(QString::fromUtf8(c.digitato));
        EXPECT_EQ(t->text(), QString::fromUtf8(c.resta)) << c.digitato;
    }
    // Typed key by key: "6" then "0" gives 60, clamped at once.
    f.Text1[0]->clear();
    QTest::keyClicks(f.Text1[0], "60");
    EXPECT_EQ(f.Text1[0]->text(), QStringLiteral("55"));
}

TEST_F(Spoglio6, RicercaContaElencaETotalizza)
{
    colonne(Sei);
    w->scriviPannello(3, "Ridotte:  0");
    Form6& f = Forms::get<Form6>();
    f.show();
    digita(f, {"1", "2", "3", "4", "5"});
    f.CercaColonneVincenti();
    // By rows of Sei: the first has three points, the second, fourth and sixth have two, the fifth
    // has one and the third has none.
    EXPECT_EQ(conteggi(f), (QStringList{"0", "0", "1", "3", "1", "1"}));
    // One prize of 50 and three of 2, with the default prizes: 50 + 6 = 56. Columns with fewer
    // than two points win nothing.
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("56,00"));
    EXPECT_FALSE(f.ARProgressBar1->isVisible());
    // The bar is scaled to the number of columns searched, and it is hidden again once the search
    // ends.
    EXPECT_EQ(f.ARProgressBar1->maximum(), 6);
    EXPECT_TRUE(f.axButton1->isEnabled());
    EXPECT_TRUE(f.axButton3->isEnabled());
    for (QPushButton* b : f.axButton2) EXPECT_TRUE(b->isEnabled());
    // Six columns: 5 and 6 are slip 2, positions 1 and 2.
    const QString g = QString::fromUtf8("°");
    // The lines are ordered by points and then by place, not by discovery: column 1, the first one
    // found, comes last because it has three points. Columns 2, 4 and 6 come before it, and only
    // winning columns are listed.
    EXPECT_EQ(righe(), (QStringList{"2.    Schedina n" + g + " 1          colonna n" + g + "  2",
                                    "2.    Schedina n" + g + " 1          colonna n" + g + "  4",
                                    "2.    Schedina n" + g + " 2          colonna n" + g + "  2",
                                    "3.    Schedina n" + g + " 1          colonna n" + g + "  1"}));
    EXPECT_EQ(righe()[0].size(), 42);
    // Form8 shows them in a fixed-pitch font; "Chiudi finestra" hides it and keeps them.
    Form8* f8 = Forms::instance<Form8>();
    ASSERT_NE(f8, nullptr);
    EXPECT_TRUE(f8->List1->font().fixedPitch());
    EXPECT_DOUBLE_EQ(f8->List1->font().pointSizeF(), 10.5);
    ui::Copione copione;
    // The handler is queued before the click that opens Form8, and it has to get that window off
    // the screen itself, here through its own button.
    copione.modale([](QWidget& w8) {
        EXPECT_EQ(w8.objectName(), QStringLiteral("Form8"));
        EXPECT_EQ(w8.windowTitle(), QStringLiteral("Elenco colonne vincenti"));
        QTest::mouseClick(static_cast<Form8&>(w8).axButton1, Qt::LeftButton);
        EXPECT_FALSE(w8.isVisible());
    });
    QTest::mouseClick(f.axButton2[0], Qt::LeftButton);
    // Hiding is not unloading: the window and its four lines must still be there for the next time
    // it is opened.
    EXPECT_TRUE(Forms::loaded<Form8>());
    EXPECT_EQ(righe().size(), 4);
}

TEST_F(Spoglio6, SecondaCasellaVuotaTieneIRisultati)
{
    colonne(Sei);
    Form6& f = Forms::get<Form6>();
    f.show();
    digita(f, {"1", "2", "3", "4", "5"});
    f.CercaColonneVincenti();
    // Taken after a successful search, so that the refused one below can be shown to change
    // neither the counts nor the lines.
    const QStringList prima = conteggi(f), righePrima = righe();
    f.Text1[1]->clear();
    // The focus is put on a different box first; finding it on the second box afterwards then
    // proves that the refusal moved it to the empty one.
    f.Text1[0]->setFocus();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Bisogna inserire  i 5 numeri della colonna vincente!"));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(f.focusWidget(), f.Text1[1]);
    EXPECT_EQ(conteggi(f), prima);
    EXPECT_EQ(righe(), righePrima);
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("56,00"));
}

TEST_F(Spoglio6, NumeroRipetutoNessunCinque)
{
    colonne({{1, 2, 3, 4, 5}});
    Form6& f = Forms::get<Form6>();
    // The repeated 4 counts once: the column 1 2 3 4 5 matches 1, 2, 3 and 4, so it has four
    // points and not five.
    digita(f, {"1", "2", "3", "4", "4"});
    f.CercaColonneVincenti();
    // One column: slip 1, position 2.
    EXPECT_EQ(conteggi(f), (QStringList{"0", "1", "0", "0", "0", "0"}));
    // A column on its own is listed at position 2 of its slip, not at position 1.
    EXPECT_EQ(righe(), QStringList{QString::fromUtf8("4.    Schedina n° 1          colonna n°  2")});
}

TEST_F(Spoglio6, Premi)
{
    colonne(Sei);
    Form6& f = Forms::get<Form6>();
    f.show();
    digita(f, {"1", "2", "3", "4", "5"});
    f.CercaColonneVincenti();
    ASSERT_EQ(f.lblTotale->text(), QStringLiteral("56,00"));
    // The focus formats, the total stays.
    QLineEdit* ai5 = f.txtCifre[2];
    // The focus events are sent straight to the box, so the test does not depend on the window
    // being the active one on the desktop.
    QFocusEvent dentro(QEvent::FocusIn), fuori(QEvent::FocusOut);
    QApplication::sendEvent(ai5, &dentro);
    // Gaining the focus gives two decimals without separators, which is easier to edit; losing it
    // adds the thousands separators. Premio has to read the grouped form as the same amount.
    EXPECT_EQ(ai5->text(), QStringLiteral("1000000,00"));
    QApplication::sendEvent(ai5, &fuori);
    EXPECT_EQ(ai5->text(), QStringLiteral("1.000.000,00"));
    EXPECT_EQ(Form6::Premio(ai5->text()), Currency::daIntero(1000000));
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("56,00"));
    // A typed "." is a ","; every change recomputes.
    QLineEdit* ai3 = f.txtCifre[4];
    ai3->clear();
    // An empty prize counts as zero, not as an error: the 50 for three points goes and the three
    // columns at 2 remain.
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("6,00"));
    QTest::keyClicks(ai3, "12.5");
    EXPECT_EQ(ai3->text(), QStringLiteral("12,5"));
    // 12,50 for the one column of three points, plus 6 for the three of two points.
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("18,50"));
    // A text that is no amount keeps its text through the focus, and adds nothing.
    ai3->setText("abc");
    QApplication::sendEvent(ai3, &dentro);
    QApplication::sendEvent(ai3, &fuori);
    EXPECT_EQ(ai3->text(), QStringLiteral("abc"));
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("6,00"));
    // Rounded to cents, grouped.
    ai3->setText("0,125");
    // Currency is counted here in ten-thousandths: 0,125 is rounded up to 0,13, that is 1300.
    EXPECT_EQ(Form6::Premio(ai3->text()), Currency::daDecimillesimi(1300));
    f.txtCifre[5]->setText("1000000");
    // Three columns at 1.000.000 plus the 0,13 still standing in the box for three points.
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("3.000.000,13"));
    // A product beyond the currency leaves no total: the label says so.
    f.txtCifre[5]->setText("922337203685477");
    // Three times this prize is far beyond the largest amount, 922.337.203.685.477,5807, although
    // the prize alone still fits.
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("Overflow"));
}

// The total of the prizes is the whole sum, shown whole in its label at the largest
// the currency holds, or "Overflow" when the sum leaves the currency, never the part
// that fits; "Salva esito" refuses such a sum with the reason, nothing added.
TEST_F(Spoglio6, TotaleOltreLaValutaDiceOverflow)
{
    // One five and one four against 1 2 3 4 5.
    colonne({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}});
    Form6& f = Forms::get<Form6>();
    f.show();
    digita(f, {"1", "2", "3", "4", "5"});
    f.CercaColonneVincenti();
    ASSERT_EQ(conteggi(f), (QStringList{"1", "1", "0", "0", "0", "0"}));
    struct Caso {
        std::array<const char*, 4> premi;  // Ai 5, Ai 4, Ai 3, Ai 2
        const char* totale;
    };
    // The largest amount ends in ,5807 and prizes are rounded to cents, so ,5807 alone counts as
    // ,58, and ,57 plus 0,01 just reaches ,58. One more cent makes ,59, which no longer fits.
    // Large prizes for three and two points do no harm in the third case, because no column has
    // those points. In the last case abc adds nothing and the other two overflow by themselves.
    const Caso casi[] = {
        {{"922337203685477,5807", "0", "0", "0"}, "922.337.203.685.477,58"},
        {{"922337203685477,57", "0,01", "0", "0"}, "922.337.203.685.477,58"},
        {{"0", "922337203685477,58", "1000", "5"}, "922.337.203.685.477,58"},
        {{"922337203685477,5807", "0,01", "0", "0"}, "Overflow"},
        {{"922337203685477,58", "922337203685477,58", "0", "0"}, "Overflow"},
        {{"1", "922337203685477,58", "abc", "0"}, "Overflow"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.premi[0] + std::string(" / ") + c.premi[1]);
        for (size_t i = 0; i < 4; ++i) f.txtCifre[i + 2]->setText(QString::fromLatin1(c.premi[i]));
        EXPECT_EQ(f.lblTotale->text(), QString::fromUtf8(c.totale));
        verificaTestoIntero(*f.lblTotale, f.lblTotale->text());

        // "Salva esito" from an empty record: the sum as shown, or nothing.
        scriviVincite({});
        ui::Copione k;
        k.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton3, Qt::LeftButton);
        const bool oltre = QString::fromUtf8(c.totale) == "Overflow";
        EXPECT_EQ(k.messaggi(), QStringList{oltre ? QString::fromUtf8("Si è verificato l'errore seguente: Overflow")
                                                  : QStringLiteral("Salvataggio eseguito con successo.")});
        const Vincite dopo = leggiVincite();
        EXPECT_EQ(dopo.cinque, oltre ? 0 : 1);
        EXPECT_EQ(oltre ? QStringLiteral("Overflow") : formattaQ(dopo.sommavinta, "##,##0.00"),
                  QString::fromUtf8(c.totale));
        // Two columns were played at a price of 1 each. A refused save must not book the spending
        // either, or the record would hold a cost without its result.
        EXPECT_EQ(dopo.sommaspesa, oltre ? Currency() : Currency::daIntero(2));
    }
}

// A prize below zero is no prize: typed into any of the four boxes it stays as typed
// through the focus, adds nothing to the total, and "Salva esito" refuses it with the
// box named, the totals unchanged. Zero is a prize.
TEST_F(Spoglio6, PremioNegativoRifiutato)
{
    colonne(Sei);
    Form6& f = Forms::get<Form6>();
    f.show();
    digita(f, {"1", "2", "3", "4", "5"});
    f.CercaColonneVincenti();
    // One column of each category, as a search leaves the counts.
    for (size_t i = 2; i <= 5; ++i) f.lblPunti[i]->setText("1");
    const char* progetto[] = {"1000000", "1000", "50", "2"};
    const int64_t premi[] = {1000000, 1000, 50, 2};
    struct Caso {
        const char* testo;
        bool rifiutato;
    };
    const Caso casi[] = {{"-1", true}, {"-0,01", true}, {"-1000000", true}, {"-2.5", true}, {"0", false}};
    QFocusEvent dentro(QEvent::FocusIn), fuori(QEvent::FocusOut);
    for (size_t i = 2; i <= 5; ++i) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::to_string(i) + " " + c.testo);
            // All four prizes and the record are restored for every case, so a refused text in one
            // box cannot spoil the test of the next.
            for (size_t j = 2; j <= 5; ++j) f.txtCifre[j]->setText(QString::fromLatin1(progetto[j - 2]));
            scriviVincite({});
            QLineEdit* t = f.txtCifre[i];
            QApplication::sendEvent(t, &dentro);
            // Gaining the focus has reformatted the text, so the whole of it is selected and
            // deleted before the new one is typed key by key.
            t->selectAll();
            QTest::keyClick(t, Qt::Key_Delete);
            QTest::keyClicks(t, c.testo);
            // Read back before the focus leaves, because typing may already have changed it: -2.5
            // stands in the box as -2,5.
            const QString scritto = t->text();
            QApplication::sendEvent(t, &fuori);
            // For the box of three points, i = 4, this is 1000000 + 1000 + 2 = 1001002.
            int64_t altri = 0;
            for (size_t j = 2; j <= 5; ++j)
                if (j != i) altri += premi[j - 2];
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f.axButton3, Qt::LeftButton);
            ASSERT_EQ(copione.mostrati().size(), 1u);
            const Vincite v = leggiVincite();
            EXPECT_EQ(f.lblTotale->text(), formattaQ(Currency::daIntero(altri), "##,##0.00"));
            // A refusal leaves the record as it was in every field and keeps the text in the box,
            // where the user can correct it. The message names the box by its points: index 2 is
            // Ai 5, index 5 is Ai 2.
            if (c.rifiutato) {
                EXPECT_EQ(t->text(), scritto);
                EXPECT_EQ(copione.mostrati()[0].testo,
                          QString::fromUtf8("Valore non valido nella casella Ai %1: la vincita non può essere negativa.")
                              .arg(7 - i));
                EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Salva esito"));
                EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
                EXPECT_EQ(v.cinque, 0);
                EXPECT_EQ(v.sommavinta, Currency());
                EXPECT_EQ(v.sommaspesa, Currency());
            } else {
                // Zero goes through the usual formatting and is saved like any other prize: the
                // column counts as won, with nothing added for it.
                EXPECT_EQ(t->text(), QStringLiteral("0,00"));
                EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Salvataggio eseguito con successo."));
                EXPECT_EQ(v.cinque, 1);
                EXPECT_EQ(v.sommavinta, Currency::daIntero(altri));
            }
        }
    }
}

TEST_F(Spoglio6, ElencoPienoLeDueRisposte)
{
    // Eight winning columns among ten.
    std::vector<Numeri5> v;
    // The first eight rows start with 1 and 2 and so have two points; the last two start with 30
    // and 2 and have one. The final number runs from 42 to 51 to keep all ten rows different.
    for (int i = 0; i < 10; ++i) v.push_back({static_cast<int16_t>(i < 8 ? 1 : 30), 2, 40, 41, static_cast<int16_t>(42 + i)});
    colonne(v);
    // Lowered so that the sixth winning column finds the list full. The fixture puts the old value
    // back.
    CapacitaElencoVincenti = 5;
    Form6& f = Forms::get<Form6>();
    digita(f, {"1", "2", "3", "4", "5"});
    const QString domanda = QStringLiteral(
        "Attenzione il numero di colonne vincenti non può essere memorizzato oltre. \rProseguendo l'elaborazione non "
        "sarà possibile visualizzare le colonne vincenti fin'ora trovate.\rProseguire?");
    {
        ui::Copione copione;
        QStringList alMomento;
        // Answering no ends the search at once. The column that raised the question is already
        // counted but not listed, which is why six are counted, five are listed and the total is 6
        // * 2 = 12.
        copione.rispondi(ui::Risposta::No);
        f.CercaColonneVincenti();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        const ui::Mostrato& m = copione.mostrati()[0];
        EXPECT_EQ(m.testo, domanda);
        EXPECT_EQ(m.titolo, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(m.icona, ui::Icona::Informazione);
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNo);
        EXPECT_EQ(m.predefinito, 1);
        // Counts up to the refused sixth column; five lines kept; buttons back.
        EXPECT_EQ(conteggi(f), (QStringList{"0", "0", "0", "6", "0", "0"}));
        EXPECT_EQ(righe().size(), 5);
        EXPECT_EQ(f.lblTotale->text(), QStringLiteral("12,00"));
        EXPECT_TRUE(f.axButton1->isEnabled());
        EXPECT_FALSE(f.ARProgressBar1->isVisible());
    }
    {
        ui::Copione copione;
        // Answering yes empties the list and goes on, starting again with the column that did not
        // fit. The question comes once only, since the three columns left are fewer than the
        // capacity of five.
        copione.rispondi(ui::Risposta::Si);
        f.CercaColonneVincenti();
        EXPECT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(conteggi(f), (QStringList{"0", "0", "0", "8", "2", "0"}));
        // From the refused line: columns 6, 7, 8 (slip 2, positions 1..3).
        const QStringList r = righe();
        ASSERT_EQ(r.size(), 3);
        EXPECT_TRUE(r[0].startsWith(QString::fromUtf8("2.    Schedina n° 2"))) << r[0].toStdString();
        EXPECT_TRUE(r[0].endsWith(QStringLiteral("1")));
    }
}

TEST_F(Spoglio6, Memorizza)
{
    Form6& f = Forms::get<Form6>();
    // The count before each attempt: a refused one must leave it unchanged, and the successful one
    // must give the new draw the next id.
    const int32_t prima = numeroEstrazioni();
    // An empty box: nothing stored, nothing shown.
    digita(f, {"7", "3", "", "21", "40"});
    f.MemorizzaColonnaVincente();
    EXPECT_EQ(numeroEstrazioni(), prima);
    // A repeated number is refused.
    digita(f, {"7", "3", "7", "21", "40"});
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        f.MemorizzaColonnaVincente();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Errore nell'inserimento dei numeri, verificare."));
        EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    }
    EXPECT_EQ(numeroEstrazioni(), prima);
    // Entered out of order on purpose: the draw is stored sorted. Only 40 is even, which leaves
    // four odd numbers, and the sum is 126.
    digita(f, {"7", "3", "55", "21", "40"});
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton5, Qt::LeftButton);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("La colonna è stata memorizzata con successo."));
        EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("FINESTRA INFORMATIVA"));
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Esclamazione);
    }
    const std::optional<Estrazione> e = ultimaEstrazione();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, prima + 1);
    EXPECT_EQ(e->numeri, (Numeri5{3, 7, 21, 40, 55}));
    EXPECT_EQ(e->pari, 1);
    EXPECT_EQ(e->dispari, 4);
    EXPECT_EQ(e->somma, 126);
    EXPECT_EQ(e->estrazione, QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(f.axButton5->isEnabled());
    // "resetta": empty boxes, focus on the first, "memorizza" enabled.
    f.axButton5->setEnabled(false);
    f.show();
    f.Resetta();
    for (QLineEdit* t : f.Text1) EXPECT_TRUE(t->text().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.Text1[0]);
    EXPECT_TRUE(f.axButton5->isEnabled());
}

TEST_F(Spoglio6, MemorizzaErroreDelDatabase)
{
    Form6& f = Forms::get<Form6>();
    digita(f, {"7", "3", "55", "21", "40"});
    // Dropped only after the window is open, because opening it reads the last draw from the
    // archive. The failure then falls on the storing itself, and the button stays enabled for
    // another try.
    esegui("DROP TABLE colonne");
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.MemorizzaColonnaVincente();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_TRUE(copione.mostrati()[0].testo.startsWith(QStringLiteral("Si è verificato l'errore seguente: ")));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(f.axButton5->isEnabled());
}

TEST_F(Spoglio6, SalvaEsitoDueVolteEColonneGiocate)
{
    colonne(Sei);
    sistema.CostoColonna = Currency::daDecimillesimi(15000);  // 1,50
    const Numeri5 r{1, 2, 3, 4, 5};
    // The rows may all be equal, since only their number matters for the spending.
    for (int i = 0; i < 37; ++i) sistema.ColonneRidotte.aggiungi(r.data(), 5);
    Form6& f = Forms::get<Form6>();
    digita(f, {"30", "31", "32", "33", "34"});  // no winning column among the reduced ones
    f.CercaColonneVincenti();
    // Counts typed into the labels as a search leaves them.
    f.lblPunti[4]->setText("1");
    f.lblPunti[5]->setText("3");
    // The amount spent is the cost of the system: the columns it plays at the column
    // price, whatever panel 3 reads.
    struct Caso {
        const char* pannello;
        int ridotte;
        bool accorpato;
        int64_t spesaDecimillesimi;
    };
    // Reduced columns, when there are any, are what is paid for: 37 * 1,50 = 55,50. Without them
    // it is the six conditioned ones, 9,00, and with merged rows 6 + 1 = 7 columns, 10,50. The
    // panel text disagrees with the columns in some cases to show that it is not read.
    const Caso casi[] = {{"Ridotte:  37", 37, false, 37 * 15000},
                         {"Accorpate:  12", 37, false, 37 * 15000},
                         {"Ridotte:  0", 0, false, 6 * 15000},
                         {"Ridotte: 0", 0, false, 6 * 15000},
                         // A row of six numbers stands for six columns, a row of five for one.
                         {"Accorpate:  2", 0, true, 7 * 15000}};
    // A full copy, because resizing to 0 destroys the rows; each case starts again from these 37
    // before it is cut to its own number.
    const InsiemeColonne ridotte = sistema.ColonneRidotte;
    for (const auto& c : casi) {
        scriviVincite({});
        sistema.ColonneRidotte = ridotte;
        sistema.ColonneRidotte.ridimensiona(c.ridotte);
        sistema.ColonneAccorpate.svuota();
        if (c.accorpato) {
            const int16_t sei[6] = {1, 2, 3, 40, 41, 42}, cinque[5] = {10, 20, 30, 40, 50};
            sistema.ColonneAccorpate.aggiungi(sei, 6);
            sistema.ColonneAccorpate.aggiungi(cinque, 5);
        }
        w->scriviPannello(3, c.pannello);
        // Saving twice checks that the record accumulates: every count, the amount won and the
        // amount spent must be exactly double those of one save.
        for (int volta = 0; volta < 2; ++volta) {
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f.axButton3, Qt::LeftButton);
            ASSERT_EQ(copione.mostrati().size(), 1u);
            EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Salvataggio eseguito con successo."));
            EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Salva esito"));
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
        }
        const Vincite v = leggiVincite();
        EXPECT_EQ(v.tre, 2) << c.pannello;
        EXPECT_EQ(v.due, 6);
        EXPECT_EQ(v.cinque, 0);
        EXPECT_EQ(v.sommavinta, Currency::daIntero(112));
        EXPECT_EQ(v.sommaspesa.decimillesimi(), 2 * c.spesaDecimillesimi) << c.pannello;
    }
    // A prize that is no amount: reported, the record unchanged.
    f.txtCifre[3]->setText("mille");
    const Vincite prima = leggiVincite();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.SalvaEsito();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_TRUE(copione.mostrati()[0].testo.startsWith(QStringLiteral("Si è verificato l'errore seguente: ")));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Salva esito"));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    const Vincite dopo = leggiVincite();
    EXPECT_EQ(dopo.tre, prima.tre);
    EXPECT_EQ(dopo.sommaspesa, prima.sommaspesa);
}

TEST_F(Spoglio6, ChiusuraDuranteLaRicerca)
{
    // Enough columns for the search to report its progress, and so handle events, before it is
    // done. All of them win, so a search that went on after the closing would leave visible
    // results.
    std::vector<Numeri5> v(1200, Numeri5{1, 2, 3, 40, 41});
    colonne(v);
    scriviVincite({});
    Form6& f = Forms::get<Form6>();
    f.show();
    digita(f, {"1", "2", "3", "4", "5"});
    // The closing may destroy the window while the search is still running, so the test holds
    // pointers that turn null by themselves and does not use f after the call.
    QPointer<Form6> p(&f);
    QPointer<QLabel> punti3(f.lblPunti[4]);
    // A timer of zero fires the next time events are handled, which happens inside the search.
    QTimer::singleShot(0, &f, [p] {
        if (p) p->close();  // the close box, at the first report
    });
    f.CercaColonneVincenti();
    EXPECT_FALSE(Forms::loaded<Form6>());
    // The interrupted search must not load Form8 again to show its lines after both windows are
    // gone.
    EXPECT_FALSE(Forms::loaded<Form8>());
    if (punti3) {
        EXPECT_EQ(punti3->text(), QStringLiteral("0"));
    }
    // Objects marked for later deletion are destroyed only by the event loop, so their turn is
    // forced here; the check after it shows that their destruction brings no window back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::loaded<Form8>());
    EXPECT_EQ(leggiVincite().tre, 0);
}

TEST_F(Spoglio6, ErroriApreForm10ConINumeriDelleCaselle)
{
    Form6& f = Forms::get<Form6>();
    digita(f, {"40", "", "7", "8", "55"});
    ui::Copione copione;
    copione.modale([](QWidget& w10) { EXPECT_EQ(w10.objectName(), QStringLiteral("Form10")); });
    QTest::mouseClick(f.axButton2[1], Qt::LeftButton);
    // Slots 1 to 5 carry the boxes in their order, unsorted. The empty second box becomes 0 and
    // keeps its place, and the slots around them are 0.
    const std::array<int16_t, 8> attesa{0, 40, 0, 7, 8, 55, 0, 0};
    EXPECT_EQ(sistema.ColonnaCorrente, attesa);
    EXPECT_TRUE(Forms::loaded<Form6>());
}

TEST_F(Spoglio6, ApertureChiusureENuovo)
{
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {3, 17, 21, 40, 55}));
    // The three commands open it.
    int aperture = 0;
    // Queues the action for the window before running the command that opens it, and counts the
    // openings, so a command that opens nothing is noticed in the final count. The lambda's
    // captures must stay alive until the command returns.
    auto apri = [&](std::function<void()> comando, std::function<void(Form6&)> azione) {
        ui::Copione copione;
        copione.modale([&](QWidget& w6) {
            ASSERT_EQ(w6.objectName(), QStringLiteral("Form6"));
            ++aperture;
            azione(static_cast<Form6&>(w6));
        });
        comando();
    };
    QPushButton* spoglio = nullptr;
    // The button is looked up by its caption, and entries of the array that hold no button are
    // skipped.
    for (QPushButton* b : w->axButton)
        if (b && b->text() == QStringLiteral("SPOGLIO")) spoglio = b;
    ASSERT_NE(spoglio, nullptr);
    // "Chiudi finestra" hides it and keeps everything.
    apri([&] { QTest::mouseClick(spoglio, Qt::LeftButton); },
         [](Form6& f) {
             f.Text1[0]->setText("9");
             f.txtCifre[5]->setText("3");
             QTest::mouseClick(f.axButton2[2], Qt::LeftButton);
             EXPECT_FALSE(f.isVisible());
         });
    // The button only hides the window, so the 9 and the prize of 3 typed above must be found
    // again at the next opening. The close box unloads it, after which the boxes come from the
    // last draw and the prize is back at 2.
    EXPECT_TRUE(Forms::loaded<Form6>());
    apri([&] { voce("Spoglio")->trigger(); },
         [](Form6& f) {
             EXPECT_EQ(f.Text1[0]->text(), QStringLiteral("9"));
             EXPECT_EQ(f.txtCifre[5]->text(), QStringLiteral("3"));
             f.close();  // the close box unloads
         });
    EXPECT_FALSE(Forms::loaded<Form6>());
    apri([&] { tasto("spoglio"); },
         [](Form6& f) {
             EXPECT_EQ(f.Text1[0]->text(), QStringLiteral("3"));
             EXPECT_EQ(f.txtCifre[5]->text(), QStringLiteral("2"));
             // Loaded here so that the next step has both windows to unload.
             Forms::get<Form8>();
             QTest::mouseClick(f.axButton2[2], Qt::LeftButton);
         });
    EXPECT_EQ(aperture, 3);
    // "Nuovo" unloads it with Form8.
    ASSERT_TRUE(Forms::loaded<Form6>() && Forms::loaded<Form8>());
    sistema.SistemaSalvato = true;
    Nuovo_Click();
    EXPECT_FALSE(Forms::loaded<Form6>());
    EXPECT_FALSE(Forms::loaded<Form8>());
    // And the shutdown.
    Forms::get<Form6>();
    // Each window is loaded again, as the previous command removed them, so the shutdown is tested
    // with all three present.
    Forms::get<Form8>();
    Forms::get<Form18>();
    ChiudiApplicazione();
    EXPECT_FALSE(Forms::loaded<Form6>() || Forms::loaded<Form8>() || Forms::loaded<Form18>());
}

// ---------------------------------------------------------------------------------------
// Form18.

namespace {

// One record of winnings and what Form18 must show for it. The record is written as given, so it
// can also hold amounts that an ordinary save would not produce.
struct CasoStatistiche {
    const char* nome;
    Vincite v;
    std::array<const char*, 7> testi;  // 5, 4, 3, 2 points, won, spent, balance
    // The colour is expected separately from the text, because an overflowing balance has no sign
    // in its text but still has one in its colour.
    bool saldoRosso;
};
// Lets the test framework print the name of a case in place of its raw bytes.
void PrintTo(const CasoStatistiche& c, std::ostream* os) { *os << c.nome; }

class Statistiche : public Spoglio6, public ::testing::WithParamInterface<CasoStatistiche> {};

// Compares the palette colour of the label's text, so it also sees a colour the label has by
// default.
bool rosso(const QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(0xFF, 0, 0); }

}  // namespace

TEST_P(Statistiche, DalMenu)
{
    const CasoStatistiche& c = GetParam();
    scriviVincite(c.v);
    // Opened twice because its button unloads it: the second round checks that a newly loaded
    // window reads the same record again.
    for (int volta = 0; volta < 2; ++volta) {
        ui::Copione copione;
        copione.modale([&c](QWidget& w18) {
            auto& f = static_cast<Form18&>(w18);
            ASSERT_EQ(f.objectName(), QStringLiteral("Form18"));
            EXPECT_EQ(f.windowTitle(), QStringLiteral("STATISTICHE SULLE VINCITE"));
            const QLabel* l[] = {f.lblPunti5, f.lblPunti4, f.lblPunti3, f.lblPunti2,
                                 f.lblVincite, f.lblSpese, f.lblTotale};
            for (size_t i = 0; i < 7; ++i) {
                EXPECT_EQ(l[i]->text(), QString::fromUtf8(c.testi[i])) << i;
                verificaTestoIntero(*l[i], l[i]->text());
            }
            // The spending is red whatever its amount, even at zero or below; only the balance
            // changes colour with the case.
            EXPECT_TRUE(rosso(f.lblSpese));
            EXPECT_EQ(rosso(f.lblTotale), c.saldoRosso);
            // The last use of f: the click unloads the window, so nothing after it may touch its
            // labels.
            QTest::mouseClick(f.axButton1, Qt::LeftButton);
            EXPECT_FALSE(Forms::loaded<Form18>());
        });
        voce("Vincite")->trigger();
    }
}

// A balance is won minus spent: 10,00 - 12,50 = -2,50 in red. The extremes use the largest 64-bit
// count of ten-thousandths, where two equal amounts still give 0,00. When the difference does not
// fit, the text is Overflow but the colour follows its true sign: the maximum less -44,00 lies
// above zero and is not red, while -0,01 less the maximum lies below and is.
INSTANTIATE_TEST_SUITE_P(
    Casi, Statistiche,
    ::testing::Values(
        CasoStatistiche{"Zeri", {}, {"0", "0", "0", "0", "0,00", "0,00", "0,00"}, false},
        CasoStatistiche{"SaldoNegativo",
                        {0, 0, 1, 1234, Currency::daIntero(10), Currency::daDecimillesimi(125000)},
                        {"0", "0", "1", "1.234", "10,00", "12,50", "-2,50"},
                        true},
        CasoStatistiche{"SaldoPositivo",
                        {1, 2, 3, int64_t{5000000000}, Currency::daIntero(1000000), Currency::daIntero(3)},
                        {"1", "2", "3", "5.000.000.000", "1.000.000,00", "3,00", "999.997,00"},
                        false},
        CasoStatistiche{"ImportiMassimi",
                        {0, 0, 0, 0, Currency::daDecimillesimi(INT64_MAX), Currency::daDecimillesimi(INT64_MAX)},
                        {"0", "0", "0", "0", "922.337.203.685.477,58", "922.337.203.685.477,58", "0,00"},
                        false},
        CasoStatistiche{"SaldoNegativoMassimo",
                        {0, 0, 0, 0, Currency(), Currency::daDecimillesimi(INT64_MAX)},
                        {"0", "0", "0", "0", "0,00", "922.337.203.685.477,58", "-922.337.203.685.477,58"},
                        true},
        // Spending below zero, as an earlier version could store it: the balance does
        // not fit the currency.
        CasoStatistiche{"SaldoOltreLaValuta",
                        {0, 0, 0, 0, Currency::daDecimillesimi(INT64_MAX), Currency::daDecimillesimi(-440000)},
                        {"0", "0", "0", "0", "922.337.203.685.477,58", "-44,00", "Overflow"},
                        false},
        CasoStatistiche{"SaldoOltreLaValutaSottoZero",
                        {0, 0, 0, 0, Currency::daDecimillesimi(-100), Currency::daDecimillesimi(INT64_MAX)},
                        {"0", "0", "0", "0", "-0,01", "922.337.203.685.477,58", "Overflow"},
                        true}));

TEST_F(Spoglio6, StatisticheSenzaRecord)
{
    // Takes away the record itself, which is not the same as one full of zeros. The window must
    // still load, after one message without an icon, and its labels keep a plain 0: the total
    // would read 0,00 had it been formatted.
    esegui("DELETE FROM Vincite");
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Form18& f = Forms::get<Form18>();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_TRUE(copione.mostrati()[0].testo.startsWith(QStringLiteral("Si è verificato l'errore seguente: ")));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Nessuna);
    EXPECT_EQ(f.lblPunti5->text(), QStringLiteral("0"));
    EXPECT_EQ(f.lblTotale->text(), QStringLiteral("0"));
}
