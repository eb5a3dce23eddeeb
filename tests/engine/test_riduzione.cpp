#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/riduzione.h"
#include "engine/riduzione_finestre.h"
#include "riduzione_supporto.h"

using namespace prova;

namespace {

struct Corsa {
    Risultato esito;
    std::vector<Col> ridotte;
    std::vector<Chiamata> registro;
};

Corsa riduci(const std::vector<Col>& cond, int g, int metodo, bool g100, int w, ProgressoRegistrato* pr = nullptr)
{
    Sistema s;
    caricaCondizionate(s, cond);
    s.Garanzia100 = g100;
    s.FinestraCompressione = static_cast<int16_t>(w);
    ProgressoRegistrato proprio;
    ProgressoRegistrato& p = pr ? *pr : proprio;
    Corsa r;
    r.esito = RiduciSistema(s, g, metodo, p);
    r.ridotte = leggi(s.ColonneRidotte);
    r.registro = p.registro;
    if (r.esito.esito == Esito::Interrotto) {
        EXPECT_TRUE(s.Interrompi);
    }
    return r;
}

std::vector<Col> integraleDi(int n) { return integrale(primiNumeri(n)); }

}  // namespace

// The kept lists and the progress reports equal those of the plain first-fit, for
// every method, both guarantee states, points 0..4 and several windows.
TEST(RiduciSistema, UgualeAlPrimoAdattamentoSemplice)
{
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> dimensione(9, 14);
    int casi = 0;
    for (int metodo = 0; metodo <= 3; ++metodo)
        for (bool g100 : {true, false})
            for (int g = 0; g <= 4; ++g)
                for (int w : {1, 2, 5, 19}) {
                    const std::vector<Col> cond = casuale(rng, dimensione(rng));
                    const Riferimento rif = riduzioneRiferimento(cond, g, metodo, g100, w);
                    const Corsa c = riduci(cond, g, metodo, g100, w);
                    ASSERT_TRUE(c.esito.ok()) << c.esito.descrizione;
                    ASSERT_EQ(c.ridotte, rif.tenute)
                        << "metodo " << metodo << " g100 " << g100 << " g " << g << " W " << w;
                    ASSERT_EQ(c.registro, rif.registro)
                        << "metodo " << metodo << " g100 " << g100 << " g " << g << " W " << w;
                    ++casi;

                    // The guarantees, proved by brute force over all pairs.
                    if (g100 && metodo == 1) {
                        EXPECT_EQ(scoperteForzaBruta(cond, c.ridotte, g + 1), 0);
                    } else if (g100 && metodo != 3) {
                        EXPECT_EQ(scoperteForzaBruta(cond, c.ridotte, g), 0);
                    }
                    if (!g100) {
                        // Compressed: survivors keep their first-pass order, the first is
                        // conditioned column 1, no later column shares g with an earlier one.
                        EXPECT_EQ(c.ridotte.front(), cond.front());
                        size_t k = 0;
                        for (const Col& x : rif.primaPassata)
                            if (k < c.ridotte.size() && x == c.ridotte[k]) ++k;
                        EXPECT_EQ(k, c.ridotte.size());
                        for (size_t a = 0; a < c.ridotte.size(); ++a)
                            for (size_t b = a + 1; b < c.ridotte.size(); ++b)
                                ASSERT_LT(std::popcount(bit(c.ridotte[a]) & bit(c.ridotte[b])), std::max(g, 1));
                    }
                }
    EXPECT_EQ(casi, 160);
}

// Whole-integral sets large enough for several progress reports in every pass.
TEST(RiduciSistema, UgualeAlRiferimentoSuIntegraliInteri)
{
    const std::vector<Col> cond = integraleDi(13);  // 1287 columns
    for (int metodo : {0, 1, 3})
        for (bool g100 : {true, false})
            for (int g : {2, 3, 4}) {
                const int w = 3;
                const Riferimento rif = riduzioneRiferimento(cond, g, metodo, g100, w);
                const Corsa c = riduci(cond, g, metodo, g100, w);
                ASSERT_EQ(c.ridotte, rif.tenute) << metodo << g100 << g;
                ASSERT_EQ(c.registro, rif.registro) << metodo << g100 << g;
            }
}

