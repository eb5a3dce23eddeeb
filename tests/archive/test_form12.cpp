// The archive browser Form12 and the new-draw window Form25, offscreen.
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "archive/form12.h"
#include "archive/form25.h"
#include "archive/modello_estrazioni.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "supporto_archivio.h"
#include "support/blocco_archivio.h"
#include "support/cartella_temporanea.h"

namespace {

using namespace supporto;

// Drives the archive browser and the new-draw window through simulated clicks and keys on a
// temporary archive, then checks both the widgets and the stored rows. Browser tests fill the
// archive before opening Form12, which shows what it finds at that moment. NuovaColonna tests open
// Form25 directly, while one Browser test reaches it through Form12's add button. Message boxes
// and the modal window are answered by a ui::Copione, so its answers must be queued before the
// click that needs them.
class Browser : public TestConArchivio {
protected:
    // Days 01 to 10 of March 2024, zero-padded so the ISO date stays valid. Only the fifth number
    // changes, 11 to 20, so the sums run from 21 to 30. In an empty archive the draw of day i gets
    // id i and sits at row i - 1.
    void dieci()
    {
        for (int i = 1; i <= 10; ++i)
            aggiungi(QStringLiteral("2024-03-%1").arg(i, 2, 10, QChar(u'0')), {1, 2, 3, 4, static_cast<int16_t>(10 + i)});
    }
    std::vector<int> ids() const
    {
        std::vector<int> v;
        QSqlQuery q = esegui("SELECT id FROM colonne ORDER BY id");
        while (q.next()) v.push_back(q.value(0).toInt());
        return v;
    }
    Form12& apri()
    {
        Form12& f = Forms::get<Form12>();
        f.show();
        return f;
    }
    // `riga` counts from 0, so row 6 is the draw with id 7 after dieci().
    void seleziona(Form12& f, int riga) { f.DBGrid1->setCurrentIndex(f.modello->index(riga, 0)); }
};

// The ids expected of an archive without gaps: 9 gives 1 to 9. Comparing it with ids() shows both
// a missing id and one left too high.
std::vector<int> daUnoA(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST_F(Browser, AperturaTitoliEUltimaRiga)
{
    dieci();
    Form12& f = apri();
    EXPECT_EQ(f.windowTitle(), "Archivio colonne vincenti");
    EXPECT_EQ(f.DBGrid1Caption->text(), "COLONNE ESTRATTE NEI CONCORSI PRECEDENTI");
    QStringList titoli;
    for (int c = 0; c < f.modello->columnCount(); ++c) titoli << f.modello->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titoli, (QStringList{"Estrazioni", "1° N.", "2° N.", "3° N.", "4° N.", "5° N.", "PARI", "DISPARI", "SOMMA"}));
    EXPECT_EQ(f.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(f.modello->rowCount(), 10);
    // Opening selects the last of the ten rows, index 9, and the label below takes its date,
    // written day first.
    EXPECT_EQ(f.DBGrid1->currentIndex().row(), 9);
    EXPECT_EQ(f.Label6->text(), "Ultimo aggiornamento 10/03/2024");
    EXPECT_EQ(f.Command3->toolTip(), "Aggiunge una colonna in archivio");
    EXPECT_EQ(f.Command4->toolTip(), "Elimina la colonna selezionata");
    EXPECT_EQ(f.Command1->toolTip(), "Visualizza i numeri in ordine di ritardo");
    EXPECT_EQ(f.Command2->toolTip(), "Visualizza i numeri in ordine di frequenza");
    EXPECT_EQ(f.Frame1->title(), "Gestione archivio");
    EXPECT_EQ(f.Frame2->title(), "Statistiche ");
    // Column 5 is the fifth number of the tenth draw, 10 + 10 = 20; column 8 is its sum, 1 + 2 + 3
    // + 4 + 20 = 30.
    EXPECT_EQ(f.modello->data(f.modello->index(9, 5)).toInt(), 20);
    EXPECT_EQ(f.modello->data(f.modello->index(9, 8)).toInt(), 30);
}

// With no draw to take a date from, the label keeps its bare caption, with no date after it.
TEST_F(Browser, ArchivioVuotoTieneLaDidascalia)
{
    Form12& f = apri();
    EXPECT_EQ(f.modello->rowCount(), 0);
    EXPECT_EQ(f.Label6->text(), "Ultimo aggiornamento");
}

TEST_F(Browser, EliminaIlSettimoEGliIdSiRichiudono)
{
    dieci();
    Form12& f = apri();
    seleziona(f, 6);
    ui::Copione c;
    c.rispondi(ui::Risposta::Si);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, "Si è sicuri di volere eliminare la colonna n°  7 dall'archivio?");
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Domanda);
    EXPECT_EQ(c.mostrati()[0].pulsanti, ui::Pulsanti::SiNo);
    EXPECT_EQ(c.mostrati()[0].predefinito, 2);
    EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
    // Ten draws less one must be numbered 1 to 9, so the draws after the deleted one have each
    // moved down by one.
    EXPECT_EQ(ids(), daUnoA(9));
    // The draw that was 8 is now 7; the next draw gets 10.
    EXPECT_EQ(estrazioni(7, 7)[0].estrazione, "2024-03-08");
    EXPECT_EQ(aggiungiEstrazione(Estrazione::nuova("2024-03-11", {1, 2, 3, 4, 5})), 10);
    // The archive holds ten draws again, but the last one was added behind the window's back: the
    // model still has the nine rows it loaded after the delete, with the last, index 8, selected.
    EXPECT_EQ(f.modello->rowCount(), 9);
    EXPECT_EQ(f.DBGrid1->currentIndex().row(), 8);
}

