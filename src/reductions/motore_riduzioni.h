// The engine jobs that the reduction dialogs, the toolbar's direct reductions, the
// guarantee completion command and the matrix application run,
// reached through one replaceable table so that tests can record the arguments each
// path passes (and the progress window's state at that moment) or wrap the real jobs.
// The program never changes it.
#pragma once

#include <functional>

#include "engine/combinazioni.h"
#include "engine/completamento.h"
#include "engine/ortogonale.h"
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
    // The combinations of k forecast numbers (k = 5: the integral development) and the
    // reduced development's packing of t-combinations.
    std::function<Risultato(Sistema&, int k, Progresso&)> generaCombinazioni =
        [](Sistema& s, int k, Progresso& p) { return GeneraCombinazioni(s, k, p); };
    std::function<Risultato(Sistema&, int t, Progresso&)> sviluppaRidotto =
        [](Sistema& s, int t, Progresso& p) { return SviluppaRidotto(s, t, p); };
    // The orthogonal reductions: the fast one with guarantee p, the thorough one with
    // argument x (subsets of 5 - x numbers).
    std::function<Risultato(Sistema&, int p, Progresso&)> riduzioneOrtogonaleVeloce =
        [](Sistema& s, int g, Progresso& p) { return RiduzioneOrtogonaleVeloce(s, g, p); };
    std::function<Risultato(Sistema&, int x, Progresso&)> riduzioneOrtogonaleAccurata =
        [](Sistema& s, int x, Progresso& p) { return RiduzioneOrtogonaleAccurata(s, x, p); };
    // Options of the completions (the working-memory cap; 0 = what the system gives).
    OpzioniCompletamento opzioni;
};

// The table in use.
MotoreRiduzioni& motoreRiduzioni();
