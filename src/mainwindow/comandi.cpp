/*
 * Holds the main window's commands as constant tables and turns them into menu items, toolbar
 * buttons and the eight large buttons. A click reaches EseguiComando, which looks up the command's
 * row and calls its handler with that row. The window or job that a command needs is a separate
 * target, opened through ApriDestinazione. The same target decides whether the command is enabled,
 * so availability is computed from the tables and never stored per widget, except for Salva, which
 * also depends on salva_. Two tables are indexed directly by their enumerations, so their row
 * order is part of the logic.
 */
#include "mainwindow/comandi.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>

#include <cassert>
#include <optional>

#include "archive/aggiornamento.h"
#include "archive/form12.h"
#include "common/form2.h"
#include "common/forms.h"
#include "checking/form9.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "checking/form18.h"
#include "checking/form6.h"
#include "mainwindow/comandi_file.h"
#include "mainwindow/comandi_gestori.h"
#include "mainwindow/form7.h"
#include "mainwindow/listacolonne.h"
#include "mainwindow/frmownmnu.h"
#include "predictions/form14.h"
#include "printing/form20.h"
#include "printing/form21.h"
#include "printing/form22.h"
#include "reductions/form19.h"
#include "reductions/form26.h"
#include "reductions/form28.h"
#include "reductions/form4.h"
#include "reductions/garantisci_punti.h"
#include "shares/form23.h"

// Q_INIT_RESOURCE declares an external function and therefore cannot be expanded inside a
// namespace. That is why this small wrapper is a file-level static placed before the anonymous
// namespace.
static void inizializzaIcone() { Q_INIT_RESOURCE(icone); }

