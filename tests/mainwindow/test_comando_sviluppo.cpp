// The development command: the guard, the outcome window, the panels and the flags
// after a complete, an empty, a stopped and an out-of-memory development.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <new>
#include <optional>

#include "ambiente.h"
#include "common/form2.h"
#include "common/form5.h"
#include "common/servizi.h"
#include "conditions/form3.h"
#include "mainwindow/comando_sviluppo.h"
#include "mainwindow/modello_colonne.h"

namespace {

// What the outcome window showed while it was open.
struct Esito {
    QString integrali, condizionate, ridotte, perCondizionate, percRidotte;
};

// Fixture that selects numbers, runs a development and checks what it leaves.
// DimensionaCondizionate is a replaceable global function, so it is saved before a test and put
// back after it; otherwise the throwing version set by MemoriaNegata would reach later tests.
class ComandoSviluppo : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
        dimensionaOriginale_ = DimensionaCondizionate;
    }
    void TearDown() override
    {
        DimensionaCondizionate = dimensionaOriginale_;
        AmbientePrincipale::TearDown();
    }

    void scegli(int da, int a)
    {
        for (int n = da; n <= a; ++n) w->selezionaNumero(n, true);
    }

    // Presses "SVILUPPO" with the given script; the outcome window is read and closed with "OK".
    std::optional<Esito> sviluppa(ui::Copione& copione)
    {
        // Stays empty when no outcome window opens; callers therefore assert it before reading its
        // fields.
        std::optional<Esito> esito;
        // The handler must be queued before the click, because the outcome window opens and closes
        // during the click. Answers to earlier message boxes are queued by the caller before this
        // call.
        copione.modale([&esito](QWidget& f) {
            auto t = [&f](const char* n) { return f.findChild<QLabel*>(n)->text(); };
            esito = Esito{t("lblIntegrali"), t("lblCondizionate"), t("lblRidotte"), t("lblPerCondizionate"),
                          t("lblPercRidotte")};
            QTest::mouseClick(f.findChild<QPushButton*>("axButton1"), Qt::LeftButton);
        });
        QTest::mouseClick(w->findChild<QPushButton*>("axButton1"), Qt::LeftButton);
        return esito;
    }

    // Checks the state shared by a complete, empty, stopped or out-of-memory development:
    // reductions cleared, list emptied, both windows unloaded, menu usable, system marked unsaved.
    // Callers pass the two panel texts that depend on the count.
    void statoDopo(const char* condizionate, const char* costo)
    {
        EXPECT_EQ(w->testoPannello(2), condizionate);
        EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
        EXPECT_EQ(w->testoPannello(4), costo);
        EXPECT_FALSE(Forms::loaded<Form2>());
        EXPECT_FALSE(Forms::loaded<Form5>());
        EXPECT_TRUE(w->findChild<QMenu*>("Calcola")->menuAction()->isEnabled());
        EXPECT_FALSE(sistema.SistemaSalvato);
        EXPECT_FALSE(sistema.SviluppoNonAggiornato);
        EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
        // The storage is cut to the columns kept: a development stopped at 5,000 of 15,504 has
        // 5,000 here.
        EXPECT_EQ(sistema.ColonneCondizionate.colonne(), sistema.NumCondizionate);
        EXPECT_EQ(w->findChild<QTableView*>("MSFlexGrid1")->model()->rowCount(), 0);
        EXPECT_EQ(w->findChild<QLabel*>("ListaCol")->text(), "0");
    }

    // A system in memory that a development replaces.
    void sistemaPrecedente()
    {
        // Nonzero sizes, a reduction name and a raised flag, so that the zero and "Nessuna" checks
        // of statoDopo prove a reset, and the refusal test can see that nothing was touched.
        sistema.ColonneRidotte.ridimensiona(2);
        sistema.ColonneAccorpate.ridimensiona(1);
        sistema.TipoRiduzione = "N-2 (3 punti), al 100%";
        sistema.SviluppoNonAggiornato = true;
        std::vector<int16_t> righe(3 * 6, 1);
        w->modelloColonne->imposta(righe, 6, 2);
        w->findChild<QLabel*>("ListaCol")->setText("2");
    }

    frmOwnMnu* w = nullptr;

private:
    std::function<void(InsiemeColonne&, int32_t)> dimensionaOriginale_;
};

}  // namespace

TEST_F(ComandoSviluppo, QuattroNumeriSoloIlMessaggio)
{
    // Four numbers are one short of a column. The saved flag, the count and one stored column get
    // values that a development would change, so their survival shows the guard returned before
    // touching the system.
    scegli(1, 4);
    sistema.SistemaSalvato = true;
    sistema.NumCondizionate = 1;
    sistema.ColonneCondizionate.ridimensiona(1);
    const QString p2 = w->testoPannello(2);
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(w->findChild<QPushButton*>("axButton1"), Qt::LeftButton);
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, "Impostare un pronostico");
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    }
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.NumCondizionate, 1);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 1);
    EXPECT_EQ(w->testoPannello(2), p2);
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_FALSE(Forms::loaded<Form5>());
}

