// The commands that run engine jobs from the main window: the toolbar's direct
// reductions "n-1", "n-2", "n-3", Accorpa and Disaccorpa, the presets of the reduction
// dialog and the guarantee completion.
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <bit>

#include "common/archivio.h"
#include "common/form2.h"
#include "common/testo.h"
#include "common/servizi.h"
#include "reductions/form4.h"
#include "reductions/motore_riduzioni.h"
#include "supporto_comandi.h"

namespace {

// Runs the reduction, merge and completion jobs through the toolbar, the menus and the reduction
// dialog, then checks the global sistema, the status panels and the figures shown in the result
// window. A test first develops a system, then queues its dialog answers in a ui::Copione and only
// then triggers the command, since the windows are answered while the command runs. Actions meant
// for the middle of a job are posted to the event loop just before it starts. Coverage is verified
// apart from the engine, by turning columns into bit masks and counting shared numbers.
uint64_t maschera(const int16_t* col, int quanti)
{
    uint64_t m = 0;
    // Columns read back from sistema are indexed from 1, so element 0 is skipped. The column 1 2 3
    // 4 5 sets bits 1 to 5, giving 62. The shifted one must be 64 bits wide because a plain int
    // could not hold the higher numbers, and numbers must stay below 64.
    for (int p = 1; p <= quanti; ++p) m |= uint64_t{1} << col[p];
    return m;
}

// Every conditioned column shares at least g numbers with some reduced column.
bool garantito(int g)
{
    // The reduced masks are built once, because every conditioned column is compared with them.
    std::vector<uint64_t> ridotte;
    for (int32_t r = 1; r <= sistema.ColonneRidotte.colonne(); ++r)
        ridotte.push_back(maschera(sistema.ColonneRidotte.colonna(r), 5));
    for (int32_t c = 1; c <= sistema.NumCondizionate; ++c) {
        const uint64_t m = maschera(sistema.ColonneCondizionate.colonna(c), 5);
        bool coperta = false;
        // For example 1 2 3 4 5 and 1 2 3 4 6 share four bits, which is enough for g = 4 but not
        // for g = 5.
        for (uint64_t r : ridotte) coperta = coperta || std::popcount(m & r) >= g;
        // With no reduced columns the first conditioned column already fails. With no conditioned
        // columns the loop never runs and the answer is true, so a caller has to make sure that
        // there are some.
        if (!coperta) return false;
    }
    return true;
}

// Runs `azione` at the first progress point of the job about to start (the first time
// the job lets events run).
void alPrimoAvanzamento(std::function<void()> azione)
{
    // A zero timer fires as soon as events are next processed. Call this after the setup and right
    // before the command, or the action may run before the job exists. Locals captured by
    // reference must still be alive when it fires.
    QTimer::singleShot(0, std::move(azione));
}

// Presses the progress window's stop button and confirms.
void premiStop()
{
    // Form2 must be loaded by now, so this works only from inside a running job, through
    // alPrimoAvanzamento.
    Form2* f2 = Forms::instance<Form2>();
    ASSERT_NE(f2, nullptr);
    ui::Copione conferma;
    // The Yes is queued before the click because the confirmation opens during the click itself.
    // This script is nested inside the one the test already has in place for the result window.
    conferma.rispondi(ui::Risposta::Si);
    QTest::mouseClick(f2->axButton1, Qt::LeftButton);
}

// The helpers leave sistema in the two shapes the jobs need: the full integral system, and the
// same system one column short, which Accorpa does not refuse.
class Lavori : public ComandiTest {
protected:
    // Ten numbers developed without conditions: the 252 integral columns.
    void dieciNumeri()
    {
        scegli(1, 10);
        sviluppa();
        ASSERT_EQ(sistema.NumCondizionate, 252);
    }
    // Drops the last conditioned column, as a deletion would.
    void togliUltima()
    {
        // The count and the storage must shrink together; the resize uses the count already
        // lowered. A count above the stored columns makes the engine fail, as a later test does on
        // purpose.
        --sistema.NumCondizionate;
        sistema.ColonneCondizionate.ridimensiona(sistema.NumCondizionate);
    }
};

}  // namespace