namespace {

using D = Destinazione;
using C = Comando;
using T = VoceMenu::Tipo;

// The opener is a service that may be registered at run time, so its presence is asked anew at
// each availability refresh instead of being fixed in the table.
bool parametriArchivioRegistrati() { return static_cast<bool>(servizi::ApriParametriArchivio); }
// Adapts the service to the opener signature of the targets table; the argument has no meaning
// here and is dropped.
void apriParametriArchivio(int) { servizi::chiama(servizi::ApriParametriArchivio); }

// The presets of the menu Riduzione: what each sets in the reduction dialog, in the
// order guarantee, method, compression, "100%"; an empty column leaves the dialog's
// design state.
struct PresetRiduzione {
    // Points guaranteed, 4, 3 or 2. It is one less than the digit in the command's name:
    // Garanzia5al90 sets 4, in line with its menu caption "N-1 (4 Punti)".
    int garanzia;
    // True selects method 1; false does not select another method, it leaves the dialog's own
    // choice alone.
    bool metodo1;
    std::optional<LivelloCompressione> compressione;
    // True switches the "100%" choice off. There is no value that switches it on: false leaves it
    // as designed.
    bool togliCento;
};
// The position of a row is its identity: apriForm4 takes it as argument, and the commands
// Garanzia5al100 to Garanzia3al60 carry 0 to 8 in this same order. A row inserted or moved here
// needs the same change in the command table.
const PresetRiduzione Preset[] = {
    {4, false, std::nullopt, false},                   // Garanzia5al100
    {4, true, LivelloCompressione::Media, true},       // Garanzia5al90
    {4, true, LivelloCompressione::Massima, true},     // Garanzia5al60
    {3, true, LivelloCompressione::Minima, false},     // Garanzia4al100
    {3, true, LivelloCompressione::Media, true},       // Garanzia4al90
    {3, true, LivelloCompressione::Massima, true},     // Garanzia4al60
    {2, true, LivelloCompressione::Minima, false},     // Garanzia3al100
    {2, true, LivelloCompressione::Media, true},       // Garanzia3al90
    {2, true, LivelloCompressione::Massima, true},     // Garanzia3al60
};

// The reduction dialog, as designed (-1) or filled in by preset `riga` through its
// public interface, so that its own handling of each choice runs as for a click.
void apriForm4(int riga)
{
    // Any number outside the table, not just -1, opens the dialog without touching its choices.
    if (riga >= 0 && riga < static_cast<int>(std::size(Preset))) {
        // Row 4 (Garanzia4al90), for example, gives guarantee 3, method 1, medium compression and
        // "100%" switched off. Row 0 sets the guarantee alone, since its other columns are empty
        // or false.
        const PresetRiduzione& p = Preset[static_cast<size_t>(riga)];
        Form4& f = Forms::get<Form4>();
        f.ScegliGaranzia(p.garanzia);
        if (p.metodo1) f.ScegliMetodo(1);
        if (p.compressione) f.ScegliCompressione(*p.compressione);
        if (p.togliCento) f.ImpostaCento(false);
    }
    // Reached with or without a preset; the choices are made before this call, so they are already
    // in place when the dialog is shown.
    MostraForm4();
}

void apriForm23(int) { MostraForm23(); }

// Here the argument is a number of points and not a row number: the commands Garantisci5,
// Garantisci4 and Garantisci3 carry 4, 3 and 2.
void completaGaranzia(int g)
{
    ComandoGarantisciPunti(g);
}

// The targets that other subsystems build. A null opener marks a target not built yet:
// its commands stay disabled.
const VoceDestinazione Destinazioni[] = {
    {D::Nessuna, "", "", nullptr, nullptr},
    {D::NuovoSistema, "Nuovo sistema", "system files", [](int) { Nuovo_Click(); }, nullptr},
    {D::ApriSistema, "Apri sistema", "system files", [](int) { ::ApriSistema(); }, nullptr},
    {D::SalvaSistema, "Salva", "system files", [](int) { Salva_Click(); }, nullptr},
    {D::SalvaSistemaConNome, "Salva con nome", "system files", [](int) { SalvaConNome_Click(); }, nullptr},
    {D::EsportaMatrice, "Esporta come matrice", "reductions: matrix file writer", [](int) { EsportaComeMatrice_Click(); },
     [] { return static_cast<bool>(::EsportaMatrice); }},
    {D::Form21, "Form21", "printing: listing", [](int) { MostraForm21(); }, nullptr},
    {D::Form20, "Form20", "printing: betting slips", [](int) { MostraForm20(); }, nullptr},
    {D::Form22, "Form22", "printing: print choice", [](int) { MostraForm22(); }, nullptr},
    {D::Form9, "Form9", "win checking: win percentages", [](int) { ApriForm9(); }, nullptr},
    {D::Form23, "Form23", "share division", &apriForm23, nullptr},
    {D::Form4, "Form4", "reductions: reduction dialog", &apriForm4, nullptr},
    {D::CompletamentoGaranzia, "GarantisciPunti", "reductions: guarantee completion command", &completaGaranzia, nullptr},
    {D::Form26, "Form26", "reductions: orthogonal reduction", [](int) { MostraForm26(); }, nullptr},
    {D::Form19, "Form19", "reductions: reduced development", [](int) { MostraForm19(); }, nullptr},
    {D::Form28, "Form28", "reductions: matrix reduction", [](int) { MostraForm28(); }, nullptr},
    {D::ListaColonne, "Visualizza colonne", "main window: column list", [](int) { MostraColonne(); }, nullptr},
    {D::Form6, "Form6", "win checking: spoglio", [](int) { Forms::unload<Form2>(); ui::mostraModale(Forms::get<Form6>()); }, nullptr},
    {D::Form12, "Form12", "draw archive: archive browser", [](int) { ApriForm12(); }, nullptr},
    {D::Form16, "Form16", "draw archive: archive parameters", &apriParametriArchivio, &parametriArchivioRegistrati},
    {D::Form14, "Form14", "predictions: forecast generator", [](int) { ApriForm14(); }, nullptr},
    {D::Form18, "Form18", "win checking: win statistics", [](int) { Forms::unload<Form18>(); ui::mostraModale(Forms::get<Form18>()); }, nullptr},
    {D::AggiornamentoArchivio, "Aggiorna archivio", "draw archive: archive update", [](int) { AggiornaArchivio(); },
     nullptr},
    {D::Form7, "Form7", "main window: add-column window", [](int) { ApriAggiungiColonna(); }, nullptr},
    {D::EliminazioneColonne, "Elimina colonne", "main window: column deletion", [](int) { EliminaColonne(); }, nullptr},
};

// The commands, in the order of the enumeration.
const VoceComando Comandi[] = {
    {C::Nuovo, "Nuovo", &gestori::apri, 0, D::NuovoSistema},
    {C::Apri, "Apri", &gestori::apri, 0, D::ApriSistema},
    {C::Salva, "Salva", &gestori::apri, 0, D::SalvaSistema},
    {C::SalvaConNome, "SalvaConNome", &gestori::apri, 0, D::SalvaSistemaConNome},
    {C::EsportaComeMatrice, "EsportaComeMatrice", &gestori::apri, 0, D::EsportaMatrice},
    {C::StampaTabulato, "StampaTabulato", &gestori::StampaConPronostico_Click, 0, D::Form21},
    {C::StampaSchedine, "StampaSchedine", &gestori::StampaConPronostico_Click, 0, D::Form20},
    {C::Esci, "Esci", &gestori::Esci_Click, 0, D::Nessuna},
    {C::Sviluppo, "Sviluppo", &gestori::Sviluppo_Click, 0, D::Nessuna},
    {C::Accorpa, "Accorpa", &gestori::Accorpa_Click, 0, D::Nessuna},
    {C::Disaccorpa, "Disaccorpa", &gestori::Disaccorpa_Click, 0, D::Nessuna},
    {C::PercentualiVincita, "PercentualiVincita", &gestori::PercentualiVincita_Click, 0, D::Form9},
    {C::DividiQuote, "DividiQuote", &gestori::DividiQuote_Click, 0, D::Form23},
    {C::ApriCondizioni, "ApriCondizioni", &gestori::ApriCondizioni_Click, 0, D::Nessuna},
    {C::MnuNumeriFissi, "MnuNumeriFissi", &gestori::MenuCondizione_Click, 1, D::Nessuna},
    {C::MnuConsecutivita, "MnuConsecutivita", &gestori::MenuCondizione_Click, 2, D::Nessuna},
    {C::MnuInterruzioni, "MnuInterruzioni", &gestori::MenuCondizione_Click, 3, D::Nessuna},
    {C::MnuColonneFiltro, "MnuColonneFiltro", &gestori::MenuCondizione_Click, 4, D::Nessuna},
    {C::MnuSezioni, "MnuSezioni", &gestori::MenuCondizione_Click, 5, D::Nessuna},
    {C::MnuSomma, "MnuSomma", &gestori::MenuCondizione_Click, 6, D::Nessuna},
    {C::MnuPariDispari, "MnuPariDispari", &gestori::MenuCondizione_Click, 7, D::Nessuna},
    {C::MnuDistanza, "MnuDistanza", &gestori::MenuCondizione_Click, 8, D::Nessuna},
    {C::MnuGruppi, "MnuGruppi", &gestori::MenuCondizione_Click, 9, D::Nessuna},
    {C::MnuInterruzioniPD, "MnuInterruzioniPD", &gestori::MenuCondizione_Click, 10, D::Nessuna},
    {C::MnuPosizioneNumeri, "MnuPosizioneNumeri", &gestori::MenuCondizione_Click, 11, D::Nessuna},
    {C::MnuSequelePD, "MnuSequelePD", &gestori::MenuCondizione_Click, 12, D::Nessuna},
    {C::MnuPuntiSuSestine, "MnuPuntiSuSestine", &gestori::MnuPuntiSuSestine_Click, 13, D::Nessuna},
    {C::MnuRecupero, "MnuRecupero", &gestori::MenuCondizione_Click, 14, D::Nessuna},
    {C::Garanzia5al100, "Garanzia5al100", &gestori::Preset_Click, 0, D::Form4},
    {C::Garanzia5al90, "Garanzia5al90", &gestori::Preset_Click, 1, D::Form4},
    {C::Garanzia5al60, "Garanzia5al60", &gestori::Preset_Click, 2, D::Form4},
    {C::Garanzia4al100, "Garanzia4al100", &gestori::Preset_Click, 3, D::Form4},
    {C::Garanzia4al90, "Garanzia4al90", &gestori::Preset_Click, 4, D::Form4},
    {C::Garanzia4al60, "Garanzia4al60", &gestori::Preset_Click, 5, D::Form4},
    {C::Garanzia3al100, "Garanzia3al100", &gestori::Preset_Click, 6, D::Form4},
    {C::Garanzia3al90, "Garanzia3al90", &gestori::Preset_Click, 7, D::Form4},
    {C::Garanzia3al60, "Garanzia3al60", &gestori::Preset_Click, 8, D::Form4},
    {C::Garantisci5, "Garantisci5", &gestori::Garantisci_Click, 4, D::CompletamentoGaranzia},
    {C::Garantisci4, "Garantisci4", &gestori::Garantisci_Click, 3, D::CompletamentoGaranzia},
    {C::Garantisci3, "Garantisci3", &gestori::Garantisci_Click, 2, D::CompletamentoGaranzia},
    {C::RiduzioneOrtogonale, "RiduzioneOrtogonale", &gestori::RiduzioneOrtogonale_Click, 0, D::Form26},
    {C::SviluppoRidotto, "SviluppoRidotto", &gestori::SviluppoRidotto_Click, 0, D::Form19},
    {C::ApplicaMatriceRiduzione, "ApplicaMatriceRiduzione", &gestori::apri, 0, D::Form28},
    {C::Informazioni, "Informazioni", &gestori::Informazioni_Click, 0, D::Nessuna},
    {C::VisualizzaColonne, "VisualizzaColonne", &gestori::apri, 0, D::ListaColonne},
    {C::Spoglio, "Spoglio", &gestori::apri, 0, D::Form6},
    {C::ColonneVincenti, "ColonneVincenti", &gestori::apri, 0, D::Form12},
    {C::StatisticheCondizioni, "StatisticheCondizioni", &gestori::StatisticheCondizioni_Click, 0, D::Form16},
    {C::GeneraPronostico, "GeneraPronostico", &gestori::apri, 0, D::Form14},
    {C::Vincite, "Vincite", &gestori::apri, 0, D::Form18},
    {C::AggiornaArchivio, "AggiornaArchivio", &gestori::apri, 0, D::AggiornamentoArchivio},
    {C::InformazioniProgramma, "InformazioniProgramma", &gestori::InformazioniProgramma_Click, 0, D::Nessuna},
    {C::RIDUZIONE, "RIDUZIONE", &gestori::RIDUZIONE_Click, 0, D::Form4},
    {C::STAMPA, "STAMPA", &gestori::StampaConPronostico_Click, 0, D::Form22},
    {C::AggiungiColonna, "AggiungiColonna", &gestori::apri, 0, D::Form7},
    {C::EliminaColonne, "EliminaColonne", &gestori::apri, 0, D::EliminazioneColonne},
    {C::RiduciN1, "n-1", &gestori::RiduciDiretto_Click, 4, D::Nessuna},
    {C::RiduciN2, "n-2", &gestori::RiduciDiretto_Click, 3, D::Nessuna},
    {C::RiduciN3, "n-3", &gestori::RiduciDiretto_Click, 2, D::Nessuna},
    {C::Help, "help", &gestori::Help_Click, 0, D::Nessuna},
};
// Catches a missing or surplus row at compile time. Two swapped rows still pass; those are caught
// by the assertion in voceComando.
static_assert(std::size(Comandi) == NumeroComandi);

// Rows are created from top to bottom, which gives the order on screen. The first column is the
// object name of the parent menu, so a cascade must come before the rows that name it: "Garanzia4"
// stands before "Garanzia5al100". The command in separator and cascade rows is only a filler and
// is not read.
const VoceMenu Menu[] = {
    {"MenuFile", T::Voce, "Nuovo", "&Nuovo sistema", C::Nuovo},
    {"MenuFile", T::Voce, "Apri", "&Apri sistema", C::Apri},
    {"MenuFile", T::Separatore, "barra1", "-", C::Nuovo},
    {"MenuFile", T::Voce, "Salva", "&Salva", C::Salva},
    {"MenuFile", T::Voce, "SalvaConNome", "Salva &con nome...", C::SalvaConNome},
    {"MenuFile", T::Voce, "EsportaComeMatrice", "Esporta come &matrice", C::EsportaComeMatrice},
    {"MenuFile", T::Separatore, "barra2", "-", C::Nuovo},
    {"MenuFile", T::Voce, "StampaTabulato", "Stampa su &Tabulato", C::StampaTabulato},
    {"MenuFile", T::Voce, "StampaSchedine", "Stampa su Sc&hedine", C::StampaSchedine},
    {"MenuFile", T::Separatore, "barra3", "-", C::Nuovo},
    {"MenuFile", T::Voce, "Esci", "&Esci", C::Esci},

    {"Calcola", T::Voce, "Sviluppo", "&Sviluppo sistema condizionato", C::Sviluppo},
    {"Calcola", T::Separatore, "barra4", "-", C::Nuovo},
    {"Calcola", T::Voce, "Accorpa", "Accorpa", C::Accorpa},
    {"Calcola", T::Voce, "Disaccorpa", "Disaccorpa", C::Disaccorpa},
    {"Calcola", T::Separatore, "barra5", "-", C::Nuovo},
    {"Calcola", T::Voce, "PercentualiVincita", "Percentuali di vincita", C::PercentualiVincita},
    {"Calcola", T::Separatore, "barra7", "-", C::Nuovo},
    {"Calcola", T::Voce, "DividiQuote", "Divisione in quote", C::DividiQuote},

    {"Condizioni", T::Voce, "ApriCondizioni", "&Visualizza", C::ApriCondizioni},
    {"Condizioni", T::Separatore, "barra15", "-", C::Nuovo},
    {"Condizioni", T::Voce, "MnuNumeriFissi", "Numeri Fissi", C::MnuNumeriFissi},
    {"Condizioni", T::Voce, "MnuConsecutivita", "Consecutività", C::MnuConsecutivita},
    {"Condizioni", T::Voce, "MnuInterruzioni", "Interruzioni", C::MnuInterruzioni},
    {"Condizioni", T::Voce, "MnuColonneFiltro", "Colonne Filtro", C::MnuColonneFiltro},
    {"Condizioni", T::Voce, "MnuSezioni", "Sezioni", C::MnuSezioni},
    {"Condizioni", T::Voce, "MnuSomma", "Somma", C::MnuSomma},
    {"Condizioni", T::Voce, "MnuPariDispari", "Pari e Dispari", C::MnuPariDispari},
    {"Condizioni", T::Voce, "MnuDistanza", "Distanza", C::MnuDistanza},
    {"Condizioni", T::Voce, "MnuGruppi", "Gruppi", C::MnuGruppi},
    {"Condizioni", T::Voce, "MnuInterruzioniPD", "InterruzioniPD", C::MnuInterruzioniPD},
    {"Condizioni", T::Voce, "MnuPosizioneNumeri", "PosizioniNumeri", C::MnuPosizioneNumeri},
    {"Condizioni", T::Voce, "MnuSequelePD", "SequelePD", C::MnuSequelePD},
    {"Condizioni", T::Voce, "MnuPuntiSuSestine", "Punti su Sestine", C::MnuPuntiSuSestine},
    {"Condizioni", T::Voce, "MnuRecupero", "Recupero", C::MnuRecupero},

    {"Riduzione", T::Cascata, "Garanzia4", "N-1 (4 Punti)", C::Nuovo},
    {"Garanzia4", T::Voce, "Garanzia5al100", "Garanzia di vincita al &100%", C::Garanzia5al100},
    {"Garanzia4", T::Voce, "Garanzia5al90", "Garanzia di vincita al &90%", C::Garanzia5al90},
    {"Garanzia4", T::Voce, "Garanzia5al60", "Garanzia di vincita al &60-90%", C::Garanzia5al60},
    {"Riduzione", T::Cascata, "Garanzia3", "N-2 (3 Punti)", C::Nuovo},
    {"Garanzia3", T::Voce, "Garanzia4al100", "Garanzia di vincita al &100%", C::Garanzia4al100},
    {"Garanzia3", T::Voce, "Garanzia4al90", "Garanzia di vincita al &90%", C::Garanzia4al90},
    {"Garanzia3", T::Voce, "Garanzia4al60", "Garanzia di vincita al &60-90%", C::Garanzia4al60},
    {"Riduzione", T::Cascata, "Garanzia2", "N-3 (2 Punti)", C::Nuovo},
    {"Garanzia2", T::Voce, "Garanzia3al100", "Garanzia di vincita al &100%", C::Garanzia3al100},
    {"Garanzia2", T::Voce, "Garanzia3al90", "Garanzia di vincita al &90%", C::Garanzia3al90},
    {"Garanzia2", T::Voce, "Garanzia3al60", "Garanzia di vincita al &60-90%", C::Garanzia3al60},
    {"Riduzione", T::Separatore, "barra6", "-", C::Nuovo},
    {"Riduzione", T::Voce, "Garantisci5", "4 Punti al 100%", C::Garantisci5},
    {"Riduzione", T::Voce, "Garantisci4", "3 Punti al 100%", C::Garantisci4},
    {"Riduzione", T::Voce, "Garantisci3", "2 Punti al 100%", C::Garantisci3},
    {"Riduzione", T::Separatore, "barra14", "-", C::Nuovo},
    {"Riduzione", T::Voce, "RiduzioneOrtogonale", "Riduzione ortogonale", C::RiduzioneOrtogonale},
    {"Riduzione", T::Separatore, "barra16", "-", C::Nuovo},
    {"Riduzione", T::Voce, "SviluppoRidotto", "Sviluppo ridotto", C::SviluppoRidotto},
    {"Riduzione", T::Separatore, "barra17", "-", C::Nuovo},
    {"Riduzione", T::Voce, "ApplicaMatriceRiduzione", "Applica matrice di riduzione", C::ApplicaMatriceRiduzione},

    {"Visualizza", T::Voce, "Informazioni", "Informazioni sistema", C::Informazioni},
    {"Visualizza", T::Separatore, "barra8", "-", C::Nuovo},
    {"Visualizza", T::Voce, "VisualizzaColonne", "Visualizza colonne", C::VisualizzaColonne},
    {"Visualizza", T::Separatore, "barra9", "-", C::Nuovo},
    {"Visualizza", T::Voce, "Spoglio", "Spoglio vincite", C::Spoglio},

    {"Archivio", T::Voce, "ColonneVincenti", "Estrazioni", C::ColonneVincenti},
    {"Archivio", T::Voce, "StatisticheCondizioni", "Elabora condizioni", C::StatisticheCondizioni},
    {"Archivio", T::Voce, "GeneraPronostico", "Crea pronostico", C::GeneraPronostico},
    {"Archivio", T::Separatore, "barra10", "-", C::Nuovo},
    {"Archivio", T::Voce, "Vincite", "Statistiche Vincite", C::Vincite},
    {"Archivio", T::Voce, "AggiornaArchivio", "Aggiorna archivio", C::AggiornaArchivio},

    {"Aiuto", T::Voce, "InformazioniProgramma", "Informazioni sul programma", C::InformazioniProgramma},
};

// The first column is the key that ties a button to its row, so it must be unique: the search
// stops at the first match. An empty key makes a separator, whose command is again a filler.
const VoceToolbar Toolbar[] = {
    {"nuovo", "Crea un nuovo sistema", C::Nuovo, ":/icons/nuovo.png"},
    {"apri", "Apre un sistema", C::Apri, ":/icons/apri.png"},
    {"salva", "Salva il sistema", C::Salva, ":/icons/salva.png"},
    {"stampa", "Stampa il sistema", C::STAMPA, ":/icons/stampa.png"},
    {"", "", C::Nuovo, ""},
    {"calcola", "Calcola il sistema", C::Sviluppo, ":/icons/calcola.png"},
    {"accorpa", "Accorpa il sistema", C::Accorpa, ":/icons/accorpa.png"},
    {"disaccorpa", "Disaccorpa il sistema", C::Disaccorpa, ":/icons/disaccorpa.png"},
    {"n-1", "Riduci N-1", C::RiduciN1, ":/icons/n-1.png"},
    {"n-2", "Riduci N-2", C::RiduciN2, ":/icons/n-2.png"},
    {"n-3", "Riduci N-3", C::RiduciN3, ":/icons/n-3.png"},
    {"percentuali", "Calcola prospetto vincite", C::PercentualiVincita, ":/icons/percentuali.png"},
    {"", "", C::Nuovo, ""},
    {"visualizza", "Visualizza le colonne del sistema", C::VisualizzaColonne, ":/icons/visualizza.png"},
    {"quote", "Dividi in quote il sistema", C::DividiQuote, ":/icons/quote.png"},
    {"spoglio", "Effettua lo spoglio delle colonne vincenti", C::Spoglio, ":/icons/spoglio.png"},
    {"archivio", "Apre l'archivio delle sestine vincenti", C::ColonneVincenti, ":/icons/archivio.png"},
    {"", "", C::Nuovo, ""},
    {"help", "Visualizza l'help del programma", C::Help, ":/icons/help.png"},
    {"esci", "Esce dal programma", C::Esci, ":/icons/esci.png"},
};

// The number is used unchanged as the subscript of the window's axButton, so every value listed
// here must be an existing button.
const VoceBottone Bottoni[] = {
    {1, C::Sviluppo},          {2, C::ApriCondizioni}, {3, C::RIDUZIONE}, {4, C::VisualizzaColonne},
    {5, C::STAMPA},            {6, C::Spoglio},        {7, C::AggiungiColonna}, {8, C::EliminaColonne},
};

}  // namespace

