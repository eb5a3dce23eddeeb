// Guarantee reductions of the conditioned columns.
//
// Progress: the caller sets the bar's maximum before the call (2 x NumCondizionate
// spans both passes of metodo 1 at 100%; NumCondizionate for the others and for the
// completion). Each report gives avanza(bar value, examined, accepted = kept count);
// answering false stops the job. The compression pass re-ranges the bar: it calls
// massimo(kept count of the first pass), after which the bar counts again from 0.
// Neither function writes a status panel; the callers write their texts from the
// result.
#pragma once

#include "engine/sistema.h"

// Replaces ColonneRidotte with a greedy first-fit subset of the conditioned columns
// that covers them at g points, by the pass plan of `metodo` (0..3), Garanzia100 and
// FinestraCompressione. A stop empties ColonneRidotte, sets Interrompi and returns
// Interrotto; a failure ("Nessuna colonna condizionata in memoria.", a window of
// less than 1 under the rules that divide by it, a column with numbers outside 1..55
// or repeated) empties it and returns Fallito with a description.
Risultato RiduciSistema(Sistema& s, int g, int metodo, Progresso& p);

// Appends, in ascending order, every conditioned column that no reduced column covers
// at g points, testing against every reduced column (the appended ones included). On
// completion sets TipoRiduzione to the "al 100%" text of g; a stop keeps what was
// appended, leaves TipoRiduzione as it was and sets Interrompi. Clears Interrompi at
// the start. Invalid columns give Fallito and change nothing.
Risultato GarantisciPunti(Sistema& s, int g, Progresso& p);
