// The winning-column check: which conditions a column breaks, the forecast line, the
// Rit/Frq recomputation from the archive and the editor's boxes, and the window.
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "conditions/errori_sistema.h"
#include "conditions/form10.h"
#include "supporto_condizioni.h"

namespace {

using Numeri5 = std::array<int16_t, 5>;

// The column most cases check: signs D P P D P, one consecutive pair (3, 4), sum 110.
const Numeri5 Vincente{3, 4, 20, 33, 50};

// Vector element 0 goes to place 1 of the 1-based table. CalcolaColonneIntegrali runs last because
// it is handed the system whose forecast has just been replaced.
void pronostico(Sistema& s, const std::vector<int16_t>& numeri)
{
    s.NumeriPronostico.ridimensiona(static_cast<int>(numeri.size()));
    for (size_t i = 0; i < numeri.size(); ++i) s.NumeriPronostico(static_cast<int>(i) + 1) = numeri[i];
    CalcolaColonneIntegrali(s);
}

// The order given is kept, and the error lines follow it: {9, 3, 7} against Vincente reports 9 and
// then 7.
void fissi(Sistema& s, const std::vector<int16_t>& numeri)
{
    s.CondNumeriFissi.ridimensiona(static_cast<int>(numeri.size()));
    for (size_t i = 0; i < numeri.size(); ++i) s.CondNumeriFissi(static_cast<int>(i) + 1) = numeri[i];
}

// One filter column: a set of numbers, and how many of them the checked column may hold.
struct Filtro {
    std::vector<int> numeri;
    std::vector<int> punti;  // shared numbers allowed
};
// Only true cells are written, so the resize has to leave the others false. When rompiQuasiTutte
// replaces the allowed count 2 of the first filter with 3, a leftover 2 would let the column pass
// and the expected error line would vanish.
void filtri(Sistema& s, const std::vector<Filtro>& f)
{
    const int n = static_cast<int>(f.size());
    s.CondColonneFiltroNumeri.ridimensiona(55, n);
    s.CondColonneFiltroPunti.ridimensiona(6, n);
    for (int k = 1; k <= n; ++k) {
        for (int x : f[static_cast<size_t>(k - 1)].numeri) s.CondColonneFiltroNumeri(x, k) = true;
        // Row h + 1 stands for h shared numbers, so the six rows cover 0 to 5.
        for (int h : f[static_cast<size_t>(k - 1)].punti) s.CondColonneFiltroPunti(h + 1, k) = true;
    }
}

// Each draw becomes one column of flags. massimi is the highest number of values the checked
// column may share with a draw.
void estrazioni(Sistema& s, const std::vector<Numeri5>& d, int massimi)
{
    const int n = static_cast<int>(d.size());
    s.CondPuntiColonne.ridimensiona(55, n);
    for (int k = 1; k <= n; ++k)
        for (int x : d[static_cast<size_t>(k - 1)]) s.CondPuntiColonne(x, k) = true;
    s.CondPuntiMassimi = static_cast<int16_t>(massimi);
}

// Numbers from da to a, both included, of which the column must hold between min and max.
struct Sezione {
    int da, a, min, max;
};
// Runs are never judged here (0..4 allowed), so the cases hold whatever the rule that
// judges runs inside a section.
void sezioni(Sistema& s, const std::vector<Sezione>& z)
{
    const int n = static_cast<int>(z.size());
    s.CondSezioni.ridimensiona(6, n);
    for (int k = 1; k <= n; ++k) {
        const Sezione& x = z[static_cast<size_t>(k - 1)];
        s.CondSezioni(1, k) = static_cast<int16_t>(x.da);
        s.CondSezioni(2, k) = static_cast<int16_t>(x.a);
        s.CondSezioni(3, k) = static_cast<int16_t>(x.min);
        s.CondSezioni(4, k) = static_cast<int16_t>(x.max);
        s.CondSezioni(5, k) = 0;
        s.CondSezioni(6, k) = 4;
    }
}

// A pattern of two or three signs, where 1 is even (P), 2 is odd (D) and a 0 in s3 leaves a pair.
// passo is the step between the places where the pattern is tried, and presenze lists the allowed
// numbers of matches.
struct Sequela {
    int s1, s2, s3, passo;
    std::vector<int> presenze;
};
void sequele(Sistema& s, const std::vector<Sequela>& q)
{
    const int n = static_cast<int>(q.size());
    s.CondSequelePD.ridimensiona(4, n);
    s.CondSequelePDPresenze.ridimensiona(6, n);
    for (int k = 1; k <= n; ++k) {
        const Sequela& x = q[static_cast<size_t>(k - 1)];
        s.CondSequelePD(1, k) = static_cast<int16_t>(x.s1);
        s.CondSequelePD(2, k) = static_cast<int16_t>(x.s2);
        s.CondSequelePD(3, k) = static_cast<int16_t>(x.s3);
        s.CondSequelePD(4, k) = static_cast<int16_t>(x.passo);
        // Row c + 1 stands for c matches, so zero matches can be allowed too.
        for (int c : x.presenze) s.CondSequelePDPresenze(c + 1, k) = true;
    }
}

// Every testing kind active with settings that `Vincente` passes.
Sistema tutteSuperate()
{
    Sistema s;
    s.inizializza();
    // The forecast holds all five numbers of Vincente, so the forecast line stays the same
    // whatever conditions a case breaks.
    pronostico(s, {1, 2, 3, 4, 5, 10, 20, 33, 50});
    // Kind 14 is the one left off; the RecuperoNonTollera case turns it on together with
    // ErrateAmmesse.
    for (int k = 1; k <= 15; ++k) s.CondizioneAttiva[static_cast<size_t>(k)] = k != 14;
    fissi(s, {3, 20});
    s.CondDistanza(1) = 1;
    s.CondDistanza(2) = 20;
    // 0 measures distance between the numbers themselves, 1 between their places in the forecast.
    // Here the distances are 1, 16, 13 and 17, all within 1..20.
    s.CondDistanza(3) = 0;
    s.CondConsecutivita(1) = 0;
    s.CondConsecutivita(2) = 4;
    // Cell i allows i - 1 interruptions. Vincente has three of each sort: the gaps after 4, 20 and
    // 33, and the parity changes of D P P D P. Clearing cell 4 therefore breaks the condition.
    for (int i = 1; i <= 5; ++i) s.CondInterruzioni(i) = s.CondInterruzioniPD(i) = 1;
    s.CondInterruzioni(6) = s.CondInterruzioniPD(6) = 5;
    // Cell i of a row allows i - 1 groups; row 1 is for even numbers, where Vincente has one
    // group.
    for (int i = 1; i <= 6; ++i) s.CondGruppi(1, i) = s.CondGruppi(2, i) = true;
    for (int p = 1; p <= 5; ++p) {
        // Cell 56 switches the constraint on for place p. Cells 1 to 55 then say which numbers may
        // stand there.
        s.CondPosizioni(p, 56) = 1;
        for (int n = 1; n <= 55; ++n) s.CondPosizioni(p, n) = 1;
    }
    // Shared counts with Vincente are 2, 0 and 3, each in its allowed list.
    filtri(s, {{{3, 4, 5}, {2}}, {{40, 41}, {0, 1}}, {{20, 33, 50}, {3}}});
    // The draws share 3, 2 and 2 numbers with Vincente, so the first sits exactly on the maximum
    // of 3.
    estrazioni(s, {{3, 4, 20, 40, 41}, {1, 2, 33, 50, 55}, {4, 20, 21, 22, 23}}, 3);
    // The sections hold 5, 1, 2, 2 and 1 numbers of Vincente. Several bounds are exact, so a
    // miscount by one shows up.
    sezioni(s, {{1, 55, 5, 5}, {40, 55, 1, 5}, {1, 10, 2, 2}, {20, 33, 0, 2}, {50, 55, 1, 1}});
    s.CondSomma(1) = 100;
    s.CondSomma(2) = 120;
    s.CondPariDispari(1) = 3;  // even 3..3, run <= 2; odd 2..2, run <= 1
    s.CondPariDispari(2) = 3;
    s.CondPariDispari(3) = 2;
    s.CondPariDispari(4) = 2;
    s.CondPariDispari(5) = 2;
    s.CondPariDispari(6) = 1;
    for (int n = 1; n <= 55; ++n) {
        s.RitardiFrequenze(n, 1) = static_cast<int16_t>(n);      // delays of Vincente: sum 110, mean 22
        s.RitardiFrequenze(n, 2) = static_cast<int16_t>(n % 7);  // 3 4 6 5 1: sum 19, mean 3
    }
    s.CondRitFrq(1, 1) = 22;
    s.CondRitFrq(1, 2) = 22;
    // The mean is a whole-number division: 19 / 5 gives 3. A fractional mean of 3.8 would break
    // the bounds 3..3.
    s.CondRitFrq(2, 1) = 3;
    s.CondRitFrq(2, 2) = 3;
    // P P occurs once and D P twice. With passo 3 the pattern P D P is tried at place 1 only,
    // where the signs are D P P, so it has no match; it does occur at place 3, which that step
    // skips.
    sequele(s, {{1, 1, 0, 1, {1}}, {2, 1, 0, 1, {2}}, {1, 2, 1, 3, {0}}});
    return s;
}

QStringList righe(const char* const* testi, size_t n)
{
    // The expected lines hold accented letters and the degree sign in narrow literals, so they are
    // decoded as UTF-8.
    QStringList r;
    for (size_t i = 0; i < n; ++i) r << QString::fromUtf8(testi[i]);
    return r;
}

// imposta alters the system made by tutteSuperate, and a null one leaves it as it is. attese is
// compared whole, so order and number of lines count.
struct CasoErrori {
    const char* nome;
    std::function<void(Sistema&)> imposta;
    std::vector<const char*> attese;
};
void PrintTo(const CasoErrori& c, std::ostream* os) { *os << c.nome; }

class ErroriTabella : public ::testing::TestWithParam<CasoErrori> {};

// Breaks almost every kind at once.
void rompiQuasiTutte(Sistema& s)
{
    // 3 is in the column, so only 9 and 7 are reported, in table order.
    fissi(s, {9, 3, 7});
    s.CondDistanza(1) = 2;  // pair (3, 4) has distance 1
    // At least two consecutive pairs are required and the column has only (3, 4).
    s.CondConsecutivita(1) = 2;
    s.CondInterruzioni(4) = 0;  // three interruptions
    s.CondGruppi(1, 2) = false;  // one even group (PP)
    // 4 stands at place 2 and 50 at place 5, so exactly these two places are reported.
    s.CondPosizioni(2, 4) = 0;
    s.CondPosizioni(5, 50) = 0;
    // The first filter needs 3 shared numbers and finds 2; the third allows 1 or 2 and finds 3.
    // The middle one still passes, so the numbering in the report has a hole.
    filtri(s, {{{3, 4, 5}, {3}}, {{40, 41}, {0, 1}}, {{20, 33, 50}, {1, 2}}});
    // The second and third draws each share 3 numbers, above the maximum of 1, yet the condition
    // yields a single line.
    estrazioni(s, {{1, 2, 5, 6, 7}, {3, 4, 20, 40, 41}, {1, 2, 3, 4, 20}}, 1);
    // Section 2 holds one number but needs two, section 4 holds two with a maximum of one, and
    // section 5 holds one with a maximum of zero. Sections 1 and 3 pass.
    sezioni(s, {{1, 55, 5, 5}, {40, 55, 2, 5}, {1, 10, 2, 2}, {20, 33, 0, 1}, {50, 55, 0, 0}});
    s.CondSomma(2) = 100;
    // Vincente has three even numbers: 4, 20 and 50.
    s.CondPariDispari(2) = 2;
    // The delay mean 22 falls under the new minimum, and on the next line the frequency mean 3
    // exceeds its maximum.
    s.CondRitFrq(1, 1) = 23;
    s.CondRitFrq(2, 2) = 2;
    s.CondInterruzioniPD(4) = 0;  // three changes of parity
    // D P occurs twice and only zero matches are allowed, so the second sequence fails while the
    // first still passes.
    sequele(s, {{1, 1, 0, 1, {1}}, {2, 1, 0, 1, {0}}});
}

}  // namespace

