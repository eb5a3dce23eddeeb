// The main window's command surface: the seven menus with every item, the eight command
// buttons and the toolbar. One table of commands holds the one handler of each
// command, so a menu item, its button and its toolbar key run the same code and the
// same guard. The menus, the toolbar and the buttons are built from tables too.
//
// A command whose work lies in a window or routine that another subsystem builds names
// that target (`Destinazione`). While the target is not there the command's entries
// are in place, with their captions and tooltips, but disabled; the table lists the
// owner. The owner wires the target by giving its row in the table of targets the
// function that opens it (or, for a target reached through a hook of common/servizi.h,
// by registering the hook): the entries come alive with it.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <span>

class QAction;
class QMenu;
class QToolBar;
class frmOwnMnu;

enum class Comando {
    // menu File
    Nuovo,
    Apri,
    Salva,
    SalvaConNome,
    EsportaComeMatrice,
    StampaTabulato,
    StampaSchedine,
    Esci,
    // menu Calcola
    Sviluppo,
    Accorpa,
    Disaccorpa,
    PercentualiVincita,
    DividiQuote,
    // menu Condizioni
    ApriCondizioni,
    MnuNumeriFissi,
    MnuConsecutivita,
    MnuInterruzioni,
    MnuColonneFiltro,
    MnuSezioni,
    MnuSomma,
    MnuPariDispari,
    MnuDistanza,
    MnuGruppi,
    MnuInterruzioniPD,
    MnuPosizioneNumeri,
    MnuSequelePD,
    MnuPuntiSuSestine,
    MnuRecupero,
    // menu Riduzione: the nine presets of the reduction dialog
    Garanzia5al100,
    Garanzia5al90,
    Garanzia5al60,
    Garanzia4al100,
    Garanzia4al90,
    Garanzia4al60,
    Garanzia3al100,
    Garanzia3al90,
    Garanzia3al60,
    // the completions
    Garantisci5,
    Garantisci4,
    Garantisci3,
    RiduzioneOrtogonale,
    SviluppoRidotto,
    ApplicaMatriceRiduzione,
    // menu Visualizza
    Informazioni,
    VisualizzaColonne,
    Spoglio,
    // menu Archivio
    ColonneVincenti,
    StatisticheCondizioni,
    GeneraPronostico,
    Vincite,
    AggiornaArchivio,
    // menu ?
    InformazioniProgramma,
    // buttons only
    RIDUZIONE,
    STAMPA,
    AggiungiColonna,
    EliminaColonne,
    // toolbar only
    RiduciN1,
    RiduciN2,
    RiduciN3,
    Help,
};
inline constexpr int NumeroComandi = static_cast<int>(Comando::Help) + 1;

// What a command opens or runs that another subsystem builds.
enum class Destinazione {
    Nessuna,
    NuovoSistema,
    ApriSistema,
    SalvaSistema,
    SalvaSistemaConNome,
    EsportaMatrice,
    Form21,
    Form20,
    Form22,
    Form9,
    Form23,
    Form4,
    CompletamentoGaranzia,
    Form26,
    Form19,
    Form28,
    ListaColonne,
    Form6,
    Form12,
    Form16,
    Form14,
    Form18,
    AggiornamentoArchivio,
    Form7,
    EliminazioneColonne,
};

struct VoceDestinazione {
    Destinazione id;
    const char* nome;          // the window or routine
    const char* proprietario;  // the subsystem that builds it
    // Opens or runs it (the argument: the preset row for Form4, the guarantee for the
    // completion); null while the target is not built.
    void (*apri)(int argomento);
    // For a target reached through a registered hook: whether it is registered.
    bool (*presente)();
};

struct VoceComando {
    Comando id;
    const char* nome;
    // The one handler of the command. Menus, buttons and toolbar call it through
    // EseguiComando; tests may call it directly (it has its guard, not the inert test).
    void (*gestore)(const VoceComando& voce);
    int argomento;  // condition flag, guarantee, preset row...
    Destinazione destinazione;
};

// Menu rows, in menu order.
struct VoceMenu {
    enum class Tipo { Voce, Separatore, Cascata };
    const char* menu;     // objectName of the top menu, or of the cascade an item belongs to
    Tipo tipo;
    const char* nome;     // objectName of the item, separator or cascade
    const char* caption;  // as shown, with its "&"
    Comando comando;      // for Voce
};

// Toolbar positions 1..20: a separator has an empty key.
struct VoceToolbar {
    const char* chiave;
    const char* suggerimento;
    Comando comando;
    const char* icona;  // resource path of the image
};

// The eight command buttons axButton1..axButton8.
struct VoceBottone {
    int indice;
    Comando comando;
};

std::span<const VoceComando> TabellaComandi();
const VoceComando& voceComando(Comando c);
std::span<const VoceDestinazione> TabellaDestinazioni();
const VoceDestinazione& voceDestinazione(Destinazione d);
std::span<const VoceMenu> TabellaMenu();
std::span<const VoceToolbar> TabellaToolbar();
std::span<const VoceBottone> TabellaBottoni();

// The target is built (and, for a hook, registered).
bool destinazionePresente(Destinazione d);
// The command waits for a target that is not there: its entries are disabled.
bool comandoInAttesa(Comando c);
// Runs the command's handler, whatever the state of its entries. Nothing while a long
// job runs or while another command is still running (its job, or a window it shows):
// a request arriving then, a click held back and delivered late, only brings the modal
// window on screen to the front.
void EseguiComando(Comando c);
// Opens the target when it is there (a pending target: nothing, its entries are disabled).
void ApriDestinazione(Destinazione d, int argomento = 0);

// The command surface of one main window: fills its seven top menus, creates the
// toolbar and connects the eight buttons. Owned by the main window.
class ComandiPrincipale : public QObject {
    Q_OBJECT
public:
    explicit ComandiPrincipale(frmOwnMnu& finestra);

    // The toolbar's ButtonClick: nothing while the progress window is visible; then
    // the first command of the table whose key matches; an unknown key does nothing.
    void Toolbar1_ButtonClick(const QString& chiave);
    // A click of command button axButton`indice` (1..8): nothing while the progress
    // window is visible.
    void axButton_Click(int indice);

    // Enables or disables the menu item Salva and the toolbar key "salva" together
    // (a pending target keeps both disabled); every other entry is refreshed with them.
    void abilitaSalva(bool abilitati);
    bool salvaAbilitato() const { return salva_; }

    // Enables every entry whose target is there and disables the others (also run
    // whenever a menu is about to open).
    void aggiornaDisponibilita();

    QToolBar* Toolbar1 = nullptr;
    QAction* azioneMenu(Comando c) const;
    QAction* azioneToolbar(const QString& chiave) const;

private:
    void costruisciMenu();
    void costruisciToolbar();
    void collegaBottoni();

    frmOwnMnu& w_;
    std::array<QAction*, NumeroComandi> menu_{};
    bool salva_ = true;
};