TEST_F(ComandoSviluppo, CinqueNumeriSenzaCondizioni)
{
    // Five numbers give one column, C(5,5) = 1, at a price of 12,500 ten-thousandths, that is
    // 1,25.
    scegli(11, 15);
    sistemaPrecedente();
    scriviCostoColonna(Currency::daDecimillesimi(12500));
    sistema.CostoColonna = Currency::daDecimillesimi(12500);
    // The win percentages belong to the previous system: Form9 goes once the progress
    // window is up.
    std::vector<bool> form9ConForm2;
    // Records at each call whether Form2 is visible. Comparing with a vector holding a single true
    // checks two things: one call, made while Form2 was up.
    servizi::ScaricaForm9 = [&form9ConForm2] { form9ConForm2.push_back(Form2Visibile()); };

    ui::Copione copione;
    const auto esito = sviluppa(copione);
    // Cleared before the first ASSERT that can leave the test, since the lambda refers to a local
    // vector.
    servizi::ScaricaForm9 = nullptr;
    EXPECT_EQ(form9ConForm2, std::vector<bool>{true});
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->integrali, "1");
    EXPECT_EQ(esito->condizionate, "1");
    EXPECT_EQ(esito->ridotte, "0");
    EXPECT_EQ(esito->perCondizionate, "1: 1");
    EXPECT_EQ(esito->percRidotte, "0:0");
    statoDopo("Condizionate:  1", "Costo Sistema (€): 1,25");
    ASSERT_EQ(sistema.NumCondizionate, 1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(sistema.ColonneCondizionate(k, 1), 10 + k);
}

TEST_F(ComandoSviluppo, IlMenuSviluppoFaLoStesso)
{
    // Seven numbers give C(7,5) = 21 columns, and at a price of 1 the cost is 21,00.
    scegli(1, 7);
    ui::Copione copione;
    std::optional<QString> condizionate;
    copione.modale([&](QWidget& f) {
        condizionate = f.findChild<QLabel*>("lblCondizionate")->text();
        QTest::mouseClick(f.findChild<QPushButton*>("axButton1"), Qt::LeftButton);
    });
    w->findChild<QAction*>("Sviluppo")->trigger();
    EXPECT_EQ(condizionate, "21");
    statoDopo("Condizionate:  21", "Costo Sistema (€): 21,00");
}

TEST_F(ComandoSviluppo, TutteRifiutate)
{
    scegli(1, 5);  // one column, sum 15
    Form3& f3 = Forms::get<Form3>();
    // The accepted sums run from 16 to 20, so the single column, whose sum is 15, falls just
    // below.
    f3.txtSomma[0]->setText("16");
    f3.txtSomma[1]->setText("20");
    f3.chkAttivo[5]->setChecked(true);

    ui::Copione copione;
    const auto esito = sviluppa(copione);
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->integrali, "1");
    EXPECT_EQ(esito->condizionate, "0");
    EXPECT_EQ(esito->perCondizionate, "0:0");
    EXPECT_EQ(esito->percRidotte, "0:0");
    // chkAttivo counts from 0 and CondizioneAttiva from 1, so box 5 is condition 6. The test never
    // confirms the editor: the development itself takes over the editor's contents.
    EXPECT_TRUE(sistema.CondizioneAttiva[6]);
    statoDopo("Condizionate:  0", "Costo Sistema (€): 0,00");  // the count made, 0, priced
    EXPECT_EQ(sistema.NumCondizionate, 0);
}

TEST_F(ComandoSviluppo, InterrottoAlPrimoPuntoDiAvanzamento)
{
    scegli(1, 20);  // 15,504 columns
    // The stop button is pressed as soon as the job lets events run.
    QTimer::singleShot(0, [] {
        // If Form2 is not loaded when the timer fires, nothing is pressed and the development runs
        // to the end, failing the counts below.
        if (Form2* f = Forms::instance<Form2>()) QTest::mouseClick(f->axButton1, Qt::LeftButton);
    });
    ui::Copione copione;
    // Queued before sviluppa adds its handler, because the confirmation comes before the outcome
    // window.
    copione.rispondi(ui::Risposta::Si);
    const auto esito = sviluppa(copione);
    ASSERT_TRUE(esito);
    EXPECT_EQ(copione.messaggi(), QStringList{"Interrompere l'elaborazione?"});
    EXPECT_EQ(esito->integrali, "15.504");
    EXPECT_EQ(esito->condizionate, "5.000");
    // 15,504 / 5,000 is about 3.1, shown as 3; with no conditioned column the text is "0:0".
    EXPECT_EQ(esito->perCondizionate, "1: 3");
    EXPECT_TRUE(sistema.Interrompi);
    EXPECT_EQ(sistema.NumCondizionate, 5000);
    statoDopo("Condizionate:  5.000", "Costo Sistema (€): 5.000,00");
    // The first columns of the enumeration, the last one kept.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(sistema.ColonneCondizionate(k, 1), k);
}

