// The cover completions of metodo 4 against the step-by-step reference: the fast
// completions must give the same columns in the same order, the same progress reports
// and the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "completamento_riferimento.h"
#include "engine/completamento.h"
#include "engine/verifica.h"

namespace {

using namespace riferimento;

// --- fixtures ---------------------------------------------------------------------------------

const int Numeri[] = {2, 5, 6, 9, 13, 17, 18, 22, 30, 31, 38, 44, 50, 55};

// Integral development of the first n numbers above, in lexicographic order; with
// `filtro` a fixed pseudo-random third of the columns is left out, as conditions do.
void sviluppa(Sistema& s, int n, bool filtro)
{
    s.inizializza();
    s.ColonneCondizionate.svuota();
    uint32_t h = 12345;
    int16_t c[5];
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int d = b + 1; d < n; ++d)
                for (int e = d + 1; e < n; ++e)
                    for (int f = e + 1; f < n; ++f) {
                        h = h * 1103515245u + 12345u;
                        if (filtro && (h >> 16) % 3 == 0) continue;
                        c[0] = static_cast<int16_t>(Numeri[a]);
                        c[1] = static_cast<int16_t>(Numeri[b]);
                        c[2] = static_cast<int16_t>(Numeri[d]);
                        c[3] = static_cast<int16_t>(Numeri[e]);
                        c[4] = static_cast<int16_t>(Numeri[f]);
                        s.ColonneCondizionate.aggiungi(c, 5);
                    }
    s.NumCondizionate = s.ColonneCondizionate.colonne();
}

void aggiungiCondizionata(Sistema& s, std::array<int16_t, 5> c)
{
    s.ColonneCondizionate.aggiungi(c.data(), 5);
    s.NumCondizionate = s.ColonneCondizionate.colonne();
}

// Columns typed by hand: unsorted, with a repeated number, a copy, a permutation of a
// developed column and one with a number outside the forecast.
void aggiungiAMano(Sistema& s)
{
    // Copies: appending may move the set, and pointers into it would dangle.
    std::array<int16_t, 6> primo{}, ultimo{};
    std::copy_n(s.ColonneCondizionate.colonna(1), 6, primo.begin());
    std::copy_n(s.ColonneCondizionate.colonna(s.NumCondizionate), 6, ultimo.begin());
    aggiungiCondizionata(s, {ultimo[5], ultimo[1], ultimo[3], ultimo[2], ultimo[4]});
    aggiungiCondizionata(s, {primo[2], primo[2], primo[4], ultimo[5], primo[1]});
    aggiungiCondizionata(s, {ultimo[1], ultimo[2], ultimo[3], ultimo[4], ultimo[5]});
    aggiungiCondizionata(s, {primo[1], 40, primo[3], primo[5], ultimo[4]});
    aggiungiCondizionata(s, {ultimo[2], ultimo[2], ultimo[2], ultimo[3], ultimo[3]});
}

// First fit of the kept columns, as the engine's pre-pass rules go: the candidate is
// covered when a kept column of the window shares at least g numbers with it.
void primoAdattamento(Sistema& s, int g, int metodo, bool garanzia100, int w)
{
    const int32_t N = s.NumCondizionate;
    std::vector<const int16_t*> tenute{s.ColonneCondizionate.colonna(1)};
    auto coperta = [&](const int16_t* c, int punti, int32_t da) {
        for (size_t k = static_cast<size_t>(da) - 1; k < tenute.size(); ++k)
            if (Presenza(tenute[k]).conta(c) >= punti) return true;
        return false;
    };
    auto finestra = [&](bool indietro) -> int32_t {
        const int32_t j = static_cast<int32_t>(tenute.size());
        if (garanzia100) return 1;
        if (metodo == 3 && indietro) return std::max(1, j - j / w);
        if (j <= w) return 1;
        return metodo == 1 ? j - j / w : j - w;
    };
    auto passo = [&](int32_t i, int punti, bool indietro, bool tutte) {
        const int16_t* c = s.ColonneCondizionate.colonna(i);
        if (!coperta(c, punti, tutte ? 1 : finestra(indietro))) tenute.push_back(c);
    };
    if (metodo == 1 && garanzia100) {
        for (int32_t i = N; i >= 2; --i) passo(i, g, true, true);
        for (int32_t i = 2; i <= N; ++i) passo(i, g + 1, false, true);
    } else if (metodo == 3) {
        for (int32_t i = N; i >= 2; --i) passo(i, g, true, false);
    } else {
        for (int32_t i = 2; i <= N; ++i) passo(i, g, false, garanzia100);
    }
    if (!garanzia100) {
        std::vector<const int16_t*> vecchie;
        vecchie.swap(tenute);
        tenute.push_back(vecchie[0]);
        for (size_t k = 1; k < vecchie.size(); ++k)
            if (!coperta(vecchie[k], g, 1)) tenute.push_back(vecchie[k]);
    }
    s.ColonneRidotte.svuota();
    for (const int16_t* c : tenute) s.ColonneRidotte.aggiungi(c + 1, 5);
}

