// The three list editors: filter columns, sections, parity sequences.
#include <QTest>

#include "common/ui.h"
#include "supporto_condizioni.h"

namespace {

using prova::editorNuovo;

// Prepares the editing controls without adding anything. Clearing first keeps the ticks of an
// earlier entry out of the next. Numbers start at 1 and so are shifted to n - 1, while points
// start at 0 and are used as they are.
void spunta(Form3& f, std::initializer_list<int> numeri, std::initializer_list<int> punti)
{
    f.Command5_Click();
    for (int n : numeri) f.chkNumeriCF[static_cast<size_t>(n - 1)]->setChecked(true);
    for (int h : punti) f.chkPuntiCF[static_cast<size_t>(h)]->setChecked(true);
}

TEST(ColonneFiltro, AggiungiTestoETabelle)
{
    Form3& f = editorNuovo();
    spunta(f, {3, 17, 40}, {0, 1});
    f.Command1_Click();
    ASSERT_EQ(f.List2->count(), 1);
    // Every value is followed by a comma, the last one included, and two spaces come before
    // "Punti:".
    EXPECT_EQ(f.List2->item(0)->text(), QStringLiteral("3,17,40,  Punti: 0,1,"));
    ASSERT_EQ(sistema.CondColonneFiltroNumeri.ub2(), 1);
    // The whole column is checked, so stray ticks would show too. Rows start at 1: number n is in
    // row n, while points h are in row h + 1.
    for (int n = 1; n <= 55; ++n) EXPECT_EQ(sistema.CondColonneFiltroNumeri(n, 1), n == 3 || n == 17 || n == 40);
    for (int h = 0; h <= 5; ++h) EXPECT_EQ(sistema.CondColonneFiltroPunti(h + 1, 1), h <= 1);
    // Adding does not clear the editing controls.
    EXPECT_TRUE(f.chkNumeriCF[2]->isChecked());
    // With nothing ticked.
    spunta(f, {}, {});
    // An empty entry is accepted: its text keeps only the fixed part, and its table columns are
    // all false.
    f.Command1_Click();
    EXPECT_EQ(f.List2->item(1)->text(), QStringLiteral("  Punti: "));
    for (int n = 1; n <= 55; ++n) EXPECT_FALSE(sistema.CondColonneFiltroNumeri(n, 2));
    for (int h = 1; h <= 6; ++h) EXPECT_FALSE(sistema.CondColonneFiltroPunti(h, 2));
}

TEST(ColonneFiltro, EliminaSpostaLeColonneSuccessive)
{
    Form3& f = editorNuovo();
    spunta(f, {1}, {1});
    f.Command1_Click();
    spunta(f, {2}, {2});
    f.Command1_Click();
    spunta(f, {3}, {3});
    f.Command1_Click();
    // The middle entry is chosen so that there is one before it, which must stay, and one after
    // it, which must move. List row 1 is table column 2.
    f.List2->setCurrentRow(1);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    ASSERT_EQ(f.List2->count(), 2);
    EXPECT_EQ(f.List2->item(0)->text(), QStringLiteral("1,  Punti: 1,"));
    EXPECT_EQ(f.List2->item(1)->text(), QStringLiteral("3,  Punti: 3,"));
    ASSERT_EQ(sistema.CondColonneFiltroNumeri.ub2(), 2);
    ASSERT_EQ(sistema.CondColonneFiltroPunti.ub2(), 2);
    // Column 2 now holds what was in column 3: number 3 is set and number 2 is not. Its points
    // value 3 is found in row 4.
    EXPECT_TRUE(sistema.CondColonneFiltroNumeri(3, 2));
    EXPECT_FALSE(sistema.CondColonneFiltroNumeri(2, 2));
    EXPECT_TRUE(sistema.CondColonneFiltroPunti(4, 2));
    EXPECT_TRUE(sistema.CondColonneFiltroNumeri(1, 1));
    // No selection after the delete: a second delete does nothing.
    f.Command3_Click();
    EXPECT_EQ(f.List2->count(), 2);
}

TEST(ColonneFiltro, ModificaEliminaEAggiungeInFondo)
{
    Form3& f = editorNuovo();
    spunta(f, {1}, {0});
    f.Command1_Click();
    spunta(f, {2}, {0});
    f.Command1_Click();
    f.List2->setCurrentRow(0);
    // Changing the ticks leaves the list's selection alone, so the modify below still acts on row
    // 0 with the new content.
    spunta(f, {9, 10}, {5});
    f.Command2_Click();
    ASSERT_EQ(f.List2->count(), 2);
    EXPECT_EQ(f.List2->item(0)->text(), QStringLiteral("2,  Punti: 0,"));
    EXPECT_EQ(f.List2->item(1)->text(), QStringLiteral("9,10,  Punti: 5,"));
    // The old second entry has moved up to column 1 and the modified one is in column 2, so the
    // columns keep the order of the list.
    EXPECT_TRUE(sistema.CondColonneFiltroNumeri(2, 1));
    EXPECT_TRUE(sistema.CondColonneFiltroNumeri(10, 2));
    EXPECT_TRUE(sistema.CondColonneFiltroPunti(6, 2));
    // Modify with no selection is a plain add.
    f.Command2_Click();
    // The modify before left no row selected, so nothing is removed and the same ticks are added
    // as a third entry.
    EXPECT_EQ(f.List2->count(), 3);
    EXPECT_EQ(sistema.CondColonneFiltroNumeri.ub2(), 3);
}

// One case per list editor. Member pointers to the command and the list let a single loop run the
// same steps on all three.
struct Reset {
    const char* testo;
    void (Form3::*comando)();
    QListWidget* Form3::*lista;
};

TEST(ListeEditor, ResettaChiedeESvuota)
{
    const Reset casi[] = {
        {"Si è sicuri di voler cancellare tutte le colonne filtro?", &Form3::Command4_Click, &Form3::List2},
        {"Si è sicuri di voler cancellare tutte le sezioni?", &Form3::Command7_Click, &Form3::List3},
        {"Si è sicuri di voler cancellare tutte le sequelePD?", &Form3::Command12_Click, &Form3::List4}};
    for (const auto& c : casi) {
        // A fresh editor for each case. One entry then goes into each of the three lists, so a
        // reset of the wrong list shows up in the total.
        Form3& f = editorNuovo();
        f.chkNumeriCF[4]->setChecked(true);
        f.Command1_Click();
        f.Command10_Click();
        f.Command11[0]->setText("P");
        f.Command11[1]->setText("P");
        // These two are set so that the clearing of the sequence controls can be seen after the
        // last case.
        f.Check2[2]->setChecked(true);
        f.Combo8->setCurrentIndex(3);
        f.Command15_Click();
        {
            // The inner block ends the first script before the second is created, so the "No" and
            // the "Si" are kept apart.
            ui::Copione copione;
            copione.rispondi(ui::Risposta::No);
            (f.*c.comando)();
            ASSERT_EQ(copione.mostrati().size(), 1u);
            EXPECT_EQ(copione.mostrati()[0].testo, QString::fromUtf8(c.testo));
            EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Domanda);
            EXPECT_EQ(copione.mostrati()[0].predefinito, 2);
            EXPECT_EQ((f.*c.lista)->count(), 1);
        }
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Si);
        (f.*c.comando)();
        EXPECT_EQ((f.*c.lista)->count(), 0);
        // The other lists are untouched.
        EXPECT_EQ(f.List2->count() + f.List3->count() + f.List4->count(), 2);
    }
    // After each reset the tables hold no entry and the editing controls are clear.
    Form3& f = Forms::get<Form3>();
    // The form is still the one from the last case, the sequence reset, so these checks concern
    // that editor's tables and controls.
    EXPECT_EQ(sistema.CondSequelePD.ub2(), 0);
    EXPECT_EQ(sistema.CondSequelePDPresenze.ub2(), 0);
    EXPECT_EQ(f.Combo8->currentText(), QStringLiteral("1"));
    for (QCheckBox* c : f.Check2) EXPECT_FALSE(c->isChecked());
    // An add after the reset works.
    f.Command11[0]->setText("D");
    f.Command11[1]->setText("D");
    f.Command15_Click();
    EXPECT_EQ(f.List4->count(), 1);
    // The new entry takes column 1, so the count started again from zero.
    EXPECT_EQ(sistema.CondSequelePD.ub2(), 1);
}