// Nothing is selected by hand, so the question names the row selected on opening, the last, with a
// three-digit number. The 123 draws are identical, which the archive accepts: rows are told apart
// by id alone.
TEST_F(Browser, NoNonCambiaNullaEDomandaPer123)
{
    for (int i = 1; i <= 123; ++i) aggiungi("2024-01-01", {1, 2, 3, 4, 5});
    Form12& f = apri();
    const QStringList prima = righe();
    ui::Copione c;
    c.rispondi(ui::Risposta::No);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    EXPECT_EQ(c.messaggi(), QStringList{"Si è sicuri di volere eliminare la colonna n°  123 dall'archivio?"});
    EXPECT_EQ(righe(), prima);
}

TEST_F(Browser, EliminaLUnicaEstrazione)
{
    aggiungi("2024-01-01", {1, 2, 3, 4, 5});
    Form12& f = apri();
    ui::Copione c;
    c.rispondi(ui::Risposta::Si);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    EXPECT_EQ(numeroEstrazioni(), 0);
    EXPECT_EQ(f.modello->rowCount(), 0);
    EXPECT_EQ(f.Label6->text(), "Ultimo aggiornamento");
}

// The trigger fires only when an update writes an id below -5, so this test relies on the
// renumbering passing through negative ids. A renumbering that never did so would let the delete
// succeed and the comparison with `prima` fail. Being a TEMP trigger, it acts only on the
// connection that created it.
TEST_F(Browser, EliminazioneFallitaNonCambiaNulla)
{
    dieci();
    Form12& f = apri();
    seleziona(f, 2);
    // A trigger makes the renumbering fail halfway: the delete is rolled back.
    esegui("CREATE TEMP TRIGGER blocca BEFORE UPDATE ON colonne WHEN NEW.id < -5 "
           "BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const QStringList prima = righe();
    ui::Copione c;
    c.rispondi(ui::Risposta::Si);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    // The one box is the question itself; the failed delete adds no second box.
    EXPECT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(righe(), prima);
}

TEST_F(Browser, AggiungiMostraLaNuovaRiga)
{
    dieci();
    Form12& f = apri();
    ui::Copione c;
    // Queued before the click on Command3, because that click does not return until the modal
    // window has closed. The function receives the open window and must end by closing it, here
    // through a successful store.
    c.modale([](QWidget& w) {
        auto& n = static_cast<Form25&>(w);
        const char* v[5] = {"40", "3", "21", "55", "7"};
        for (int i = 0; i < 5; ++i) QTest::keyClicks(n.Numeri[static_cast<size_t>(i)], v[i]);
        // The date boxes already hold today's date, so their text is replaced; typed keys would be
        // added to it.
        n.txtDay->setText("5");
        n.txtMonth->setText("3");
        n.txtYear->setText("24");
        QTest::mouseClick(n.axButton1, Qt::LeftButton);
    });
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    EXPECT_EQ(f.modello->rowCount(), 11);
    // The new draw is dated 5 March, earlier than the 10 March already stored, yet it becomes the
    // last row and supplies the label's date. Rows follow the order of insertion, not the date.
    EXPECT_EQ(f.DBGrid1->currentIndex().row(), 10);
    EXPECT_EQ(f.Label6->text(), "Ultimo aggiornamento 05/03/2024");
}

// --- Form25 ---------------------------------------------------------------------------------

class NuovaColonna : public TestConArchivio {
protected:
    Form25& apri()
    {
        Form25& f = Forms::get<Form25>();
        f.show();
        return f;
    }
    // setText replaces the content without key events, so the boxes' key filter plays no part and
    // a test can set empty or out-of-range values. The default date is 5 March 2024.
    void scrivi(Form25& f, const std::array<const char*, 5>& n, const char* g = "5", const char* m = "3",
                const char* a = "24")
    {
        for (size_t i = 0; i < 5; ++i) f.Numeri[i]->setText(QString::fromLatin1(n[i]));
        f.txtDay->setText(g);
        f.txtMonth->setText(m);
        f.txtYear->setText(a);
    }
};

TEST_F(NuovaColonna, AttivazioneConLaDataDiOggi)
{
    Form25& f = apri();
    const QDate oggi = QDate::currentDate();
    EXPECT_EQ(f.windowTitle(), "Nuova colonna");
    EXPECT_EQ(f.txtDay->text(), QString::number(oggi.day()));
    EXPECT_EQ(f.txtMonth->text(), QString::number(oggi.month()));
    // The year has two digits with its leading zero, while day and month are written without one.
    EXPECT_EQ(f.txtYear->text(), oggi.toString("yy"));
    EXPECT_EQ(f.focusWidget(), f.Numeri[0]);
}

TEST_F(NuovaColonna, SoloCifreSenzaBackspaceConCanc)
{
    Form25& f = apri();
    for (QLineEdit* t : {f.Numeri[0], f.Numeri[4], f.txtDay, f.txtMonth, f.txtYear}) {
        // The date boxes open filled with today's date, so each box is emptied first.
        t->clear();
        QTest::keyClicks(t, "a1-");
        EXPECT_EQ(t->text(), "1");
        QTest::keyClick(t, Qt::Key_Backspace);
        EXPECT_EQ(t->text(), "1");
        // Delete removes the character to the right of the cursor. After typing, the cursor is at
        // the end, so without Home the key would remove nothing.
        QTest::keyClick(t, Qt::Key_Home);
        QTest::keyClick(t, Qt::Key_Delete);
        EXPECT_EQ(t->text(), "");
    }
}

TEST_F(NuovaColonna, InserimentiErrati)
{
    struct Caso {
        std::array<const char*, 5> n;
        const char* g;
        const char* m;
        const char* a;
        const char* messaggio;
    };
    const char* numeri = "Errore nell'inserimento dei numeri, verificare.";
    const char* data = "Errore nell'inserimento della data, verificare.";
    // Each case has one fault, so the message shows which check refused it. Numbers: an empty box,
    // 0, 56 above the limit of 55, and 2 given twice. Dates: 31 February, an empty day, month 13
    // and a year of one digit.
    const std::vector<Caso> casi = {
        {{"", "2", "3", "4", "5"}, "5", "3", "24", numeri},
        {{"1", "2", "0", "4", "5"}, "5", "3", "24", numeri},
        {{"1", "2", "3", "4", "56"}, "5", "3", "24", numeri},
        {{"1", "2", "3", "2", "5"}, "5", "3", "24", numeri},
        {{"1", "2", "3", "4", "5"}, "31", "2", "24", data},
        {{"1", "2", "3", "4", "5"}, "", "2", "24", data},
        {{"1", "2", "3", "4", "5"}, "5", "13", "24", data},
        {{"1", "2", "3", "4", "5"}, "5", "3", "4", data},
    };
    // One window serves all the cases, so every refusal must leave it open for the next one.
    Form25& f = apri();
    for (const Caso& c : casi) {
        scrivi(f, c.n, c.g, c.m, c.a);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, c.messaggio);
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(numeroEstrazioni(), 0);
    }
}

