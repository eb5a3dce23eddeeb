// Greedy cover completions of metodo 4 (see completamento.h).
//
// The greedy choice needs, for every candidate i, the number of still-uncovered
// columns it covers. No candidate's count is kept; it is made when needed from ranked
// subset counters:
//
//  - h_k(S), k = g..5, is the number of still-uncovered regular columns holding the
//    k-subset S, indexed by colex rank over the numbers in use (the "alphabet"). The
//    sum of h_k over the k-subsets of candidate i is the sum over uncovered e of
//    C(x_e, k), x_e the numbers i and e share, and
//    [x >= g] = sum_{k >= g} (-1)^(k-g) C(k-1, g-1) C(x, k), so a count is a signed
//    sum of at most 26 counters (g = 4: S4 - 4 S5; g = 3: S3 - 3 S4 + 6 S5;
//    g = 2: S2 - 2 S3 + 3 S4 - 4 S5). A column that becomes covered lowers the
//    counters of its own subsets: at most 26 decrements.
//  - Counts only fall. The candidates are grouped in blocks of 64 positions, each with
//    an upper bound of its members' counts (exact when last computed) in a max tree.
//    A scan skips every block whose bound cannot beat the best count found so far and
//    recounts the others, tightening their bounds: it finds exactly the candidates the
//    literal scan finds better than all those before them, ending with the first
//    candidate of the largest count.
//  - The columns an appended column newly covers are the 5-sets sharing at least g
//    numbers with it: they are enumerated over the alphabet by colex rank, and a table
//    from rank to the first conditioned position holding that set (duplicates chained)
//    finds them.
//
// Stops. Besides the reports of the literal routines, the work is counted (about one
// unit per counter or candidate touched); when a stretch without a report exceeds a cap
// the current bar value is reported again, so the stop is polled every few
// milliseconds however large the development. The reports of the literal routines
// stay as they are, except that a round of "Ultra" polls only at the first four of its
// 500-candidate steps (the literal round recounts every candidate; this one does not).
//
// Columns whose five numbers are not distinct numbers 1..55 (a column typed by hand
// may repeat a number) are "irregular": they are not in the rank table and are scored
// directly, with the presence-map count, wherever they meet another column.
//
// Directions of the count (map = the column whose numbers are flagged, positions = the
// column whose five numbers are looked up), as the dialog counts them:
//   uncovered list:        map = conditioned column, positions = reduced column
//   candidate counts:      map = candidate,          positions = uncovered column
//   covered (three-phase): map = appended column,    positions = uncovered column
//   covered ("Ultra"):     map = uncovered column,   positions = appended column
#include "engine/completamento.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <vector>

#include "engine/combinatoria.h"
#include "engine/copertura_supporto.h"
#include "engine/sottoinsiemi.h"

