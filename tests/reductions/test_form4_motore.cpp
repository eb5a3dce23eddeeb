// The reduction dialog with the real engine: every "al 100%" result proved by the
// independent checker, the metodo 4 runs identical to the engine's own composition,
// stops through Form2's stop button, the memory cap and the engine's failures.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <random>
#include <string>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/form2.h"
#include "engine/completamento.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"
#include "reductions/form4.h"

namespace {

using test_colonne::Colonna;

// Presses Form2's stop button the first time its label reads `testo`, after `attese`
// further yields (the job's progress points).
class ArrestoAllaFase {
public:
    // attese counts timer ticks that already find the label right. With 3, three matching ticks
    // are skipped and the fourth presses the button; with 0 the first one does. Ticks with another
    // label, or without Form2, do not use up the count.
    explicit ArrestoAllaFase(const QString& testo, int attese = 0) : testo_(testo), attese_(attese)
    {
        // A zero interval makes the timer fire whenever events are processed, so it gets its turn
        // while the running job yields.
        timer_.setInterval(0);
        // The lambda captures this without a context object. That holds because timer_ is a
        // member: it is destroyed with the object, and the connection with it.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The timer keeps firing after the press, and this keeps the press single.
            if (premuto) return;
            // Form2 exists only for part of a run, so a null instance is an ordinary case here and
            // means "not yet".
            Form2* f = Forms::instance<Form2>();
            if (!f || !f->isVisible() || f->Label1->text() != testo_) return;
            if (attese_-- > 0) return;
            // Set before the click, because the click can open the confirmation, which processes
            // events and lets this same lambda run again.
            premuto = true;
            f->axButton1->click();
        });
        timer_.start();
    }
    // Tests assert on this after the run: if the label never appeared, no stop took place and
    // their other checks would be about a complete run.
    bool premuto = false;

private:
    QTimer timer_;
    QString testo_;
    int attese_;
};