// The numbers 40, 3, 21, 55, 7 are stored as 3 7 21 40 55, with one even, four odd and a sum of
// 126. No answer is queued because a successful store shows no box and closes the window.
TEST_F(NuovaColonna, MemorizzaOrdinataConICampiDerivati)
{
    Form25& f = apri();
    scrivi(f, {"40", "3", "21", "55", "7"});
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(righe(), QStringList{"1 2024-03-05 3 7 21 40 55 1 4 126"});
}

// A two-digit year is of this century; a day after today is refused with the date
// message, and nothing is stored. Typed into the boxes, as the user does.
TEST_F(NuovaColonna, AnnoDiQuestoSecoloEMaiNelFuturo)
{
    const QDate oggi = QDate::currentDate();
    const QDate domani = oggi.addDays(1);
    auto giorno = [](const QDate& d) { return std::array<QString, 3>{QString::number(d.day()), QString::number(d.month()), d.toString("yy")}; };
    struct Caso {
        const char* nome;
        std::array<QString, 3> data;  // day, month, two-digit year
        QString atteso;               // the day stored; empty: refused
    };
    // Year 99 is read as 2099 and so refused as a day to come. The cases built from `oggi` and
    // `domani` test the limit on both sides: today is stored, tomorrow is not.
    const std::vector<Caso> casi = {
        {"Duemila", {"5", "3", "00"}, "2000-03-05"},
        {"Ventiquattro", {"5", "3", "24"}, "2024-03-05"},
        {"PrimoGiornoDellAnno", {"1", "1", oggi.toString("yy")}, QDate(oggi.year(), 1, 1).toString(Qt::ISODate)},
        {"Oggi", giorno(oggi), oggi.toString(Qt::ISODate)},
        {"Domani", giorno(domani), QString()},
        {"Novantanove", {"5", "3", "99"}, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("DELETE FROM colonne");
        // A refused case leaves its window open with the numbers still in it, and typed keys would
        // be added to them. Unloading gives each case a new window with empty number boxes.
        Forms::unload<Form25>();
        Form25& f = apri();
        const char* numeri[5] = {"40", "3", "21", "55", "7"};
        for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f.Numeri[i], numeri[i]);
        QLineEdit* caselle[3] = {f.txtDay, f.txtMonth, f.txtYear};
        for (size_t i = 0; i < 3; ++i) {
            // The old date is selected and removed with Delete, since these boxes ignore
            // Backspace.
            caselle[i]->selectAll();
            QTest::keyClick(caselle[i], Qt::Key_Delete);
            QTest::keyClicks(caselle[i], c.data[i]);
            // Stops here if a box dropped or cut a typed character, as the click would then test
            // another date.
            ASSERT_EQ(caselle[i]->text(), c.data[i]);
        }
        ui::Copione copione;
        if (c.atteso.isEmpty()) copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        if (c.atteso.isEmpty()) {
            EXPECT_EQ(copione.messaggi(), QStringList{"Errore nell'inserimento della data, verificare."});
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(numeroEstrazioni(), 0);
        } else {
            EXPECT_TRUE(copione.mostrati().empty());
            EXPECT_FALSE(f.isVisible());
            // Must hold before the next line, which dereferences the last draw.
            ASSERT_EQ(numeroEstrazioni(), 1);
            EXPECT_EQ(ultimaEstrazione()->estrazione, c.atteso);
        }
    }
}

