#include "engine/chiavi.h"

#include <cmath>

namespace {

int32_t sogliaPer(int64_t slot)
{
    // A power of two times 0.65 never ends in exactly .5.
    return static_cast<int32_t>(std::lround(static_cast<double>(slot) * 0.65));
}

// Calls f(positions) for every k-subset of the positions 1..5, in lexicographic order.
template <typename F>
void perOgniListaPosizioni(int k, F&& f)
{
    int16_t pos[6] = {0, 1, 2, 3, 4, 5};
    while (true) {
        f(pos);
        int i = k;
        while (i >= 1 && pos[i] >= 5 - k + i) --i;
        if (i < 1) return;
        ++pos[i];
        for (int j = i + 1; j <= k; ++j) pos[j] = static_cast<int16_t>(pos[j - 1] + 1);
    }
}

}  // namespace

void PreparaTabellaChiavi(Sistema& s, int32_t n)
{
    int64_t slot = 1;
    while (slot < n) slot *= 2;
    s.TabellaChiavi.assign(static_cast<size_t>(slot), 0);
    s.MascheraChiavi = static_cast<int32_t>(slot - 1);
    s.NumeroChiavi = 0;
    s.SogliaEspansione = sogliaPer(slot);
}

int64_t ChiaveSottoinsieme(const InsiemeColonne& insieme, int32_t c, const int16_t* posizioni, int k)
{
    int64_t chiave = 0, peso = 1;
    for (int i = 1; i <= k; ++i) {
        chiave += static_cast<int64_t>(insieme(posizioni[i], c)) * peso;
        peso *= 128;
    }
    return chiave;
}

int32_t CalcolaHash(const Sistema& s, int64_t chiave)
{
    const uint64_t k = static_cast<uint64_t>(chiave);
    return static_cast<int32_t>((k ^ (k >> 16)) & static_cast<uint64_t>(static_cast<uint32_t>(s.MascheraChiavi)));
}

bool InserisciChiave(Sistema& s, int64_t chiave)
{
    if (s.TabellaChiavi.empty()) PreparaTabellaChiavi(s, 1);
    if (s.NumeroChiavi >= s.SogliaEspansione) EspandiTabellaChiavi(s);
    int32_t slot = CalcolaHash(s, chiave);
    while (s.TabellaChiavi[static_cast<size_t>(slot)] != 0) {
        if (s.TabellaChiavi[static_cast<size_t>(slot)] == chiave) return false;
        slot = (slot + 1) & s.MascheraChiavi;
    }
    s.TabellaChiavi[static_cast<size_t>(slot)] = chiave;
    ++s.NumeroChiavi;
    return true;
}

bool EsisteChiave(const Sistema& s, int64_t chiave)
{
    const size_t n = s.TabellaChiavi.size();
    if (n == 0) return false;
    int32_t slot = CalcolaHash(s, chiave);
    // A table with no free slot (possible only with one or two slots) ends after one round.
    for (size_t passi = 0; passi < n; ++passi) {
        const int64_t v = s.TabellaChiavi[static_cast<size_t>(slot)];
        if (v == 0) return false;
        if (v == chiave) return true;
        slot = (slot + 1) & s.MascheraChiavi;
    }
    return false;
}

void EspandiTabellaChiavi(Sistema& s)
{
    std::vector<int64_t> vecchia = std::move(s.TabellaChiavi);
    const int64_t slot = vecchia.empty() ? 1 : static_cast<int64_t>(vecchia.size()) * 2;
    s.TabellaChiavi.assign(static_cast<size_t>(slot), 0);
    s.MascheraChiavi = static_cast<int32_t>(slot - 1);
    s.SogliaEspansione = sogliaPer(slot);
    s.NumeroChiavi = 0;
    for (int64_t chiave : vecchia)
        if (chiave != 0) InserisciChiave(s, chiave);
}

void InserisciSottoinsiemi(Sistema& s, const InsiemeColonne& insieme, int32_t c, int k)
{
    if (k < 1 || k > 5) return;
    perOgniListaPosizioni(k, [&](const int16_t* pos) { InserisciChiave(s, ChiaveSottoinsieme(insieme, c, pos, k)); });
}

int32_t ContaSottoinsiemiNuovi(const Sistema& s, const InsiemeColonne& insieme, int32_t c, int k)
{
    if (k < 1 || k > 5) return 0;
    int32_t nuovi = 0;
    perOgniListaPosizioni(k, [&](const int16_t* pos) {
        if (!EsisteChiave(s, ChiaveSottoinsieme(insieme, c, pos, k))) ++nuovi;
    });
    return nuovi;
}

InserimentoChiavi::InserimentoChiavi(Sistema& s) : s_(s)
{
    // An unsized set gets one slot, as InserisciChiave gives it.
    if (s_.TabellaChiavi.empty()) PreparaTabellaChiavi(s_, 1);
    ricostruisciIndice();
}

void InserimentoChiavi::ricostruisciIndice()
{
    const size_t n = s_.TabellaChiavi.size();
    libero_.assign(n + 1, 0);
    for (size_t i = 0; i <= n; ++i) {
        const bool occupato = i < n && s_.TabellaChiavi[i] != 0;
        libero_[i] = static_cast<int32_t>(occupato ? i + 1 : i);
    }
}

void InserimentoChiavi::occupa(int64_t chiave)
{
    const int32_t n = static_cast<int32_t>(s_.TabellaChiavi.size());
    int32_t* l = libero_.data();
    // The first free slot at or after i; the end stands for slot 0.
    auto trova = [l](int32_t i) {
        while (l[i] != i) {
            l[i] = l[l[i]];
            i = l[i];
        }
        return i;
    };
    int32_t slot = trova(CalcolaHash(s_, chiave));
    // Wrapping: a free slot always exists, since a full table has reached its threshold
    // and grows before the search.
    if (slot == n) slot = trova(0);
    s_.TabellaChiavi[static_cast<size_t>(slot)] = chiave;
    l[slot] = slot + 1;
    ++s_.NumeroChiavi;
}

void InserimentoChiavi::espandi()
{
    std::vector<int64_t> vecchia = std::move(s_.TabellaChiavi);
    const int64_t slot = static_cast<int64_t>(vecchia.size()) * 2;
    s_.TabellaChiavi.assign(static_cast<size_t>(slot), 0);
    s_.MascheraChiavi = static_cast<int32_t>(slot - 1);
    s_.SogliaEspansione = sogliaPer(slot);
    s_.NumeroChiavi = 0;
    ricostruisciIndice();
    // The keys are distinct and fewer than the new threshold: no growth happens while
    // re-inserting, as in EspandiTabellaChiavi.
    for (int64_t chiave : vecchia)
        if (chiave != 0) occupa(chiave);
}

void InserimentoChiavi::inserisci(int64_t chiave, bool nuova)
{
    if (s_.NumeroChiavi >= s_.SogliaEspansione) espandi();
    if (nuova) occupa(chiave);
}
