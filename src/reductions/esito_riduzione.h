// The outcome of a reduction: status panels 3 and 4 and the outcome window Form5.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <new>

#include "engine/sistema.h"

class Form5;

// Fills Form5 for the system in memory: the integral count C(N,5) of the forecast,
// NumCondizionate, the reduced count R, and the two ratios "1: " followed by the
// integer quotient ("0: 0" when the divisor is below 1).
void RiempiEsitoRiduzione(Form5& f, Sistema& s);

// The whole outcome of the reduction dialog, in this order: panel 3 "Ridotte:  " (two
// blanks) followed by R, panel 4 with the cost of the system (the conditioned columns
// it still plays when a stop or a failure left no reduced column), Form5 filled; then
// Form2 unloaded, the main window's normal pointer back, and Form5 shown modally
// (returns when it closes). Panels 1 and 2 are not touched.
void MostraEsitoRiduzione(Sistema& s);

// What every reduction does before its engine job runs: the win-percentage window
// unloaded (its results belong to the old system), the merged rows emptied (they would
// otherwise outlive the columns they were made from), NumEsaminate 0, the system
// marked changed, the column list emptied.
void AzzeraStatoPrecedente(Sistema& s);

// The end of a run that was stopped or could not finish: no conditioned columns
// (NumCondizionate 0), no reduced columns (with `svuotaCondizionate` the conditioned
// table emptied too), panels 2 and 3 "Condizionate:  0", "Ridotte:  0", panel 4 the
// cost of what is left (the zero text when nothing is), Form2 unloaded and the normal
// pointer back. TipoRiduzione stays.
void PercorsoInterruzione(Sistema& s, bool svuotaCondizionate);

// Panel 2: "Condizionate:  " followed by NumCondizionate formatted "##,##0".
void ScriviPannelloCondizionate(const Sistema& s);

// The out-of-memory message of the reductions: "Memoria esaurita." (critical icon,
// title "Attenzione").
void MostraMemoriaEsaurita();

// Runs an engine job, turning an exception that escapes it into its result: out of
// memory, or a failure with the exception's text.
template <typename F>
Risultato EseguiProtetto(F&& lavoro)
{
    try {
        return lavoro();
    } catch (const std::bad_alloc&) {
        return Risultato::memoriaEsaurita();
    } catch (const std::exception& e) {
        return Risultato::fallito(e.what());
    }
}
