// The journal of a folder update: old or new, never half, and only what it recorded.
//
// Before anything changes, an update writes a journal beside the folder
// (".<name>-aggiornamento", written whole and flushed to disk) naming, under fresh names,
// the folder it will make (".<name>-nuova-XXXXXXXX" beside the real folder, on its file
// system), the name the old folder is set aside under (".<name>-vecchia-XXXXXXXX"), its
// working folder beside the final archive (which receives the download) and the archives.
// A program killed on the way leaves the journal, which the next update of the folder (the
// window's opening, the next "AGGIORNA MATRICI") reads: up to the new folder in place the
// old folder comes back, after it the new one stays with its archive; then what the
// journal names is removed, and nothing else. Nothing is ever removed through a link: a
// recorded name that is not a folder of the update's is left.
//
// The journal names all this relative to the folder it sits in, and is honoured only
// there: the real folder it names must be the folder beside it (or the folder that one
// leads to through links), the others names the update makes beside them; the final
// archive sits in the journal's folder. An application folder moved or copied after a
// crash recovers itself and nothing else. A journal that names anything else is refused
// with nothing touched; so is one of the previous version (whole names) unless its names
// are all siblings of the folder (folders compared as the folders they lead to), which are
// then taken as names in the journal's folder. A journal refused where its set-aside folder
// stands names that folder, which holds the previous content. A journal this user cannot
// read (the program once run as another user, the superuser, and killed during an update)
// is refused as that user's, never as a stranger's, naming the folders set aside beside the
// folder: only the program run as that user can finish it.
// A journal cut short while written (empty, zeros, the start of one: a power cut where it
// cannot be made whole before it is named) is removed, as the update changed nothing yet.
#pragma once

#include <QByteArray>
#include <QString>

// What an update records before it changes anything. In memory, whole names: the real
// folder it updates, the folder it makes and the name the old folder is set aside under
// (both beside the real folder), its working folder beside the final archive (empty when
// the archive is the caller's), the archive it unpacks and, for a download only, the
// archive's final name; and the name of the folder as the program names it.
//
// On disk every name is relative to the folder the journal sits in (its "base"), so that
// the journal covers that folder wherever it is moved or copied, and nothing else: the
// folder's name ("cartella", the name the journal bears), the real folder ("reale", a path
// below the base, or a whole name when the folder is a link to a folder elsewhere), the
// new, the old and the working folder by their names alone (siblings of the real folder,
// of the final archive), and the final archive by its name in the base. The caller's own
// archive is not recorded: no recovery touches it.
struct GiornaleAggiornamento {
    QString nome, cartella, nuova, vecchia, lavoro, archivio, definitivo;

    enum class Esito {
        Letto,
        Estraneo,  // not a journal of the program's
        Altrove,   // a journal of another folder than the one beside it (`vecchia` is read)
    };

    // The journal's text, its names relative to `base` (a real path).
    QByteArray testo(const QString& base) const;
    Esito leggi(const QByteArray& dati, const QString& base, const QString& nomeCartella, const QString& dove);

private:
    Esito leggiVersione1(const QByteArray& dati, const QString& base, const QString& nomeCartella,
                         const QString& dove);
};

namespace aggiornamento_cartella {

// Writes the journal under a free name, whole and flushed to disk, or not at all.
// `errore`: on failure, the errno of the call that failed, else 0.
bool scriviGiornale(const QString& percorso, const QByteArray& testo, int& errore);

// The new folder is in place: the downloaded archive takes its final name. False, with
// errno set, when that could not be flushed to disk.
bool archivioAlSuoPosto(const GiornaleAggiornamento& g);
// The sentence that names, for a message, the folders an update set aside beside the real
// folder `reale`, which hold its previous content (empty when there are none).
QString testoMesseDaParte(const QString& reale);

// Brings what the journal `giornale` names to the old folder or to the new one and removes
// what the update made. Empty when done (the journal removed), else what stopped it.
QString concludi(const GiornaleAggiornamento& g, const QString& giornale);

}  // namespace aggiornamento_cartella