TEST_P(ErroriTabella, RigheEsatte)
{
    const CasoErrori& c = GetParam();
    Sistema s = tutteSuperate();
    if (c.imposta) c.imposta(s);
    // Copied after the case's own changes, so the last comparison shows only what the check itself
    // did to the Rit/Frq bounds.
    const Sistema prima = s;
    const ErroriSistema e = ErroriColonna(s, Vincente);
    EXPECT_EQ(e.condizioni, righe(c.attese.data(), c.attese.size()));
    EXPECT_EQ(e.pronostico, QStringLiteral("Tutti i numeri sono in pronostico"));
    EXPECT_EQ(s.CondRitFrq, prima.CondRitFrq);
}

// With nothing to report the list holds one fixed sentence instead of being empty. Broken
// conditions come in one set order, and numbered kinds give a line for each broken entry.
INSTANTIATE_TEST_SUITE_P(
    Stati, ErroriTabella,
    ::testing::Values(
        CasoErrori{"NessunaAttiva", [](Sistema& s) { s.CondizioneAttiva.fill(false); }, {"Nessuna condizione errata."}},
        CasoErrori{"AttiveNessunaRotta", nullptr, {"Nessuna condizione errata."}},
        CasoErrori{"QuasiTutteRotteInOrdine", rompiQuasiTutte,
                   {"Numero fisso errato: 9", "Numero fisso errato: 7", "Distanza", "Consecutività", "Interruzioni",
                    "GruppiPD", "Posizioni dei numeri: 2", "Posizioni dei numeri: 5", "Colonna filtro n° 1",
                    "Colonna filtro n° 3", "Punti su colonne", "Sezione n°  2", "Sezione n°  4", "Sezione n°  5",
                    "Somma", "Pari e Dispari", "Media Ritardo", "Media Frequenza", "InterruzioniPD",
                    "Sequela n°  2"}},
        CasoErrori{"RecuperoNonTollera",
                   [](Sistema& s) {
                       rompiQuasiTutte(s);
                       // Even with recovery active and six errors allowed, the full list is
                       // expected: the report names every broken condition and does not subtract
                       // tolerated ones.
                       s.CondizioneAttiva[14] = true;
                       s.ErrateAmmesse = 6;
                   },
                   {"Numero fisso errato: 9", "Numero fisso errato: 7", "Distanza", "Consecutività", "Interruzioni",
                    "GruppiPD", "Posizioni dei numeri: 2", "Posizioni dei numeri: 5", "Colonna filtro n° 1",
                    "Colonna filtro n° 3", "Punti su colonne", "Sezione n°  2", "Sezione n°  4", "Sezione n°  5",
                    "Somma", "Pari e Dispari", "Media Ritardo", "Media Frequenza", "InterruzioniPD",
                    "Sequela n°  2"}},
        CasoErrori{"TreSezioni",
                   [](Sistema& s) { sezioni(s, {{1, 55, 5, 5}, {40, 55, 2, 5}, {1, 10, 2, 2}, {20, 33, 0, 1}, {50, 55, 0, 0}}); },
                   {"Sezione n°  2", "Sezione n°  4", "Sezione n°  5"}},
        CasoErrori{"SezioneConIlSoloUltimoNumero",
                   [](Sistema& s) { sezioni(s, {{45, 55, 2, 5}, {45, 55, 1, 1}}); }, {"Sezione n°  1"}},
        CasoErrori{"PiuEstrazioniUnaRiga",
                   [](Sistema& s) { estrazioni(s, {{1, 2, 5, 6, 7}, {3, 4, 20, 40, 41}, {3, 4, 20, 33, 9}}, 2); },
                   {"Punti su colonne"}},
        CasoErrori{"DuePosizioni",
                   [](Sistema& s) {
                       // Only constrained places are judged. At place 3 the number 20 is forbidden
                       // too, but cell 56 is 0 there, so no third line appears.
                       s.CondPosizioni(2, 4) = 0;
                       s.CondPosizioni(5, 50) = 0;
                       s.CondPosizioni(3, 56) = 0;  // unconstrained: its table is not read
                       s.CondPosizioni(3, 20) = 0;
                   },
                   {"Posizioni dei numeri: 2", "Posizioni dei numeri: 5"}},
        CasoErrori{"DueFissiMancantiInOrdineDiTabella", [](Sistema& s) { fissi(s, {50, 8, 3, 6}); },
                   {"Numero fisso errato: 8", "Numero fisso errato: 6"}},
        CasoErrori{"SoloMediaFrequenza", [](Sistema& s) { s.CondRitFrq(2, 1) = 4; }, {"Media Frequenza"}},
        CasoErrori{"SoloMediaRitardo", [](Sistema& s) { s.CondRitFrq(1, 2) = 21.5f; }, {"Media Ritardo"}},
        CasoErrori{"SequelaDiPassoUnoFinoAlleUltimePosizioni",
                   // D P P D P: passo 1 finds "D P" at places 1 and 4, "P P" once, at 2.
                   [](Sistema& s) { sequele(s, {{2, 1, 0, 1, {2}}, {1, 1, 0, 1, {0}}}); }, {"Sequela n°  2"}}));

