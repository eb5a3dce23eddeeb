// The greedy cover completions as they were before the ranked subset counters: every
// candidate's count kept exact and lowered through the candidates covering each newly
// covered column, the best found by a scan. Kept as the reference for the larger
// equality table of test_completamento_scala.cpp.
#include "completamento_precedente.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <vector>

#include "engine/combinatoria.h"
#include "engine/copertura_supporto.h"

namespace precedente {
namespace {

using namespace copertura;

// Runs one completion on a `Sistema`. Conditioned columns are addressed by position 1..N, and
// those uncovered at the start also by entry 1..u. Regular columns are reached through rank
// tables, irregular ones (a zero or a repeated number) by direct comparison. The lists of
// irregular columns are appended to without being cleared, so an object serves a single run.
class Completamento {
public:
    Completamento(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o)
        : s_(s), g_(g), p_(p), mem_(o.limiteMemoria)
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
        // An interruption is also written to the system's own flag, where code that does not see
        // the returned result can read it.
        if (r.esito == Esito::Interrotto) s_.Interrompi = true;
        // Only the first 13 characters of the label are kept before the suffix. Starting at 0,
        // `substr` accepts a shorter label too.
        if (!r.ok()) s_.TipoRiduzione = s_.TipoRiduzione.substr(0, 13) + ", non completato";
        stat_.memoriaMassima = mem_.picco();
        return r;
    }

    const StatisticheCompletamento& statistiche() const { return stat_; }

private:
    // Says which column of a pair is passed to `condivisi` as a mask and which as a list of
    // numbers: the appended one as mask for `DaAggiunta`, the uncovered one for `DaScoperta`. The
    // choice can matter only when an irregular column is involved.
    enum class Verso { DaAggiunta, DaScoperta };

    const int16_t* cond(int32_t i) const { return s_.ColonneCondizionate.colonna(i); }
    int32_t ridotte() const { return s_.ColonneRidotte.colonne(); }

    // A yield of the dialog: sets the bar and records a stop request.
    void cede(int64_t valore, int64_t esaminate)
    {
        // The value is remembered so that later yields can report a new examined count without
        // moving the bar.
        valore_ = valore;
        // Once set, the stop request stays set. This function does not end anything itself, so
        // callers must test `fermato_` at a point where they can return.
        if (!p_.avanza(valore, esaminate, ridotte())) fermato_ = true;
    }

    Risultato fineFermata() const
    {
        // A stop that arrives when nothing is left uncovered still counts as a completed run.
        return scoperte_ == 0 ? Risultato::completato() : Risultato::interrotto();
    }

    // --- preparation ------------------------------------------------------------------

