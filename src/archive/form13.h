// Form13, "FREQUENZE DEI NUMERI SULLE COLONNE VINCENTI": the presences of every number
// over the last or the first N draws, the grid and the numbers from the least to the
// most frequent. Its load counts every draw and stores the presences in
// RitardiFrequenze column 2 (other features load it unseen for that); "RIELABORA"
// counts again over the draws read at load and leaves that column alone.
#pragma once

#include "archive/finestra_statistiche.h"

class Form13 : public FinestraStatistiche {
    Q_OBJECT
public:
    Form13();

    // The load's count (ElaboraPresenze) and "RIELABORA" (RielaboraPresenze).
    void ElaboraPresenze();
    void RielaboraPresenze();
};

// The browser's "Frequenze": Form13 afresh, modal, unloaded when it closes.
void ApriForm13();