// --- "n-1", "n-2", "n-3" ---------------------------------------------------------------

TEST_F(Lavori, RiduciN1DallaToolbar)
{
    dieciNumeri();
    // 15000 ten-thousandths are 1.50 per column, so 40 reduced columns would cost 60.00. A price
    // other than 1 shows that panel 4 multiplies by it.
    sistema.CostoColonna = Currency::daDecimillesimi(15000);
    // These values are planted to differ from what the job should leave: the window of 7 must
    // survive, while the guarantee flag must become true and the saved and calculated flags false.
    sistema.FinestraCompressione = 7;
    sistema.Garanzia100 = false;
    sistema.SistemaSalvato = true;
    sistema.PercentualiCalcolate = true;
    sistema.NumEsaminate = 99;
    // A leftover merged row, which the reduction has to clear.
    const int16_t riga[6] = {1, 2, 3, 4, 5, 6};
    sistema.ColonneAccorpate.aggiungi(riga, 6);
    bool form9Scaricata = false;
    // The original hook is kept and put back after the job, because the replacement refers to a
    // local of this test and must not outlive it.
    auto scarica = servizi::ScaricaForm9;
    servizi::ScaricaForm9 = [&form9Scaricata] { form9Scaricata = true; };

    // The starting values are ones the checks reject, so the test also fails if the posted action
    // never runs.
    int massimo = -1;
    bool visibile = false, clessidre = false;
    alPrimoAvanzamento([&] {
        Form2* f2 = Forms::instance<Form2>();
        visibile = f2 && f2->isVisible();
        massimo = f2 ? f2->AXProgress1->maximum() : -1;
        // The hourglass on both windows while the job runs.
        clessidre = f2 && f2->cursor().shape() == Qt::WaitCursor && w->cursor().shape() == Qt::WaitCursor;
    });
    std::optional<EsitoMostrato> esito;
    {
        // The script lives only in this block, around the key press; the checks come after it has
        // gone.
        ui::Copione copione;
        leggiEsito(copione, esito);
        tasto("n-1");
    }
    servizi::ScaricaForm9 = scarica;

    EXPECT_TRUE(visibile);
    EXPECT_TRUE(clessidre);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // Twice the 252 conditioned columns.
    EXPECT_EQ(massimo, 504);
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
    EXPECT_TRUE(sistema.Garanzia100);
    EXPECT_EQ(sistema.FinestraCompressione, 7);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    EXPECT_TRUE(form9Scaricata);
    // The number of reduced columns is read rather than fixed, so another valid reduction still
    // passes. What counts is that some columns were dropped and that the coverage holds.
    const int32_t m = sistema.ColonneRidotte.colonne();
    ASSERT_GT(m, 0);
    ASSERT_LT(m, 252);
    EXPECT_TRUE(garantito(4));
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  " + QString::number(m));
    EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€): " + formattaQ(Currency::daDecimillesimi(15000) * m, "##,##0.00"));
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->integrali, "252");
    EXPECT_EQ(esito->condizionate, "252");
    EXPECT_EQ(esito->ridotte, QString::number(m));
    EXPECT_EQ(esito->perCondizionate, "1: 1");
    // Integer division, so 252 columns reduced to 50 would show "1: 5". The merge test expects two
    // decimals instead.
    EXPECT_EQ(esito->percRidotte, "1: " + QString::number(252 / m));
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_TRUE(w->findChild<QMenu*>("Calcola")->menuAction()->isEnabled());
}