// These accessors give views of constant tables with static lifetime: nothing is copied, the spans
// stay valid for the whole run, and they can be read before a window exists.
std::span<const VoceComando> TabellaComandi() { return Comandi; }
std::span<const VoceDestinazione> TabellaDestinazioni() { return Destinazioni; }
std::span<const VoceMenu> TabellaMenu() { return Menu; }
std::span<const VoceToolbar> TabellaToolbar() { return Toolbar; }
std::span<const VoceBottone> TabellaBottoni() { return Bottoni; }

// Finds the row by position, with no search, so a command's enumerator value must equal its row
// number.
const VoceComando& voceComando(Comando c)
{
    const VoceComando& v = Comandi[static_cast<size_t>(c)];
    // Detects a table out of step with the enumeration. With NDEBUG defined the check disappears
    // and the row at that position is returned as it is, so the order has to be right in the
    // source.
    assert(v.id == c);
    return v;
}

const VoceDestinazione& voceDestinazione(Destinazione d)
{
    // The same position rule as for commands: a new target needs its row at the place its
    // enumerator has in Destinazione.
    const VoceDestinazione& v = Destinazioni[static_cast<size_t>(d)];
    assert(v.id == d);
    return v;
}

// Decides whether a target can be opened now. The answer may change during the run, because some
// rows ask a function that looks at what has been registered so far.
bool destinazionePresente(Destinazione d)
{
    // Must come before the opener test. The row of Nessuna has a null opener, so without this line
    // commands that need no target, such as Esci and Sviluppo, would count as not built and stay
    // disabled.
    if (d == Destinazione::Nessuna) return true;
    const VoceDestinazione& v = voceDestinazione(d);
    if (!v.apri) return false;
    // A row without a presence function is available as soon as it has an opener; EsportaMatrice
    // and Form16 are the rows that supply one.
    return v.presente ? v.presente() : true;
}

