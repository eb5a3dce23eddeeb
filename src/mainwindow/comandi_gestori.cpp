// The handlers of the main window's commands that open a window, switch a condition
// or refuse with a guard. The jobs (merging, the toolbar reductions) are in
// comandi_lavori.cpp.
#include "mainwindow/comandi_gestori.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

#include <optional>

#include "common/archivio.h"
#include "common/cartella.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "conditions/numero_decimale.h"
#include "engine/sistema.h"
#include "core/valore.h"
#include "mainwindow/avvio.h"
#include "mainwindow/form11.h"
#include "mainwindow/form24.h"
#include "mainwindow/frmownmnu.h"

namespace gestori {

namespace {

const QString Attenzione = QStringLiteral("Attenzione");

void rifiuta(const QString& testo)
{
    ui::msgBox(testo, ui::Pulsanti::Ok, ui::Icona::Critica, Attenzione);
}

// Guard A: a forecast is set when it has at least five numbers.
bool pronosticoImpostato()
{
    return CalcolaColonneIntegrali(sistema) != 0;
}

// Guard B: conditioned columns exist.
bool guardiaCondizionate()
{
    if (sistema.NumCondizionate != 0) return true;
    rifiuta(NessunaCondizionata);
    return false;
}

QAction* azioneMenu(Comando c)
{
    frmOwnMnu* w = FinestraPrincipale();
    return w && w->comandi ? w->comandi->azioneMenu(c) : nullptr;
}

}  // namespace

void apri(const VoceComando& v)
{
    ApriDestinazione(v.destinazione, v.argomento);
}

// --- menu File -------------------------------------------------------------------------------

void StampaConPronostico_Click(const VoceComando& v)
{
    if (!pronosticoImpostato()) {
        rifiuta(PronosticoSenzaPunto);
        return;
    }
    ApriDestinazione(v.destinazione);
}

void Esci_Click(const VoceComando&)
{
    if (frmOwnMnu* w = FinestraPrincipale()) w->Esci_Click();
}

// --- menu Calcola ----------------------------------------------------------------------------

void Sviluppo_Click(const VoceComando&)
{
    if (frmOwnMnu* w = FinestraPrincipale()) w->AvviaSviluppo();
}

void PercentualiVincita_Click(const VoceComando& v)
{
    if (sistema.NumCondizionate == 0) {
        rifiuta(PrimaSviluppare);
        return;
    }
    if (sistema.ColonneRidotte.colonne() <= 0) {
        ui::msgBox(GaranziaMinima, ui::Pulsanti::Ok, ui::Icona::Informazione, Attenzione);
        return;
    }
    ApriDestinazione(v.destinazione);
}

void DividiQuote_Click(const VoceComando& v)
{
    if (sistema.ColonneRidotte.colonne() > 0 || sistema.ColonneAccorpate.colonne() > 0 ||
        sistema.NumCondizionate > 0) {
        ApriDestinazione(v.destinazione);
        return;
    }
    rifiuta(PrimaSviluppare);
}

// --- menu Condizioni -------------------------------------------------------------------------

void ApriCondizioni_Click(const VoceComando&)
{
    if (!pronosticoImpostato()) {
        rifiuta(PronosticoConPunto);
        return;
    }
    // The user may change the conditions: the system no longer matches what was saved
    // or developed, whether or not anything is changed.
    sistema.SistemaSalvato = false;
    sistema.SviluppoNonAggiornato = true;
    // The win percentages belong to the system as it was.
    servizi::chiama(servizi::ScaricaForm9);
    ui::mostraModale(Forms::get<Form3>());
}

void MenuCondizione_Click(const VoceComando& v)
{
    const int k = v.argomento;
    // Recupero (flag 14) has its box on the page RECUPERO, chkAttivo(13).
    const int j = k == 14 ? 13 : k - 1;
    if (!pronosticoImpostato()) {
        rifiuta(PronosticoConPunto);
        return;
    }
    QAction* a = azioneMenu(v.id);
    // The mark as it was before the click decides, not the flag.
    const bool segnato = a ? a->isChecked() : sistema.CondizioneAttiva[static_cast<size_t>(k)];
    // The editor's boxes are the conditions' state: it is loaded first when it is not.
    Form3& f3 = Forms::get<Form3>();
    const bool attiva = !segnato;
    if (a) a->setChecked(attiva);
    sistema.CondizioneAttiva[static_cast<size_t>(k)] = attiva;
    f3.chkAttivo[static_cast<size_t>(j)]->setChecked(attiva);
    // The conditions are saved with the system.
    sistema.SistemaSalvato = false;
}

void MnuPuntiSuSestine_Click(const VoceComando& v)
{
    // No action of its own: its mark only follows flag 13.
    if (QAction* a = azioneMenu(v.id)) a->setChecked(sistema.CondizioneAttiva[13]);
}

// --- menu Riduzione --------------------------------------------------------------------------

void Preset_Click(const VoceComando& v)
{
    if (!guardiaCondizionate()) return;
    ApriDestinazione(v.destinazione, v.argomento);
}

void RIDUZIONE_Click(const VoceComando& v)
{
    if (!guardiaCondizionate()) return;
    // No progress window left over from an earlier job stands in front of the dialog.
    Forms::unload<Form2>();
    // The dialog as designed: no preset.
    ApriDestinazione(v.destinazione, -1);
}

void Garantisci_Click(const VoceComando& v)
{
    const QString p3 = principale().testoPannello(3);
    if (p3 == QStringLiteral("Ridotte:  0") || p3.left(10) == QStringLiteral("Accorpate:")) {
        rifiuta(PrimaRidurre);
        return;
    }
    // The completion appends reduced columns: a list showing the reduced set would no
    // longer be the set, and a deletion by selection would rebuild the set without
    // what the completion added.
    principale().svuotaListaColonne();
    ApriDestinazione(v.destinazione, v.argomento);
}

void RiduzioneOrtogonale_Click(const VoceComando& v)
{
    if (!guardiaCondizionate()) return;
    ApriDestinazione(v.destinazione);
}

void SviluppoRidotto_Click(const VoceComando& v)
{
    if (!pronosticoImpostato()) {
        rifiuta(PronosticoConPunto);
        return;
    }
    bool attive = false;
    for (int k = 1; k <= 14; ++k) attive = attive || sistema.CondizioneAttiva[static_cast<size_t>(k)];
    if (attive) {
        if (ui::msgBox(DomandaSviluppoRidotto, ui::Pulsanti::SiNo, ui::Icona::Domanda, Attenzione) !=
            ui::Risposta::Si)
            return;
        // The reduced development packs the forecast itself: every condition goes.
        Forms::unload<Form3>();
        ImpostaCondizioniPronostico();
        sistema.CondizioneAttiva.fill(false);
        servizi::chiama(servizi::AggiornaMenuCondizioni);
    }
    ApriDestinazione(v.destinazione);
}

// --- menu Visualizza -------------------------------------------------------------------------

void Informazioni_Click(const VoceComando&)
{
    ui::mostraModale(Forms::get<Form11>());
}

// --- menu Archivio ---------------------------------------------------------------------------

void StatisticheCondizioni_Click(const VoceComando& v)
{
    // Any failure on the way ends the command silently.
    int32_t rc = 0;
    try {
        rc = numeroEstrazioni();
    } catch (const ErroreArchivio&) {
        return;
    }
    const std::optional<QString> risposta =
        ui::inputBox(QStringLiteral("Numero ultime colonne da esaminare? (1-") + QString::number(rc) +
                         QStringLiteral(")"),
                     QStringLiteral("Numero colonne"));
    if (!risposta) return;
    // The answer is only ever a number: Italian style, "2,5" included.
    const std::optional<double> n = numeroDecimale(*risposta);
    if (!n) return;
    const std::optional<int16_t> iniziale = interoPari16(static_cast<double>(rc) - (*n - 1.0));
    const std::optional<int16_t> finale = interoPari16(static_cast<double>(rc));
    if (!iniziale || !finale) return;
    sistema.EstrazioneIniziale = (*iniziale > rc || *iniziale < 0) ? *finale : *iniziale;
    sistema.EstrazioneFinale = *finale;

    principale().cursoreAttesa(true);
    ApriDestinazione(v.destinazione);
    principale().cursoreAttesa(false);
}

// --- menu ? ------------------------------------------------------------------------------------

void InformazioniProgramma_Click(const VoceComando&)
{
    ui::mostraModale(Forms::get<Form24>());
}

// --- toolbar -----------------------------------------------------------------------------------

void Help_Click(const VoceComando&)
{
    const QString guida = fileApplicazione(NomeFileGuida);
    // Without the file the viewer would start and fail with a message of its own, or
    // nothing would happen at all: say what is missing.
    if (!QFileInfo(guida).isFile()) {
        ui::msgBox(GuidaMancante + QDir::toNativeSeparators(guida), ui::Pulsanti::Ok, ui::Icona::Esclamazione,
                   Attenzione);
        return;
    }
    ui::apriDocumento(guida);
}

}  // namespace gestori
