// The frequency window Form13 and the delay window Form15 on small archives.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "archive/form12.h"
#include "archive/form13.h"
#include "archive/form15.h"
#include "archive/form16.h"
#include "common/archivio.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "supporto_archivio.h"
#include "support/cartella_temporanea.h"

namespace {

// Twelve draws: draw i holds i, i+1, i+2, 50, 51 (ids 1..12), so 50 and 51 come out
// twelve times, 3..12 three times, 1 and 14 once, 2 and 13 twice.
class Statistiche : public TestConArchivio {
protected:
    // Loads the draws before calling inizializza, so the shared sistema object starts with these
    // twelve in the archive. Together they use the numbers 1 to 14 plus 50 and 51, which leaves 39
    // of the 55 never drawn.
    void SetUp() override
    {
        // Every draw carries the same date, so insertion order alone makes draw 12 the newest. The
        // casts are needed because i + 1 is an int, which a braced list will not narrow to
        // int16_t.
        for (int16_t i = 1; i <= 12; ++i)
            supporto::aggiungi("2024-01-01", {i, static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 2), 50, 51});
        sistema.inizializza();
    }
    // Number n sits in row n - 1, with its value in column 1. The item is dereferenced unchecked,
    // so the grid must already hold its 55 rows.
    static QString cella(const FinestraStatistiche& f, int n) { return f.MSFlexGrid1->item(n - 1, 1)->text(); }
    // An empty cell converts to 0, so the total is five for each draw counted: 60 for all twelve.
    static int somma(const FinestraStatistiche& f)
    {
        int s = 0;
        for (int n = 1; n <= 55; ++n) s += cella(f, n).toInt();
        return s;
    }
    // Sets the option and N first, because the click is what starts the new count. With `prime`
    // the window takes the first N draws, otherwise the latest N.
    static void rielabora(FinestraStatistiche& f, const QString& n, bool prime)
    {
        (prime ? f.Option1 : f.Option2)->setChecked(true);
        // Setting the text directly skips the lost-focus correction, so values such as 0 or 99
        // reach the button unchanged.
        f.Text1->setText(n);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    }
};

// Gives the format of Label3: elenco({15, 16}) is " 15, 16,". The space before and the comma after
// each number keep " 1," from matching inside " 51,".
QString elenco(std::initializer_list<int> numeri)
{
    QString s;
    for (int n : numeri) s += QStringLiteral(" %1,").arg(n);
    return s;
}

TEST_F(Statistiche, FrequenzeAlCaricamento)
{
    Form13& f = Forms::get<Form13>();
    EXPECT_EQ(f.windowTitle(), "FREQUENZE DEI NUMERI SULLE COLONNE VINCENTI");
    EXPECT_EQ(f.Label1->text(), "PRESENZE TOTALI DEI NUMERI ");
    EXPECT_EQ(f.Label9->text(), "FREQ.");
    EXPECT_EQ(f.Label2->text(), "NUMERI CON MINORE FREQUENZA (in ordine da in alto a sinistra)");
    EXPECT_EQ(f.Text1->text(), "12");
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_EQ(f.MSFlexGrid1->rowCount(), 55);
    // Numbers in the first column are padded to two characters.
    EXPECT_EQ(f.MSFlexGrid1->item(6, 0)->text(), " 7");
    EXPECT_EQ(somma(f), 60);
    EXPECT_EQ(cella(f, 20), "");  // never drawn: empty, not "0"
    EXPECT_EQ(cella(f, 50), "12");
    EXPECT_TRUE(f.Label3->text().startsWith(elenco({15, 16})));
    // The label runs by rising count, ties by rising number: 1 and 14 once, 2 and 13 twice, 3 to
    // 12 three times, 50 and 51 twelve times. The undrawn numbers come before all of these.
    EXPECT_TRUE(f.Label3->text().endsWith(elenco({1, 14, 2, 13, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 50, 51})));
    EXPECT_EQ(sistema.RitardiFrequenze(50, 2), 12);
    EXPECT_EQ(sistema.RitardiFrequenze(13, 2), 2);
    // Index 2 selects the frequencies. Position 55 is the last of the ascending ranking, so it
    // holds 51, while position 1 holds 15, the lowest undrawn number.
    EXPECT_EQ(sistema.ClassificaNumeri(55, 2), 51);
    EXPECT_EQ(sistema.ClassificaNumeri(1, 2), 15);
    EXPECT_EQ(sistema.ConteggiNumeri(1), 51);  // descending order of counts, ties descending
    EXPECT_EQ(sistema.ConteggiNumeri(2), 50);
    // The other option over all draws gives the same counts.
    rielabora(f, "12", true);
    EXPECT_EQ(somma(f), 60);
    EXPECT_EQ(cella(f, 50), "12");
}

