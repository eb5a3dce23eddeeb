// Form19 "Sviluppo ridotto": the choice of t and of the reduction type, the three
// engine steps under Form2, the outcome, and the stop in any step.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/form2.h"
#include "common/forms.h"
#include "reductions/form19.h"
#include "reductions/motore_riduzioni.h"

namespace {

using Col = test_colonne::Colonna;

// Drives the dialog end to end: a test sets the forecast, picks an item and the box through
// scegli, queues the expected windows in a ui::Copione, clicks axButton1, then reads sistema, the
// panels of principale_ and the outcome. The click returns only after the steps and the outcome
// window are over, so the script must be ready beforehand. The engine is reached through the
// replaceable functions of motoreRiduzioni(), which the tests wrap or swap to watch a step or make
// it fail.
class Form19Test : public AmbienteRiduzioni {
protected:
    // The forecast 1..n with no system developed.
    static void pronostico(int n) { test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(n)); }

    // Sets both controls explicitly, so a test never depends on what the dialog shows at load. The
    // returned reference serves for the click; after a run the form is no longer loaded, so it
    // must not be used again.
    static Form19& scegli(int indice, bool nonAl100)
    {
        Form19& f = Forms::get<Form19>();
        f.Combo1->setCurrentIndex(indice);
        f.Check1->setChecked(nonAl100);
        return f;
    }

    static std::vector<Col> ridotte() { return test_colonne::leggi(sistema.ColonneRidotte); }
};

struct CasoT {
    int indice;
    bool nonAl100;
    // Equals indice + 2, less one when nonAl100 is set: item 2 gives 4 at 100% and 3 otherwise.
    // The points named in tipo do not follow that subtraction and stay at indice + 2.
    int t;
    const char* tipo;
};

class Form19Tabella : public Form19Test, public ::testing::WithParamInterface<CasoT> {};

// Each item and box: the size t handed to the engine steps (t, t, then 5), the type
// written before the first step, Form2 shown with its counters hidden and the dialog gone.
TEST_P(Form19Tabella, DimensioneETipo)
{
    const CasoT c = GetParam();
    pronostico(8);
    // A snapshot of what held at the start of one engine step. It has to be taken during the run,
    // because Form2 is gone and the type already final by the time click() returns.
    struct Passo {
        std::string cosa;
        int k;
        std::string tipo;
        bool form19, form2Visibile, contatoriNascosti;
    };
    std::vector<Passo> passi;
    MotoreRiduzioni& m = motoreRiduzioni();
    // Forms::instance gives a pointer that is tested before use, so a missing Form2 is recorded as
    // false instead of crashing the step. isHidden() reflects each label's own state, not its
    // parent's, so it shows that the counters were hidden individually while Form2 was visible.
    auto registra = [&passi](const char* cosa, int k) {
        Form2* f2 = Forms::instance<Form2>();
        passi.push_back({cosa, k, sistema.TipoRiduzione, Forms::loaded<Form19>(), f2 && f2->isVisible(),
                         f2 && f2->lblEsaminate->isHidden() && f2->Label3->isHidden()});
    };
    // The init capture copies the current function before the assignment replaces it; calling
    // m.generaCombinazioni from inside the lambda would recurse without end. Recording comes
    // before the real call, so the state seen is the one the step starts from. This wrapper
    // catches both the first and the third step.
    m.generaCombinazioni = [registra, vero = m.generaCombinazioni](Sistema& s, int k, Progresso& p) {
        registra("GeneraCombinazioni", k);
        return vero(s, k, p);
    };
    m.sviluppaRidotto = [registra, vero = m.sviluppaRidotto](Sistema& s, int t, Progresso& p) {
        registra("SviluppaRidotto", t);
        return vero(s, t, p);
    };

    Form19& f = scegli(c.indice, c.nonAl100);
    EXPECT_EQ(f.dimensione(), c.t);
    ui::Copione copione;
    EsitoMostrato esito;
    copione.modale(leggiEsito(esito));
    f.axButton1->click();

    // A fatal check, since the indexing below would run past the end of passi if a step were
    // missing.
    ASSERT_EQ(passi.size(), 3u);
    EXPECT_EQ(passi[0].cosa, "GeneraCombinazioni");
    EXPECT_EQ(passi[0].k, c.t);
    EXPECT_EQ(passi[1].cosa, "SviluppaRidotto");
    EXPECT_EQ(passi[1].k, c.t);
    EXPECT_EQ(passi[2].cosa, "GeneraCombinazioni");
    EXPECT_EQ(passi[2].k, 5);
    for (const Passo& p : passi) {
        EXPECT_EQ(p.tipo, c.tipo);
        EXPECT_FALSE(p.form19);
        EXPECT_TRUE(p.form2Visibile);
        EXPECT_TRUE(p.contatoriNascosti);
    }
    EXPECT_EQ(sistema.TipoRiduzione, c.tipo);
    // The static helper must give the same text as the run wrote, so the two cannot drift apart.
    EXPECT_EQ(Form19::TestoTipoRiduzione(c.indice, c.nonAl100), c.tipo);
    // After any run the conditioned columns are the integral development.
    EXPECT_EQ(esito.integrali, QStringLiteral("56"));
    // Eight numbers taken five at a time give 56 columns, and 56 over 56 is the ratio 1: 1.
    EXPECT_EQ(esito.condizionate, QStringLiteral("56"));
    EXPECT_EQ(esito.perCondizionate, QStringLiteral("1: 1"));
    EXPECT_FALSE(Forms::loaded<Form2>());
}