TEST_F(Lavori, RiduciN2EN3GarantisconoIlLoroLivello)
{
    dieciNumeri();
    // A column has 5 numbers, so "n-2" guarantees 5 - 2 = 3 and "n-3" guarantees 2. The second
    // pass starts with the reduced columns of the first still in memory, but the coverage is
    // measured against the same 252 conditioned ones.
    for (const auto& [chiave, g, tipo] : {std::tuple{"n-2", 3, "N-2 (3 punti), al 100%"},
                                          std::tuple{"n-3", 2, "N-3 (2 punti), al 100%"}}) {
        std::optional<EsitoMostrato> esito;
        {
            ui::Copione copione;
            leggiEsito(copione, esito);
            tasto(chiave);
        }
        EXPECT_EQ(sistema.TipoRiduzione, tipo);
        EXPECT_TRUE(garantito(g)) << chiave;
        EXPECT_GT(sistema.ColonneRidotte.colonne(), 0);
    }
}

TEST_F(Lavori, RiduciN1InterrottoNonLasciaRidotte)
{
    dieciNumeri();
    // At one euro per column the cost panel reads as a column count, so the 252,00 expected below
    // shows that the conditioned columns are being charged.
    sistema.CostoColonna = Currency::daIntero(1);
    // Posted before the key press, so the stop arrives while the reduction is running.
    alPrimoAvanzamento(premiStop);
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        leggiEsito(copione, esito);
        tasto("n-1");
    }
    // A stopped reduction keeps no partial result.
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    // The reduction type stays as set, even after a stop.
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    // The system still plays its 252 conditioned columns, and costs them.
    EXPECT_EQ(sistema.NumCondizionate, 252);
    EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€): 252,00");
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->ridotte, "0");
    // With no reduced columns there is nothing to divide by, so the ratio falls back to zeros. The
    // reduction writes a space after the colon here; the merge does not.
    EXPECT_EQ(esito->percRidotte, "0: 0");
    EXPECT_FALSE(Forms::loaded<Form2>());
}

TEST_F(Lavori, RiduciN1ColonnaNonValidaMostraLErrore)
{
    dieciNumeri();
    // A count above the columns in memory makes the engine fail (no development does that).
    sistema.NumCondizionate = sistema.ColonneCondizionate.colonne() + 1;
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        // The order of the two steps matters: the error box is answered first, and the result
        // window still opens after the failure.
        copione.rispondi(ui::Risposta::Ok);
        leggiEsito(copione, esito);
        tasto("n-1");
        ASSERT_GE(copione.mostrati().size(), 1u);
        // Only the fixed beginning is compared, since the rest of the text depends on the error.
        EXPECT_TRUE(copione.mostrati()[0].testo.startsWith("Si è verificato l'errore seguente: "));
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    }
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->percRidotte, "0: 0");
}

// --- Accorpa / Disaccorpa --------------------------------------------------------------

