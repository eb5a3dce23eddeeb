/*
 * Scores the reduced columns against draws and forecast subsets by table look-up instead of
 * comparing every pair. CalcolaPercentualiVincita builds one Calcolo per run; its esegui checks
 * the input, fills the subset counters once, then runs primaFase and the three calls of sezione on
 * those same counters. Regular columns are counted in the tables, while irregular ones stay in an
 * index list and are added one by one, so a right total needs both parts. A stop travels up as
 * false and a memory shortage as an exception; esegui turns both into the result.
 */
#include "engine/percentuali.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <new>
#include <vector>

#include "core/formato.h"
#include "engine/combinatoria.h"
#include "engine/sottoinsiemi.h"

namespace {

using sottoinsiemi::Liste;
using sottoinsiemi::Pesi;

constexpr int Intervallo = 500;

// Thrown by crea when the caller's memory limit would be passed; esegui handles it exactly like
// std::bad_alloc.
struct MemoriaInsufficiente {};

// Five numbers strictly ascending within 1..55.
bool regolare(const int16_t* c)
{
    // Testing only the two ends is enough for the range, because the loop below proves the numbers
    // between them ascend.
    if (c[1] < 1 || c[5] > comb::MaxNumero) return false;
    for (int q = 2; q <= 5; ++q)
        if (c[q] <= c[q - 1]) return false;
    return true;
}

// Points of a column against the flagged numbers of mask m: one per position whose
// number is flagged.
inline int puntiDiretti(uint64_t m, const int16_t* c)
{
    int p = 0;
    for (int q = 1; q <= 5; ++q) {
        const int n = c[q];
        // The range test comes first so that the shift count stays valid. A repeated number scores
        // at each position: 7 7 8 9 10 against a mask holding only 7 gives 2.
        p += n >= 1 && n <= comb::MaxNumero && ((m >> n) & 1u);
    }
    return p;
}

std::string percentuale(double x) { return formatta(x, "##0.00"); }

// Serves a single run: the tables, usati_ and valore_ start empty and esegui does not reset them,
// so another run needs a new object.
class Calcolo {
public:
    Calcolo(Sistema& s, Progresso& p, const OpzioniPercentuali& o) : s_(s), p_(p), o_(o) {}

    ValoriPercentuali esegui()
    {
        ValoriPercentuali v;
        s_.Interrompi = false;
        R_ = s_.ColonneRidotte.colonne();
        nCond_ = s_.NumCondizionate;
        if (nCond_ < 1 || R_ < 1) {
            v.risultato = Risultato::fallito("Bisogna prima sviluppare un sistema.");
            return v;
        }
        if (nCond_ > s_.ColonneCondizionate.colonne()) {
            v.risultato = Risultato::fallito("Indice non compreso nell'intervallo.");
            return v;
        }
        N_ = s_.NumeriPronostico.ub();
        massimo_ = 0;
        // For a forecast of 10 numbers this is 252 + 210 + 120 + 45 = 627.
        for (int n : {5, 4, 3, 2}) massimo_ += CalcolaCombinazioniMassime(s_, n);
        p_.massimo(massimo_);

        try {
            const auto t0 = std::chrono::steady_clock::now();
            preparaTabelle();
            const auto t1 = std::chrono::steady_clock::now();
            bool avanti = true;
            if (!s_.SviluppoNonAggiornato) avanti = primaFase(v);
            const auto t2 = std::chrono::steady_clock::now();
            for (int k = 4; avanti && k >= 2; --k) avanti = sezione(v, k);
            const auto t3 = std::chrono::steady_clock::now();
            // Reached after a stop too, but a run ended by an exception leaves the caller's
            // figures unwritten.
            if (o_.statistiche) {
                using ms = std::chrono::duration<double, std::milli>;
                o_.statistiche->msTabelle = ms(t1 - t0).count();
                o_.statistiche->msFase1 = ms(t2 - t1).count();
                o_.statistiche->msFase2 = ms(t3 - t2).count();
                o_.statistiche->ridotteIrregolari = static_cast<int32_t>(irregolari_.size());
            }
            if (!avanti) {
                s_.Interrompi = true;
                v.risultato = Risultato::interrotto();
            }
        } catch (const MemoriaInsufficiente&) {
            // A fresh object drops the labels that an earlier phase may already have filled.
            v = ValoriPercentuali{};
            v.risultato = Risultato::memoriaEsaurita();
        } catch (const std::bad_alloc&) {
            v = ValoriPercentuali{};
            v.risultato = Risultato::memoriaEsaurita();
        }
        return v;
    }

private:
    // --- tables -------------------------------------------------------------------------

