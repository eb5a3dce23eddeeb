// Win percentages and minimum guarantee: the worked examples, the edge cases and the
// fast tallies against the literal computation.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "engine/percentuali.h"
#include "percentuali_riferimento.h"
#include "supporto_colonne.h"

using namespace test_colonne;

namespace {

// Every report, in order: the maximum as (-1, max, 0), the others as they came.
class ProgressoTracciato : public Progresso {
public:
    // With 0 the run is not stopped; with n it is stopped at the n-th call of avanza. The maximum
    // is recorded but not counted, so rapporti then holds n + 1 entries.
    explicit ProgressoTracciato(int fermaAl = 0) : fermaAl_(fermaAl) {}
    void massimo(int64_t m) override { rapporti.emplace_back(-1, m, 0); }
    bool avanza(int64_t valore, int64_t esaminate, int64_t accettate) override
    {
        rapporti.emplace_back(valore, esaminate, accettate);
        // The report is stored before the answer, so the one that stops the run is the last in the
        // list.
        return fermaAl_ == 0 || ++avanzamenti_ != fermaAl_;
    }
    std::vector<std::tuple<int64_t, int64_t, int64_t>> rapporti;

private:
    int fermaAl_;
    int avanzamenti_ = 0;
};

// Copies the numbers as they are, without sorting or checking them, so tests can store repeated,
// zero or unordered numbers on purpose.
void impostaRidotte(Sistema& s, const std::vector<Colonna>& colonne)
{
    s.ColonneRidotte.svuota();
    for (const auto& c : colonne) {
        int16_t v[5];
        for (int i = 0; i < 5; ++i) v[i] = static_cast<int16_t>(c[static_cast<size_t>(i)]);
        s.ColonneRidotte.aggiungi(v, 5);
    }
}

// The conditioned and reduced columns are given independently: the conditioned ones act as the
// draws to score, and the reduced ones need not be among them.
Sistema sistemaDi(const std::vector<int>& pronostico, const std::vector<Colonna>& condizionate,
                  const std::vector<Colonna>& ridotte)
{
    Sistema s;
    impostaPronostico(s, pronostico);
    CalcolaColonneIntegrali(s);
    impostaCondizionate(s, condizionate);
    impostaRidotte(s, ridotte);
    return s;
}

// The labels of one category: least, greatest, percentage.
struct Riga {
    std::string minimo, massimo, perc;
};
Riga sinistra(const ValoriPercentuali& v, int k)  // k = 5..2
{
    // The three labels share an index here: 5 points are at 1 and 2 points at 4.
    const size_t i = static_cast<size_t>(6 - k);
    return {v.lblPuntiMin[i], v.lblPuntiMax[i], v.lblPerc[i]};
}
Riga destra(const ValoriPercentuali& v, int k)  // k = 4..2
{
    // The least value sits two places before the other two labels: for quartets it is at 5 and the
    // rest at 7, for pairs at 7 and the rest at 9. Index 7 thus serves quartets in two arrays and
    // pairs in the third.
    return {v.lblPuntiMin[static_cast<size_t>(9 - k)], v.lblPuntiMax[static_cast<size_t>(11 - k)],
            v.lblPerc[static_cast<size_t>(11 - k)]};
}
void atteso(const Riga& r, const char* mn, const char* mx, const char* pc)
{
    EXPECT_EQ(r.minimo, mn);
    EXPECT_EQ(r.massimo, mx);
    EXPECT_EQ(r.perc, pc);
}

void stessiValori(const ValoriPercentuali& a, const ValoriPercentuali& b)
{
    EXPECT_EQ(a.lblPuntiMin, b.lblPuntiMin);
    EXPECT_EQ(a.lblPuntiMax, b.lblPuntiMax);
    EXPECT_EQ(a.lblPerc, b.lblPerc);
    EXPECT_EQ(a.lblGaranzia, b.lblGaranzia);
    // Only the outcome is compared, so a different wording of the description does not count as a
    // difference.
    EXPECT_EQ(a.risultato.esito, b.risultato.esito);
}

// Every draw and every subset meets the same counts (least = greatest, 100,00 each):
// left frame 5..2 points, right frame 4..2 numbers; the guarantee is 1/5.
void coperturaUniforme(const ValoriPercentuali& v, std::array<const char*, 4> sx, std::array<const char*, 3> dx)
{
    // The arrays start from the highest category: sx[0] is 5 points and dx[0] is quartets.
    for (int k = 5; k >= 2; --k) atteso(sinistra(v, k), sx[static_cast<size_t>(5 - k)], sx[static_cast<size_t>(5 - k)], "100,00");
    for (int k = 4; k >= 2; --k) atteso(destra(v, k), dx[static_cast<size_t>(4 - k)], dx[static_cast<size_t>(4 - k)], "100,00");
    EXPECT_EQ(v.lblGaranzia, "Garanzia minima:  1/5");
}

bool tuttiIniziali(const ValoriPercentuali& v)
{
    // A default-built object supplies the starting labels, so this also holds for a run that gave
    // up before publishing any. The outcome is left out because it tells how the run ended.
    const ValoriPercentuali iniziali;
    return v.lblPuntiMin == iniziali.lblPuntiMin && v.lblPuntiMax == iniziali.lblPuntiMax &&
           v.lblPerc == iniziali.lblPerc && v.lblGaranzia == GaranziaNessuna;
}

}  // namespace