TEST_F(Lavori, AccorpaEDisaccorpaDaMenuEToolbar)
{
    dieciNumeri();
    // With all 252 columns Accorpa would refuse, as they merge into a single row of ten numbers.
    // One column fewer lets the job run.
    togliUltima();
    // The panels as a deletion of the last column leaves them.
    w->scriviPannello(2, "Condizionate:  251");
    // Kept for later: merging and unmerging regroup the same 251 columns, so the cost must read
    // the same after both.
    const QString costo = "Costo Sistema (€): " + formattaQ(sistema.CostoColonna * int64_t{251}, "##,##0.00");
    w->scriviPannello(4, costo);
    sistema.SistemaSalvato = true;

    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        leggiEsito(copione, esito);
        tasto("accorpa");
    }
    const int32_t k = sistema.ColonneAccorpate.colonne();
    // At least one row, yet fewer rows than columns: the merge must really have joined something.
    ASSERT_GT(k, 0);
    ASSERT_LT(k, 251);
    EXPECT_EQ(w->testoPannello(3), "Accorpate:  " + formattaQ(k, "##,##0"));
    EXPECT_EQ(w->testoPannello(4), costo);
    EXPECT_FALSE(sistema.SistemaSalvato);  // the merged rows changed the system
    EXPECT_EQ(sistema.NumCondizionate, 251);
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->integrali, "252");
    EXPECT_EQ(esito->condizionate, "251");
    // The result window shows the merged rows in the field used for reduced columns; the caption
    // checks below confirm that the labels change to match.
    EXPECT_EQ(esito->ridotte, formattaQ(k, "##,##0"));
    EXPECT_EQ(esito->perCondizionate, "1: 1");
    // 251.0 forces a floating-point division: 50 rows would give 5.02, where the reduction test
    // would show a whole number.
    EXPECT_EQ(esito->percRidotte, "1:" + formattaQ(251.0 / k, "##0.00"));
    EXPECT_EQ(esito->label5, "Colonne accorpate:");
    EXPECT_EQ(esito->frame2, "Accorpate/Condizionate");
    EXPECT_FALSE(Forms::loaded<Form2>());

    // A second Accorpa refuses.
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        // This goes through the menu, while the first merge came from the toolbar, so both routes
        // are exercised.
        voce("Accorpa")->trigger();
        EXPECT_EQ(copione.messaggi(), QStringList{"Il sistema in memoria è già stato accorpato!"});
    }
    // The refusal must leave the merged rows in place.
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), k);

    // Disaccorpa drops the rows; panel 4 stays.
    sistema.SistemaSalvato = true;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        voce("Disaccorpa")->trigger();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, "Le colonne del sistema sono state disaccorpate.");
        EXPECT_EQ(copione.mostrati()[0].titolo, "DISACCORPA");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
    }
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(w->testoPannello(4), costo);
    EXPECT_FALSE(sistema.SistemaSalvato);  // the merged rows changed the system
    EXPECT_EQ(sistema.NumCondizionate, 251);

    // From the toolbar, with nothing merged any more.
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        tasto("disaccorpa");
        EXPECT_EQ(copione.messaggi(), QStringList{"Il sistema in memoria non è un sistema accorpato!"});
    }
}

TEST_F(Lavori, AccorpaSenzaSviluppoMostraSoloGliIntegrali)
{
    // Seven numbers give 21 integral columns, and without a development there are no conditioned
    // ones. Accorpa does not refuse here, unlike on an empty forecast or on a complete integral
    // system: it opens the result window with zeros.
    scegli(1, 7);
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        leggiEsito(copione, esito);
        voce("Accorpa")->trigger();
    }
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->integrali, "21");
    EXPECT_EQ(esito->condizionate, "0");
    EXPECT_EQ(esito->ridotte, "0");
    EXPECT_EQ(esito->perCondizionate, "0:0");
    EXPECT_EQ(esito->percRidotte, "0:0");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
}

TEST_F(Lavori, AccorpaSenzaFusioniLasciaIlPannelloEScartaLeRighe)
{
    scegli(1, 7);
    // Two columns that nothing merges.
    sistema.ColonneCondizionate.svuota();
    // The two columns share only 3, 4 and 5. Arrays passed to aggiungi start at index 0, unlike
    // the columns read back by maschera.
    const int16_t a[5] = {1, 2, 3, 4, 5}, b[5] = {3, 4, 5, 6, 7};
    sistema.ColonneCondizionate.aggiungi(a, 5);
    sistema.ColonneCondizionate.aggiungi(b, 5);
    sistema.NumCondizionate = 2;
    w->scriviPannello(2, "Condizionate:  2");
    int32_t righeAperto = -1;
    {
        ui::Copione copione;
        // A callback of its own is needed here because the rows have to be counted while the
        // result window is still open; afterwards they are gone.
        copione.modale([&righeAperto](QWidget& f) {
            righeAperto = sistema.ColonneAccorpate.colonne();
            QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton);
        });
        tasto("accorpa");
    }
    // Two rows for two columns means nothing was joined. The rows exist while the result is on
    // show and are dropped once it closes, and panel 3 never switches to "Accorpate".
    EXPECT_EQ(righeAperto, 2);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
}

