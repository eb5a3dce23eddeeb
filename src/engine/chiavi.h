// Subset-key hash set of the accurate orthogonal reduction.
//
// Every subset of 1 to 5 numbers of an ascending column becomes one whole number,
// K = x1 + x2*128 + x3*128^2 + ... (numbers below 128, so equal keys mean equal
// subsets and no key is 0), stored in an open-addressing table with linear probing
// (slot 0 = empty) that doubles when it is 65% full. The set lives in the system in
// memory (TabellaChiavi, MascheraChiavi, NumeroChiavi, SogliaEspansione): there is
// one at a time, emptied only by PreparaTabellaChiavi.
#pragma once

#include <cstdint>

#include "engine/sistema.h"

// Empties the set and sizes it to the smallest power of two >= n slots (1 when n <= 1).
void PreparaTabellaChiavi(Sistema& s, int32_t n);

// Key of the subset made of the numbers at positions posizioni[1..k] of column c.
int64_t ChiaveSottoinsieme(const InsiemeColonne& insieme, int32_t c, const int16_t* posizioni, int k);

// Slot of a key: (K xor (K >> 16)) and the mask.
int32_t CalcolaHash(const Sistema& s, int64_t chiave);

// Adds the key; false when it was present already. Before searching, the table
// doubles when NumeroChiavi has reached SogliaEspansione (also for a present key).
bool InserisciChiave(Sistema& s, int64_t chiave);
bool EsisteChiave(const Sistema& s, int64_t chiave);
// Doubles the table and re-inserts every key in increasing slot order.
void EspandiTabellaChiavi(Sistema& s);

// Inserts the keys of all k-number subsets of column c (k = 1..5; otherwise nothing).
void InserisciSottoinsiemi(Sistema& s, const InsiemeColonne& insieme, int32_t c, int k);
// How many k-number subsets of column c are not in the set (0 for k outside 1..5).
int32_t ContaSottoinsiemiNuovi(const Sistema& s, const InsiemeColonne& insieme, int32_t c, int k);