TEST_F(Statistiche, FrequenzeRielaboraLUltimaNonToccaRitardiFrequenze)
{
    Form13& f = Forms::get<Form13>();
    rielabora(f, "1", false);
    // The newest draw (12 13 14 50 51) only: its numbers close the list, ascending.
    EXPECT_EQ(somma(f), 5);
    EXPECT_TRUE(f.Label3->text().endsWith(elenco({55, 12, 13, 14, 50, 51})));
    EXPECT_EQ(sistema.RitardiFrequenze(50, 2), 12);  // still the load's counts
    // Unlike the counts, the ranking does follow the new calculation: 50 numbers have count 0, so
    // 12 is the first drawn one, at position 51. The ranking made at load would have 10 there.
    EXPECT_EQ(sistema.ClassificaNumeri(51, 2), 12);
    rielabora(f, "10", false);
    EXPECT_EQ(somma(f), 50);
    // The latest ten draws are 3 to 12 and do not contain 1, yet the shared count still shows its
    // one appearance in draw 1.
    EXPECT_EQ(sistema.RitardiFrequenze(1, 2), 1);
    // Above the draws: all of them; 0: none.
    rielabora(f, "99", false);
    EXPECT_EQ(somma(f), 60);
    rielabora(f, "0", true);
    EXPECT_EQ(somma(f), 0);
}

// Calls the handler directly. An empty field, a zero or a value above the twelve draws goes back
// to 12, while 5 is in range and stays.
TEST_F(Statistiche, Text1PerdeIlFuoco)
{
    Form13& f = Forms::get<Form13>();
    f.show();
    for (const auto& [scritto, atteso] : {std::pair{"", "12"}, std::pair{"0", "12"}, std::pair{"13", "12"},
                                          std::pair{"5", "5"}}) {
        f.Text1->setText(scritto);
        f.Text1_LostFocus();
        EXPECT_EQ(f.Text1->text(), atteso) << scritto;
    }
    // Digits only, Backspace discarded.
    f.Text1->setText("5");
    // With the cursor after the 5, the accepted 7 makes 57. A Backspace that took effect would
    // leave 5.
    f.Text1->setCursorPosition(1);
    QTest::keyClicks(f.Text1, "a7");
    QTest::keyClick(f.Text1, Qt::Key_Backspace);
    EXPECT_EQ(f.Text1->text(), "57");
}