INSTANTIATE_TEST_SUITE_P(, Form19Tabella,
                         ::testing::Values(CasoT{0, false, 2, "N-3 (2 punti), al 100%"},
                                           CasoT{0, true, 1, "N-3 (2 punti), non al 100%"},
                                           CasoT{1, false, 3, "N-2 (3 punti), al 100%"},
                                           CasoT{1, true, 2, "N-2 (3 punti), non al 100%"},
                                           CasoT{2, false, 4, "N-1 (4 punti), al 100%"},
                                           CasoT{2, true, 3, "N-1 (4 punti), non al 100%"}));

TEST_F(Form19Test, IlCaricamentoSceglieGaranzia2)
{
    Form19& f = Forms::get<Form19>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sviluppo ridotto"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("Garanzia 2"));
    // Three items keep the indices 0 to 2 used by the table valid.
    EXPECT_EQ(f.Combo1->count(), 3);
    EXPECT_FALSE(f.Check1->isChecked());
}

// Forecast 1..7, "Garanzia 2" at 100%: three reduced columns over the 21 integral ones.
TEST_F(Form19Test, Pronostico7Garanzia2)
{
    pronostico(7);
    // These leftovers are given non-default values on purpose: the checks at the end could not
    // tell a reset from a field nobody touched.
    sistema.ColonneAccorpate.ridimensiona(2);
    sistema.SistemaSalvato = true;
    sistema.Interrompi = true;  // left by an earlier stop
    ui::Copione copione;
    EsitoMostrato esito;
    copione.modale(leggiEsito(esito));
    scegli(0, false).axButton1->click();

    // Every pair of 1..7 lies in at least one column: with 1 fixed, the couples 2-3, 4-5 and 6-7
    // are joined two at a time, so 2 and 6 meet in the second column, 4 and 6 in the third. The
    // comparison also fixes the order of the columns.
    EXPECT_EQ(ridotte(), (std::vector<Col>{{1, 2, 3, 4, 5}, {1, 2, 3, 6, 7}, {1, 4, 5, 6, 7}}));
    EXPECT_EQ(sistema.NumCondizionate, 21);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 21);
    EXPECT_EQ(principale_.pannelli[2], QStringLiteral("Condizionate:  21"));
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  3"));
    EXPECT_EQ(principale_.pannelli[4], QStringLiteral("Costo Sistema (€): 4,50"));
    EXPECT_EQ(esito.integrali, QStringLiteral("21"));
    EXPECT_EQ(esito.condizionate, QStringLiteral("21"));
    EXPECT_EQ(esito.ridotte, QStringLiteral("3"));
    EXPECT_EQ(esito.perCondizionate, QStringLiteral("1: 1"));
    // 21 conditioned columns over 3 reduced ones give 1: 7.
    EXPECT_EQ(esito.percRidotte, QStringLiteral("1: 7"));
    // Before the run: the old system's state went.
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.Interrompi);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(form9Scaricata, 1);
    // A lower bound, because clearing the lists more than once is acceptable.
    EXPECT_GE(principale_.listeSvuotate, 1);
    EXPECT_FALSE(Forms::loaded<Form19>());
}

