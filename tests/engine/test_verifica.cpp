/*
 * Checks how many conditioned columns a reduced set leaves uncovered at g points, and how the
 * declared guarantee text follows from that. The count is tested against overlaps worked out by
 * hand, then against a brute-force count on random columns. The text tests read the points out of
 * the wording, then load a whole Sistema, call SistemaModificato and look at the rewritten text
 * and the saved flag.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/verifica.h"
#include "riduzione_supporto.h"

using namespace prova;

namespace {

EsitoVerifica verifica(const std::vector<Col>& cond, const std::vector<Col>& rid, int g)
{
    InsiemeColonne c, r;
    carica(c, cond);
    carica(r, rid);
    return ContaNonCoperte(c, static_cast<int32_t>(cond.size()), r, g);
}

}  // namespace

// A hand fixture: each conditioned column shares a known number of numbers with the
// best reduced column.
TEST(ContaNonCoperte, FixtureAMano)
{
    const std::vector<Col> rid = {{1, 2, 3, 4, 5}, {20, 21, 22, 23, 24}};
    const std::vector<Col> cond = {
        {1, 2, 3, 4, 5},      // 5 with the first
        {1, 2, 3, 4, 9},      // 4
        {9, 22, 1, 20, 21},   // 3 with the second (unsorted)
        {1, 2, 30, 31, 32},   // 2
        {5, 40, 41, 42, 43},  // 1
        {50, 51, 52, 53, 54}, // 0
    };
    struct Caso {
        int g;
        int64_t nonCoperte;
        int32_t prima;
    };
    // Best overlaps are 5, 4, 3, 2, 1, 0 in column order, and a column is uncovered when its own
    // is below g. At g = 4 the last four fail, so the count is 4 and prima is 3, counting from 1.
    // At 0 or less nothing fails and prima is 0.
    const Caso casi[] = {{6, 6, 1}, {5, 5, 2}, {4, 4, 3}, {3, 3, 4}, {2, 2, 5}, {1, 1, 6}, {0, 0, 0}, {-1, 0, 0}};
    for (const Caso& c : casi) {
        const EsitoVerifica e = verifica(cond, rid, c.g);
        EXPECT_EQ(e.nonCoperte, c.nonCoperte) << c.g;
        EXPECT_EQ(e.prima, c.prima) << c.g;
    }
    // No reduced column covers nothing, even at 0 points.
    EXPECT_EQ(verifica(cond, {}, 0).nonCoperte, 6);
    EXPECT_EQ(verifica({}, rid, 3).nonCoperte, 0);
}

TEST(ContaNonCoperte, ComeLaForzaBruta)
{
    // The fixed seed makes a failing case come back on the next run.
    std::mt19937 rng(5);
    for (int caso = 0; caso < 20; ++caso) {
        const std::vector<Col> cond = casuale(rng, 10);
        std::vector<Col> rid = casuale(rng, 10);
        // Cuts the reduced set to 1 column in the first case, 2 in the second and so on; the min
        // keeps resize from adding empty columns.
        rid.resize(std::min<size_t>(rid.size(), 1 + caso));
        for (int g = 1; g <= 5; ++g)
            EXPECT_EQ(verifica(cond, rid, g).nonCoperte, scoperteForzaBruta(cond, rid, g)) << caso << " " << g;
    }
}

TEST(ControllaGaranzia, PuntiDelTesto)
{
    // Points count only with both "(n punti)" and "al 100%"; a 9 in the brackets or no brackets
    // gives 0.
    const std::pair<const char*, int> casi[] = {
        {"N-1 (4 punti), al 100%", 4},        {"N-2 (3 punti), al 100%", 3},
        {"N-3 (2 punti), al 100%", 2},        {"N-1 (4 punti), non al 100%", 0},
        {"N-1 (4 punti), non completato", 0}, {"Nessuna", 0},
        {"", 0},                              {" Sistema con riduzione a matrice con garanzia 3", 0},
        {"N-1 (9 punti), al 100%", 0},        {"N-1, al 100%", 0},
    };
    for (const auto& [t, g] : casi) EXPECT_EQ(GaranziaDichiarata(t), g) << t;
}

// The text follows the columns: kept while every conditioned column is covered, marked
// as not completed otherwise; no reduced column, no reduction.
TEST(ControllaGaranzia, TestoSecondoLeColonne)
{
    // Against {1, 2, 3, 4, 5} alone the overlaps are 5, 4 and 2, so the third column breaks 4 and
    // 3 points but not 2.
    const std::vector<Col> cond = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 7, 8, 9}};
    struct Caso {
        const char* nome;
        std::vector<Col> ridotte;
        const char* prima;
        const char* dopo;
    };
    const Caso casi[] = {
        {"coperte", {{1, 2, 3, 4, 5}, {1, 2, 7, 8, 9}}, "N-1 (4 punti), al 100%", "N-1 (4 punti), al 100%"},
        {"una scoperta", {{1, 2, 3, 4, 5}}, "N-1 (4 punti), al 100%", "N-1 (4 punti), non completato"},
        {"a 2 punti basta", {{1, 2, 3, 4, 5}}, "N-3 (2 punti), al 100%", "N-3 (2 punti), al 100%"},
        {"a 3 punti no", {{1, 2, 3, 4, 5}}, "N-2 (3 punti), al 100%", "N-2 (3 punti), non completato"},
        {"nessuna ridotta", {}, "N-1 (4 punti), al 100%", "Nessuna"},
        {"senza garanzia resta", {{1, 2, 3, 4, 5}}, "N-1 (4 punti), non al 100%", "N-1 (4 punti), non al 100%"},
        {"ortogonale resta", {{1, 2, 3, 4, 5}}, "N-1 (4 punti) ortogonale (x)", "N-1 (4 punti) ortogonale (x)"},
    };
    for (const Caso& c : casi) {
        Sistema s;
        s.inizializza();
        carica(s.ColonneCondizionate, cond);
        s.NumCondizionate = static_cast<int32_t>(cond.size());
        carica(s.ColonneRidotte, c.ridotte);
        s.TipoRiduzione = c.prima;
        // Set to true first, so that the false expected below can only come from
        // SistemaModificato.
        s.SistemaSalvato = true;
        SistemaModificato(s);
        EXPECT_EQ(s.TipoRiduzione, c.dopo) << c.nome;
        EXPECT_FALSE(s.SistemaSalvato) << c.nome;
    }
}
