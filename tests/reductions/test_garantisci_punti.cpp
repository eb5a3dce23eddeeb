// The guarantee completion command of the menu Riduzione, and the shared report of a
// failed reduction.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ambiente_riduzioni.h"
#include "common/errore_riduzione.h"
#include "common/form2.h"
#include "core/formato.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"
#include "reductions/garantisci_punti.h"

namespace {

// Calls the command directly, without a dialog, on a system prepared in the global sistema, and
// reads the effects there and in the recorded panel writes.
class ComandoGarantisci : public AmbienteRiduzioni {
protected:
    // Runs the command with an outcome window that is read and closed.
    Risultato esegui(int g, EsitoMostrato& esito)
    {
        // For runs whose one window is the outcome. Tests that expect a question or an error
        // message script their own sequence.
        ui::Copione copione;
        copione.modale(leggiEsito(esito));
        return ComandoGarantisciPunti(g);
    }
};

}  // namespace

// Completes a partial reduction at each guarantee and checks the timing of the progress window,
// the texts written and the fields the command must leave as they were.
TEST_F(ComandoGarantisci, CompletaEScriveLEsito)
{
    for (int g : {4, 3, 2}) {
        SCOPED_TRACE(g);
        sistemaIntegrale(10);
        // Starts from three reduced columns, so the command has to add to an existing reduction.
        ridotteDalleCondizionate(sistema, 3);
        sistema.TipoRiduzione = "N-2 (3 punti), non al 100%";
        // This and the next two lines give values that differ from the expected end state or must
        // survive it: the saved flag must fall, 77 must stay, and the old stop request must be
        // cleared before the engine starts.
        sistema.SistemaSalvato = true;
        sistema.NumEsaminate = 77;
        sistema.Interrompi = true;
        const int16_t riga[7] = {1, 2, 3, 4, 5, 6, 7};
        sistema.ColonneAccorpate.svuota();
        sistema.ColonneAccorpate.aggiungi(riga, 7);
        // Both records are reset because the loop runs the command three times and checks the
        // effects of one run.
        form9Scaricata = 0;
        principale_.scritture.clear();

        // The progress window as the engine job finds it.
        bool visibile = false, interrompi = true;
        int massimo = -1;
        // Reads the state at the moment the engine takes over, then runs the real completion.
        // After the command Form2 is unloaded and could not be asked any more.
        motoreRiduzioni().garantisciPunti = [&](Sistema& s, int gg, Progresso& p) {
            visibile = Forms::get<Form2>().isVisible();
            massimo = Forms::get<Form2>().AXProgress1->maximum();
            interrompi = s.Interrompi;
            return GarantisciPunti(s, gg, p);
        };
        bool form2AllEsito = true;
        EsitoMostrato esito;
        {
            ui::Copione copione;
            copione.modale([&](QWidget& w) {
                // Read from inside the outcome window: the progress window must already be gone
                // when that opens, not just when the command returns.
                form2AllEsito = Forms::loaded<Form2>();
                leggiEsito(esito)(w);
            });
            EXPECT_TRUE(ComandoGarantisciPunti(g).ok());
        }
        EXPECT_TRUE(visibile);
        // 10 numbers give 252 columns of 5, and the progress bar runs over the conditioned
        // columns.
        EXPECT_EQ(massimo, 252);
        EXPECT_FALSE(interrompi);
        EXPECT_FALSE(form2AllEsito);
        EXPECT_EQ(form9Scaricata, 1);

        const int32_t m = sistema.ColonneRidotte.colonne();
        EXPECT_EQ(ContaNonCoperte(sistema.ColonneCondizionate, 252, sistema.ColonneRidotte, g).nonCoperte, 0);
        // The number after "N-" is 5 minus the points: for g = 4 the text is "N-1 (4 punti), al
        // 100%".
        EXPECT_EQ(sistema.TipoRiduzione, "N-" + std::to_string(5 - g) + " (" + std::to_string(g) + " punti), al 100%");
        const std::vector<std::pair<int, QString>> scritture = {
            {3, "Ridotte: " + QString::number(m)},
            {4, "Costo Sistema (€): " + QString::fromStdString(formatta(sistema.CostoColonna * m, "##,##0.00"))}};
        // Comparing the whole list also proves that nothing else was written, and that the count
        // comes before the cost.
        EXPECT_EQ(principale_.scritture, scritture);
        EXPECT_EQ(esito.integrali, "252");
        EXPECT_EQ(esito.condizionate, "252");
        EXPECT_EQ(esito.ridotte, QString::number(m));
        EXPECT_EQ(esito.perCondizionate, "1: 1");
        // Integer division, so the ratio is cut and not rounded: 20 reduced columns would give 252
        // / 20 = 12.
        EXPECT_EQ(esito.percRidotte, "1: " + QString::number(252 / m));
        // Columns appended: not the saved system any more.
        EXPECT_FALSE(sistema.SistemaSalvato);
        // What the command leaves alone.
        EXPECT_EQ(sistema.NumEsaminate, 77);
        EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 1);
        EXPECT_EQ(principale_.listeSvuotate, 0);
        EXPECT_FALSE(Forms::loaded<Form2>());
    }
}

