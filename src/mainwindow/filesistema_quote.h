// The share rows of table `quotesistema` as the system file carries them: read in
// the table's order for saving, and put back in one transaction when a file is
// opened.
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

}  // namespace filesistema
