// Win percentages and minimum guarantee of a reduced system.
//
// First phase: every conditioned column is taken as a draw; for each draw the reduced
// columns are tallied by the count p of numbers they share with it (p = 0..5). Per
// prize category (5, 4, 3, 2 points) it gives the least and the greatest number of
// winning reduced columns, the percentage of draws won and the minimum guarantee.
// Second phase: every 4-, 3- and 2-number subset of the forecast (lexicographic order
// of positions) is taken as a partial hit; per subset size it gives the least and the
// greatest number of reduced columns holding the whole subset and the percentage of
// subsets held by at least one.
//
// The first phase is skipped while SviluppoNonAggiornato is set (its labels keep "0").
//
// How a reduced column is scored against an item: the item's numbers are flagged, and
// the column scores one point per position whose number is flagged (numbers outside
// 1..55 are never flagged). For columns strictly ascending within 1..55, as every
// writer of the program produces them, the tallies come from tables counting, per 2-,
// 3- and 4-number subset, the reduced columns holding it (and the equal columns through
// a table of 5-number ranks): with A_k the sum of the counts over the draw's k-subsets,
//   t5 = A5, t4 = A4 - 5 t5, t3 = A3 - 4 t4 - 10 t5, t2 = A2 - 3 t3 - 6 t4 - 10 t5.
// Any other column (repeated numbers, numbers out of range, out of order) is scored
// one by one, position by position, and so is any draw that is not such a column.
//
// Progress: massimo(C(N,5) + C(N,4) + C(N,3) + C(N,2)) once at the start, whether or
// not the first phase runs. First phase: every 500 draws avanza(d, d, 0), d the draw's
// index. Second phase: every 500 subsets of a section the value grows by 500 (never
// beyond the maximum) and avanza(value, subsets examined in the section, 0). A `false`
// answer stops the run right there: Interrompi is set, the labels finished so far are
// returned with Interrotto.
//
// Shared state: Interrompi cleared at the start (set after a stop); NumCondizionate is
// never changed; NumEsaminate, ColonnaCorrente (the subset at 1..k) and
// IndiceSviluppo1..4 (its forecast positions) are left as the last examined subset
// left them. PercentualiCalcolate is not touched: the caller sets it on Completato.
//
// Results: Completato; Interrotto after a stop; MemoriaEsaurita when the tables cannot
// be had (labels all at their initial captions); Fallito when there is nothing to
// measure (no conditioned or no reduced columns, or a count beyond the table).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sistema.h"

inline constexpr const char* GaranziaNessuna = "Garanzia di vincita:  nessuna";

// The captions of the window's value labels, indexed as the window's arrays:
// lblPuntiMin 1..7, lblPuntiMax 1..4 and 7..9, lblPerc 1..4 and 7..9 (the other
// indexes exist in no window and stay empty).
struct ValoriPercentuali {
    std::array<std::string, 10> lblPuntiMin{};
    std::array<std::string, 10> lblPuntiMax{};
    std::array<std::string, 10> lblPerc{};
    std::string lblGaranzia = GaranziaNessuna;
    Risultato risultato;

    ValoriPercentuali();
    // Indexes that exist in the window.
    static bool esisteMin(int i) { return i >= 1 && i <= 7; }
    static bool esisteMaxPerc(int i) { return (i >= 1 && i <= 4) || (i >= 7 && i <= 9); }
};

// Figures of one run, for the benchmark.
struct StatistichePercentuali {
    double msTabelle = 0, msFase1 = 0, msFase2 = 0;
    int32_t ridotteIrregolari = 0;
};

struct OpzioniPercentuali {
    // Working memory the run may take, in bytes (0 = as much as the system gives).
    // Going over it ends the run with MemoriaEsaurita, as a failed allocation does.
    size_t limiteMemoria = 0;
    StatistichePercentuali* statistiche = nullptr;
};

// C(N, n) for n = 2..6, N being the forecast's size (NumeriPronostico's upper index);
// 0 for any other n.
int32_t CalcolaCombinazioniMassime(const Sistema& s, int n);

ValoriPercentuali CalcolaPercentualiVincita(Sistema& s, Progresso& p, const OpzioniPercentuali& o = {});
