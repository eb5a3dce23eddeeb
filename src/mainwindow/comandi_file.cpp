#include "mainwindow/comandi_file.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "checking/form6.h"
#include "checking/form8.h"
#include "common/archivio.h"
#include "common/cartella.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/testo.h"
#include "common/ui.h"
#include "mainwindow/comandi.h"
#include "conditions/form3.h"
#include "engine/accorpa.h"
#include "engine/sistema.h"
#include "mainwindow/avvio.h"
#include "mainwindow/filesistema.h"
#include "mainwindow/filesistema_quote.h"
#include "mainwindow/form7.h"
#include "mainwindow/frmownmnu.h"
#include "mainwindow/listacolonne.h"
#include "common/progresso_form17.h"
#include "mainwindow/stato_form3.h"
#include "reductions/form28.h"
#include "reductions/matrice.h"

using namespace filesistema;

namespace {

const QString FiltroSistema = QStringLiteral("Quorvantel files (*.qvt)");
const QString FiltroMatrice = QStringLiteral("Matrice Quorvantel (*.qvm)");
const QString EstensioneSistema = QStringLiteral("qvt");
const QString EstensioneMatrice = QStringLiteral("qvm");

QString titoloConFile(const QString& percorso)
{
    return QStringLiteral("Quorvantel - sistema: ") + percorso;
}

// The windows whose results belong to the system in memory and go with it: the
// win-percentage window (its unload clears PercentualiCalcolate; the flag is cleared
// here too, for the forecast generator's case of results kept without the flag).
void scaricaPercentuali()
{
    servizi::chiama(servizi::ScaricaForm9);
    sistema.PercentualiCalcolate = false;
}

// Where the system's open and save dialogs start: the current system's file; without
// one, the folder of the system file last opened or saved; else the working folder,
// where a dialog given no folder starts at first. Never left to the dialog: given
// nothing, or a folder that is gone, it would start where the last dialog of any kind
// was left, the matrix export's in the matrix folder.
QString inizioDialogoSistema(const frmOwnMnu& w)
{
    const QString& file = w.CommonDialog1_FileName;
    if (!file.isEmpty() && QFileInfo(file).absoluteDir().exists()) return file;
    if (QFileInfo(w.cartellaUltimoSistema).isDir()) return w.cartellaUltimoSistema;
    return QDir::currentPath();
}

void mostraIncompatibile()
{
    ui::msgBox(TestoFileIncompatibile(), ui::Pulsanti::Ok, ui::Icona::Critica, TitoloErroreIO());
}

void mostraErroreScrittura(const QString& descrizione)
{
    ui::msgBox(TestoErroreScrittura() + descrizione, ui::Pulsanti::Ok, ui::Icona::Critica, TitoloErroreIO());
}

}  // namespace

// --- Salva's state ----------------------------------------------------------------------

void AbilitaSalva(bool abilitato)
{
    if (frmOwnMnu* w = FinestraPrincipale(); w && w->comandi) w->comandi->abilitaSalva(abilitato);
}

bool SalvaAbilitato()
{
    frmOwnMnu* w = FinestraPrincipale();
    return w && w->comandi && w->comandi->salvaAbilitato();
}

// --- writing -----------------------------------------------------------------------------