TEST(Sezioni, AggiungiDopoAzzera)
{
    Form3& f = editorNuovo();
    f.txtSezioneMax->setText("3");
    // The reset of the boxes does not bring back the design values: the section's maximum loads as
    // 5, is typed as 3 here, and reads 6 after this call.
    f.Command6_Click();
    f.Command10_Click();
    ASSERT_EQ(f.List3->count(), 1);
    EXPECT_EQ(f.List3->item(0)->text(), QStringLiteral("Da 1 a 55, min 0 max 6, c.min 1 c.max 6"));
    // Rows 1 to 4 hold the numbers as shown, but rows 5 and 6 hold the two "c." limits less one:
    // the text's 1 and 6 are stored as 0 and 5.
    const int16_t attesi[] = {1, 55, 0, 6, 0, 5};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(sistema.CondSezioni(r, 1), attesi[r - 1]) << r;
}

TEST(Sezioni, ModificaDellaPrimaLaMetteInFondo)
{
    Form3& f = editorNuovo();
    // The entries differ only in their start, which is row 1 of the table and enough to follow
    // their order.
    for (const char* da : {"1", "10", "20"}) {
        f.txtSezioneDa->setText(da);
        f.Command10_Click();
    }
    f.List3->setCurrentRow(0);
    f.txtSezioneDa->setText("5");
    f.Command9_Click();
    ASSERT_EQ(f.List3->count(), 3);
    // The trailing space makes the start match whole: "Da 5 " would not accept a section starting
    // at 55.
    EXPECT_TRUE(f.List3->item(0)->text().startsWith(QStringLiteral("Da 10 ")));
    EXPECT_TRUE(f.List3->item(2)->text().startsWith(QStringLiteral("Da 5 ")));
    EXPECT_EQ(sistema.CondSezioni(1, 1), 10);
    EXPECT_EQ(sistema.CondSezioni(1, 2), 20);
    EXPECT_EQ(sistema.CondSezioni(1, 3), 5);
    EXPECT_EQ(sistema.CondSezioni.ub2(), 3);
}