    template <typename T>
    void crea(std::vector<T>& v, size_t n)
    {
        const size_t b = n * sizeof(T);
        // Comparing b with the limit first keeps the unsigned subtraction from wrapping. With a
        // limit of 100, 50 used and 60 asked, 50 > 40 throws.
        if (o_.limiteMemoria != 0 && (b > o_.limiteMemoria || usati_ > o_.limiteMemoria - b))
            throw MemoriaInsufficiente{};
        usati_ += b;
        v.assign(n, T{});
    }

    void preparaTabelle()
    {
        std::vector<int32_t> regolari;
        int32_t nRegolari = 0;
        for (int32_t r = 1; r <= R_; ++r) nRegolari += regolare(s_.ColonneRidotte.colonna(r));
        // Sizing both lists exactly charges them to the memory limit; clear() then keeps the
        // capacity, so the push_back calls below do not allocate.
        crea(regolari, static_cast<size_t>(nRegolari));
        crea(irregolari_, static_cast<size_t>(R_ - nRegolari));
        regolari.clear();
        irregolari_.clear();
        for (int32_t r = 1; r <= R_; ++r)
            (regolare(s_.ColonneRidotte.colonna(r)) ? regolari : irregolari_).push_back(r);

        for (int k = 2; k <= 4; ++k) crea(conta_[k], static_cast<size_t>(comb::binomiale(comb::MaxNumero, k)));
        // Equal columns: a hash of 5-number ranks, or a table of every rank when the hash
        // would take more room than that.
        const size_t tuttiRanghi = static_cast<size_t>(comb::binomiale(comb::MaxNumero, 5));
        // A power of two at least twice the number of regular columns, so half the slots or more
        // stay free: 100 columns give 256.
        size_t posti = 16;
        while (posti < 2 * static_cast<size_t>(nRegolari)) posti *= 2;
        // A hash slot takes two 32-bit values, a direct table one per rank. With C(55,5) = 3478761
        // ranks, the hash is used up to 524288 regular columns.
        if (posti * 2 * sizeof(int32_t) >= tuttiRanghi * sizeof(int32_t)) {
            crea(conta_[5], tuttiRanghi);
        } else {
            crea(chiavi_, posti);
            crea(valori_, posti);
            // Keeps the top log2(posti) bits of the hashed product: 256 slots give a shift of 56
            // and indexes 0..255.
            spostamento_ = 64 - std::countr_zero(posti);
        }

        for (int32_t r : regolari) {
            const int16_t* c = s_.ColonneRidotte.colonna(r);
            const int a[5] = {c[1], c[2], c[3], c[4], c[5]};
            for (int k = 2; k <= 4; ++k) {
                int32_t* t = conta_[k].data();
                for (int l = 0; l < Liste.quante[k]; ++l) ++t[rango(a, k, l)];
            }
            // Equal columns land on the same counter, so duplicates are counted as separate
            // columns.
            ++*posto5(rango5(a), true);
        }
    }

    // Rank of the l-th k-subset of a, as an index into conta_[k]. The weight depends on the
    // position as well as the number, so a must be ascending; otherwise the same subset would
    // reach different counters.
    static int32_t rango(const int* a, int k, int l)
    {
        const auto& pos = Liste.pos[k][l];
        int32_t r = 0;
        for (int i = 0; i < k; ++i) r += Pesi.p[i + 1][a[pos[i]]];
        return r;
    }
    static int32_t rango5(const int* a)
    {
        return Pesi.p[1][a[0]] + Pesi.p[2][a[1]] + Pesi.p[3][a[2]] + Pesi.p[4][a[3]] + Pesi.p[5][a[4]];
    }