// A delay is the number of draws since the last appearance: number k from 1 to 12 was last seen in
// draw k, so its delay is 12 - k.
TEST_F(Statistiche, RitardiAlCaricamento)
{
    Form15& f = Forms::get<Form15>();
    EXPECT_EQ(f.windowTitle(), "RITARDI DEI NUMERI SULLE COLONNE VINCENTI");
    EXPECT_EQ(f.Label1->text(), "RITARDI TOTALI DEI NUMERI ");
    EXPECT_EQ(f.Label9->text(), "RIT.");
    EXPECT_EQ(f.Label2->text(), "NUMERI CON MAGGIORE RITARDO");
    EXPECT_EQ(f.Text1->text(), "12");
    // The newest draw's numbers: 0; an absent number: N; 1 last in draw 1: 11.
    EXPECT_EQ(cella(f, 50), "0");
    EXPECT_EQ(cella(f, 12), "0");
    EXPECT_EQ(cella(f, 20), "12");
    EXPECT_EQ(cella(f, 1), "11");
    EXPECT_EQ(sistema.RitardiFrequenze(20, 1), 12);
    EXPECT_EQ(sistema.RitardiFrequenze(1, 1), 11);
    EXPECT_TRUE(f.Label3->text().startsWith(elenco({15, 16, 17})));
    // Order is by falling delay, ties by rising number: the undrawn ones at 12, then 1 at 11, 2 at
    // 10, down to 11 at 1, and the five numbers of the newest draw at 0.
    EXPECT_TRUE(f.Label3->text().endsWith(elenco({55, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 50, 51})));
    EXPECT_EQ(sistema.ClassificaNumeri(1, 2), 15);
    // 51 has delay 0 but the highest count, so this array holds the frequency order even when only
    // the delay window has been opened.
    EXPECT_EQ(sistema.ConteggiNumeri(1), 51);
}

TEST_F(Statistiche, RitardiPrimeN1)
{
    Form15& f = Forms::get<Form15>();
    rielabora(f, "1", true);
    // The first draw (1 2 3 50 51): 0 for its numbers, 1 for every other.
    QString uno, zero;
    for (int n = 1; n <= 55; ++n) {
        const bool nella = n <= 3 || n == 50 || n == 51;
        (nella ? zero : uno) += QStringLiteral(" %1,").arg(n);
    }
    EXPECT_EQ(f.Label3->text(), uno + zero);
    EXPECT_EQ(f.Text1->text(), "1");
}

// The delay window refuses an N above the number of draws, where the frequency window simply takes
// them all. After the message the label and the shared delays must be as before.
TEST_F(Statistiche, RitardiNOltreLeEstrazioniMessaggioEContenutoTenuto)
{
    Form15& f = Forms::get<Form15>();
    const QString prima = f.Label3->text();
    const int16_t rf = sistema.RitardiFrequenze(20, 1);
    ui::Copione c;
    // The answer is queued before the click, since the message appears while the click is being
    // handled.
    c.rispondi(ui::Risposta::Ok);
    rielabora(f, "13", true);
    // An assertion that stops the test here, because the next lines index the first message.
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, statistiche::MessaggioErroreArchivio);
    EXPECT_EQ(c.mostrati()[0].titolo, "ERRORE");
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(f.Label3->text(), prima);
    EXPECT_EQ(sistema.RitardiFrequenze(20, 1), rf);
    EXPECT_EQ(f.MSFlexGrid1->rowCount(), 55);
}

TEST(StatisticheVuote, ArchivioVuoto)
{
    CartellaTemporanea cartella;
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        // The message comes up during loading, so the scripted answer must exist before the window
        // is requested.
        Form15& f = Forms::get<Form15>();
        EXPECT_EQ(c.messaggi(), QStringList{statistiche::MessaggioErroreArchivio});
        EXPECT_EQ(f.MSFlexGrid1->rowCount(), 0);
        EXPECT_EQ(f.Text1->text(), "");
    }
    Form13& g = Forms::get<Form13>();
    EXPECT_EQ(g.Text1->text(), "0");
    QString tutti;
    for (int n = 1; n <= 55; ++n) tutti += QStringLiteral(" %1,").arg(n);
    // All counts are equal at zero, so the tie rule alone gives 1 to 55 in order.
    EXPECT_EQ(g.Label3->text(), tutti);
}

TEST_F(Statistiche, CaricamentoNascostoEScaricamento)
{
    Form15& f = Forms::get<Form15>();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Text1->text(), "12");
    Forms::unload<Form15>();
    EXPECT_EQ(sistema.RitardiFrequenze(20, 1), 12);  // the shared arrays stay
}

