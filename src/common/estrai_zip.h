// EstraiZip: brings a folder up to date from a zip archive, safely and all at once.
//
//   if (EstraiZip(cartellaApplicazione() + "/quorvantel_matrici.zip.nuovo",
//                 cartellaApplicazione() + "/matrici", LimitiZip{},
//                 cartellaApplicazione() + "/quorvantel_matrici.zip")) { ...unpacked in full... }
//
// - The folder is created when missing (also when the archive is missing).
// - A missing archive ends without a word (false).
// - Afterwards the folder holds what it held before with the archive's items over it:
//   files of the same name are replaced, the folder's other files (those a user put
//   there) stay.
// - Only regular files and folders are unpacked; links, devices and FIFOs are skipped.
//   An entry whose name is empty, absolute (also "C:..." or "\..."), or holds a ".."
//   component is skipped: nothing is ever written outside the folder.
// - A link of the folder's under an entry's name is replaced by the entry, never
//   followed; an entry below a linked folder of the folder's, or a file where the
//   folder has a folder (or the other way round), fails the whole update.
// - No owner, no set-id or sticky bits: files get their permission bits only, always
//   readable and writable by the user.
// - Caps on the total unpacked size and on the number of entries.
//
// Old or new, never half: the new content is made in a hidden folder beside the folder
// (".<name>-nuova-XXXXXX", on the same file system: the archive's items unpacked there,
// the folder's other items linked in), flushed to disk, then swapped in by renames: the
// folder is set aside as ".<name>-vecchia", the new one takes its name, the archive (when
// `archivioDefinitivo` is given) is renamed over `archivioDefinitivo`, and the old folder
// is removed. A failure before the swap leaves the folder and the archives as they were.
// A program killed on the way leaves a state that RiprendiEstrazioneZip, run before the
// folder is next used, turns into the old folder with the old archive or the new folder
// with the new archive, clearing what the update left.
//
// On any failure (unreadable or truncated archive, a file that cannot be written, a
// cap exceeded, a rename refused) it shows "Impossibile effettuare unzip!" (critical
// icon, OK, title "Quorvantel") and returns false.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

struct LimitiZip {
    // Total bytes of the unpacked files.
    int64_t byteTotali = int64_t{1} << 30;
    // Entries of the archive (skipped ones included).
    int64_t voci = 10'000;
};

// True when the archive was unpacked in full (skipped entries do not count as a failure).
bool EstraiZip(const QString& archivio, const QString& cartella);
bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti);
// As above, and `archivio` takes the name `archivioDefinitivo` as part of the swap, so the
// folder and that archive change together (a failure removes `archivio` instead).
bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti,
               const QString& archivioDefinitivo);

// Finishes or undoes an update of `cartella` that was interrupted, silently: when the old
// folder was set aside and the new one is not in place, the old one goes back; when the
// new one is in place, `archivio` (if there) is renamed over `archivioDefinitivo` and the
// old folder removed. Then the new folders never put in place, the unpacking folders
// (".estrazione-XXXXXX") that earlier versions left inside `cartella` and `archivio` (a
// download never put in place) are removed. Empty `archivio`: no archive is touched.
void RiprendiEstrazioneZip(const QString& cartella, const QString& archivio = {},
                           const QString& archivioDefinitivo = {});

// When set, called with the name of each step of the swap once it is done: "estratta"
// (the archive unpacked beside the folder), "completa" (the folder's other items added
// and flushed to disk), "vecchia-da-parte", "nuova-al-suo-posto", "archivio-al-suo-posto".
// Tests end the program there.
extern std::function<void(const char* passo)> PassoEstrazioneZip;