// True while the command's target cannot be opened. StatisticheCondizioni, for instance, waits
// until the service behind Form16 is registered.
bool comandoInAttesa(Comando c)
{
    return !destinazionePresente(voceComando(c).destinazione);
}

namespace {
// A command of the table is running: its job, or one of its windows, is still on the way.
bool comandoInCorso = false;
}  // namespace

// The common entry for menu, toolbar and large buttons. It does not check availability itself:
// disabled widgets do not send clicks, and ApriDestinazione tests the target again.
void EseguiComando(Comando c)
{
    // A job lets events run at its progress points and a command's windows run loops of
    // their own, so a click held back and delivered then would start a second command
    // inside the first, before the first has done with the system (a second job, its
    // outcome over the first's). It does nothing; the window on screen comes to the front.
    if (comandoInCorso || Form2Visibile()) {
        // There may be no modal window, for example while a job runs without one; the click is
        // then dropped with no visible effect.
        if (QWidget* m = QApplication::activeModalWidget()) {
            m->raise();
            m->activateWindow();
        }
        return;
    }
    // Set before the handler runs, because the handler may let events through and so bring a
    // second click back into this function.
    comandoInCorso = true;
    // Clears the flag on every way out, including an exception from the handler. If it stayed set,
    // each later command would be refused until the program ended.
    const auto fine = qScopeGuard([] { comandoInCorso = false; });
    const VoceComando& v = voceComando(c);
    // The handler receives its own row, which lets one function serve many commands:
    // MenuCondizione_Click gets argument 1 for MnuNumeriFissi and 2 for MnuConsecutivita.
    v.gestore(v);
}

