// How a reduction reports an engine job that failed: the description in a message
// box, then the zero text of status panel 3 and the cost of what the system still
// plays in panel 4. The caller writes its own final texts afterwards.
#pragma once

#include <QString>

#include <string>

struct Sistema;

// Shows "Si è verificato l'errore seguente: " followed by the description (critical
// icon, title "Attenzione"), then sets panel 3 to "Ridotte:  0" and panel 4 to the
// cost of `s` (ScriviCostoSistema: "Costo Sistema (€):  0" when it plays no column).
void MostraErroreRiduzione(const Sistema& s, const QString& descrizione);
void MostraErroreRiduzione(const Sistema& s, const std::string& descrizione);