void prepassaggio(Sistema& s, int g, LivelloCompressione l)
{
    const PrepassaggioMetodo4 pp = ParametriPrepassaggio(g, l);
    primoAdattamento(s, pp.punti, pp.metodo, pp.garanzia100, pp.finestra);
    s.TipoRiduzione = TestoGaranzia100(g);
}

std::string nomeLivello(LivelloCompressione l)
{
    switch (l) {
    case LivelloCompressione::Minima: return "Minima";
    case LivelloCompressione::Media: return "Media";
    case LivelloCompressione::Massima: return "Massima";
    case LivelloCompressione::Ultra: return "Ultra";
    }
    return "?";
}

struct Caso {
    int n;
    bool filtro;
    bool aMano;
    int g;
    LivelloCompressione livello;
    bool soloPrima = false;  // start from conditioned column 1 alone instead of the pre-pass
};

std::string nome(const Caso& c)
{
    return unisci("pronostico ", std::to_string(c.n), c.filtro ? " filtrato" : "", c.aMano ? " con colonne a mano" : "",
                  ", g ", std::to_string(c.g), ", ", nomeLivello(c.livello), c.soloPrima ? ", dalla prima colonna" : "");
}

Sistema prepara(const Caso& c)
{
    Sistema s;
    sviluppa(s, c.n, c.filtro);
    if (c.aMano) aggiungiAMano(s);
    prepassaggio(s, c.g, c.livello);
    if (c.soloPrima) {
        s.ColonneRidotte.svuota();
        s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(1) + 1, 5);
    }
    if (c.aMano) {
        const int16_t* x = s.ColonneCondizionate.colonna(3);
        const int16_t r[5] = {x[4], x[4], x[1], x[2], x[2]};
        s.ColonneRidotte.aggiungi(r, 5);
    }
    return s;
}

Risultato completaVeloce(Sistema& s, const Caso& c, Progresso& p, StatisticheCompletamento* st = nullptr)
{
    OpzioniCompletamento o;
    o.statistiche = st;
    return c.livello == LivelloCompressione::Ultra ? CompletaCoperturaUltra(s, c.g, p, o)
                                                   : CompletaCopertura(s, c.g, p, o);
}

Risultato completaRiferimento(Sistema& s, const Caso& c, Progresso& p, EsitoRiferimento* info = nullptr)
{
    return c.livello == LivelloCompressione::Ultra ? riferimentoUltra(s, c.g, p, info)
                                                   : riferimentoTreFasi(s, c.g, p, info);
}

// Runs both with the same stop and compares everything they leave.
void confronta(const Caso& c, int64_t fermaDopo, bool copertura)
{
    SCOPED_TRACE(unisci(nome(c), ", stop dopo ", std::to_string(fermaDopo)));
    Sistema veloce = prepara(c);
    Sistema rif = veloce;
    const int32_t prima = veloce.ColonneRidotte.colonne();
    Registro pv(fermaDopo), pr(fermaDopo);
    StatisticheCompletamento st;
    EsitoRiferimento info;
    const Risultato rv = completaVeloce(veloce, c, pv, &st);
    const Risultato rr = completaRiferimento(rif, c, pr, &info);
    EXPECT_EQ(rv.esito, rr.esito) << rv.descrizione;
    EXPECT_EQ(pv.eventi, pr.eventi);
    ASSERT_EQ(veloce.ColonneRidotte.colonne(), rif.ColonneRidotte.colonne());
    EXPECT_TRUE(veloce.ColonneRidotte == rif.ColonneRidotte);
    EXPECT_EQ(veloce.TipoRiduzione, rif.TipoRiduzione);
    EXPECT_EQ(veloce.Interrompi, rif.Interrompi);
    EXPECT_EQ(st.scoperte, info.scoperte);
    EXPECT_EQ(st.aggiunte, veloce.ColonneRidotte.colonne() - prima);
    if (c.livello != LivelloCompressione::Ultra && info.scoperte > 0 && fermaDopo < 0) {
        EXPECT_EQ(st.coppie, info.coppie);
    }
    if (copertura && rv.ok()) {
        if (!c.aMano) {
            EXPECT_EQ(ContaNonCoperte(veloce.ColonneCondizionate, veloce.NumCondizionate, veloce.ColonneRidotte, c.g).nonCoperte, 0);
        }
        EXPECT_EQ(veloce.TipoRiduzione, TestoGaranzia100(c.g));
    }
}

