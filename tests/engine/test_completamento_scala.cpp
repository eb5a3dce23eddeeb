// The cover completions at scale: the same columns, in the same order, as the previous
// implementation (kept in completamento_precedente.cpp) on forecasts of 20 to 25
// numbers, integral and conditioned, with columns typed by hand; and stops in every
// phase on the whole 55-number development, with a small cap on the work between two
// polls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "completamento_precedente.h"
#include "completamento_riferimento.h"
#include "engine/completamento.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"

namespace {

using riferimento::unisci;

// Forecast numbers spread over 1..55, so that the numbers in use are not 1..n.
const int16_t Numeri[] = {1, 3, 4, 7, 9, 12, 15, 16, 20, 22, 26, 29, 31, 33, 36, 38, 41, 43, 44, 47, 49, 50, 52, 54, 55};

enum class Condizioni {
    Nessuna,   // the integral development
    Somma,     // the sum of the numbers within a band, as the sum condition leaves it
    Sparsa,    // a fixed pseudo-random two thirds, with columns typed by hand added
};

// The development of the first n forecast numbers through the conditions, in
// lexicographic order.
void sviluppa(Sistema& s, int n, Condizioni cond)
{
    s.inizializza();
    s.ColonneCondizionate.svuota();
    uint32_t h = 777;
    int idx[5] = {0, 1, 2, 3, 4};
    while (true) {
        int16_t c[5];
        int somma = 0;
        for (int q = 0; q < 5; ++q) {
            c[q] = Numeri[idx[q]];
            somma += c[q];
        }
        h = h * 1103515245u + 12345u;
        bool tenuta = true;
        if (cond == Condizioni::Somma) tenuta = somma >= 100 && somma <= 170;
        if (cond == Condizioni::Sparsa) tenuta = (h >> 16) % 3 != 0;
        if (tenuta) s.ColonneCondizionate.aggiungi(c, 5);
        int i = 4;
        while (i >= 0 && idx[i] == n - 5 + i) --i;
        if (i < 0) break;
        ++idx[i];
        for (int j = i + 1; j < 5; ++j) idx[j] = idx[j - 1] + 1;
    }
    s.NumCondizionate = s.ColonneCondizionate.colonne();
}

struct Caso {
    int n;
    Condizioni cond;
    int g;
    LivelloCompressione livello;
};

// At 2 points these pre-passes leave little uncovered: the smaller of those cases keep
// every other pre-pass column only, so that the greedy rounds have more to do (the
// previous implementation is slow there, hence not the larger ones).
bool dimezzata(const Caso& c) { return c.g == 2 && c.n <= 21; }

std::string nome(const Caso& c)
{
    const char* condizioni[] = {"integrale", "somma", "sparsa con colonne a mano"};
    return unisci("pronostico ", std::to_string(c.n), ", ", condizioni[static_cast<int>(c.cond)], ", g ",
                  std::to_string(c.g), ", livello ", std::to_string(static_cast<int>(c.livello)),
                  dimezzata(c) ? ", meta' del prepassaggio" : "");
}

// The engine's pre-pass with the level's arguments, as the dialog runs it.
Sistema prepara(const Caso& c)
{
    Sistema s;
    sviluppa(s, c.n, c.cond);
    const PrepassaggioMetodo4 pp = ParametriPrepassaggio(c.g, c.livello);
    s.Garanzia100 = pp.garanzia100;
    s.FinestraCompressione = pp.finestra;
    ProgressoMuto muto;
    EXPECT_TRUE(RiduciSistema(s, pp.punti, pp.metodo, muto).ok());
    if (dimezzata(c)) {
        const InsiemeColonne tutte = s.ColonneRidotte;
        s.ColonneRidotte.svuota();
        for (int32_t k = 1; k <= tutte.colonne(); k += 2) s.ColonneRidotte.aggiungi(tutte.colonna(k) + 1, 5);
    }
    if (c.cond == Condizioni::Sparsa) {
        // Typed by hand after the pre-pass: unsorted, a repeated number, a copy of a
        // developed column; and a reduced column with repeated numbers.
        const std::array<std::array<int16_t, 5>, 3> aMano = {{{Numeri[7], Numeri[2], Numeri[11], Numeri[0], Numeri[4]},
                                                              {Numeri[3], Numeri[3], Numeri[9], Numeri[12], Numeri[15]},
                                                              {Numeri[0], Numeri[1], Numeri[2], Numeri[3], Numeri[5]}}};
        for (const auto& a : aMano) s.ColonneCondizionate.aggiungi(a.data(), 5);
        s.NumCondizionate = s.ColonneCondizionate.colonne();
        const int16_t r[5] = {Numeri[6], Numeri[6], Numeri[1], Numeri[8], Numeri[8]};
        s.ColonneRidotte.aggiungi(r, 5);
    }
    s.TipoRiduzione = TestoGaranzia100(c.g);
    return s;
}

}  // namespace