TEST_F(ComandoSviluppo, MemoriaNegata)
{
    scegli(1, 10);
    // Replaces the step that sizes the conditioned columns with one that fails as an exhausted
    // heap would. The development must catch it, report it and still show the outcome with a count
    // of 0.
    DimensionaCondizionate = [](InsiemeColonne&, int32_t) { throw std::bad_alloc(); };
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    const auto esito = sviluppa(copione);
    ASSERT_TRUE(esito);
    ASSERT_EQ(copione.mostrati().size(), 2u);
    EXPECT_EQ(copione.mostrati()[0].testo, "Memoria esaurita.");
    EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(esito->integrali, "252");
    EXPECT_EQ(esito->condizionate, "0");
    EXPECT_EQ(esito->perCondizionate, "0:0");
    EXPECT_EQ(sistema.NumCondizionate, 0);
    statoDopo("Condizionate:  0", "Costo Sistema (€): 0,00");  // the count made, 0, priced
}

TEST_F(ComandoSviluppo, NienteMentreForm2EVisibile)
{
    scegli(1, 6);
    sistema.SistemaSalvato = true;
    // With Form2 visible the press must be ignored. No script is set up because no window may
    // open.
    Forms::get<Form2>().show();
    QTest::mouseClick(w->findChild<QPushButton*>("axButton1"), Qt::LeftButton);
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_FALSE(Forms::loaded<Form5>());
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  0");
}

TEST_F(ComandoSviluppo, CommitRifiutatoLasciaIlSistema)
{
    struct Caso {
        int attiva;           // the chkAttivo box ticked
        const char* casella;  // the box with a bad value
        const char* testo;
        const char* messaggio;
    };
    // A text that is no number, a negative number and zero: the last two show that the column
    // count must be at least 1.
    const Caso casi[] = {{14, "txtUltimeEstrazioni", "abc", "Valore non valido nella scheda Rit/Frq."},
                         {12, "txtNcolonne", "-1", "Valore non valido nella scheda Punti su colonne."},
                         {12, "txtNcolonne", "0", "Valore non valido nella scheda Punti su colonne."}};
    scegli(1, 6);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        // A fresh editor for each case: the ticks and bad text of the previous one would otherwise
        // still be there and could raise its message instead.
        Forms::unload<Form3>();
        sistemaPrecedente();
        sistema.SistemaSalvato = true;
        Form3& f3 = Forms::get<Form3>();
        f3.chkAttivo[static_cast<size_t>(c.attiva)]->setChecked(true);
        f3.findChild<QLineEdit*>(c.casella)->setText(c.testo);
        int form9 = 0;
        servizi::ScaricaForm9 = [&form9] { ++form9; };
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(w->findChild<QPushButton*>("axButton1"), Qt::LeftButton);
        servizi::ScaricaForm9 = nullptr;
        EXPECT_EQ(copione.messaggi(), QStringList{c.messaggio});
        // A refused commit leaves the previous system in force, so the window with its percentages
        // must not be unloaded.
        EXPECT_EQ(form9, 0);
        EXPECT_TRUE(sistema.SistemaSalvato);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 2);
        EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
        EXPECT_EQ(w->findChild<QLabel*>("ListaCol")->text(), "2");
        EXPECT_FALSE(Forms::loaded<Form2>());
        EXPECT_TRUE(w->findChild<QMenu*>("Calcola")->menuAction()->isEnabled());
    }
}

TEST(RifilaCondizionate, RestituisceLoSpazioGrande)
{
    // 1,000 columns take 6,000 values, six each. Keeping 10 must move them to a smaller block,
    // hence the capacity check; the 7 sits in the last kept column to show that the copy reaches
    // the end.
    InsiemeColonne c;
    c.ridimensiona(1000);
    c(1, 10) = 7;
    RifilaCondizionate(c, 10);
    EXPECT_EQ(c.colonne(), 10);
    EXPECT_EQ(c(1, 10), 7);
    EXPECT_LT(c.dati().capacity(), 1000u * 6);

    InsiemeColonne d;
    d.ridimensiona(1000);
    const auto capacita = d.dati().capacity();
    // Same address and same capacity after the trim prove there was no reallocation when 900 of
    // 1,000 columns stay.
    const int16_t* prima = d.dati().data();
    RifilaCondizionate(d, 900);  // most of it kept: trimmed in place
    EXPECT_EQ(d.colonne(), 900);
    EXPECT_EQ(d.dati().data(), prima);
    EXPECT_EQ(d.dati().capacity(), capacita);
}
