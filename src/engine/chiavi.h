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
#include <vector>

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

// Fast insertion for a caller that knows whether each key is already in the set (the
// accurate reduction keeps its own exact subset map). The effect on the set is that of
// InserisciChiave, slot for slot, growth included; the first free slot from the hash
// is found through a next-free index with path halving instead of walking the probe
// run, which is long here since the hash clusters the subset keys. The set must not
// be changed in another way while the object is in use.
class InserimentoChiavi {
public:
    explicit InserimentoChiavi(Sistema& s);
    // Same as InserisciChiave(s, chiave) when `nuova` tells whether the key was absent.
    void inserisci(int64_t chiave, bool nuova);

private:
    void ricostruisciIndice();
    void espandi();
    void occupa(int64_t chiave);

    Sistema& s_;
    // libero_[i]: a slot >= i that is free or leads on to one; slot size() wraps to 0.
    std::vector<int32_t> libero_;
};