TEST(RiduciSistema, UnaSolaColonnaCondizionata)
{
    const std::vector<Col> cond = {{4, 9, 17, 33, 55}};
    for (int metodo = 0; metodo <= 3; ++metodo)
        for (bool g100 : {true, false}) {
            const Corsa c = riduci(cond, 3, metodo, g100, 5);
            ASSERT_TRUE(c.esito.ok());
            EXPECT_EQ(c.ridotte, cond) << metodo << g100;
        }
}

TEST(RiduciSistema, PuntiZeroTengonoSoloLaPrimaColonna)
{
    const std::vector<Col> cond = integraleDi(10);
    for (auto [metodo, g100] : {std::pair{0, true}, {0, false}, {2, false}, {1, false}, {3, true}, {3, false}}) {
        const Corsa c = riduci(cond, 0, metodo, g100, 2);
        EXPECT_EQ(c.ridotte, std::vector<Col>{cond.front()}) << metodo << g100;
    }
    // metodo 1 al 100%: the second pass at 1 adds exactly the columns sharing no number
    // with any column kept before them.
    const std::vector<Col> piccolo = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {1, 6, 11, 12, 13},
                                      {14, 15, 16, 17, 18}, {14, 20, 21, 22, 23}, {30, 31, 32, 33, 34}};
    std::vector<Col> atteso;
    for (const Col& x : piccolo) {
        bool disgiunta = true;
        for (const Col& k : atteso) disgiunta = disgiunta && (bit(x) & bit(k)) == 0;
        if (disgiunta) atteso.push_back(x);
    }
    const Corsa c = riduci(piccolo, 0, 1, true, 1);
    EXPECT_EQ(c.ridotte, atteso);
    EXPECT_EQ(atteso.size(), 4u);
}

// metodo 1 al 100% at 4: the second pass at 5 adds every column not kept yet, so the
// result is column 1, the backward pass's columns descending, then the rest ascending.
TEST(RiduciSistema, Metodo1AlCentoPerCentoA4TieneTutto)
{
    const std::vector<Col> cond = integraleDi(9);
    const Corsa c = riduci(cond, 4, 1, true, 1);
    // metodo 3 with W = 1 is the same backward pass against every kept column.
    const Corsa indietro = riduci(cond, 4, 3, true, 1);
    std::vector<Col> atteso = indietro.ridotte;
    std::set<Col> presi(atteso.begin(), atteso.end());
    for (const Col& x : cond)
        if (!presi.count(x)) atteso.push_back(x);
    EXPECT_EQ(c.ridotte, atteso);
    EXPECT_EQ(c.ridotte.size(), cond.size());
    ASSERT_GT(indietro.ridotte.size(), 2u);
    EXPECT_EQ(indietro.ridotte[1], cond.back());
}

// Two candidates covered only by each other: forward keeps the lower, backward the higher.
TEST(RiduciSistema, ParitaAvantiEIndietro)
{
    const std::vector<Col> cond = {{1, 2, 3, 4, 5}, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 15}};
    EXPECT_EQ(riduci(cond, 4, 0, true, 1).ridotte, (std::vector<Col>{cond[0], cond[1]}));
    EXPECT_EQ(riduci(cond, 4, 3, true, 1).ridotte, (std::vector<Col>{cond[0], cond[2]}));
}

TEST(RiduciSistema, Finestre)
{
    using riduzione::InizioFinestra;
    using R = riduzione::RegolaFinestra;
    struct Caso {
        R regola;
        int32_t j, w, inizio;
    };
    const Caso casi[] = {
        {R::A, 5, 5, 1},  {R::A, 1, 5, 1},   {R::A, 12, 5, 10}, {R::A, 6, 5, 5},  {R::B, 19, 19, 1},
        {R::B, 30, 19, 11}, {R::B, 20, 19, 1}, {R::C, 1, 2, 1},  {R::C, 7, 2, 4},  {R::C, 4, 5, 4},
        {R::C, 9, 1, 1},  {R::Tutte, 40, 2, 1},
    };
    for (const Caso& c : casi) EXPECT_EQ(InizioFinestra(c.regola, c.j, c.w), c.inizio) << c.j << " " << c.w;
}

