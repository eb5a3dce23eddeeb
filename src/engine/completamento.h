// Greedy cover completions of metodo 4 of the reduction dialog.
//
// Both start from the reduced columns in memory (the result of a first-fit pre-pass)
// and append conditioned columns until every conditioned column shares at least g
// numbers with some reduced column:
//
//  - CompletaCopertura (levels "Minima", "Media", "Massima"): lists the uncovered
//    conditioned columns, counts for every candidate how many of them it covers and
//    repeatedly appends the candidate covering the most still-uncovered ones, scanning
//    only from the first still-uncovered column on.
//  - CompletaCoperturaUltra ("Ultra"): the same greedy choice over every conditioned
//    column, the covered columns being found again against the appended column.
//
// "Shares at least g numbers" is counted the way the reduction dialog counts it: one
// column gives a presence map of its numbers and the five positions of the other are
// looked up in it, so a column typed by hand with a repeated number counts that number
// once per position. The two columns' roles are fixed per step (see the .cpp).
//
// Progress. The functions report through Progresso exactly where the dialog yields to
// the event loop; every avanza() is such a point, and a `false` answer stops the job
// at the next point where the dialog polls its stop flag (the flag stays set, as the
// window's Interrompi does). Reports:
//   CompletaCopertura (the caller shows "Calcolo in corso...(fase 1 di 3)" before the
//   pre-pass; phase 1 itself reports nothing):
//     fase(TestoFase2di3), massimo(N), avanza(0)           start of phase 2
//     avanza(i) for every i multiple of 20 (*)              phase 2
//     fase(TestoFase3di3), massimo(u), avanza(0)           start of phase 3
//     avanza(current value, i) at each better candidate     phase 3
//     avanza(current value), avanza(u - still uncovered)    after each appended column
//   CompletaCoperturaUltra (the window stays hidden until its first fase()):
//     fase(TestoFase1di2), massimo(N), avanza(0); avanza(i) every 100 positions (*)
//     fase(TestoFase2di2), massimo(u), avanza(0)
//     per column: avanza(current value, i) for i = 500, 1000, 1500, 2000 (those <= N),
//     then avanza(u - entries uncovered before this column) after appending it.
// (*) every N / 10,000 positions instead when that is more (above 200,000 and 1,000,000
// conditioned columns): the bar moves in at most about 10,000 steps.
// Wherever a stretch of work grows past OpzioniCompletamento::lavoroTraControlli
// without one of these reports, the current bar value is reported once more
// (avanza(current value, position or 0); in phase 1, avanza(position, position)): the
// stop is polled every few milliseconds even on the whole 55-number development.
// Developments of a few thousand columns never reach that cap, so they see exactly the
// reports listed above.
// The counters of avanza are (esaminate = the position examined, 0 when none;
// accettate = the reduced count); the dialog keeps them hidden for metodo 4.
//
// Results: Completato when every conditioned column is covered; Interrotto after a
// stop; MemoriaEsaurita when working memory cannot be had (descrizione "Memoria
// esaurita."); Fallito for columns holding numbers outside 0..55, for a g outside 1..5,
// or (Ultra) when the appended column covers nothing more, which would repeat forever.
// In every case ColonneRidotte holds the pre-pass columns followed by those appended so
// far, and every result but Completato turns TipoRiduzione into its first 13
// characters followed by ", non completato" (a stop sets Interrompi too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sistema.h"

inline constexpr const char* TestoFase1di3 = "Calcolo in corso...(fase 1 di 3)";
inline constexpr const char* TestoFase2di3 = "Calcolo in corso...(fase 2 di 3)";
inline constexpr const char* TestoFase3di3 = "Calcolo in corso...(fase 3 di 3)";
inline constexpr const char* TestoFase1di2 = "Calcolo in corso...(fase 1 di 2)";
inline constexpr const char* TestoFase2di2 = "Calcolo in corso...(fase 2 di 2)";

// Figures of one completion, for tests and benchmarks.
struct StatisticheCompletamento {
    int32_t scoperte = 0;         // u: conditioned columns uncovered after the pre-pass
    int64_t coppie = 0;           // (candidate, uncovered column) pairs that cover each other
    int32_t aggiunte = 0;         // columns appended
    size_t memoriaStrutture = 0;  // working bytes held when the greedy choice starts
    size_t memoriaMassima = 0;    // peak working bytes
    int64_t controlli = 0;        // reports (each one a poll for a stop)
    int64_t lavoroMassimoTraControlli = 0;  // longest stretch of work units without a report
                                            // (none counted once a stop is asked)
};

struct OpzioniCompletamento {
    // Working memory the completion may take, in bytes (0 = as much as the system
    // gives). Going over it ends the run with MemoriaEsaurita, as a failed allocation does.
    size_t limiteMemoria = 0;
    StatisticheCompletamento* statistiche = nullptr;
    // Work units (about one per counter or candidate touched) after which a stretch
    // without a report reports the bar again, to poll for a stop (0 = the default,
    // a few milliseconds of work).
    int64_t lavoroTraControlli = 0;
};

// The three-phase completion of "Minima", "Media" and "Massima".
Risultato CompletaCopertura(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o = {});

// The two-phase completion of "Ultra".
Risultato CompletaCoperturaUltra(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o = {});

// --- the whole metodo 4 run, as the dialog's "Avvia" makes it --------------------------

enum class LivelloCompressione { Minima, Media, Massima, Ultra };

// Pre-pass arguments of a level: RiduciSistema(points, method) with Garanzia100 and
// FinestraCompressione set as given.
struct PrepassaggioMetodo4 {
    int punti = 0;
    int metodo = 0;
    bool garanzia100 = false;
    int16_t finestra = 0;
};
PrepassaggioMetodo4 ParametriPrepassaggio(int g, LivelloCompressione livello);

// "N-1 (4 punti), al 100%", "N-2 (3 punti), al 100%", "N-3 (2 punti), al 100%".
std::string TestoGaranzia100(int g);

// Sets TipoRiduzione to TestoGaranzia100(g), Garanzia100 and FinestraCompressione from
// the level, runs the pre-pass RiduciSistema with a copy of its points and then the
// completion of the level. The caller has already made the resets of a new reduction
// (merged rows, counters, flags, column list) and shows the progress window:
//  - "Minima", "Media", "Massima": reports massimo(N, or 2N for "Massima") and
//    fase(TestoFase1di3) before the pre-pass, then as CompletaCopertura;
//  - "Ultra": reports nothing before the pre-pass (the window stays hidden), then as
//    CompletaCoperturaUltra.
// A stop in the pre-pass returns Interrotto with no reduced columns and TipoRiduzione
// as set; a pre-pass failure is returned as it is (no completion runs) and marks
// TipoRiduzione ", non completato". The caller writes the outcome in every case.
Risultato RiduzioneMetodo4(Sistema& s, int g, LivelloCompressione livello, Progresso& p,
                           const OpzioniCompletamento& o = {});

// RiduzioneMetodo4 at level "Ultra".
Risultato RiduzioneCompressa2(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o = {});