// Drives the dialog as a user would and reads the results from the global sistema. The helpers
// queue the answers to the windows first and press "Avvia" after, since the windows open during
// that click.
class Form4Motore : public AmbienteRiduzioni {
protected:
    // Shows the dialog, clicks the controls named, then "Avvia".
    void avvia(const std::vector<const char*>& clic)
    {
        // The click on "Avvia" carries the whole reduction, up to the closing of the outcome
        // window, so the callers can check the results as soon as this returns.
        Form4& f = Forms::get<Form4>();
        f.show();
        for (const char* nome : clic) {
            auto* b = f.findChild<QAbstractButton*>(nome);
            ASSERT_NE(b, nullptr) << nome;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        // Delivers the deletions queued during the run, so that a following round in the same test
        // does not meet the old forms.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs "Avvia" with an outcome window that is simply closed.
    EsitoMostrato avviaConEsito(const std::vector<const char*>& clic)
    {
        EsitoMostrato esito;
        ui::Copione copione;
        // One window is scripted, the outcome. Runs that also ask for confirmation or show an
        // error need their own Copione with the answers in the order of appearance.
        copione.modale(leggiEsito(esito));
        avvia(clic);
        return esito;
    }

    // Counts the conditioned columns that no reduced column matches in at least g numbers; 0 means
    // the guarantee holds. It recounts from the columns and does not rely on what the reduction
    // reported.
    static int64_t scoperte(int g)
    {
        return ContaNonCoperte(sistema.ColonneCondizionate, sistema.NumCondizionate, sistema.ColonneRidotte, g)
            .nonCoperte;
    }

    // The reduced columns of the pre-pass of a metodo 4 level on a copy of the system.
    static std::vector<Colonna> prepassaggio(int g, LivelloCompressione l)
    {
        // The reduction writes into the system it gets, so it works on a copy and the global one
        // stays ready for the dialog's run.
        Sistema copia = sistema;
        const PrepassaggioMetodo4 pp = ParametriPrepassaggio(g, l);
        // The window and the 100% flag are passed through fields of the system; only points and
        // method are arguments of the call.
        copia.Garanzia100 = pp.garanzia100;
        copia.FinestraCompressione = pp.finestra;
        ProgressoMuto p;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(RiduciSistema(copia, pp.punti, pp.metodo, p).ok());
        return test_colonne::leggi(copia.ColonneRidotte);
    }

    // The option numbers do not follow the points: 4 is Option2, 3 is Option3, and any other value
    // gives Option11, the one for 2 points.
    static const char* opzioneGaranzia(int g) { return g == 4 ? "Option2" : g == 3 ? "Option3" : "Option11"; }
};

// Ties the button a user clicks to the level passed to the engine, so that a dialog run and a
// direct run can be set side by side.
struct Livello {
    const char* clic;
    LivelloCompressione livello;
};
const Livello livelli[] = {{"Option8", LivelloCompressione::Minima},
                           {"Option9", LivelloCompressione::Media},
                           {"Option10", LivelloCompressione::Massima},
                           {"Option12", LivelloCompressione::Ultra}};

}  // namespace

// Three guarantees by seven paths make 21 runs on the same columns. The "100%" box is left ticked,
// so each one must cover everything.
TEST_F(Form4Motore, OgniRisultatoAl100PassaLaVerifica)
{
    // A fixed seed gives the same columns at each execution, so a failure can be repeated.
    std::mt19937 rng(7);
    const auto colonne = test_colonne::casuali(rng, 12, 0.7);
    struct Percorso {
        const char* nome;
        std::vector<const char*> clic;
    };
    const std::vector<Percorso> percorsi = {{"metodo 1", {}},
                                            {"metodo 2", {"Option5"}},
                                            {"metodo 3", {"Option6"}},
                                            {"metodo 4 Minima", {"Option7", "Option8"}},
                                            {"metodo 4 Media", {"Option7", "Option9"}},
                                            {"metodo 4 Massima", {"Option7", "Option10"}},
                                            {"metodo 4 Ultra", {"Option7", "Option12"}}};
    for (int g : {4, 3, 2}) {
        for (const Percorso& p : percorsi) {
            SCOPED_TRACE(std::string(p.nome) + ", g " + std::to_string(g));
            // Both calls are repeated in each round because the previous run changed the system.
            test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(12));
            test_colonne::impostaCondizionate(sistema, colonne);
            // The order of the clicks matters: the level buttons come after Option7, which shows
            // their frame.
            std::vector<const char*> clic = {opzioneGaranzia(g)};
            clic.insert(clic.end(), p.clic.begin(), p.clic.end());
            const EsitoMostrato esito = avviaConEsito(clic);
            EXPECT_EQ(sistema.TipoRiduzione, TestoGaranzia100(g));
            // Keeps an empty result from being accepted as a reduction.
            EXPECT_GT(sistema.ColonneRidotte.colonne(), 0);
            // The real proof. The type text checked above is just what the program says of itself.
            EXPECT_EQ(scoperte(g), 0);
            EXPECT_EQ(esito.ridotte, QString::number(sistema.ColonneRidotte.colonne()));
        }
    }
}

TEST_F(Form4Motore, Metodo4ComeLaCorsaDelMotore)
{
    // The dialog's metodo 4 runs give the reduced columns of the engine's whole run.
    std::mt19937 rng(11);
    const auto colonne = test_colonne::casuali(rng, 13, 0.5);
    for (int g : {4, 3, 2}) {
        for (const Livello& l : livelli) {
            SCOPED_TRACE(std::string(l.clic) + ", g " + std::to_string(g));
            test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(13));
            test_colonne::impostaCondizionate(sistema, colonne);
            // Taken before the dialog runs, so both runs start from the same system: the engine's
            // on this copy, the dialog's on the global one.
            Sistema atteso = sistema;
            ProgressoMuto muto;
            ASSERT_TRUE(RiduzioneMetodo4(atteso, g, l.livello, muto).ok());
            avviaConEsito({opzioneGaranzia(g), "Option7", l.clic});
            // Compared as sequences: the same columns in another order would fail.
            EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte), test_colonne::leggi(atteso.ColonneRidotte));
            EXPECT_EQ(sistema.TipoRiduzione, atteso.TipoRiduzione);
            // The dialog composes the run from separate engine calls, so it must also leave the
            // window size and the 100% flag as the whole run does.
            EXPECT_EQ(sistema.FinestraCompressione, atteso.FinestraCompressione);
            EXPECT_EQ(sistema.Garanzia100, atteso.Garanzia100);
        }
    }
}

