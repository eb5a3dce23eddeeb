// The commands of the main window that run an engine job under the progress window:
// Accorpa, Disaccorpa and the toolbar's direct reductions "n-1", "n-2", "n-3".
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>

#include "common/form2.h"
#include "common/form5.h"
#include "common/errore_riduzione.h"
#include "core/formato.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/testo.h"
#include "common/ui.h"
#include "engine/accorpa.h"
#include "engine/riduzione.h"
#include "engine/sistema.h"
#include "mainwindow/comandi_gestori.h"
#include "reductions/motore_riduzioni.h"

namespace gestori {

namespace {

const QString Attenzione = QStringLiteral("Attenzione");

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

int massimoBarra(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX));
}

// An engine failure of a command that goes on: the description in the program's
// failure message.
void mostraErrore(const Risultato& r)
{
    ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + q(r.descrizione), ui::Pulsanti::Ok,
               ui::Icona::Critica, Attenzione);
}

}  // namespace

// --- Accorpa / Disaccorpa ------------------------------------------------------------------

void Accorpa_Click(const VoceComando&)
{
    ServiziPrincipale& w = principale();
    switch (VerificaAccorpa(sistema, w.testoPannello(3).toStdString())) {
        case ControlloAccorpa::ColonneRidotte:
            ui::msgBox(q(testi_accorpa::RifiutoRidotte), ui::Pulsanti::Ok, ui::Icona::Critica,
                       q(testi_accorpa::Titolo));
            return;
        case ControlloAccorpa::GiaAccorpato:
            ui::msgBox(q(testi_accorpa::GiaAccorpato), ui::Pulsanti::Ok, ui::Icona::Informazione,
                       q(testi_accorpa::Titolo));
            return;
        case ControlloAccorpa::UnaColonna:
            ui::msgBox(q(testi_accorpa::UnaColonna), ui::Pulsanti::Ok, ui::Icona::Informazione,
                       q(testi_accorpa::Titolo));
            return;
        case ControlloAccorpa::Procedi:
            break;
    }

    // The column list shows the system as it was.
    w.svuotaListaColonne();

    // The progress window: the bar counts rows, no counters.
    Form2& f2 = Forms::get<Form2>();
    f2.AXProgress1->setRange(0, massimoBarra(sistema.NumCondizionate));
    f2.AXProgress1->setValue(0);
    f2.nascondiContatori();
    f2.show();
    f2.repaint();

    ProgressoForm2 progresso(sistema);
    const EsitoAccorpa e = Accorpa(sistema, progresso);
    if (e.risultato.esito == Esito::Fallito || e.risultato.esito == Esito::MemoriaEsaurita) mostraErrore(e.risultato);

    if (e.accorpato()) {
        w.scriviPannello(3, q(TestoPannelloAccorpate(e.accorpate)));
        // The merged rows are saved with the system.
        sistema.SistemaSalvato = false;
    }

    // The outcome: merged rows against conditioned columns.
    const TestiEsitoAccorpa t = TestiEsito(e);
    Form5& f5 = Forms::get<Form5>();
    f5.lblIntegrali->setText(q(t.lblIntegrali));
    f5.lblCondizionate->setText(q(t.lblCondizionate));
    f5.lblRidotte->setText(q(t.lblRidotte));
    if (t.lblPerCondizionate) f5.lblPerCondizionate->setText(q(*t.lblPerCondizionate));
    if (t.lblPercRidotte) f5.lblPercRidotte->setText(q(*t.lblPercRidotte));
    f5.Label5->setText(q(t.Label5));
    f5.Frame2->setTitle(q(t.Frame2));

    Forms::unload<Form2>();
    ui::mostraModale(f5);

    // Nothing merged: the rows, one per column, are dropped.
    ConcludiAccorpa(sistema);
    ScriviCostoSistema(sistema);
}