// One column already covers all 21 at 3 points. The command adds nothing, but must still write the
// type, the panels and the outcome.
TEST_F(ComandoGarantisci, TuttoGiaCopertoNonAggiungeMaScriveIlTesto)
{
    sistemaIntegrale(7);
    ridotteDalleCondizionate(sistema, 1);  // any two columns of 7 numbers share 3
    // A type unlike the expected one, so the check sees the text being written even when no column
    // is added.
    sistema.TipoRiduzione = "Nessuna";
    EsitoMostrato esito;
    EXPECT_TRUE(esegui(3, esito).ok());
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
    EXPECT_EQ(principale_.pannelli[3], "Ridotte: 1");
    EXPECT_EQ(principale_.pannelli[4], "Costo Sistema (€): 1,50");
    // 21 conditioned columns over 1 reduced.
    EXPECT_EQ(esito.percRidotte, "1: 21");
}

TEST_F(ComandoGarantisci, SenzaColonneCondizionate)
{
    // A system file with reduced columns only: nothing to divide by.
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(10));
    // The count and the columns are separate fields, and both must say that there is nothing.
    sistema.NumCondizionate = 0;
    sistema.ColonneCondizionate.svuota();
    sistema.ColonneRidotte.svuota();
    const int16_t c[5] = {1, 2, 3, 4, 5};
    // The same column twice: with no conditioned columns the content does not matter, and the
    // outcome counts 2.
    sistema.ColonneRidotte.aggiungi(c, 5);
    sistema.ColonneRidotte.aggiungi(c, 5);
    EsitoMostrato esito;
    EXPECT_TRUE(esegui(4, esito).ok());
    // Comes from the 10 numbers of the forecast, so it is 252 even with no conditioned column.
    EXPECT_EQ(esito.integrali, "252");
    EXPECT_EQ(esito.condizionate, "0");
    EXPECT_EQ(esito.ridotte, "2");
    EXPECT_EQ(esito.perCondizionate, "0: 0");
    // Here the divisor is the 2 reduced columns and 0 / 2 gives "1: 0". The "0: 0" form is for a
    // divisor of zero, as in the line above.
    EXPECT_EQ(esito.percRidotte, "1: 0");
    EXPECT_EQ(principale_.pannelli[3], "Ridotte: 2");

    // Neither conditioned nor reduced columns.
    sistema.ColonneRidotte.svuota();
    // With both counts at zero the command must still succeed, and both ratios take the "0: 0"
    // form.
    EXPECT_TRUE(esegui(4, esito).ok());
    EXPECT_EQ(esito.perCondizionate, "0: 0");
    EXPECT_EQ(esito.percRidotte, "0: 0");
    EXPECT_EQ(principale_.pannelli[3], "Ridotte: 0");
}

TEST_F(ComandoGarantisci, ArrestoTieneIlTipoEIlParziale)
{
    sistemaIntegrale(12);  // 792 columns: a report at the 500th
    // Starting empty means that whatever is found after the stop was added by this run.
    sistema.ColonneRidotte.svuota();
    sistema.TipoRiduzione = "N-1 (4 punti), non al 100%";
    EsitoMostrato esito;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Si).modale(leggiEsito(esito));
        // Wraps the real completion so that the stop button is pressed from inside its first
        // progress report, a point that does not depend on timing.
        motoreRiduzioni().garantisciPunti = [](Sistema& s, int g, Progresso& p) {
            class Pulsante : public Progresso {
            public:
                explicit Pulsante(Progresso& p) : p_(p) {}
                void massimo(int64_t m) override { p_.massimo(m); }
                bool avanza(int64_t v, int64_t e, int64_t a) override
                {
                    // Pressed before forwarding, so the call that follows already sees the request
                    // and hands the stop back to the engine.
                    Forms::get<Form2>().axButton1->click();
                    return p_.avanza(v, e, a);
                }

            private:
                Progresso& p_;
            } pulsante(p);
            return GarantisciPunti(s, g, pulsante);
        };
        EXPECT_EQ(ComandoGarantisciPunti(4).esito, Esito::Interrotto);
    }
    EXPECT_TRUE(sistema.Interrompi);
    // Unlike a completed run, a stopped one leaves the type it found.
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), non al 100%");
    // What was appended for columns 1..499 stays, and the outcome shows it.
    Sistema atteso = sistema;
    // The report at the 500th column comes before that column is handled. A full run on a copy
    // limited to the first 499 must therefore append the same columns.
    atteso.NumCondizionate = 499;
    atteso.ColonneRidotte.svuota();
    ProgressoMuto muto;
    ASSERT_TRUE(GarantisciPunti(atteso, 4, muto).ok());
    EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte), test_colonne::leggi(atteso.ColonneRidotte));
    const QString m = QString::number(sistema.ColonneRidotte.colonne());
    EXPECT_EQ(principale_.pannelli[3], "Ridotte: " + m);
    EXPECT_EQ(esito.ridotte, m);
    EXPECT_FALSE(Forms::loaded<Form2>());
}

