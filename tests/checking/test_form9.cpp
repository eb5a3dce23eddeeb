// The win-percentage window: opened from the main window's toolbar key and menu item,
// computed under the progress window, hidden by "CHIUDI", discarded by the close box
// and by the commands that replace the system.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "checking/form9.h"
#include "common/form2.h"
#include "common/servizi.h"
#include "engine/supporto_colonne.h"
#include "mainwindow/ambiente.h"
#include "mainwindow/comandi.h"
#include "mainwindow/comandi_file.h"

using namespace test_colonne;

namespace {

// What the window showed.
struct Letto {
    // Indexed by the number in the label names, 1 to 9, so slot 0 stays empty, as does a slot
    // whose label the window lacks.
    std::array<QString, 10> minimo, massimo, perc;
    QString garanzia;
    bool visibile = false;
};

// Copies the texts out while the window is still open, because closing it with the close box
// unloads the form and its labels.
Letto leggi(Form9& f)
{
    Letto l;
    for (size_t i = 1; i <= 9; ++i) {
        // The numbering has gaps, for instance no lblPerc 5 or 6, so each pointer is tested before
        // it is read.
        if (f.lblPuntiMin[i]) l.minimo[i] = f.lblPuntiMin[i]->text();
        if (f.lblPuntiMax[i]) l.massimo[i] = f.lblPuntiMax[i]->text();
        if (f.lblPerc[i]) l.perc[i] = f.lblPerc[i]->text();
    }
    l.garanzia = f.lblGaranzia->text();
    l.visibile = f.isVisible();
    return l;
}

// The progress window as the computation found it at its start.
struct VistaForm2 {
    bool visibile = false, contatoriNascosti = false;
    // Stays at -1 when the computation starts without Form2 loaded, which no real maximum would
    // match.
    int massimo = -1;
    QString titolo;
};

// A progress that presses Form2's stop button at its n-th report.
class PulsanteStop : public Progresso {
public:
    PulsanteStop(Progresso& p, int n) : p_(p), n_(n) {}
    void massimo(int64_t m) override { p_.massimo(m); }
    bool avanza(int64_t v, int64_t e, int64_t a) override
    {
        // The count goes up before the comparison, so n = 1 means the first report and n = 0 never
        // presses. The click comes before the report is forwarded, so the same report can already
        // return the stop to the computation.
        if (++visti_ == n_) Forms::get<Form2>().axButton1->click();
        return p_.avanza(v, e, a);
    }

private:
    Progresso& p_;
    int n_, visti_ = 0;
};

// Puts a wrapper around the real percentage engine: each run is counted, Form2 is photographed
// before any work starts, and the progress passes through PulsanteStop. The tests drive the main
// window's commands and then check the labels, the flags on `sistema` and these records.
class Percentuali : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
        // motorePercentuali() gives access to a replaceable function that outlives the test. The
        // original is kept because the replacement captures `this` and must not remain installed
        // once the fixture is gone.
        originale_ = motorePercentuali();
        motorePercentuali() = [this](Sistema& s, Progresso& p) {
            // Counted on entry, so a run that is stopped or runs out of memory counts too.
            ++calcoli;
            if (Form2* f2 = Forms::instance<Form2>()) {
                vista.visibile = f2->isVisible();
                vista.contatoriNascosti = f2->lblEsaminate->isHidden() && f2->lblAccettate->isHidden() &&
                                          f2->Label2->isHidden() && f2->Label3->isHidden();
                vista.massimo = f2->AXProgress1->maximum();
                vista.titolo = f2->Label1->text();
            }
            // Built anew for each run, so the report count restarts from zero. `fermaAl` and
            // `opzioni` are read here, at call time, so a test may change them after SetUp.
            PulsanteStop stop(p, fermaAl);
            return CalcolaPercentualiVincita(s, stop, opzioni);
        };
    }
    void TearDown() override
    {
        motorePercentuali() = originale_;
        AmbientePrincipale::TearDown();
    }

    // Forecast 1..n, its integral development conditioned, the given reduced columns.
    void sistemaDi(int n, const std::vector<Colonna>& ridotte)
    {
        impostaPronostico(sistema, daUnoA(n));
        CalcolaColonneIntegrali(sistema);
        impostaCondizionate(sistema, integrale(daUnoA(n)));
        // Emptied first, so that a test calling this repeatedly does not pile up columns from the
        // previous round.
        sistema.ColonneRidotte.svuota();
        for (const auto& c : ridotte) {
            const int16_t v[5] = {static_cast<int16_t>(c[0]), static_cast<int16_t>(c[1]), static_cast<int16_t>(c[2]),
                                  static_cast<int16_t>(c[3]), static_cast<int16_t>(c[4])};
            sistema.ColonneRidotte.aggiungi(v, 5);
        }
    }

    // Runs the toolbar key "percentuali" (or the menu item); the window, when shown, is
    // read and then closed with "CHIUDI" or with its close box.
    std::optional<Letto> apri(bool chiudi = true, bool daMenu = false)
    {
        // Remains empty if no modal window is shown, which is why the callers assert on the result
        // before reading it.
        std::optional<Letto> letto;
        ui::Copione copione;
        copione.modale([&](QWidget& f) {
            auto& f9 = static_cast<Form9&>(f);
            // Read before the click, since the callback runs while the window is still on screen.
            letto = leggi(f9);
            if (chiudi) QTest::mouseClick(f9.axButton1, Qt::LeftButton);
        });
        if (daMenu)
            w->findChild<QAction*>(QStringLiteral("PercentualiVincita"))->trigger();
        else
            w->comandi->Toolbar1_ButtonClick(QStringLiteral("percentuali"));
        return letto;
    }

    // The same with Form2's stop pressed (and confirmed) at the n-th progress report;
    // `domanda` gets the text of the first box shown.
    std::optional<Letto> apriFermando(int n, bool chiudi, QString* domanda = nullptr)
    {
        fermaAl = n;
        std::optional<Letto> letto;
        ui::Copione copione;
        // The Yes answers the question raised by the stop button; the window itself follows,
        // because a stopped run still shows it.
        copione.rispondi(ui::Risposta::Si).modale([&](QWidget& f) {
            auto& f9 = static_cast<Form9&>(f);
            letto = leggi(f9);
            // By the time the results appear the progress window must already be unloaded, even
            // after a stop.
            EXPECT_FALSE(Forms::loaded<Form2>());
            if (chiudi) QTest::mouseClick(f9.axButton1, Qt::LeftButton);
        });
        w->comandi->Toolbar1_ButtonClick(QStringLiteral("percentuali"));
        if (domanda && !copione.mostrati().empty()) *domanda = copione.mostrati()[0].testo;
        // Back to zero, so that a later apri() in the same test runs without a stop.
        fermaAl = 0;
        return letto;
    }

    frmOwnMnu* w = nullptr;
    int calcoli = 0;
    int fermaAl = 0;
    OpzioniPercentuali opzioni;
    VistaForm2 vista;

