// Form26 "Riduzione Ortogonale": the engine, argument and parameters of each choice,
// the "Accurata" option handling, the question above 300,000 columns, the stop and
// an engine failure.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>

#include "ambiente_riduzioni.h"
#include "common/form2.h"
#include "common/forms.h"
#include "reductions/form26.h"
#include "registro_motore.h"

namespace {

const QString DomandaAccurata = QStringLiteral("L'elaborazione potrebbe richiedere del tempo, vuoi proseguire?");

// Each test starts from the integral development of 1..9, which is 126 columns, and clicks
// axButton1 with the windows already scripted. Where a RegistroMotore is alive, it takes the place
// of the engine: it notes the argument and the surrounding state of each call, and returns
// esitoOrtogonale, which a test can set to a stop or a failure. Without it the real engine runs,
// as in the last test.
class Form26Test : public AmbienteRiduzioni {
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called by hand, and first, because
        // the development needs the prepared environment.
        AmbienteRiduzioni::SetUp();
        sistemaIntegrale(9);
    }

    static Form26& scegli(int indice, bool accurata, bool nonAl100)
    {
        Form26& f = Forms::get<Form26>();
        f.Combo1->setCurrentIndex(indice);
        f.Check1->setChecked(nonAl100);
        (accurata ? f.Option1_1 : f.Option1_0)->click();
        return f;
    }
};

struct CasoOrtogonale {
    int indice;
    bool accurata;
    bool nonAl100;
    const char* motore;
    // The two engines count in opposite directions. "Veloce" gets indice + 2, less one when not at
    // 100%: item 2 gives 4, or 3 with the box ticked. "Accurata" gets 3 - indice: item 0 gives 3,
    // item 2 gives 1.
    int argomento;
    bool garanzia100;
    // The expected FinestraCompressione: 5 at 100%, 10 otherwise. "Accurata" always runs at 100%,
    // so its rows have 5.
    int finestra;
    const char* tipo;
};

class Form26Tabella : public Form26Test, public ::testing::WithParamInterface<CasoOrtogonale> {};

TEST_P(Form26Tabella, MotoreArgomentoParametriTipo)
{
    const CasoOrtogonale c = GetParam();
    // Built before the functions are wrapped below, so that the wrappers enclose the recorder and
    // each call still reaches it.
    RegistroMotore registro;
    // Starts from the opposite of the expected value, and from a window that is neither 5 nor 10,
    // so the checks pass only if the dialog really writes both.
    sistema.Garanzia100 = !c.garanzia100;
    sistema.FinestraCompressione = 99;
    Form26& f = scegli(c.indice, c.accurata, c.nonAl100);
    bool dialogoNascosto = false;
    MotoreRiduzioni& m = motoreRiduzioni();
    // Looks at the dialog at the moment of the engine call. The flag starts false and becomes true
    // only if the form is still loaded yet not visible; once click() returns the form is unloaded
    // and this could no longer be observed.
    auto guarda = [&dialogoNascosto](auto vero) {
        return [&dialogoNascosto, vero](Sistema& s, int a, Progresso& p) {
            Form26* d = Forms::instance<Form26>();
            dialogoNascosto = d && !d->isVisible();
            return vero(s, a, p);
        };
    };
    m.riduzioneOrtogonaleVeloce = guarda(m.riduzioneOrtogonaleVeloce);
    m.riduzioneOrtogonaleAccurata = guarda(m.riduzioneOrtogonaleAccurata);

    ui::Copione copione;
    EsitoMostrato esito;
    copione.modale(leggiEsito(esito));
    f.axButton1->click();

    ASSERT_EQ(registro.chiamate.size(), 1u);
    const ChiamataMotore& k = registro.chiamate[0];
    EXPECT_EQ(k.cosa, c.motore);
    EXPECT_EQ(k.punti, c.argomento);
    EXPECT_EQ(k.garanzia100, c.garanzia100);
    EXPECT_EQ(k.finestra, c.finestra);
    EXPECT_EQ(k.tipo, c.tipo);
    EXPECT_TRUE(k.form2Visibile);
    EXPECT_TRUE(k.contatoriNascosti);
    // The bar's maximum is the number of conditioned columns, all the 5-number combinations of
    // nine numbers.
    EXPECT_EQ(k.barraMassimo, 126);
    EXPECT_FALSE(k.salvato);
    EXPECT_EQ(k.righeAccorpate, 0);
    EXPECT_TRUE(dialogoNascosto);  // hidden, still loaded, while the engine runs
    // The helper knows nothing of the method, so the test drops the box itself for "Accurata": the
    // last row has nonAl100 set but expects the text at 100%.
    EXPECT_EQ(Form26::TestoTipoRiduzione(c.indice, c.nonAl100 && !c.accurata), c.tipo);
    EXPECT_FALSE(Forms::loaded<Form26>());
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_EQ(principale_.pannelli[2], QStringLiteral("Condizionate:  126"));
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  3"));
    EXPECT_EQ(esito.integrali, QStringLiteral("126"));
    // 126 conditioned columns over the 3 reduced ones give 1: 42.
    EXPECT_EQ(esito.percRidotte, QStringLiteral("1: 42"));
}