namespace {

using namespace copertura;

// Work units without a report after which the bar value is reported again.
constexpr int64_t LavoroTraControlliPredefinito = int64_t{1} << 21;

// "Ultra" rounds poll at the first ControlliPerGiro multiples of PassoControlliGiro.
constexpr int32_t PassoControlliGiro = 500;
constexpr int32_t ControlliPerGiro = 4;

// Reports of the bar at most in a walk over the conditioned columns.
constexpr int32_t PassiBarraMassimi = 10000;

// Candidates per block of the bound tree: 1 << BitBlocco.
constexpr int BitBlocco = 6;
constexpr int32_t UltimoDelBlocco = (1 << BitBlocco) - 1;

// A max tree over the blocks' bounds.
class AlberoLimiti {
public:
    void crea(Bilancio& mem, int32_t blocchi)
    {
        p_ = 1;
        while (p_ < blocchi) p_ <<= 1;
        mem.crea(t_, 2 * static_cast<size_t>(p_));
    }
    // Sets a bound without updating the tree (see costruisci).
    void foglia(int32_t b, int32_t v) { t_[static_cast<size_t>(p_ + b)] = v; }
    void costruisci()
    {
        for (size_t i = static_cast<size_t>(p_) - 1; i >= 1; --i) t_[i] = std::max(t_[2 * i], t_[2 * i + 1]);
    }
    void imposta(int32_t b, int32_t v)
    {
        size_t i = static_cast<size_t>(p_ + b);
        t_[i] = v;
        for (i >>= 1; i >= 1; i >>= 1) {
            const int32_t m = std::max(t_[2 * i], t_[2 * i + 1]);
            if (t_[i] == m) break;
            t_[i] = m;
        }
    }
    int32_t massimo() const { return t_[1]; }
    // The first block from b on whose bound is greater than x; -1 when there is none.
    int32_t primoSopra(int32_t b, int32_t x) const
    {
        if (b >= p_) return -1;
        size_t v = static_cast<size_t>(p_ + b);
        while (t_[v] <= x) {
            while (v & 1u) v >>= 1;
            if (v == 0) return -1;
            ++v;
        }
        while (v < static_cast<size_t>(p_)) {
            v <<= 1;
            if (t_[v] <= x) ++v;
        }
        return static_cast<int32_t>(v - static_cast<size_t>(p_));
    }

private:
    int32_t p_ = 1;
    std::vector<int32_t> t_;
};

// The part of a count that the candidates sharing their four smallest numbers (a run of
// lexicographic neighbours) have in common: the counters of the subsets of those four,
// and, for the subsets T of them that take the fifth number x too, the address of
// h_{|T|+1}[rank(T + x)] - x (x has the smallest index, so it adds just its index).
struct Prefisso {
    uint64_t maschera = ~uint64_t{0};
    int64_t costante = 0;
    int flussi = 0;
    std::array<const int32_t*, 16> h{};
    std::array<int32_t, 16> peso{};
};

class Completamento {
public:
    Completamento(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o)
        : s_(s), g_(g), p_(p), mem_(o.limiteMemoria),
          capLavoro_(o.lavoroTraControlli > 0 ? o.lavoroTraControlli : LavoroTraControlliPredefinito)
    {
    }

    Risultato esegui(bool ultra)
    {
        Risultato r;
        try {
            r = ultra ? ultra_() : treFasi();
        } catch (const MemoriaInsufficiente&) {
            r = Risultato::memoriaEsaurita();
        } catch (const std::bad_alloc&) {
            r = Risultato::memoriaEsaurita();
        }
        if (r.esito == Esito::Interrotto) s_.Interrompi = true;
        if (!r.ok()) s_.TipoRiduzione = s_.TipoRiduzione.substr(0, 13) + ", non completato";
        stat_.memoriaMassima = mem_.picco();
        return r;
    }

    const StatisticheCompletamento& statistiche() const { return stat_; }

private:
    enum class Verso { DaAggiunta, DaScoperta };

    const int16_t* cond(int32_t i) const { return s_.ColonneCondizionate.colonna(i); }
    int32_t ridotte() const { return s_.ColonneRidotte.colonne(); }

    // A yield of the dialog: sets the bar and records a stop request.
    void cede(int64_t valore, int64_t esaminate)
    {
        valore_ = valore;
        if (!fermato_) stat_.lavoroMassimoTraControlli = std::max(stat_.lavoroMassimoTraControlli, lavoro_);
        lavoro_ = 0;
        ++stat_.controlli;
        if (!p_.avanza(valore, esaminate, ridotte())) fermato_ = true;
    }

    // After a long stretch without a report, reports the bar as it is; true = stop.
    bool controlla(int64_t esaminate)
    {
        if (lavoro_ < capLavoro_) return false;
        cede(valore_, esaminate);
        return fermato_;
    }

    // The same where a stop can only be recorded, to be acted on at the next report.
    void sonda()
    {
        if (!fermato_ && lavoro_ >= capLavoro_) cede(valore_, 0);
    }

    // The positions between two reports of a phase that walks the conditioned columns:
    // `passo`, as the dialog has it, but no fewer than N / PassiBarraMassimi, so that a
    // large development is not slowed down by the window (the cap polls in between).
    int32_t passoBarra(int32_t passo) const { return std::max(passo, N_ / PassiBarraMassimi); }

    Risultato fineFermata() const
    {
        return scoperte_ == 0 ? Risultato::completato() : Risultato::interrotto();
    }

    // --- preparation ------------------------------------------------------------------

    bool controllaColonne()
    {
        N_ = s_.NumCondizionate;
        if (g_ < 1 || g_ > 5) return false;
        if (N_ < 0 || N_ > s_.ColonneCondizionate.colonne()) return false;
        auto valida = [](const int16_t* c) {
            for (int q = 1; q <= 5; ++q)
                if (c[q] < 0 || c[q] > comb::MaxNumero) return false;
            return true;
        };
        for (int32_t i = 1; i <= N_; ++i)
            if (!valida(cond(i))) return false;
        for (int32_t k = 1; k <= ridotte(); ++k)
            if (!valida(s_.ColonneRidotte.colonna(k))) return false;
        return true;
    }

