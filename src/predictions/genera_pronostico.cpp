/*
 * Turns the archive's draws up to a cut-off into an ordered choice of numbers from 1 to 55.
 * CalcolaStatistiche finds each number's delay, its frequency and a histogram score for that
 * delay; GeneraScelta saves these rows, sorts them by delay and by score, and runs the steps of
 * the chosen mode. The steps share one Scelta: a number taken by one is skipped by the next, and
 * they compare its conteggio with limits derived from T. The Sistema arrays are reused between
 * calculations, so results needed later are copied out.
 */
#include "predictions/genera_pronostico.h"

#include <algorithm>
#include <cmath>

#include "common/archivio.h"
#include "engine/sistema.h"

namespace pronostico {

namespace {

// The cap is applied before narrowing to 16 bits. A number last seen at 100 has delay 20 at
// position 120; one not seen has 0 stored, so its delay is p, up to the cap.
int16_t delayFinoA(const std::array<int32_t, 56>& ultima, int x, int32_t p)
{
    return static_cast<int16_t>(std::min(p - ultima[static_cast<size_t>(x)], RitardoMassimo));
}

bool valido(int16_t x) { return x >= 1 && x <= 55; }

}  // namespace

Statistiche CalcolaStatistiche(Sistema& s, const Estrazioni& v, int32_t R, int32_t N, Istogramma modo)
{
    Statistiche st;
    st.R = std::min(R, static_cast<int32_t>(v.size()));
    st.N = std::max(N, 0);
    st.H.assign(static_cast<size_t>(st.N) + 1, 0);
    // Set before the early return below, because GeneraScelta writes the rows even when the
    // statistics are not valid.
    for (int n = 1; n <= 55; ++n) st.righe[static_cast<size_t>(n - 1)].Numeri = n;
    // Stage 2 first where the histogram needs it; the routines leave the shared arrays
    // as the last two calls of the stages would.
    const bool ritardi = Elabora(s, v, st.R, 0);
    const bool frequenze = ElaboraFrequenze(s, v, st.R, st.N);
    st.valide = ritardi && frequenze;
    if (!st.valide) return st;
    for (int n = 1; n <= 55; ++n) {
        st.r[static_cast<size_t>(n)] = s.RitardiFrequenze(n, 1);
        st.f[static_cast<size_t>(n)] = s.ConteggiNumeri(n);
    }

    // Stage 1. The window: the last N draws up to the cut-off, those that exist.
    const int32_t primo = std::max(1, st.R - st.N + 1);
    if (modo == Istogramma::DalTaglio) {
        // Every drawn number of the window counts at its delay as of the cut-off.
        for (int n = 1; n <= 55; ++n) {
            const int16_t d = st.r[static_cast<size_t>(n)];
            // Numbers with equal delay add up: two at delay 4 with frequencies 9 and 12 give H[4]
            // = 21. The test keeps d inside H, which has N + 1 slots.
            if (d <= st.N) st.H[static_cast<size_t>(d)] += st.f[static_cast<size_t>(n)];
        }
    } else {
        // Each drawn number counts at its delay as of the draw before its own: one walk
        // with the latest position of every number (0: none seen; delays stop at 500,
        // so the draws more than 500 before the window do not matter).
        std::array<int32_t, 56> ultima{};
        for (int32_t q = std::max(1, primo - RitardoMassimo); q < primo; ++q)
            for (int16_t x : v[static_cast<size_t>(q - 1)])
                if (valido(x)) ultima[static_cast<size_t>(x)] = q;
        for (int32_t q = primo; q <= st.R; ++q) {
            const auto& estrazione = v[static_cast<size_t>(q - 1)];
            const int32_t p = q - 1;
            if (p >= 1)
                for (int16_t x : estrazione)
                    if (valido(x)) {
                        // A number drawn at 950 and before that at 940 is measured at 949 and
                        // counts in H[9].
                        const int16_t d = delayFinoA(ultima, x, p);
                        if (d <= st.N) ++st.H[static_cast<size_t>(d)];
                    }
            // The positions move after the whole draw has been counted: with q already stored, the
            // delay would be p - q = -1, an index before the start of H.
            for (int16_t x : estrazione)
                if (valido(x)) ultima[static_cast<size_t>(x)] = q;
        }
    }

    for (int n = 1; n <= 55; ++n) {
        const int16_t d = st.r[static_cast<size_t>(n)];
        if (d > st.N) continue;
        RigaPronostico& riga = st.righe[static_cast<size_t>(n - 1)];
        riga.posizioni_ritardo = d;
        riga.frequenze_posizioni_ritardo = st.H[static_cast<size_t>(d)];
        riga.frequenze = st.f[static_cast<size_t>(n)];
    }
    return st;
}

void ScriviTabellaPronostico(const TabellaPronostico& righe)
{
    inTransazione([&] {
        esegui("DELETE FROM Pronostico");
        for (const RigaPronostico& r : righe)
            esegui("INSERT INTO Pronostico (Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze) "
                   "VALUES (?, ?, ?, ?)",
                   {r.Numeri, r.posizioni_ritardo, r.frequenze_posizioni_ritardo, r.frequenze});
    });
}

void Scelta::scegli(int n)
{
    if (n < 1 || n > 55 || flag_[static_cast<size_t>(n)]) return;
    flag_[static_cast<size_t>(n)] = true;
    ordine_.push_back(n);
}

std::vector<RigaPronostico> OrdinePerRitardo(const TabellaPronostico& t)
{
    std::vector<RigaPronostico> v(t.begin(), t.end());
    std::sort(v.begin(), v.end(), [](const RigaPronostico& a, const RigaPronostico& b) {
        return a.posizioni_ritardo != b.posizioni_ritardo ? a.posizioni_ritardo > b.posizioni_ritardo : a.Numeri < b.Numeri;
    });
    return v;
}

// Equal scores end up next to each other, which the steps rely on: they notice a new group by
// comparing a row's score with the last one seen.
std::vector<RigaPronostico> OrdinePerGruppi(const TabellaPronostico& t)
{
    std::vector<RigaPronostico> v(t.begin(), t.end());
    std::sort(v.begin(), v.end(), [](const RigaPronostico& a, const RigaPronostico& b) {
        if (a.frequenze_posizioni_ritardo != b.frequenze_posizioni_ritardo)
            return a.frequenze_posizioni_ritardo > b.frequenze_posizioni_ritardo;
        if (a.frequenze != b.frequenze) return a.frequenze > b.frequenze;
        return a.Numeri < b.Numeri;
    });
    return v;
}

void PassoRitardoMassimo(Scelta& sc, const std::vector<RigaPronostico>& perRitardo, int quanti)
{
    if (perRitardo.empty()) return;
    for (int i = 0; i < quanti && i < static_cast<int>(perRitardo.size()); ++i)
        sc.scegli(perRitardo[static_cast<size_t>(i)].Numeri);
    // The count is set, not increased, so this step belongs before those that add to it; an empty
    // list leaves it as it was.
    sc.conteggio = quanti;
}

// Takes up to four free numbers from each group per pass, as contatore goes from 0 to 3. A group
// of six free numbers gives four in the first pass and two in the second, unless T is reached
// before. A pass that finds nothing free ends the loop, even short of T.
void PassoPosizioni(Scelta& sc, const std::vector<RigaPronostico>& gruppi, int T)
{
    int scelti = 0;
    do {
        scelti = 0;
        int contatore = 0;
        int32_t precedente = 0;
        for (const RigaPronostico& riga : gruppi) {
            if (riga.frequenze_posizioni_ritardo != precedente) {
                precedente = riga.frequenze_posizioni_ritardo;
                contatore = 0;
            }
            if (contatore <= 3 && !sc.scelto(riga.Numeri)) {
                sc.scegli(riga.Numeri);
                ++contatore;
                ++sc.conteggio;
                ++scelti;
            }
            if (sc.conteggio >= T) return;
        }
    } while (sc.conteggio < T && scelti > 0);
}

void PassoOmogeneo(Scelta& sc, const std::vector<RigaPronostico>& gruppi, int T)
{
    // For T = 20 this is 16: phase one stops once the count is there, and phase two can bring it
    // to 20.
    const int soglia = static_cast<int>(std::floor(static_cast<double>(T) / 1.2));
    int scelti = 0;
    do {
        scelti = 0;
        // Phase one: the top row of every group.
        int contatore = 0;
        int32_t precedente = 0;
        for (const RigaPronostico& riga : gruppi) {
            if (riga.frequenze_posizioni_ritardo != precedente) {
                precedente = riga.frequenze_posizioni_ritardo;
                contatore = 0;
            }
            // If the top number is already taken, the next free one of the group goes in its
            // place.
            if (contatore == 0 && !sc.scelto(riga.Numeri)) {
                sc.scegli(riga.Numeri);
                contatore = 1;
                ++sc.conteggio;
                ++scelti;
            }
            if (sc.conteggio >= soglia) break;
        }
        // Phase two: from the middle of each row's own group.
        contatore = 0;
        precedente = 0;
        for (const RigaPronostico& riga : gruppi) {
            const int32_t v = riga.frequenze_posizioni_ritardo;
            std::vector<int> gruppo;
            for (const RigaPronostico& g : gruppi)
                if (g.frequenze_posizioni_ritardo == v) gruppo.push_back(g.Numeri);
            // The search starts at the middle and does not turn back: in a group of five it tries
            // the third, fourth and fifth. When these are taken the group gives nothing here, and
            // its upper part is left to phase one.
            size_t i = gruppo.size() / 2;
            while (i < gruppo.size() && sc.scelto(gruppo[i])) ++i;
            if (i < gruppo.size()) {
                if (v != precedente) {
                    precedente = v;
                    contatore = 0;
                }
                if (contatore == 0) {
                    sc.scegli(gruppo[i]);
                    contatore = 1;
                    ++sc.conteggio;
                    ++scelti;
                }
            }
            if (sc.conteggio >= T) return;
        }
    } while (sc.conteggio < T && scelti > 0);
}

namespace {

// The numbers 1..55 whose key is within 0..massimo, by ascending key, ties by ascending
// number: the order of a loop over the key values with the numbers inside.
std::vector<int> perChiave(const std::array<int, 56>& chiave, int massimo)
{
    // A counting sort: the keys are small.
    std::vector<int> quanti(static_cast<size_t>(massimo) + 2, 0);
    // The count for key k goes into slot k + 1, so the running sums below turn slot k into the
    // first place of key k and the last slot into the total. Keys 2, 0, 2 for numbers 1, 2, 3 give
    // starts 0, 1, 1 and the order 2, 1, 3.
    for (int n = 1; n <= 55; ++n) {
        const int k = chiave[static_cast<size_t>(n)];
        if (k >= 0 && k <= massimo) ++quanti[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 1; k < quanti.size(); ++k) quanti[k] += quanti[k - 1];
    std::vector<int> v(static_cast<size_t>(quanti.back()));
    for (int n = 1; n <= 55; ++n) {
        const int k = chiave[static_cast<size_t>(n)];
        if (k >= 0 && k <= massimo) v[static_cast<size_t>(quanti[static_cast<size_t>(k)]++)] = n;
    }
    return v;
}

}  // namespace

void PassoRitFreq(Sistema& s, const Estrazioni& v, const Statistiche& st, Scelta& sc, int T)
{
    // (a) counts the last 55 draws; (c) calls ElaboraFrequenze(R, N) again, whose
    // counts are f(n), known already.
    ElaboraFrequenze(s, v, st.R, 55);
    Conteggi ultime55{};
    for (int n = 1; n <= 55; ++n) ultime55[static_cast<size_t>(n)] = s.ConteggiNumeri(n);
    // ultime55 now holds the recent counts, so the shared counts can be put back to those of the
    // N-draw calculation.
    s.ConteggiNumeri.ridimensiona(55);
    s.ClassificaNumeri.ridimensiona(55, 2);
    for (int n = 1; n <= 55; ++n) s.ConteggiNumeri(n) = st.f[static_cast<size_t>(n)];
    PassoRitFreq(st.r, st.f, ultime55, sc, T);
}

// Limits are tested after a pick, so each stage takes at least one number if its list has a free
// one. From a count of 0 with T = 30, stage (a) stops at 4, stage (b) at 6, twice its sogliaB of
// 3, and stage (c) adds up to 24 more.
void PassoRitFreq(const Conteggi& r, const Conteggi& f, const Conteggi& ultime55, Scelta& sc, int T)
{
    const auto scegli = [&sc](int n) {
        sc.scegli(n);
        ++sc.conteggio;
    };
    std::array<int, 56> chiave{};
    // (a) The least frequent of the last 55 draws.
    for (int n = 1; n <= 55; ++n) chiave[static_cast<size_t>(n)] = ultime55[static_cast<size_t>(n)];
    const int sogliaA = static_cast<int>(std::floor(static_cast<double>(T) / 7.0));
    for (int n : perChiave(chiave, 55))
        if (!sc.scelto(n)) {
            scegli(n);
            if (sc.conteggio >= sogliaA) break;
        }
    // (b) The longest delays up to 55.
    for (int n = 1; n <= 55; ++n) chiave[static_cast<size_t>(n)] = 55 - r[static_cast<size_t>(n)];
    const int sogliaB = static_cast<int>(std::floor(static_cast<double>(T) / 8.0));
    for (int n : perChiave(chiave, 55))
        if (!sc.scelto(n)) {
            scegli(n);
            if (sc.conteggio - sogliaB >= sogliaB) break;
        }
    // (c) The closest to the block averages of delay and frequency, the averages carried
    //     from block to block.
    std::array<int, 56> punteggio{};
    const auto termini = [&punteggio](const Conteggi& x) {
        float media = 0;
        for (int inizio = 1; inizio <= 55; inizio += 10) {
            const int fineBlocco = std::min(inizio + 9, 55);
            float somma = 0;
            for (int n = inizio; n <= fineBlocco; ++n) somma += static_cast<float>(x[static_cast<size_t>(n)]);
            // The previous average enters the sum and the divisor stays 10: a first block summing
            // to 84 gives 8, and a second summing to 97 gives (8 + 97) / 10 = 10.5, rounded up to
            // 11.
            media = std::floor((media + somma) / 10.0f + 0.5f);
            for (int n = inizio; n <= fineBlocco; ++n)
                punteggio[static_cast<size_t>(n)] += std::abs(x[static_cast<size_t>(n)] - static_cast<int>(media));
        }
    };
    termini(r);
    termini(f);
    // Numbers whose two distances add up to more than 100 are not considered, so the choice can
    // end below T.
    for (int n : perChiave(punteggio, 100))
        if (!sc.scelto(n)) {
            scegli(n);
            if (sc.conteggio >= T) return;
        }
}

Scelta GeneraScelta(Sistema& s, const Estrazioni& v, int64_t U, int32_t N, int T, SottoModo modo, bool magica)
{
    const Statistiche st = CalcolaStatistiche(s, v, Vista(v, U), N, Istogramma::PrimaDellEstrazione);
    bool scritta = true;
    try {
        ScriviTabellaPronostico(st.righe);
    } catch (const ErroreArchivio&) {
        // Without the saved table the two sorted lists stay empty, so the steps that read them
        // choose nothing, while PassoRitFreq still works from st.
        scritta = false;
    }
    Scelta sc;
    if (!st.valide) return sc;
    const std::vector<RigaPronostico> perRitardo = scritta ? OrdinePerRitardo(st.righe) : std::vector<RigaPronostico>{};
    const std::vector<RigaPronostico> gruppi = scritta ? OrdinePerGruppi(st.righe) : std::vector<RigaPronostico>{};
    if (modo != SottoModo::RitFreq) PassoRitardoMassimo(sc, perRitardo, 3);
    if (magica) PassoRitardoMassimo(sc, perRitardo, 1);
    if (modo == SottoModo::Posizioni) PassoPosizioni(sc, gruppi, T);
    if (modo == SottoModo::Omogeneo) PassoOmogeneo(sc, gruppi, T);
    if (modo == SottoModo::RitFreq || magica) PassoRitFreq(s, v, st, sc, T);
    return sc;
}

}  // namespace pronostico