INSTANTIATE_TEST_SUITE_P(
    , Form26Tabella,
    ::testing::Values(
        CasoOrtogonale{0, false, false, "RiduzioneOrtogonaleVeloce", 2, true, 5, "N-3 ortogonale (2 punti), al 100%"},
        CasoOrtogonale{0, false, true, "RiduzioneOrtogonaleVeloce", 1, false, 10,
                       "N-3 ortogonale (2 punti), non al 100%"},
        CasoOrtogonale{1, false, false, "RiduzioneOrtogonaleVeloce", 3, true, 5, "N-2 ortogonale (3 punti), al 100%"},
        CasoOrtogonale{2, false, false, "RiduzioneOrtogonaleVeloce", 4, true, 5, "N-1 ortogonale (4 punti), al 100%"},
        CasoOrtogonale{2, false, true, "RiduzioneOrtogonaleVeloce", 3, false, 10,
                       "N-1 ortogonale (4 punti), non al 100%"},
        CasoOrtogonale{0, true, false, "RiduzioneOrtogonaleAccurata", 3, true, 5, "N-3 ortogonale (2 punti), al 100%"},
        CasoOrtogonale{1, true, false, "RiduzioneOrtogonaleAccurata", 2, true, 5, "N-2 ortogonale (3 punti), al 100%"},
        // The box ticked before "Accurata" is cleared by it.
        CasoOrtogonale{2, true, true, "RiduzioneOrtogonaleAccurata", 1, true, 5, "N-1 ortogonale (4 punti), al 100%"}));

TEST_F(Form26Test, IlCaricamentoEIlMetodoAccurata)
{
    Form26& f = Forms::get<Form26>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Riduzione Ortogonale"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("Garanzia 2"));
    EXPECT_TRUE(f.Option1_0->isChecked());
    EXPECT_TRUE(f.Check1->isEnabled());
    f.Check1->setChecked(true);
    // Choosing "Accurata" both unticks and disables the box; going back to "Veloce" enables it
    // again but does not bring the old tick back.
    f.Option1_1->click();
    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_FALSE(f.Check1->isEnabled());
    f.Option1_0->click();
    EXPECT_TRUE(f.Check1->isEnabled());
    EXPECT_FALSE(f.Check1->isChecked());
}

// "Accurata" asks only above 300,000 conditioned columns ("Veloce" never).
TEST_F(Form26Test, DomandaSoloOltre300000)
{
    struct Caso {
        int32_t condizionate;
        bool accurata;
        bool chiede;
    };
    // The limit is strict: exactly 300000 does not ask, one more does. The third case has the same
    // count as the second and shows that the method matters too.
    for (const Caso c : {Caso{300000, true, false}, Caso{300001, true, true}, Caso{300001, false, false}}) {
        SCOPED_TRACE(c.condizionate);
        RegistroMotore registro;
        sistemaIntegrale(9);
        // Only the counter is raised, after the development is rebuilt; the columns remain the 126
        // of nine numbers, so the threshold is tested without generating a huge system.
        sistema.NumCondizionate = c.condizionate;
        Form26& f = scegli(1, c.accurata, false);
        ui::Copione copione;
        // Queued ahead of the outcome window, in the order in which the two appear.
        if (c.chiede) copione.rispondi(ui::Risposta::Si);
        EsitoMostrato esito;
        copione.modale(leggiEsito(esito));
        f.axButton1->click();
        // One call in every case: answering yes lets the run go on just as when nothing is asked.
        EXPECT_EQ(registro.chiamate.size(), 1u);
        if (c.chiede) {
            ASSERT_FALSE(copione.mostrati().empty());
            EXPECT_EQ(copione.mostrati()[0].testo, DomandaAccurata);
            EXPECT_EQ(copione.mostrati()[0].pulsanti, ui::Pulsanti::SiNo);
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Domanda);
            EXPECT_EQ(copione.mostrati()[0].predefinito, 1);
        }
    }
}