// Numbers outside the forecast are counted by place, not by distinct value: {7, 7, 1, 2, 3}
// against {1, 2, 3} gives 2. An empty box, held as 0, counts as outside.
TEST(ErroriColonna, RigaDelPronostico)
{
    struct Caso {
        const char* nome;
        std::vector<int16_t> pronostico;
        Numeri5 colonna;
        const char* attesa;
    };
    const Caso casi[] = {
        {"TuttiDentro", {3, 4, 20, 33, 50}, Vincente, "Tutti i numeri sono in pronostico"},
        {"DueFuori", {1, 3, 4, 5, 6, 20, 40}, Vincente, "Numeri non in pronostico: 2"},
        {"DoppioneContatoPerPosto", {1, 2, 3}, {7, 7, 1, 2, 3}, "Numeri non in pronostico: 2"},
        {"DoppioneDentro", {3, 20, 33, 50}, {3, 3, 20, 33, 50}, "Tutti i numeri sono in pronostico"},
        {"CasellaVuotaFuori", {3, 4, 20, 33, 50}, {0, 4, 20, 33, 50}, "Numeri non in pronostico: 1"},
        {"NessunPronostico", {}, Vincente, "Numeri non in pronostico: 5"},
    };
    for (const auto& c : casi) {
        Sistema s;
        s.inizializza();
        pronostico(s, c.pronostico);
        const ErroriSistema e = ErroriColonna(s, c.colonna);
        EXPECT_EQ(e.pronostico, QString::fromUtf8(c.attesa)) << c.nome;
        // No condition is active in a freshly initialised system, so the forecast line must not
        // affect the list of broken conditions.
        EXPECT_EQ(e.condizioni, QStringList{QStringLiteral("Nessuna condizione errata.")}) << c.nome;
    }
}