// Rule C with W = 5 at j = 4 compares only kept column 4: a candidate covered only by
// kept column 3 is kept, where the whole set would have covered it.
TEST(RiduciSistema, RegolaCConfrontaSoloLaPiuRecente)
{
    const std::vector<Col> cond = {{1, 2, 3, 4, 5},      {16, 17, 30, 31, 32}, {21, 22, 23, 24, 25},
                                   {16, 17, 18, 19, 20}, {11, 12, 13, 14, 15}};
    EXPECT_EQ(riduci(cond, 2, 3, true, 5).ridotte, (std::vector<Col>{cond[0], cond[4], cond[3], cond[2], cond[1]}));
    EXPECT_EQ(riduci(cond, 2, 3, true, 1).ridotte, (std::vector<Col>{cond[0], cond[4], cond[3], cond[2]}));
}

TEST(RiduciSistema, FallimentiSvuotanoLeRidotte)
{
    struct Caso {
        int metodo;
        bool g100;
        int w;
        int32_t colonne;
        const char* descrizione;  // nullptr: completes
    };
    const Caso casi[] = {
        {0, true, 5, 0, "Nessuna colonna condizionata in memoria."},
        {1, false, 0, 20, "Divisione per zero."},
        {3, true, 0, 20, "Divisione per zero."},
        {3, false, -2, 20, "Divisione per zero."},
        {0, false, 0, 20, nullptr},  // rule B does not divide by W
        {1, true, 0, 20, nullptr},   // no window rule in this plan
    };
    const std::vector<Col> tutte = integraleDi(8);
    for (const Caso& c : casi) {
        Sistema s;
        caricaCondizionate(s, std::vector<Col>(tutte.begin(), tutte.begin() + c.colonne));
        carica(s.ColonneRidotte, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
        s.Garanzia100 = c.g100;
        s.FinestraCompressione = static_cast<int16_t>(c.w);
        ProgressoMuto p;
        const Risultato r = RiduciSistema(s, 3, c.metodo, p);
        if (c.descrizione) {
            EXPECT_EQ(r.esito, Esito::Fallito);
            EXPECT_EQ(r.descrizione, c.descrizione);
            EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
        } else {
            EXPECT_TRUE(r.ok()) << r.descrizione;
            EXPECT_GE(s.ColonneRidotte.colonne(), 1);
        }
        EXPECT_FALSE(s.Interrompi);
    }
}

TEST(RiduciSistema, ContatoreIncoerenteFallisce)
{
    Sistema s;
    caricaCondizionate(s, integraleDi(6));
    s.NumCondizionate = 7;  // one more than the set holds
    s.Garanzia100 = true;
    ProgressoMuto p;
    const Risultato r = RiduciSistema(s, 3, 0, p);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
}

TEST(RiduciSistema, NumeriFuoriIntervallo)
{
    Sistema s;
    caricaCondizionate(s, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 56}});
    s.Garanzia100 = true;
    ProgressoMuto p;
#ifdef NDEBUG
    const Risultato r = RiduciSistema(s, 3, 0, p);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_EQ(s.ColonneRidotte.colonne(), 0);
#else
    EXPECT_DEATH(RiduciSistema(s, 3, 0, p), "outside 1..55");
#endif
}

// A stop at the first report of each pass leaves no reduced column.
TEST(RiduciSistema, ArrestoInOgniPassata)
{
    const std::vector<Col> cond = integraleDi(14);  // 2002 columns
    struct Caso {
        const char* passata;
        int metodo;
        bool g100;
        int w;
        int g;
    };
    const Caso casi[] = {
        {"avanti", 0, true, 1, 3},
        {"indietro", 3, true, 5, 3},
        {"seconda", 1, true, 1, 3},
        {"compressione", 0, false, 1, 4},
    };
    for (const Caso& c : casi) {
        const Riferimento rif = riduzioneRiferimento(cond, c.g, c.metodo, c.g100, c.w);
        ProgressoRegistrato p;
        if (std::string(c.passata) == "compressione") {
            p.fermaDopoMassimo = true;
        } else if (std::string(c.passata) == "seconda") {
            // The backward pass reports 2001 / 501 = 3 times and leaves the counter at
            // 498, so the second pass reports first at its second candidate, column 3.
            p.fermaAl = 4;
            // Its bar goes on from the last backward value, 2002 - 500 (candidate 500).
            ASSERT_EQ(rif.registro[3], (Chiamata{'A', 1502 + 500, 3, rif.registro[3].accettate}));
        } else {
            p.fermaAl = 1;
        }
        const Corsa r = riduci(cond, c.g, c.metodo, c.g100, c.w, &p);
        EXPECT_EQ(r.esito.esito, Esito::Interrotto) << c.passata;
        EXPECT_TRUE(r.ridotte.empty()) << c.passata;
        // The reports up to the stop are the reference's.
        ASSERT_LE(r.registro.size(), rif.registro.size());
        EXPECT_TRUE(std::equal(r.registro.begin(), r.registro.end(), rif.registro.begin())) << c.passata;
        if (std::string(c.passata) == "compressione") {
            ASSERT_GE(r.registro.size(), 3u);
            EXPECT_EQ(r.registro[r.registro.size() - 3], (Chiamata{'V', 0, 0, 0}));
            EXPECT_EQ(r.registro[r.registro.size() - 2].tipo, 'M');
            EXPECT_EQ(r.registro.back(), (Chiamata{'A', 302, 302, r.registro.back().accettate}));
        }
    }
}

