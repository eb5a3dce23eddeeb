// The shutdown closes the condition-check window left open.
#include <gtest/gtest.h>

#include "common/archivio.h"
#include "common/forms.h"
#include "conditions/form10.h"
#include "mainwindow/avvio.h"
#include "support/cartella_temporanea.h"

TEST(ChiusuraErroriSistema, ChiudiApplicazioneScaricaForm10)
{
    CartellaTemporanea cartella;
    Forms::get<Form10>();
    // Without this check the later EXPECT_FALSE on Form10 would also pass if get had never loaded
    // the window, and would prove nothing about ChiudiApplicazione.
    ASSERT_TRUE(Forms::loaded<Form10>());
    ChiudiApplicazione();
    EXPECT_FALSE(Forms::loaded<Form10>());
    EXPECT_FALSE(archivioAperto());
}