bool SalvaSistema(const QString& percorso)
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w) return false;
    // 1.
    w->repaint();
    if (percorso.isEmpty()) return false;
    // 2.-3. What the file holds: the boxes, the panels, the editor (loaded with its
    //       defaults when it is not loaded) and the share rows.
    w->cursoreAttesa(true);
    std::array<uint8_t, 55> caselle{};
    for (int i = 0; i < 55; ++i) caselle[static_cast<size_t>(i)] = w->numeroSelezionato(i + 1) ? 1 : 0;
    const std::array<QString, 3> pannelli{w->testoPannello(2), w->testoPannello(3), w->testoPannello(4)};
    const StatoForm3 stato = LeggiStatoForm3(Forms::get<Form3>());
    std::vector<RigaQuota> quote;
    try {
        quote = LeggiRigheQuote();
    } catch (const ErroreArchivio& e) {
        mostraErroreScrittura(e.descrizione());
        return false;
    }
    // 4. Leaving the conditioned columns out only leaves them out of the file. Esc
    //    answers neither: nothing is written, as after a cancelled dialog (with "No"
    //    the system would count as saved while the file lacks those columns).
    bool conCondizionate = true;
    if (DomandaSalvataggioCondizionate(sistema)) {
        const ui::Risposta r = ui::msgBox(TestoDomandaCondizionate(), ui::Pulsanti::SiNoEscAnnulla,
                                          ui::Icona::Domanda, QStringLiteral("Attenzione"));
        if (r == ui::Risposta::Annulla) return false;
        conCondizionate = r == ui::Risposta::Si;
    }
    // 5.-8.
    ProgressoForm17 progresso(ApriForm17(QStringLiteral("Salvataggio in corso...")));
    EsitoScrittura esito;
    try {
        const FileSistema v = CostruisciFileSistema(sistema, caselle, pannelli, stato, std::move(quote), conCondizionate);
        esito = SalvaFileSistema(percorso, v, &progresso);
    } catch (const std::bad_alloc&) {
        esito = {EsitoScrittura::Stato::Fallito, QStringLiteral("Memoria esaurita.")};
    }
    if (!esito.ok()) {
        if (esito.stato == EsitoScrittura::Stato::Fallito) mostraErroreScrittura(esito.descrizione);
        Forms::unload<Form17>();
        return false;
    }
    // 9.-10.
    w->impostaTitolo(titoloConFile(percorso));
    Forms::unload<Form17>();
    return true;
}

// --- reading -----------------------------------------------------------------------------

bool LeggiSistema(const QString& percorso)
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w) return false;
    w->cursoreAttesa(true);
    ProgressoForm17 progresso(ApriForm17(QStringLiteral("Apertura file in corso...")));

    // The whole file read and checked first: a refused file changes nothing.
    EsitoLettura r = LeggiFileSistema(percorso, &progresso);
    if (!r.ok) {
        mostraIncompatibile();
        return false;
    }
    FileSistema& v = r.valore;
    // A merged system's rows are taken as they stand: when the conditioned columns of
    // the file are not the columns its merged rows stand for (a hand-edited file, or
    // one saved after rows were deleted or a column added in an earlier version), the
    // conditioned columns become those of the rows, and the panels that count them
    // follow, so that the system is played and priced as its rows.
    bool allineato = false;
    try {
        int32_t n = std::max(0, v.ColonneCondizionate.colonne());
        allineato = AllineaCondizionateAlleRighe(v.ColonneCondizionate, n, v.ColonneAccorpate);
    } catch (const std::bad_alloc&) {
        mostraIncompatibile();
        return false;
    }
    if (allineato) {
        v.pannelli[0] = QStringLiteral("Condizionate:  ") + formattaQ(v.ColonneCondizionate.colonne(), "##,##0");
        if (v.ColonneRidotte.colonne() <= 0)
            v.pannelli[1] = QString::fromStdString(TestoPannelloAccorpate(v.ColonneAccorpate.colonne()));
    }
    // The share rows first, in one transaction: a failure there still changes nothing.
    try {
        RipristinaRigheQuote(v.quote);
    } catch (const ErroreArchivio&) {
        mostraIncompatibile();
        return false;
    }

    // 1. The column list.
    w->svuotaListaColonne();
    // 2. The editor afresh: its load empties its tables and clears every flag.
    Forms::unload<Form3>();
    Form3& f3 = Forms::get<Form3>();
    // 4. The boxes, each change through AggiornaPronostico; then List1 and the sums.
    for (int i = 0; i < 55; ++i) w->selezionaNumero(i + 1, v.chkPron[static_cast<size_t>(i)] != 0);
    ImpostaCondizioniPronostico();
    // 5. The panels, verbatim.
    for (int p = 2; p <= 4; ++p) w->scriviPannello(p, v.pannelli[static_cast<size_t>(p - 2)]);
    // 6.-19. The system in memory, then the editor's controls through their handling.
    const bool ritardiFrequenze = v.CondizioneAttiva15;
    ApplicaParteMotore(v, sistema);
    ApplicaStatoForm3(f3, v.form3, ritardiFrequenze);
    servizi::chiama(servizi::AggiornaMenuCondizioni);
    // 20. The tables from the controls as their handlers left them.
    CopiaControlliInTabelle(LeggiStatoForm3(f3), sistema);
    // The cost is the columns the system plays at today's price of a column, which may
    // have changed since the file was saved; at the same price the text is the one the
    // system was saved with, and a system playing no column keeps the zero form the
    // file holds.
    ScriviCostoSistema(sistema, CostoNullo::ComeMostrato);
    // 21.
    w->impostaTitolo(titoloConFile(percorso));
    progresso.pieno();
    return true;
}