// A backward pass of exactly 500 candidates leaves the counter at 500; the second
// pass still reports (and can be stopped) at its first candidate.
TEST(RiduciSistema, SecondaPassataConContatoreA500)
{
    const std::vector<Col> tutte = integraleDi(12);
    const std::vector<Col> cond(tutte.begin(), tutte.begin() + 501);
    ProgressoRegistrato p;
    const Corsa c = riduci(cond, 3, 1, true, 1, &p);
    ASSERT_TRUE(c.esito.ok());
    ASSERT_FALSE(c.registro.empty());
    EXPECT_EQ(c.registro.front().valore, 500);
    EXPECT_EQ(c.registro.front().esaminate, 2);
    EXPECT_EQ(c.registro.size(), 1u);  // 500 more candidates: the counter ends at 500 again

    ProgressoRegistrato ferma;
    ferma.fermaAl = 1;
    const Corsa f = riduci(cond, 3, 1, true, 1, &ferma);
    EXPECT_EQ(f.esito.esito, Esito::Interrotto);
    EXPECT_TRUE(f.ridotte.empty());
}

// ----------------------------------------------------------------------------------
// Completion.

namespace {

struct Completamento {
    Risultato esito;
    std::vector<Col> ridotte;
    std::string tipo;
    bool interrompi;
    std::vector<Chiamata> registro;
};

Completamento completa(const std::vector<Col>& cond, const std::vector<Col>& rid, int g, int fermaAl = -1)
{
    Sistema s;
    caricaCondizionate(s, cond);
    carica(s.ColonneRidotte, rid);
    s.TipoRiduzione = "Nessuna";
    s.Interrompi = true;  // the completion starts by clearing it
    ProgressoRegistrato p;
    p.fermaAl = fermaAl;
    const Risultato r = GarantisciPunti(s, g, p);
    return {r, leggi(s.ColonneRidotte), s.TipoRiduzione, s.Interrompi, p.registro};
}

}  // namespace

TEST(GarantisciPunti, UgualeAlRiferimentoEGarantisce)
{
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> dimensione(9, 14);
    for (int g = 2; g <= 4; ++g)
        for (int w : {1, 2, 5}) {
            const std::vector<Col> cond = casuale(rng, dimensione(rng));
            // metodo 3 followed by the completion: the guarantee holds at g.
            const Corsa base = riduci(cond, g, 3, false, w);
            const Completamento c = completa(cond, base.ridotte, g);
            ASSERT_TRUE(c.esito.ok());
            EXPECT_EQ(c.ridotte, completamentoRiferimento(cond, base.ridotte, g));
            EXPECT_EQ(scoperteForzaBruta(cond, c.ridotte, g), 0);
            // Existing columns keep their places.
            EXPECT_TRUE(std::equal(base.ridotte.begin(), base.ridotte.end(), c.ridotte.begin()));
        }
}

TEST(GarantisciPunti, SenzaRidotteIniziaDallaPrimaCondizionata)
{
    const std::vector<Col> cond = integraleDi(11);
    const Completamento c = completa(cond, {}, 3);
    ASSERT_TRUE(c.esito.ok());
    ASSERT_FALSE(c.ridotte.empty());
    EXPECT_EQ(c.ridotte.front(), cond.front());
    EXPECT_EQ(c.ridotte, completamentoRiferimento(cond, {}, 3));
    EXPECT_EQ(scoperteForzaBruta(cond, c.ridotte, 3), 0);
    EXPECT_FALSE(c.interrompi);
}