    bool controllaColonne()
    {
        N_ = s_.NumCondizionate;
        // These checks protect the later indexing: g selects table sizes and coefficients, and
        // each number becomes a bit position and an index into `alfa_`. Zero is let through and
        // makes the column irregular.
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

    // A repeated number sets its bit once: 3, 3, 8, 20, 41 gives four bits, so the column is
    // irregular, as is one containing 0.
    static bool regolare(uint64_t m) { return std::popcount(m) == 5 && (m & 1u) == 0; }

    // Ascending 0-based values n - 1 of the numbers 1..55 of a mask.
    static int valori(uint64_t m, int* v)
    {
        // Bit 0 marks a zero in the column, not a playable number, so it is dropped. Bits 1 and 4
        // come out as 0 and 3.
        m &= ~uint64_t{1};
        int c = 0;
        while (m && c < 5) {
            v[c++] = std::countr_zero(m) - 1;
            m &= m - 1;
        }
        return c;
    }

    // Phase 1: the conditioned columns that no reduced column covers, in order.
    // `passo` > 0 yields every `passo` positions (bar value = position).
    bool elencaScoperte(int passo)
    {
        mem_.crea(maschera_, static_cast<size_t>(N_) + 1);
        for (int32_t i = 1; i <= N_; ++i) maschera_[static_cast<size_t>(i)] = mascheraCompleta(cond(i));

        // g-subsets of the regular reduced columns; the others are tested directly.
        std::vector<uint64_t> tab;
        // One bit for each possible g-subset, rounded up to whole 64-bit words. With 55 numbers
        // and g = 2 there are C(55,2) = 1485 bits, held in 24 words.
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
        // A dummy in slot 0 makes entries start at 1, which leaves 0 free in `vocePos_` to mean
        // "covered from the start".
        mem_.accoda(voci_, 0);
        for (int32_t i = 1; i <= N_; ++i) {
            const uint64_t m = maschera_[static_cast<size_t>(i)];
            bool coperta = false;
            int v[5];
            const int n = valori(m, v);
            // Sharing at least g numbers with a regular reduced column is the same as having one
            // g-subset in common with it, so a single marked bit settles the question.
            perOgniK(v, n, g_, [&](int32_t r) {
                if ((tab[static_cast<size_t>(r) >> 6] >> (r & 63)) & 1u) coperta = true;
            });
            for (size_t q = 0; !coperta && q < ridotteIrregolari.size(); ++q)
                coperta = condivisi(m, s_.ColonneRidotte.colonna(ridotteIrregolari[q])) >= g_;
            if (!coperta) {
                vocePos_[static_cast<size_t>(i)] = static_cast<int32_t>(voci_.size());
                mem_.accoda(voci_, i);
            }
            if (passo > 0 && i % passo == 0) {
                cede(i, i);
                if (fermato_) return false;
            }
        }
        // Both tables serve this phase only, so they are returned to the budget before the larger
        // structures are built.
        mem_.libera(tab);
        mem_.libera(ridotteIrregolari);
        u_ = static_cast<int32_t>(voci_.size()) - 1;
        scoperte_ = u_;
        stat_.scoperte = u_;
        return true;
    }

    // The alphabet, the rank table of the regular conditioned columns and the lists of
    // irregular columns.
    void preparaStrutture()
    {
        mem_.crea(regolare_, static_cast<size_t>(N_) + 1);
        // Only numbers found in regular columns enter the alphabet, which keeps the rank tables
        // small. With 20 numbers in use, `mappa_` needs C(20,5) = 15504 slots instead of the
        // 3,478,761 for all 55.
        uint64_t usati = 0;
        for (int32_t i = 1; i <= N_; ++i) {
            const uint64_t m = maschera_[static_cast<size_t>(i)];
            if (regolare(m)) {
                regolare_[static_cast<size_t>(i)] = 1;
                usati |= m;
            } else {
                mem_.accoda(irregolari_, i);
            }
        }
        alfa_.fill(-1);
        M_ = 0;
        for (int n = 1; n <= comb::MaxNumero; ++n)
            if ((usati >> n) & 1u) alfa_[static_cast<size_t>(n)] = static_cast<int8_t>(M_++);

        mem_.crea(mappa_, static_cast<size_t>(comb::binomiale(M_, 5)));
        mem_.crea(seguente_, static_cast<size_t>(N_) + 1);
        // Going backwards puts each new position in front of the higher ones, so every chain reads
        // in ascending order; `primaUguale` relies on this. For equal columns at 2, 5 and 9 the
        // slot goes 9, -5, -2, and the links lead from 2 to 5 to 9 to 0.
        for (int32_t i = N_; i >= 1; --i) {
            if (!regolare_[static_cast<size_t>(i)]) continue;
            int32_t& t = mappa_[static_cast<size_t>(rango5(i))];
            if (t == 0) {
                t = i;
            } else {
                seguente_[static_cast<size_t>(i)] = t < 0 ? -t : t;
                t = -i;
            }
        }
        for (int32_t e = 1; e <= u_; ++e)
            if (!regolare_[static_cast<size_t>(voci_[static_cast<size_t>(e)])]) mem_.accoda(vociIrregolari_, e);
        mem_.crea(coperta_, static_cast<size_t>(u_) + 1);
    }

    // Ascending alphabet indices of the alphabet numbers of a mask.
    int alfabeto(uint64_t m, int* a) const
    {
        m &= ~uint64_t{1};
        int c = 0;
        while (m) {
            const int n = std::countr_zero(m);
            m &= m - 1;
            const int x = alfa_[static_cast<size_t>(n)];
            // A number outside the alphabet occurs in no regular column, so an irregular candidate
            // can drop it without losing any regular column it covers. The result may then have
            // fewer than five indices.
            if (x >= 0 && c < 5) a[c++] = x;
        }
        return c;
    }

    int32_t rango5(int32_t i) const
    {
        // Valid only for a regular column, whose five numbers are all in the alphabet; otherwise
        // part of `a` would stay unset. Indices 0,1,2,3,4 have rank 0, and 0,1,2,3,5 rank 1.
        int a[5];
        alfabeto(maschera_[static_cast<size_t>(i)], a);
        return bin(a[0], 1) + bin(a[1], 2) + bin(a[2], 3) + bin(a[3], 4) + bin(a[4], 5);
    }

    template <typename F>
    void perOgniPosizione(int32_t r, F&& f) const
    {
        // Zero means that no column has this rank, a positive value is the only position, and a
        // negative one is the head of a chain that ends at link 0.
        const int32_t t = mappa_[static_cast<size_t>(r)];
        if (t > 0) {
            f(t);
        } else if (t < 0) {
            for (int32_t q = -t; q != 0; q = seguente_[static_cast<size_t>(q)]) f(q);
        }
    }

    // The count of every candidate: still-uncovered columns it covers (all of them now).
    // `passo` > 0 yields every `passo` candidates.
    bool contaIniziali(int passo)
    {
        // h_k over the regular uncovered columns, k = g..5.
        std::array<std::vector<int32_t>, 6> h;
        for (int k = g_; k <= 5; ++k) mem_.crea(h[static_cast<size_t>(k)], static_cast<size_t>(comb::binomiale(M_, k)));
        for (int32_t e = 1; e <= u_; ++e) {
            const int32_t pos = voci_[static_cast<size_t>(e)];
            if (!regolare_[static_cast<size_t>(pos)]) continue;
            int a[5];
            const int n = alfabeto(maschera_[static_cast<size_t>(pos)], a);
            for (int k = g_; k <= 5; ++k) {
                auto& hk = h[static_cast<size_t>(k)];
                // After this loop `hk[r]` is the number of regular uncovered columns that contain
                // the k-subset of rank r.
                perOgniK(a, n, k, [&](int32_t r) { ++hk[static_cast<size_t>(r)]; });
            }
        }
        std::array<int32_t, 6> coeff{};
        // Inclusion-exclusion weights that make a column sharing g or more numbers count exactly
        // once. For g = 3 they are 1, -3, 6: four shared numbers give 4 - 3 = 1, and five give 10
        // - 15 + 6 = 1.
        for (int k = g_; k <= 5; ++k) coeff[static_cast<size_t>(k)] = ((k - g_) % 2 ? -1 : 1) * bin(k - 1, g_ - 1);

        mem_.crea(conta_, static_cast<size_t>(N_) + 1);
        int64_t coppie = 0;
        for (int32_t i = 1; i <= N_; ++i) {
            const uint64_t m = maschera_[static_cast<size_t>(i)];
            int a[5];
            const int n = alfabeto(m, a);
            int64_t tot = 0;
            for (int k = g_; k <= n; ++k) {
                const auto& hk = h[static_cast<size_t>(k)];
                int64_t somma = 0;
                perOgniK(a, n, k, [&](int32_t r) { somma += hk[static_cast<size_t>(r)]; });
                tot += coeff[static_cast<size_t>(k)] * somma;
            }
            // Irregular entries are absent from the subset tables, so they are compared one by
            // one. The candidate is the mask here, and `copri` must use the same direction or the
            // counts would drift.
            for (const int32_t e : vociIrregolari_)
                if (condivisi(m, cond(voci_[static_cast<size_t>(e)])) >= g_) ++tot;
            conta_[static_cast<size_t>(i)] = static_cast<int32_t>(tot);
            coppie += tot;
            if (passo > 0 && i % passo == 0) {
                cede(i, i);
                if (fermato_) return false;
            }
        }
        for (int k = g_; k <= 5; ++k) mem_.libera(h[static_cast<size_t>(k)]);
        stat_.coppie = coppie;
        return true;
    }

    // --- the greedy rounds --------------------------------------------------------------

    void aggiungiRidotta(int32_t i)
    {
        auto& v = s_.ColonneRidotte.dati();
        // Each stored column takes 6 values, slot 0 and the five numbers. Growth is charged to the
        // memory budget before it is reserved, and the append that follows then finds room without
        // reallocating.
        if (v.size() + 6 > v.capacity()) {
            const size_t nuova = std::max(v.size() + 6, v.capacity() * 2);
            mem_.prendi((nuova - v.capacity()) * sizeof(int16_t));
            v.reserve(nuova);
        }
        s_.ColonneRidotte.aggiungi(cond(i) + 1, 5);
        ++stat_.aggiunte;
    }

    // Entry e is covered now: lower the counts of the candidates that cover it.
    void copri(int32_t e)
    {
        // Must run once for each newly covered entry: a second call would lower `scoperte_` and
        // the candidate counts twice.
        coperta_[static_cast<size_t>(e)] = 1;
        --scoperte_;
        const int32_t pos = voci_[static_cast<size_t>(e)];
        const int16_t* col = cond(pos);
        if (regolare_[static_cast<size_t>(pos)]) {
            int a[5];
            const int n = alfabeto(maschera_[static_cast<size_t>(pos)], a);
            int32_t* c = conta_.data();
            const int32_t* mappa = mappa_.data();
            const int32_t* seg = seguente_.data();
            // Reaches the regular candidates by rank. A rank held by several equal columns lowers
            // the count at every position in its chain.
            sovra_.perOgni(a, n, [&](int32_t r) {
                const int32_t t = mappa[r];
                if (t > 0) {
                    --c[t];
                } else if (t < 0) {
                    for (int32_t q = -t; q != 0; q = seg[q]) --c[q];
                }
            });
            // Irregular candidates have no slot in `mappa_`, so the walk by rank cannot reach
            // them.
            for (const int32_t i : irregolari_)
                if (condivisi(maschera_[static_cast<size_t>(i)], col) >= g_) --conta_[static_cast<size_t>(i)];
        } else {
            // An irregular entry has no usable rank, so every candidate is compared with it.
            for (int32_t i = 1; i <= N_; ++i)
                if (condivisi(maschera_[static_cast<size_t>(i)], col) >= g_) --conta_[static_cast<size_t>(i)];
        }
    }

    // Marks covered the still-uncovered entries that appended column `b` covers.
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
            sovra_.perOgni(a, n, [&](int32_t r) {
                perOgniPosizione(r, [&](int32_t q) {
                    const int32_t e = vocePos_[static_cast<size_t>(q)];
                    if (e != 0 && !coperta_[static_cast<size_t>(e)]) {
                        // The flag is raised as soon as the entry is queued, so an entry met again
                        // during the search is not queued twice.
                        coperta_[static_cast<size_t>(e)] = 1;
                        mem_.accoda(nuove_, e);
                    }
                });
            });
            for (const int32_t e : vociIrregolari_)
                if (!coperta_[static_cast<size_t>(e)] && copre(e)) {
                    coperta_[static_cast<size_t>(e)] = 1;
                    mem_.accoda(nuove_, e);
                }
        } else {
            // Entries before `primaScoperta_` are all covered already, so the scan can skip them.
            for (int32_t e = primaScoperta_; e <= u_; ++e)
                if (!coperta_[static_cast<size_t>(e)] && copre(e)) {
                    coperta_[static_cast<size_t>(e)] = 1;
                    mem_.accoda(nuove_, e);
                }
        }
        // Counts are lowered only after the search has finished, on a list where each entry
        // appears once. The loop below then moves `primaScoperta_` past the covered entries, to u
        // + 1 when none is left.
        for (const int32_t e : nuove_) copri(e);
        while (primaScoperta_ <= u_ && coperta_[static_cast<size_t>(primaScoperta_)]) ++primaScoperta_;
    }

