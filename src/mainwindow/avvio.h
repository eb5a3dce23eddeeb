// Start-up and shutdown of the application: opening the archive, the splash, the main
// window's load, the exit roads and the clean-up.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class frmOwnMnu;

struct OpzioniAvvio {
    // How long the load keeps the splash up before it goes on (blocking).
    int attesaSplashMs = 2000;
    // Whether the main window's Timer1 runs the update check five seconds after the
    // start (the program asks for it; tests and fixtures do not).
    bool controllaAggiornamenti = false;
};

// Runs the start-up: ignores SIGXFSZ (a write past the file-size limit then fails with
// its message instead of ending the program), opens archivio.db of the application
// folder as DbArchivio, shows the splash, then loads the main window (price of one
// column, the empty system, zero panels, caption), closes the splash and shows the main
// window. Returns 0 when the main window is up; on any failure shows "Si è verificato
// l'errore seguente: " with the description, runs ChiudiApplicazione and returns the
// exit status (non-zero): the application must end without running its event loop.
int Avvia(const OpzioniAvvio& opzioni = {});

// The main window of this run (null before the start-up and after the end).
frmOwnMnu* FinestraPrincipale();

// Closes the windows Form2 to Form25, in that order, each only if it is loaded (never
// loading one), then closes DbArchivio. Ignores every error.
void ChiudiApplicazione();
// The windows that ChiudiApplicazione closes, in its order.
QStringList FinestreChiusura();

// Deletes the print-preview page files directly in `cartella`: regular files whose
// names begin with one of the page-file prefixes and end with their extension
// (case-sensitive). Links, folders and every other file stay; errors are ignored.
// Returns how many files were deleted.
int EliminaPagineAnteprima(const QString& cartella);

// The version as "major.minor.revision".
QString VersioneApplicazione();

// Ends the application with the given status. By default it leaves the event loop;
// tests install their own to observe the end.
extern std::function<void(int)> FineApplicazione;