    // The counter of the equal columns of rank r (created when asked), or nullptr.
    int32_t* posto5(int32_t r, bool crea)
    {
        if (!conta_[5].empty()) return &conta_[5][static_cast<size_t>(r)];
        // The stored key is the rank plus one, which leaves 0 free to mark an empty slot.
        const uint32_t chiave = static_cast<uint32_t>(r) + 1;
        size_t i = static_cast<size_t>((uint64_t{chiave} * 0x9E3779B97F4A7C15ull) >> spostamento_);
        const size_t maschera = chiavi_.size() - 1;
        while (true) {
            if (chiavi_[i] == chiave) return &valori_[i];
            if (chiavi_[i] == 0) {
                // A look-up from tallyDraw ends here without changing the table: no regular column
                // equals the draw.
                if (!crea) return nullptr;
                chiavi_[i] = chiave;
                return &valori_[i];
            }
            // Linear probing, wrapping at the end through the mask. It terminates because the
            // sizing in preparaTabelle always leaves empty slots.
            i = (i + 1) & maschera;
        }
    }

    // --- tallies --------------------------------------------------------------------

    // Tally t[0..5] of the reduced columns against a draw.
    void tallyDraw(const int16_t* d, std::array<int32_t, 6>& t)
    {
        t.fill(0);
        const uint64_t m = comb::maschera(d);
        // The subset ranks hold only for ascending numbers in range, so any other draw is compared
        // with all the columns directly.
        if (!regolare(d)) {
            for (int32_t r = 1; r <= R_; ++r) ++t[static_cast<size_t>(puntiDiretti(m, s_.ColonneRidotte.colonna(r)))];
            return;
        }
        const int a[5] = {d[1], d[2], d[3], d[4], d[5]};
        // Weights of each number at each rank position.
        int32_t w[6][5];
        // Done once per draw, so that each subset below only adds ready values. Row 0 stays unset
        // because rank positions start at 1.
        for (int i = 1; i <= 5; ++i)
            for (int j = 0; j < 5; ++j) w[i][j] = Pesi.p[i][a[j]];
        int64_t A[6] = {};
        for (int k = 2; k <= 4; ++k) {
            const int32_t* tab = conta_[k].data();
            int64_t somma = 0;
            for (int l = 0; l < Liste.quante[k]; ++l) {
                const auto& pos = Liste.pos[k][l];
                int32_t r = 0;
                for (int i = 0; i < k; ++i) r += w[i + 1][pos[i]];
                somma += tab[r];
            }
            A[k] = somma;
        }
        // The diagonal of w adds up to the same rank as rango5(a).
        const int32_t* uguali = posto5(w[1][0] + w[2][1] + w[3][2] + w[4][3] + w[5][4], false);
        A[5] = uguali ? *uguali : 0;
        // A column sharing p numbers is counted C(p,k) times in A[k], so the counts are unwound
        // from five points down. One equal column and one sharing three give A5 = 1, A4 = 5, A3 =
        // 11, A2 = 13, hence t4 = 0, t3 = 11 - 10 = 1 and t2 = 13 - 3 - 10 = 0.
        const int64_t t5 = A[5];
        const int64_t t4 = A[4] - 5 * t5;
        const int64_t t3 = A[3] - 4 * t4 - 10 * t5;
        const int64_t t2 = A[2] - 3 * t3 - 6 * t4 - 10 * t5;
        t[5] = static_cast<int32_t>(t5);
        t[4] = static_cast<int32_t>(t4);
        t[3] = static_cast<int32_t>(t3);
        t[2] = static_cast<int32_t>(t2);
        // Must follow the assignments above, which would overwrite these points. On this path t[0]
        // and t[1] count irregular columns only; primaFase reads just t[2..5].
        for (int32_t r : irregolari_) ++t[static_cast<size_t>(puntiDiretti(m, s_.ColonneRidotte.colonna(r)))];
    }

    // --- first phase ----------------------------------------------------------------