    static bool regolare(uint64_t m) { return std::popcount(m) == 5 && (m & 1u) == 0; }

    // Ascending 0-based values n - 1 of the numbers 1..55 of a mask.
    static int valori(uint64_t m, int* v)
    {
        m &= ~uint64_t{1};
        int c = 0;
        while (m && c < 5) {
            v[c++] = std::countr_zero(m) - 1;
            m &= m - 1;
        }
        return c;
    }

    // Phase 1: the conditioned columns that no reduced column covers, in order.
    // `passo` > 0 yields every `passo` positions, and long stretches poll (bar value =
    // position). False after a stop.
    bool elencaScoperte(int passo)
    {
        mem_.crea(maschera_, static_cast<size_t>(N_) + 1);
        for (int32_t i = 1; i <= N_; ++i) maschera_[static_cast<size_t>(i)] = mascheraCompleta(cond(i));

        // g-subsets of the regular reduced columns; the others are tested directly.
        std::vector<uint64_t> tab;
        mem_.crea(tab, static_cast<size_t>((comb::binomiale(comb::MaxNumero, g_) + 63) / 64));
        std::vector<int32_t> ridotteIrregolari;
        for (int32_t k = 1; k <= ridotte(); ++k) {
            const uint64_t m = mascheraCompleta(s_.ColonneRidotte.colonna(k));
            if (regolare(m)) {
                int v[5];
                const int n = valori(m, v);
                perOgniK(v, n, g_, [&](int32_t r) { tab[static_cast<size_t>(r) >> 6] |= uint64_t{1} << (r & 63); });
            } else {
                mem_.accoda(ridotteIrregolari, k);
            }
        }

        mem_.crea(vocePos_, static_cast<size_t>(N_) + 1);
        voci_.clear();
        mem_.accoda(voci_, 0);
        for (int32_t i = 1; i <= N_; ++i) {
            const uint64_t m = maschera_[static_cast<size_t>(i)];
            bool coperta = false;
            int v[5];
            const int n = valori(m, v);
            perOgniK(v, n, g_, [&](int32_t r) {
                if ((tab[static_cast<size_t>(r) >> 6] >> (r & 63)) & 1u) coperta = true;
            });
            for (size_t q = 0; !coperta && q < ridotteIrregolari.size(); ++q)
                coperta = condivisi(m, s_.ColonneRidotte.colonna(ridotteIrregolari[q])) >= g_;
            if (!coperta) {
                vocePos_[static_cast<size_t>(i)] = static_cast<int32_t>(voci_.size());
                mem_.accoda(voci_, i);
            }
            lavoro_ += 12;
            if ((passo > 0 && i % passo == 0) || lavoro_ >= capLavoro_) {
                cede(i, i);
                if (fermato_) return false;
            }
        }
        mem_.libera(tab);
        mem_.libera(ridotteIrregolari);
        u_ = static_cast<int32_t>(voci_.size()) - 1;
        scoperte_ = u_;
        stat_.scoperte = u_;
        return true;
    }