TEST_F(ComandoGarantisci, FallimentoMostratoPoiEsito)
{
    sistemaIntegrale(9);
    sistema.ColonneRidotte.svuota();
    const int16_t ridotta[5] = {3, 4, 5, 6, 7};
    // One reduced column is present beforehand: a failure here must keep it, whereas a failed
    // reduction clears the old ones.
    sistema.ColonneRidotte.aggiungi(ridotta, 5);
    // A count above the columns in memory makes the engine fail.
    sistema.NumCondizionate = sistema.ColonneCondizionate.colonne() + 1;
    sistema.TipoRiduzione = "N-2 (3 punti), non al 100%";
    EsitoMostrato esito;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok).modale(leggiEsito(esito));
        // The failure is both shown to the user and returned to the caller.
        EXPECT_EQ(ComandoGarantisciPunti(3).esito, Esito::Fallito);
        ASSERT_EQ(copione.messaggi().size(), 1);
        EXPECT_EQ(copione.messaggi()[0], "Si è verificato l'errore seguente: Indice non compreso nell'intervallo.");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
    }
    // Nothing changed; the texts of the failure (the cost of the reduced column still
    // played) are followed by the command's own.
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), non al 100%");
    const std::vector<std::pair<int, QString>> scritture = {
        {3, "Ridotte:  0"}, {4, "Costo Sistema (€): 1,50"}, {3, "Ridotte: 1"}, {4, "Costo Sistema (€): 1,50"}};
    // Two pairs of writes. The common handler writes "0" with two blanks whatever is left, then
    // the command corrects it to the real count of 1.
    EXPECT_EQ(principale_.scritture, scritture);
    EXPECT_EQ(esito.ridotte, "1");
    EXPECT_FALSE(Forms::loaded<Form2>());
}

// Calls the shared handler alone. It shows one message and writes the two panels, and no outcome
// window follows.
TEST_F(ComandoGarantisci, GestoreComuneDelFallimento)
{
    // Panel 4 gives the cost of what the system plays: the zero text when nothing, the
    // conditioned columns when no reduced column is left.
    for (const int32_t condizionate : {0, 3}) {
        SCOPED_TRACE(condizionate);
        sistemaIntegrale(7);
        sistema.ColonneRidotte.svuota();
        // The 21 columns stay in memory; just the count changes. The cost must follow the count: 3
        // x 1,50 = 4,50.
        sistema.NumCondizionate = condizionate;
        principale_.scritture.clear();
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        MostraErroreRiduzione(sistema, std::string("Memoria esaurita."));
        // Asserted first because the next line reads element 0.
        ASSERT_EQ(copione.mostrati().size(), 1u);
        const ui::Mostrato& m = copione.mostrati()[0];
        EXPECT_EQ(m.testo, "Si è verificato l'errore seguente: Memoria esaurita.");
        EXPECT_EQ(m.icona, ui::Icona::Critica);
        EXPECT_EQ(m.titolo, "Attenzione");
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::Ok);
        // The zero text is a fixed form, with two blanks and no decimals, and not the result of
        // formatting a cost of 0.
        const QString costo =
            condizionate == 0 ? QStringLiteral("Costo Sistema (€):  0") : QStringLiteral("Costo Sistema (€): 4,50");
        const std::vector<std::pair<int, QString>> scritture = {{3, "Ridotte:  0"}, {4, costo}};
        EXPECT_EQ(principale_.scritture, scritture);
    }
}
