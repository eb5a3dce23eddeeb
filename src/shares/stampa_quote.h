// The share report: the report header with the forecast box, a box with the share
// settings (number of shares, cost of one share, participants) and one line per
// participant in a monospaced face, continued on as many pages as needed; recorded on
// the print preview and shown in it. Without a printer only the printer message shows.
#pragma once

#include <QString>

class DisegnoAnteprima;
class Form23;

// Records the report of the share window on the print preview and shows it.
void StampaQuote(Form23& f);

// The same report on a given preview (tests pass the call-logging stand-in): false when
// no printer is installed and nothing was drawn.
bool StampaQuote(DisegnoAnteprima& p, Form23& f);

// One participant's line: the name (25 characters at most) padded to 26, "Tel. ", the
// telephone (15 at most) padded to 16, "Quote: ", the shares (2 at most) padded to 3,
// "- %Vincita: ", the percentage as stored and "%".
QString RigaPartecipante(const QString& nominativo, const QString& telefono, const QString& numeroquote,
                         const QString& percentuale);
