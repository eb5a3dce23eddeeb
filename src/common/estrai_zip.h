// Brings a folder up to date from a zip archive, safely and all at once, touching only
// what the update itself made and wrote down.
//
//   AggiornamentoCartella a(cartellaApplicazione() + "/matrici");   // lock, then recovery
//   if (a.stato() == AggiornamentoCartella::Stato::Occupata) ...     // another copy updates it
//   if (!a.prepara(cartellaApplicazione() + "/quorvantel_matrici.zip")) show(a.motivo());
//   ScaricaFile(indirizzo, a.archivio());        // into the update's own working folder
//   if (a.estrai(LimitiZip{})) { ...the folder holds the archive's whole set... }
//
// or, for an archive already on disk, EstraiZip(archivio, cartella[, limiti]).
//
// What is unpacked:
// - Only regular files and folders; links, devices and FIFOs are skipped. An entry
//   whose name is empty, absolute (also "C:..." or "\..."), or holds a ".." component is
//   skipped: nothing is ever written outside the folder.
// - A link of the folder's under an entry's name is replaced by the entry, never
//   followed; an entry below a linked folder of the folder's, or a file where the folder
//   has a folder (or the other way round), fails the whole update.
// - No owner, no set-id or sticky bits: files get their permission bits only, always
//   readable and writable by the user.
// - Caps on the total unpacked size and on the number of entries.
// - Afterwards the folder holds what it held before with the archive's items over it:
//   files of the same name are replaced, the folder's other files (those a user put
//   there) stay.
//
// The folder: a link, or a chain of links, to a folder stands for that folder, which is
// updated where it is (every link stays as it was). Refused before anything changes, with
// a message that says why (motivo()): a link that leads to no folder (a missing name, a
// file, a circle), a name that is not a folder, a folder (the folder, a folder in it, or
// the folder that holds it) in which this user cannot create and remove entries, a folder
// that is a mount point or holds one, and names of the update's own journal and lock (and
// the lock's ".rmlock") taken by something the program did not make (a FIFO or a link
// there is never read or followed). A missing folder is created.
//
// Old or new, never half, and only what it recorded: before anything changes the update
// writes a journal beside the folder (".<name>-aggiornamento", written whole and flushed
// to disk) naming, under fresh names, the folder it will make (".<name>-nuova-XXXXXXXX"
// beside the real folder, on its file system), the name the old folder is set aside under
// (".<name>-vecchia-XXXXXXXX"), its working folder beside the final archive (which receives
// the download) and the archives. Then: the archive is unpacked into the new folder, the
// folder's other items are linked in, all is flushed to disk, the folder is set aside,
// the new one takes its name, the archive takes its final name, what was put in the old
// folder meanwhile is linked in too, and a file saved there again under a name the archive
// does not bring takes that name (else the old folder stays), the old folder, the
// working folder and the journal are removed. A lock (".<name>-aggiornamento.lock",
// QLockFile) is held from the recovery to the end: a second copy of the program finds the
// folder Occupata and changes nothing. A program killed on the way leaves a journal that
// the next AggiornamentoCartella (the window opening, the next update) reads: up to the
// new folder in place the old folder comes back, after it the new one stays with its
// archive; then what the journal names is removed, and nothing else. Nothing is ever
// removed through a link: a recorded name that is not a folder of the update's is left.
//
// The journal names all this relative to the folder it sits in, and is honoured only
// there: the real folder it names must be the folder beside it (or the folder that one
// leads to through links), the others names the update makes beside them; the final
// archive sits in the journal's folder. An application folder moved or copied after a
// crash recovers itself and nothing else. A journal that names anything else is refused
// with nothing touched; so is one of the previous version (whole names) unless its names
// are all siblings of the folder, which are then taken as names in the journal's folder.
// A journal cut short while written (empty, zeros, the start of one: a power cut where it
// cannot be made whole before it is named) is removed, as the update changed nothing yet.
//
// A lock of this computer is kept while its process runs and taken over once it is gone.
// A lock left empty (a kill between its creation and its first write, a power cut) is taken
// over once a few seconds old; one this copy cannot check (written on another computer, as
// on a disk shared by two, or that cannot be read) once older than the longest an update
// can last, and until then notaBlocco() names it. The ".rmlock" QLockFile holds while it
// takes a stale lock over, left by a copy killed meanwhile, is removed.
//
// What is written is checked before the swap: any answer of libarchive's but a plain
// success while writing an entry or reading its data (a warning too: the disk writer
// reports a write the full disk refused as one; the reader, data that do not match the
// archive's CRC-32) fails the unpacking, and every file unpacked is read back from the
// disk and compared with the data read from the archive (size and CRC-32). A warning with
// an entry's header is let through: a name it could not convert is left empty, and the
// entry is skipped as an unsafe name is.
//
// Each rename of the swap is flushed to disk (its folder's fsync) before the next step. A
// flush that fails (an input/output error: the rename may not be on disk) before the new
// folder's place is on disk fails the update with the old folder put back (where the disk
// no longer takes even that, the journal stays and the next start puts back whichever folder
// the disk holds); after it the update is done, and a failed flush of the rest (the
// archive's new name) leaves the journal for the next start to finish the work.
//
// On a failure of the unpacking or of the swap estrai shows "Impossibile effettuare
// unzip!" (critical icon, OK, title "Quorvantel"), followed, when a write or a flush failed,
// by why in parentheses ("Impossibile effettuare unzip! (Spazio su disco esaurito)"), or the
// refusal's message when the swap finds a mount point, and returns false with the folder
// and the final archive as they were.
//
// A refusal because the lock file, the journal or the working folder cannot be made says
// why the same way, before the message's period ("...non è possibile scrivere il file
// <giornale> (Spazio su disco esaurito).").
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
    // says when it will be taken over. Empty otherwise.
    QString notaBlocco() const { return nota_; }

    // Checks the set-up (creating a missing folder) and writes the journal. With `archivio`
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
void RiprendiEstrazioneZip(const QString& cartella);

// When set, called with the name of each step of an update once it is done: "giornale"
// (the journal on disk, the working folder made), "scaricato" (the archive there, about to
// be unpacked), "estratta" (the archive unpacked beside the folder), "completa" (the
// folder's other items added and flushed to disk), "vecchia-da-parte",
// "nuova-al-suo-posto", "archivio-al-suo-posto", "vecchia-rimossa". Tests end the program
// there, or hold it.
extern std::function<void(const char* passo)> PassoEstrazioneZip;
