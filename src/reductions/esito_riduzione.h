// The outcome of a reduction: status panels 3 and 4 and the outcome window Form5.
#pragma once

#include <QString>

#include <cstdint>

#include "engine/sistema.h"

class Form5;

// Panel 4's text for r reduced columns: "Costo Sistema (€): " followed by r times
// CostoColonna formatted "##,##0.00".
QString TestoCostoSistema(const Sistema& s, int64_t r);

// Fills Form5 for the system in memory: the integral count C(N,5) of the forecast,
// NumCondizionate, the reduced count R, and the two ratios "1: " followed by the
// integer quotient ("0: 0" when the divisor is below 1).
void RiempiEsitoRiduzione(Form5& f, Sistema& s);

// The whole outcome of the reduction dialog, in this order: panel 3 "Ridotte:  " (two
// blanks) followed by R, panel 4 with the cost, Form5 filled; then Form2 unloaded, the
// main window's normal pointer back, and Form5 shown modally (returns when it closes).
// Panels 1 and 2 are not touched.
void MostraEsitoRiduzione(Sistema& s);