    // The alphabet, the rank table of the regular conditioned columns and the lists of
    // irregular columns. False after a stop.
    bool preparaStrutture()
    {
        mem_.crea(regolare_, static_cast<size_t>(N_) + 1);
        uint64_t usati = 0;
        for (int32_t i = 1; i <= N_; ++i) {
            const uint64_t m = maschera_[static_cast<size_t>(i)];
            if (regolare(m)) {
                regolare_[static_cast<size_t>(i)] = 1;
                usati |= m;
            } else {
                mem_.accoda(irregolari_, i);
            }
            lavoro_ += 2;
            if (controlla(0)) return false;
        }
        alfa_.fill(-1);
        M_ = 0;
        // Indices from the largest number down: columns next to each other in
        // lexicographic order differ in their largest numbers, which become the smallest
        // indices, so the ranks of their subsets are next to each other too.
        for (int n = comb::MaxNumero; n >= 1; --n)
            if ((usati >> n) & 1u) alfa_[static_cast<size_t>(n)] = static_cast<int8_t>(M_++);

        mem_.crea(mappa_, static_cast<size_t>(comb::binomiale(M_, 5)));
        mem_.crea(voceRango_, static_cast<size_t>(comb::binomiale(M_, 5)));
        mem_.crea(seguente_, static_cast<size_t>(N_) + 1);
        for (int32_t i = N_; i >= 1; --i) {
            if (!regolare_[static_cast<size_t>(i)]) continue;
            const auto r = static_cast<size_t>(rango5(i));
            int32_t& t = mappa_[r];
            if (t == 0) {
                t = i;
                voceRango_[r] = vocePos_[static_cast<size_t>(i)];
            } else {
                seguente_[static_cast<size_t>(i)] = t < 0 ? -t : t;
                t = -i;
                voceRango_[r] = -1;
            }
            lavoro_ += 4;
            if (controlla(0)) return false;
        }
        for (int32_t e = 1; e <= u_; ++e)
            if (!regolare_[static_cast<size_t>(voci_[static_cast<size_t>(e)])]) mem_.accoda(vociIrregolari_, e);
        mem_.crea(coperta_, static_cast<size_t>(u_) + 1);
        return true;
    }

    // Ascending alphabet indices of the alphabet numbers of a mask.
    int alfabeto(uint64_t m, int* a) const
    {
        m &= ~uint64_t{1};
        int c = 0;
        while (m) {
            const int n = 63 - std::countl_zero(m);
            m &= ~(uint64_t{1} << n);
            const int x = alfa_[static_cast<size_t>(n)];
            if (x >= 0 && c < 5) a[c++] = x;
        }
        return c;
    }

    int32_t rango5(int32_t i) const
    {
        int a[5];
        alfabeto(maschera_[static_cast<size_t>(i)], a);
        return bin(a[0], 1) + bin(a[1], 2) + bin(a[2], 3) + bin(a[3], 4) + bin(a[4], 5);
    }

    template <typename F>
    void perOgniPosizione(int32_t r, F&& f) const
    {
        const int32_t t = mappa_[static_cast<size_t>(r)];
        if (t > 0) {
            f(t);
        } else if (t < 0) {
            for (int32_t q = -t; q != 0; q = seguente_[static_cast<size_t>(q)]) f(q);
        }
    }
    // The subset counters over the still-uncovered regular columns (all of them now).
    // False after a stop.
    bool preparaContatori()
    {
        for (int k = g_; k <= 5; ++k) mem_.crea(h_[static_cast<size_t>(k)], static_cast<size_t>(comb::binomiale(M_, k)));
        for (int k = g_; k <= 5; ++k) coeff_[static_cast<size_t>(k)] = ((k - g_) % 2 ? -1 : 1) * bin(k - 1, g_ - 1);
        for (int32_t e = 1; e <= u_; ++e) {
            const int32_t pos = voci_[static_cast<size_t>(e)];
            if (!regolare_[static_cast<size_t>(pos)]) continue;
            cambiaContatori(pos, 1);
            if (controlla(0)) return false;
        }
        return true;
    }

    // Adds d to the counters of the g- to 5-subsets of regular position `pos`.
    void cambiaContatori(int32_t pos, int32_t d)
    {
        int a[5];
        alfabeto(maschera_[static_cast<size_t>(pos)], a);
        int32_t r[5][6];
        for (int j = 0; j < 5; ++j)
            for (int t = 1; t <= 5; ++t) r[j][t] = bin(a[j], t);
        const auto& L = sottoinsiemi::Liste;
        for (int k = g_; k <= 5; ++k) {
            int32_t* hk = h_[static_cast<size_t>(k)].data();
            for (int q = 0; q < L.quante[static_cast<size_t>(k)]; ++q) {
                const auto& pq = L.pos[static_cast<size_t>(k)][static_cast<size_t>(q)];
                int32_t rr = 0;
                for (int t = 0; t < k; ++t) rr += r[pq[static_cast<size_t>(t)]][t + 1];
                hk[rr] += d;
            }
        }
        lavoro_ += 26;
    }

