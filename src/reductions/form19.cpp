/*
 * Runs the reduced development from a small dialog: the guarantee and the tick give a combination
 * size t, and the engine then works on the global system in three steps. AvviaSviluppoRidotto
 * copies the choices, resets the old state, swaps the dialog for the progress window Form2 and
 * runs eseguiPassi under EseguiProtetto. The steps and their caller share s.Interrompi, which is
 * cleared before the run and checked after each step. The run then ends in the interruption path
 * or in the outcome window.
 */
#include "reductions/form19.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>


#include "common/errore_riduzione.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/tastiera.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "reductions/esito_riduzione.h"
#include "reductions/finestra_riduzione.h"
#include "reductions/motore_riduzioni.h"
#include "reductions/pulsante_piatto.h"

Form19::Form19() : DialogoScaricabile(principale().finestra(), FlagFinestraStrumento)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Sviluppo ridotto"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Garanzia 2"), QStringLiteral("Garanzia 3"), QStringLiteral("Garanzia 4")});
    Check1 = new QCheckBox(QStringLiteral("Non al 100%"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    axButton1 = PulsantePiatto(this, "axButton1", QStringLiteral("OK"));
    axButton2 = PulsantePiatto(this, "axButton2", QStringLiteral("Annulla"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Combo1);
    v->addWidget(Check1);
    v->addSpacing(6);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(axButton1);
    pulsanti->addWidget(axButton2);
    v->addLayout(pulsanti);
    // The size comes from the layout's hint, so every widget must be in the layout by now.
    CentraFisso(*this);

    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form19::AvviaSviluppoRidotto);
    connect(axButton2, &QPushButton::clicked, this, [] { Forms::unload<Form19>(); });

    // Window load.
    Combo1->setCurrentIndex(0);
}

std::string Form19::TestoTipoRiduzione(int i, bool nonAl100)
{
    // Item 0 gives "N-3 (2 punti)" and item 2 gives "N-1 (4 punti)", each followed by the
    // percentage part.
    return "N-" + std::to_string(3 - i) + " (" + std::to_string(i + 2) + " punti)" +
           (nonAl100 ? ", non al 100%" : ", al 100%");
}

int Form19::dimensione() const
{
    // Ranges from 1 (first item, ticked) to 4 (last item, not ticked).
    return Combo1->currentIndex() + 2 - (Check1->isChecked() ? 1 : 0);
}

namespace {

// The three engine steps. Returns the result of the last step run; a stop, a failure
// or a lack of memory ends the sequence.
Risultato eseguiPassi(Sistema& s, int t)
{
    MotoreRiduzioni& m = motoreRiduzioni();
    ProgressoForm2 progresso(s);
    Risultato r = m.generaCombinazioni(s, t, progresso);
    // The stop flag is tested apart from the result, so a stop ends the sequence even if the step
    // reports success.
    if (s.Interrompi || !r.ok()) return r;
    r = m.sviluppaRidotto(s, t, progresso);
    if (s.Interrompi || !r.ok()) return r;
    // The packing is done: the combinations give way to the integral development.
    s.ColonneCondizionate.svuota();
    return m.generaCombinazioni(s, 5, progresso);
}

}  // namespace

void Form19::AvviaSviluppoRidotto()
{
    Sistema& s = sistema;
    // The choices are copied into locals because the dialog is unloaded before the engine starts;
    // nothing after that may read its controls.
    const int i = Combo1->currentIndex();
    const bool nonAl100 = Check1->isChecked();
    const int t = dimensione();

    // 1.-2.
    ui::puntatoreClessidra(*this);
    Form2& f2 = Forms::get<Form2>();
    ui::puntatoreClessidra(f2);
    AzzeraStatoPrecedente(s);
    s.Interrompi = false;
    // 4. The combination counts mean nothing here: only the bar and the stop button.
    f2.nascondiContatori();
    // 5.
    s.TipoRiduzione = TestoTipoRiduzione(i, nonAl100);
    // 6. From here the dialog is gone.
    Forms::unload<Form19>();
    f2.show();
    // Paints at once: the engine runs inside this same call, before control returns to the event
    // loop.
    f2.repaint();

    const Risultato r = EseguiProtetto([&] { return eseguiPassi(s, t); });
    // Looked up again instead of using f2, as the window may no longer be loaded after the run.
    if (Form2* f = Forms::instance<Form2>()) ui::puntatoreNormale(*f);
    if (!s.Interrompi && !r.ok()) {
        Forms::unload<Form2>();
        if (r.esito == Esito::MemoriaEsaurita) MostraMemoriaEsaurita();
        else MostraErroreRiduzione(s, r.descrizione);
    }
    if (s.Interrompi || !r.ok()) {
        // With true the conditioned table is emptied too: depending on where the run ended, it can
        // hold t-number combinations instead of five-number columns.
        PercorsoInterruzione(s, true);
        return;
    }
    // 11.-13.
    ScriviPannelloCondizionate(s);
    MostraEsitoRiduzione(s);
}

int MostraForm19()
{
    return ui::mostraModale(Forms::get<Form19>());
}