    bool primaFase(ValoriPercentuali& v)
    {
        std::array<int32_t, 6> minimo{}, massimo{}, vincite{}, t{};
        // R_ is the highest count possible, so it acts as "not lowered yet".
        for (int k = 2; k <= 5; ++k) minimo[static_cast<size_t>(k)] = R_;
        int contatore = 0;
        for (int32_t d = 1; d <= nCond_; ++d) {
            if (++contatore == Intervallo) {
                contatore = 0;
                // The second phase goes on from this value, so the bar does not start again.
                valore_ = d;
                if (!p_.avanza(d, d, 0)) return false;
            }
            tallyDraw(s_.ColonneCondizionate.colonna(d), t);
            // Taken before the zeros of t are replaced below, so the greatest counts see the true
            // tallies.
            for (size_t k = 2; k <= 5; ++k) massimo[k] = std::max(massimo[k], t[k]);
            // Best category.
            size_t b = 0;
            for (size_t k = 5; k >= 3; --k)
                if (t[k] >= 1) {
                    b = k;
                    break;
                }
            if (b != 0) {
                // A draw won at b points is not a miss for the lower categories: their zeros take
                // the current least count and so cannot lower it.
                for (size_t i = b; i >= 2; --i)
                    if (t[i] == 0) t[i] = minimo[i];
                ++vincite[b];
            } else if (t[2] > 0) {
                ++vincite[2];
            }
            // Least counts.
            for (size_t i = 5; i >= 2; --i) {
                // Runs from five points down and stops after the first category set to a positive
                // count. A first draw with t5 = 0, t4 = 0, t3 = 2 sets 0, 0, 2 and leaves two
                // points at R_.
                if (minimo[i] < t[i]) continue;
                minimo[i] = t[i];
                if (t[i] > 0) break;
            }
        }
        int64_t cumulo = 0;
        for (size_t k = 5; k >= 2; --k) {
            // Each draw sits in its best category only, and the running sum makes the percentages
            // cumulative: of 100 draws, 1 won at five points and 9 at four give 1 and 10 percent.
            cumulo += vincite[k];
            const int etichetta = static_cast<int>(6 - k);
            v.lblPerc[static_cast<size_t>(etichetta)] =
                minimo[k] >= 1 ? percentuale(100)
                               : percentuale(static_cast<double>(cumulo) / static_cast<double>(nCond_) * 100.0);
        }
        for (size_t k = 5; k >= 2; --k) {
            // Comes after the percentages on purpose. If every draw wins at five points and none
            // at four, minimo[4] is still R_: its percentage reads 100, then its least count drops
            // to 0.
            minimo[k] = std::min(minimo[k], massimo[k]);
            v.lblPuntiMin[6 - k] = std::to_string(minimo[k]);
            v.lblPuntiMax[6 - k] = std::to_string(massimo[k]);
        }
        // The highest category with a positive least count wins: 0, 0, 2 for five, four and three
        // points gives "2/3". With none, the initial caption stays.
        for (size_t k = 5; k >= 2; --k)
            if (minimo[k] > 0) {
                v.lblGaranzia = "Garanzia minima:  " + std::to_string(minimo[k]) + "/" + std::to_string(k);
                break;
            }
        return true;
    }

    // --- second phase -----------------------------------------------------------------

