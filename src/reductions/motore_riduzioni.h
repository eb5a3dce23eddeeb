// The engine jobs that the reduction dialog and the guarantee completion command run,
// reached through one replaceable table so that tests can record the arguments each
// path passes (and the progress window's state at that moment) or wrap the real jobs.
// The program never changes it.
#pragma once

#include <functional>

#include "engine/completamento.h"
#include "engine/riduzione.h"
#include "engine/sistema.h"

struct MotoreRiduzioni {
    // RiduciSistema(points, method): the first-fit reduction, reading Garanzia100 and
    // FinestraCompressione from the system.
    std::function<Risultato(Sistema&, int punti, int metodo, Progresso&)> riduciSistema =
        [](Sistema& s, int punti, int metodo, Progresso& p) { return RiduciSistema(s, punti, metodo, p); };
    // GarantisciPunti(g): the completion to a full guarantee.
    std::function<Risultato(Sistema&, int g, Progresso&)> garantisciPunti =
        [](Sistema& s, int g, Progresso& p) { return GarantisciPunti(s, g, p); };
    // The cover completions of metodo 4 ("Minima", "Media", "Massima") and of "Ultra".
    std::function<Risultato(Sistema&, int g, Progresso&, const OpzioniCompletamento&)> completaCopertura =
        [](Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o) { return CompletaCopertura(s, g, p, o); };
    std::function<Risultato(Sistema&, int g, Progresso&, const OpzioniCompletamento&)> completaCoperturaUltra =
        [](Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o) {
            return CompletaCoperturaUltra(s, g, p, o);
        };
    // Options of the completions (the working-memory cap; 0 = what the system gives).
    OpzioniCompletamento opzioni;
};

// The table in use.
MotoreRiduzioni& motoreRiduzioni();
