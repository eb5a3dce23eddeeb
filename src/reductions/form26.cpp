/*
 * Reduces the conditioned columns from a dialog that offers a fast and a thorough method.
 * AvviaRiduzioneOrtogonale stores the choices in the global system, hides the dialog behind the
 * progress window Form2 and, for a long thorough run, asks for confirmation. A refusal brings the
 * dialog back; otherwise the old derived state is cleared, the engine runs under EseguiProtetto
 * and the dialog is unloaded. A stop or lack of memory leads to PercorsoInterruzione, while
 * success and an engine failure both reach the outcome window.
 */
#include "reductions/form26.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


#include "common/errore_riduzione.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/pulsante_opzione.h"
#include "common/servizi.h"
#include "common/tastiera.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "reductions/esito_riduzione.h"
#include "reductions/finestra_riduzione.h"
#include "reductions/motore_riduzioni.h"
#include "reductions/pulsante_piatto.h"

Form26::Form26() : DialogoScaricabile(principale().finestra(), FlagFinestraStrumento)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Riduzione Ortogonale"));

    Label1 = new QLabel(QStringLiteral("La riduzione ortogonale consente di ridurre le colonne condizionate ottenendo "
                                       "una garanzia di vincita con il minimo dei numeri sortiti in pronostico."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Garanzia 2"), QStringLiteral("Garanzia 3"), QStringLiteral("Garanzia 4")});
    Option1_0 = new QRadioButton(QStringLiteral("Veloce"), this);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("Accurata"), this);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    Option1_0->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("Non al 100%"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    axButton1 = PulsantePiatto(this, "axButton1", QStringLiteral("OK"));
    axButton2 = PulsantePiatto(this, "axButton2", QStringLiteral("Annulla"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Combo1);
    auto* metodi = new QHBoxLayout;
    metodi->addWidget(Option1_0);
    metodi->addWidget(Option1_1);
    v->addLayout(metodi);
    v->addWidget(Check1);
    v->addSpacing(6);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(axButton1);
    pulsanti->addWidget(axButton2);
    v->addLayout(pulsanti);
    // The label wraps, so its height depends on its width; the minimum has to be set before
    // CentraFisso freezes the dialog at its size hint.
    Label1->setMinimumWidth(320);
    CentraFisso(*this, 340);

    auto* gruppo = new QButtonGroup(this);
    // These ids are what idClicked passes on: 0 for the fast method, 1 for the thorough one.
    gruppo->addButton(Option1_0, 0);
    gruppo->addButton(Option1_1, 1);
    tabSullaScelta(gruppo);
    // idClicked answers to clicks and not to setChecked, so the initial choice above does not run
    // the handler; Check1 starts enabled, which already suits "Veloce".
    connect(gruppo, &QButtonGroup::idClicked, this, &Form26::Option1_Click);
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form26::AvviaRiduzioneOrtogonale);
    connect(axButton2, &QPushButton::clicked, this, [] { Forms::unload<Form26>(); });

    // Window load.
    Combo1->setCurrentIndex(0);
}

std::string Form26::TestoTipoRiduzione(int i, bool nonAl100)
{
    // Item 1 with the box ticked gives "N-2 ortogonale (3 punti), non al 100%".
    return "N-" + std::to_string(3 - i) + " ortogonale (" + std::to_string(i + 2) + " punti)" +
           (nonAl100 ? ", non al 100%" : ", al 100%");
}

void Form26::Option1_Click(int indice)
{
    if (indice == 1 && Option1_1->isChecked()) {
        // Cleared as well as disabled, because the run reads isChecked whether or not the box is
        // enabled. A thorough run therefore has nonAl100 false.
        Check1->setChecked(false);
        Check1->setEnabled(false);
    } else {
        Check1->setEnabled(true);
    }
}

void Form26::AvviaRiduzioneOrtogonale()
{
    Sistema& s = sistema;
    // Read up front, since the dialog is hidden during the run and unloaded before the outcome is
    // shown.
    const int i = Combo1->currentIndex();
    const bool nonAl100 = Check1->isChecked();
    const bool accurata = Option1_1->isChecked();

    // 1.-3.
    ui::puntatoreClessidra(*this);
    Form2& f2 = Forms::get<Form2>();
    ui::puntatoreClessidra(f2);
    s.SistemaSalvato = false;
    s.Interrompi = false;
    principale().svuotaListaColonne();
    ProgressoForm2 progresso(s);
    // The bar's full scale is the number of conditioned columns, taken before the engine can
    // change that count.
    progresso.massimo(s.NumCondizionate);
    f2.nascondiContatori();
    // 4.
    const int p = i + 2 - (nonAl100 ? 1 : 0);
    // Text, guarantee flag and window size all follow from the same tick and are in place before
    // the engine receives s.
    s.TipoRiduzione = TestoTipoRiduzione(i, nonAl100);
    s.Garanzia100 = !nonAl100;
    s.FinestraCompressione = nonAl100 ? 10 : 5;
    // 5. Hidden, not unloaded: a declined "Accurata" shows it again.
    servizi::chiama(servizi::ScaricaForm9);
    s.PercentualiCalcolate = false;
    hide();
    f2.show();
    // Forces the progress window to be drawn now, as the question or the engine run follows within
    // this call.
    f2.repaint();

    // 7. The long thorough run asks first (Yes is the default).
    if (accurata && s.NumCondizionate > SogliaDomandaAccurata &&
        ui::msgBox(QStringLiteral("L'elaborazione potrebbe richiedere del tempo, vuoi proseguire?"),
                   ui::Pulsanti::SiNo, ui::Icona::Domanda) != ui::Risposta::Si) {
        // Reached when "Accurata" is refused above 300000 columns; exactly 300000 starts without a
        // question. The merged rows are still untouched here, because AzzeraStatoPrecedente comes
        // after this branch.
        Forms::unload<Form2>();
        ui::puntatoreNormale(*this);
        principale().cursoreAttesa(false);
        show();
        // The dialog is still loaded, so the user can change the choices and press "OK" again.
        return;
    }

    // 6.-7. The old system's derived state goes once the engine is to run.
    AzzeraStatoPrecedente(s);
    const Risultato r = EseguiProtetto([&] {
        MotoreRiduzioni& m = motoreRiduzioni();
        // The two methods take different arguments. For "Garanzia 3" (i = 1) p is 3: the thorough
        // method gets 5 - 3 = 2, the fast one gets 3, or 2 with the box ticked. Since a thorough
        // run has the box clear, its argument is 3, 2 or 1 for guarantees 2, 3 and 4.
        return accurata ? m.riduzioneOrtogonaleAccurata(s, 5 - p, progresso) : m.riduzioneOrtogonaleVeloce(s, p, progresso);
    });
    // 8. From here the dialog is gone.
    Forms::unload<Form26>();
    // Form2 is looked up afresh and skipped if it is no longer loaded after the run.
    if (Form2* f = Forms::instance<Form2>()) ui::puntatoreNormale(*f);

    // 9. Stopped, or no memory to finish: nothing is left of the system.
    if (s.Interrompi || r.esito == Esito::Interrotto || r.esito == Esito::MemoriaEsaurita) {
        // A stop takes precedence: the memory message is left out when the stop flag is set too.
        if (r.esito == Esito::MemoriaEsaurita && !s.Interrompi) {
            Forms::unload<Form2>();
            MostraMemoriaEsaurita();
        }
        PercorsoInterruzione(s, false);
        return;
    }
    // An engine failure is shown as the engine's own; the outcome then gives the counts
    // as they stand.
    if (r.esito == Esito::Fallito) {
        // There is no return in this branch, so after the error message the panels and the outcome
        // window still follow.
        Forms::unload<Form2>();
        MostraErroreRiduzione(s, r.descrizione);
    }
    // 10.-12.
    ScriviPannelloCondizionate(s);
    // Comes last because it blocks until Form5 is closed; panel 2 has to be written before it, as
    // this call leaves that panel alone.
    MostraEsitoRiduzione(s);
}

int MostraForm26()
{
    return ui::mostraModale(Forms::get<Form26>());
}
