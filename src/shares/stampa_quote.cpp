#include "shares/stampa_quote.h"

#include "shares/form23.h"

void StampaQuote(Form23&) {}