    // Sets up `p` for the candidates whose four smallest numbers are those of mask `m4`.
    void preparaPrefisso(Prefisso& p, uint64_t m4)
    {
        p.maschera = m4;
        int q[4];
        alfabeto(m4, q);
        std::sort(q, q + 4);
        p.costante = 0;
        p.flussi = 0;
        for (unsigned t = 0; t < 16; ++t) {
            const int k = std::popcount(t);
            int32_t solo = 0, conX = 0;
            int j = 0;
            for (int b = 0; b < 4; ++b)
                if ((t >> b) & 1u) {
                    solo += bin(q[b], j + 1);
                    conX += bin(q[b], j + 2);
                    ++j;
                }
            if (k >= g_) p.costante += coeff_[static_cast<size_t>(k)] * int64_t{h_[static_cast<size_t>(k)][static_cast<size_t>(solo)]};
            if (k + 1 >= g_) {
                p.h[static_cast<size_t>(p.flussi)] = h_[static_cast<size_t>(k + 1)].data() + conX;
                p.peso[static_cast<size_t>(p.flussi)] = coeff_[static_cast<size_t>(k + 1)];
                ++p.flussi;
            }
        }
        lavoro_ += 32;
    }

    // conta(i) for a run of lexicographic neighbours: the part of their four smallest
    // numbers is made once per run.
    int32_t contaNellaSerie(int32_t i, Prefisso& p)
    {
        if (!regolare_[static_cast<size_t>(i)]) return conta(i);
        const uint64_t m = maschera_[static_cast<size_t>(i)];
        const int alto = 63 - std::countl_zero(m);
        const uint64_t m4 = m & ~(uint64_t{1} << alto);
        if (m4 != p.maschera) preparaPrefisso(p, m4);
        const int x = alfa_[static_cast<size_t>(alto)];
        int64_t tot = p.costante;
        for (int f = 0; f < p.flussi; ++f) tot += p.peso[static_cast<size_t>(f)] * int64_t{p.h[static_cast<size_t>(f)][x]};
        for (const int32_t e : vociIrregolari_)
            if (!coperta_[static_cast<size_t>(e)] && condivisi(m, cond(voci_[static_cast<size_t>(e)])) >= g_) ++tot;
        lavoro_ += 4 + static_cast<int64_t>(vociIrregolari_.size());
        return static_cast<int32_t>(tot);
    }

    // Still-uncovered entries that candidate i covers.
    int32_t conta(int32_t i)
    {
        const uint64_t m = maschera_[static_cast<size_t>(i)];
        int a[5];
        const int n = alfabeto(m, a);
        int64_t tot = 0;
        if (n == 5) {
            int32_t r[5][6];
            for (int j = 0; j < 5; ++j)
                for (int t = 1; t <= 5; ++t) r[j][t] = bin(a[j], t);
            const auto& L = sottoinsiemi::Liste;
            for (int k = g_; k <= 5; ++k) {
                const int32_t* hk = h_[static_cast<size_t>(k)].data();
                int64_t somma = 0;
                for (int q = 0; q < L.quante[static_cast<size_t>(k)]; ++q) {
                    const auto& pq = L.pos[static_cast<size_t>(k)][static_cast<size_t>(q)];
                    int32_t rr = 0;
                    for (int t = 0; t < k; ++t) rr += r[pq[static_cast<size_t>(t)]][t + 1];
                    somma += hk[rr];
                }
                tot += coeff_[static_cast<size_t>(k)] * somma;
            }
        } else {
            for (int k = g_; k <= n; ++k) {
                const int32_t* hk = h_[static_cast<size_t>(k)].data();
                int64_t somma = 0;
                perOgniK(a, n, k, [&](int32_t r) { somma += hk[r]; });
                tot += coeff_[static_cast<size_t>(k)] * somma;
            }
        }
        for (const int32_t e : vociIrregolari_)
            if (!coperta_[static_cast<size_t>(e)] && condivisi(m, cond(voci_[static_cast<size_t>(e)])) >= g_) ++tot;
        lavoro_ += 26 + static_cast<int64_t>(vociIrregolari_.size());
        return static_cast<int32_t>(tot);
    }

    // Every candidate's count, as the bounds of the blocks. `passo` > 0 reports every
    // `passo` candidates (bar value = position). False after a stop.
    bool limitiIniziali(int passo)
    {
        albero_.crea(mem_, (N_ >> BitBlocco) + 1);
        int64_t coppie = 0;
        int32_t mx = 0;
        Prefisso pref;
        for (int32_t i = 1; i <= N_; ++i) {
            const int32_t c = contaNellaSerie(i, pref);
            coppie += c;
            mx = std::max(mx, c);
            if ((i & UltimoDelBlocco) == UltimoDelBlocco || i == N_) {
                albero_.foglia(i >> BitBlocco, mx);
                mx = 0;
            }
            if (passo > 0 && i % passo == 0) {
                cede(i, i);
                if (fermato_) return false;
            } else if (controlla(i)) {
                return false;
            }
        }
        albero_.costruisci();
        stat_.coppie = coppie;
        return true;
    }