TEST(Percentuali, EtichetteIniziali)
{
    const ValoriPercentuali v;
    for (int i = 0; i < 10; ++i) {
        const size_t u = static_cast<size_t>(i);
        // Least values use indexes 1 to 7, the other two arrays 1 to 4 and 7 to 9. The remaining
        // entries are empty strings rather than "0", as they belong to no category.
        EXPECT_EQ(v.lblPuntiMin[u], i >= 1 && i <= 7 ? "0" : "") << i;
        const bool c = (i >= 1 && i <= 4) || (i >= 7 && i <= 9);
        EXPECT_EQ(v.lblPuntiMax[u], c ? "0" : "") << i;
        EXPECT_EQ(v.lblPerc[u], c ? "0" : "") << i;
    }
    EXPECT_EQ(v.lblGaranzia, "Garanzia di vincita:  nessuna");
}

TEST(Percentuali, EsempioUnaRidotta)
{
    Sistema s = sistemaDi(daUnoA(6), integrale(daUnoA(6)), {{1, 2, 3, 4, 5}});
    ProgressoTracciato p;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    ASSERT_TRUE(v.risultato.ok());
    ASSERT_EQ(p.rapporti.size(), 1u);
    // Six draws, then the 15 quartets, 20 triplets and 15 pairs of six numbers: 6 + 15 + 20 + 15 =
    // 56.
    EXPECT_EQ(std::get<1>(p.rapporti[0]), 56);
    // One draw of six equals the reduced column, 16,67, and the other five share four numbers with
    // it. Percentages are cumulative: a draw with 4 or 5 points also counts for 3 and 2, which
    // read 100,00 although no column scores exactly that.
    atteso(sinistra(v, 5), "0", "1", "16,67");
    atteso(sinistra(v, 4), "1", "1", "100,00");
    atteso(sinistra(v, 3), "0", "0", "100,00");
    atteso(sinistra(v, 2), "0", "0", "100,00");
    EXPECT_EQ(v.lblGaranzia, "Garanzia minima:  1/4");
    // The reduced column holds 5 of the 15 quartets, 10 of the 20 triplets and 10 of the 15 pairs.
    atteso(destra(v, 4), "0", "1", "33,33");
    atteso(destra(v, 3), "0", "1", "50,00");
    atteso(destra(v, 2), "0", "1", "66,67");
    EXPECT_EQ(s.NumCondizionate, 6);
    EXPECT_FALSE(s.Interrompi);
}

TEST(Percentuali, EsempioRidotteUgualiAlleCondizionate)
{
    Sistema s = sistemaDi(daUnoA(6), integrale(daUnoA(6)), integrale(daUnoA(6)));
    ProgressoMuto p;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    ASSERT_TRUE(v.risultato.ok());
    // Each draw meets itself once and the five other columns at 4 points. With six numbers, a
    // quartet lies in 2 columns, a triplet in C(3,2) = 3 and a pair in C(4,3) = 4.
    coperturaUniforme(v, {"1", "5", "0", "0"}, {"2", "3", "4"});
}