TEST(ErroriColonna, NumeriComeDigitati)
{
    // Descending: no pair consecutive, every Unità distance negative.
    {
        Sistema s;
        s.inizializza();
        // Kind 8 is the distance and kind 2 the consecutive pairs. The report puts the distance
        // first, so its order is not that of the indexes.
        s.CondizioneAttiva[8] = s.CondizioneAttiva[2] = true;
        s.CondDistanza(1) = 1;
        s.CondDistanza(2) = 55;
        s.CondConsecutivita(1) = 1;  // at least one consecutive pair
        s.CondConsecutivita(2) = 4;
        // The typed order is judged without sorting: the first distance is 33 - 50 = -17, under
        // the minimum of 1, and 4 followed by 3 is no consecutive pair.
        EXPECT_EQ(ErroriColonna(s, {50, 33, 20, 4, 3}).condizioni,
                  (QStringList{QStringLiteral("Distanza"), QStringLiteral("Consecutività")}));
        // Ascending, the distances are 1, 16, 13, 17.
        EXPECT_EQ(ErroriColonna(s, Vincente).condizioni, QStringList{QStringLiteral("Nessuna condizione errata.")});
        // Now only the last distance, 17, is out of range; one pair is enough to break the
        // condition.
        s.CondDistanza(2) = 16;
        EXPECT_EQ(ErroriColonna(s, Vincente).condizioni, QStringList{QStringLiteral("Distanza")});
    }
    // An empty box is 0: it matches no fixed number and counts as even.
    {
        Sistema s;
        s.inizializza();
        s.CondizioneAttiva[1] = s.CondizioneAttiva[7] = true;
        fissi(s, {3, 4});
        s.CondPariDispari(1) = 0;
        // Cells 1 to 3 hold the minimum, maximum and longest run for even numbers, and 4 to 6 the
        // same for odd. The column 0, 4, 20, 33, 50 has four even numbers when 0 is counted, one
        // above this maximum.
        s.CondPariDispari(2) = 3;  // at most three even numbers
        s.CondPariDispari(3) = 5;
        s.CondPariDispari(4) = 0;
        s.CondPariDispari(5) = 5;
        s.CondPariDispari(6) = 5;
        const Numeri5 n = NumeriColonnaVincente({QString(), "4", "20", "33", "50"});
        EXPECT_EQ(n, (Numeri5{0, 4, 20, 33, 50}));
        EXPECT_EQ(ErroriColonna(s, n).condizioni,
                  (QStringList{QStringLiteral("Numero fisso errato: 3"), QStringLiteral("Pari e Dispari")}));
    }
    // Segni: places in the forecast; a pair with a number outside it is not judged.
    {
        Sistema s;
        s.inizializza();
        // Places in this forecast: 3 is first, 4 second, 10 third, 20 fourth and 33 fifth.
        pronostico(s, {3, 4, 10, 20, 33});
        s.CondizioneAttiva[8] = true;
        s.CondDistanza(3) = 1;
        s.CondDistanza(1) = 2;
        s.CondDistanza(2) = 3;
        // Places 1, 3, -, 2, 5: judged (1, 3) = 2 and (2, 5) = 3; the pairs with 50 are not.
        EXPECT_EQ(ErroriColonna(s, {3, 10, 50, 4, 33}).condizioni,
                  QStringList{QStringLiteral("Nessuna condizione errata.")});
        s.CondDistanza(1) = 3;  // now (1, 3) fails
        EXPECT_EQ(ErroriColonna(s, {3, 10, 50, 4, 33}).condizioni, QStringList{QStringLiteral("Distanza")});
        // A repeated number has its first place: (3, 3) is a distance of 0.
        s.CondDistanza(1) = 0;
        // The pairs touching 50 are skipped, which leaves distance 0 for (3, 3) and 3 for (4, 33),
        // both inside 0..3.
        EXPECT_EQ(ErroriColonna(s, {3, 3, 50, 4, 33}).condizioni,
                  QStringList{QStringLiteral("Nessuna condizione errata.")});
        s.CondDistanza(1) = 1;
        EXPECT_EQ(ErroriColonna(s, {3, 3, 50, 4, 33}).condizioni, QStringList{QStringLiteral("Distanza")});
    }
}

