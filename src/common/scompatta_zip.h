// Unpacking a zip archive into the folder an update makes, and checking what was written.
//
// What is unpacked: only regular files and folders; links, devices and FIFOs are skipped.
// An entry whose name is empty, absolute (also "C:..." or "\..."), or holds a ".."
// component is skipped: nothing is ever written outside the folder. No owner, no set-id or
// sticky bits: files get their permission bits only, always readable and writable by the
// user. The total unpacked size and the number of entries are capped (LimitiZip).
//
// What is written is checked before it replaces anything: any answer of libarchive's but a
// plain success while writing an entry or reading its data fails the unpacking (a warning
// too: the disk writer reports a write the full disk refused as one; the reader, data that
// do not match the archive's CRC-32), and every file unpacked is read back from the disk
// and compared with the data read from the archive (size and CRC-32). A warning with an
// entry's header is let through: a name it could not convert is left empty, and the entry
// is skipped as an unsafe name is.
#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

#include "common/estrai_zip.h"

namespace aggiornamento_cartella {

// What was unpacked, by its path below the folder: the bytes of a file (-1 for a
// folder) and the CRC-32 of the data read from the archive (which libarchive checks
// against the one the archive carries).
struct Estratto {
    int64_t byte = -1;
    uint32_t crc = 0;
};
using Estratti = QMap<QString, Estratto>;

// Unpacks `archivio` into the existing folder `cartella`, recording each item in
// `estratti`. False on failure, `errore` the errno of a write that failed (else 0).
bool scompatta(const QString& archivio, const QString& cartella, const LimitiZip& limiti, Estratti& estratti,
               int& errore);
// Whether `cartella` holds, read back from the disk, every item as it was unpacked.
// `errore`: the errno when reading failed, else 0.
bool contiene(const QString& cartella, const Estratti& estratti, int& errore);

}  // namespace aggiornamento_cartella