std::vector<Caso> casiCompleti()
{
    std::vector<Caso> v;
    const LivelloCompressione livelli[] = {LivelloCompressione::Minima, LivelloCompressione::Media,
                                           LivelloCompressione::Massima, LivelloCompressione::Ultra};
    for (int n = 10; n <= 14; ++n)
        for (int g = 2; g <= 4; ++g)
            for (const auto l : livelli) {
                const bool filtro = n == 11 || n == 13;
                v.push_back({n, filtro, n % 2 == 1, g, l});
            }
    // A forecast this small is covered at 2 points by the pre-pass alone: start the
    // completions of g = 2 from a single column too.
    for (int n = 10; n <= 14; ++n)
        for (const auto l : {LivelloCompressione::Media, LivelloCompressione::Ultra})
            v.push_back({n, n == 12, n % 2 == 0, 2, l, true});
    // The completions take any g from 1 to 5.
    for (const int g : {1, 5})
        for (const auto l : {LivelloCompressione::Massima, LivelloCompressione::Ultra})
            v.push_back({11, true, true, g, l, true});
    return v;
}

}  // namespace

TEST(Completamento, UgualeAlRiferimentoSuOgniLivello)
{
    for (const Caso& c : casiCompleti()) confronta(c, -1, true);
}

TEST(Completamento, FermataInOgniPuntoUgualeAlRiferimento)
{
    const Caso casi[] = {
        {10, false, false, 4, LivelloCompressione::Minima},
        {11, false, true, 3, LivelloCompressione::Massima},
        {12, false, true, 2, LivelloCompressione::Media, true},
        {11, false, false, 4, LivelloCompressione::Ultra},
        {10, false, true, 3, LivelloCompressione::Ultra},
        {11, false, true, 2, LivelloCompressione::Ultra, true},
    };
    for (const Caso& c : casi) {
        Sistema s = prepara(c);
        Registro tutto;
        completaRiferimento(s, c, tutto);
        ASSERT_GT(tutto.chiamate, 3);
        // Every stop point of the short runs, a spread of them for the longer ones.
        const int64_t salto = std::max<int64_t>(1, tutto.chiamate / 60);
        for (int64_t k = 0; k <= tutto.chiamate; k += salto) confronta(c, k, false);
        confronta(c, tutto.chiamate - 1, false);
    }
}

namespace {

// Forecast 1..7 (21 columns); reduced: the ten columns holding both 1 and 2. At 4 points
// they cover every column but the last, {3, 4, 5, 6, 7}.
Sistema unaScoperta()
{
    Sistema s;
    s.inizializza();
    for (int a = 1; a <= 7; ++a)
        for (int b = a + 1; b <= 7; ++b)
            for (int c = b + 1; c <= 7; ++c)
                for (int d = c + 1; d <= 7; ++d)
                    for (int e = d + 1; e <= 7; ++e)
                        aggiungiCondizionata(s, {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c),
                                                 static_cast<int16_t>(d), static_cast<int16_t>(e)});
    for (int32_t i = 1; i <= s.NumCondizionate; ++i)
        if (s.ColonneCondizionate(1, i) == 1 && s.ColonneCondizionate(2, i) == 2)
            s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(i) + 1, 5);
    s.TipoRiduzione = TestoGaranzia100(4);
    return s;
}

std::vector<int16_t> colonna(const InsiemeColonne& c, int32_t k) { return {c.colonna(k) + 1, c.colonna(k) + 6}; }

}  // namespace