TEST(CompletamentoScala, UgualeAllaVersionePrecedenteDa20a25Numeri)
{
    const LivelloCompressione M = LivelloCompressione::Minima, D = LivelloCompressione::Media,
                              X = LivelloCompressione::Massima, U = LivelloCompressione::Ultra;
    const Condizioni I = Condizioni::Nessuna, S = Condizioni::Somma, P = Condizioni::Sparsa;
    const Caso casi[] = {
        {20, I, 4, M}, {20, S, 3, U}, {20, P, 2, D}, {20, I, 2, U},
        {21, P, 4, X}, {21, I, 3, D}, {21, S, 2, M}, {21, P, 3, U},
        {22, S, 4, D}, {22, P, 3, M}, {22, I, 2, X}, {22, I, 4, U},
        {23, I, 3, X}, {23, P, 4, U}, {23, S, 2, D},
        {24, P, 4, M}, {24, S, 3, X}, {24, I, 2, U},
        {25, I, 4, D}, {25, S, 4, U}, {25, P, 3, D}, {25, I, 3, M}, {25, S, 2, X},
    };
    int64_t aggiunte = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(nome(c));
        Sistema nuovo = prepara(c);
        Sistema vecchio = nuovo;
        const int32_t prima = nuovo.ColonneRidotte.colonne();
        StatisticheCompletamento sn, sv;
        ProgressoMuto muto;
        OpzioniCompletamento on, ov;
        on.statistiche = &sn;
        ov.statistiche = &sv;
        const bool ultra = c.livello == LivelloCompressione::Ultra;
        const Risultato rn = ultra ? CompletaCoperturaUltra(nuovo, c.g, muto, on) : CompletaCopertura(nuovo, c.g, muto, on);
        const Risultato rv = ultra ? precedente::CompletaCoperturaUltra(vecchio, c.g, muto, ov)
                                   : precedente::CompletaCopertura(vecchio, c.g, muto, ov);
        EXPECT_EQ(rn.esito, rv.esito) << rn.descrizione;
        ASSERT_EQ(nuovo.ColonneRidotte.colonne(), vecchio.ColonneRidotte.colonne());
        EXPECT_TRUE(nuovo.ColonneRidotte == vecchio.ColonneRidotte);
        EXPECT_EQ(nuovo.TipoRiduzione, vecchio.TipoRiduzione);
        EXPECT_EQ(sn.scoperte, sv.scoperte);
        EXPECT_EQ(sn.coppie, sv.coppie);
        EXPECT_EQ(sn.aggiunte, sv.aggiunte);
        // Work for the greedy rounds.
        EXPECT_GE(sn.aggiunte, 1);
        aggiunte += sn.aggiunte;
        EXPECT_EQ(nuovo.ColonneRidotte.colonne(), prima + sn.aggiunte);
        if (c.cond != Condizioni::Sparsa) {
            EXPECT_TRUE(rn.ok());
            EXPECT_EQ(ContaNonCoperte(nuovo.ColonneCondizionate, nuovo.NumCondizionate, nuovo.ColonneRidotte, c.g).nonCoperte, 0);
        }
    }
    EXPECT_GT(aggiunte, 4000);
}

