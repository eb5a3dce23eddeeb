// "Avvia" of the reduction dialog through a recording engine: the arguments of every
// path of the reference table, the progress window's state, TipoRiduzione, the resets
// of a new reduction, the outcome texts, the "Ultra" question and the error road.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/form2.h"
#include "engine/completamento.h"
#include "reductions/form4.h"
#include "registro_motore.h"

namespace {

// Fixture for the runs below. The tests queue the replies to modal windows before calling avvia,
// because the click on "Avvia" returns after those windows have been answered.
class Form4Avvia : public AmbienteRiduzioni {
protected:
    // Shows the dialog, clicks the controls named, then "Avvia".
    void avvia(const std::vector<const char*>& clic)
    {
        Form4& f = Forms::get<Form4>();
        f.show();
        // The clicks run in the order given, and a button must be visible when its turn comes, so
        // a method has to be named before the options it reveals. A failed ASSERT leaves this
        // helper without clicking "Avvia", but the calling test carries on, since a fatal failure
        // ends just the current function.
        for (const char* nome : clic) {
            auto* b = f.findChild<QAbstractButton*>(nome);
            ASSERT_NE(b, nullptr) << nome;
            ASSERT_TRUE(b->isVisible()) << nome;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    }
};

// Maps the guaranteed points to their radio button: 4 gives Option2, 3 gives Option3, and any
// other value falls to Option11, which the table uses for 2.
const char* opzioneGaranzia(int g)
{
    return g == 4 ? "Option2" : g == 3 ? "Option3" : "Option11";
}

// The digit after "N-" is 5 - g, so g = 4 gives "N-1 (4 punti)" and g = 2 gives "N-3 (2 punti)".
std::string base(int g)
{
    return "N-" + std::to_string(5 - g) + " (" + std::to_string(g) + " punti)";
}

struct RigaAvvia {
    const char* nome;
    std::vector<const char*> clic;  // after the guarantee option
    // An offset added to g, which lets one row serve the three guarantees: -2 means 2 points when
    // g is 4 and 0 points when g is 2.
    int punti;                      // the points passed, relative to g
    // The value the engine receives, which is not always the method chosen in the dialog: metodo 2
    // without the 100% passes 0, and metodo 4 passes 0 or 1 depending on the level.
    int metodo;
    bool garanzia100;
    int finestra;
    int barra;                      // bar maximum in units of N; 0 = Form2 not shown
    const char* suffisso;           // appended to the base text ("" = the 100% text)
    const char* seconda;            // the job that follows, or nullptr
};

}  // namespace

TEST_F(Form4Avvia, TabellaDiRiferimento)
{
    // The click lists also pin down state left by earlier clicks. In the second row Check1 is
    // switched on and off again, so the 100% run returns but keeps the window of 2 set by Option8.
    // "Media" of metodo 1 goes through Option10 first, so that Option9 has to bring the window
    // back from 10 to 5; the row with Check1 alone reaches the same 5 with no level clicked.
    const std::vector<RigaAvvia> righe = {
        {"metodo 1, 100%", {}, -1, 1, true, 0, 2, ", al 100%", nullptr},
        {"metodo 1, 100%, finestra lasciata dai clic", {"Check1", "Option8", "Check1"}, -1, 1, true, 2, 2, ", al 100%",
         nullptr},
        {"metodo 1, Minima", {"Check1", "Option8"}, 0, 1, false, 2, 1, ", non al 100%", nullptr},
        {"metodo 1, Media", {"Check1", "Option10", "Option9"}, 0, 1, false, 5, 1, ", non al 100%", nullptr},
        {"metodo 1, Massima", {"Check1", "Option10"}, 0, 1, false, 10, 1, ", non al 100%", nullptr},
        {"metodo 1, finestra ancora 0", {"Check1"}, 0, 1, false, 5, 1, ", non al 100%", nullptr},
        {"metodo 2, 100%", {"Option5"}, 0, 2, true, 19, 1, ", al 100%", nullptr},
        {"metodo 2, Minima", {"Option5", "Check1", "Option8"}, 0, 0, false, 40, 1, ", non al 100%", nullptr},
        {"metodo 2, Media", {"Option5", "Check1"}, 0, 0, false, 19, 1, ", non al 100%", nullptr},
        {"metodo 2, Massima", {"Option5", "Check1", "Option10"}, 0, 0, false, 2, 1, ", non al 100%", nullptr},
        {"metodo 2, finestra ancora 0", {"Option7", "Option12", "Option5", "Check1"}, 0, 0, false, 19, 1,
         ", non al 100%", nullptr},
        {"metodo 3", {"Option6"}, 0, 3, false, 2, 1, ", al 100%", "GarantisciPunti"},
        {"metodo 4, Minima", {"Option7", "Option8"}, 0, 1, false, 5, 1, "", "CompletaCopertura"},
        {"metodo 4, Media", {"Option7"}, 0, 0, false, 2, 1, "", "CompletaCopertura"},
        {"metodo 4, Massima", {"Option7", "Option10"}, -2, 1, true, 0, 2, "", "CompletaCopertura"},
        {"metodo 4, Ultra", {"Option7", "Option12"}, -2, 1, true, 1, 0, "", "CompletaCoperturaUltra"},
        // The hidden "Ultra" is ignored once metodo 1 is chosen again.
        {"metodo 4 Ultra poi metodo 1", {"Option7", "Option12", "Option4"}, -1, 1, true, 0, 2, ", al 100%", nullptr},
    };
    // One system of 252 columns serves all 51 runs (17 rows for 3 guarantees), so n is read once
    // and the expected bar maximum is 252 or 504. This holds because a run leaves the conditioned
    // columns alone.
    sistemaIntegrale(10);
    const int n = sistema.NumCondizionate;
    for (int g : {4, 3, 2}) {
        for (const RigaAvvia& r : righe) {
            SCOPED_TRACE(std::string(r.nome) + ", g " + std::to_string(g));
            // Both fields get values a new run must overwrite. Otherwise a text left by the
            // previous row, or a flag already false, could satisfy the checks on c.tipo and
            // c.interrompi.
            sistema.TipoRiduzione = "Nessuna";
            sistema.Interrompi = true;
            RegistroMotore registro;
            EsitoMostrato esito;
            {
                ui::Copione copione;
                copione.modale(leggiEsito(esito));
                // The guarantee comes first, then the row's own clicks, so the row decides the
                // final state of the method and level controls.
                std::vector<const char*> clic = {opzioneGaranzia(g)};
                clic.insert(clic.end(), r.clic.begin(), r.clic.end());
                avvia(clic);
            }
            // Fatal on a mismatch, because the code below indexes chiamate[0] and, when a second
            // job is expected, chiamate[1].
            ASSERT_EQ(registro.chiamate.size(), r.seconda ? 2u : 1u);
            const ChiamataMotore& c = registro.chiamate[0];
            // An empty suffix selects the fixed 100% text; any other is appended to the base, as
            // in "N-1 (4 punti), non al 100%" for g = 4.
            const std::string tipo = *r.suffisso ? base(g) + r.suffisso : TestoGaranzia100(g);
            EXPECT_EQ(c.cosa, "RiduciSistema");
            EXPECT_EQ(c.punti, g + r.punti);
            EXPECT_EQ(c.metodo, r.metodo);
            EXPECT_EQ(c.garanzia100, r.garanzia100);
            EXPECT_EQ(c.finestra, r.finestra);
            EXPECT_EQ(c.tipo, tipo);
            EXPECT_FALSE(c.interrompi);
            // The recorded values are a snapshot taken as the engine starts: by then the dialog is
            // already unloaded and Form2 is loaded, even on the "Ultra" path where it stays
            // hidden.
            EXPECT_FALSE(c.form4Caricata);
            ASSERT_TRUE(c.form2Caricata);
            if (r.barra == 0) {
                EXPECT_FALSE(c.form2Visibile);
                EXPECT_TRUE(c.contatoriNascosti);
            } else {
                EXPECT_TRUE(c.form2Visibile);
                EXPECT_EQ(c.barraMassimo, r.barra * n);
                // Having a second job is not enough to tell metodo 4, since metodo 3 has one too.
                // Metodo 3 keeps the counters and the plain label, while the completion jobs hide
                // the counters and announce the first of three phases.
                const bool metodo4 = r.seconda && std::string(r.seconda) != "GarantisciPunti";
                EXPECT_EQ(c.contatoriNascosti, metodo4);
                EXPECT_EQ(c.label1, metodo4 ? TestoFase1di3 : "Calcolo in corso...");
            }
            if (r.seconda) {
                const ChiamataMotore& d = registro.chiamate[1];
                EXPECT_EQ(d.cosa, r.seconda);
                // The second job gets the full guarantee even when the first ran with fewer
                // points: for "Ultra" with g = 4 the engine is called with 2 and the completion
                // with 4.
                EXPECT_EQ(d.punti, g);
                if (d.cosa == "GarantisciPunti") {
                    // Under its own progress window, with the bar over the conditioned columns.
                    EXPECT_TRUE(d.form2Visibile);
                    EXPECT_EQ(d.barraMassimo, n);
                    EXPECT_EQ(d.label1, "Calcolo in corso...");
                }
            }
            EXPECT_EQ(sistema.TipoRiduzione, tipo);
            // Three is the number of reduced columns the recorder leaves when built without an
            // argument.
            EXPECT_EQ(esito.ridotte, "3");
            EXPECT_FALSE(Forms::loaded<Form2>());
            EXPECT_FALSE(Forms::loaded<Form4>());
            // Carries out any pending deleteLater now, because no event loop runs between
            // iterations to do it, and the next one should start without widgets from this one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(Form4Avvia, AzzeramentiPrimaDellaCorsa)
{
    for (const char* metodo : {"Option4", "Option6", "Option7"}) {
        SCOPED_TRACE(metodo);
        sistemaIntegrale(9);
        const int16_t riga[7] = {1, 2, 3, 4, 5, 6, 7};
        // Everything a new reduction must reset is made dirty first: two grouped rows, 77 examined
        // columns and three flags set to true. The values recorded at the first engine call then
        // prove that the resets come before the run and not just by its end.
        sistema.ColonneAccorpate.svuota();
        sistema.ColonneAccorpate.aggiungi(riga, 7);
        sistema.ColonneAccorpate.aggiungi(riga, 7);
        sistema.NumEsaminate = 77;
        sistema.SistemaSalvato = true;
        sistema.PercentualiCalcolate = true;
        sistema.Interrompi = true;
        // Zeroed after the system is set up, so that a count of at least 1 at the end comes from
        // the run itself. How many times the lists are emptied is left open.
        principale_.listeSvuotate = 0;
        form9Scaricata = 0;
        RegistroMotore registro;
        EsitoMostrato esito;
        {
            ui::Copione copione;
            copione.modale(leggiEsito(esito));
            avvia({metodo});
        }
        ASSERT_FALSE(registro.chiamate.empty());
        const ChiamataMotore& c = registro.chiamate[0];
        EXPECT_FALSE(c.form4Caricata);
        EXPECT_EQ(c.righeAccorpate, 0);
        EXPECT_EQ(c.esaminate, 0);
        EXPECT_FALSE(c.salvato);
        EXPECT_FALSE(c.percentuali);
        EXPECT_FALSE(c.interrompi);
        EXPECT_GE(principale_.listeSvuotate, 1);
        EXPECT_GE(form9Scaricata, 1);
        // The conditioned columns are never changed.
        EXPECT_EQ(test_colonne::leggi(sistema.ColonneCondizionate),
                  test_colonne::integrale(test_colonne::daUnoA(9)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Form4Avvia, EsitoMilleDiTremilaRidotteA37)
{
    // The full system has 3,003 columns, cut here to 1,000. The outcome ratios are rounded: 3003 /
    // 1000 gives "1: 3" and 1000 / 37 = 27.03 gives "1: 27". The cost is 37 x 1.50 = 55.50.
    sistemaIntegrale(15, 1000);
    RegistroMotore registro(37);
    // Panels 1 and 2 hold marker texts that must survive, as the outcome writes to panels 3 and 4.
    principale_.pannelli[1] = "uno";
    principale_.pannelli[2] = "due";
    principale_.attesa = true;
    EsitoMostrato esito;
    std::vector<std::pair<int, QString>> scrittureAllEsito;
    // Starts true so that the later EXPECT_FALSE also fails if the outcome handler never runs.
    bool form2AllEsito = true;
    {
        ui::Copione copione;
        // This handler runs while the outcome window is open, which is the one moment when the
        // order can be observed: panels written, Form2 gone and the wait state over before the
        // user sees the result. It then hands the window to the usual reader.
        copione.modale([&](QWidget& w) {
            scrittureAllEsito = principale_.scritture;
            form2AllEsito = Forms::loaded<Form2>();
            EXPECT_FALSE(principale_.attesa);
            leggiEsito(esito)(w);
        });
        avvia({});
    }
    EXPECT_EQ(esito.integrali, "3.003");
    EXPECT_EQ(esito.condizionate, "1.000");
    EXPECT_EQ(esito.ridotte, "37");
    EXPECT_EQ(esito.perCondizionate, "1: 3");
    EXPECT_EQ(esito.percRidotte, "1: 27");
    // Panels 3 and 4, in this order, before Form5 shows; Form2 already unloaded.
    ASSERT_EQ(scrittureAllEsito.size(), 2u);
    EXPECT_EQ(scrittureAllEsito[0], std::make_pair(3, QStringLiteral("Ridotte:  37")));
    EXPECT_EQ(scrittureAllEsito[1], std::make_pair(4, QStringLiteral("Costo Sistema (€): 55,50")));
    EXPECT_FALSE(form2AllEsito);
    EXPECT_EQ(principale_.pannelli[1], "uno");
    EXPECT_EQ(principale_.pannelli[2], "due");
}

TEST_F(Form4Avvia, EsitoConMigliaiaDiRidotte)
{
    // Large enough to exercise the thousands separators in the panels and in the window: 1,500 x
    // 1.50 = 2,250.00, and 6188 / 1500 = 4.13 is shown as "1: 4".
    sistemaIntegrale(17);  // 6.188 columns
    RegistroMotore registro(1500);
    EsitoMostrato esito;
    {
        ui::Copione copione;
        copione.modale(leggiEsito(esito));
        avvia({"Check1"});
    }
    EXPECT_EQ(principale_.pannelli[3], "Ridotte:  1.500");
    EXPECT_EQ(principale_.pannelli[4], "Costo Sistema (€): 2.250,00");
    EXPECT_EQ(esito.integrali, "6.188");
    EXPECT_EQ(esito.condizionate, "6.188");
    EXPECT_EQ(esito.ridotte, "1.500");
    EXPECT_EQ(esito.perCondizionate, "1: 1");
    EXPECT_EQ(esito.percRidotte, "1: 4");
}

TEST_F(Form4Avvia, ArrestoNelMotoreEsitoAZero)
{
    // A stop inside the engine run leaves no reduced columns: R = 0 and "0: 0", and the
    // system plays its 252 conditioned columns at 1,50; the type keeps the text written
    // at the start.
    for (const char* metodo : {"Option4", "Option6", "Option7"}) {
        SCOPED_TRACE(metodo);
        sistemaIntegrale(10);
        RegistroMotore registro;
        // Assigned after the recorder is built, so it takes the place of the recorder's own entry;
        // that is why registro.chiamate stays empty unless a second job is started by mistake.
        motoreRiduzioni().riduciSistema = [](Sistema& s, int, int, Progresso&) {
            s.ColonneRidotte.svuota();
            s.Interrompi = true;
            return Risultato::interrotto();
        };
        EsitoMostrato esito;
        {
            ui::Copione copione;
            copione.modale(leggiEsito(esito));
            avvia({"Option3", metodo});
        }
        // Nothing runs after the stopped engine run.
        EXPECT_TRUE(registro.chiamate.empty());
        EXPECT_EQ(principale_.pannelli[3], "Ridotte:  0");
        EXPECT_EQ(principale_.pannelli[4], "Costo Sistema (€): 378,00");
        EXPECT_EQ(esito.ridotte, "0");
        // With no reduced columns there is nothing to divide by, so the ratio has its own text.
        EXPECT_EQ(esito.percRidotte, "0: 0");
        EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
        EXPECT_FALSE(Forms::loaded<Form2>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Form4Avvia, UltraChiedeSoloSopraDiecimila)
{
    // Exactly 10,000 conditioned columns: no question.
    {
        // The full system of 20 numbers has 15,504 columns, so the second argument cuts it to
        // exactly the threshold. The next line checks that premise before the run.
        sistemaIntegrale(20, 10000);
        ASSERT_EQ(sistema.NumCondizionate, 10000);
        RegistroMotore registro;
        EsitoMostrato esito;
        {
            ui::Copione copione;
            copione.modale(leggiEsito(esito));
            avvia({"Option7", "Option12"});
            EXPECT_TRUE(copione.messaggi().isEmpty());
        }
        ASSERT_EQ(registro.chiamate.size(), 2u);
        EXPECT_EQ(registro.chiamate[1].cosa, "CompletaCoperturaUltra");
        EXPECT_EQ(esito.condizionate, "10.000");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // 10,001: the question; "No" leaves the dialog open and nothing changed.
    sistemaIntegrale(20, 10001);
    sistema.TipoRiduzione = "Nessuna";
    sistema.SistemaSalvato = true;
    // Four reduced columns, a known type and a saved flag give the refusal something to preserve;
    // the checks after "No" look for these same values.
    ridotteDalleCondizionate(sistema, 4);
    principale_.scritture.clear();
    form9Scaricata = 0;
    {
        RegistroMotore registro;
        ui::Copione copione;
        copione.rispondi(ui::Risposta::No);
        avvia({"Option7", "Option12"});
        ASSERT_EQ(copione.mostrati().size(), 1u);
        const ui::Mostrato& m = copione.mostrati()[0];
        EXPECT_EQ(m.testo, "L'elaborazione potrebbe richiedere del tempo.\rProcedere?");
        EXPECT_EQ(m.icona, ui::Icona::Domanda);
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNo);
        // The second button, "No", is the default, so pressing Enter does not start the long run.
        EXPECT_EQ(m.predefinito, 2);
        EXPECT_EQ(m.titolo, "Attenzione");
        EXPECT_TRUE(registro.chiamate.empty());
        // Must come before the get below, since get creates a dialog when none is loaded and would
        // hide the fact that the old one had closed.
        ASSERT_TRUE(Forms::loaded<Form4>());
        Form4& f = Forms::get<Form4>();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Option7->isChecked());
        EXPECT_TRUE(f.Option12->isChecked());
        EXPECT_FALSE(Forms::loaded<Form2>());
        EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
        EXPECT_TRUE(sistema.SistemaSalvato);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 4);
        // An "Ultra" run passes a window of 1, so a 0 here shows that not even this setting is
        // written before the user agrees.
        EXPECT_EQ(sistema.FinestraCompressione, 0);
        EXPECT_TRUE(principale_.scritture.empty());
        EXPECT_EQ(form9Scaricata, 0);
    }
    // "Sì" runs it.
    {
        RegistroMotore registro;
        EsitoMostrato esito;
        ui::Copione copione;
        // Replies are used in order: first the question, then the outcome window.
        copione.rispondi(ui::Risposta::Si).modale(leggiEsito(esito));
        // The dialog left open by "No" still has Option7 and Option12 checked, so "Avvia" is
        // clicked directly instead of repeating the selections through avvia.
        QTest::mouseClick(Forms::get<Form4>().axButton1, Qt::LeftButton);
        ASSERT_EQ(registro.chiamate.size(), 2u);
        EXPECT_EQ(esito.condizionate, "10.001");
    }
}

TEST_F(Form4Avvia, UltraMostraForm2SoloDopoIlPrepassaggio)
{
    sistemaIntegrale(10);
    RegistroMotore registro;
    bool visibileAllaFase = false;
    QString etichetta;
    // Stands in for the completion job to look at Form2 from inside it: hidden on entry, visible
    // with the phase text as soon as fase returns. The results go to outer variables, whose
    // initial values make the test fail if this job is never called.
    motoreRiduzioni().completaCoperturaUltra = [&](Sistema&, int, Progresso& p, const OpzioniCompletamento&) {
        EXPECT_FALSE(Forms::get<Form2>().isVisible());
        p.fase(TestoFase1di2);
        visibileAllaFase = Forms::get<Form2>().isVisible();
        etichetta = Forms::get<Form2>().Label1->text();
        return Risultato::completato();
    };
    EsitoMostrato esito;
    {
        ui::Copione copione;
        copione.modale(leggiEsito(esito));
        avvia({"Option7", "Option12"});
    }
    EXPECT_TRUE(visibileAllaFase);
    EXPECT_EQ(etichetta, TestoFase1di2);
    // No guarantee option was clicked, so this also shows that the dialog starts on 4 points.
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
}

TEST_F(Form4Avvia, ErroreImprevistoMostraLaDescrizioneESiFerma)
{
    sistemaIntegrale(10);
    RegistroMotore registro;
    motoreRiduzioni().riduciSistema = [](Sistema&, int, int, Progresso&) -> Risultato {
        throw std::runtime_error("Errore di prova.");
    };
    {
        // The description alone, no icon, no title of its own; no outcome window.
        ui::Copione copione;
        // No outcome window is queued, because an exception in the first engine run ends the whole
        // operation after the message.
        copione.rispondi(ui::Risposta::Ok);
        avvia({});
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, "Errore di prova.");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Nessuna);
        EXPECT_EQ(copione.mostrati()[0].titolo, "Quorvantel");
    }
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_FALSE(principale_.attesa);
    // Only the cost of what the system plays: its 252 conditioned columns at 1,50.
    const std::vector<std::pair<int, QString>> scritture = {{4, "Costo Sistema (€): 378,00"}};
    // Comparing the full list of writes also proves that panel 3, the reduced count, was not
    // touched.
    EXPECT_EQ(principale_.scritture, scritture);
}

TEST_F(Form4Avvia, ErroreImprevistoInUltraPoiEsito)
{
    sistemaIntegrale(10);
    RegistroMotore registro;
    // Here the first reduction has already succeeded, so an exception in the completion is
    // reported with a prefix and the run goes on to the outcome, unlike an exception in the first
    // engine run.
    motoreRiduzioni().completaCoperturaUltra = [](Sistema&, int, Progresso&, const OpzioniCompletamento&) -> Risultato {
        throw std::runtime_error("Errore di prova.");
    };
    EsitoMostrato esito;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok).modale(leggiEsito(esito));
        avvia({"Option7", "Option12"});
        ASSERT_EQ(copione.messaggi().size(), 1);
        EXPECT_EQ(copione.messaggi()[0], "Si è verificato l'errore seguente: Errore di prova.");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Nessuna);
    }
    // The outcome follows with the pre-pass columns.
    EXPECT_EQ(esito.ridotte, "3");
    EXPECT_EQ(principale_.pannelli[3], "Ridotte:  3");
    EXPECT_FALSE(Forms::loaded<Form2>());
}

TEST_F(Form4Avvia, CompletamentoFallitoPoiEsito)
{
    struct Caso {
        const char* livello;
        const char* messaggio;
    };
    // The same failure is reported in two ways: the normal completion shows the engine's message
    // as it is, while "Ultra" puts its error prefix in front.
    const Caso casi[] = {{"Option9", "La colonna aggiunta non copre nulla."},
                         {"Option12", "Si è verificato l'errore seguente: La colonna aggiunta non copre nulla."}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.livello);
        sistemaIntegrale(10);
        RegistroMotore registro;
        // Imitates a completion that fails halfway. It appends five numbers of an existing
        // conditioned column, skipping the first slot, which takes the 3 reduced columns to 4.
        auto fallisce = [](Sistema& s, int, Progresso&, const OpzioniCompletamento&) {
            s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(9) + 1, 5);
            // The first 13 characters are exactly "N-1 (4 punti)", so the cut drops ", al 100%"
            // before the new ending is added. It works for any one-digit guarantee.
            s.TipoRiduzione = s.TipoRiduzione.substr(0, 13) + ", non completato";
            return Risultato::fallito("La colonna aggiunta non copre nulla.");
        };
        // Both entry points get the same failing job, so the level clicked decides which one is
        // reached and the difference in the message comes from the caller.
        motoreRiduzioni().completaCopertura = fallisce;
        motoreRiduzioni().completaCoperturaUltra = fallisce;
        EsitoMostrato esito;
        {
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok).modale(leggiEsito(esito));
            avvia({"Option7", c.livello});
            // The count includes the outcome window as well as the message, so 2 means that the
            // failure did not stop the outcome from being shown.
            ASSERT_EQ(copione.mostrati().size(), 2u);
            EXPECT_EQ(copione.mostrati()[0].testo, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Nessuna);
            EXPECT_EQ(copione.mostrati()[0].titolo, "Quorvantel");
        }
        // The pre-pass columns and the one appended, under ", non completato".
        EXPECT_EQ(esito.ridotte, "4");
        EXPECT_EQ(principale_.pannelli[3], "Ridotte:  4");
        EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), non completato");
        EXPECT_FALSE(Forms::loaded<Form2>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