// A stop in any of the three steps: no conditioned and no reduced columns, the zero
// texts, no outcome window; the reduction type keeps its new text.
TEST_F(Form19Test, InterruzioneInOgniPasso)
{
    for (int passo = 1; passo <= 3; ++passo) {
        SCOPED_TRACE(passo);
        pronostico(9);
        // Put back on each pass: the previous one left the new text behind, which would satisfy
        // the check below even if this run wrote nothing.
        sistema.TipoRiduzione = "Nessuna";
        int chiamata = 0;
        MotoreRiduzioni& m = motoreRiduzioni();
        // Wraps either engine function, with one call counter shared by both wrappers, so passo
        // counts steps across the whole run: 1 and 3 are generaCombinazioni, 2 is sviluppaRidotto.
        // The real step runs first, so the stop arrives when its columns have already been
        // produced and must be discarded.
        auto ferma = [&chiamata, passo](auto vero) {
            return [&chiamata, passo, vero](Sistema& s, int k, Progresso& p) {
                const Risultato r = vero(s, k, p);
                if (++chiamata != passo) return r;
                s.Interrompi = true;  // the stop button pressed at the step's last report
                return Risultato::interrotto();
            };
        };
        // Copied before the two assignments, both to supply the real functions and to restore the
        // engine at the end of the pass.
        const MotoreRiduzioni vero = m;
        m.generaCombinazioni = ferma(vero.generaCombinazioni);
        m.sviluppaRidotto = ferma(vero.sviluppaRidotto);

        ui::Copione copione;  // no outcome window
        scegli(1, true).axButton1->click();

        // The count stops at the interrupted step, which proves that no later step was started.
        EXPECT_EQ(chiamata, passo);
        EXPECT_EQ(sistema.NumCondizionate, 0);
        EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 0);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(principale_.pannelli[2], QStringLiteral("Condizionate:  0"));
        EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  0"));
        EXPECT_EQ(principale_.pannelli[4], QStringLiteral("Costo Sistema (€):  0"));
        EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), non al 100%");
        EXPECT_FALSE(Forms::loaded<Form2>());
        EXPECT_FALSE(principale_.attesa);
        // Without this the next pass would wrap the old wrappers, which hold a reference to a
        // chiamata that no longer exists.
        m = vero;
    }
}

// Out of memory in a step: "Memoria esaurita.", then the stop path.
TEST_F(Form19Test, MemoriaEsauritaPoiPercorsoInterruzione)
{
    pronostico(9);
    // Only the second step is replaced, so the first one really runs and its work has to be
    // dropped.
    motoreRiduzioni().sviluppaRidotto = [](Sistema&, int, Progresso&) { return Risultato::memoriaEsaurita(); };
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    scegli(0, false).axButton1->click();
    // A single entry means the message was shown and no outcome window followed it.
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Memoria esaurita."));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  0"));
    EXPECT_FALSE(Forms::loaded<Form2>());
}

TEST_F(Form19Test, AnnullaNonCambiaNulla)
{
    sistemaIntegrale(7);
    ridotteDalleCondizionate(sistema, 2);
    sistema.TipoRiduzione = "Nessuna";
    sistema.SistemaSalvato = true;
    // A full copy taken after the set-up, with reduced columns present, so that any clearing done
    // by the cancel button would show in the comparisons.
    const Sistema prima = sistema;
    Forms::get<Form19>().axButton2->click();
    EXPECT_FALSE(Forms::loaded<Form19>());
    EXPECT_EQ(sistema.ColonneRidotte, prima.ColonneRidotte);
    EXPECT_EQ(sistema.NumCondizionate, prima.NumCondizionate);
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_TRUE(sistema.SistemaSalvato);
    // A completed run unloads Form9 once; cancelling must not do so.
    EXPECT_EQ(form9Scaricata, 0);
}

}  // namespace