private:
    std::function<ValoriPercentuali(Sistema&, Progresso&)> originale_;
};

// Expected labels for forecast 1..6 with the single column 1-2-3-4-5. Of the 6 possible draws one
// equals the column, 1/6 = 16,67, and the other five share four numbers with it, so four points or
// better is 100,00 and the guarantee is 1/4.
void esempioUno(const Letto& l)
{
    const char* attesi[][3] = {{"0", "1", "16,67"}, {"1", "1", "100,00"}, {"0", "0", "100,00"}, {"0", "0", "100,00"}};
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(l.minimo[i], attesi[i - 1][0]) << i;
        EXPECT_EQ(l.massimo[i], attesi[i - 1][1]) << i;
        EXPECT_EQ(l.perc[i], attesi[i - 1][2]) << i;
    }
    EXPECT_EQ(l.garanzia, "Garanzia minima:  1/4");
    // The right frame's minimum labels are numbered two lower than its others: minimo 5 goes with
    // massimo and perc 7. The percentages are the groups lying inside the column: 5 of 15
    // quartets, 10 of 20 triples, 10 of 15 pairs.
    EXPECT_EQ(l.minimo[5], "0");
    EXPECT_EQ(l.massimo[7], "1");
    EXPECT_EQ(l.perc[7], "33,33");
    EXPECT_EQ(l.minimo[6], "0");
    EXPECT_EQ(l.massimo[8], "1");
    EXPECT_EQ(l.perc[8], "50,00");
    EXPECT_EQ(l.minimo[7], "0");
    EXPECT_EQ(l.massimo[9], "1");
    EXPECT_EQ(l.perc[9], "66,67");
}

// True when the labels still hold their starting texts. The ranges follow the numbering: minimums
// run from 1 to 7, while maximums and percentages skip 5 and 6.
bool iniziali(const Letto& l)
{
    for (size_t i = 1; i <= 9; ++i) {
        if (i <= 7 && l.minimo[i] != "0") return false;
        if ((i <= 4 || i >= 7) && (l.massimo[i] != "0" || l.perc[i] != "0")) return false;
    }
    return l.garanzia == "Garanzia di vincita:  nessuna";
}

}  // namespace

