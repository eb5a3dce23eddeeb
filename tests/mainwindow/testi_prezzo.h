// The reasons a price of one column is refused for, as the price window and the start-up
// notice give them: each amount with its "€" after a no-break space.
#pragma once

// The whole development's cost would not fit the currency.
inline constexpr const char* PrezzoOltreIlMassimo =
    "Il costo dello sviluppo completo dei 55 numeri (3.478.761 colonne) supererebbe l'importo massimo che il "
    "programma può calcolare: il costo di una colonna deve essere compreso tra 0 e 265.133.823,1299\u00A0€.";
// A price below zero.
inline constexpr const char* PrezzoNegativo =
    "Il costo di una colonna non può essere negativo: deve essere compreso tra 0 e 265.133.823,1299\u00A0€.";