// --- the commands --------------------------------------------------------------------------

namespace {

// The save question of a command that replaces the system in memory, asked only when it
// has unsaved changes. True: the command may go on ("No", or "Sì" and a save that
// happened); false: it stops with the system kept (Esc, or "Sì" and a cancelled dialog
// or a failed write).
bool sistemaLasciabile(const QString& domanda, ui::Icona icona, const QString& titolo)
{
    if (sistema.SistemaSalvato) return true;
    const ui::Risposta r = ui::msgBox(domanda, ui::Pulsanti::SiNoEscAnnulla, icona, titolo);
    return r == ui::Risposta::No || (r == ui::Risposta::Si && SalvaConNome_Click());
}

}  // namespace

void Nuovo_Click()
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w) return;
    // 1. After "Sì" the new system follows only a save that happened: a cancelled
    //    dialog or a failed write keeps the system in memory, still unsaved. Esc
    //    answers neither "Sì" nor "No": the system stays, as after a cancelled save.
    if (!sistemaLasciabile(QStringLiteral("Vuoi salvare il sistema in memoria?"), ui::Icona::Domanda,
                           QStringLiteral("Attenzione")))
        return;
    // 2.
    sistema.CondizioneAttiva.fill(false);
    servizi::chiama(servizi::AggiornaMenuCondizioni);
    // 3. The windows holding results of the old system.
    Forms::unload<Form3>();
    Forms::unload<Form6>();
    Forms::unload<Form8>();
    scaricaPercentuali();
    // 4. Each box that changes runs AggiornaPronostico (which loads the editor afresh).
    for (int n = 1; n <= 55; ++n) w->selezionaNumero(n, false);
    // 5.-6.
    w->svuotaListaColonne();
    w->scriviPannello(1, QStringLiteral("colonne Integrali:  0"));
    w->scriviPannello(2, QStringLiteral("Condizionate:  0"));
    w->scriviPannello(3, QStringLiteral("Ridotte:  0"));
    // 7.-8.
    sistema.NumeriPronostico.ridimensiona(0);
    sistema.ColonneCondizionate.svuota();
    sistema.ColonneRidotte.svuota();
    sistema.ColonneAccorpate.svuota();
    ResettaQuote();
    sistema.NumCondizionate = 0;
    sistema.TipoRiduzione = "Nessuna";
    sistema.PercentualiCalcolate = false;
    sistema.SistemaSalvato = true;
    // Nothing to play: the zero text.
    ScriviCostoSistema(sistema);
    // 9.
    AbilitaSalva(false);
    w->CommonDialog1_FileName.clear();
    w->impostaTitolo(QStringLiteral("Quorvantel - sistema senza nome"));
}