TEST_F(Percentuali, FinestraComeDisegnata)
{
    sistemaDi(6, {{1, 2, 3, 4, 5}});
    // With this flag set the run leaves out the first phase, so only the right frame gets computed
    // values.
    sistema.SviluppoNonAggiornato = true;
    const auto l = apri();
    ASSERT_TRUE(l);
    Form9& f = Forms::get<Form9>();
    EXPECT_EQ(f.windowTitle(), "Percentuali di vincita del sistema");
    EXPECT_EQ(f.Frame2->title(), "Con 5 punti in pronostico");
    EXPECT_EQ(f.Frame3->title(), "Con minimo punti in pronostico");
    const std::pair<int, const char*> cornici[] = {{1, "5 PUNTI"}, {2, "4 PUNTI"}, {3, "3 PUNTI"}, {4, "2 PUNTI"},
                                                   {7, "4 PUNTI"}, {8, "3 PUNTI"}, {9, "2 PUNTI"}};
    for (const auto& [i, t] : cornici) {
        auto* g = f.findChild<QGroupBox*>(QStringLiteral("Frame1_%1").arg(i));
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->title(), t);
        EXPECT_EQ(g->parentWidget(), i <= 4 ? f.Frame2 : f.Frame3);
        // Frames 7, 8 and 9 hold minimum labels 5, 6 and 7, hence the shift by two.
        EXPECT_NE(g->findChild<QLabel*>(QStringLiteral("lblPuntiMin_%1").arg(i <= 4 ? i : i - 2)), nullptr) << i;
        EXPECT_NE(g->findChild<QLabel*>(QStringLiteral("lblPuntiMax_%1").arg(i)), nullptr) << i;
        EXPECT_NE(g->findChild<QLabel*>(QStringLiteral("lblPerc_%1").arg(i)), nullptr) << i;
    }
    // No lblPerc 0, 5, 6 and no lblPuntiMax 5, 6.
    for (int i : {0, 5, 6}) {
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblPerc_%1").arg(i)), nullptr) << i;
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblPuntiMax_%1").arg(i)), nullptr) << i;
    }
    EXPECT_EQ(f.axButton1->text(), "CHIUDI");
    EXPECT_EQ(f.lblGaranzia->text(), "Garanzia di vincita:  nessuna");
    EXPECT_TRUE(f.lblGaranzia->font().bold());
    // The first phase was skipped: its labels keep "0", and the run is complete.
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(l->perc[i], "0") << i;
    EXPECT_EQ(l->perc[7], "33,33");
    EXPECT_TRUE(sistema.PercentualiCalcolate);
    EXPECT_TRUE(sistema.SviluppoNonAggiornato);
}

TEST_F(Percentuali, CalcolaSottoForm2EMostra)
{
    sistemaDi(6, {{1, 2, 3, 4, 5}});
    const auto l = apri();
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->visibile);
    esempioUno(*l);
    EXPECT_EQ(calcoli, 1);
    EXPECT_TRUE(vista.visibile);
    EXPECT_TRUE(vista.contatoriNascosti);
    // Equals the 6 draws plus 15 quartets, 20 triples and 15 pairs of six numbers. It is read
    // before the engine is called, so the bar's maximum is already set by then.
    EXPECT_EQ(vista.massimo, 56);
    EXPECT_EQ(vista.titolo, "Calcolo in corso...");
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_TRUE(sistema.PercentualiCalcolate);
    EXPECT_EQ(sistema.NumCondizionate, 6);

    // "CHIUDI" hid it: the listing reads the left frame.
    ASSERT_TRUE(Forms::loaded<Form9>());
    EXPECT_FALSE(Forms::get<Form9>().isVisible());
    const auto e = servizi::PercentualiForm9();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->lblPuntiMin[2], "1");
    EXPECT_EQ(e->lblPuntiMax[1], "1");
    EXPECT_EQ(e->lblPerc[1], "16,67");
    EXPECT_EQ(e->lblPerc[4], "100,00");
    EXPECT_EQ(e->lblGaranzia, "Garanzia minima:  1/4");

    // The next opening, from the menu, shows the same labels without computing.
    const auto ancora = apri(true, true);
    ASSERT_TRUE(ancora);
    esempioUno(*ancora);
    EXPECT_EQ(calcoli, 1);
    EXPECT_TRUE(sistema.PercentualiCalcolate);
}

// The reduced columns are the whole integral development, so every draw is matched by a column and
// the guarantee is 1/5. Once the close box has unloaded the window, the next opening has to
// compute again.
TEST_F(Percentuali, LaCroceScartaIRisultati)
{
    sistemaDi(6, integrale(daUnoA(6)));
    const auto l = apri(false);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->garanzia, "Garanzia minima:  1/5");
    EXPECT_FALSE(Forms::loaded<Form9>());
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    EXPECT_FALSE(servizi::PercentualiForm9());
    ASSERT_TRUE(apri());
    EXPECT_EQ(calcoli, 2);
}

