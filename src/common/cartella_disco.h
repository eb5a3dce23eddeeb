// The file-system steps a folder update is made of: what stands under a name, renames
// and the flushes that put them on disk, where a name leads through links, and a free
// name for a folder of the update's. Names are the program's (QString); nativo() gives
// them as the system takes them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace aggiornamento_cartella {

inline QByteArray nativo(const QString& percorso) { return QFile::encodeName(percorso); }

// Something stands under the name (a link too) / a folder (not a link to one) / a regular
// file (through a link too).
bool esiste(const QString& percorso);
bool cartellaVera(const QString& percorso);
bool fileRegolare(const QString& percorso);

// rename(2): false, with errno set, when it failed.
bool rinomina(const QString& da, const QString& a);
// Flushes a folder's entries to disk (a rename); everything written on the folder's file
// system. False, with errno set, when the disk did not take them.
bool sincronizzaCartella(const QString& cartella);
bool sincronizza(const QString& cartella);

// `nome` inside `cartella`; the physical path of an existing folder (empty when it cannot
// be had); where a name leads through links, its last name allowed to be missing.
QString dentro(const QString& cartella, const QString& nome);
QString percorsoReale(const QString& cartella);
QString doveConduce(const QString& percorso);

// "<cartella>/.<base>-<eight random letters or digits>", a name not taken.
QString nomeLibero(const QString& cartella, const QString& base);

}  // namespace aggiornamento_cartella