void ApriSistema()
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w) return;
    // 1. As for New: after "Sì" a save that did not happen stops the open, and so
    //    does Esc, before the open dialog could replace the system.
    if (!sistemaLasciabile(QStringLiteral("Vuoi salvare il sistema ?"), ui::Icona::Esclamazione,
                           QStringLiteral("ATTENZIONE")))
        return;
    // 2. A name of no existing file is accepted: its reading then fails.
    const std::optional<QString> percorso = ui::apriFile(FiltroSistema, inizioDialogoSistema(*w), QString(), true);
    w->repaint();
    // 3.-6. Cancelled, or a file that cannot be read: everything stays as it was but the
    //       win percentages.
    if (!percorso || !LeggiSistema(*percorso)) {
        w->cursoreAttesa(false);
        w->repaint();
        Forms::unload<Form17>();
        scaricaPercentuali();
        return;
    }
    // 5.
    Forms::unload<Form17>();
    scaricaPercentuali();
    w->cursoreAttesa(false);
    w->CommonDialog1_FileName = *percorso;
    w->cartellaUltimoSistema = QFileInfo(*percorso).absolutePath();
    AbilitaSalva(true);
    sistema.SistemaSalvato = true;
    sistema.PercentualiCalcolate = false;
    sistema.SviluppoNonAggiornato = false;
}

void Salva_Click()
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w || w->CommonDialog1_FileName.isEmpty()) return;
    const bool scritto = SalvaSistema(w->CommonDialog1_FileName);
    w->cursoreAttesa(false);
    if (scritto) sistema.SistemaSalvato = true;
}

bool SalvaConNome_Click()
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w) return false;
    // 1. A name typed without an extension gets ".qvt", so that the open dialog lists it.
    const std::optional<QString> percorso =
        ui::salvaFile(FiltroSistema, inizioDialogoSistema(*w), true, QString(), EstensioneSistema);
    if (!percorso || percorso->isEmpty()) return false;
    w->CommonDialog1_FileName = *percorso;
    w->cartellaUltimoSistema = QFileInfo(*percorso).absolutePath();
    // 2.-3.
    const bool scritto = SalvaSistema(*percorso);
    w->cursoreAttesa(false);
    AbilitaSalva(true);
    if (scritto) sistema.SistemaSalvato = true;
    return scritto;
}

void EsportaComeMatrice_Click()
{
    frmOwnMnu* w = FinestraPrincipale();
    if (!w || !EsportaMatrice) return;
    // 1.
    if (sistema.ColonneRidotte.colonne() <= 0) {
        ui::msgBox(QStringLiteral("Nessun sistema ridotto in memoria! E' possibile esportare solo colonne ridotte."),
                   ui::Pulsanti::Ok, ui::Icona::Critica);
        return;
    }
    // 2. A dialog of its own: the system's file name stays as it is. A name typed
    //    without an extension gets ".qvm", so that the matrix window lists the file. The
    //    matrix folder, which the matrix window lists, is made when missing (a fresh
    //    application folder has none until an update), and the dialog opens in it, not in
    //    the folder the program was started from. A matrix folder that is no folder (a
    //    file, a link to nothing) is not offered as the name to save under: the dialog
    //    opens in the application folder then.
    //    An interrupted update of the folder that cannot be concluded is said first, as the
    //    matrix window says it, naming where the previous matrices were set aside.
    if (const QString rifiuto = CreaCartellaMatrici(); !rifiuto.isEmpty())
        ui::msgBox(rifiuto, ui::Pulsanti::Ok, ui::Icona::Critica);
    const QString cartella = QFileInfo(CartellaMatrici()).isDir() ? CartellaMatrici() : cartellaApplicazione();
    const std::optional<QString> percorso = ui::salvaFile(FiltroMatrice, cartella, true, QString(), EstensioneMatrice);
    if (!percorso || percorso->isEmpty()) return;
    // 3.-4.
    EsportaMatrice(*percorso);
    w->cursoreAttesa(false);
    AbilitaSalva(true);
}

// --- the main window's entries -------------------------------------------------------------

void PreparaComandiFile(frmOwnMnu& w)
{
    new ListaColonne(w);
    w.SalvaConNome = [] { return SalvaConNome_Click(); };
    EsportaMatrice = [](const QString& percorso) { ScriviMatrice(percorso); };
}