TEST(ErroriColonna, TestiInNumeri)
{
    // Boxes keep their order and their repeats; nothing is sorted or merged, and an empty box
    // becomes 0.
    EXPECT_EQ(NumeriColonnaVincente({"40", "", "7", "7", "55"}), (Numeri5{40, 0, 7, 7, 55}));
    // Each box takes its leading number and rounds ties to even, so 2.5 gives 2 and 3.5 gives 4. A
    // text with no number gives 0, and negatives pass through.
    EXPECT_EQ(NumeriColonnaVincente({" 12abc", "x", "2.5", "3.5", "-1"}), (Numeri5{12, 0, 2, 4, -1}));
    // Values outside 16 bits stop at the nearest limit, whereas valoreIntero16 answers nullopt for
    // the same text.
    EXPECT_EQ(NumeriColonnaVincente({"99999", "-99999", "0", "1", "2"}), (Numeri5{INT16_MAX, INT16_MIN, 0, 1, 2}));
}

// ---------------------------------------------------------------------------------------
// Rit/Frq on a temporary archive.

namespace {

// Each test starts with 300 known draws, a fresh global system, a forecast equal to Vincente and
// the Rit/Frq condition active. The kept copy of the draws lets expected delays and frequencies be
// worked out without the code under test.
class RitFrqArchivio : public TestConArchivio {
protected:
    void SetUp() override
    {
        estratti = prova::riempiArchivio(300);
        sistema.inizializza();
        pronostico(sistema, {3, 4, 20, 33, 50});
        sistema.CondizioneAttiva[15] = true;
    }
    // Delay of n counted back from the newest draw.
    int ritardo(int n) const
    {
        int r = 0;
        // Draws are stored oldest first, so the walk runs backwards. A number in the newest draw
        // has delay 0; one never drawn gets the number of draws.
        for (auto it = estratti.rbegin(); it != estratti.rend(); ++it, ++r)
            if (std::find(it->begin(), it->end(), n) != it->end()) return r;
        return r;
    }
    std::vector<prova::Estratti> estratti;
};

}  // namespace

