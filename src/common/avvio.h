// Start-up of the program: opening the archive in the application folder, the
// failure road when it cannot be opened, and (until the real main window exists)
// an empty main window frmOwnMnu. main() is only
//   QApplication app(argc, argv); return eseguiApplicazione();
// and tests call the same functions without ending the process.
#pragma once

#include <QString>

// "Si è verificato l'errore seguente: " + descrizione + " Se l'errore non è
// risolvibile contattare il fornitore del programma."
QString messaggioErroreAvvio(const QString& descrizione);

// Opens DbArchivio on archivio.db of the application folder. When that fails (no
// file, wrong user_version, not a database) it shows the start-up failure message
// (OK only, no icon, title "Quorvantel"), unloads every window, closes the archive
// and returns false. It never creates the file.
bool apriArchivioAllAvvio();

// The whole run: apriArchivioAllAvvio(); on failure returns 1. Otherwise shows the
// main window frmOwnMnu with the caption "Quorvantel - sistema senza nome", runs the
// event loop until it ends, unloads every window, closes the archive and returns
// the loop's status (0). Needs a QApplication.
int eseguiApplicazione();
