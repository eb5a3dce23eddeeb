// Merging a folder's own items into its next content: the items a user put in the folder
// (those the archive does not bring) are hard-linked, else copied, into the folder the
// update made, folder by folder; a link stays a link and is never followed. A folder
// against a file (or a link) under one name fails: an entry is never written below a
// link, and a folder is never replaced by a file.
#pragma once

#include <QString>

#include "common/scompatta_zip.h"

namespace aggiornamento_cartella {

// Makes `nuova` the folder's next content: its other items added, the folder's own
// permissions, everything flushed to disk. `errore`: the errno of what failed, else 0.
bool completa(const QString& cartella, const QString& nuova, int& errore);

// What arrived in the old folder `vecchia` after completa (a matrix another copy exported
// meanwhile; with `archivio`, a file saved again under a name the folder had) joins the
// folder now in place. False when it cannot: the old folder is then kept.
bool aggiungiArrivate(const QString& vecchia, const QString& cartella, const Estratti* archivio = nullptr);

}  // namespace aggiornamento_cartella
