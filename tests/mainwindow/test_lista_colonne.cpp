// The column list and the deletion of columns: row texts, the set listed, the
// whole-set questions and their effects, deletion of the rows selected after the list
// had the focus, the rebuilt set, the panels, and a list that shows another set than
// the system would list now.
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/form2.h"
#include "common/form5.h"
#include "common/twips.h"
#include "engine/accorpa.h"

#include "mainwindow/form7.h"
#include "supporto_comandi_file.h"

namespace {

class Lista : public FinestraConSistema {
protected:
    void visualizza() { QTest::mouseClick(w->axButton[4], Qt::LeftButton); }
    void elimina() { QTest::mouseClick(w->axButton[8], Qt::LeftButton); }
    // Panel 4 for n columns played after a deletion: the count priced, 0 too.
    QString costo(int64_t n)
    {
        return QStringLiteral("Costo Sistema (€): ") + formattaQ(sistema.CostoColonna * n, "##,##0.00");
    }
    ListaColonne& lista() { return *listaColonne(); }
};

}  // namespace

TEST_F(Lista, TestoDelleRighe)
{
    sistema.ColonneCondizionate.svuota();
    sistema.ColonneCondizionate.aggiungi(std::array<int16_t, 5>{3, 7, 12, 25, 40}.data(), 5);
    sistema.ColonneCondizionate.aggiungi(std::array<int16_t, 5>{10, 20, 30, 41, 55}.data(), 5);
    sistema.NumCondizionate = 2;
    visualizza();
    ASSERT_EQ(modello().rowCount(), 2);
    EXPECT_EQ(modello().columnCount(), 2);
    EXPECT_EQ(numeroRiga(0), "1");
    EXPECT_EQ(testoRiga(0), " 3  7  12 25 40");
    EXPECT_EQ(numeroRiga(1), "2");
    EXPECT_EQ(testoRiga(1), " 10 20 30 41 55");
    EXPECT_EQ(w->ListaCol->text(), "2");
    EXPECT_EQ(lista().mostrato, InsiemeLista::Condizionate);
    EXPECT_FALSE(Forms::loaded<Form17>());
    EXPECT_TRUE(w->MSFlexGrid1->isVisible());
    EXPECT_TRUE(w->MSFlexGrid1->font().fixedPitch() || w->MSFlexGrid1->font().styleHint() == QFont::Monospace);
}

// A list long enough for its vertical scroll bar: both columns fit in its width, so a
// click on a row's numbers does not shift the list sideways.
TEST_F(Lista, LeColonneStannoNellaLarghezzaDellaLista)
{
    condizionate(300);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    visualizza();
    QTableView* v = w->MSFlexGrid1;
    QCoreApplication::processEvents();
    ASSERT_TRUE(v->verticalScrollBar()->isVisible());
    EXPECT_EQ(v->columnWidth(0), tw(1600));
    EXPECT_LE(v->columnWidth(0) + v->columnWidth(1), v->viewport()->width());
    EXPECT_GE(v->columnWidth(1), v->fontMetrics().horizontalAdvance(testoRiga(0)));
    clicRighe(5);
    EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(v->columnViewportPosition(0), 0);
}

TEST_F(Lista, SistemaVuotoZeroRigheSenzaMessaggi)
{
    visualizza();  // no script: a message would fail the test
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");
}

TEST_F(Lista, InsiemeElencatoEFormatoDelConteggio)
{
    // Only the first NumCondizionate columns of the conditioned array; the count grouped.
    condizionate(1300);
    sistema.NumCondizionate = 1287;
    visualizza();
    EXPECT_EQ(modello().rowCount(), 1287);
    EXPECT_EQ(w->ListaCol->text(), "1.287");
    // Merged rows before conditioned ones: positions 1..6, empty ones skipped.
    accorpate({{{1, 2, 3, 4, 5, 6, 0}}, {{7, 8, 19, 20, 33, 0, 0}}});
    visualizza();
    EXPECT_EQ(lista().mostrato, InsiemeLista::Accorpate);
    ASSERT_EQ(modello().rowCount(), 2);
    EXPECT_EQ(testoRiga(0), " 1  2  3  4  5  6 ");
    EXPECT_EQ(testoRiga(1), " 7  8  19 20 33");
    // Reduced columns before both.
    ridotte({{{4, 5, 6, 7, 8}}});
    visualizza();
    EXPECT_EQ(lista().mostrato, InsiemeLista::Ridotte);
    ASSERT_EQ(modello().rowCount(), 1);
    EXPECT_EQ(testoRiga(0), " 4  5  6  7  8 ");
}

