// The conditions editor's load: controls under their names, tabs, help texts,
// design values, combo indexes, tables and flags.
#include <QAbstractSpinBox>
#include <QTest>

#include "common/servizi.h"

#include "supporto_condizioni.h"

namespace {

using prova::editorNuovo;

// Each control is looked up by object name and has to match exactly once. The search goes through
// the whole widget tree, so two controls sharing a name on different tabs would give 2 and fail as
// surely as a missing one.
TEST(Form3Carica, OgniControlloHaIlSuoNome)
{
    Form3& f = editorNuovo();
    // Object names are compared case-sensitively, so the spelling here is part of the test:
    // "UpDownDisPariMin" with its inner capital stands beside "UpDownDispariMax". A suffix such as
    // _0 marks an element of a control array and starts from zero.
    QStringList nomi = {"SSTab1", "axButton1", "axButton2", "axButton3", "List1", "Text1", "Combo1", "Combo2",
                        "Combo3", "Combo5", "List2", "Command1", "Command2", "Command3", "Command4", "Command5",
                        "txtSezioneDa", "txtSezioneA", "txtSezioneMin", "txtSezioneMax", "txtSezioneCMin",
                        "txtSezioneCMax", "UpDown1", "UpDown2", "UpDown3", "UpDown4", "UpDown5", "UpDown6", "List3",
                        "Command6", "Command7", "Command8", "Command9", "Command10", "txtSomma_0", "txtSomma_1",
                        "UpDown7_0", "UpDown7_1", "txtPariMin", "txtPariMax", "txtPariCons", "txtDispariMin",
                        "txtDispariMax", "txtDispariCons", "UpDownPariMin", "UpDownPariMax", "UpDownPariCons",
                        "UpDownDisPariMin", "UpDownDispariMax", "UpDownDispariCons", "txtDistanzaMin",
                        "txtDistanzaMax", "UpDown8", "UpDown9", "Combo6", "Combo7", "txtPosizioni", "UpDown10",
                        "Check20", "Command11_0", "Command11_1", "Command11_2", "Combo8", "List4", "Command12",
                        "Command13", "Command14", "Command15", "Command16", "txtNcolonne", "UpDown11", "Combo10",
                        "Combo9", "txtRitardoMin", "txtRitardoMax", "txtUltimeEstrazioni", "txtFrequenzaMin",
                        "txtFrequenzaMax", "UpDown12", "UpDown13", "UpDown14", "UpDown15", "UpDown16"};
    for (int i = 0; i < 15; ++i) nomi << QStringLiteral("chkAttivo_%1").arg(i) << QStringLiteral("Label1_%1").arg(i);
    // Box i stands for number i + 1, so chkNumeriCF_0 is number 1 and chkNumeriCF_54 is number 55.
    for (int i = 0; i < 55; ++i) nomi << QStringLiteral("chkNumeriCF_%1").arg(i) << QStringLiteral("Check18_%1").arg(i);
    for (int i = 0; i < 6; ++i)
        nomi << QStringLiteral("Check1_%1").arg(i) << QStringLiteral("chkPuntiCF_%1").arg(i)
             << QStringLiteral("chkInterruzioniPD_%1").arg(i) << QStringLiteral("Check2_%1").arg(i);
    for (int i = 0; i < 4; ++i) nomi << QStringLiteral("chkGruppiPari_%1").arg(i);
    // The odd groups have seven boxes against four for the even ones, which is why the two arrays
    // need separate loops.
    for (int i = 0; i < 7; ++i) nomi << QStringLiteral("chkGruppiDispari_%1").arg(i);
    for (const QString& n : nomi) {
        // findChildren is used instead of findChild because findChild returns the first match and
        // would hide a duplicate name.
        const auto trovati = f.findChildren<QWidget*>(n);
        EXPECT_EQ(trovati.size(), 1) << n.toStdString();
    }
    // Spin buttons are arrow pairs, not spin boxes.
    auto* spin = f.findChild<QWidget*>("UpDown3");
    // An ASSERT, since the pointer is dereferenced just below; an EXPECT would let a missing
    // control crash the run.
    ASSERT_NE(spin, nullptr);
    EXPECT_NE(spin->findChild<QAbstractButton*>("su"), nullptr);
    EXPECT_NE(spin->findChild<QAbstractButton*>("giu"), nullptr);
    // The search is recursive, so a spin box nested on any tab would be found too.
    EXPECT_TRUE(f.findChildren<QAbstractSpinBox*>().isEmpty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Impostazione delle condizioni"));
}

TEST(Form3Carica, SchedeNellOrdineDeiTipiConLeCaselleAttiva)
{
    Form3& f = editorNuovo();
    // Titles are compared exactly, including the leading space of " Posizione numeri" and " Punti
    // su colonne".
    const QStringList titoli = {"Numeri Fissi", "Consecutività", "Interruzioni", "Colonne Filtro", "Sezioni",
                                "Somma", "Pari e dispari", "Distanza", "Gruppi", "InterruzioniPD",
                                " Posizione numeri", "SequelePD", " Punti su colonne", "Rit/Frq", "RECUPERO"};
    ASSERT_EQ(f.SSTab1->count(), 15);
    // Kind k's box is chkAttivo(k - 1); the last two tabs hold kinds 15 and 14.
    const int kind[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
    // Help label of each tab.
    const int etichetta[15] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 9, 10, 11, 8, 14, 13};
    // Two mappings leave the tab order. Tab 13, "Rit/Frq", has kind 15 and so holds chkAttivo_14,
    // while tab 14, "RECUPERO", has kind 14 and holds chkAttivo_13. The help labels of tabs 8 and
    // 12 are crossed: "Gruppi" shows Label1_12 and " Punti su colonne" shows Label1_8.
    for (int t = 0; t < 15; ++t) {
        EXPECT_EQ(f.SSTab1->tabText(t), titoli[t]) << t;
        QWidget* pagina = f.SSTab1->widget(t);
        // The search starts from the page and not from the form, so a box placed on the wrong tab
        // comes back as nullptr.
        auto* attiva = pagina->findChild<QCheckBox*>(QStringLiteral("chkAttivo_%1").arg(kind[t] - 1));
        ASSERT_NE(attiva, nullptr) << t;
        EXPECT_EQ(attiva->text(), QStringLiteral("attiva"));
        // The named widget and the array element must be the same object; otherwise code using
        // chkAttivo[i] would act on another tab's box.
        EXPECT_EQ(attiva, f.chkAttivo[static_cast<size_t>(kind[t] - 1)]);
        auto* aiuto = pagina->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(etichetta[t]));
        ASSERT_NE(aiuto, nullptr) << t;
    }
}

TEST(Form3Carica, TestiDiAiutoEsatti)
{
    Form3& f = editorNuovo();
    // The argument is the label's own number, not the tab's index: testo(12) is the text shown on
    // tab 8. The result of the lookup is used at once, so the label must exist.
    const auto testo = [&f](int i) { return f.findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i))->text(); };
    EXPECT_EQ(testo(5), QStringLiteral("Questa scheda serve per impostare l'intervallo in cui dovrà variare la somma "
                                       "globale dei numeri presenti in ogni colonna.  Per attivare questa scheda "
                                       "utilizzare la casella 'attiva'."));
    EXPECT_EQ(testo(14), QStringLiteral("Questa scheda serve per impostare il valore medio di ritardo e frequenza dei "
                                        "numeri in colonna."));
    EXPECT_EQ(testo(13), QStringLiteral("Questa scheda serve per impostare il numero massimo di condizioni errate "
                                        "ammesse. Per attivare questa scheda utilizzare la casella 'attiva'."));
    EXPECT_EQ(testo(12), QStringLiteral("Questa scheda serve per impostare il numero di gruppi pari e dispari "
                                        "costituiti da combinazioni consecutive di segni pari(P) o dispari(D).  Per "
                                        "attivare questa scheda utilizzare la casella 'attiva'."));
    EXPECT_EQ(testo(8), QStringLiteral("Questa scheda serve per impostare il numero massimo di segni in comune con le "
                                       "colonne presenti in archivio.  Per attivare questa scheda utilizzare la "
                                       "casella 'attiva'."));
    // A fragment is enough here: it pins the single space before "Per attivare", where labels 5, 8
    // and 12 have two.
    EXPECT_TRUE(testo(1).contains(QStringLiteral("all'intera sestina. Per attivare")));
}