TEST_F(Form4Motore, PrepassaggioCheCopreTuttoLasciaLaFase1)
{
    // Any two columns of 7 numbers share at least 3: the pre-pass's first column
    // covers everything at 3 points.
    sistemaIntegrale(7);
    QString etichetta;
    // Replaces the completion with a wrapper that calls the real one and reads Form2's label as
    // soon as it returns, while the progress window is still loaded. Afterwards the label would be
    // gone.
    motoreRiduzioni().completaCopertura = [&](Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o) {
        const Risultato r = CompletaCopertura(s, g, p, o);
        etichetta = Forms::get<Form2>().Label1->text();
        return r;
    };
    // Computed before the dialog runs, from the untouched system. Media is the level selected at
    // load, so the clicks below need not name it.
    const auto attese = prepassaggio(3, LivelloCompressione::Media);
    const EsitoMostrato esito = avviaConEsito({"Option3", "Option7"});
    // The label still shows phase 1: the completion found nothing uncovered and did not announce
    // the later phases. The next check confirms that it added no column.
    EXPECT_EQ(etichetta, TestoFase1di3);
    EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte), attese);
    EXPECT_EQ(esito.ridotte, QString::number(attese.size()));
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
}

// Stops metodo 4 at chosen phases and checks that the partial result is kept: the pre-pass columns
// intact, then whatever the completion had already appended.
TEST_F(Form4Motore, ArrestoNelleFasiDelCompletamento)
{
    struct Caso {
        const char* clic;
        LivelloCompressione livello;
        const char* fase;
        int attese;
        // True when the stop falls before the completion has appended anything, so the result must
        // be exactly the pre-pass.
        bool soloPrepassaggio;
    };
    // Ultra runs in two phases and the other levels in three, hence the different labels. The
    // larger waits, 60 and 10 ticks, let some columns be appended before the press, while the rows
    // with 0 or 3 stop too early for that.
    const Caso casi[] = {
        {"Option9", LivelloCompressione::Media, TestoFase2di3, 0, true},
        {"Option9", LivelloCompressione::Media, TestoFase2di3, 3, true},
        {"Option8", LivelloCompressione::Minima, TestoFase3di3, 0, true},
        {"Option10", LivelloCompressione::Massima, TestoFase3di3, 60, false},
        {"Option12", LivelloCompressione::Ultra, TestoFase1di2, 0, true},
        {"Option12", LivelloCompressione::Ultra, TestoFase2di2, 10, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.fase) + " " + c.clic + " after " + std::to_string(c.attese));
        sistemaIntegrale(12);
        const auto pre = prepassaggio(4, c.livello);
        // A complete run on a copy gives the upper bound: a stopped run must end with fewer
        // columns than this.
        Sistema completo = sistema;
        ProgressoMuto muto;
        ASSERT_TRUE(RiduzioneMetodo4(completo, 4, c.livello, muto).ok());

        // Built after the two direct runs, so that its timer is active for the dialog's run. It
        // must live until avvia() returns.
        ArrestoAllaFase arresto(QString::fromUtf8(c.fase), c.attese);
        EsitoMostrato esito;
        {
            ui::Copione copione;
            // The answers are used in order: yes to the question raised by the stop button, then
            // the outcome window.
            copione.rispondi(ui::Risposta::Si).modale(leggiEsito(esito));
            avvia({"Option7", c.clic});
        }
        ASSERT_TRUE(arresto.premuto);
        EXPECT_TRUE(sistema.Interrompi);
        EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), non completato");
        const auto ridotte = test_colonne::leggi(sistema.ColonneRidotte);
        // The pre-pass columns first, then those appended before the stop.
        ASSERT_GE(ridotte.size(), pre.size());
        // The size assertion just before is needed: without it std::equal could read past the end
        // of a shorter result.
        EXPECT_TRUE(std::equal(pre.begin(), pre.end(), ridotte.begin()));
        if (c.soloPrepassaggio)
            EXPECT_EQ(ridotte.size(), pre.size());
        else
            EXPECT_GT(ridotte.size(), pre.size());
        EXPECT_LT(ridotte.size(), static_cast<size_t>(completo.ColonneRidotte.colonne()));
        EXPECT_EQ(esito.ridotte, QString::number(ridotte.size()));
        // Two blanks after "Ridotte:" are the text of a reduction; the completion command writes
        // one.
        EXPECT_EQ(principale_.pannelli[3], "Ridotte:  " + QString::number(ridotte.size()));
        EXPECT_FALSE(Forms::loaded<Form2>());
    }
}