TEST_F(RitFrqArchivio, RicalcolaDalLArchivioEDalleCaselleDellEditore)
{
    // editorNuovo initialises the global system again and so discards what SetUp put there. The
    // condition and the forecast have to be set once more after it.
    Form3& f = prova::editorNuovo();
    sistema.CondizioneAttiva[15] = true;
    pronostico(sistema, {3, 4, 20, 33, 50});
    f.txtUltimeEstrazioni->setText("40");
    // The comma counts as a decimal sign in this box: the bound must come out as 2.5, where
    // valoreNumerico would stop at 2.
    f.txtRitardoMin->setText("2,5");
    f.txtRitardoMax->setText("7");
    f.txtFrequenzaMin->setText("1");
    f.txtFrequenzaMax->setText("abc");  // no number: its bound stays 0
    // A stale value that the check must overwrite: the unreadable maximum has to end as 0, not as
    // 77.
    sistema.CondRitFrq(2, 2) = 77;

    // The latest-draws box holds 40, so frequencies cover only the last 40 of the 300 draws.
    const auto f40 = prova::conta(estratti, estratti.size() - 40, estratti.size());
    int sommaR = 0, sommaF = 0;
    for (int n : Vincente) {
        sommaR += ritardo(n);
        sommaF += f40[static_cast<size_t>(n)];
    }
    ui::Copione copione;  // no message
    // Unloading first makes the next get build a new window, with no rows left from another test.
    Forms::unload<Form10>();
    Form10& w = Forms::get<Form10>();
    w.Controlla(Vincente);

    for (int n = 1; n <= 55; ++n) {
        EXPECT_EQ(sistema.RitardiFrequenze(n, 1), ritardo(n)) << n;
        EXPECT_EQ(sistema.RitardiFrequenze(n, 2), f40[static_cast<size_t>(n)]) << n;
    }
    EXPECT_FLOAT_EQ(sistema.CondRitFrq(1, 1), 2.5f);
    EXPECT_FLOAT_EQ(sistema.CondRitFrq(1, 2), 7.0f);
    EXPECT_FLOAT_EQ(sistema.CondRitFrq(2, 1), 1.0f);
    EXPECT_FLOAT_EQ(sistema.CondRitFrq(2, 2), 0.0f);
    // Rewriting the four bounds must not change the size of the table.
    EXPECT_EQ(sistema.CondRitFrq.ub1(), 2);
    EXPECT_EQ(sistema.CondRitFrq.ub2(), 2);
    // Controlla also stores the column, with its first number at index 1.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(sistema.ColonnaCorrente[static_cast<size_t>(k)], Vincente[static_cast<size_t>(k - 1)]);

    QStringList attese;
    // Whole-number means, as in the check. The frequency bounds are 1..0, and any whole mean is
    // either below 1 or above 0, so that line is expected whatever the draws are. The delay line
    // depends on the draws.
    const int mr = sommaR / 5, mf = sommaF / 5;
    if (mr < 2.5 || mr > 7) attese << QStringLiteral("Media Ritardo");
    if (mf < 1 || mf > 0) attese << QStringLiteral("Media Frequenza");
    QStringList viste;
    for (int i = 0; i < w.List2->count(); ++i) viste << w.List2->item(i)->text();
    EXPECT_EQ(viste, attese);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("Tutti i numeri sono in pronostico"));
}

TEST_F(RitFrqArchivio, UltimeNonNumericaTieneLeFrequenzeDiTuttoLArchivio)
{
    TestiRitFrq t = TestiRitFrqIniziali();
    // With no number in the latest-draws box, the frequencies of the whole archive stay in place
    // instead of being replaced by a shorter count.
    t.ultimeEstrazioni = "abc";
    ui::Copione copione;  // no message
    ControllaColonnaVincente(sistema, Vincente, t);
    const auto tutte = prova::conta(estratti, 0, estratti.size());
    for (int n = 1; n <= 55; ++n) EXPECT_EQ(sistema.RitardiFrequenze(n, 2), tutte[static_cast<size_t>(n)]) << n;
    // The two maximum bounds come from the initial box texts, 100 for delays and 90 for
    // frequencies.
    EXPECT_FLOAT_EQ(sistema.CondRitFrq(1, 2), 100.0f);
    EXPECT_FLOAT_EQ(sistema.CondRitFrq(2, 2), 90.0f);
}