TEST_F(Percentuali, ArrestoNellaPrimaFase)
{
    sistemaDi(12, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    QString domanda;
    const auto l = apriFermando(1, true, &domanda);
    EXPECT_EQ(domanda, "Interrompere l'elaborazione?");
    ASSERT_TRUE(l);
    EXPECT_TRUE(iniziali(*l));
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    EXPECT_TRUE(sistema.Interrompi);
    EXPECT_EQ(sistema.NumCondizionate, 792);
    EXPECT_FALSE(servizi::PercentualiForm9());
    // Still loaded: the next opening shows the same labels without computing.
    const auto ancora = apri();
    ASSERT_TRUE(ancora);
    EXPECT_TRUE(iniziali(*ancora));
    // A loaded window is enough to skip the computation, even though PercentualiCalcolate is false
    // after the stop.
    EXPECT_EQ(calcoli, 1);
}

TEST_F(Percentuali, ArrestoNellaSecondaFaseTieneLaPrima)
{
    // 2002 draws give four reports; the fifth is the first of the quartets.
    sistemaDi(14, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    const auto l = apriFermando(5, false);
    ASSERT_TRUE(l);
    // Each column is met with four or more points by 1 + 5 x 9 = 46 of the 2002 draws. The two
    // columns share no number, so no draw counts twice: 92/2002 = 4,60.
    EXPECT_EQ(l->perc[2], "4,60");
    EXPECT_EQ(l->massimo[2], "1");
    for (size_t i = 7; i <= 9; ++i) {
        EXPECT_EQ(l->perc[i], "0") << i;
        EXPECT_EQ(l->massimo[i], "0") << i;
    }
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    EXPECT_EQ(sistema.NumCondizionate, 2002);
}

TEST_F(Percentuali, MemoriaEsauritaLasciaLaFinestraScaricata)
{
    sistemaDi(8, {{1, 2, 3, 4, 5}});
    // Set low enough to make the engine fail for lack of memory. No modal window is scripted, only
    // the answer to the error box.
    opzioni.limiteMemoria = 1000;
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        w->comandi->Toolbar1_ButtonClick(QStringLiteral("percentuali"));
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, "Memoria esaurita.");
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    }
    EXPECT_FALSE(Forms::loaded<Form9>());
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    // The engine was entered, so the failure arose inside the run and not before it.
    EXPECT_EQ(calcoli, 1);
}

// Three cases: a new system, an open whose file dialog is cancelled, and an open of a missing
// file. The checks after them are the same, so even an open that loads nothing discards the window
// and its results.
TEST_F(Percentuali, NuovoEApriScaricanoLaFinestra)
{
    for (int caso = 0; caso < 3; ++caso) {
        SCOPED_TRACE(caso);
        sistemaDi(6, {{1, 2, 3, 4, 5}});
        ASSERT_TRUE(apri());
        ASSERT_TRUE(Forms::loaded<Form9>());
        ASSERT_TRUE(sistema.PercentualiCalcolate);
        sistema.SistemaSalvato = true;
        ui::Copione copione;
        if (caso == 0) {
            Nuovo_Click();
        } else if (caso == 1) {
            copione.annullaFile();
            ::ApriSistema();
        } else {
            // A file that cannot be read.
            copione.scegliFile(cartella() + QStringLiteral("/manca.qvt")).rispondi(ui::Risposta::Ok);
            ::ApriSistema();
        }
        EXPECT_FALSE(Forms::loaded<Form9>());
        EXPECT_FALSE(sistema.PercentualiCalcolate);
        EXPECT_FALSE(servizi::PercentualiForm9());
    }
}

TEST_F(Percentuali, IlGancioDiScaricaEdUscita)
{
    sistemaDi(6, {{1, 2, 3, 4, 5}});
    ASSERT_TRUE(apri());
    // What the development, the reductions and the conditions window call.
    servizi::chiama(servizi::ScaricaForm9);
    // The hook unloads the window and clears the flag together.
    EXPECT_FALSE(Forms::loaded<Form9>());
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    // The shutdown's list holds the window.
    EXPECT_TRUE(FinestreChiusura().contains(QStringLiteral("Form9")));
}

TEST_F(Percentuali, AccessoreSoloConRisultatiCompleti)
{
    EXPECT_FALSE(servizi::PercentualiForm9());
    sistemaDi(6, {{1, 2, 3, 4, 5}});
    ASSERT_TRUE(apri());
    ASSERT_TRUE(servizi::PercentualiForm9());
    // The forecast generator's case: the window stays with its results, the flag goes.
    sistema.PercentualiCalcolate = false;
    // A loaded window is not enough: the accessor also requires the flag.
    EXPECT_FALSE(servizi::PercentualiForm9());
    // Without the main window nobody offers them.
    delete w;
    // Cleared because the fixture's pointer would otherwise refer to the deleted window.
    w = nullptr;
    // No call here, unlike above: the hook itself must be empty once the main window is gone.
    EXPECT_FALSE(servizi::PercentualiForm9);
    EXPECT_FALSE(servizi::ScaricaForm9);
}