    // Counts the candidates of block b from position `da` on: the bound of the block
    // becomes their largest count (positions before `da` are no longer candidates).
    // f(position, count) sees each; it returns false to stop at once (bound untouched).
    template <typename F>
    bool contaBlocco(int32_t b, int32_t da, F&& f)
    {
        const int32_t a = std::min(N_, (b << BitBlocco) | UltimoDelBlocco);
        int32_t mx = 0;
        Prefisso pref;
        for (int32_t k = std::max({da, b << BitBlocco, 1}); k <= a; ++k) {
            const int32_t c = contaNellaSerie(k, pref);
            mx = std::max(mx, c);
            if (!f(k, c)) return false;
        }
        albero_.imposta(b, mx);
        return true;
    }

    // --- the greedy rounds --------------------------------------------------------------

    void aggiungiRidotta(int32_t i)
    {
        auto& v = s_.ColonneRidotte.dati();
        if (v.size() + 6 > v.capacity()) {
            const size_t nuova = std::max(v.size() + 6, v.capacity() * 2);
            mem_.prendi((nuova - v.capacity()) * sizeof(int16_t));
            v.reserve(nuova);
        }
        s_.ColonneRidotte.aggiungi(cond(i) + 1, 5);
        ++stat_.aggiunte;
    }

    // Entry e is covered now: its subsets no longer count (irregular entries are
    // counted directly, by their flag).
    void copri(int32_t e)
    {
        coperta_[static_cast<size_t>(e)] = 1;
        --scoperte_;
        const int32_t pos = voci_[static_cast<size_t>(e)];
        if (regolare_[static_cast<size_t>(pos)]) cambiaContatori(pos, -1);
    }

    // Marks covered the still-uncovered entries that appended column `b` covers. It
    // polls on long stretches, but a stop takes effect after it, with the marks whole.
    void segnaCoperte(int32_t b, Verso verso)
    {
        nuove_.clear();
        auto copre = [&](int32_t e) {
            const int32_t pos = voci_[static_cast<size_t>(e)];
            return verso == Verso::DaAggiunta ? condivisi(maschera_[static_cast<size_t>(b)], cond(pos)) >= g_
                                              : condivisi(maschera_[static_cast<size_t>(pos)], cond(b)) >= g_;
        };
        if (regolare_[static_cast<size_t>(b)]) {
            // Regular with regular: the shared numbers are the same both ways.
            int a[5];
            const int n = alfabeto(maschera_[static_cast<size_t>(b)], a);
            int32_t* vr = voceRango_.data();
            sovra_.perOgni(a, n, [&](int32_t r) {
                ++lavoro_;
                sonda();
                const int32_t v = vr[r];
                if (v > 0) {
                    // One position holds these numbers, and it is still uncovered.
                    vr[r] = 0;
                    coperta_[static_cast<size_t>(v)] = 1;
                    mem_.accoda(nuove_, v);
                } else if (v < 0) {
                    perOgniPosizione(r, [&](int32_t q) {
                        const int32_t e = vocePos_[static_cast<size_t>(q)];
                        if (e != 0 && !coperta_[static_cast<size_t>(e)]) {
                            coperta_[static_cast<size_t>(e)] = 1;
                            mem_.accoda(nuove_, e);
                        }
                    });
                }
            });
            for (const int32_t e : vociIrregolari_)
                if (!coperta_[static_cast<size_t>(e)] && copre(e)) {
                    coperta_[static_cast<size_t>(e)] = 1;
                    mem_.accoda(nuove_, e);
                }
        } else {
            for (int32_t e = primaScoperta_; e <= u_; ++e) {
                if (!coperta_[static_cast<size_t>(e)] && copre(e)) {
                    coperta_[static_cast<size_t>(e)] = 1;
                    mem_.accoda(nuove_, e);
                    const int32_t pos = voci_[static_cast<size_t>(e)];
                    if (regolare_[static_cast<size_t>(pos)]) {
                        int32_t& v = voceRango_[static_cast<size_t>(rango5(pos))];
                        if (v > 0) v = 0;
                    }
                }
                ++lavoro_;
                sonda();
            }
        }
        for (const int32_t e : nuove_) {
            copri(e);
            sonda();
        }
        while (primaScoperta_ <= u_ && coperta_[static_cast<size_t>(primaScoperta_)]) ++primaScoperta_;
    }