TEST_F(Statistiche, ImpostaUnPronostico)
{
    // The opener is global, so it is put back at the end. The lambda below refers to a local
    // counter and must not outlive this test.
    std::function<void()> vecchio = servizi::ApriGeneratorePronostico;
    {
        Form13& f = Forms::get<Form13>();
        EXPECT_FALSE(f.Command1->isEnabled());  // no generator registered
        Forms::unload<Form13>();
    }
    int aperture = 0;
    servizi::ApriGeneratorePronostico = [&aperture] { ++aperture; };
    Form15& f = Forms::get<Form15>();
    EXPECT_TRUE(f.Command1->isEnabled());
    // With no columns in memory, or with columns already saved, the generator opens without a
    // question. Only unsaved columns bring up the warning.
    sistema.NumCondizionate = 0;
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(aperture, 1);
    sistema.NumCondizionate = 10;
    sistema.SistemaSalvato = true;
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(aperture, 2);
    sistema.SistemaSalvato = false;
    {
        ui::Copione c;
        // Answers are used in order: No leaves the counter at 2, Yes takes it to 3.
        c.rispondi(ui::Risposta::No).rispondi(ui::Risposta::Si);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        EXPECT_EQ(aperture, 2);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        EXPECT_EQ(aperture, 3);
        EXPECT_EQ(c.mostrati()[0].testo, "Attenzione modificando il pronostico le colonne in memoria verranno perse, continuare?");
        EXPECT_EQ(c.mostrati()[0].titolo, "ATTENZIONE");
        EXPECT_EQ(c.mostrati()[0].predefinito, 2);
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Domanda);
    }
    servizi::ApriGeneratorePronostico = vecchio;
}

TEST_F(Statistiche, VisualizzaParametriIntervallo)
{
    Form13& f = Forms::get<Form13>();
    struct Caso {
        const char* n;
        bool prime;
        int da, a;
    };
    // With twelve draws, the latest 5 are 12 - 5 + 1 = 8 to 12 and the first 5 are 1 to 5. 99 is
    // cut to the whole archive, and 0 still gives the single draw 1.
    for (const Caso& k : {Caso{"5", false, 8, 12}, Caso{"5", true, 1, 5}, Caso{"99", false, 1, 12}, Caso{"0", true, 1, 1}}) {
        f.Text1->setText(k.n);
        (k.prime ? f.Option1 : f.Option2)->setChecked(true);
        ui::Copione c;
        int da = 0, a = 0;
        // Runs while Form16 is open, so the interval is read at that moment. If the window never
        // opened, da and a would stay 0 and match no case.
        c.modale([&](QWidget& w) {
            EXPECT_EQ(w.objectName(), "Form16");
            da = sistema.EstrazioneIniziale;
            a = sistema.EstrazioneFinale;
            EXPECT_EQ(static_cast<Form16&>(w).parametri().estrazioni, k.a - k.da + 1);
        });
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        EXPECT_EQ(da, k.da) << k.n;
        EXPECT_EQ(a, k.a) << k.n;
        EXPECT_FALSE(Forms::loaded<Form16>());
    }
}

TEST_F(Statistiche, DalBrowser)
{
    Form12& b = Forms::get<Form12>();
    b.show();
    for (QPushButton* p : {b.Command1, b.Command2}) {
        ui::Copione c;
        QString nome;
        c.modale([&nome](QWidget& w) { nome = w.objectName(); });
        QTest::mouseClick(p, Qt::LeftButton);
        // Each button opens its window modally, and both must be unloaded once closed.
        EXPECT_EQ(nome, p == b.Command1 ? "Form15" : "Form13");
    }
    EXPECT_FALSE(Forms::loaded<Form13>());
    EXPECT_FALSE(Forms::loaded<Form15>());
}

}  // namespace
