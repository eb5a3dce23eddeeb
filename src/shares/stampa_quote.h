// The share report: the report header, a box with the share settings and one line per
// participant, recorded on the print preview and shown in it.
#pragma once

class Form23;

// Records the report of the share window's division and shows it in the preview;
// without a printer only the printer message is shown.
void StampaQuote(Form23& f);