namespace {

// Answers "stop" from the k-th report after the given phase text was shown (an empty
// text: from the start) on which at least `aggiunte` columns are reduced.
class FermaNellaFase : public Progresso {
public:
    FermaNellaFase(std::string fase, int64_t k, int64_t aggiunte)
        : dentro(fase.empty()), fase_(std::move(fase)), k_(k), aggiunte_(aggiunte)
    {
    }
    void fase(const std::string& t) override
    {
        if (t == fase_) dentro = true;
    }
    bool avanza(int64_t, int64_t esaminate, int64_t accettate) override
    {
        if (fermata) {
            ++dopo;
            return false;
        }
        if (!dentro) return true;
        ++nellaFase;
        ultimaEsaminata = esaminate;
        fermata = nellaFase >= k_ && accettate >= aggiunte_;
        return !fermata;
    }
    bool dentro;
    bool fermata = false;
    int64_t nellaFase = 0;
    int64_t dopo = 0;  // reports after the stop was asked
    int64_t ultimaEsaminata = -1;

private:
    std::string fase_;
    int64_t k_;
    int64_t aggiunte_;
};

// The whole development of 1..55 (3,478,761 columns), nothing reduced yet: every
// column is uncovered, the largest the completion can be given.
const Sistema& tutto55()
{
    static const Sistema s = [] {
        Sistema t;
        t.inizializza();
        int16_t c[5];
        for (c[0] = 1; c[0] <= 55; ++c[0])
            for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= 55; ++c[1])
                for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= 55; ++c[2])
                    for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= 55; ++c[3])
                        for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= 55; ++c[4]) t.ColonneCondizionate.aggiungi(c, 5);
        t.NumCondizionate = t.ColonneCondizionate.colonne();
        t.TipoRiduzione = TestoGaranzia100(3);
        return t;
    }();
    return s;
}

}  // namespace

TEST(CompletamentoScala, FermataInOgniFaseA55NumeriConPocoLavoroTraIControlli)
{
    constexpr int64_t Cap = 20000;
    struct Riga {
        bool ultra;
        const char* fase;
        int64_t k;         // the stop is asked from the k-th report of the phase
        int32_t aggiunte;  // with this many columns reduced
    };
    const Riga righe[] = {
        // Phase 1 of 3 (its label is the caller's): the literal routine never polls
        // there; the cap does.
        {false, "", 2, 0},
        // Phase 2 of 3: the literal routine first polls at position 20; the cap polls
        // while the structures are built, long before.
        {false, TestoFase2di3, 3, 0},
        // Phase 3 of 3: while the second appended column's covered columns are marked.
        {false, TestoFase3di3, 1, 2},
        {true, TestoFase1di2, 3, 0},
        // Phase 2 of 2: before the first column, while the structures are built.
        {true, TestoFase2di2, 3, 0},
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE(unisci(*r.fase != 0 ? r.fase : TestoFase1di3, r.ultra ? " (Ultra)" : ""));
        Sistema s = tutto55();
        FermaNellaFase p(r.fase, r.k, r.aggiunte);
        StatisticheCompletamento st;
        OpzioniCompletamento o;
        o.statistiche = &st;
        o.lavoroTraControlli = Cap;
        const Risultato esito = r.ultra ? CompletaCoperturaUltra(s, 3, p, o) : CompletaCopertura(s, 3, p, o);
        EXPECT_EQ(esito.esito, Esito::Interrotto);
        EXPECT_TRUE(s.Interrompi);
        EXPECT_EQ(s.TipoRiduzione, "N-2 (3 punti), non completato");
        ASSERT_TRUE(p.fermata);
        // Acted on at once: at most the one report that closes the marking of a column.
        EXPECT_LE(p.dopo, r.aggiunte > 0 ? 1 : 0);
        // The columns appended before the stop stay, and nothing after them is added.
        ASSERT_EQ(s.ColonneRidotte.colonne(), r.aggiunte);
        EXPECT_EQ(st.aggiunte, r.aggiunte);
        if (r.aggiunte > 0) {
            // Every column covers as many as any other: the lowest position wins. Then
            // the columns disjoint from it are the only ones it leaves their count, and
            // the first of them wins.
            auto colonna = [&](int32_t k) {
                return std::vector<int16_t>(s.ColonneRidotte.colonna(k) + 1, s.ColonneRidotte.colonna(k) + 6);
            };
            EXPECT_EQ(colonna(1), (std::vector<int16_t>{1, 2, 3, 4, 5}));
            EXPECT_EQ(colonna(2), (std::vector<int16_t>{6, 7, 8, 9, 10}));
        }
        // Between two polls: at most the cap and one block of 64 candidates' counts.
        EXPECT_LE(st.lavoroMassimoTraControlli, Cap + 64 * 32);
        if (!r.ultra && r.aggiunte == 0 && *r.fase != 0) {
            // Stopped while the structures were built (polls with no position), before
            // any candidate was counted: long before the literal first poll at 20.
            EXPECT_EQ(p.ultimaEsaminata, 0);
            EXPECT_GT(p.nellaFase, 1);
            EXPECT_EQ(st.scoperte, 3478761);
        }
    }
}
