// The guarantee completion command: the menu items "4 Punti al 100%", "3 Punti al
// 100%" and "2 Punti al 100%" of the menu Riduzione, and metodo 3 of the reduction
// dialog, run it.
#pragma once

#include "engine/sistema.h"

// Completes the reduced columns in memory to a full guarantee of g points (2 to 4)
// under the progress window, then shows the outcome:
//  1. unloads Form9; Interrompi = false; Form2's bar maximum = NumCondizionate, Form2
//     shown and repainted;
//  2. runs the engine's GarantisciPunti (every 500 conditioned columns the bar grows by
//     500 and the counters show the column and the reduced count; the stop button
//     ends the run, keeping what was appended, with Interrompi left set);
//  3. panel 3 "Ridotte: " (one blank) followed by the reduced count m, panel 4 the cost;
//     Form5 filled as the reduction dialog fills it ("0: 0" for a ratio with nothing to
//     divide by); Form2 unloaded; Form5 shown modally.
// TipoRiduzione gets the "al 100%" text only when the run completes. A failure of the
// engine is shown through MostraErroreRiduzione (with Form2 already unloaded) and the
// outcome follows with what the reduced columns hold. Clears SistemaSalvato when the run
// appended a column or changed the reduction text, and leaves it otherwise; changes
// neither NumEsaminate, nor the merged rows or the column list. Returns the engine's
// result.
Risultato ComandoGarantisciPunti(int g, Sistema& s = sistema);
