/*
 * Checks the seeding of the random generator and the text form of signed numbers against fixed
 * expectations. The generator keeps its sequence and its clock hook in shared state, so the tests
 * reseed before comparing draws and set the hook back to null afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/casuale.h"
#include "core/con_segno.h"

TEST(Casuale, StessoSemeStessaSequenzaEValoriInIntervallo)
{
    casuale::Randomize(42u);
    std::vector<float> a;
    for (int i = 0; i < 1000; ++i) a.push_back(casuale::Rnd());
    casuale::Randomize(42u);
    std::set<float> distinti;
    for (int i = 0; i < 1000; ++i) {
        const float r = casuale::Rnd();
        EXPECT_EQ(r, a[static_cast<size_t>(i)]);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
        distinti.insert(r);
    }
    // A float has few enough distinct values that an occasional repeat in 1000 draws is tolerated.
    EXPECT_GT(distinti.size(), 990u);
}

TEST(Casuale, RandomizeLeggeLOrologioEContinuaLaSequenza)
{
    // With the clock fixed at 7, the call without a seed must start the same sequence as an
    // explicit seed of 7.
    casuale::orologio = [] { return 7u; };
    casuale::Randomize();
    const float primo = casuale::Rnd();
    casuale::Randomize(7u);
    EXPECT_EQ(casuale::Rnd(), primo);
    casuale::orologio = [] { return 8u; };
    casuale::Randomize();
    EXPECT_NE(casuale::Rnd(), primo);
    casuale::orologio = nullptr;
    // Without reseeding, two draws in a row differ (the sequence goes on).
    const float x = casuale::Rnd(), y = casuale::Rnd();
    EXPECT_NE(x, y);
}

TEST(ConSegno, Tabella)
{
    struct Caso { std::string atteso, ottenuto; };
    // A blank stands where the minus would go, and a fraction loses its leading zero. The
    // subtractions may leave a binary residue that the text must not show.
    const Caso casi[] = {
        {" 42", conSegno(42)},
        {"-3", conSegno(-3)},
        {" 0", conSegno(0)},
        {" 30.52", conSegno(30.62 - 0.1)},
        {" 5.93", conSegno(5.94 - 0.01)},
        {" .5", conSegno(0.5)},
        {"-.25", conSegno(-0.25)},
        {" 11.1", conSegno(11.1)},
        {" 0", conSegno(0.0)},
        {" 1E+20", conSegno(1e20)},
        {" 2", conSegno(Currency::daIntero(2))},
        {" 2.5", conSegno(Currency::daDecimillesimi(25000))},
        {" .05", conSegno(Currency::daDecimillesimi(500))},
        {"-1.0001", conSegno(Currency::daDecimillesimi(-10001))},
        {" 3478761", conSegno(int64_t{3478761})},
    };
    for (const auto& c : casi) EXPECT_EQ(c.ottenuto, c.atteso);
}