    // The first conditioned position holding the same five numbers, in the same order,
    // as position `pos`.
    int32_t primaUguale(int32_t pos) const
    {
        const int16_t* col = cond(pos);
        int32_t trovata = pos;
        if (regolare_[static_cast<size_t>(pos)]) {
            bool fatto = false;
            perOgniPosizione(rango5(pos), [&](int32_t q) {
                if (!fatto && uguali(cond(q), col)) {
                    trovata = q;
                    fatto = true;
                }
            });
        } else {
            for (int32_t q = 1; q < pos; ++q)
                if (uguali(cond(q), col)) return q;
        }
        return trovata;
    }

    // --- the two completions -----------------------------------------------------------------

    Risultato treFasi()
    {
        if (!controllaColonne()) return Risultato::fallito(TestoIndice);
        if (!elencaScoperte(0)) return Risultato::interrotto();
        if (u_ == 0) return Risultato::completato();

        // Phase 2: the counters and the bounds of the candidates.
        p_.fase(TestoFase2di3);
        p_.massimo(N_);
        cede(0, 0);
        if (!preparaStrutture() || !preparaContatori() || !limitiIniziali(passoBarra(20))) return fineFermata();

        // Phase 3: greedy choice from the first uncovered column on.
        sovra_ = Sovrainsiemi(M_, g_);
        stat_.memoriaStrutture = mem_.usati();
        primaScoperta_ = 1;
        int32_t inizio = primaUguale(voci_[1]);
        p_.fase(TestoFase3di3);
        p_.massimo(u_);
        cede(0, 0);
        while (true) {
            // Each candidate better than every one before it, from the start on.
            int32_t meglio = 0, migliore = 0;
            auto esamina = [&](int32_t k, int32_t c) {
                if (c <= meglio) return true;
                meglio = c;
                migliore = k;
                cede(valore_, k);
                return !fermato_;
            };
            int32_t b = inizio >> BitBlocco;
            if (!contaBlocco(b, inizio, esamina)) return fineFermata();
            while ((b = albero_.primoSopra(b + 1, meglio)) >= 0) {
                if (controlla(b << BitBlocco)) return fineFermata();
                if (!contaBlocco(b, 0, esamina)) return fineFermata();
            }
            if (meglio == 0) return scoperte_ == 0 ? Risultato::completato() : Risultato::fallito(TestoScoperte);
            aggiungiRidotta(migliore);
            segnaCoperte(migliore, Verso::DaAggiunta);
            cede(valore_, 0);
            if (fermato_) return fineFermata();
            if (scoperte_ > 0) inizio = primaUguale(voci_[static_cast<size_t>(primaScoperta_)]);
            cede(u_ - scoperte_, 0);
            if (scoperte_ == 0) return Risultato::completato();
            if (fermato_) return Risultato::interrotto();
        }
    }