TEST(RitFrqArchivioVuoto, IMessaggiDellArchivioELeAltreCondizioni)
{
    // No draws are added here, so the archive is empty. The system is a local one, passed straight
    // to the check without a window.
    CartellaTemporanea cartella;
    Sistema s = tutteSuperate();
    rompiQuasiTutte(s);
    // A value that tutteSuperate would not give, since it sets the delay of 3 to 3; finding 41
    // afterwards proves the delays were left alone.
    s.RitardiFrequenze(3, 1) = 41;
    ui::Copione copione;
    // The delays cannot start from a last draw; the latest-90 count finds no draws.
    copione.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
    const ErroriSistema e = ControllaColonnaVincente(s, Vincente, TestiRitFrqIniziali());
    ASSERT_EQ(copione.mostrati().size(), 2u);
    for (const auto& m : copione.mostrati()) {
        EXPECT_EQ(m.testo, statistiche::MessaggioErroreArchivio);
        EXPECT_EQ(m.titolo, statistiche::TitoloErroreArchivio);
        EXPECT_EQ(m.icona, ui::Icona::Critica);
    }
    EXPECT_EQ(s.RitardiFrequenze(3, 1), 41);  // the delays keep what they held
    // The frequency was 3 before the check (3 % 7). The whole-archive count succeeds with zeros
    // even though the latest-90 count then reports an error.
    EXPECT_EQ(s.RitardiFrequenze(3, 2), 0);   // the whole-archive count of no draws
    // An archive error does not stop the check: kinds judged after Rit/Frq, such as the parity
    // interruptions and the sequences, are still reported.
    EXPECT_TRUE(e.condizioni.contains(QStringLiteral("Somma")));
    EXPECT_TRUE(e.condizioni.contains(QStringLiteral("InterruzioniPD")));
    EXPECT_TRUE(e.condizioni.contains(QStringLiteral("Sequela n°  2")));
    EXPECT_EQ(e.condizioni.first(), QStringLiteral("Numero fisso errato: 9"));
}

TEST_F(RitFrqArchivio, ArchivioIlleggibileTreMessaggiEIValoriDiPrima)
{
    Form3& f = prova::editorNuovo();
    sistema.CondizioneAttiva[15] = true;
    pronostico(sistema, {3, 4, 20, 33, 50});
    // The new minimum is chosen so that the kept frequency 7 lies in 5..90, while the kept delay 3
    // lies in 0..100.
    f.txtFrequenzaMin->setText("5");
    // What the statistics held before the check keeps both means of the column in bounds.
    for (int n = 1; n <= 55; ++n) {
        sistema.RitardiFrequenze(n, 1) = 3;
        sistema.RitardiFrequenze(n, 2) = 7;
    }
    // Renaming the table makes the reads fail, which differs from an empty archive: here the
    // whole-archive count fails as well, so three replies are queued instead of two.
    esegui("ALTER TABLE colonne RENAME TO altrove");
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
    Forms::unload<Form10>();
    Form10& w = Forms::get<Form10>();
    w.Controlla(Vincente);

    // The delays, the whole-archive frequencies and the latest-n frequencies each report.
    ASSERT_EQ(copione.mostrati().size(), 3u);
    for (const auto& m : copione.mostrati()) {
        EXPECT_EQ(m.testo, statistiche::MessaggioErroreArchivio);
        EXPECT_EQ(m.titolo, statistiche::TitoloErroreArchivio);
        EXPECT_EQ(m.icona, ui::Icona::Critica);
    }
    // A failed read must leave both statistics as they were, with no partial or zeroed values.
    for (int n = 1; n <= 55; ++n) {
        EXPECT_EQ(sistema.RitardiFrequenze(n, 1), 3) << n;
        EXPECT_EQ(sistema.RitardiFrequenze(n, 2), 7) << n;
    }
    // The means are judged on the values kept from before, 3 and 7, so nothing is broken in spite
    // of the three messages.
    ASSERT_EQ(w.List2->count(), 1);
    EXPECT_EQ(w.List2->item(0)->text(), QStringLiteral("Nessuna condizione errata."));
}