TEST(Percentuali, DrawSenzaDueNumeriInComuneLasciaNessuna)
{
    // The draw 6 7 8 9 10 shares one number at most with the reduced column.
    Sistema s = sistemaDi(daUnoA(10), {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, {{1, 2, 3, 4, 6}});
    ProgressoMuto p;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    ASSERT_TRUE(v.risultato.ok());
    // The guarantee follows the worst draw. The first one shares four numbers with the reduced
    // column, but the second shares only the 6, below the two points needed for a category.
    EXPECT_EQ(v.lblGaranzia, GaranziaNessuna);
    for (int k = 5; k >= 2; --k) EXPECT_EQ(sinistra(v, k).minimo, "0") << k;
    // One draw of two reaches 4 points, and by accumulation the same half is shown at 2 points,
    // where no column scores exactly 2.
    atteso(sinistra(v, 4), "0", "1", "50,00");
    atteso(sinistra(v, 2), "0", "0", "50,00");
}

TEST(Percentuali, SviluppoNonAggiornatoSaltaLaPrimaFase)
{
    Sistema s = sistemaDi(daUnoA(6), integrale(daUnoA(6)), {{1, 2, 3, 4, 5}});
    s.SviluppoNonAggiornato = true;
    ProgressoTracciato p;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    ASSERT_TRUE(v.risultato.ok());
    // The maximum still includes the six draws although their phase is skipped: 6 + 50 = 56.
    EXPECT_EQ(std::get<1>(p.rapporti.at(0)), 56);
    // The left frame keeps its starting zeros, while the right one, which needs only forecast and
    // reduced columns, matches EsempioUnaRidotta.
    for (int k = 5; k >= 2; --k) atteso(sinistra(v, k), "0", "0", "0");
    EXPECT_EQ(v.lblGaranzia, GaranziaNessuna);
    atteso(destra(v, 4), "0", "1", "33,33");
    atteso(destra(v, 2), "0", "1", "66,67");
    // The calculation leaves the flag up; it does not bring the development up to date.
    EXPECT_TRUE(s.SviluppoNonAggiornato);
}

TEST(Percentuali, PronosticoDiCinque)
{
    // The sections hold 5, 10 and 10 subsets: 1 of 5 quartets, 4 of 10 triplets and 6
    // of 10 pairs lie in 1 2 3 4 6.
    Sistema s = sistemaDi(daUnoA(5), {{1, 2, 3, 4, 5}}, {{1, 2, 3, 4, 6}});
    ProgressoTracciato p;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    ASSERT_TRUE(v.risultato.ok());
    // One draw plus 5 + 10 + 10 subsets.
    EXPECT_EQ(std::get<1>(p.rapporti.at(0)), 26);
    atteso(destra(v, 4), "0", "1", "20,00");
    atteso(destra(v, 3), "0", "1", "40,00");
    atteso(destra(v, 2), "0", "1", "60,00");
    // State left by the last section: ten pairs examined, the last being 4 5. With a forecast of 1
    // to 5 the positions in the forecast and the numbers themselves coincide.
    EXPECT_EQ(s.NumEsaminate, 10);
    EXPECT_EQ(s.IndiceSviluppo1, 4);
    EXPECT_EQ(s.IndiceSviluppo2, 5);
    EXPECT_EQ(s.ColonnaCorrente[1], 4);
    EXPECT_EQ(s.ColonnaCorrente[2], 5);
}

TEST(Percentuali, CombinazioniMassime)
{
    Sistema s;
    impostaPronostico(s, daUnoA(5));
    EXPECT_EQ(CalcolaCombinazioniMassime(s, 6), 0);
    EXPECT_EQ(CalcolaCombinazioniMassime(s, 5), 1);
    EXPECT_EQ(CalcolaCombinazioniMassime(s, 2), 10);
    // Sizes outside 2 to 6 give 0 even where a count exists: five numbers have five subsets of
    // one, yet 1 gives 0.
    for (int n : {-1, 0, 1, 7}) EXPECT_EQ(CalcolaCombinazioniMassime(s, n), 0) << n;
    impostaPronostico(s, daUnoA(55));
    // 3,478,761 + 341,055 + 26,235 + 1,485: the most that draws and subsets can add up to with all
    // 55 numbers.
    EXPECT_EQ(CalcolaCombinazioniMassime(s, 5) + CalcolaCombinazioniMassime(s, 4) + CalcolaCombinazioniMassime(s, 3) +
                  CalcolaCombinazioniMassime(s, 2),
              3847536);
    EXPECT_EQ(CalcolaCombinazioniMassime(s, 6), 28989675);
}

TEST(Percentuali, UgualeAlRiferimentoSuSistemiCasuali)
{
    std::mt19937 rng(20261217);
    for (int caso = 0; caso < 12; ++caso) {
        const int n = 8 + caso % 7;
        // A forecast of n numbers spread over 1..55.
        std::vector<int> tutti = daUnoA(55);
        std::shuffle(tutti.begin(), tutti.end(), rng);
        std::vector<int> pronostico(tutti.begin(), tutti.begin() + n);
        std::sort(pronostico.begin(), pronostico.end());
        std::vector<Colonna> cond;
        for (const auto& c : casuali(rng, n, 0.7)) {
            Colonna m{};
            // The columns are drawn over 1 to n and each number is used as a position in the
            // forecast: with a forecast starting 4, 9, 17, the number 3 becomes 17.
            for (size_t i = 0; i < 5; ++i) m[i] = pronostico[static_cast<size_t>(c[i] - 1)];
            cond.push_back(m);
        }
        // Reduced: some conditioned columns, a column with numbers outside the forecast,
        // a repeated column and one irregular column (a repeat, a zero or disorder).
        std::vector<Colonna> rid;
        std::bernoulli_distribution tieni(0.15);
        for (const auto& c : cond)
            if (tieni(rng)) rid.push_back(c);
        // The forecast is sorted and has at least eight numbers, so its second one is at most 49
        // and cannot repeat 52, 53 or 54.
        rid.push_back({pronostico[0], pronostico[1], 52, 53, 54});
        rid.push_back(cond.front());
        const Colonna irregolari[] = {{pronostico[2], pronostico[2], pronostico[3], pronostico[4], pronostico[5]},
                                      {0, pronostico[1], pronostico[2], pronostico[3], pronostico[4]},
                                      {pronostico[4], pronostico[1], pronostico[2], pronostico[3], pronostico[0]}};
        // Cycles through the three kinds of irregularity, so each appears in four of the twelve
        // cases.
        rid.push_back(irregolari[caso % 3]);
        Sistema s = sistemaDi(pronostico, cond, rid);
        // One case compares the two computations with the first phase skipped.
        s.SviluppoNonAggiornato = caso == 5;
        // A complete run, then stops at the first, a middle and the last report.
        ProgressoTracciato prova;
        // Run on a copy, because the calculation writes to the system and s must stay unused for
        // the comparisons that follow.
        Sistema copia = s;
        const ValoriPercentuali veloce = CalcolaPercentualiVincita(copia, prova);
        // The entry for the maximum is not a report that can stop the run, hence the minus one.
        const int rapporti = static_cast<int>(prova.rapporti.size()) - 1;
        // 0 is the complete run. With 7 reports the stops fall at 1, 4 and 7.
        for (int ferma : {0, 1, rapporti / 2 + 1, rapporti}) {
            SCOPED_TRACE(testing::Message() << "caso " << caso << " n " << n << " ferma " << ferma);
            Sistema a = s, b = s;
            ProgressoTracciato pa(ferma), pb(ferma);
            const ValoriPercentuali va = CalcolaPercentualiVincita(a, pa);
            const ValoriPercentuali vb = riferimento_percentuali::calcola(b, pb);
            stessiValori(va, vb);
            EXPECT_EQ(pa.rapporti, pb.rapporti);
            // If the run gives fewer reports than ferma, the stop is not reached and the flag must
            // stay down.
            EXPECT_EQ(a.Interrompi, ferma != 0 && ferma <= rapporti);
            EXPECT_EQ(a.NumCondizionate, static_cast<int32_t>(cond.size()));
        }
        ProgressoMuto muto;
        stessiValori(veloce, riferimento_percentuali::calcola(s, muto));
    }
}

TEST(Percentuali, DrawIrregolareContatoPosizionePerPosizione)
{
    // A conditioned column with a repeated number flags four numbers.
    Sistema s = sistemaDi(daUnoA(8), {{1, 1, 2, 3, 4}, {1, 2, 3, 4, 5}}, {{1, 2, 3, 4, 8}, {2, 3, 4, 6, 7}});
    ProgressoMuto p, q;
    // Each computation gets its own system and progress object: both write to them, and the order
    // in which the two arguments below are evaluated is not fixed.
    Sistema r = s;
    stessiValori(CalcolaPercentualiVincita(s, p), riferimento_percentuali::calcola(r, q));
}

TEST(Percentuali, PronosticoIrregolareContatoSottoinsiemePerSottoinsieme)
{
    // A forecast out of order and with a repeat: its subsets are scored one by one.
    Sistema s = sistemaDi({3, 1, 2, 5, 4, 4, 7}, integrale({1, 2, 3, 4, 5, 7}),
                          {{1, 2, 3, 4, 5}, {2, 3, 4, 5, 7}, {1, 1, 4, 5, 7}});
    ProgressoMuto p, q;
    Sistema r = s;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    stessiValori(v, riferimento_percentuali::calcola(r, q));
    // Index 9 is the percentage of pairs. The columns hold all fifteen pairs of the different
    // numbers 1 2 3 4 5 7, but the forecast has 4 twice and so also gives the pair 4 4, which no
    // column holds.
    EXPECT_NE(v.lblPerc[9], "100,00");
}

TEST(Percentuali, ArrestoNellaPrimaFase)
{
    Sistema s = sistemaDi(daUnoA(12), integrale(daUnoA(12)), {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    ProgressoTracciato p(1);
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    EXPECT_EQ(v.risultato.esito, Esito::Interrotto);
    // The 500 draws already scored are discarded: the left frame is published only when its phase
    // is complete.
    EXPECT_TRUE(tuttiIniziali(v));
    EXPECT_TRUE(s.Interrompi);
    EXPECT_EQ(s.NumCondizionate, 792);
    ASSERT_EQ(p.rapporti.size(), 2u);
    // 792 draws give a single report, at 500; the entry before it is the maximum.
    EXPECT_EQ(p.rapporti[1], std::make_tuple(int64_t{500}, int64_t{500}, int64_t{0}));
}

TEST(Percentuali, ArrestoNellaSecondaFaseTieneLeSezioniFinite)
{
    // N = 14: 2002 draws (four reports), then 1001 quartets; the stop comes at the first
    // report of the quartets.
    Sistema s = sistemaDi(daUnoA(14), integrale(daUnoA(14)), {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    ProgressoTracciato p(5);
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    EXPECT_EQ(v.risultato.esito, Esito::Interrotto);
    // The bar goes on from the 2000 of the first phase, while the examined count starts again with
    // the section: 2000 + 500.
    EXPECT_EQ(std::get<0>(p.rapporti.back()), 2500);
    EXPECT_EQ(std::get<1>(p.rapporti.back()), 500);
    // The copy is taken after the stop, so it carries Interrompi already up. The new run must
    // still get through the first phase for the comparison to hold.
    Sistema completo = s;
    ProgressoMuto muto;
    const ValoriPercentuali tutto = CalcolaPercentualiVincita(completo, muto);
    for (int k = 5; k >= 2; --k) {
        EXPECT_EQ(sinistra(v, k).minimo, sinistra(tutto, k).minimo);
        EXPECT_EQ(sinistra(v, k).massimo, sinistra(tutto, k).massimo);
        EXPECT_EQ(sinistra(v, k).perc, sinistra(tutto, k).perc);
    }
    // Each column has one draw equal to it and 5 x 9 = 45 with four numbers in common. The two
    // columns share no number, so no draw is counted twice: 2 x 46 = 92.
    EXPECT_EQ(sinistra(v, 4).perc, "4,60");  // 92 of 2002 draws share 4 or 5 with a column
    // The stopped section publishes nothing, and the pairs were not reached.
    atteso(destra(v, 4), "0", "0", "0");
    atteso(destra(v, 2), "0", "0", "0");
    EXPECT_EQ(s.NumCondizionate, 2002);
    EXPECT_TRUE(s.Interrompi);
}

TEST(Percentuali, ValoriDellaBarra)
{
    Sistema s = sistemaDi(daUnoA(14), integrale(daUnoA(14)), {{1, 2, 3, 4, 5}});
    ProgressoTracciato p;
    ASSERT_TRUE(CalcolaPercentualiVincita(s, p).risultato.ok());
    // 2002 + 1001 + 364 + 91 = 3458; phase 1 leaves 2000, phase 2 adds 500 twice.
    std::vector<int64_t> valori;
    for (const auto& r : p.rapporti) valori.push_back(std::get<0>(r));
    // The 364 triplets and 91 pairs do not reach 500 and send no report, so the bar ends at 3000
    // and not at the maximum of 3458.
    EXPECT_EQ(valori, (std::vector<int64_t>{-1, 500, 1000, 1500, 2000, 2500, 3000}));
    EXPECT_EQ(std::get<1>(p.rapporti[0]), 3458);
}

TEST(Percentuali, TabellaDiTuttiIRanghiConMoltiRidotti)
{
    // 658,008 reduced columns take the direct table of the equal columns; every draw
    // of the forecast then meets 1 equal column, 5 x 35 at 4 points, 10 x C(35,2) at 3
    // and 10 x C(35,3) at 2.
    Sistema s;
    impostaPronostico(s, daUnoA(40));
    CalcolaColonneIntegrali(s);
    const auto tutte = integrale(daUnoA(40));
    impostaRidotte(s, tutte);
    // Since each draw meets the same counts, 600 of them give the same labels as all 658,008 and
    // keep the first phase short.
    std::vector<Colonna> cond(tutte.begin(), tutte.begin() + 600);
    impostaCondizionate(s, cond);
    ProgressoMuto p;
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p);
    ASSERT_TRUE(v.risultato.ok());
    // On the right, a quartet lies in 40 - 4 = 36 columns, a triplet in C(37,2) = 666 and a pair
    // in C(38,3) = 8436.
    coperturaUniforme(v, {"1", "175", "5950", "65450"}, {"36", "666", "8436"});
}

TEST(Percentuali, MemoriaEsaurita)
{
    Sistema s = sistemaDi(daUnoA(8), integrale(daUnoA(8)), {{1, 2, 3, 4, 5}});
    ProgressoMuto p;
    OpzioniPercentuali o;
    o.limiteMemoria = 100000;  // less than the table of quartets
    const ValoriPercentuali v = CalcolaPercentualiVincita(s, p, o);
    EXPECT_EQ(v.risultato.esito, Esito::MemoriaEsaurita);
    EXPECT_EQ(v.risultato.descrizione, "Memoria esaurita.");
    EXPECT_TRUE(tuttiIniziali(v));
    // Running out of memory leaves the conditioned columns in place, so the same system can be
    // used again below with a higher limit.
    EXPECT_EQ(s.NumCondizionate, 56);
    o.limiteMemoria = 4000000;
    EXPECT_TRUE(CalcolaPercentualiVincita(s, p, o).risultato.ok());
}

TEST(Percentuali, SenzaColonneDaMisurare)
{
    Sistema s = sistemaDi(daUnoA(6), integrale(daUnoA(6)), {});
    ProgressoMuto p;
    // Without reduced columns there is nothing to score the draws against, and the run fails
    // instead of showing zeros.
    EXPECT_EQ(CalcolaPercentualiVincita(s, p).risultato.esito, Esito::Fallito);
    s = sistemaDi(daUnoA(6), {}, {{1, 2, 3, 4, 5}});
    EXPECT_EQ(CalcolaPercentualiVincita(s, p).risultato.esito, Esito::Fallito);
    s = sistemaDi(daUnoA(6), integrale(daUnoA(6)), {{1, 2, 3, 4, 5}});
    // The table holds six columns, so a count of 7 must be refused before the seventh is read.
    s.NumCondizionate = 7;  // beyond the table
    EXPECT_EQ(CalcolaPercentualiVincita(s, p).risultato.esito, Esito::Fallito);
}
