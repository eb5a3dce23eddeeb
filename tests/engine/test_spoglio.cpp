// The spoglio core: slips and positions, the line text and order, scoring against a
// brute-force reference on reduced, merged and conditioned sets, progress and the full
// list; counts against many winning columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/spoglio.h"

using spoglio::Conteggi;
using spoglio::EsitoSpoglio;
using spoglio::Spoglio;

namespace {

using Numeri5 = std::array<int16_t, 5>;

// Counts the reports and answers from a script.
class ProgressoConta : public Progresso {
public:
    // Keeps only the first argument of each report, in call order. A false return makes the search
    // stop, so clearing risposta before a run ends it at its first report.
    bool avanza(int64_t valore, int64_t, int64_t) override
    {
        valori.push_back(valore);
        return risposta;
    }
    std::vector<int64_t> valori;
    bool risposta = true;
};

// Shuffles all of 1..55 and cuts the list to k, so the numbers are distinct but unsorted. k must
// not exceed 55, or resize would pad the list with zeros.
std::vector<int16_t> casuali(std::mt19937& g, int k)
{
    std::vector<int16_t> v(55);
    for (int i = 0; i < 55; ++i) v[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
    std::shuffle(v.begin(), v.end(), g);
    v.resize(static_cast<size_t>(k));
    return v;
}

// Replaces the contents with n columns of five distinct ascending numbers. Two columns may be
// equal, as nothing compares them.
void riempiColonne(InsiemeColonne& c, std::mt19937& g, int n)
{
    c.svuota();
    for (int i = 0; i < n; ++i) {
        std::vector<int16_t> v = casuali(g, 5);
        std::sort(v.begin(), v.end());
        c.aggiungi(v.data(), 5);
    }
}

// Replaces the contents with n rows of seven positions, where 0 marks an empty one. With settimo,
// every third row keeps its seventh number. Row i = 6 meets both conditions below: it has a
// seventh number and an empty sixth position.
void riempiAccorpate(InsiemeAccorpate& a, std::mt19937& g, int n, bool settimo)
{
    a.svuota();
    for (int i = 0; i < n; ++i) {
        std::vector<int16_t> v = casuali(g, 7);
        if (!settimo || i % 3 == 0) v[6] = 0;
        if (i % 5 == 1) v[5] = 0;  // an empty sixth position
        a.aggiungi(v.data(), 7);
    }
}

// The reference: every item scored by position, its line written out, lines sorted as
// text.
struct Riferimento {
    Conteggi conteggi{};
    std::vector<std::string> righe;
};

// Scores the set that SorgenteSistema picks, one column at a time and with no shortcut. It reads
// s.NumeroSchede, so CalcolaNumeroSchede must have run on the same contents.
Riferimento riferimento(const Sistema& s, const Numeri5& numeri)
{
    std::array<bool, 56> f{};
    for (int16_t v : numeri)
        if (v >= 1 && v <= 55) f[static_cast<size_t>(v)] = true;
    // The range test comes before the lookup, so an empty position (0) or a number above 55 earns
    // nothing and never indexes the array.
    auto segnato = [&f](int16_t v) { return v >= 1 && v <= 55 && f[static_cast<size_t>(v)]; };
    Riferimento r;
    const SorgenteColonne src = SorgenteSistema(s);
    auto linea = [&](int p, int32_t k) {
        // Every pass is counted, even with 0 or 1 points, but only 2 points or more produce a
        // line.
        ++r.conteggi[static_cast<size_t>(p)];
        if (p < 2) return;
        // Five columns to a slip: k = 6 gives slip (6 + 4) / 5 = 2 and column 6 - 5 = 1.
        const int32_t sch = (k + 4) / 5;
        int32_t schedina = sch, colonna = k - 5 * (sch - 1);
        const int32_t S = s.NumeroSchede;
        // When the last slip would hold a single column, the one before moves onto it. With n = 6
        // and S = 2, k = 5 goes to slip 2, column 1, and k = 6 becomes column 2. With n = 1 there
        // is nothing to move, yet the only column is still numbered 2.
        if (src.n - 5 * (S - 1) == 1 && k == src.n - 1) schedina = S, colonna = 1;
        if (src.n - 5 * (S - 1) == 1 && k == src.n) colonna = 2;
        r.righe.push_back(spoglio::TestoRigaVincente(p, schedina, colonna));
    };
    for (int32_t k = 1; k <= src.n; ++k) {
        if (src.origine == OrigineColonne::Accorpate) {
            const int16_t* c = s.ColonneAccorpate.colonna(k);
            // Each entry is the position left out of one pass, and 0 leaves out none. A row with a
            // seventh number gets six more passes, each without one of positions 6 to 1, so it
            // adds seven results to the counts. The seventh number itself is never scored.
            std::vector<int> esclusi{0};
            if (c[7] != 0) esclusi.insert(esclusi.end(), {6, 5, 4, 3, 2, 1});
            for (int j : esclusi) {
                int p = 0;
                for (int q = 1; q <= 6; ++q)
                    if (q != j && segnato(c[q])) ++p;
                linea(p, k);
            }
        } else {
            const InsiemeColonne& ic = src.origine == OrigineColonne::Ridotte ? s.ColonneRidotte : s.ColonneCondizionate;
            int p = 0;
            for (int q = 1; q <= 5; ++q) p += segnato(ic(q, k));
            linea(p, k);
        }
    }
    // Text order compares the points first, then the slip number as characters, which puts slip 10
    // before slip 2.
    std::sort(r.righe.begin(), r.righe.end());
    return r;
}

// Checks two separate implementations against the same reference: the full search with its sorted
// lines, and the counting of many draws at once, here given one draw. The slip count is refreshed
// first because the places of the lines depend on it.
void controllaControRiferimento(Sistema& s, const Numeri5& numeri)
{
    CalcolaNumeroSchede(s);
    const Riferimento atteso = riferimento(s, numeri);
    Spoglio sp(s, numeri);
    ProgressoConta p;
    EsitoSpoglio e = sp.esegui(p);
    sp.ordina(e.righe);
    EXPECT_EQ(e.conteggi, atteso.conteggi);
    std::vector<std::string> righe;
    // The lines become text only after ordina has sorted them, so this comparison checks both
    // their order and their wording.
    for (auto r : e.righe) righe.push_back(sp.testoRiga(r));
    EXPECT_EQ(righe, atteso.righe);
    // Counts only, through the other road.
    EXPECT_EQ(spoglio::ContaPuntiEstrazioni(s, {numeri}), std::vector<Conteggi>{atteso.conteggi});
}

}  // namespace

TEST(Spoglio, SchedinaEPosizione)
{
    struct Caso {
        int32_t n, k;
        PostoInSchedina atteso;
    };
    // Sizes 6, 11 and 16 leave one column over: for n = 11, k = 10 moves to slip 3, column 1, and
    // slip 2 keeps four columns. Sizes 10 and 12 do not, so their columns stay where plain
    // division puts them.
    const Caso casi[] = {
        {6, 1, {1, 1}},   {6, 4, {1, 4}},   {6, 5, {2, 1}},   {6, 6, {2, 2}},  {10, 5, {1, 5}},
        {10, 6, {2, 1}},  {10, 10, {2, 5}}, {11, 9, {2, 4}},  {11, 10, {3, 1}}, {11, 11, {3, 2}},
        {1, 1, {1, 2}},   {12, 11, {3, 1}}, {12, 12, {3, 2}}, {16, 15, {4, 1}}, {16, 16, {4, 2}},
    };
    for (const auto& c : casi) {
        const int32_t S = (c.n + 4) / 5;
        EXPECT_EQ(RegolaUltimaSchedina(c.k, c.n, S), c.atteso) << c.n << " " << c.k;
    }
}

TEST(Spoglio, RigaDiQuarantaDueCaratteri)
{
    const std::string r = spoglio::TestoRigaVincente(3, 12, 4);
    EXPECT_EQ(r, "3.    Schedina n\xC2\xB0 12         colonna n\xC2\xB0  4");
    // 42 characters: the degree sign is one character in two bytes, twice.
    EXPECT_EQ(r.size(), 44u);
    // A six-digit slip number takes up padding and does not lengthen the line.
    EXPECT_EQ(spoglio::TestoRigaVincente(5, 123456, 1).size(), 44u);
}

TEST(Spoglio, OrdineDiTestoDelleSchedine)
{
    // 60 columns, each holding the typed 1 and 2: slips 1..12 in text order.
    Sistema s;
    for (int i = 0; i < 60; ++i) {
        // The third number runs from 10 to 49 and matches nothing typed, so every column scores
        // exactly 2 and the order depends on the place alone.
        const int16_t c[5] = {1, 2, static_cast<int16_t>(10 + i % 40), 51, 52};
        s.ColonneCondizionate.aggiungi(c, 5);
    }
    s.NumCondizionate = 60;
    CalcolaNumeroSchede(s);
    Spoglio sp(s, {1, 2, 3, 4, 5});
    ProgressoConta p;
    EsitoSpoglio e = sp.esegui(p);
    sp.ordina(e.righe);
    ASSERT_EQ(e.righe.size(), 60u);
    std::vector<int32_t> schedine;
    // Taking only column 1 gives one entry per slip; 60 columns fill 12 slips exactly, so no
    // column is moved.
    for (auto r : e.righe)
        if (sp.posto(r).colonna == 1) schedine.push_back(sp.posto(r).schedina);
    EXPECT_EQ(schedine, (std::vector<int32_t>{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Spoglio, ComeIlRiferimento)
{
    std::mt19937 g(20241217);
    for (int giro = 0; giro < 6; ++giro) {
        const std::vector<int16_t> v = casuali(g, 5);
        const Numeri5 numeri{v[0], v[1], v[2], v[3], v[4]};
        {
            SCOPED_TRACE("condizionate");
            Sistema s;
            // The sizes run from 600 to 635, enough for a progress report in each run. The round
            // with 621 columns also leaves one column over on the last slip.
            riempiColonne(s.ColonneCondizionate, g, 600 + giro * 7);
            s.NumCondizionate = s.ColonneCondizionate.colonne();
            controllaControRiferimento(s, numeri);
        }
        {
            SCOPED_TRACE("ridotte");
            Sistema s;
            // The conditioned columns are filled as well, so the run also shows that they are
            // ignored while reduced ones exist.
            riempiColonne(s.ColonneCondizionate, g, 300);
            s.NumCondizionate = 300;
            riempiColonne(s.ColonneRidotte, g, 51 + giro);  // 51 and 56: one column left over
            controllaControRiferimento(s, numeri);
        }
        for (bool settimo : {false, true}) {
            SCOPED_TRACE(settimo ? "accorpate con settimo" : "accorpate senza settimo");
            Sistema s;
            riempiColonne(s.ColonneCondizionate, g, 100);
            s.NumCondizionate = 100;
            // The round with 41 rows leaves one over, so the last-slip rule is tried on merged
            // rows too.
            riempiAccorpate(s.ColonneAccorpate, g, 40 + giro, settimo);
            controllaControRiferimento(s, numeri);
        }
    }
}

TEST(Spoglio, RigaAccorpataConSettimoNumero)
{
    Sistema s;
    const int16_t riga[7] = {3, 7, 21, 40, 55, 9, 11};
    s.ColonneAccorpate.aggiungi(riga, 7);
    CalcolaNumeroSchede(s);
    Spoglio sp(s, {3, 7, 21, 40, 55});
    ProgressoConta p;
    const EsitoSpoglio e = sp.esegui(p);
    // Passes: 1..6 and without 6 give 5 points; without 5, 4, 3, 2, 1 give 4.
    EXPECT_EQ(e.conteggi, (Conteggi{0, 0, 0, 0, 5, 2}));
    ASSERT_EQ(e.righe.size(), 7u);
    // All seven lines come from the same row and share its place. It is the only row, so the rule
    // for a single leftover column numbers it 2.
    for (auto r : e.righe) EXPECT_EQ(sp.posto(r), (PostoInSchedina{1, 2}));
}

// Sets are added from the lowest priority to the highest without emptying the earlier ones:
// conditioned columns give way to merged rows, and those to reduced columns.
TEST(Spoglio, SorgenteENumeroRipetuto)
{
    Sistema s;
    const int16_t a[5] = {1, 2, 3, 4, 5}, b[5] = {6, 7, 8, 9, 10};
    for (int i = 0; i < 4; ++i) s.ColonneCondizionate.aggiungi(a, 5);
    s.NumCondizionate = 4;
    EXPECT_EQ(SorgenteSistema(s).origine, OrigineColonne::Condizionate);
    const int16_t m[7] = {1, 2, 3, 4, 5, 6, 0};
    s.ColonneAccorpate.aggiungi(m, 7);
    s.ColonneAccorpate.aggiungi(m, 7);
    EXPECT_EQ(SorgenteSistema(s).origine, OrigineColonne::Accorpate);
    EXPECT_EQ(SorgenteSistema(s).n, 2);
    s.ColonneRidotte.aggiungi(b, 5);
    EXPECT_EQ(SorgenteSistema(s).origine, OrigineColonne::Ridotte);
    EXPECT_EQ(SorgenteSistema(s).n, 1);

    // Only the reduced column is scored; a repeated number is flagged once: no 5.
    CalcolaNumeroSchede(s);
    ProgressoConta p;
    const EsitoSpoglio e = Spoglio(s, {6, 7, 8, 9, 9}).esegui(p);
    // The index is the number of points: 6, 7, 8 and 9 match, 10 was not typed, so the single
    // column lands in place 4.
    EXPECT_EQ(e.conteggi, (Conteggi{0, 0, 0, 0, 1, 0}));

    Sistema vuoto;
    CalcolaNumeroSchede(vuoto);
    // With no columns at all the search still runs and returns zero counts and no lines.
    const EsitoSpoglio nulla = Spoglio(vuoto, {1, 2, 3, 4, 5}).esegui(p);
    EXPECT_EQ(nulla.conteggi, Conteggi{});
    EXPECT_TRUE(nulla.righe.empty());
}

// What a slip plays, and so what it costs: a five-number panel one column, a
// six-number merged row six; a merged row's seventh number is not on the slip.
TEST(Spoglio, ColonneDellaSchedina)
{
    Sistema s;
    const int16_t sei[7] = {1, 2, 3, 4, 5, 6, 0}, cinque[7] = {11, 12, 13, 14, 15, 0, 0},
                  sette[7] = {20, 21, 22, 23, 24, 25, 26};
    for (int i = 0; i < 5; ++i) s.ColonneAccorpate.aggiungi(i % 2 ? cinque : sei, 7);
    s.ColonneAccorpate.aggiungi(sette, 7);
    s.ColonneAccorpate.aggiungi(cinque, 7);
    const SorgenteColonne acc = SorgenteSistema(s);
    // Rows 1 to 5 alternate six and five numbers, so the first slip plays 20 columns. The second
    // holds the seven-number row, counted as 6, and a five-number row. A slip past the last one
    // plays 0.
    EXPECT_EQ(ColonneDellaSchedina(s, acc, 1), 6 + 1 + 6 + 1 + 6);
    EXPECT_EQ(ColonneDellaSchedina(s, acc, 2), 6 + 1);
    EXPECT_EQ(ColonneDellaSchedina(s, acc, 3), 0);

    const int16_t a[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 7; ++i) s.ColonneRidotte.aggiungi(a, 5);
    // The source has to be read again here: acc still describes the merged rows, while the reduced
    // columns now come first.
    const SorgenteColonne rid = SorgenteSistema(s);
    EXPECT_EQ(ColonneDellaSchedina(s, rid, 1), 5);
    EXPECT_EQ(ColonneDellaSchedina(s, rid, 2), 2);
}

TEST(Spoglio, AvanzamentoOgniCinquecento)
{
    std::mt19937 g(5);
    for (int n : {499, 500, 1000, 1001}) {
        Sistema s;
        riempiColonne(s.ColonneCondizionate, g, n);
        s.NumCondizionate = n;
        CalcolaNumeroSchede(s);
        ProgressoConta p;
        Spoglio(s, {1, 2, 3, 4, 5}).esegui(p);
        std::vector<int64_t> attesi;
        // A report is due at every multiple of 500, the last column included: none for 499
        // columns, one for 500, and 500 and 1000 for 1001.
        for (int k = 500; k <= n; k += 500) attesi.push_back(k);
        EXPECT_EQ(p.valori, attesi) << n;
    }
    // A false answer ends the search at once.
    Sistema s;
    riempiColonne(s.ColonneCondizionate, g, 1200);
    s.NumCondizionate = 1200;
    CalcolaNumeroSchede(s);
    ProgressoConta p;
    p.risposta = false;
    const EsitoSpoglio e = Spoglio(s, {1, 2, 3, 4, 5}).esegui(p);
    EXPECT_TRUE(e.interrotto);
    int64_t contati = 0;
    for (int64_t c : e.conteggi) contati += c;
    // The report for column 500 comes before that column is scored, so a stop there leaves 499
    // columns counted.
    EXPECT_EQ(contati, 499);
}

TEST(Spoglio, ElencoPieno)
{
    // Eight columns of 2 or more points among twelve.
    Sistema s;
    for (int i = 0; i < 12; ++i) {
        // Every third column has 30 in place of 1 and scores only 1 point, with the 2; the others
        // score 2. Twelve columns thus give four of 1 point and eight of 2.
        const int16_t c[5] = {static_cast<int16_t>(i % 3 == 2 ? 30 : 1), 2, 40, 41, static_cast<int16_t>(42 + i)};
        s.ColonneCondizionate.aggiungi(c, 5);
    }
    s.NumCondizionate = 12;
    CalcolaNumeroSchede(s);
    Spoglio sp(s, {1, 2, 3, 4, 5});
    ProgressoConta p;
    {
        std::vector<Conteggi> viste;
        // The callback is asked when a line no longer fits in the limit of 5. It receives the
        // counts so far, and false ends the search with the five lines kept.
        const EsitoSpoglio e = sp.esegui(p, 5, [&viste](const Conteggi& c) {
            viste.push_back(c);
            return false;
        });
        // The sixth winning column (the eighth column) is refused: counts up to it.
        ASSERT_EQ(viste.size(), 1u);
        // Eight columns have been scored by then: columns 3 and 6 with 1 point, the other six with
        // 2.
        EXPECT_EQ(viste[0], (Conteggi{0, 2, 6, 0, 0, 0}));
        EXPECT_EQ(e.conteggi, viste[0]);
        EXPECT_EQ(e.righe.size(), 5u);
    }
    {
        int domande = 0;
        // Answering true drops the five lines held and goes on with the refused one. The counts
        // are not restarted and cover all twelve columns.
        const EsitoSpoglio e = sp.esegui(p, 5, [&domande](const Conteggi&) {
            ++domande;
            return true;
        });
        // Restarted from the refused line: lines 6..8.
        EXPECT_EQ(domande, 1);
        EXPECT_EQ(e.conteggi, (Conteggi{0, 4, 8, 0, 0, 0}));
        ASSERT_EQ(e.righe.size(), 3u);
        // The first line after the restart is column 8: slip (8 + 4) / 5 = 2, column 8 - 5 = 3.
        EXPECT_EQ(sp.posto(e.righe[0]), (PostoInSchedina{2, 3}));
    }
}

TEST(Spoglio, ContaPuntiMoltiVincenti)
{
    std::mt19937 g(77);
    Sistema s;
    riempiColonne(s.ColonneCondizionate, g, 400);
    s.NumCondizionate = 400;
    // A hand-edited column: a repeated number and one outside 1..55 are scored by position.
    const int16_t strana[5] = {4, 4, 60, 9, 0};
    s.ColonneCondizionate.aggiungi(strana, 5);
    s.NumCondizionate = 401;
    CalcolaNumeroSchede(s);
    std::vector<Numeri5> vincenti;
    for (int i = 0; i < 30; ++i) {
        const std::vector<int16_t> v = casuali(g, 5);
        vincenti.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
    // The typed numbers can be just as irregular: a repeated 9, a 0 and a 70. Scored by position,
    // the hand-edited column gets 3 points from them, for its two 4s and its 9.
    vincenti.push_back({4, 9, 9, 0, 70});
    const std::vector<Conteggi> tutti = spoglio::ContaPuntiEstrazioni(s, vincenti);
    ASSERT_EQ(tutti.size(), vincenti.size());
    for (size_t i = 0; i < vincenti.size(); ++i) {
        ProgressoConta p;
        // Results come back in the order of the draws, and each must equal a separate search for
        // that draw alone.
        EXPECT_EQ(tutti[i], Spoglio(s, vincenti[i]).esegui(p).conteggi) << i;
    }
}