// ---------------------------------------------------------------------------------------
// The whole-set roads.

namespace {

struct CasoInsieme {
    const char* nome;
    bool ridotte;
    ui::Risposta risposta;
};

void PrintTo(const CasoInsieme& c, std::ostream* os) { *os << c.nome; }

class InsiemeIntero : public Lista, public ::testing::WithParamInterface<CasoInsieme> {};

}  // namespace

TEST_P(InsiemeIntero, DomandaEdEffetti)
{
    const CasoInsieme& k = GetParam();
    condizionate(10);
    if (k.ridotte) ridotte({{{1, 2, 3, 4, 5}}, {{1, 2, 3, 4, 6}}});
    else accorpate({{{1, 2, 3, 4, 5, 6, 0}}});
    sistema.TipoRiduzione = "N-2 (3 punti), al 100%";
    sistema.SistemaSalvato = true;
    visualizza();
    const Istantanea prima = Istantanea::di(*w);
    const int32_t spazio = sistema.ColonneCondizionate.colonne();
    {
        ui::Copione c;
        c.rispondi(k.risposta);
        elimina();
        ASSERT_EQ(c.mostrati().size(), 1u);
        const ui::Mostrato& m = c.mostrati()[0];
        EXPECT_EQ(m.testo, k.ridotte ? "Si vogliono eliminare le colonne ridotte dalla memoria?"
                                     : "Si vogliono eliminare le colonne condizionate dalla memoria?");
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNo);
        EXPECT_EQ(m.icona, ui::Icona::Domanda);
        EXPECT_EQ(m.predefinito, 2);
        EXPECT_EQ(m.titolo, "Quorvantel");
    }
    if (k.risposta != ui::Risposta::Si) {
        prima.confronta(Istantanea::di(*w));
        return;
    }
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");
    // Not the saved system any more: the exit will ask.
    EXPECT_FALSE(sistema.SistemaSalvato);
    if (k.ridotte) {
        // The reduced set alone: the rest stays; with no reduced column, no reduction.
        EXPECT_EQ(sistema.NumCondizionate, 10);
        EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
        EXPECT_EQ(w->testoPannello(2), "Condizionate:  10");
        EXPECT_EQ(w->testoPannello(4), costo(10));
    } else {
        EXPECT_EQ(sistema.NumCondizionate, 0);
        EXPECT_EQ(sistema.ColonneCondizionate.colonne(), spazio);  // the room stays
        EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
        EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
        EXPECT_EQ(w->testoPannello(2), "Condizionate:  0");
        EXPECT_EQ(w->testoPannello(4), costo(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Tabella, InsiemeIntero,
                         ::testing::Values(CasoInsieme{"CondizionateSi", false, ui::Risposta::Si},
                                           CasoInsieme{"CondizionateNo", false, ui::Risposta::No},
                                           CasoInsieme{"RidotteSi", true, ui::Risposta::Si},
                                           CasoInsieme{"RidotteNo", true, ui::Risposta::No}));

TEST_F(Lista, SenzaColonneNonFaNulla)
{
    visualizza();
    const Istantanea prima = Istantanea::di(*w);
    elimina();  // no script: a question would fail the test
    prima.confronta(Istantanea::di(*w));
}

TEST_F(Lista, SelezioneSenzaFuocoNonConta)
{
    condizionate(10);
    visualizza();
    // Rows selected by the program, the list never had the focus: the whole-set road.
    w->MSFlexGrid1->selectRow(2);
    ASSERT_FALSE(lista().selezioneAttiva());
    ui::Copione c;
    c.rispondi(ui::Risposta::No);
    elimina();
    EXPECT_EQ(c.messaggi(), QStringList{"Si vogliono eliminare le colonne condizionate dalla memoria?"});
    EXPECT_EQ(modello().rowCount(), 10);
}

// ---------------------------------------------------------------------------------------
// Deletion of the rows selected.

TEST_F(Lista, RigheDa2a4Di10)
{
    condizionate(10);
    const InsiemeColonne prima = sistema.ColonneCondizionate;
    sistema.TipoRiduzione = "Nessuna";
    sistema.SistemaSalvato = true;
    visualizza();
    clicRighe(1, 3);
    ASSERT_TRUE(lista().selezioneAttiva());
    elimina();  // no question

    ASSERT_EQ(modello().rowCount(), 7);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(numeroRiga(r), QString::number(r + 1));
    EXPECT_EQ(sistema.NumCondizionate, 7);
    ASSERT_EQ(sistema.ColonneCondizionate.colonne(), 7);
    EXPECT_EQ(colonna(sistema.ColonneCondizionate, 1), colonna(prima, 1));
    for (int c = 2; c <= 7; ++c) EXPECT_EQ(colonna(sistema.ColonneCondizionate, c), colonna(prima, c + 3)) << c;
    EXPECT_EQ(testoRiga(1), ModelloColonne::testoRiga(prima.colonna(5) + 1, 5));
    EXPECT_EQ(w->testoPannello(2), "Condizionate: 7");
    EXPECT_EQ(w->testoPannello(4), costo(7));
    EXPECT_EQ(w->ListaCol->text(), "7");
    // The saved flag goes; the reduction type stays.
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_FALSE(lista().selezioneAttiva());

    // The next press, without clicking into the list again, asks about the whole set.
    ui::Copione c;
    c.rispondi(ui::Risposta::No);
    elimina();
    EXPECT_EQ(c.messaggi(), QStringList{"Si vogliono eliminare le colonne condizionate dalla memoria?"});
    EXPECT_EQ(modello().rowCount(), 7);
}

TEST_F(Lista, LaRigaCorrenteSenzaIntervallo)
{
    condizionate(5);
    const InsiemeColonne prima = sistema.ColonneCondizionate;
    visualizza();
    clicRighe(4);
    elimina();
    ASSERT_EQ(sistema.NumCondizionate, 4);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(colonna(sistema.ColonneCondizionate, c), colonna(prima, c));
}

TEST_F(Lista, OgniRigaRidotta)
{
    condizionate(10);
    ridotte({{{1, 2, 3, 4, 5}}, {{1, 2, 3, 4, 6}}, {{1, 2, 3, 4, 7}}});
    visualizza();
    clicRighe(2, 0);  // dragged upwards
    elimina();
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte: 0");
    EXPECT_EQ(w->ListaCol->text(), "0");
    EXPECT_EQ(sistema.NumCondizionate, 10);
    // Priced as it now stands: on the conditioned columns.
    EXPECT_EQ(w->testoPannello(4), costo(10));
}

TEST_F(Lista, ListaCheMostraUnAltroInsieme)
{
    // The list shows the conditioned columns; a reduced column is added afterwards.
    condizionate(10);
    const InsiemeColonne prima = sistema.ColonneCondizionate;
    visualizza();
    ui::Copione c;
    c.modale([](QWidget& f) {
        auto& f7 = static_cast<Form7&>(f);
        for (int i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[static_cast<size_t>(i)], QString::number(50 + i));
        f7.Option2->setChecked(true);
        QTest::mouseClick(f7.axButton1, Qt::LeftButton);
    });
    QTest::mouseClick(w->axButton[7], Qt::LeftButton);
    ASSERT_EQ(sistema.ColonneRidotte.colonne(), 1);
    ASSERT_EQ(modello().rowCount(), 10);

    // Deleting a row rebuilds the set the list shows, not the reduced one.
    clicRighe(0);
    elimina();
    ASSERT_EQ(sistema.NumCondizionate, 9);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(colonna(sistema.ColonneCondizionate, k), colonna(prima, k + 1));
    ASSERT_EQ(sistema.ColonneRidotte.colonne(), 1);
    EXPECT_EQ(colonna(sistema.ColonneRidotte, 1), (std::vector<int16_t>{50, 51, 52, 53, 54}));
    EXPECT_EQ(w->testoPannello(2), "Condizionate: 9");
    EXPECT_EQ(w->testoPannello(3), "Ridotte: 1");
    EXPECT_EQ(w->testoPannello(4), costo(1));  // the system is priced on its reduced column
}

// The completion to 100% appends reduced columns to those the list shows: a list left
// as it was would rebuild the reduced set without them at the next deletion.
TEST_F(Lista, IlCompletamentoSvuotaLaLista)
{
    condizionate(20);
    ridotte({{{50, 51, 52, 53, 54}}});
    visualizza();
    ASSERT_EQ(modello().rowCount(), 1);
    {
        ui::Copione c;
        c.modale([](QWidget& f) { QTest::mouseClick(static_cast<Form5&>(f).axButton1, Qt::LeftButton); });
        w->findChild<QAction*>("Garantisci5")->trigger();
    }
    const InsiemeColonne completate = sistema.ColonneRidotte;
    ASSERT_GT(completate.colonne(), 1);
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");

    // Listed again, a row goes and every other reduced column stays.
    visualizza();
    ASSERT_EQ(modello().rowCount(), completate.colonne());
    clicRighe(0);
    elimina();
    ASSERT_EQ(sistema.ColonneRidotte.colonne(), completate.colonne() - 1);
    for (int32_t k = 1; k < completate.colonne(); ++k)
        EXPECT_EQ(colonna(sistema.ColonneRidotte, k), colonna(completate, k + 1)) << k;
}

TEST_F(Lista, RigheAccorpate)
{
    // The rows stand for the conditioned columns: 6 + 6 + 1.
    accorpate({{{1, 2, 3, 4, 5, 6, 0}}, {{1, 2, 3, 4, 7, 8, 0}}, {{2, 3, 4, 5, 7, 0, 0}}});
    sistema.ColonneCondizionate = ColonneDelleRighe(sistema.ColonneAccorpate);
    sistema.NumCondizionate = 13;
    visualizza();
    clicRighe(1);
    elimina();
    ASSERT_EQ(sistema.ColonneAccorpate.colonne(), 2);
    EXPECT_EQ(sistema.ColonneAccorpate(6, 1), 6);
    EXPECT_EQ(sistema.ColonneAccorpate(5, 2), 7);
    EXPECT_EQ(sistema.ColonneAccorpate(6, 2), 0);
    // The columns of the row deleted go with it.
    EXPECT_EQ(sistema.NumCondizionate, 7);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  7");
    EXPECT_EQ(w->testoPannello(3), "Accorpate:  2");
    EXPECT_EQ(w->testoPannello(4), costo(7));

    clicRighe(0, 1);
    elimina();
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  0");
    EXPECT_EQ(w->testoPannello(4), costo(0));
}

TEST_F(Lista, ComandiInertiDuranteUnLavoro)
{
    condizionate(4);
    Form2& f2 = Forms::get<Form2>();
    f2.show();
    visualizza();
    EXPECT_EQ(modello().rowCount(), 0);
    elimina();  // no script: a question would fail the test
    QTest::mouseClick(w->axButton[7], Qt::LeftButton);
    EXPECT_FALSE(Forms::loaded<Form7>());
    Forms::unload<Form2>();
}

TEST_F(Lista, VoceDelMenuVisualizza)
{
    condizionate(3);
    QAction* a = w->findChild<QAction*>("VisualizzaColonne");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "Visualizza colonne");
    a->trigger();
    EXPECT_EQ(modello().rowCount(), 3);
}