// Unlike a wrong entry, which keeps the window open for correction, a database error closes it.
// The message is a general one in Italian and does not carry the trigger's own text.
TEST_F(NuovaColonna, ErroreDelDatabaseChiudeConIlMessaggio)
{
    Form25& f = apri();
    esegui("CREATE TEMP TRIGGER blocca BEFORE INSERT ON colonne BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
    scrivi(f, {"1", "2", "3", "4", "5"});
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, "Si è verificato l'errore seguente: Dati rifiutati dai controlli dell'archivio.");
    EXPECT_EQ(c.mostrati()[0].titolo, "Errore");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(numeroEstrazioni(), 0);
}

// The archive held by another program: the message says so in Italian, the window
// closes, nothing is stored.
TEST_F(NuovaColonna, ArchivioInUsoDaUnAltroProgramma)
{
    Form25& f = apri();
    scrivi(f, {"1", "2", "3", "4", "5"});
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    {
        // The archive is held only for the click, inside this block, so that the count at the end
        // can read it again. The window is opened and filled beforehand, leaving the store as the
        // step that meets the lock.
        BloccoArchivio blocco(cartella.archivio());
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    }
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, "Si è verificato l'errore seguente: L'archivio è in uso da un altro programma.");
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(c.mostrati()[0].titolo, "Errore");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(numeroEstrazioni(), 0);
}

}  // namespace