TEST(Completamento, UnaSolaScopertaTreFasiAggiungeQuellaStessa)
{
    Sistema s = unaScoperta();
    ASSERT_EQ(s.NumCondizionate, 21);
    ASSERT_EQ(s.ColonneRidotte.colonne(), 10);
    Registro p;
    ASSERT_TRUE(CompletaCopertura(s, 4, p).ok());
    ASSERT_EQ(s.ColonneRidotte.colonne(), 11);
    // Earlier columns such as {1, 3, 4, 5, 6} also cover it, but the scan starts at the
    // uncovered column itself, and later ones only tie with it.
    EXPECT_EQ(colonna(s.ColonneRidotte, 11), (std::vector<int16_t>{3, 4, 5, 6, 7}));
    const std::vector<std::string> attesi = {
        unisci("F", TestoFase2di3), "M21", "A0/0/10", "A20/20/10",
        unisci("F", TestoFase3di3), "M1",  "A0/0/10", "A0/21/10",  // the one better candidate
        "A0/0/11", "A1/0/11"};
    EXPECT_EQ(p.eventi, attesi);
    EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), al 100%");
}

TEST(Completamento, UnaSolaScopertaUltraAggiungeLaPrimaCheLaCopre)
{
    Sistema s = unaScoperta();
    Registro p;
    ASSERT_TRUE(CompletaCoperturaUltra(s, 4, p).ok());
    ASSERT_EQ(s.ColonneRidotte.colonne(), 11);
    // Every column sharing four numbers with it counts 1: the lowest position wins.
    EXPECT_EQ(colonna(s.ColonneRidotte, 11), (std::vector<int16_t>{1, 3, 4, 5, 6}));
    const std::vector<std::string> attesi = {
        unisci("F", TestoFase1di2), "M21", "A0/0/10", unisci("F", TestoFase2di2), "M1", "A0/0/10",
        "A0/0/11"};  // the bar shows u minus the entries uncovered before the column: 0
    EXPECT_EQ(p.eventi, attesi);
}

TEST(Completamento, PrepassaggioCheCopreTuttoNonApreLeAltreFasi)
{
    Sistema s = unaScoperta();
    s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(21) + 1, 5);
    const InsiemeColonne prima = s.ColonneRidotte;
    Registro p;
    StatisticheCompletamento st;
    ASSERT_TRUE(CompletaCopertura(s, 4, p, {0, &st}).ok());
    EXPECT_TRUE(p.eventi.empty());  // the label stays at phase 1
    EXPECT_TRUE(s.ColonneRidotte == prima);
    EXPECT_EQ(st.scoperte, 0);

    Registro pu;
    ASSERT_TRUE(CompletaCoperturaUltra(s, 4, pu).ok());
    EXPECT_EQ(pu.eventi, (std::vector<std::string>{unisci("F", TestoFase1di2), "M21", "A0/0/11"}));
    EXPECT_TRUE(s.ColonneRidotte == prima);
    EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), al 100%");
}

TEST(Completamento, FermataInFase2LasciaIlPrepassaggioNonCompletato)
{
    const Caso c{12, false, false, 3, LivelloCompressione::Massima};
    Sistema s = prepara(c);
    const InsiemeColonne prima = s.ColonneRidotte;
    Registro p(1);  // the start of phase 2 goes on, the first poll at 20 stops
    const Risultato r = CompletaCopertura(s, 3, p);
    EXPECT_EQ(r.esito, Esito::Interrotto);
    EXPECT_TRUE(s.ColonneRidotte == prima);
    EXPECT_EQ(s.TipoRiduzione, "N-2 (3 punti), non completato");
    EXPECT_TRUE(s.Interrompi);
    EXPECT_EQ(p.eventi.back(), "A20/20/2");
}

TEST(Completamento, FermataInFase3TieneLeColonneAggiunte)
{
    for (const auto l : {LivelloCompressione::Massima, LivelloCompressione::Ultra}) {
        const Caso c{11, false, false, 4, l};
        Sistema intero = prepara(c);
        Registro tutto;
        completaVeloce(intero, c, tutto);
        // Stop at the report right after the third appended column.
        Sistema s = prepara(c);
        const int32_t prima = s.ColonneRidotte.colonne();
        int64_t k = 0;
        for (const auto& e : tutto.eventi) {
            if (e[0] == 'A') ++k;
            if (e[0] == 'A' && e.ends_with(unisci("/", std::to_string(prima + 3)))) break;
        }
        Registro p(k - 1);
        EXPECT_EQ(completaVeloce(s, c, p).esito, Esito::Interrotto) << nomeLivello(l);
        ASSERT_EQ(s.ColonneRidotte.colonne(), prima + 3);
        for (int32_t i = 1; i <= prima + 3; ++i)
            EXPECT_EQ(colonna(s.ColonneRidotte, i), colonna(intero.ColonneRidotte, i));
        EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), non completato");
    }
}

