// Removing what a folder update made, never through a link: a link is removed as a
// link, what it names is never touched, and a file system mounted below is left.
#pragma once

#include <QString>

namespace aggiornamento_cartella {

// The folder with everything in it. Nothing there: true; a link or a file there: left, false.
bool rimuoviCartella(const QString& percorso);
// The file, or the link itself. Nothing there: true; a folder: false.
bool rimuoviFile(const QString& percorso);

}  // namespace aggiornamento_cartella