// Metodo 3 is a reduction followed by GarantisciPunti. The stop comes in the second part, which
// must decide both the type text and the panel text.
TEST_F(Form4Motore, Metodo3FermatoInGarantisciPunti)
{
    sistemaIntegrale(12);  // 792 columns: GarantisciPunti reports at the 500th
    bool premuto = false;
    // The real completion still runs, behind a Progresso that presses the button and passes each
    // call on to the original.
    motoreRiduzioni().garantisciPunti = [&](Sistema& s, int g, Progresso& p) {
        // The user presses the stop button at the completion's first progress point.
        class Pulsante : public Progresso {
        public:
            Pulsante(Progresso& p, bool& premuto) : p_(p), premuto_(premuto) {}
            void massimo(int64_t m) override { p_.massimo(m); }
            bool avanza(int64_t v, int64_t e, int64_t a) override
            {
                // Presses at the first report alone; later ones are just forwarded.
                if (!premuto_) {
                    premuto_ = true;
                    // The click comes before the forwarding, so the original avanza() already
                    // finds the stop requested and its answer goes back to the engine unchanged.
                    Forms::get<Form2>().axButton1->click();
                }
                return p_.avanza(v, e, a);
            }

        private:
            Progresso& p_;
            // A reference to the test's variable, because this object is gone by the time the test
            // checks the flag.
            bool& premuto_;
        } pulsante(p, premuto);
        return GarantisciPunti(s, g, pulsante);
    };
    int esiti = 0;
    EsitoMostrato esito;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Si).modale([&](QWidget& w) {
            // Counts the outcome windows: two engine jobs must still end in a single outcome.
            ++esiti;
            leggiEsito(esito)(w);
        });
        avvia({"Option3", "Option6"});
    }
    ASSERT_TRUE(premuto);
    EXPECT_EQ(esiti, 1);
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), non completato");
    // The outcome is the completion's: one blank after "Ridotte:".
    const QString r = QString::number(sistema.ColonneRidotte.colonne());
    EXPECT_EQ(principale_.pannelli[3], "Ridotte: " + r);
    EXPECT_EQ(esito.ridotte, r);
}

TEST_F(Form4Motore, Metodo3FermatoNelMotoreNonCompleta)
{
    sistemaIntegrale(12);
    // Simulates a stop in the first part. The real reduction runs so that the system's other
    // fields are as the engine leaves them; then the columns are emptied and the stop is flagged
    // and returned.
    motoreRiduzioni().riduciSistema = [](Sistema& s, int punti, int metodo, Progresso&) {
        ProgressoMuto muto;
        RiduciSistema(s, punti, metodo, muto);
        s.ColonneRidotte.svuota();
        s.Interrompi = true;
        return Risultato::interrotto();
    };
    bool completata = false;
    motoreRiduzioni().garantisciPunti = [&](Sistema&, int, Progresso&) {
        completata = true;
        return Risultato::completato();
    };
    const EsitoMostrato esito = avviaConEsito({"Option3", "Option6"});
    EXPECT_FALSE(completata);
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
    EXPECT_EQ(esito.ridotte, "0");
    // With no reduced columns there is nothing to divide by, and the ratio is shown as "0: 0".
    EXPECT_EQ(esito.percRidotte, "0: 0");
    // Two blanks: this outcome is written by the reduction, as the completion did not run.
    EXPECT_EQ(principale_.pannelli[3], "Ridotte:  0");
}

TEST_F(Form4Motore, LimiteDiMemoriaNelCompletamento)
{
    for (const Livello& l : livelli) {
        SCOPED_TRACE(l.clic);
        sistemaIntegrale(12);
        // Not affected by the cap set below: the helper calls the reduction directly and passes no
        // completion options.
        const auto pre = prepassaggio(3, l.livello);
        // So low that the completion fails before adding a column, which is why the result must
        // equal the pre-pass at each of the four levels.
        motoreRiduzioni().opzioni.limiteMemoria = 1;
        EsitoMostrato esito;
        {
            ui::Copione copione;
            // First the error message, closed with Ok, then the outcome with the partial result.
            copione.rispondi(ui::Risposta::Ok).modale(leggiEsito(esito));
            avvia({"Option3", "Option7", l.clic});
            // Asserted before the element is read, and inside the block because copione is gone
            // after it.
            ASSERT_EQ(copione.messaggi().size(), 1);
            const ui::Mostrato& m = copione.mostrati()[0];
            // The bare text. Failures that go through the common handler carry the prefix checked
            // in the next test.
            EXPECT_EQ(m.testo, "Memoria esaurita.");
            EXPECT_EQ(m.icona, ui::Icona::Critica);
            EXPECT_EQ(m.titolo, "Attenzione");
        }
        EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), non completato");
        // The outcome with the columns so far.
        EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte), pre);
        EXPECT_EQ(esito.ridotte, QString::number(pre.size()));
        EXPECT_EQ(principale_.pannelli[3], "Ridotte:  " + QString::number(pre.size()));
        // Columns really remain uncovered, so "non completato" agrees with the independent count.
        EXPECT_GT(scoperte(3), 0);
        EXPECT_FALSE(Forms::loaded<Form2>());
    }
}