    // The first conditioned position holding the same five numbers, in the same order,
    // as position `pos`.
    int32_t primaUguale(int32_t pos) const
    {
        const int16_t* col = cond(pos);
        int32_t trovata = pos;
        if (regolare_[static_cast<size_t>(pos)]) {
            // The callback cannot break out of the walk, so this flag keeps the first match.
            // Chains ascend, which makes it the lowest position; one rank can hold the same
            // numbers in different orders.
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
        // With a step of 0 the listing has no yields and cannot be stopped, so its return value
        // needs no test.
        elencaScoperte(0);
        if (u_ == 0) return Risultato::completato();

        // Phase 2: the coverage counts.
        p_.fase(TestoFase2di3);
        p_.massimo(N_);
        cede(0, 0);
        preparaStrutture();
        if (!contaIniziali(20)) return fineFermata();

        // Phase 3: greedy choice from the first uncovered column on.
        sovra_ = Sovrainsiemi(M_, g_);
        stat_.memoriaStrutture = mem_.usati();
        primaScoperta_ = 1;
        // Candidates before the first copy of the first uncovered column are left out of the scan,
        // so they are not chosen even if their counts are higher.
        int32_t inizio = primaUguale(voci_[1]);
        p_.fase(TestoFase3di3);
        p_.massimo(u_);
        cede(0, 0);
        const int32_t* c = conta_.data();
        while (true) {
            int32_t meglio = 0, migliore = 0;
            for (int32_t i = inizio; i <= N_;) {
                // Blocks of 64 positions: a plain maximum is taken first, and single positions are
                // examined only when the block beats the best so far. The strict comparison gives
                // a tie to the lowest position.
                const int32_t fine = std::min(N_, i + 63);
                int32_t mx = 0;
                for (int32_t k = i; k <= fine; ++k) mx = std::max(mx, c[k]);
                if (mx > meglio) {
                    for (int32_t k = i; k <= fine; ++k) {
                        if (c[k] > meglio) {
                            meglio = c[k];
                            migliore = k;
                            cede(valore_, k);
                            if (fermato_) return fineFermata();
                        }
                    }
                }
                i = fine + 1;
            }
            // A regular uncovered column covers itself and lies at or after `inizio`, so a best
            // count of zero with entries left means that only irregular ones remain.
            if (meglio == 0) return scoperte_ == 0 ? Risultato::completato() : Risultato::fallito(TestoScoperte);
            aggiungiRidotta(migliore);
            segnaCoperte(migliore, Verso::DaAggiunta);
            cede(valore_, 0);
            if (fermato_) return fineFermata();
            // The test matters: with nothing uncovered, `primaScoperta_` is past the last entry
            // and `voci_` must not be read there.
            if (scoperte_ > 0) inizio = primaUguale(voci_[static_cast<size_t>(primaScoperta_)]);
            cede(u_ - scoperte_, 0);
            // Completion is tested before the stop, so a request made at the last addition does
            // not turn a full cover into an interrupted one.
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
        if (!elencaScoperte(100)) return Risultato::interrotto();
        if (u_ == 0) return Risultato::completato();

        // Phase 2: greedy choice over every conditioned column.
        p_.fase(TestoFase2di2);
        p_.massimo(u_);
        cede(0, 0);
        preparaStrutture();
        // A step of 0 disables the yields, so the count runs to the end and its result can be
        // ignored.
        contaIniziali(0);
        sovra_ = Sovrainsiemi(M_, g_);
        stat_.memoriaStrutture = mem_.usati();
        primaScoperta_ = 1;
        int32_t j = u_;
        const int32_t* c = conta_.data();
        while (true) {
            // The stop is polled once per 500 candidates before the real scan, which has no
            // yields. Something is still uncovered at this point, so a stop is an interruption.
            for (int32_t i = 500; i <= N_; i += 500) {
                cede(valore_, i);
                if (fermato_) return Risultato::interrotto();
            }
            int32_t meglio = 0;
            for (int32_t i = 1; i <= N_; ++i) meglio = std::max(meglio, c[i]);
            if (meglio == 0) return scoperte_ == 0 ? Risultato::completato() : Risultato::fallito(TestoScoperte);
            // The first pass found the highest count and this one finds its lowest position. It
            // ends because that value is present in the range.
            int32_t migliore = 1;
            while (c[migliore] != meglio) ++migliore;
            aggiungiRidotta(migliore);
            segnaCoperte(migliore, Verso::DaScoperta);
            // `j` still holds the count from before this addition, so the bar shows the entries
            // covered up to the previous round.
            cede(u_ - j, 0);
            if (fermato_) return fineFermata();
            // Counting takes the candidate as mask, marking here takes the uncovered column, and
            // with irregular columns the two may disagree. A round that covers nothing leaves the
            // counts unchanged, so without this exit the same candidate would be chosen forever.
            if (scoperte_ == j) return Risultato::fallito(TestoScoperte);
            j = scoperte_;
            if (j == 0) return Risultato::completato();
        }
    }

    static constexpr const char* TestoIndice = "Indice non incluso nell'intervallo.";
    static constexpr const char* TestoScoperte = "Impossibile coprire le colonne rimaste scoperte.";

    // Held by reference and changed in place: reduced columns already appended stay in the system
    // when the run stops or fails.
    Sistema& s_;
    int g_;
    Progresso& p_;
    Bilancio mem_;
    StatisticheCompletamento stat_;

    int32_t N_ = 0;
    int64_t valore_ = 0;
    bool fermato_ = false;

    std::vector<uint64_t> maschera_;     // 0..N: numbers of each conditioned column (bit 0 = a 0)
    std::vector<uint8_t> regolare_;      // 0..N: five distinct numbers 1..55
    std::vector<int32_t> irregolari_;    // positions of the other conditioned columns
    std::vector<int32_t> voci_;          // 1..u: positions of the uncovered columns
    std::vector<int32_t> vocePos_;       // 0..N: entry of a position, 0 when covered at start
    // Holds entries, that is indices into `voci_`, whereas `irregolari_` holds positions.
    std::vector<int32_t> vociIrregolari_;
    std::vector<uint8_t> coperta_;       // 1..u
    int32_t u_ = 0;
    int32_t scoperte_ = 0;               // entries still uncovered
    int32_t primaScoperta_ = 1;

    std::array<int8_t, 56> alfa_{};      // number -> alphabet index, -1 when unused
    int M_ = 0;
    std::vector<int32_t> mappa_;         // colex rank -> first position (negative: chained)
    std::vector<int32_t> seguente_;      // 0..N: next position with the same numbers
    std::vector<int32_t> conta_;         // 0..N: still-uncovered entries each candidate covers
    // A placeholder until the alphabet size is known; both completions replace it before the first
    // round.
    Sovrainsiemi sovra_{0, 1};
    // Scratch list of `segnaCoperte`, kept as a member so that its storage is reused from round to
    // round.
    std::vector<int32_t> nuove_;
};

Risultato esegui(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o, bool ultra)
{
    Completamento c(s, g, p, o);
    Risultato r = c.esegui(ultra);
    // The statistics are copied out for failed and interrupted runs too, as `esegui` returns a
    // result instead of throwing when memory runs out.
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

}  // namespace precedente
