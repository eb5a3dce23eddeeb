// How a reduction reports an engine job that failed: the description in a message
// box, then the zero texts of status panels 3 and 4. The caller writes its own final
// texts afterwards (they overwrite the zero ones when it has counts to show).
#pragma once

#include <QString>

#include <string>

// Shows "Si è verificato l'errore seguente: " followed by the description (critical
// icon, title "Attenzione"), then sets panel 3 to "Ridotte:  0" and panel 4 to
// "Costo Sistema (€):  0".
void MostraErroreRiduzione(const QString& descrizione);
void MostraErroreRiduzione(const std::string& descrizione);
