// The whole metodo 4 run: the engine's first-fit pre-pass with the level's arguments,
// then the completion, as the reduction dialog starts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "completamento_riferimento.h"
#include "engine/completamento.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"

namespace {

using riferimento::Registro;
using riferimento::unisci;

// Fills the conditioned set with every 5-number column from 1..n in lexicographic order, so n = 13
// gives 1287 columns, n = 12 gives 792 and n = 8 gives 56. The array entries are themselves the
// loop counters: each starts one above the entry before it, so no column repeats a number, and a
// start too high for n just leaves the inner loops empty.
void integrale(Sistema& s, int n)
{
    s.inizializza();
    s.ColonneCondizionate.svuota();
    int16_t c[5];
    for (c[0] = 1; c[0] <= n; ++c[0])
        for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= n; ++c[1])
            for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= n; ++c[2])
                for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= n; ++c[3])
                    for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= n; ++c[4]) s.ColonneCondizionate.aggiungi(c, 5);
    // Appending goes to the set alone, so the count is brought in line here; the tests pass it to
    // ContaNonCoperte and work out the expected bar length from it.
    s.NumCondizionate = s.ColonneCondizionate.colonne();
}

const LivelloCompressione Livelli[] = {LivelloCompressione::Minima, LivelloCompressione::Media,
                                       LivelloCompressione::Massima, LivelloCompressione::Ultra};

}  // namespace

TEST(Metodo4, PrepassaggioPoiCompletamentoComeIlRiferimento)
{
    for (const int g : {2, 3, 4})
        for (const LivelloCompressione l : Livelli) {
            SCOPED_TRACE(unisci("g ", std::to_string(g), ", livello ", std::to_string(static_cast<int>(l))));
            Sistema s;
            integrale(s, 13);
            // A label that no check expects: the final comparison can then pass only if the run
            // wrote its own.
            s.TipoRiduzione = "Nessuna";
            Registro p;
            ASSERT_TRUE(RiduzioneMetodo4(s, g, l, p).ok());

            // The same by hand: the pre-pass with the level's arguments, then the reference.
            const PrepassaggioMetodo4 pp = ParametriPrepassaggio(g, l);
            EXPECT_EQ(s.Garanzia100, pp.garanzia100);
            EXPECT_EQ(s.FinestraCompressione, pp.finestra);
            Sistema r;
            integrale(r, 13);
            // RiduciSistema receives just the points and the method, so the guarantee flag and the
            // window have to be in the system before the call.
            r.Garanzia100 = pp.garanzia100;
            r.FinestraCompressione = pp.finestra;
            r.TipoRiduzione = TestoGaranzia100(g);
            ProgressoMuto muto;
            ASSERT_TRUE(RiduciSistema(r, pp.punti, pp.metodo, muto).ok());
            const bool ultra = l == LivelloCompressione::Ultra;
            ASSERT_TRUE((ultra ? riferimento::riferimentoUltra(r, g, muto) : riferimento::riferimentoTreFasi(r, g, muto)).ok());

            EXPECT_TRUE(s.ColonneRidotte == r.ColonneRidotte);
            EXPECT_EQ(s.TipoRiduzione, TestoGaranzia100(g));
            // Matching the reference would not reveal a column that both runs left uncovered, so
            // coverage is counted separately.
            EXPECT_EQ(ContaNonCoperte(s.ColonneCondizionate, s.NumCondizionate, s.ColonneRidotte, g).nonCoperte, 0);

            // Progress: the three-phase levels announce phase 1 with the pre-pass's bar;
            // "Ultra" stays silent until its own phase 1.
            ASSERT_FALSE(p.eventi.empty());
            if (ultra) {
                EXPECT_EQ(p.eventi.front()[0], 'A');
                const auto f = std::find_if(p.eventi.begin(), p.eventi.end(), [](const std::string& e) { return e[0] == 'F'; });
                ASSERT_NE(f, p.eventi.end());
                EXPECT_EQ(*f, unisci("F", TestoFase1di2));
            } else {
                const int64_t n = s.NumCondizionate;
                // "Massima" announces twice the column count, 2574 instead of 1287 here. Unlike
                // the later phases, the bar length comes before the phase label.
                EXPECT_EQ(p.eventi[0], unisci("M", std::to_string(l == LivelloCompressione::Massima ? 2 * n : n)));
                EXPECT_EQ(p.eventi[1], unisci("F", TestoFase1di3));
            }
        }
}

// A limit of 0 stops at the first progress report, still inside the pre-pass. The label then keeps
// its 100% text with no reduced columns, while a stop during the completion changes it to "non
// completato".
TEST(Metodo4, FermataNelPrepassaggioLasciaZeroRidotteAl100)
{
    for (const LivelloCompressione l : Livelli) {
        Sistema s;
        integrale(s, 12);
        Registro p(0);
        EXPECT_EQ(RiduzioneMetodo4(s, 3, l, p).esito, Esito::Interrotto);
        EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(s.TipoRiduzione, "N-2 (3 punti), al 100%");
        EXPECT_TRUE(s.Interrompi);
    }
}

TEST(Metodo4, FermataNelCompletamentoNonCompletato)
{
    for (const LivelloCompressione l : Livelli) {
        Sistema s;
        integrale(s, 12);
        // Count the pre-pass's reports first, then stop at the first report after them.
        Registro conta;
        ASSERT_TRUE(RiduzioneMetodo4(s, 4, l, conta).ok());
        const auto primaFase = std::find_if(conta.eventi.begin(), conta.eventi.end(), [](const std::string& e) {
            return e == unisci("F", TestoFase2di3) || e == unisci("F", TestoFase1di2);
        });
        // A pre-pass that covered everything would never open phase 2 of 3, leaving no stop point
        // to test.
        ASSERT_NE(primaFase, conta.eventi.end());
        // Only 'A' events count towards the limit. With k of them before the completion,
        // Registro(k) lets those pass and stops at the next one; this relies on both runs
        // reporting identically.
        const int64_t primaDelCompletamento =
            std::count_if(conta.eventi.begin(), primaFase, [](const std::string& e) { return e[0] == 'A'; });

        Sistema t;
        integrale(t, 12);
        Registro p(primaDelCompletamento);
        EXPECT_EQ(RiduzioneMetodo4(t, 4, l, p).esito, Esito::Interrotto);
        // The columns kept by the pre-pass survive the stop.
        EXPECT_GT(t.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(t.TipoRiduzione, "N-1 (4 punti), non completato");
    }
}

// One value on each side of the accepted 2 to 4, through two entry points; both refusals must
// leave the reduced set empty.
TEST(Metodo4, GaranziaFuoriDaiLimitiRifiutata)
{
    Sistema s;
    integrale(s, 8);
    ProgressoMuto p;
    EXPECT_EQ(RiduzioneCompressa2(s, 5, p).esito, Esito::Fallito);
    EXPECT_EQ(RiduzioneMetodo4(s, 1, LivelloCompressione::Media, p).esito, Esito::Fallito);
    EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
}
