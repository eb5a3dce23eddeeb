/*
 * Checks that n forecast numbers give C(n, 5) integral columns, hence 0 below five numbers and 252
 * for ten, and that NumNumeri becomes n.
 */
#include <gtest/gtest.h>

#include "engine/sistema.h"

TEST(Sistema, ColonneIntegrali)
{
    struct Caso { int n; int64_t atteso; };
    for (Caso c : {Caso{0, 0}, {4, 0}, {5, 1}, {6, 6}, {10, 252}, {55, 3478761}}) {
        Sistema s;
        s.inizializza();
        s.NumeriPronostico.ridimensiona(c.n);
        for (int i = 1; i <= c.n; ++i) s.NumeriPronostico(i) = static_cast<int16_t>(i);
        EXPECT_EQ(CalcolaColonneIntegrali(s), c.atteso) << c.n;
        EXPECT_EQ(s.NumNumeri, c.n);
    }
}