// Opens a target directly, without looking at comandoInCorso, so it can be used from inside a
// running command. The meaning of the argument depends on the target: a preset row or -1 for
// Form4, points for the guarantee completion, ignored by many others. The target must be one with
// an opener, so not Nessuna.
void ApriDestinazione(Destinazione d, int argomento)
{
    // The target is tested again here, since the enabled state of a widget dates from the last
    // refresh.
    if (!destinazionePresente(d)) return;
    voceDestinazione(d).apri(argomento);
}



// --- the command surface of the main window ----------------------------------------------

ComandiPrincipale::ComandiPrincipale(frmOwnMnu& finestra) : QObject(&finestra), w_(finestra)
{
    setObjectName(QStringLiteral("ComandiPrincipale"));
    // Registers the icons before costruisciToolbar asks for them by their ":/icons/" paths.
    inizializzaIcone();
    // The window must already have its top menus and its axButton widgets: the building steps
    // attach to them by name and by subscript and do not create them.
    costruisciMenu();
    costruisciToolbar();
    collegaBottoni();
    // Runs last because it sets the enabled state of the actions that the earlier steps created.
    // This object has the window as its Qt parent and is destroyed with it.
    aggiornaDisponibilita();
}

void ComandiPrincipale::costruisciMenu()
{
    for (const VoceMenu& r : Menu) {
        // The search by object name goes through all descendants of the window, so it also finds a
        // cascade that an earlier row of this same loop has just added.
        QMenu* m = w_.findChild<QMenu*>(QString::fromLatin1(r.menu));
        assert(m && "top menu or cascade not created before its items");
        // With assertions compiled out, a row whose menu is unknown is skipped and the rest of the
        // menu is still built.
        if (!m) continue;
        switch (r.tipo) {
            case T::Separatore: {
                QAction* s = m->addSeparator();
                s->setObjectName(QString::fromLatin1(r.nome));
                break;
            }
            case T::Cascata: {
                // Captions are read as UTF-8 because some hold accented letters, such as
                // "Consecutività"; object names are plain ASCII, so Latin-1 is enough for them.
                QMenu* c = m->addMenu(QString::fromUtf8(r.caption));
                c->setObjectName(QString::fromLatin1(r.nome));
                // The action that opens the cascade is a different object from the cascade itself;
                // the suffix keeps their names apart, "Garanzia4" and "Garanzia4_menu".
                c->menuAction()->setObjectName(QString::fromLatin1(r.nome) + QStringLiteral("_menu"));
                break;
            }
            case T::Voce: {
                QAction* a = m->addAction(QString::fromUtf8(r.caption));
                a->setObjectName(QString::fromLatin1(r.nome));
                const Comando c = r.comando;
                // Condition items are recognised by their handler, so a new row using one of these
                // two handlers becomes checkable with no change here.
                if (voceComando(c).gestore == &gestori::MenuCondizione_Click ||
                    voceComando(c).gestore == &gestori::MnuPuntiSuSestine_Click) {
                    // The condition items carry the check mark of their kind. A click
                    // flips the mark before it reaches us: it is put back first, so the
                    // handler decides by the mark as it was before the click and sets
                    // it itself.
                    a->setCheckable(true);
                    connect(a, &QAction::triggered, this, [a, c](bool nuovo) {
                        // If the item was checked, the click has already cleared it and nuovo is
                        // false, so this sets it back to true. setChecked does not emit triggered,
                        // so the handler is not entered twice. When EseguiComando refuses the
                        // click, the mark is left as it was.
                        a->setChecked(!nuovo);
                        EseguiComando(c);
                    });
                } else {
                    connect(a, &QAction::triggered, this, [c] { EseguiComando(c); });
                }
                // Remembered by command for the later refreshes. Commands with no menu row, such
                // as RIDUZIONE or Help, get no action here, which is why readers of menu_ test for
                // null.
                menu_[static_cast<size_t>(c)] = a;
                break;
            }
        }
    }
    // A target registered after the window was built shows up at the next opening.
    for (QMenu* m : w_.findChildren<QMenu*>())
        connect(m, &QMenu::aboutToShow, this, &ComandiPrincipale::aggiornaDisponibilita);
    // The window keeps its own pointers to these two actions; they can be set only after the loop
    // has created them.
    w_.Esci = azioneMenu(Comando::Esci);
    w_.Sviluppo = azioneMenu(Comando::Sviluppo);
}