TEST_F(RitFrqArchivio, EditorNonCaricatoRestaComEraEDaILimitiIniziali)
{
    Forms::unload<Form3>();
    // Delivers the pending deletions, so the old editor is really gone before the check looks for
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A reference to the global system, not a copy: MostraErroriSistema receives only the box
    // texts and works on the global one.
    Sistema& s = sistema;
    s = tutteSuperate();
    s.CondizioneAttiva.fill(false);
    s.CondizioneAttiva[10] = s.CondizioneAttiva[12] = s.CondizioneAttiva[15] = true;
    s.CondInterruzioniPD(4) = 0;  // Vincente has three changes of parity
    // Taken after the last change, so every comparison below measures the two checks alone.
    const Sistema prima = s;

    ui::Copione copione;
    ControllaColonnaVincente(s, Vincente, TestiRitFrqIniziali());
    // The inspection is queued before the window opens, because it has to run while the modal
    // window is showing.
    copione.modale([](QWidget& f) {
        auto* w = qobject_cast<Form10*>(&f);
        ASSERT_NE(w, nullptr);
        ASSERT_GE(w->List2->count(), 1);
        // The delay and frequency lines depend on the draws and would come earlier, so only the
        // last row is looked at.
        EXPECT_EQ(w->List2->item(w->List2->count() - 1)->text(), QStringLiteral("InterruzioniPD"));
    });
    MostraErroriSistema({"3", "4", "20", "33", "50"});

    // Checking a column must not load the editor as a side effect.
    EXPECT_FALSE(Forms::loaded<Form3>());
    EXPECT_EQ(s.CondizioneAttiva, prima.CondizioneAttiva);
    EXPECT_EQ(s.CondInterruzioniPD, prima.CondInterruzioniPD);
    EXPECT_EQ(s.CondSequelePD, prima.CondSequelePD);
    EXPECT_EQ(s.CondSequelePDPresenze, prima.CondSequelePDPresenze);
    EXPECT_EQ(s.CondSezioni, prima.CondSezioni);
    EXPECT_EQ(s.CondPosizioni, prima.CondPosizioni);
    EXPECT_EQ(s.CondColonneFiltroNumeri, prima.CondColonneFiltroNumeri);
    EXPECT_EQ(s.CondGruppi, prima.CondGruppi);
    EXPECT_EQ(s.CondPariDispari, prima.CondPariDispari);
    EXPECT_EQ(s.CondNumeriFissi, prima.CondNumeriFissi);
    EXPECT_EQ(s.SistemaSalvato, prima.SistemaSalvato);
    // tutteSuperate had set these bounds to 22 and 3. With no editor loaded they are replaced by
    // the initial ones, 0..100 and 0..90, while the other conditions keep their values.
    EXPECT_FLOAT_EQ(s.CondRitFrq(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(s.CondRitFrq(1, 2), 100.0f);
    EXPECT_FLOAT_EQ(s.CondRitFrq(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(s.CondRitFrq(2, 2), 90.0f);
}

// ---------------------------------------------------------------------------------------
// The window.

namespace {

// These tests go through MostraErroriSistema and read the lists while the window is open. The
// forecast of four numbers leaves room for a box outside it.
class FinestraErrori : public TestConArchivio {
protected:
    void SetUp() override
    {
        sistema.inizializza();
        pronostico(sistema, {1, 7, 40, 55});
    }
    static QStringList lista(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
};

}  // namespace

TEST_F(FinestraErrori, ControllaINumeriInOrdineDiCasella)
{
    sistema.CondizioneAttiva[1] = true;
    // 7 is typed and 3 is not, so one line is expected.
    fissi(sistema, {7, 3});
    QStringList l1, l2;
    QString titolo;
    ui::Copione copione;
    // Title and rows are copied to outer variables inside the callback, because the button unloads
    // the form and its lists can no longer be read afterwards.
    copione.modale([&](QWidget& f) {
        auto* w = qobject_cast<Form10*>(&f);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isModal());
        titolo = w->windowTitle();
        l1 = lista(w->List1);
        l2 = lista(w->List2);
        EXPECT_EQ(w->findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("Pronostico"));
        EXPECT_EQ(w->findChild<QGroupBox*>("Frame2")->title(), QStringLiteral("Condizioni errate"));
        EXPECT_EQ(w->axButton1->text(), QStringLiteral("Chiudi Finestra"));
        // The click comes after the last use of w; right after it the form must already count as
        // unloaded.
        QTest::mouseClick(w->axButton1, Qt::LeftButton);
        EXPECT_FALSE(Forms::loaded<Form10>());
    });
    MostraErroriSistema({"40", "", "7", "7", "55"});
    EXPECT_EQ(titolo, QStringLiteral("Errori commessi dal sistema"));
    // The five boxes fill places 1 to 5 in typed order, with 0 for the empty one and both sevens
    // kept. Place 0 and the last two places stay 0.
    const std::array<int16_t, 8> attesa{0, 40, 0, 7, 7, 55, 0, 0};
    EXPECT_EQ(sistema.ColonnaCorrente, attesa);
    // 40, 7, 7 and 55 are in the forecast; the empty box is the one counted outside.
    EXPECT_EQ(l1, QStringList{QStringLiteral("Numeri non in pronostico: 1")});
    EXPECT_EQ(l2, QStringList{QStringLiteral("Numero fisso errato: 3")});
    EXPECT_FALSE(Forms::loaded<Form10>());
}

TEST_F(FinestraErrori, LaChiusuraScaricaEOgniAperturaRicontrolla)
{
    sistema.CondizioneAttiva[6] = true;
    sistema.CondSomma(1) = 0;
    // The typed numbers add up to 105, over this maximum of 100 but under the 200 set before the
    // second opening.
    sistema.CondSomma(2) = 100;
    QStringList prima, dopo;
    {
        ui::Copione copione;
        copione.modale([&](QWidget& f) {
            // The rows are read before close, which unloads the form at once.
            prima = lista(static_cast<Form10&>(f).List2);
            f.close();  // the close box
            EXPECT_FALSE(Forms::loaded<Form10>());
        });
        MostraErroriSistema({"1", "7", "40", "55", "2"});
    }
    EXPECT_FALSE(Forms::loaded<Form10>());
    // Only the bound changes between the two openings. A window that kept its earlier result would
    // still show the sum as broken.
    sistema.CondSomma(2) = 200;
    {
        ui::Copione copione;
        // This callback only reads the rows, and the form must still be unloaded once
        // MostraErroriSistema returns.
        copione.modale([&](QWidget& f) { dopo = lista(static_cast<Form10&>(f).List2); });
        MostraErroriSistema({"1", "7", "40", "55", "2"});
    }
    EXPECT_EQ(prima, QStringList{QStringLiteral("Somma")});
    EXPECT_EQ(dopo, QStringList{QStringLiteral("Nessuna condizione errata.")});
    EXPECT_FALSE(Forms::loaded<Form10>());
}