void Disaccorpa_Click(const VoceComando&)
{
    const QString titolo = q(testi_accorpa::TitoloDisaccorpa);
    if (sistema.ColonneAccorpate.colonne() <= 0) {
        ui::msgBox(q(testi_accorpa::NonAccorpato), ui::Pulsanti::Ok, ui::Icona::Informazione, titolo);
        return;
    }
    principale().svuotaListaColonne();
    Disaccorpa(sistema);
    sistema.SistemaSalvato = false;
    principale().scriviPannello(3, q(testi_accorpa::PannelloDisaccorpato));
    ScriviCostoSistema(sistema);
    ui::msgBox(q(testi_accorpa::Disaccorpate), ui::Pulsanti::Ok, ui::Icona::Informazione, titolo);
}

// --- toolbar "n-1", "n-2", "n-3" ---------------------------------------------------------------

void RiduciDiretto_Click(const VoceComando& v)
{
    // 1. Guard B.
    if (sistema.NumCondizionate == 0) {
        ui::msgBox(NessunaCondizionata, ui::Pulsanti::Ok, ui::Icona::Critica, Attenzione);
        return;
    }
    ServiziPrincipale& w = principale();

    // 2.-4. The guarantee g and its text; the check against every kept column; the
    //       compression window stays as it is.
    const int g = v.argomento;
    sistema.TipoRiduzione = g == 4 ? "N-1 (4 punti), al 100%" : g == 3 ? "N-2 (3 punti), al 100%" : "N-3 (2 punti), al 100%";
    sistema.Garanzia100 = true;
    sistema.ColonneAccorpate.svuota();
    sistema.NumEsaminate = 0;
    sistema.SistemaSalvato = false;
    sistema.PercentualiCalcolate = false;

    // 5. The column list.
    w.svuotaListaColonne();

    // 6. The progress window over both passes of metodo 1.
    Form2& f2 = Forms::get<Form2>();
    f2.AXProgress1->setRange(0, massimoBarra(2 * static_cast<int64_t>(sistema.NumCondizionate)));
    f2.AXProgress1->setValue(0);
    f2.show();
    // The hourglass on both windows while the job runs (9. puts them back).
    w.cursoreAttesa(true);
    f2.setCursor(Qt::WaitCursor);
    f2.repaint();

    // 7. A fresh job; the win percentages belong to the system as it was.
    sistema.Interrompi = false;
    servizi::chiama(servizi::ScaricaForm9);

    // 8. Metodo 1 at g - 1: with Garanzia100 its second pass raises the level by one,
    //    so every conditioned column shares at least g numbers with a reduced one. A
    //    stop leaves no reduced column, and the steps below report that: the system
    //    then plays its conditioned columns and costs what it cost before.
    ProgressoForm2 progresso(sistema);
    const Risultato r = motoreRiduzioni().riduciSistema(sistema, g - 1, 1, progresso);
    if (r.esito == Esito::Fallito || r.esito == Esito::MemoriaEsaurita) MostraErroreRiduzione(sistema, r.descrizione);

    // 9. Pointers.
    w.cursoreAttesa(false);
    f2.unsetCursor();

    // 10. Panels.
    const int32_t m = std::max(0, sistema.ColonneRidotte.colonne());
    w.scriviPannello(3, QStringLiteral("Ridotte:  ") + formattaQ(m, "##,##0"));
    ScriviCostoSistema(sistema, CostoNullo::Importo);

    // 11. The outcome.
    const int64_t integrali = CalcolaColonneIntegrali(sistema);
    const int32_t condizionate = sistema.NumCondizionate;
    Form5& f5 = Forms::get<Form5>();
    f5.lblIntegrali->setText(formattaQ(integrali, "##,##0"));
    f5.lblCondizionate->setText(formattaQ(condizionate, "##,##0"));
    f5.lblRidotte->setText(formattaQ(m, "##,##0"));
    f5.lblPerCondizionate->setText(QStringLiteral("1: ") + QString::number(integrali / condizionate));
    f5.lblPercRidotte->setText(m == 0 ? QStringLiteral("0: 0") : QStringLiteral("1: ") + QString::number(condizionate / m));

    // 12.
    Forms::unload<Form2>();
    ui::mostraModale(f5);
}

}  // namespace gestori