// One case: the three button texts, whether they are accepted, the list text and the codes for
// rows 1 to 3, where 1 is P, 2 is D and 0 is no sign.
struct Sequela {
    const char* s0;
    const char* s1;
    const char* s2;
    bool accettata;
    const char* testo;
    int16_t r1, r2, r3;
};

TEST(SequelePD, SegniAlmenoDueDaSinistra)
{
    // The signs must fill the buttons from the left with no gap. "P", "", "D" has two signs but a
    // hole, and "", "P", "D" starts late, so both are refused. "P", "D", "" is accepted and stores
    // 1, 2, 0.
    const Sequela casi[] = {{"P", "", "D", false, "", 0, 0, 0},
                            {"", "P", "D", false, "", 0, 0, 0},
                            {"P", "D", "", true, "PD;  Passo: 1; Presenze: 0,1,", 1, 2, 0},
                            {"D", "D", "P", true, "DDP;  Passo: 1; Presenze: 0,1,", 2, 2, 1}};
    for (const auto& c : casi) {
        Form3& f = editorNuovo();
        f.Command11[0]->setText(c.s0);
        f.Command11[1]->setText(c.s1);
        f.Command11[2]->setText(c.s2);
        f.Check2[0]->setChecked(true);
        f.Check2[1]->setChecked(true);
        ui::Copione copione;
        // An answer is queued only where an error box is expected.
        if (!c.accettata) copione.rispondi(ui::Risposta::Ok);
        f.Command15_Click();
        if (!c.accettata) {
            ASSERT_EQ(copione.mostrati().size(), 1u);
            EXPECT_EQ(copione.mostrati()[0].testo,
                      QStringLiteral("La sequela deve essere di almeno 2 segni P/D a partire da sinistra"));
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
            EXPECT_EQ(f.List4->count(), 0);
            EXPECT_EQ(sistema.CondSequelePD.ub2(), 0);
            continue;
        }
        ASSERT_EQ(f.List4->count(), 1);
        EXPECT_EQ(f.List4->item(0)->text(), QString::fromLatin1(c.testo));
        EXPECT_EQ(sistema.CondSequelePD(1, 1), c.r1);
        EXPECT_EQ(sistema.CondSequelePD(2, 1), c.r2);
        EXPECT_EQ(sistema.CondSequelePD(3, 1), c.r3);
        // Row 4 is the step, 1 from the combo's design value. Presences have their own table, with
        // value p in row p + 1: ticking 0 and 1 sets rows 1 and 2.
        EXPECT_EQ(sistema.CondSequelePD(4, 1), 1);
        for (int p = 0; p <= 5; ++p) EXPECT_EQ(sistema.CondSequelePDPresenze(p + 1, 1), p <= 1);
    }
}

