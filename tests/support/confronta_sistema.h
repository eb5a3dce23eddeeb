// Comparison of two systems in memory for the tests: the forecast, the three column
// sets and the condition tables that the conditions editor re-creates. Callers add the
// flags and tables that matter to them.
#pragma once

#include <gtest/gtest.h>

#include "engine/sistema.h"

inline void confrontaColonneECondizioni(const Sistema& a, const Sistema& b)
{
    EXPECT_TRUE(a.NumeriPronostico == b.NumeriPronostico);
    EXPECT_EQ(a.NumNumeri, b.NumNumeri);
    EXPECT_EQ(a.NumCondizionate, b.NumCondizionate);
    EXPECT_TRUE(a.ColonneCondizionate == b.ColonneCondizionate);
    EXPECT_TRUE(a.ColonneRidotte == b.ColonneRidotte);
    EXPECT_TRUE(a.ColonneAccorpate == b.ColonneAccorpate);
    EXPECT_TRUE(a.CondNumeriFissi == b.CondNumeriFissi);
    EXPECT_TRUE(a.CondColonneFiltroNumeri == b.CondColonneFiltroNumeri);
    EXPECT_TRUE(a.CondColonneFiltroPunti == b.CondColonneFiltroPunti);
    EXPECT_TRUE(a.CondSezioni == b.CondSezioni);
    EXPECT_TRUE(a.CondPosizioni == b.CondPosizioni);
    EXPECT_TRUE(a.CondSequelePD == b.CondSequelePD);
    EXPECT_TRUE(a.CondSequelePDPresenze == b.CondSequelePDPresenze);
    EXPECT_TRUE(a.CondConsecutivita == b.CondConsecutivita);
    EXPECT_TRUE(a.CondInterruzioni == b.CondInterruzioni);
    EXPECT_TRUE(a.CondSomma == b.CondSomma);
    EXPECT_TRUE(a.CondPariDispari == b.CondPariDispari);
    EXPECT_TRUE(a.CondDistanza == b.CondDistanza);
    EXPECT_TRUE(a.CondInterruzioniPD == b.CondInterruzioniPD);
    EXPECT_TRUE(a.CondGruppi == b.CondGruppi);
}
