// The previous cover completions, kept as a reference for the tests (see the .cpp).
#pragma once

#include "engine/completamento.h"

namespace precedente {

Risultato CompletaCopertura(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o = {});
Risultato CompletaCoperturaUltra(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o = {});

}  // namespace precedente
