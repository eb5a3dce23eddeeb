// Form15, "RITARDI DEI NUMERI SULLE COLONNE VINCENTI": the delay of every number,
// counted back from the newest draw (or the N-th, with "Esamina le prime") over at most
// N draws, the grid and the numbers from the most to the least delayed. Every run reads
// the archive again and writes RitardiFrequenze column 1; the load leaves the number of
// draws in Text1 (the forecast generator and the backtest read it unseen).
#pragma once

#include "archive/finestra_statistiche.h"

class Form15 : public FinestraStatistiche {
    Q_OBJECT
public:
    Form15();

    // The computation of the load and of "RIELABORA". A failure shows the archive
    // message and keeps the earlier grid, list and RitardiFrequenze.
    void Elabora();
};

// The browser's "Ritardi": Form15 afresh, modal, unloaded when it closes.
void ApriForm15();