    // The section of k-number subsets of the forecast.
    bool sezione(ValoriPercentuali& v, int k)
    {
        int32_t minimo = R_, massimo = 0, vincite = 0, esaminati = 0;
        int contatore = 0;
        s_.NumEsaminate = 0;
        s_.ColonnaCorrente.fill(0);
        const auto& f = s_.NumeriPronostico;
        // Table ranks need an ascending forecast within range; otherwise each subset is scored
        // against all the columns by mask.
        bool forecastRegolare = N_ <= comb::MaxNumero;
        for (int i = 1; i <= N_ && forecastRegolare; ++i)
            forecastRegolare = f(i) >= 1 && f(i) <= comb::MaxNumero && (i == 1 || f(i) > f(i - 1));
        const int32_t* tab = conta_[static_cast<size_t>(k)].data();

        // Forecast positions i1 < ... < ik of the current subset, starting at 1, 2, ..., k.
        int idx[4] = {1, 2, 3, 4};
        bool avanti = true;
        if (N_ >= k) {
            while (true) {
                ++esaminati;
                int32_t tk;
                if (forecastRegolare) {
                    int32_t r = 0;
                    for (int i = 0; i < k; ++i) r += Pesi.p[i + 1][f(idx[i])];
                    tk = tab[r];
                    if (!irregolari_.empty()) {
                        uint64_t m = 0;
                        for (int i = 0; i < k; ++i) m |= uint64_t{1} << f(idx[i]);
                        for (int32_t c : irregolari_) tk += puntiDiretti(m, s_.ColonneRidotte.colonna(c)) == k;
                    }
                } else {
                    uint64_t m = 0;
                    for (int i = 0; i < k; ++i) {
                        const int n = f(idx[i]);
                        if (n >= 1 && n <= comb::MaxNumero) m |= uint64_t{1} << n;
                    }
                    tk = 0;
                    for (int32_t c = 1; c <= R_; ++c) tk += puntiDiretti(m, s_.ColonneRidotte.colonna(c)) == k;
                }
                massimo = std::max(massimo, tk);
                if (tk >= 1) ++vincite;
                if (minimo >= tk) minimo = tk;
                if (++contatore == Intervallo) {
                    contatore = 0;
                    valore_ = std::min<int64_t>(valore_ + Intervallo, massimo_);
                    if (!p_.avanza(valore_, esaminati, 0)) {
                        avanti = false;
                        break;
                    }
                }
                // Next subset in lexicographic order of positions.
                int i = k - 1;
                while (i >= 0 && idx[i] == N_ - k + 1 + i) --i;
                // All positions are at their limit, so idx still holds the last subset for the
                // code below. With N_ = 6 and k = 3 the limits are 4, 5, 6, and 1, 5, 6 is
                // followed by 2, 3, 4.
                if (i < 0) break;
                ++idx[i];
                for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
            }
        }
        // The last subset examined, as the shared loop positions.
        s_.NumEsaminate = esaminati;
        // Placed before the stop test, so an interrupted run leaves its last subset here too.
        if (esaminati > 0) {
            int32_t* indici[4] = {&s_.IndiceSviluppo1, &s_.IndiceSviluppo2, &s_.IndiceSviluppo3, &s_.IndiceSviluppo4};
            for (int i = 0; i < k; ++i) {
                *indici[i] = idx[i];
                s_.ColonnaCorrente[static_cast<size_t>(i + 1)] = f(idx[i]);
            }
        }
        if (!avanti) return false;

        const size_t lp = static_cast<size_t>(11 - k);  // lblPerc / lblPuntiMax 7, 8, 9
        const size_t lm = static_cast<size_t>(9 - k);   // lblPuntiMin 5, 6, 7
        // With fewer than k forecast numbers nothing is examined: minimo is still R_, at least 1,
        // so the division by zero is not reached, and the clamp below brings it to 0.
        v.lblPerc[lp] = minimo >= 1 ? percentuale(100)
                                    : percentuale(static_cast<double>(vincite) / static_cast<double>(esaminati) * 100.0);
        minimo = std::min(minimo, massimo);
        v.lblPuntiMin[lm] = std::to_string(minimo);
        v.lblPuntiMax[lp] = std::to_string(massimo);
        return true;
    }

    Sistema& s_;
    Progresso& p_;
    const OpzioniPercentuali& o_;
    int32_t R_ = 0, nCond_ = 0;
    int N_ = 0;
    int64_t massimo_ = 0, valore_ = 0;
    // Bytes charged by crea so far; nothing is given back during the run.
    size_t usati_ = 0;
    // Indexed by subset size, then rank. Entries 0 and 1 are unused, and entry 5 stays empty when
    // the hash is in use, which is how posto5 chooses.
    std::array<std::vector<int32_t>, 6> conta_;
    // Parallel to valori_: slot i holds a key here and its column count there.
    std::vector<uint32_t> chiavi_;
    std::vector<int32_t> valori_;
    int spostamento_ = 0;
    std::vector<int32_t> irregolari_;
};

}  // namespace

ValoriPercentuali::ValoriPercentuali()
{
    for (int i = 0; i < 10; ++i) {
        if (esisteMin(i)) lblPuntiMin[static_cast<size_t>(i)] = "0";
        if (esisteMaxPerc(i)) {
            lblPuntiMax[static_cast<size_t>(i)] = "0";
            lblPerc[static_cast<size_t>(i)] = "0";
        }
    }
}

int32_t CalcolaCombinazioniMassime(const Sistema& s, int n)
{
    if (n < 2 || n > 6) return 0;
    // The largest case for a forecast of 55 numbers, C(55,6) = 28989675, fits in 32 bits.
    return static_cast<int32_t>(comb::binomiale(s.NumeriPronostico.ub(), n));
}

ValoriPercentuali CalcolaPercentualiVincita(Sistema& s, Progresso& p, const OpzioniPercentuali& o)
{
    Calcolo c(s, p, o);
    return c.esegui();
}
