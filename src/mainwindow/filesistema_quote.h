// The share rows of table `quotesistema` as the system file carries them: read in
// the table's order for saving, and put back in one transaction when a file is
// opened, as one division of the system into shares.
#pragma once

#include <vector>

#include "mainwindow/filesistema.h"

namespace filesistema {

// Every row of `quotesistema`, in the table's order. A database failure throws
// ErroreArchivio (the save then fails with its description).
std::vector<RigaQuota> LeggiRigheQuote();

// Empties `quotesistema` and appends `righe` in order, all in one transaction with
// bound values: on any failure the table keeps the rows it had and ErroreArchivio
// is thrown.
void SostituisciRigheQuote(const std::vector<RigaQuota>& righe);

// The share rows of an opened file: SostituisciRigheQuote(righe), then the rows made
// one division (UniformaQuote, counting from the share window's starting number when no
// row has a number of shares), all in one transaction: on any failure the table keeps
// the rows it had and ErroreArchivio is thrown.
void RipristinaRigheQuote(const std::vector<RigaQuota>& righe);

}  // namespace filesistema