TEST_F(Lavori, AccorpaInterrottoRiportaZero)
{
    // 15,504 columns: the merge reports every 5000 rows.
    scegli(1, 20);
    sviluppa();
    // As in the other merge test, a full integral system would be refused before any job started.
    togliUltima();
    // Posted only after the development, which could otherwise let the action run too early, with
    // no merge to stop.
    alPrimoAvanzamento(premiStop);
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        leggiEsito(copione, esito);
        tasto("accorpa");
    }
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->ridotte, "0");
    EXPECT_EQ(esito->percRidotte, "0:0");
    EXPECT_FALSE(Forms::loaded<Form2>());
}

// --- the reduction dialog and the completion ------------------------------------------

namespace {

// The fields are compared together by the defaulted operator, so one assertion covers the whole
// dialog. PrintTo below makes a mismatch readable.
struct StatoForm4 {
    int g;
    bool metodo1, minima, media, massima, cento, compressioneVisibile;
    bool operator==(const StatoForm4&) const = default;
};

void PrintTo(const StatoForm4& s, std::ostream* os)
{
    *os << "g=" << s.g << " m1=" << s.metodo1 << " min/med/max=" << s.minima << s.media << s.massima
        << " cento=" << s.cento << " frame2=" << s.compressioneVisibile;
}

StatoForm4 statoDi(QWidget& f)
{
    auto* f4 = qobject_cast<Form4*>(&f);
    // A window of another type gives g = 0, which no expected state uses, so the comparison fails
    // instead of the cast crashing.
    if (!f4) return {};
    // The values are matched by position, so their order must follow the fields of the struct.
    // isVisibleTo tells whether Frame2 would show within the dialog, whatever the visibility of
    // the dialog itself.
    return StatoForm4{f4->garanzia(),         f4->Option4->isChecked(), f4->Option8->isChecked(),
                      f4->Option9->isChecked(), f4->Option10->isChecked(), f4->Check1->isChecked(),
                      f4->Frame2->isVisibleTo(f4)};
}

}  // namespace

TEST_F(Lavori, PresetAprononoIlDialogoCompilato)
{
    scegli(1, 7);
    sviluppa();
    // The expected g is one less than the number in the preset's name: "Garanzia5al90" selects 4.
    // In every row the 100% box and the compression frame are opposites, so the frame shows only
    // below 100%. At 100%, the first preset expects the middle level and the other two the
    // minimum.
    const struct {
        const char* voce;
        StatoForm4 atteso;
    } casi[] = {
        {"Garanzia5al100", {4, true, false, true, false, true, false}},
        {"Garanzia5al90", {4, true, false, true, false, false, true}},
        {"Garanzia5al60", {4, true, false, false, true, false, true}},
        {"Garanzia4al100", {3, true, true, false, false, true, false}},
        {"Garanzia4al90", {3, true, false, true, false, false, true}},
        {"Garanzia4al60", {3, true, false, false, true, false, true}},
        {"Garanzia3al100", {2, true, true, false, false, true, false}},
        {"Garanzia3al90", {2, true, false, true, false, false, true}},
        {"Garanzia3al60", {2, true, false, false, true, false, true}},
    };
    for (const auto& c : casi) {
        std::optional<StatoForm4> visto;
        {
            ui::Copione copione;
            // The callback only reads the dialog and starts no reduction, so every preset meets
            // the same developed system.
            copione.modale([&visto](QWidget& f) { visto = statoDi(f); });
            voce(c.voce)->trigger();
        }
        // Fatal, because visto is dereferenced next and stays empty if no dialog opened.
        ASSERT_TRUE(visto.has_value()) << c.voce;
        EXPECT_EQ(*visto, c.atteso) << c.voce;
        EXPECT_FALSE(Forms::loaded<Form4>()) << c.voce;
    }
    // The button RIDUZIONE: the dialog as designed, with no progress window left loaded.
    Forms::get<Form2>();
    std::optional<StatoForm4> visto;
    // Form2 is loaded on purpose just above and this starts as true, so a false at the end can
    // come only from the callback finding it unloaded.
    bool form2 = true;
    {
        ui::Copione copione;
        copione.modale([&visto, &form2](QWidget& f) {
            visto = statoDi(f);
            form2 = Forms::loaded<Form2>();
        });
        QTest::mouseClick(w->axButton[3], Qt::LeftButton);
    }
    ASSERT_TRUE(visto.has_value());
    EXPECT_FALSE(form2);
    // The outer parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(*visto, (StatoForm4{4, true, false, true, false, true, false}));
}

