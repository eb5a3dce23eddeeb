// Brings a folder up to date from a zip archive, safely and all at once, touching only
// what the update itself made and wrote down. The steps, and the file that holds each:
//
//   AggiornamentoCartella a(cartellaApplicazione() + "/matrici");
//       takes the folder's lock (blocco_aggiornamento.cpp): while another copy of the
//       program updates the folder, stato() is Occupata and nothing is touched; then
//       finishes or undoes an update that was interrupted, by its journal
//       (giornale_aggiornamento.h).
//   if (!a.prepara(cartellaApplicazione() + "/quorvantel_matrici.zip")) show(a.motivo());
//       checks the set-up (controlli_cartella.h) and writes the journal.
//   ScaricaFile(indirizzo, a.archivio());   // into the update's own working folder
//   if (a.estrai(LimitiZip{})) { ...the folder holds the archive's whole set... }
//       unpacks into a new folder beside the real one and checks what was written
//       (scompatta_zip.h), adds the folder's other items, those a user put there
//       (unione_cartelle.h), flushes it all to disk, sets the folder aside, puts the new
//       one in its place, gives the archive its final name and removes what the update
//       made, never through a link (rimozione_sicura.h).
//
// or, for an archive already on disk, EstraiZip(archivio, cartella[, limiti]).
//
// Afterwards the folder holds what it held before with the archive's items over it: files
// of the same name are replaced, the folder's other files stay. The folder may be a link,
// or a chain of links, to a folder: that folder is updated where it is, and every link
// stays as it was. A missing folder is created.
#pragma once

#include <QLockFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct GiornaleAggiornamento;

struct LimitiZip {
    // Total bytes of the unpacked files.
    int64_t byteTotali = int64_t{1} << 30;
    // Entries of the archive (skipped ones included).
    int64_t voci = 10'000;
};

class AggiornamentoCartella {
public:
    enum class Stato {
        Pronta,     // the lock is held; nothing interrupted is left
        Occupata,   // another copy of the program holds the lock: nothing was touched (see notaBlocco)
        Rifiutata,  // see motivo(): nothing was touched
    };

    // Takes the folder's lock and finishes or undoes an update of it that was interrupted,
    // silently, by its journal. `cartella` as the program names it.
    explicit AggiornamentoCartella(const QString& cartella);
    // Undoes what a prepared update made and did not put in place; releases the lock.
    ~AggiornamentoCartella();
    AggiornamentoCartella(const AggiornamentoCartella&) = delete;
    AggiornamentoCartella& operator=(const AggiornamentoCartella&) = delete;

    Stato stato() const { return stato_; }
    // Why the update is refused: "Impossibile aggiornare la cartella <cartella>: ...".
    QString motivo() const { return motivo_; }
    // Occupata by a lock this copy cannot check: a sentence that names the lock file and
    // says when it will be taken over (or, where this user may not remove it, that it must
    // be removed). Empty otherwise.
    QString notaBlocco() const { return nota_; }
    // Refused with an interrupted update's journal left (it could not be finished or
    // undone): motivo(). Empty otherwise.
    QString recuperoRifiutato() const;

    // Checks the set-up (creating a missing folder) and writes the journal. Refused, with
    // nothing changed: a link that leads to no folder (a missing name, a file, a circle), a
    // name that is not a folder, a folder this user cannot change or that is or holds a
    // mount point (see controlli_cartella.h), a journal's name taken, a folder that an
    // interrupted update set aside beside it (its journal gone: named). With `archivio`
    // empty, the archive is to be downloaded into the update's working folder beside
    // `archivioDefinitivo` (archivio() says where; in the folder that holds `cartella`,
    // else refused) and takes that name as part of the swap
    // (a failure removes it instead). Else `archivio` is the caller's file, read where it
    // is and never moved or removed (`archivioDefinitivo` is then not used). False when
    // refused (motivo(), stato() Rifiutata).
    bool prepara(const QString& archivioDefinitivo, const QString& archivio = {});
    // Where the archive is read from (after prepara).
    QString archivio() const { return scaricato_; }
    // Unpacks the archive and swaps; see above. True when the folder holds the whole set.
    // Else it shows "Impossibile effettuare unzip!" (critical icon, OK, title "Quorvantel"),
    // followed by why when a write or a flush failed ("Impossibile effettuare unzip! (Spazio
    // su disco esaurito)"), or the refusal when the swap finds a mount point, and the folder
    // and the final archive are as they were.
    bool estrai(const LimitiZip& limiti);
    // Removes what the prepared update made (its working folder with the download, the
    // journal); the folder and the final archive stay as they were.
    void annulla();

    // The journal's and the lock's paths for `cartella`.
    static QString giornale(const QString& cartella);
    static QString blocco(const QString& cartella);

private:
    bool prendiBlocco();
    void riprendi();
    bool rifiuta(const QString& perche);
    bool occupata(const QString& nota);

    QString cartella_;  // as named, clean and absolute
    QString scaricato_;
    std::unique_ptr<QLockFile> blocco_;
    Stato stato_ = Stato::Pronta;
    QString motivo_;
    QString nota_;
    std::unique_ptr<GiornaleAggiornamento> giornale_;  // the update prepared and not yet done
};

// EstraiZip: one AggiornamentoCartella on an archive already on disk. The folder is
// created when missing; a missing archive ends without a word (false). A refusal shows its
// message, a failure "Impossibile effettuare unzip!"; a folder being updated by another
// copy shows the refusal's text for it. True when the archive was unpacked in full
// (skipped entries do not count as a failure).
bool EstraiZip(const QString& archivio, const QString& cartella);
bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti);

// Finishes or undoes an interrupted update of `cartella` (see AggiornamentoCartella),
// silently; while another copy of the program holds the folder's lock it does nothing.
// Where an interrupted update's journal stays because it is refused, returns why (motivo());
// else empty.
QString RiprendiEstrazioneZip(const QString& cartella);

// When set, called with the name of each step of an update once it is done: "giornale"
// (the journal on disk, the working folder made), "scaricato" (the archive there, about to
// be unpacked), "estratta" (the archive unpacked beside the folder), "completa" (the
// folder's other items added and flushed to disk), "vecchia-da-parte",
// "nuova-al-suo-posto", "archivio-al-suo-posto", "vecchia-rimossa". Tests end the program
// there, or hold it.
extern std::function<void(const char* passo)> PassoEstrazioneZip;