    Risultato ultra_()
    {
        if (!controllaColonne()) return Risultato::fallito(TestoIndice);

        // Phase 1: uncovered columns, stoppable.
        p_.fase(TestoFase1di2);
        p_.massimo(N_);
        cede(0, 0);
        if (!elencaScoperte(passoBarra(100))) return Risultato::interrotto();
        if (u_ == 0) return Risultato::completato();

        // Phase 2: greedy choice over every conditioned column.
        p_.fase(TestoFase2di2);
        p_.massimo(u_);
        cede(0, 0);
        if (!preparaStrutture() || !preparaContatori() || !limitiIniziali(0)) return Risultato::interrotto();
        sovra_ = Sovrainsiemi(M_, g_);
        stat_.memoriaStrutture = mem_.usati();
        primaScoperta_ = 1;
        int32_t j = u_;
        const int32_t controlliGiro = std::min(N_ / PassoControlliGiro, ControlliPerGiro);
        while (true) {
            for (int32_t q = 1; q <= controlliGiro; ++q) {
                cede(valore_, q * PassoControlliGiro);
                if (fermato_) return Risultato::interrotto();
            }
            // The first candidate of the largest count: the leftmost block of the
            // largest bound is recounted until its bound holds.
            int32_t meglio = 0, migliore = 0;
            while (albero_.massimo() > 0) {
                const int32_t m = albero_.massimo();
                const int32_t b = albero_.primoSopra(0, m - 1);
                int32_t mx = 0, pos = 0;
                contaBlocco(b, 0, [&](int32_t k, int32_t c) {
                    if (c > mx) {
                        mx = c;
                        pos = k;
                    }
                    return true;
                });
                if (mx == m) {
                    meglio = mx;
                    migliore = pos;
                    break;
                }
                if (controlla(b << BitBlocco)) return Risultato::interrotto();
            }
            if (meglio == 0) return scoperte_ == 0 ? Risultato::completato() : Risultato::fallito(TestoScoperte);
            aggiungiRidotta(migliore);
            segnaCoperte(migliore, Verso::DaScoperta);
            cede(u_ - j, 0);
            if (fermato_) return fineFermata();
            if (scoperte_ == j) return Risultato::fallito(TestoScoperte);
            j = scoperte_;
            if (j == 0) return Risultato::completato();
        }
    }

    static constexpr const char* TestoIndice = "Indice non incluso nell'intervallo.";
    static constexpr const char* TestoScoperte = "Impossibile coprire le colonne rimaste scoperte.";

    Sistema& s_;
    int g_;
    Progresso& p_;
    Bilancio mem_;
    StatisticheCompletamento stat_;

    int32_t N_ = 0;
    int64_t valore_ = 0;
    bool fermato_ = false;
    int64_t capLavoro_;
    int64_t lavoro_ = 0;                 // work units since the last report

    std::vector<uint64_t> maschera_;     // 0..N: numbers of each conditioned column (bit 0 = a 0)
    std::vector<uint8_t> regolare_;      // 0..N: five distinct numbers 1..55
    std::vector<int32_t> irregolari_;    // positions of the other conditioned columns
    std::vector<int32_t> voci_;          // 1..u: positions of the uncovered columns
    std::vector<int32_t> vocePos_;       // 0..N: entry of a position, 0 when covered at start
    std::vector<int32_t> vociIrregolari_;
    std::vector<uint8_t> coperta_;       // 1..u
    int32_t u_ = 0;
    int32_t scoperte_ = 0;               // entries still uncovered
    int32_t primaScoperta_ = 1;

    std::array<int8_t, 56> alfa_{};      // number -> alphabet index, -1 when unused
    int M_ = 0;
    std::vector<int32_t> mappa_;         // colex rank -> first position (negative: chained)
    std::vector<int32_t> voceRango_;     // colex rank -> entry of its only position while uncovered
                                         // (0: none or covered; -1: several positions)
    std::vector<int32_t> seguente_;      // 0..N: next position with the same numbers
    std::array<std::vector<int32_t>, 6> h_;  // k = g..5: uncovered regular columns holding a k-subset
    std::array<int32_t, 6> coeff_{};     // sign and weight of S_k in a count
    AlberoLimiti albero_;                // bounds of the candidates' counts, per block
    Sovrainsiemi sovra_{0, 1};
    std::vector<int32_t> nuove_;
};

Risultato esegui(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o, bool ultra)
{
    Completamento c(s, g, p, o);
    Risultato r = c.esegui(ultra);
    if (o.statistiche) *o.statistiche = c.statistiche();
    return r;
}

}  // namespace

Risultato CompletaCopertura(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o)
{
    return esegui(s, g, p, o, false);
}

Risultato CompletaCoperturaUltra(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o)
{
    return esegui(s, g, p, o, true);
}

PrepassaggioMetodo4 ParametriPrepassaggio(int g, LivelloCompressione livello)
{
    switch (livello) {
    case LivelloCompressione::Minima: return {g, 1, false, 5};
    case LivelloCompressione::Media: return {g, 0, false, 2};
    case LivelloCompressione::Massima: return {g - 2, 1, true, 0};
    case LivelloCompressione::Ultra: return {g - 2, 1, true, 1};
    }
    return {g, 1, false, 5};
}

std::string TestoGaranzia100(int g)
{
    return "N-" + std::to_string(5 - g) + " (" + std::to_string(g) + " punti), al 100%";
}
