// The checks a folder update makes before it changes anything, and the texts of its
// refusals. The folder is renamed and replaced, and every folder in it emptied once the
// new one is in place: so the folder that holds it and every folder in it must let this
// user create and remove entries, and none of them may be a mount point.
#pragma once

#include <QString>

#include <sys/types.h>

namespace aggiornamento_cartella {

// Whether this user may create and remove entries in the folder (and list it); else
// `errore` is why.
bool modificabile(const QString& cartella, int& errore);
// Whether the folder is the root of a file system mounted there.
bool radiceDiMontaggio(const QString& cartella, dev_t dispositivoGenitore);
// The first obstacle at or below the real folder `cartella`: the refusal's text, empty when none.
QString ostacolo(const QString& cartella, dev_t dispositivo, int profondita = 0);

// " (Spazio su disco esaurito)": why a write failed, to follow a message's text; empty for 0.
QString perche(int errore);
QString testoSolaLettura(const QString& cartella, int errore);
QString testoMontaggio(const QString& cartella);
// Something under a name of the update's that the program did not make.
QString testoEstraneo(const QString& percorso);
// A file of the update's (its journal, its lock) that this user cannot read, owned by the
// user `proprietario`: "il file <percorso>, scritto da una copia del programma eseguita da
// un altro utente (root), non può essere letto (Permesso negato)", the owner named only
// when it is another user. The caller says what follows.
QString testoIlleggibile(const QString& percorso, uid_t proprietario, int errore);

}  // namespace aggiornamento_cartella
