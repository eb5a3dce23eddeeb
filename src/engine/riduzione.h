// Guarantee reductions of the conditioned columns.
#pragma once

#include "engine/sistema.h"

// Replaces ColonneRidotte with a greedy first-fit subset of the conditioned columns
// that covers them at g points, by the pass plan of `metodo` (0..3), Garanzia100 and
// FinestraCompressione. A stop empties ColonneRidotte and returns Interrotto; a failure
// empties it and returns Fallito with a description.
Risultato RiduciSistema(Sistema& s, int g, int metodo, Progresso& p);

// Appends, in ascending order, every conditioned column that no reduced column covers
// at g points, testing against every reduced column (the appended ones included). On
// completion sets TipoRiduzione to the "al 100%" text of g; a stop keeps what was
// appended, leaves TipoRiduzione as it was and sets Interrompi.
Risultato GarantisciPunti(Sistema& s, int g, Progresso& p);