TEST_F(Form4Motore, FallimentoDelMotoreMostratoDalGestoreComune)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> clic;
        std::string tipo;
    };
    // The expected type depends on the method: metodo 4 says "non completato" after a failure,
    // while methods 1 and 3 keep the "al 100%" text.
    const std::vector<Caso> casi = {
        {"metodo 1", {}, "N-1 (4 punti), al 100%"},
        {"metodo 3", {"Option6"}, "N-1 (4 punti), al 100%"},
        {"metodo 4", {"Option7"}, "N-1 (4 punti), non completato"},
        {"Ultra", {"Option7", "Option12"}, "N-1 (4 punti), non completato"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(9));
        test_colonne::impostaCondizionate(sistema, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {2, 3, 7, 8, 9}});
        // Leaves two reduced columns from before, so that the count of 0 after the failure shows
        // they were cleared.
        ridotteDalleCondizionate(sistema, 2);
        // A count above the columns in memory makes the engine fail.
        sistema.NumCondizionate = sistema.ColonneCondizionate.colonne() + 1;
        // Matters for metodo 3: after a failed reduction its completion must not start.
        bool completata = false;
        motoreRiduzioni().garantisciPunti = [&](Sistema&, int, Progresso&) {
            completata = true;
            return Risultato::completato();
        };
        // Drops what the preparation may have written, as the whole list is compared further on.
        principale_.scritture.clear();
        EsitoMostrato esito;
        {
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok).modale(leggiEsito(esito));
            avvia(c.clic);
            ASSERT_EQ(copione.messaggi().size(), 1);
            const ui::Mostrato& m = copione.mostrati()[0];
            EXPECT_TRUE(m.testo.startsWith("Si è verificato l'errore seguente: ")) << m.testo.toStdString();
            // The message must say something beyond the fixed prefix; the error's own words are
            // left open.
            EXPECT_GT(m.testo.size(), QString("Si è verificato l'errore seguente: ").size());
            EXPECT_EQ(m.icona, ui::Icona::Critica);
            EXPECT_EQ(m.titolo, "Attenzione");
        }
        EXPECT_FALSE(completata);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(sistema.TipoRiduzione, c.tipo);
        // The texts of the failure, then the outcome: with no reduced column left the
        // cost is that of the four conditioned columns the system counts.
        const std::vector<std::pair<int, QString>> scritture = {{3, "Ridotte:  0"},
                                                                {4, "Costo Sistema (€): 6,00"},
                                                                {3, "Ridotte:  0"},
                                                                {4, "Costo Sistema (€): 6,00"}};
        // The order counts as well: the failure writes panels 3 and 4, then the outcome writes
        // them again. The cost is 4 x 1,50 = 6,00, from the declared count of 3 + 1 and not from
        // the three columns held.
        EXPECT_EQ(principale_.scritture, scritture);
        EXPECT_EQ(esito.percRidotte, "0: 0");
        EXPECT_FALSE(Forms::loaded<Form2>());
    }
}

TEST_F(Form4Motore, DallaFinestraModale)
{
    // As the main window opens it: shown modally, "Avvia" pressed, the outcome closed.
    sistemaIntegrale(10);
    // Creates the dialog and sets the preset before it is shown. MostraForm4() must show this same
    // instance, otherwise the run would use the default of 4 points.
    Forms::get<Form4>().ScegliGaranzia(3);
    EsitoMostrato esito;
    {
        ui::Copione copione;
        // The two reactions nest: the first clicks "Avvia" inside the dialog, and the outcome
        // window answered by the second opens during that click.
        copione
            .modale([](QWidget& w) {
                QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton);
            })
            .modale(leggiEsito(esito));
        MostraForm4();
    }
    // The modal loop has ended, so deletions still queued are delivered here, before the check
    // that the dialog is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::loaded<Form4>());
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
    EXPECT_EQ(scoperte(3), 0);
    EXPECT_EQ(esito.ridotte, QString::number(sistema.ColonneRidotte.colonne()));
}
