/*
 * Merges conditioned columns into rows of six numbers, undoes the merge and turns rows back into
 * columns, checking the outcome against literal lists. The larger tests instead expand the merged
 * rows into their five-number columns and compare these with the input. The full sequence is
 * VerificaAccorpa, which decides whether merging makes sense, then Accorpa, which fills
 * ColonneAccorpate and returns the counts, then ConcludiAccorpa, which keeps or drops the rows.
 * The last group of tests covers the link between NumCondizionate, the conditioned columns and the
 * merged rows, which must describe the same columns.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/accorpa.h"
#include "supporto_colonne.h"

using namespace test_colonne;

namespace {

using Riga = std::array<int, 7>;

// Rows and positions count from 1 in the set and from 0 in Riga, so x[5] is position 6: a 0 there
// marks a row of five numbers that was copied, not merged.
std::vector<Riga> righe(const InsiemeAccorpate& a)
{
    std::vector<Riga> out;
    for (int32_t r = 1; r <= a.colonne(); ++r) {
        Riga x{};
        for (int i = 0; i < 7; ++i) x[static_cast<size_t>(i)] = a(i + 1, r);
        out.push_back(x);
    }
    return out;
}

// Forecast and columns are given separately, so a test can hold columns whose numbers the forecast
// lacks, such as the 8 in RigheCopiate.
Sistema sistemaCon(const std::vector<int>& pronostico, const std::vector<Colonna>& condizionate)
{
    Sistema s;
    s.inizializza();
    impostaPronostico(s, pronostico);
    impostaCondizionate(s, condizionate);
    return s;
}

// Every row stands for its 5-subsets (a row of five numbers for itself); together they
// must be the conditioned columns, each exactly once. A merged row holds six forecast
// numbers ascending, position 7 is always 0. For conditioned columns without repeats,
// rows also follow the order of their first column.
void verificaAccorpamento(const std::vector<int>& pronostico, const std::vector<Colonna>& condizionate,
                          const std::vector<Riga>& accorpate)
{
    // Both maps count occurrences, so the final comparison catches a column that is lost, invented
    // or used twice, wherever in the rows it happens.
    std::map<Colonna, int> attese, ottenute;
    for (const auto& c : condizionate) ++attese[c];
    // emplace keeps the first index of a repeated column, so this map is smaller than the list
    // exactly when there are repeats; the order check is then skipped because a column no longer
    // has one position.
    std::map<Colonna, size_t> posizione;
    for (size_t i = 0; i < condizionate.size(); ++i) posizione.emplace(condizionate[i], i);
    const bool senzaRipetizioni = posizione.size() == condizionate.size();
    size_t precedente = 0;
    for (const auto& r : accorpate) {
        EXPECT_EQ(r[6], 0);
        std::vector<Colonna> parti;
        if (r[5] == 0) {
            parti.push_back({r[0], r[1], r[2], r[3], r[4]});
        } else {
            EXPECT_TRUE(std::is_sorted(r.begin(), r.begin() + 6));
            EXPECT_NE(std::find(pronostico.begin(), pronostico.end(), r[5]), pronostico.end());
            // Leaving out the last position first makes parti.front() the row's first five
            // numbers. For {1,2,3,4,5,6} the parts run from {1,2,3,4,5} through {1,2,3,4,6} to
            // {2,3,4,5,6}, and the order check below relies on that first one.
            for (int esclusa = 5; esclusa >= 0; --esclusa) {
                Colonna c{};
                int n = 0;
                for (int i = 0; i < 6; ++i)
                    if (i != esclusa) c[static_cast<size_t>(n++)] = r[static_cast<size_t>(i)];
                parti.push_back(c);
            }
        }
        for (const auto& c : parti) ++ottenute[c];
        if (senzaRipetizioni) {
            // The 1 added lets a row that starts at index 0 pass the strict comparison with the
            // initial 0. If the row's first column was not among the conditioned ones, at() throws
            // and the test fails there.
            const size_t prima = posizione.at(parti.front()) + 1;
            EXPECT_GT(prima, precedente);
            precedente = prima;
        }
    }
    EXPECT_EQ(ottenute, attese);
}

}  // namespace

TEST(AccorpaSistema, SeiColonneDiventanoUnaRiga)
{
    // The full development of six numbers is C(6,5) = 6 columns, exactly the set that one merged
    // row stands for.
    Sistema s = sistemaCon(daUnoA(6), integrale(daUnoA(6)));
    ProgressoMuto p;
    ASSERT_TRUE(AccorpaSistema(s, p).ok());
    EXPECT_EQ(righe(s.ColonneAccorpate), (std::vector<Riga>{{1, 2, 3, 4, 5, 6, 0}}));
}

TEST(AccorpaSistema, RigheCopiate)
{
    // Row 1 needs {1,2,3,4,6} and then {1,2,3,5,6} after it, but {1,2,3,5,6} only comes
    // before; rows ending in 6 find no partner with 9; {9,2,4,5,6} is not ascending,
    // {2,4,5,6,9} ends in the forecast's largest number, {1,2,3,4,8} in a number
    // outside it.
    const std::vector<Colonna> condizionate = {{1, 2, 3, 4, 5}, {1, 2, 3, 5, 6}, {1, 2, 3, 4, 6}, {1, 2, 4, 5, 6},
                                               {1, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {9, 2, 4, 5, 6}, {2, 4, 5, 6, 9},
                                               {1, 2, 3, 4, 8}};
    Sistema s = sistemaCon({1, 2, 3, 4, 5, 6, 9}, condizionate);
    ProgressoMuto p;
    ASSERT_TRUE(AccorpaSistema(s, p).ok());
    std::vector<Riga> attese;
    // A copied row keeps its numbers in the order given, so {9,2,4,5,6} stays unsorted, with 0 in
    // positions 6 and 7.
    for (const auto& c : condizionate) attese.push_back({c[0], c[1], c[2], c[3], c[4], 0, 0});
    EXPECT_EQ(righe(s.ColonneAccorpate), attese);
}

TEST(AccorpaSistema, NumeroFuoriCampoNelPronosticoNonEUnSuccessivo)
{
    // A hand-edited forecast ending in 60: rows ending in 6 have no successor to merge
    // with, and the row holding 60 is no column of 1..55; both are copied.
    const std::vector<Colonna> condizionate = {{1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}, {1, 2, 3, 4, 60}};
    Sistema s = sistemaCon({1, 2, 3, 4, 5, 6, 60}, condizionate);
    ProgressoMuto p;
    ASSERT_TRUE(AccorpaSistema(s, p).ok());
    EXPECT_EQ(righe(s.ColonneAccorpate),
              (std::vector<Riga>{{1, 2, 3, 4, 6, 0, 0}, {1, 2, 3, 5, 6, 0, 0}, {1, 2, 3, 4, 60, 0, 0}}));
}

TEST(AccorpaSistema, UnaRigaAssorbitaNonSiUsaDueVolte)
{
    // {1,2,3,4,5} absorbs rows 2..6; {1,2,3,4,6} at row 7 ends in the largest number
    // and is copied; the second {1,2,3,4,5} merges with the copies that follow it, not
    // with the absorbed rows before.
    const std::vector<Colonna> condizionate = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}, {1, 2, 4, 5, 6},
                                               {1, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 5},
                                               {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}, {1, 2, 4, 5, 6}, {1, 3, 4, 5, 6},
                                               {2, 3, 4, 5, 6}};
    Sistema s = sistemaCon({1, 2, 3, 4, 5, 6}, condizionate);
    ProgressoMuto p;
    ASSERT_TRUE(AccorpaSistema(s, p).ok());
    // The 13 columns are used up as 6 + 1 + 6: rows 1 to 6, row 7 alone, rows 8 to 13.
    EXPECT_EQ(righe(s.ColonneAccorpate),
              (std::vector<Riga>{{1, 2, 3, 4, 5, 6, 0}, {1, 2, 3, 4, 6, 0, 0}, {1, 2, 3, 4, 5, 6, 0}}));
    // The input has repeats, so this compares counts and not order: {1,2,3,4,6} must come out
    // three times and the other five columns twice each.
    verificaAccorpamento({1, 2, 3, 4, 5, 6}, condizionate, righe(s.ColonneAccorpate));
}

TEST(AccorpaSistema, IlControlloreSuSistemiCasuali)
{
    // A fixed seed makes the generator deliver the same sequence at every run, so a failing trial
    // can be repeated.
    std::mt19937 rng(17);
    for (int prova = 0; prova < 16; ++prova) {
        // n cycles through 7 to 12. Every fourth trial keeps 95% of the columns: the six columns
        // of a given row then all survive with probability of about 0.74, against about 0.12 at
        // 70%, so both dense and sparse sets are tried.
        const int n = 7 + prova % 6;
        auto condizionate = casuali(rng, n, prova % 4 == 0 ? 0.95 : 0.7);
        const auto pronostico = daUnoA(n);
        Sistema s = sistemaCon(pronostico, condizionate);
        ProgressoMuto p;
        ASSERT_TRUE(AccorpaSistema(s, p).ok());
        verificaAccorpamento(pronostico, condizionate, righe(s.ColonneAccorpate));
    }
}

TEST(AccorpaSistema, IntegraleMenoUnaColonnaSiAccorpa)
{
    const auto pronostico = std::vector<int>{2, 5, 9, 13, 21, 30, 34, 42, 47, 55};
    auto condizionate = integrale(pronostico);
    // Ten numbers give C(10,5) = 252 columns. With one taken out, 251 remain, and VerificaAccorpa
    // no longer finds the full development that it would refuse with UnaColonna.
    condizionate.erase(condizionate.begin() + 17);
    Sistema s = sistemaCon(pronostico, condizionate);
    // Set to true before the merge so that the last check can show that merging leaves the flag
    // alone.
    s.SistemaSalvato = true;
    ProgressoRegistrato p;
    ASSERT_EQ(VerificaAccorpa(s, "Ridotte:  0"), ControlloAccorpa::Procedi);
    const EsitoAccorpa e = Accorpa(s, p);
    ASSERT_TRUE(e.risultato.ok());
    EXPECT_EQ(e.integrali, 252);
    EXPECT_EQ(e.condizionate, 251);
    // The number of rows is only bounded here; whether they are the right ones is left to
    // verificaAccorpamento.
    EXPECT_GT(e.accorpate, 0);
    EXPECT_LT(e.accorpate, 251);
    EXPECT_TRUE(e.accorpato());
    // The maximum is announced once and equals the number of conditioned columns, not that of the
    // integral ones.
    EXPECT_EQ(p.massimi, (std::vector<int64_t>{251}));
    verificaAccorpamento(pronostico, condizionate, righe(s.ColonneAccorpate));
    // accorpato() is true, so the rows survive this call; in NienteDaAccorpareLeRigheSonoTolte the
    // same call removes them.
    ConcludiAccorpa(s);
    EXPECT_EQ(s.ColonneAccorpate.colonne(), e.accorpate);
    // The conditioned columns and the saved state stay as they were.
    EXPECT_EQ(leggi(s.ColonneCondizionate), condizionate);
    EXPECT_TRUE(s.SistemaSalvato);
}

TEST(AccorpaSistema, AvanzamentoEInterruzione)
{
    auto condizionate = integrale(daUnoA(17));  // 6,188 columns: one report, at row 5000
    // 6,187 columns are left, enough to pass row 5000 and no longer a full development.
    condizionate.pop_back();
    {
        Sistema s = sistemaCon(daUnoA(17), condizionate);
        ProgressoRegistrato p;
        ASSERT_TRUE(AccorpaSistema(s, p).ok());
        EXPECT_EQ(p.valori, (std::vector<int64_t>{5000}));
    }
    Sistema s = sistemaCon(daUnoA(17), condizionate);
    // The first report, at row 5000, is answered with a stop. The rows built up to then are
    // discarded and the count returned is 0, unlike GeneraCombinazioni, which keeps its finished
    // groups.
    ProgressoRegistrato p(1);
    const EsitoAccorpa e = Accorpa(s, p);
    EXPECT_EQ(e.risultato.esito, Esito::Interrotto);
    EXPECT_EQ(e.accorpate, 0);
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 0);
    EXPECT_TRUE(s.Interrompi);
}

TEST(AccorpaSistema, ContatoreOltreLeColonneFallisce)
{
    // A count above the columns in memory: failed, no rows, nothing read past the set.
    Sistema s = sistemaCon(daUnoA(6), integrale(daUnoA(6)));
    // An old row is put in beforehand, so the empty set at the end proves that a failed run also
    // clears earlier results.
    const int16_t vecchia[6] = {1, 2, 3, 4, 5, 6};
    s.ColonneAccorpate.aggiungi(vecchia, 6);
    s.NumCondizionate = 7;
    ProgressoMuto p;
    const Risultato r = AccorpaSistema(s, p);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_FALSE(r.descrizione.empty());
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 0);
}

TEST(Accorpa, Rifiuti)
{
    // pannello3 is the text of the status panel, which VerificaAccorpa reads besides the system
    // itself. The field integrale says whether all C(7,5) = 21 columns stay or one is removed.
    struct Caso { const char* nome; bool ridotte; const char* pannello3; bool integrale; ControlloAccorpa atteso; };
    // The cases fix the precedence as well as the answers: with reduced columns, an "Accorpate:"
    // panel and a full development all at once, ColonneRidotte wins. The last case shows that the
    // panel text is matched with its capital letter.
    for (const Caso& c : {
             Caso{"colonne ridotte", true, "Ridotte:  3", false, ControlloAccorpa::ColonneRidotte},
             Caso{"ridotte prima di accorpate", true, "Accorpate:  5", true, ControlloAccorpa::ColonneRidotte},
             Caso{"gia accorpato", false, "Accorpate:  5", false, ControlloAccorpa::GiaAccorpato},
             Caso{"sviluppo integrale", false, "Ridotte:  0", true, ControlloAccorpa::UnaColonna},
             Caso{"condizionato", false, "Ridotte:  0", false, ControlloAccorpa::Procedi},
             Caso{"accorpate minuscolo", false, "accorpate:  5", false, ControlloAccorpa::Procedi},
         }) {
        auto condizionate = integrale(daUnoA(7));
        if (!c.integrale) condizionate.pop_back();
        Sistema s = sistemaCon(daUnoA(7), condizionate);
        // Positions start at 1, so the pointer to the column is moved past slot 0 to hand over the
        // five numbers. A single reduced column is enough for the refusal, whatever number the
        // panel shows.
        if (c.ridotte) s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(1) + 1, 5);
        EXPECT_EQ(VerificaAccorpa(s, c.pannello3), c.atteso) << c.nome;
    }
    // No forecast and no columns: both counts are 0.
    Sistema vuoto;
    vuoto.inizializza();
    EXPECT_EQ(VerificaAccorpa(vuoto, "Ridotte:  0"), ControlloAccorpa::UnaColonna);

    EXPECT_STREQ(testi_accorpa::RifiutoRidotte,
                 "Impossibile accorpare il sistema.\rL'accorpamento può essere efficace soltanto su colonne condizionate.");
    EXPECT_STREQ(testi_accorpa::UnaColonna,
                 "L'accorpamento del sistema genera 1 colonna composta da tutti i numeri in pronostico.\r"
                 "L'operazione pertanto sarà interrotta.");
}

TEST(Accorpa, SenzaSviluppoIRapportiRestanoZeroAZero)
{
    // Eight numbers give 56 integral columns against 0 conditioned ones. The counts differ, so
    // VerificaAccorpa lets the merge go on with nothing to merge.
    Sistema s = sistemaCon(daUnoA(8), {});
    ASSERT_EQ(VerificaAccorpa(s, "Ridotte:  0"), ControlloAccorpa::Procedi);
    ProgressoMuto p;
    const EsitoAccorpa e = Accorpa(s, p);
    EXPECT_TRUE(e.risultato.ok());
    EXPECT_FALSE(e.accorpato());
    const TestiEsitoAccorpa t = TestiEsito(e);
    EXPECT_EQ(t.lblIntegrali, "56");
    EXPECT_EQ(t.lblCondizionate, "0");
    EXPECT_EQ(t.lblRidotte, "0");
    // Both ratios would divide by 0, by the conditioned columns in the first and by the merged
    // rows in the second, so no text is returned for either.
    EXPECT_FALSE(t.lblPerCondizionate.has_value());
    EXPECT_FALSE(t.lblPercRidotte.has_value());
    EXPECT_EQ(t.Label5, "Colonne accorpate:");
    EXPECT_EQ(t.Frame2, "Accorpate/Condizionate");
    ConcludiAccorpa(s);
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 0);
}

TEST(Accorpa, NienteDaAccorpareLeRigheSonoTolte)
{
    // Two columns that cannot merge: k = NumCondizionate.
    Sistema s = sistemaCon(daUnoA(9), {{1, 2, 3, 4, 5}, {5, 6, 7, 8, 9}});
    ProgressoMuto p;
    const EsitoAccorpa e = Accorpa(s, p);
    EXPECT_EQ(e.accorpate, 2);
    EXPECT_FALSE(e.accorpato());
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 2);  // shown in the outcome window first
    EXPECT_EQ(TestiEsito(e).lblPercRidotte, "1:1,00");
    // Two rows for two columns save nothing, so accorpato() is false and this call empties the
    // set. Reading the rows or the outcome texts has to happen before it.
    ConcludiAccorpa(s);
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 0);
}

TEST(Accorpa, TestiDellEsito)
{
    // per is integral over conditioned columns cut to a whole number: 252 / 100 = 2.52 gives "1:
    // 2". perc is conditioned columns over merged rows rounded to two decimals: 251 / 3 = 83.667
    // gives "1:83,67". Only the first has a space after the colon.
    struct Caso { int64_t integrali; int32_t condizionate; int32_t accorpate; const char* integraliTesto;
                  const char* per; const char* perc; };
    for (Caso c : {Caso{3478761, 3478760, 2478761, "3.478.761", "1: 1", "1:1,40"},
                   Caso{252, 100, 40, "252", "1: 2", "1:2,50"}, Caso{252, 251, 3, "252", "1: 1", "1:83,67"},
                   Caso{1000, 999, 1, "1.000", "1: 1", "1:999,00"}}) {
        EsitoAccorpa e;
        e.integrali = c.integrali;
        e.condizionate = c.condizionate;
        e.accorpate = c.accorpate;
        const TestiEsitoAccorpa t = TestiEsito(e);
        EXPECT_EQ(t.lblIntegrali, c.integraliTesto);
        // The label is an optional, and comparing it with a plain text also fails when it holds no
        // value.
        EXPECT_EQ(t.lblPerCondizionate, c.per);
        EXPECT_EQ(t.lblPercRidotte, c.perc);
    }
    // VerificaAccorpa recognises a system already merged by a panel text of this form, so a change
    // of wording here has to be made there too.
    EXPECT_EQ(TestoPannelloAccorpate(1234), "Accorpate:  1.234");
    EXPECT_EQ(TestoPannelloAccorpate(7), "Accorpate:  7");
}

TEST(Disaccorpa, EntrambiICasi)
{
    // With no merged rows Disaccorpa has nothing to undo and says so.
    Sistema s = sistemaCon(daUnoA(6), {{1, 2, 3, 4, 5}});
    EXPECT_EQ(Disaccorpa(s), EsitoDisaccorpa::NonAccorpato);

    // The row stands for six columns while the system holds one. NumCondizionate is still 1
    // afterwards, which shows that undoing drops the rows and does not rebuild the conditioned
    // columns from them.
    const int16_t riga[6] = {1, 2, 3, 4, 5, 6};
    s.ColonneAccorpate.aggiungi(riga, 6);
    s.SistemaSalvato = true;
    EXPECT_EQ(Disaccorpa(s), EsitoDisaccorpa::Disaccorpato);
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(s.NumCondizionate, 1);
    EXPECT_TRUE(s.SistemaSalvato);
    // The same panel text passes VerificaAccorpa in the test Rifiuti, so a system can be merged
    // again after being undone.
    EXPECT_STREQ(testi_accorpa::PannelloDisaccorpato, "Ridotte:  0");
    EXPECT_STREQ(testi_accorpa::TitoloDisaccorpa, "DISACCORPA");
}

// --- the merged rows and the conditioned columns -------------------------------------------

namespace {

// Each row is passed on with its own length, which lets the tests build rows of four or seven
// numbers that merging does not produce here.
InsiemeAccorpate righeDa(const std::vector<std::vector<int16_t>>& v)
{
    InsiemeAccorpate a;
    for (const auto& r : v) a.aggiungi(r.data(), static_cast<int>(r.size()));
    return a;
}

// The count comes from the caller, not from the set, because NumCondizionate and the columns in
// memory can differ; n must not exceed the columns the set holds.
std::vector<Colonna> colonneDi(const InsiemeColonne& c, int32_t n)
{
    std::vector<Colonna> out;
    for (int32_t i = 1; i <= n; ++i) out.push_back({c(1, i), c(2, i), c(3, i), c(4, i), c(5, i)});
    return out;
}

InsiemeColonne insiemeDi(const std::vector<Colonna>& v)
{
    InsiemeColonne c;
    for (const Colonna& x : v) {
        const int16_t n[5] = {static_cast<int16_t>(x[0]), static_cast<int16_t>(x[1]), static_cast<int16_t>(x[2]),
                              static_cast<int16_t>(x[3]), static_cast<int16_t>(x[4])};
        c.aggiungi(n, 5);
    }
    return c;
}

}  // namespace

TEST(RigheEColonne, ColonneDiOgniRiga)
{
    // A row of m numbers stands for C(m,5) columns: 1 for five numbers, 6 for six, 21 for seven
    // and 0 for four, 28 in all.
    const InsiemeAccorpate a = righeDa({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}});
    EXPECT_EQ(ColonneDellaRiga(a, 1), 1);
    EXPECT_EQ(ColonneDellaRiga(a, 2), 6);
    EXPECT_EQ(ColonneDellaRiga(a, 3), 21);
    EXPECT_EQ(ColonneDellaRiga(a, 4), 0);
    EXPECT_EQ(ColonneDelleAccorpate(a), 28);
    // In row order, each row's columns leaving out its last numbers first.
    EXPECT_EQ(colonneDi(ColonneDelleRighe(righeDa({{3, 4, 5, 6, 7, 8}, {1, 9, 10, 11, 12}})), 7),
              (std::vector<Colonna>{{3, 4, 5, 6, 7},
                                    {3, 4, 5, 6, 8},
                                    {3, 4, 5, 7, 8},
                                    {3, 4, 6, 7, 8},
                                    {3, 5, 6, 7, 8},
                                    {4, 5, 6, 7, 8},
                                    {1, 9, 10, 11, 12}}));
}

TEST(RigheEColonne, ColonneGiocateECostoDelSistema)
{
    Sistema s;
    s.inizializza();
    // 15000 ten-thousandths are 1.50 per column, so the six columns of the merged row cost 9.00,
    // that is 90000. The overload with a price uses that price instead: 6 x 2 = 12.
    s.CostoColonna = Currency::daDecimillesimi(15000);
    // No column is added, so the 7 expected below has to come from the counter and not from the
    // array.
    s.NumCondizionate = 7;
    EXPECT_EQ(ColonneGiocate(s), 7);
    s.ColonneAccorpate = righeDa({{5, 10, 15, 20, 26, 31}});
    EXPECT_EQ(ColonneGiocate(s), 6);
    EXPECT_EQ(CostoSistema(s), Currency::daDecimillesimi(90000));
    EXPECT_EQ(CostoSistema(s, Currency::daIntero(2)), Currency::daIntero(12));
    const int16_t c[5] = {1, 2, 3, 4, 5};
    s.ColonneRidotte.aggiungi(c, 5);
    // Reduced columns take precedence over merged rows, and these over conditioned ones: the row
    // and the counter of 7 are still there, yet 1 is returned.
    EXPECT_EQ(ColonneGiocate(s), 1);
}

TEST(RigheEColonne, LeCondizionateSeguonoLeRighe)
{
    // cambia is the expected return value: true when the conditioned columns had to be altered to
    // agree with the rows.
    struct Caso {
        const char* nome;
        std::vector<std::vector<int16_t>> righe;
        std::vector<Colonna> condizionate;
        bool cambia;
        std::vector<Colonna> attese;
    };
    // These are the columns of the row {1,2,3,4,5,6} in the order a row yields them. The reversed
    // copy shows whether the order already present is respected.
    const std::vector<Colonna> sei = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6},
                                      {1, 2, 4, 5, 6}, {1, 3, 4, 5, 6}, {2, 3, 4, 5, 6}};
    std::vector<Colonna> seiPiuUna = sei;
    seiPiuUna.push_back({10, 20, 30, 40, 50});
    std::vector<Colonna> seiAlRovescio(sei.rbegin(), sei.rend());
    // Columns and rows are compared as counted sets, regardless of order. Columns that a row still
    // needs keep their place, those without a row go, and those lacking are appended at the end.
    const Caso casi[] = {
        {"già le stesse, in altro ordine", {{1, 2, 3, 4, 5, 6}}, seiAlRovescio, false, seiAlRovescio},
        {"una colonna senza riga va", {{1, 2, 3, 4, 5, 6}}, seiPiuUna, true, sei},
        {"l'ordine delle condizionate resta", {{10, 20, 30, 40, 50}, {1, 2, 3, 4, 5, 6}}, seiAlRovescio, true,
         [&] {
             // The row of {10,20,30,40,50} comes first, yet its column is expected last, because
             // it is added after the ones that were kept.
             std::vector<Colonna> v = seiAlRovescio;
             v.push_back({10, 20, 30, 40, 50});
             return v;
         }()},
        {"una riga ripetuta conta due volte", {{10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}},
         {{10, 20, 30, 40, 50}}, true, {{10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}}},
        {"una riga di quattro numeri non sta per alcuna colonna", {{1, 2, 3, 4}, {1, 2, 3, 4, 5}},
         {{1, 2, 3, 4, 5}}, false, {{1, 2, 3, 4, 5}}},
        {"nessuna riga: nessuna colonna", {}, sei, true, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        InsiemeColonne cond = insiemeDi(c.condizionate);
        // n is taken by reference and has to leave the call equal to the new number of columns.
        int32_t n = static_cast<int32_t>(c.condizionate.size());
        EXPECT_EQ(CondizionateDalleRighe(cond, n, righeDa(c.righe)), c.cambia);
        EXPECT_EQ(n, static_cast<int32_t>(c.attese.size()));
        EXPECT_EQ(colonneDi(cond, n), c.attese);
    }
    // A count beyond the array is taken as the rows say.
    InsiemeColonne cond = insiemeDi(sei);
    // The six columns already match the row, but a count of 9 does not match the six in memory, so
    // the call reports a change and sets n to 6.
    int32_t n = 9;
    EXPECT_TRUE(AllineaCondizionateAlleRighe(cond, n, righeDa({{1, 2, 3, 4, 5, 6}})));
    EXPECT_EQ(n, 6);
    EXPECT_EQ(cond.colonne(), 6);
    // Without merged rows the conditioned columns stay.
    n = 6;
    // AllineaCondizionateAlleRighe takes an empty set of rows as a system that is not merged.
    // CondizionateDalleRighe, given no rows, empties the columns instead, as the last case above
    // shows.
    EXPECT_FALSE(AllineaCondizionateAlleRighe(cond, n, InsiemeAccorpate{}));
    EXPECT_EQ(n, 6);
}

TEST(RigheEColonne, UnaColonnaAggiuntaAUnSistemaAccorpato)
{
    Sistema s;
    s.inizializza();
    AggiungiCondizionata(s, {1, 2, 3, 4, 5});
    EXPECT_EQ(s.NumCondizionate, 1);
    EXPECT_EQ(s.ColonneAccorpate.colonne(), 0);  // not merged: no row
    // One row equal to the existing column makes the system a merged one, so the next column added
    // must also get a row of its own.
    s.ColonneAccorpate = righeDa({{1, 2, 3, 4, 5}});
    AggiungiCondizionata(s, {7, 8, 9, 10, 11});
    EXPECT_EQ(s.NumCondizionate, 2);
    ASSERT_EQ(s.ColonneAccorpate.colonne(), 2);
    EXPECT_EQ(righe(s.ColonneAccorpate)[1], (Riga{7, 8, 9, 10, 11, 0, 0}));
    // A return of false means nothing had to change: AggiungiCondizionata left rows, columns and
    // counter in agreement.
    EXPECT_FALSE(AllineaCondizionateAlleRighe(s));
}