// A control's object name with the text it must show. The text is UTF-8 and is read with fromUtf8,
// since entries such as "Unità" are not plain ASCII.
struct TestoAtteso {
    const char* nome;
    const char* testo;
};

TEST(Form3Carica, ValoriDiProgettoECombo)
{
    Form3& f = editorNuovo();
    // These are the values of a load with no forecast applied. The sum limits are the extremes for
    // five different numbers from 1 to 55: 1+2+3+4+5 = 15 and 51+52+53+54+55 = 265.
    // ImpostaCondizioniPronostico later replaces them.
    const TestoAtteso caselle[] = {
        {"txtSezioneDa", "1"},  {"txtSezioneA", "55"},   {"txtSezioneMin", "0"},      {"txtSezioneMax", "5"},
        {"txtSezioneCMin", "1"}, {"txtSezioneCMax", "5"}, {"txtSomma_0", "15"},        {"txtSomma_1", "265"},
        {"txtPariMin", "0"},    {"txtPariMax", "5"},     {"txtPariCons", "5"},        {"txtDispariMin", "0"},
        {"txtDispariMax", "5"}, {"txtDispariCons", "5"}, {"txtDistanzaMin", "0"},     {"txtDistanzaMax", "50"},
        {"txtPosizioni", "1"},  {"txtNcolonne", "10"},   {"txtRitardoMin", "0"},      {"txtRitardoMax", "100"},
        {"txtUltimeEstrazioni", "90"}, {"txtFrequenzaMin", "0"}, {"txtFrequenzaMax", "90"}, {"Text1", "Text1"}};
    for (const auto& c : caselle) {
        auto* t = f.findChild<QLineEdit*>(c.nome);
        ASSERT_NE(t, nullptr) << c.nome;
        EXPECT_EQ(t->text(), QString::fromUtf8(c.testo)) << c.nome;
    }
    const TestoAtteso combo[] = {{"Combo1", "1"}, {"Combo2", "5"}, {"Combo3", "Totale"}, {"Combo5", "5"},
                                 {"Combo6", "Unità"}, {"Combo7", "5"}, {"Combo8", "1"}, {"Combo9", "0"},
                                 {"Combo10", "6"}};
    for (const auto& c : combo) {
        auto* cb = f.findChild<QComboBox*>(c.nome);
        ASSERT_NE(cb, nullptr) << c.nome;
        // The shown text is compared, not the index, so a change in the order of the entries
        // passes as long as the same entry is selected.
        EXPECT_EQ(cb->currentText(), QString::fromUtf8(c.testo)) << c.nome;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(f.Check1[i]->isChecked());
        EXPECT_TRUE(f.chkInterruzioniPD[i]->isChecked());
        EXPECT_FALSE(f.Check2[i]->isChecked());
        EXPECT_FALSE(f.chkPuntiCF[i]->isChecked());
    }
    for (QCheckBox* c : f.chkGruppiDispari) EXPECT_TRUE(c->isChecked());
    // The seventh box is ticked although hidden, so code reading the whole array sees it as on.
    EXPECT_TRUE(f.chkGruppiDispari[6]->isHidden());
    for (QCheckBox* c : f.chkAttivo) EXPECT_FALSE(c->isChecked());
    // Empty text is the "no sign" state of these buttons, beside "P" and "D".
    for (QPushButton* b : f.Command11) EXPECT_TRUE(b->text().isEmpty());
    for (QListWidget* l : {f.List1, f.List2, f.List3, f.List4}) EXPECT_EQ(l->count(), 0);
    EXPECT_FALSE(f.Check20->isChecked());
}

