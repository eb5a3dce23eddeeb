/*
 * Checks the numbering of number subsets: ranks are distinct and below the binomial count, and
 * array and bit mask forms agree.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/combinatoria.h"

TEST(Combinatoria, RanghiDenseEUnici)
{
    // Every 3-subset of 1..12 gets a distinct rank below C(12,3).
    std::set<int64_t> visti;
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b)
            for (int c = b + 1; c <= 12; ++c) {
                const int v[3] = {a, b, c};
                const int64_t r = comb::rango(v, 3);
                EXPECT_LT(r, comb::binomiale(12, 3));
                // In the mask, number v is bit v.
                EXPECT_EQ(r, comb::rangoMaschera((1ull << a) | (1ull << b) | (1ull << c)));
                visti.insert(r);
            }
    // 220 distinct ranks below 220 leave no gaps, provided none is negative.
    EXPECT_EQ(static_cast<int64_t>(visti.size()), comb::binomiale(12, 3));
    const int ultimo[4] = {52, 53, 54, 55};
    EXPECT_EQ(comb::rango(ultimo, 4), comb::binomiale(55, 4) - 1);
}

TEST(Combinatoria, SottoinsiemiDiUnaColonna)
{
    const int a[5] = {3, 7, 12, 25, 40};
    // g = 0 yields one rank, the empty subset's.
    for (int g = 0; g <= 5; ++g) {
        std::set<int64_t> r;
        comb::perOgniSottoinsieme(a, g, [&](int64_t x) { r.insert(x); });
        EXPECT_EQ(static_cast<int64_t>(r.size()), comb::binomiale(5, g)) << g;
    }
}
