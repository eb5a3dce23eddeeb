// The application folder: where the archive (archivio.db), update.txt, the print
// page files, the matrici folder and every other file "of the application folder"
// live. It is the folder of the executable, unless the environment variable
// QUORVANTEL_HOME names another one (tests always point it at a fresh temporary
// folder).
#pragma once

#include <QString>

// The application's title: message boxes without a title of their own carry it.
inline const QString TitoloApplicazione = QStringLiteral("Quorvantel");

// The application folder, without a trailing "/". Read anew at every call, so a
// test may change QUORVANTEL_HOME between calls.
QString cartellaApplicazione();

// The path of `nome` inside the application folder.
QString fileApplicazione(const QString& nome);
