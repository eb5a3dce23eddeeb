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
    std::mt19937 rng(5);
    for (int caso = 0; caso < 20; ++caso) {
        const std::vector<Col> cond = casuale(rng, 10);
        std::vector<Col> rid = casuale(rng, 10);
        rid.resize(std::min<size_t>(rid.size(), 1 + caso));
        for (int g = 1; g <= 5; ++g)
            EXPECT_EQ(verifica(cond, rid, g).nonCoperte, scoperteForzaBruta(cond, rid, g)) << caso << " " << g;
    }
}