void ComandiPrincipale::costruisciToolbar()
{
    Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), &w_);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without this a right click would fall through to the main window, whose standard popup menu
    // lets the user hide the toolbar.
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    w_.addToolBar(Qt::TopToolBarArea, Toolbar1);
    for (const VoceToolbar& t : Toolbar) {
        const QString chiave = QString::fromLatin1(t.chiave);
        if (chiave.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        // The action has no text, as the bar shows icons only; the tooltip is what tells the user
        // its purpose.
        QAction* a = Toolbar1->addAction(QIcon(QString::fromLatin1(t.icona)), QString());
        a->setObjectName(QStringLiteral("Toolbar1_") + chiave);
        // The key is stored in the action so that azioneToolbar can find it again, without relying
        // on positions that separators would shift.
        a->setData(chiave);
        a->setToolTip(QString::fromUtf8(t.suggerimento));
        connect(a, &QAction::triggered, this, [this, chiave] { Toolbar1_ButtonClick(chiave); });
    }
}

void ComandiPrincipale::collegaBottoni()
{
    for (const VoceBottone& b : Bottoni) {
        QPushButton* p = w_.axButton[static_cast<size_t>(b.indice)];
        // The number is copied so that the connection keeps a value of its own instead of a
        // reference to the loop variable.
        const int i = b.indice;
        connect(p, &QPushButton::clicked, this, [this, i] { axButton_Click(i); });
    }
}