TEST(Completamento, UltraSenzaProgressoFinisceInvecediRipetere)
{
    // A column typed by hand, {7, 7, 7, 7, 1}: every candidate holding 1 and 7 counts it
    // (its five positions are in the candidate), but it does not count those candidates
    // as covering it (only two of their positions are among its numbers).
    Sistema s;
    s.inizializza();
    aggiungiCondizionata(s, {1, 7, 20, 21, 22});
    aggiungiCondizionata(s, {7, 7, 7, 7, 1});
    s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(1) + 1, 5);
    s.TipoRiduzione = TestoGaranzia100(4);
    Sistema t = s;

    Registro p;
    const Risultato r = CompletaCoperturaUltra(s, 4, p);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_FALSE(r.descrizione.empty());
    ASSERT_EQ(s.ColonneRidotte.colonne(), 2);
    EXPECT_EQ(colonna(s.ColonneRidotte, 2), (std::vector<int16_t>{1, 7, 20, 21, 22}));
    EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), non completato");

    // The three-phase completion scans from the column itself and covers it.
    Registro q;
    EXPECT_TRUE(CompletaCopertura(t, 4, q).ok());
    ASSERT_EQ(t.ColonneRidotte.colonne(), 2);
    EXPECT_EQ(colonna(t.ColonneRidotte, 2), (std::vector<int16_t>{7, 7, 7, 7, 1}));
}

TEST(Completamento, NumeriFuoriIntervalloFallisconoSenzaToccareNulla)
{
    for (const bool ultra : {false, true}) {
        Sistema s = unaScoperta();
        s.ColonneCondizionate(3, 5) = 56;
        const InsiemeColonne prima = s.ColonneRidotte;
        Registro p;
        const Risultato r = ultra ? CompletaCoperturaUltra(s, 4, p) : CompletaCopertura(s, 4, p);
        EXPECT_EQ(r.esito, Esito::Fallito);
        EXPECT_TRUE(s.ColonneRidotte == prima);
        EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), non completato");
    }
    Sistema s = unaScoperta();
    s.ColonneRidotte(2, 1) = -1;
    Registro p;
    EXPECT_EQ(CompletaCopertura(s, 4, p).esito, Esito::Fallito);
    Sistema t = unaScoperta();
    EXPECT_EQ(CompletaCopertura(t, 6, p).esito, Esito::Fallito);
}

TEST(Completamento, MemoriaEsauritaNonPerdeNullaInSilenzio)
{
    for (const auto l : {LivelloCompressione::Massima, LivelloCompressione::Ultra}) {
        SCOPED_TRACE(nomeLivello(l));
        const Caso c{12, false, false, 4, l};
        Sistema intero = prepara(c);
        const int32_t prima = intero.ColonneRidotte.colonne();
        Registro tutto;
        StatisticheCompletamento st;
        ASSERT_TRUE(completaVeloce(intero, c, tutto, &st).ok());
        ASSERT_GT(st.memoriaMassima, 0u);

        auto conLimite = [&](size_t cap, Sistema& s) {
            Registro p;
            OpzioniCompletamento o;
            o.limiteMemoria = cap;
            return l == LivelloCompressione::Ultra ? CompletaCoperturaUltra(s, 4, p, o) : CompletaCopertura(s, 4, p, o);
        };
        // No memory at all: nothing appended, the reduction says it is not complete.
        {
            Sistema s = prepara(c);
            const Risultato r = conLimite(1, s);
            EXPECT_EQ(r.esito, Esito::MemoriaEsaurita);
            EXPECT_EQ(r.descrizione, "Memoria esaurita.");
            EXPECT_EQ(s.ColonneRidotte.colonne(), prima);
            EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), non completato");
        }
        // Any cap: the run ends complete, or out of memory with a prefix of the complete
        // result and the reduction marked; from the peak on it completes.
        int esaurite = 0;
        const size_t passo = std::max<size_t>(1, st.memoriaMassima / 97);
        for (size_t cap = passo; cap <= st.memoriaMassima + passo; cap += passo) {
            Sistema s = prepara(c);
            const Risultato r = conLimite(cap, s);
            const int32_t n = s.ColonneRidotte.colonne();
            ASSERT_LE(n, intero.ColonneRidotte.colonne());
            for (int32_t i = 1; i <= n; ++i) ASSERT_EQ(colonna(s.ColonneRidotte, i), colonna(intero.ColonneRidotte, i));
            if (r.ok()) {
                EXPECT_TRUE(s.ColonneRidotte == intero.ColonneRidotte);
                EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), al 100%");
            } else {
                EXPECT_EQ(r.esito, Esito::MemoriaEsaurita);
                EXPECT_LT(cap, st.memoriaMassima);
                EXPECT_EQ(s.TipoRiduzione, "N-1 (4 punti), non completato");
                ++esaurite;
            }
        }
        EXPECT_GT(esaurite, 0);
    }
}