TEST(Form3Carica, SvuotaLeTabelleDellEditorELasciaLeAltre)
{
    // The form has to be gone before the tables are filled, so that the get further down performs
    // a real load. The order is unload, initialise, fill, load.
    Forms::unload<Form3>();
    sistema.inizializza();
    // Tables and flags as a previous session could have left them.
    sistema.CondizioneAttiva.fill(true);
    // The second argument becomes the table's upper bound, so this leaves three sections. A bound
    // of 0 from ub2() means no entries, which is what the checks below look for.
    sistema.CondSezioni.ridimensiona(6, 3);
    sistema.CondColonneFiltroNumeri.ridimensiona(55, 2);
    sistema.CondSequelePD.ridimensiona(4, 2);
    // This table and CondSomma are not resized here, so their clearing is checked through a cell's
    // value instead of a bound.
    sistema.CondPosizioni(2, 7) = 1;
    sistema.CondSomma(1) = 99;
    sistema.CondNumeriFissi.ridimensiona(2);
    sistema.CondNumeriFissi(1) = 4;
    sistema.CondPuntiColonne.ridimensiona(55, 3);
    sistema.CondPuntiMassimi = 3;
    sistema.ErrateAmmesse = 2;
    sistema.CondRitFrq(1, 1) = 1.5f;
    int menu = 0;
    // The hook counts its calls through a reference to a local variable, so it has to be removed
    // before the test ends.
    servizi::AggiornaMenuCondizioni = [&menu] { ++menu; };
    Forms::get<Form3>();
    servizi::AggiornaMenuCondizioni = nullptr;

    // Exactly one call: the load refreshes the menu, and does so once rather than for each flag it
    // clears.
    EXPECT_EQ(menu, 1);
    // Kinds run from 1 to 15, but slot 0 was filled as well and must be cleared too.
    for (int k = 0; k <= 15; ++k) EXPECT_FALSE(sistema.CondizioneAttiva[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(sistema.CondSezioni.ub2(), 0);
    EXPECT_EQ(sistema.CondColonneFiltroNumeri.ub2(), 0);
    EXPECT_EQ(sistema.CondColonneFiltroPunti.ub2(), 0);
    EXPECT_EQ(sistema.CondSequelePD.ub2(), 0);
    EXPECT_EQ(sistema.CondSequelePDPresenze.ub2(), 0);
    EXPECT_EQ(sistema.CondPosizioni(2, 7), 0);
    EXPECT_EQ(sistema.CondSomma(1), 0);
    // Kept by the load.
    EXPECT_EQ(sistema.CondNumeriFissi.ub(), 2);
    // The load leaves these alone even though it clears their neighbours. The fixed numbers are
    // emptied by ImpostaCondizioniPronostico instead, as the last test shows.
    EXPECT_EQ(sistema.CondPuntiColonne.ub2(), 3);
    EXPECT_EQ(sistema.CondPuntiMassimi, 3);
    EXPECT_EQ(sistema.ErrateAmmesse, 2);
    // 1.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(sistema.CondRitFrq(1, 1), 1.5f);
}

TEST(Form3Carica, SenzaPulsanteDiChiusuraEdEscNonChiude)
{
    Form3& f = editorNuovo();
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // A key that a text box does not use passes on to its parent, so Esc is tried from inside a
    // box as well as on the window itself.
    QTest::keyClick(f.txtSomma[0], Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // A close asked in code (a test script, the registry) goes through.
    f.close();
    EXPECT_FALSE(f.isVisible());
}

TEST(Form3Carica, ImpostaCondizioniPronosticoCaricaEScriveSommeELista)
{
    struct Caso {
        std::vector<int16_t> pronostico;
        const char* minima;
        const char* massima;
    };
    // The limits are the sums of the five smallest and the five greatest forecast numbers. For 1
    // to 10 that gives 1+2+3+4+5 = 15 and 6+7+8+9+10 = 40. With fewer than five numbers both
    // limits are the full sum, 3+7+20 = 30, and an empty forecast gives 0 and 0.
    const Caso casi[] = {{{3, 7, 20}, "30", "30"},
                         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "15", "40"},
                         {{}, "0", "0"}};
    for (const auto& c : casi) {
        Forms::unload<Form3>();
        sistema.inizializza();
        prova::impostaPronostico(c.pronostico);
        // One leftover fixed number, so that the bound of 0 checked at the end proves the table
        // was emptied.
        sistema.CondNumeriFissi.ridimensiona(1);
        ImpostaCondizioniPronostico();
        // Asked before get, because get would load the form itself and hide a call that had not
        // done so.
        ASSERT_TRUE(Forms::loaded<Form3>());
        Form3& f = Forms::get<Form3>();
        EXPECT_EQ(f.txtSomma[0]->text(), QString::fromLatin1(c.minima));
        EXPECT_EQ(f.txtSomma[1]->text(), QString::fromLatin1(c.massima));
        ASSERT_EQ(f.List1->count(), static_cast<int>(c.pronostico.size()));
        for (int i = 0; i < f.List1->count(); ++i) {
            EXPECT_EQ(f.List1->item(i)->text(), QString::number(c.pronostico[static_cast<size_t>(i)]));
            EXPECT_EQ(f.List1->item(i)->checkState(), Qt::Unchecked);
        }
        EXPECT_EQ(sistema.CondNumeriFissi.ub(), 0);
        // The call loads and fills the editor but does not show it.
        EXPECT_FALSE(f.isVisible());
    }
}

}  // namespace