void ComandiPrincipale::Toolbar1_ButtonClick(const QString& chiave)
{
    // While Form2 is visible the click ends here, before EseguiComando, so no modal window is
    // brought to the front as happens for a menu item.
    if (Form2Visibile()) return;
    for (const VoceToolbar& t : Toolbar) {
        // The test for an empty key matters: separators have the key "" and the filler command
        // Nuovo, so an empty argument would otherwise match the first separator and start a new
        // system.
        if (chiave == QLatin1String(t.chiave) && !chiave.isEmpty()) {
            EseguiComando(t.comando);
            return;
        }
    }
}

// Maps the button number to its command, 3 to RIDUZIONE for example. A number that is not in the
// table does nothing.
void ComandiPrincipale::axButton_Click(int indice)
{
    if (Form2Visibile()) return;
    for (const VoceBottone& b : Bottoni) {
        if (b.indice == indice) {
            EseguiComando(b.comando);
            return;
        }
    }
}

void ComandiPrincipale::abilitaSalva(bool abilitati)
{
    // The wish is stored, not just applied, because every opening of a menu recomputes all states
    // and would otherwise enable Salva again. SalvaConNome is not affected.
    salva_ = abilitati;
    aggiornaDisponibilita();
}

// Recomputes every state from the tables, so it can be called at any time and as often as needed.
// It runs at construction, after abilitaSalva and whenever a menu is about to open, and one call
// brings all three surfaces into agreement.
void ComandiPrincipale::aggiornaDisponibilita()
{
    for (const VoceComando& v : Comandi) {
        // Salva needs both conditions, its target present and salva_ true; for the other commands
        // the target alone decides.
        const bool attivo = !comandoInAttesa(v.id) && (v.id != Comando::Salva || salva_);
        if (QAction* a = menu_[static_cast<size_t>(v.id)]) a->setEnabled(attivo);
    }
    for (const VoceToolbar& t : Toolbar) {
        // Separators have no action to enable, and their filler command must not be evaluated as
        // if it were a button's.
        if (!*t.chiave) continue;
        const bool attivo = !comandoInAttesa(t.comando) && (t.comando != Comando::Salva || salva_);
        if (QAction* a = azioneToolbar(QString::fromLatin1(t.chiave))) a->setEnabled(attivo);
    }
    // Salva is not among the large buttons, so salva_ plays no part here.
    for (const VoceBottone& b : Bottoni)
        w_.axButton[static_cast<size_t>(b.indice)]->setEnabled(!comandoInAttesa(b.comando));
}

// Returns null for a command that has no menu item; the caller has to test for it.
QAction* ComandiPrincipale::azioneMenu(Comando c) const
{
    return menu_[static_cast<size_t>(c)];
}

QAction* ComandiPrincipale::azioneToolbar(const QString& chiave) const
{
    // The toolbar is created after the menu, so a call made before that step finds none and gets
    // null.
    if (!Toolbar1) return nullptr;
    for (QAction* a : Toolbar1->actions())
        if (!a->isSeparator() && a->data().toString() == chiave) return a;
    // Also the result for an unknown key, and for the empty one, since separators are left out of
    // the search.
    return nullptr;
}