TEST(Completamento, ParametriDelPrepassaggioPerLivello)
{
    struct Riga {
        LivelloCompressione l;
        int punti, metodo;
        bool g100;
        int16_t w;
    };
    const Riga righe[] = {
        {LivelloCompressione::Minima, 3, 1, false, 5},
        {LivelloCompressione::Media, 3, 0, false, 2},
        {LivelloCompressione::Massima, 1, 1, true, 0},
        {LivelloCompressione::Ultra, 1, 1, true, 1},
    };
    for (const Riga& r : righe) {
        const PrepassaggioMetodo4 p = ParametriPrepassaggio(3, r.l);
        EXPECT_EQ(p.punti, r.punti) << nomeLivello(r.l);
        EXPECT_EQ(p.metodo, r.metodo) << nomeLivello(r.l);
        EXPECT_EQ(p.garanzia100, r.g100) << nomeLivello(r.l);
        EXPECT_EQ(p.finestra, r.w) << nomeLivello(r.l);
    }
    EXPECT_EQ(TestoGaranzia100(4), "N-1 (4 punti), al 100%");
    EXPECT_EQ(TestoGaranzia100(3), "N-2 (3 punti), al 100%");
    EXPECT_EQ(TestoGaranzia100(2), "N-3 (2 punti), al 100%");
}

TEST(Completamento, ColonneAManoScelteComeMiglioriComeNelRiferimento)
{
    // A column typed by hand ties with the best and stands first, so it is appended;
    // "Ultra" then counts the columns it covers by their own presence maps.
    Sistema base;
    base.inizializza();
    aggiungiCondizionata(base, {1, 1, 2, 3, 4});
    aggiungiCondizionata(base, {1, 2, 3, 4, 5});
    aggiungiCondizionata(base, {1, 2, 3, 4, 9});
    aggiungiCondizionata(base, {1, 2, 6, 7, 8});
    base.TipoRiduzione = TestoGaranzia100(3);
    for (const bool ultra : {false, true}) {
        for (const bool conRidotta : {false, true}) {
            SCOPED_TRACE(std::string(ultra ? "Ultra" : "tre fasi") + (conRidotta ? ", con una ridotta" : ""));
            Sistema veloce = base;
            if (conRidotta) veloce.ColonneRidotte.aggiungi(std::array<int16_t, 5>{8, 8, 7, 7, 6}.data(), 5);
            Sistema rif = veloce;
            Registro pv, pr;
            const Risultato rv = ultra ? CompletaCoperturaUltra(veloce, 3, pv) : CompletaCopertura(veloce, 3, pv);
            const Risultato rr = ultra ? riferimentoUltra(rif, 3, pr) : riferimentoTreFasi(rif, 3, pr);
            EXPECT_EQ(rv.esito, rr.esito);
            EXPECT_EQ(pv.eventi, pr.eventi);
            EXPECT_TRUE(veloce.ColonneRidotte == rif.ColonneRidotte);
            ASSERT_GE(veloce.ColonneRidotte.colonne(), conRidotta ? 2 : 1);
            EXPECT_EQ(colonna(veloce.ColonneRidotte, conRidotta ? 2 : 1), (std::vector<int16_t>{1, 1, 2, 3, 4}));
        }
    }
}