TEST(GarantisciPunti, GiaCopertoNonAggiungeMaScriveIlTipo)
{
    const std::vector<Col> cond = integraleDi(10);
    // Every column reduced: all covered.
    Completamento c = completa(cond, cond, 4);
    EXPECT_EQ(c.ridotte, cond);
    EXPECT_EQ(c.tipo, "N-1 (4 punti), al 100%");
    // A set that guarantees 3 points asked for 2.
    const Corsa tre = riduci(cond, 3, 0, true, 1);
    ASSERT_EQ(scoperteForzaBruta(cond, tre.ridotte, 3), 0);
    c = completa(cond, tre.ridotte, 2);
    EXPECT_EQ(c.ridotte, tre.ridotte);
    EXPECT_EQ(c.tipo, "N-3 (2 punti), al 100%");
}

TEST(GarantisciPunti, Testi)
{
    const std::vector<Col> cond = integraleDi(7);
    const std::pair<int, const char*> casi[] = {
        {4, "N-1 (4 punti), al 100%"}, {3, "N-2 (3 punti), al 100%"}, {2, "N-3 (2 punti), al 100%"}};
    for (auto [g, testo] : casi) EXPECT_EQ(completa(cond, {}, g).tipo, testo);
}

TEST(GarantisciPunti, SenzaCondizionateCompletaSenzaAggiungere)
{
    const std::vector<Col> rid = {{1, 2, 3, 4, 5}};
    const Completamento c = completa({}, rid, 4);
    ASSERT_TRUE(c.esito.ok());
    EXPECT_EQ(c.ridotte, rid);
    EXPECT_EQ(c.tipo, "N-1 (4 punti), al 100%");
}

// A stop at the 500th column keeps what columns 1..499 added and the old type.
TEST(GarantisciPunti, ArrestoAlla500esima)
{
    const std::vector<Col> cond = integraleDi(12);  // 792 columns
    const Completamento c = completa(cond, {}, 3, 1);
    EXPECT_EQ(c.esito.esito, Esito::Interrotto);
    EXPECT_TRUE(c.interrompi);
    EXPECT_EQ(c.tipo, "Nessuna");
    const std::vector<Col> primi(cond.begin(), cond.begin() + 499);
    const std::vector<Col> atteso = completamentoRiferimento(primi, {}, 3);
    EXPECT_EQ(c.ridotte, atteso);
    ASSERT_EQ(c.registro.size(), 1u);
    EXPECT_EQ(c.registro[0], (Chiamata{'A', 500, 500, static_cast<int64_t>(atteso.size())}));
}

// The bar grows by 500 per report and never exceeds the number of conditioned columns.
TEST(GarantisciPunti, Avanzamento)
{
    const std::vector<Col> cond = integraleDi(13);  // 1287 columns
    const Completamento c = completa(cond, {}, 4);
    ASSERT_EQ(c.registro.size(), 2u);
    EXPECT_EQ(c.registro[0].valore, 500);
    EXPECT_EQ(c.registro[0].esaminate, 500);
    EXPECT_EQ(c.registro[1].valore, 1000);
    EXPECT_EQ(c.registro[1].esaminate, 1000);
    EXPECT_LE(c.registro[1].accettate, static_cast<int64_t>(c.ridotte.size()));
}

TEST(GarantisciPunti, RidotteNonValideNonCambianoNulla)
{
    Sistema s;
    caricaCondizionate(s, integraleDi(7));
    carica(s.ColonneRidotte, {{1, 2, 3, 4, 5}, {3, 3, 4, 5, 6}});
    s.TipoRiduzione = "Nessuna";
    ProgressoMuto p;
#ifdef NDEBUG
    const Risultato r = GarantisciPunti(s, 3, p);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_EQ(s.ColonneRidotte.colonne(), 2);
    EXPECT_EQ(s.TipoRiduzione, "Nessuna");
#else
    EXPECT_DEATH(GarantisciPunti(s, 3, p), "outside 1..55 or repeated");
#endif
}
