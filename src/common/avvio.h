// The start-up failure road shared by the start-up (mainwindow/avvio.h): the message
// and the opening of the archive in the application folder.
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