TEST_F(Lavori, PresetSenzaCondizionateNonApreIlDialogo)
{
    // Numbers are ticked but not developed, so there are no conditioned columns and the preset
    // must stop at the message.
    scegli(1, 7);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    voce("Garanzia4al100")->trigger();
    EXPECT_EQ(copione.messaggi(), QStringList{"Nessuna colonna condizionata in memoria."});
    EXPECT_FALSE(Forms::loaded<Form4>());
}

TEST_F(Lavori, CompletamentoDalMenuPortaLaGaranzia)
{
    dieciNumeri();
    {
        ui::Copione copione;
        std::optional<EsitoMostrato> esito;
        leggiEsito(copione, esito);
        // A reduction at the weakest of the toolbar levels, 2 numbers, leaves room for the
        // completion to improve on.
        tasto("n-3");
    }
    // Without this the test would prove nothing, since the guarantee could already be met before
    // the completion.
    ASSERT_FALSE(garantito(4));
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        leggiEsito(copione, esito);
        // As with the presets, the number in the name is one above the level reached:
        // "Garantisci5" brings the coverage to 4 numbers, recorded as "N-1 (4 punti)".
        voce("Garantisci5")->trigger();
    }
    ASSERT_TRUE(esito.has_value());
    EXPECT_TRUE(garantito(4));
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
}

// "Ultra" runs its pre-pass with Form2 loaded but hidden, and the job lets events run
// at its progress points: the main window must stay as inert as with Form2 on show.
TEST_F(Lavori, PrepassaggioUltraConForm2NascostaLaFinestraPrincipaleNonFaNulla)
{
    dieciNumeri();
    // A copy of the engine's entry points. The replacement calls it to do the real work, and it is
    // put back after the job because the lambda refers to locals of this test.
    const MotoreRiduzioni originale = motoreRiduzioni();
    bool nascosta = false, occupata = false, aperta = false;
    motoreRiduzioni().riduciSistema = [&](Sistema& s, int punti, int metodo, Progresso& p) {
        const Form2* f2 = Forms::instance<Form2>();
        nascosta = f2 && !f2->isVisible();
        // Despite its name, this must be true while Form2 is loaded but hidden; the assertions
        // expect both at the same moment.
        occupata = Form2Visibile();
        // Reports progress first, as a real job would, then tries the window in three ways: a
        // tick, a button command and a toolbar key. All of them must be ignored.
        p.avanza(0, 0, 0);
        QTest::mouseClick(w->chkPron[19], Qt::LeftButton);
        w->comandi->axButton_Click(1);
        tasto("n-1");
        aperta = restaAperta(*w);
        // The real reduction still runs, so the job ends normally and its result can be checked.
        return originale.riduciSistema(s, punti, metodo, p);
    };
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        leggiEsito(copione, esito);
        // The dialog is driven directly, without being shown. Method and compression must be
        // chosen before the start.
        Form4& f4 = Forms::get<Form4>();
        f4.ScegliMetodo(4);
        f4.ScegliCompressione(LivelloCompressione::Ultra);
        f4.AvviaRiduzione();
    }
    motoreRiduzioni() = originale;

    EXPECT_TRUE(nascosta);
    EXPECT_TRUE(occupata);
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(fine.empty());
    EXPECT_TRUE(archivioAperto());
    EXPECT_FALSE(w->chkPron[19]->isChecked());
    // Still the ten numbers ticked at the start; an accepted click on the extra box would have
    // changed the count.
    EXPECT_EQ(w->testoNumeri(), "10");
    EXPECT_EQ(sistema.NumCondizionate, 252);
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
    EXPECT_GT(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_TRUE(garantito(4));
    // Once the job is over the window must count as free again, or it would stay inert.
    EXPECT_FALSE(Form2Visibile());
}
