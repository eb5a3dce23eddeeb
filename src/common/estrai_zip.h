// EstraiZip: unpacks a zip archive into a folder, safely.
//
//   if (EstraiZip(cartellaApplicazione() + "/quorvantel_matrici.zip",
//                 cartellaApplicazione() + "/matrici")) { ...unpacked in full... }
//
// - The folder is created when missing (also when the archive is missing).
// - A missing archive ends without a word (false).
// - Only regular files and folders are unpacked; links, devices and FIFOs are skipped.
//   An entry whose name is empty, absolute (also "C:..." or "\..."), or holds a ".."
//   component is skipped: nothing is ever written outside the folder.
// - Existing files of the same name are replaced: each file is written aside and
//   renamed over the old one, so a link planted under an entry's name is replaced,
//   never followed; a link on the way to an entry (a linked folder) is refused.
// - No owner, no set-id or sticky bits: files get their permission bits only, always
//   readable and writable by the user.
// - Caps on the total unpacked size and on the number of entries.
// On any failure (unreadable or truncated archive, a file that cannot be written, a
// cap exceeded) it shows "Impossibile effettuare unzip!" (critical icon, OK, title
// "Quorvantel") and returns false. The archive is unpacked into a folder aside and
// moved into place only once it was read in full, so a cut or refused archive leaves
// the folder as it was.
#pragma once

#include <QString>

#include <cstdint>

struct LimitiZip {
    // Total bytes of the unpacked files.
    int64_t byteTotali = int64_t{1} << 30;
    // Entries of the archive (skipped ones included).
    int64_t voci = 10'000;
};

// True when the archive was unpacked in full (skipped entries do not count as a failure).
bool EstraiZip(const QString& archivio, const QString& cartella);
bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti);
