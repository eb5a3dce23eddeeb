// Test support for the cover completions: a recording progress and the step-by-step
// reference. The reference lists the uncovered columns, builds the whole table of
// coverage pairs (three-phase) or recounts every candidate in every round ("Ultra"),
// with presence maps of 56 flags, exactly as the dialog's rounds go.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/completamento.h"

namespace riferimento {

// Joins texts by appending (GCC 12 warns wrongly about "x" + std::string at -O3).
template <typename... T>
std::string unisci(const T&... parti)
{
    std::string s;
    (s.append(std::string_view(parti)), ...);
    // Appends each part in argument order through a string_view, so string literals and
    // std::string values can be mixed in one call.
    return s;
}

// --- progress recorder ---------------------------------------------------------------------

class Registro : public Progresso {
public:
    // A negative fermaDopo never stops the run. With fermaDopo 3, calls 1 to 3 of avanza answer
    // "go on" and the fourth is the first to answer "stop".
    explicit Registro(int64_t fermaDopo = -1) : fermaDopo_(fermaDopo) {}
    void massimo(int64_t m) override { eventi.push_back(unisci("M", std::to_string(m))); }
    void fase(const std::string& t) override { eventi.push_back(unisci("F", t)); }
    bool avanza(int64_t v, int64_t e, int64_t a) override
    {
        // The event is stored before the answer is worked out, so the call that stops the run is
        // in the list too. A step with 40, 40 and 7 reads "A40/40/7".
        eventi.push_back(unisci("A", std::to_string(v), "/", std::to_string(e), "/", std::to_string(a)));
        ++chiamate;
        return fermaDopo_ < 0 || chiamate <= fermaDopo_;
    }
    std::vector<std::string> eventi;
    int64_t chiamate = 0;

private:
    int64_t fermaDopo_;  // from this many calls on, every call answers "stop"
};

// --- the reference ---------------------------------------------------------------------------

struct Presenza {
    bool f[56] = {};
    // Reads cells 1 to 5 and ignores cell 0, so the pointer must address a six-cell column. The
    // numbers index f directly and must lie in 0..55.
    explicit Presenza(const int16_t* c)
    {
        for (int q = 1; q <= 5; ++q) f[c[q]] = true;
    }
    int conta(const int16_t* altra) const
    {
        int n = 0;
        for (int q = 1; q <= 5; ++q)
            if (f[altra[q]]) ++n;
        return n;
    }
};

// Compares position by position, so the same five numbers in another order count as a different
// column.
inline bool stesse(const int16_t* a, const int16_t* b)
{
    for (int q = 1; q <= 5; ++q)
        if (a[q] != b[q]) return false;
    return true;
}

// Common exit for the runs that stop or fail. An interruption also raises s.Interrompi, and a
// result that is not ok keeps at most the first 13 characters of TipoRiduzione before the suffix.
// A completed result passes through with s untouched.
inline Risultato chiudi(Sistema& s, Risultato r)
{
    if (r.esito == Esito::Interrotto) s.Interrompi = true;
    if (!r.ok()) s.TipoRiduzione = s.TipoRiduzione.substr(0, 13) + ", non completato";
    return r;
}

struct EsitoRiferimento {
    int64_t coppie = 0;
    int32_t scoperte = 0;
};

inline Risultato riferimentoTreFasi(Sistema& s, int g, Progresso& p, EsitoRiferimento* info = nullptr)
{
    bool stop = false;
    int64_t valore = 0;
    auto cede = [&](int64_t v, int64_t e) {
        // Keeps the last bar position so that later reports can repeat it while changing the other
        // figures. A "stop" answer is remembered, not acted on here: the callers test it at their
        // own points, so the run may make further reports before it ends.
        valore = v;
        if (!p.avanza(v, e, s.ColonneRidotte.colonne())) stop = true;
    };
    const int32_t N = s.NumCondizionate;
    auto cond = [&](int32_t i) { return s.ColonneCondizionate.colonna(i); };

    // Phase 1.
    std::vector<std::array<int16_t, 6>> scoperte(1);
    for (int32_t i = 1; i <= N; ++i) {
        Presenza m(cond(i));
        bool coperta = false;
        // One reduced column sharing at least g numbers is enough, and the scan ends there.
        for (int32_t k = 1; k <= s.ColonneRidotte.colonne() && !coperta; ++k)
            coperta = m.conta(s.ColonneRidotte.colonna(k)) >= g;
        if (!coperta) {
            std::array<int16_t, 6> c{};
            // Copies all six cells, cell 0 included, so the copy keeps the 1-based layout that
            // conta and stesse expect. Entry 0 of scoperte is a filler for the same reason.
            std::copy(cond(i), cond(i) + 6, c.begin());
            scoperte.push_back(c);
        }
    }
    const int32_t u = static_cast<int32_t>(scoperte.size()) - 1;
    if (info) info->scoperte = u;
    // With nothing to cover the run ends before its first report, so the recorder stays empty.
    if (u == 0) return Risultato::completato();

    // Phase 2.
    p.fase(TestoFase2di3);
    p.massimo(N);
    cede(0, 0);
    std::vector<std::vector<int32_t>> tabella(static_cast<size_t>(N) + 1);
    for (int32_t i = 1; i <= N; ++i) {
        Presenza m(cond(i));
        // Row i lists, in ascending order, the ordinals of the uncovered columns that candidate i
        // would cover. Phase 3 works from these rows without comparing numbers again.
        for (int32_t e = 1; e <= u; ++e)
            if (m.conta(scoperte[static_cast<size_t>(e)].data()) >= g) tabella[static_cast<size_t>(i)].push_back(e);
        if (info) info->coppie += static_cast<int64_t>(tabella[static_cast<size_t>(i)].size());
        // With N = 45 the reports come at 20 and 40; the last five columns add none.
        if (i % 20 == 0) {
            cede(i, i);
            if (stop) return chiudi(s, Risultato::interrotto());
        }
    }

    // Phase 3.
    std::vector<char> coperte(static_cast<size_t>(u) + 1, 0);
    // Finds the first conditioned column identical to uncovered column e. The loop needs no bound
    // because e was copied from a conditioned column.
    auto primaUguale = [&](int32_t e) {
        int32_t i = 1;
        while (!stesse(cond(i), scoperte[static_cast<size_t>(e)].data())) ++i;
        return i;
    };
    // Candidates before the first column still uncovered are not considered in a round, even if
    // their rows hold uncovered entries.
    int32_t inizio = primaUguale(1);
    p.fase(TestoFase3di3);
    p.massimo(u);
    cede(0, 0);
    int32_t c = u;
    while (true) {
        int32_t meglio = 0, migliore = 0;
        for (int32_t i = inizio; i <= N; ++i) {
            int32_t n = 0;
            for (const int32_t e : tabella[static_cast<size_t>(i)])
                if (!coperte[static_cast<size_t>(e)]) ++n;
            // The strict comparison leaves ties to the lowest index. Each improvement is reported
            // at once: counts 2, 5, 5, 7 give three reports, for the first, second and fourth
            // candidate.
            if (n > meglio) {
                meglio = n;
                migliore = i;
                cede(valore, i);
                if (stop) return chiudi(s, Risultato::interrotto());
            }
        }
        // A column shares five numbers with itself, so for g up to 5 the candidate at inizio
        // covers at least one entry and a round finds a choice. A larger g ends here.
        if (meglio == 0) return chiudi(s, Risultato::fallito("nessun candidato"));
        // Adding 1 skips the unused cell 0, as aggiungi is given the five numbers alone.
        s.ColonneRidotte.aggiungi(cond(migliore) + 1, 5);
        for (const int32_t e : tabella[static_cast<size_t>(migliore)]) coperte[static_cast<size_t>(e)] = 1;
        c = 0;
        int32_t e0 = 0;
        // Walking downwards leaves e0 at the lowest uncovered ordinal, from which the next round's
        // starting point is taken.
        for (int32_t e = u; e >= 1; --e)
            if (!coperte[static_cast<size_t>(e)]) {
                ++c;
                e0 = e;
            }
        cede(valore, 0);
        // A stop at this report still counts as completed if the column just added covered the
        // last entries.
        if (stop) return chiudi(s, c == 0 ? Risultato::completato() : Risultato::interrotto());
        if (c > 0) inizio = primaUguale(e0);
        // The bar shows how many entries are covered: with u = 10 and c = 4 it moves to 6.
        // Completion is tested before the stop, so a stop answered to the final report has no
        // effect.
        cede(u - c, 0);
        if (c == 0) return Risultato::completato();
        if (stop) return chiudi(s, Risultato::interrotto());
    }
}

inline Risultato riferimentoUltra(Sistema& s, int g, Progresso& p, EsitoRiferimento* info = nullptr)
{
    bool stop = false;
    int64_t valore = 0;
    auto cede = [&](int64_t v, int64_t e) {
        valore = v;
        if (!p.avanza(v, e, s.ColonneRidotte.colonne())) stop = true;
    };
    const int32_t N = s.NumCondizionate;
    auto cond = [&](int32_t i) { return s.ColonneCondizionate.colonna(i); };
    // Scans the reduced set as it stands at the time of the call, so columns appended in earlier
    // rounds count as well.
    auto copertaDaRidotte = [&](int32_t i) {
        Presenza m(cond(i));
        for (int32_t k = 1; k <= s.ColonneRidotte.colonne(); ++k)
            if (m.conta(s.ColonneRidotte.colonna(k)) >= g) return true;
        return false;
    };

    p.fase(TestoFase1di2);
    p.massimo(N);
    cede(0, 0);
    std::vector<int32_t> posizioni(1, 0);
    for (int32_t i = 1; i <= N; ++i) {
        // Keeps positions in the conditioned set rather than copies of the columns; entry 0 is a
        // filler.
        if (!copertaDaRidotte(i)) posizioni.push_back(i);
        if (i % 100 == 0) {
            cede(i, i);
            if (stop) return chiudi(s, Risultato::interrotto());
        }
    }
    const int32_t u = static_cast<int32_t>(posizioni.size()) - 1;
    if (info) info->scoperte = u;
    // Unlike the three-phase run, this exit comes after the phase 1 reports.
    if (u == 0) return Risultato::completato();

    p.fase(TestoFase2di2);
    p.massimo(u);
    cede(0, 0);
    std::vector<char> coperte(static_cast<size_t>(u) + 1, 0);
    int32_t j = u;
    while (true) {
        // Counts are rebuilt from zero in every round, over all N candidates, against the entries
        // not yet covered.
        std::vector<int32_t> conta(static_cast<size_t>(N) + 1, 0);
        for (int32_t i = 1; i <= N; ++i) {
            Presenza m(cond(i));
            for (int32_t e = 1; e <= u; ++e)
                if (!coperte[static_cast<size_t>(e)] && m.conta(cond(posizioni[static_cast<size_t>(e)])) >= g)
                    ++conta[static_cast<size_t>(i)];
            if (i % 500 == 0) {
                cede(valore, i);
                if (stop) return chiudi(s, Risultato::interrotto());
            }
        }
        int32_t meglio = 0, migliore = 0;
        // The choice waits until all counts are ready, so improvements are not reported. The
        // lowest index wins a tie.
        for (int32_t i = 1; i <= N; ++i)
            if (conta[static_cast<size_t>(i)] > meglio) {
                meglio = conta[static_cast<size_t>(i)];
                migliore = i;
            }
        if (meglio == 0) return chiudi(s, Risultato::fallito("nessun candidato"));
        s.ColonneRidotte.aggiungi(cond(migliore) + 1, 5);
        // j still holds the count from before this choice, so the bar trails by one round: with u
        // = 10 the first round reports 0. The answer is examined after the recount below, which
        // decides between completed and interrupted.
        cede(u - j, 0);
        int32_t nuovo = 0;
        for (int32_t e = 1; e <= u; ++e) {
            if (coperte[static_cast<size_t>(e)]) continue;
            if (copertaDaRidotte(posizioni[static_cast<size_t>(e)]))
                coperte[static_cast<size_t>(e)] = 1;
            else
                ++nuovo;
        }
        if (stop) return chiudi(s, nuovo == 0 ? Risultato::completato() : Risultato::interrotto());
        // The same column would be chosen again and again: the routine cannot end.
        if (nuovo == j) return chiudi(s, Risultato::fallito("senza progresso"));
        j = nuovo;
        if (j == 0) return Risultato::completato();
    }
}

}  // namespace riferimento