TEST(SequelePD, ModificaRifiutataNonCancellaLaSelezionata)
{
    Form3& f = editorNuovo();
    f.Command11[0]->setText("P");
    f.Command11[1]->setText("D");
    f.Command15_Click();
    f.List4->setCurrentRow(0);
    // Leaves one sign, too few for a sequence.
    f.Command11[1]->setText("");
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    // The signs have to be checked before the selected entry is deleted; in the other order a
    // refused modify would lose it.
    f.Command14_Click();
    EXPECT_EQ(copione.mostrati().size(), 1u);
    ASSERT_EQ(f.List4->count(), 1);
    EXPECT_TRUE(f.List4->item(0)->text().startsWith(QStringLiteral("PD;")));
    EXPECT_EQ(sistema.CondSequelePD.ub2(), 1);
    EXPECT_EQ(sistema.CondSequelePD(2, 1), 2);
    // An acceptable modify replaces it.
    f.Command11[1]->setText("P");
    // Entry 0 of the combo reads "N" in the list text and is stored as 0 in row 4.
    f.Combo8->setCurrentIndex(0);
    f.Command14_Click();
    ASSERT_EQ(f.List4->count(), 1);
    EXPECT_EQ(f.List4->item(0)->text(), QStringLiteral("PP;  Passo: N; Presenze: "));
    EXPECT_EQ(sistema.CondSequelePD(2, 1), 1);
    EXPECT_EQ(sistema.CondSequelePD(4, 1), 0);
}

TEST(SequelePD, PulsantiSegnoCiclano)
{
    Form3& f = editorNuovo();
    // A new editor's buttons are empty, so the first click gives P, then D, then empty, then P
    // again. Ending on P leaves the clearing below something to remove.
    const char* attesi[] = {"P", "D", "", "P"};
    for (const char* a : attesi) {
        QTest::mouseClick(f.Command11[2], Qt::LeftButton);
        EXPECT_EQ(f.Command11[2]->text(), QString::fromLatin1(a));
    }
    f.Command16_Click();
    for (QPushButton* b : f.Command11) EXPECT_TRUE(b->text().isEmpty());
}

TEST(ColonneFiltro, AzzeraTogliePureIlGiallo)
{
    Form3& f = editorNuovo();
    f.chkNumeriCF[7]->setChecked(true);
    f.chkPuntiCF[3]->setChecked(true);
    f.Command5_Click();
    EXPECT_FALSE(f.chkNumeriCF[7]->isChecked());
    EXPECT_FALSE(f.chkPuntiCF[3]->isChecked());
    // The yellow follows the tick, so clearing the boxes must put the background back as well; a
    // box left yellow would look selected.
    EXPECT_NE(f.chkNumeriCF[7]->palette().color(QPalette::Active, QPalette::Button), QColor(255, 255, 0));
}

}  // namespace
