// A development started after "Accetta" uses the committed settings.
#include "engine/sviluppo.h"
#include "supporto_condizioni.h"

namespace {

TEST(AccettaESviluppo, LoSviluppoUsaLeCondizioniCommesse)
{
    CartellaTemporanea cartella;
    const auto estratti = prova::riempiArchivio(60);
    Form3& f = prova::editorNuovo();
    const std::vector<int16_t> pronostico = {2, 5, 9, 13, 18, 22, 27, 31, 36, 40, 44, 49, 53};
    prova::impostaPronostico(pronostico);
    ImpostaCondizioniPronostico();
    f.show();
    // Fixed number 9, a sum from 90 to 160, at most 2 numbers in common with each
    // of the 5 latest draws; "Recupero" active but tolerating nothing.
    f.List1->item(2)->setCheckState(Qt::Checked);
    f.chkAttivo[0]->setChecked(true);
    f.txtSomma[0]->setText("90");
    f.txtSomma[1]->setText("160");
    f.chkAttivo[5]->setChecked(true);
    f.txtNcolonne->setText("5");
    f.Combo10->setCurrentIndex(2);
    f.chkAttivo[12]->setChecked(true);
    f.chkAttivo[13]->setChecked(true);
    ASSERT_TRUE(f.CliccaAccetta());
    ASSERT_FALSE(f.isVisible());

    const int64_t integrali = CalcolaColonneIntegrali(sistema);
    sistema.ColonneCondizionate.svuota();
    // The integral count is the most the conditions can leave, so the result array gets one slot
    // for each before the development runs.
    sistema.ColonneCondizionate.ridimensiona(static_cast<int32_t>(integrali));
    ProgressoMuto p;
    ASSERT_TRUE(SviluppaSistema(sistema, p).ok());

    // The same columns, counted here straight from the settings.
    std::vector<uint64_t> ultime;
    // The last five entries of the archive are the latest draws. It must hold at least five, or
    // the unsigned subtraction would wrap.
    for (size_t i = estratti.size() - 5; i < estratti.size(); ++i) {
        uint64_t m = 0;
        // Number x becomes bit x, so the numbers shared with a draw are counted with one AND and a
        // popcount.
        for (int16_t x : estratti[i]) m |= uint64_t{1} << x;
        ultime.push_back(m);
    }
    const int n = static_cast<int>(pronostico.size());
    int32_t attese = 0;
    // Strictly increasing indices visit each choice of 5 numbers out of 13 exactly once: C(13,5) =
    // 1287 columns.
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        const int16_t col[5] = {pronostico[size_t(a)], pronostico[size_t(b)], pronostico[size_t(c)],
                                                pronostico[size_t(d)], pronostico[size_t(e)]};
                        uint64_t m = 0;
                        int somma = 0;
                        for (int16_t x : col) {
                            m |= uint64_t{1} << x;
                            somma += x;
                        }
                        // The shift binds tighter than the AND, so the first term reads bit 9, the
                        // fixed number.
                        bool ok = (m >> 9 & 1) && somma >= 90 && somma <= 160;
                        for (uint64_t u : ultime) ok = ok && __builtin_popcountll(m & u) <= 2;
                        attese += ok;
                    }
    // The filter must keep some columns and drop others, or the equality below would prove little.
    ASSERT_GT(attese, 0);
    ASSERT_LT(attese, integrali);
    EXPECT_EQ(sistema.NumCondizionate, attese);
    // Columns and positions both count from 1. The limit of 2 numbers shared with a draw is
    // checked only through the total above, not column by column.
    for (int32_t k = 1; k <= sistema.NumCondizionate; ++k) {
        int somma = 0;
        bool nove = false;
        for (int pos = 1; pos <= 5; ++pos) {
            somma += sistema.ColonneCondizionate(pos, k);
            nove = nove || sistema.ColonneCondizionate(pos, k) == 9;
        }
        EXPECT_TRUE(nove);
        EXPECT_GE(somma, 90);
        EXPECT_LE(somma, 160);
    }
}

}  // namespace