// No: Form2 gone, the dialog visible again with the same choices; what was set
// before the question stays set, the columns are untouched.
TEST_F(Form26Test, NoRimostraLeStesseScelte)
{
    RegistroMotore registro;
    ridotteDalleCondizionate(sistema, 5);
    // Together with the values below, this gives every piece of state a recognisable starting
    // point, so that what changes before the question can be told from what must wait for the
    // answer.
    sistema.ColonneAccorpate.ridimensiona(2);
    sistema.NumCondizionate = 300001;
    sistema.SistemaSalvato = true;
    sistema.TipoRiduzione = "Nessuna";
    const InsiemeColonne ridottePrima = sistema.ColonneRidotte;
    Form26& f = scegli(2, true, false);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::No);
    f.axButton1->click();

    EXPECT_TRUE(registro.chiamate.empty());
    // Must precede Forms::get, which also supplies a form when none is loaded and would hide the
    // loss of the original dialog.
    ASSERT_TRUE(Forms::loaded<Form26>());
    Form26& g = Forms::get<Form26>();
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.Combo1->currentIndex(), 2);
    EXPECT_TRUE(g.Option1_1->isChecked());
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 ortogonale (4 punti), al 100%");
    EXPECT_TRUE(sistema.Garanzia100);
    EXPECT_EQ(sistema.FinestraCompressione, 5);
    EXPECT_FALSE(sistema.SistemaSalvato);
    // Form9 is already unloaded when the question appears, and a No does not undo that.
    EXPECT_EQ(form9Scaricata, 1);
    EXPECT_EQ(sistema.ColonneRidotte, ridottePrima);
    EXPECT_EQ(sistema.NumCondizionate, 300001);
    // Still two, so ColonneAccorpate is not emptied until the question has been passed.
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 2);
    EXPECT_FALSE(principale_.attesa);
}

TEST_F(Form26Test, InterruzioneTreTestiAZero)
{
    RegistroMotore registro;
    // The recorder reports a stop, so the dialog's handling is tested without having to interrupt
    // a real computation.
    registro.esitoOrtogonale = Risultato::interrotto();
    ui::Copione copione;  // no outcome window
    scegli(1, false, false).axButton1->click();
    EXPECT_EQ(sistema.NumCondizionate, 0);
    // A stop discards the reduced columns, unlike a failure, after which the three stay in place.
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(principale_.pannelli[2], QStringLiteral("Condizionate:  0"));
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  0"));
    EXPECT_EQ(principale_.pannelli[4], QStringLiteral("Costo Sistema (€):  0"));
    EXPECT_EQ(sistema.TipoRiduzione, "N-2 ortogonale (3 punti), al 100%");
    EXPECT_FALSE(Forms::loaded<Form26>());
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_FALSE(principale_.attesa);
}

// A failure of the engine: its message through the shared helper, then the outcome
// with the counts as they stand.
TEST_F(Form26Test, FallimentoMotorePoiEsito)
{
    RegistroMotore registro;
    // Unlike a stop or exhausted memory, this result does not zero the system: once the message is
    // acknowledged the run continues to the outcome window, with 126 conditioned and 3 reduced
    // columns.
    registro.esitoOrtogonale = Risultato::fallito("guasto");
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EsitoMostrato esito;
    copione.modale(leggiEsito(esito));
    scegli(0, true, false).axButton1->click();
    // At least the message and the outcome window, and the message has to come first.
    ASSERT_GE(copione.mostrati().size(), 2u);
    EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Si è verificato l'errore seguente: guasto"));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(esito.ridotte, QStringLiteral("3"));
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  3"));
    EXPECT_EQ(principale_.pannelli[2], QStringLiteral("Condizionate:  126"));
}

TEST_F(Form26Test, MemoriaEsauritaPoiPercorsoInterruzione)
{
    RegistroMotore registro;
    // Takes the other route from a general failure: one message, then the zeroed counts and texts
    // of the stop, with no outcome window.
    registro.esitoOrtogonale = Risultato::memoriaEsaurita();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    scegli(0, false, false).axButton1->click();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Memoria esaurita."));
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(principale_.pannelli[4], QStringLiteral("Costo Sistema (€):  0"));
}

// The real fast reduction through the dialog: every 2-subset is kept.
TEST_F(Form26Test, VeloceReale)
{
    // No RegistroMotore here, so the click reaches the real engine.
    ui::Copione copione;
    EsitoMostrato esito;
    copione.modale(leggiEsito(esito));
    scegli(0, false, false).axButton1->click();
    const auto condizionate = test_colonne::leggi(sistema.ColonneCondizionate);
    const auto ridotte = test_colonne::leggi(sistema.ColonneRidotte);
    // Checks the coverage property instead of a fixed list of columns, so another valid reduction
    // would also pass. The 2 matches the argument that item 0 at 100% hands to the engine.
    EXPECT_TRUE(test_colonne::coperturaOrtogonale(condizionate, ridotte, 2));
    // Compared with the actual size, because the number of columns kept is not fixed by this test.
    EXPECT_EQ(esito.ridotte, QString::number(ridotte.size()));
}

}  // namespace
