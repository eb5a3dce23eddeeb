// The system file: exact bytes, round trips, refusal of damaged and hostile files,
// writing that keeps the old file on failure, and what opening does to memory.
#include "support/confronta_sistema.h"
#include "mainwindow/filesistema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace filesistema;

namespace {

// The lines of a file (without their CR LF); the file must end with CR LF.
std::vector<std::string> righe(const QByteArray& b)
{
    // Empty input gives an empty list without a failure. A tail without CR LF is reported with
    // ADD_FAILURE, which does not stop the test, and is left out of the result.
    std::vector<std::string> r;
    // The bytes are copied as they are, so one-byte characters such as 0x80 for the euro can be
    // compared directly with hex escapes.
    const std::string s = b.toStdString();
    size_t i = 0;
    while (i < s.size()) {
        const size_t j = s.find("\r\n", i);
        if (j == std::string::npos) {
            ADD_FAILURE() << "the file does not end with CR LF";
            break;
        }
        // For "0\r\n4\r\n" the first pass finds j = 1, stores "0" and moves i to 3; the second
        // finds j = 4, stores "4" and moves i to 6, which ends the loop.
        r.push_back(s.substr(i, j - i));
        i = j + 2;
    }
    return r;
}

// The inverse of righe. It does not look at what the lines hold, so the tests can join lines that
// the program's own writer would refuse to produce.
QByteArray unisci(const std::vector<std::string>& r)
{
    QByteArray b;
    for (const auto& l : r) {
        b.append(l.data(), static_cast<qsizetype>(l.size()));
        b.append("\r\n");
    }
    return b;
}

// All the five-number columns of `numeri` (ascending), in development order.
InsiemeColonne integrale(const std::vector<int>& numeri)
{
    // Five numbers out of n give n!/(5!(n-5)!) columns: 6 for six numbers, 56 for eight, 252 for
    // ten. Fewer than five numbers give an empty set. The input must be ascending, because each
    // column takes its numbers in input order and is not sorted here.
    InsiemeColonne set;
    const int n = static_cast<int>(numeri.size());
    int16_t c[5];
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int d = b + 1; d < n; ++d)
                for (int e = d + 1; e < n; ++e)
                    for (int f = e + 1; f < n; ++f) {
                        c[0] = static_cast<int16_t>(numeri[a]);
                        c[1] = static_cast<int16_t>(numeri[b]);
                        c[2] = static_cast<int16_t>(numeri[d]);
                        c[3] = static_cast<int16_t>(numeri[e]);
                        c[4] = static_cast<int16_t>(numeri[f]);
                        set.aggiungi(c, 5);
                    }
    return set;
}

// What the main window, the editor and the share table hold besides the engine.
struct Finestre {
    // box[i] stands for the number i + 1, so box[0] is number 1 and box[54] is number 55.
    std::array<uint8_t, 55> box{};
    // These defaults are the three panel lines that the empty-system test expects, with the euro
    // sign becoming the single byte 0x80 there.
    std::array<QString, 3> pannelli{QStringLiteral("Condizionate:  0"), QStringLiteral("Ridotte:  0"),
                                    QString::fromUtf8("Costo Sistema (€):  0")};
    StatoForm3 f3;
    std::vector<RigaQuota> quote;
};

// A system in memory as the program keeps it: the forecast from the boxes, List1
// from the forecast, the tables of the editor's controls committed, the flags
// from the active boxes, the fixed numbers from List1.
void coerente(Sistema& s, Finestre& w)
{
    // Call this after a case has set its boxes, ticks and tables and before CostruisciFileSistema.
    // It overwrites the forecast, List1, the fixed numbers and flags 1 to 15, so a test that wants
    // one of these to disagree with the controls must change it after this call.
    std::vector<int> numeri;
    for (int i = 0; i < 55; ++i)
        if (w.box[static_cast<size_t>(i)]) numeri.push_back(i + 1);
    // The engine tables are indexed from 1, while the vector counts from 0; hence the i + 1 in the
    // loop that fills them.
    s.NumeriPronostico.ridimensiona(static_cast<int>(numeri.size()));
    w.f3.List1.clear();
    for (size_t i = 0; i < numeri.size(); ++i) {
        s.NumeriPronostico(static_cast<int>(i + 1)) = static_cast<int16_t>(numeri[i]);
        w.f3.List1.append(QString::number(numeri[i]));
    }
    // List1Selected must have one entry for each forecast number, or the writer refuses the value.
    // Ticks already set by the case are kept, new entries start unticked and surplus ones are cut
    // off.
    w.f3.List1Selected.resize(numeri.size(), false);
    CalcolaColonneIntegrali(s);
    // Only the first five ticked numbers count. With 1 to 8 ticked except 3, the result is 1, 2,
    // 4, 5, 6, and the ticks on 7 and 8 have no effect.
    std::vector<int16_t> fissi;
    for (size_t i = 0; i < numeri.size(); ++i)
        if (w.f3.List1Selected[i] && fissi.size() < 5) fissi.push_back(static_cast<int16_t>(numeri[i]));
    s.CondNumeriFissi.ridimensiona(static_cast<int>(fissi.size()));
    for (size_t i = 0; i < fissi.size(); ++i) s.CondNumeriFissi(static_cast<int>(i + 1)) = fissi[i];
    CopiaControlliInTabelle(w.f3, s);
    // The boxes count from 0 and the flags from 1: chkAttivo[12] sets flag 13, which governs the
    // draws, and chkAttivo[14] sets flag 15, which governs delays and frequencies.
    for (int k = 0; k < 15; ++k) s.CondizioneAttiva[static_cast<size_t>(k + 1)] = w.f3.chkAttivo[static_cast<size_t>(k)] != 0;
    // This reads flag 13, so it has to follow the loop that sets the flags. With the flag off,
    // CondPuntiMassimi keeps the value it had.
    if (s.CondizioneAttiva[13]) s.CondPuntiMassimi = static_cast<int16_t>(w.f3.Combo10);
    // Here the copy goes from table to controls: row 1 of the positions fills Check18, and its
    // element 56 fills Check20. A case therefore sets CondPosizioni and not these boxes, whose
    // values are overwritten.
    for (int c = 1; c <= 55; ++c) w.f3.Check18[static_cast<size_t>(c - 1)] = s.CondPosizioni(1, c);
    w.f3.Check20 = s.CondPosizioni(1, 56);
}

void spunta(Finestre& w, std::initializer_list<int> numeri)
{
    // The numbers must lie in 1 to 55, since nothing checks the index. Boxes ticked earlier stay
    // ticked.
    for (int n : numeri) w.box[static_cast<size_t>(n - 1)] = 1;
}

void spuntaDa1(Finestre& w, int n)
{
    // Ticks the numbers 1 to n; n must not exceed 55, the size of the array.
    for (int i = 0; i < n; ++i) w.box[static_cast<size_t>(i)] = 1;
}

Sistema nuovoSistema()
{
    // The three column sets are emptied after inizializza, so each case starts without columns and
    // adds just those it needs.
    Sistema s;
    s.inizializza();
    s.ColonneCondizionate.svuota();
    s.ColonneRidotte.svuota();
    s.ColonneAccorpate.svuota();
    return s;
}

// The parts of the system in memory that a file holds.
void confrontaMemoria(const Sistema& a, const Sistema& b, bool puntiConservati = false)
{
    // The comparison covers the engine's tables and flags; the state of the editor's controls is
    // compared separately by giro.
    confrontaColonneECondizioni(a, b);
    if (!puntiConservati) {
        EXPECT_TRUE(a.CondPuntiColonne == b.CondPuntiColonne);
        EXPECT_EQ(a.CondPuntiMassimi, b.CondPuntiMassimi);
    }
    EXPECT_EQ(a.CondizioneAttiva, b.CondizioneAttiva);
    EXPECT_EQ(a.ErrateAmmesse, b.ErrateAmmesse);
    EXPECT_EQ(a.TipoRiduzione, b.TipoRiduzione);
    // Delays and frequencies are in the file only when flag 15 is on. With it off, opening leaves
    // the receiving system's own values in place, so comparing them would say nothing about the
    // file.
    if (a.CondizioneAttiva[15]) {
        EXPECT_TRUE(a.RitardiFrequenze == b.RitardiFrequenze);
    }
}

QByteArray scrivi(const FileSistema& v)
{
    // A failed write marks the test as failed but does not end it. The caller then gets an empty
    // array, because the writer clears its buffer on failure.
    QByteArray b;
    const auto e = ScriviFileSistema(v, b);
    EXPECT_TRUE(e.ok()) << e.descrizione.toStdString();
    return b;
}

std::string ripeti(const std::string& riga, int volte)
{
    // Zero repetitions give an empty string; each repetition ends with its own CR LF.
    std::string r;
    for (int i = 0; i < volte; ++i) r += riga + "\r\n";
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Golden file: the new, empty system.

TEST(FileSistema, SistemaVuotoByPerByte)
{
    // The expected bytes are spelled out by hand and not taken from the writer, so a change in the
    // order, quoting or defaults of any item shows up here even if reader and writer change
    // together.
    Sistema s = nuovoSistema();
    Finestre w;
    const FileSistema v = CostruisciFileSistema(s, w.box, w.pannelli, w.f3, {});
    const QByteArray b = scrivi(v);

    std::string atteso;
    atteso += ripeti("0", 55);                                   // forecast boxes
    atteso += "\"Condizionate:  0\"\r\n\"Ridotte:  0\"\r\n";    // panels 2, 3
    atteso += "\"Costo Sistema (\x80):  0\"\r\n";                // panel 4, euro = 0x80
    // With all three counts at zero no column lines follow, so the next item starts at once. The
    // same holds below for F, S, Q and the share count.
    atteso += ripeti("0", 3);                                    // N, M, K
    atteso += "0\r\n4\r\n1\r\n";                                 // Combo1..3 (no List1 lines)
    atteso += ripeti("1", 5) + "4\r\n";                          // Check1(0..4), Combo5
    atteso += "0\r\n0\r\n";                                      // F, S
    atteso += "\"15\"\r\n\"265\"\r\n\"0\"\r\n\"5\"\r\n\"5\"\r\n\"0\"\r\n\"5\"\r\n\"5\"\r\n\"0\"\r\n\"50\"\r\n";
    atteso += "0\r\n" + ripeti("1", 4) + ripeti("1", 7) + ripeti("1", 5) + "4\r\n";  // item 17
    // The 280 positions are 5 rows of 56 values, and they are written even when all are zero.
    atteso += ripeti("0", 280);                                  // positions
    atteso += "0\r\n";                                           // Q
    // The #FALSE# is flag 13. Because it is off, the draws (55 Booleans for each draw) are absent,
    // although the text before it says "10".
    atteso += "\"10\"\r\n6\r\n#FALSE#\r\n";                      // item 21
    // Here #FALSE# is flag 15; with it off, neither the five texts nor the 110 numbers of delays
    // and frequencies follow.
    atteso += "0\r\n#FALSE#\r\n";                                // item 23
    atteso += ripeti("0", 15);                                   // active boxes
    atteso += "\"Nessuna\"\r\n0\r\n";                            // reduction type, share count

    EXPECT_EQ(b.toStdString(), atteso);
    // The total is 58 lines of boxes and panels, 3 counts, 3 combos, 6 for Check1 and Combo5, 2
    // counts, 10 texts, 18 for item 17, 280 positions, 1 count, 3 for item 21, 2 for item 23, 15
    // active boxes and 2 at the end.
    EXPECT_EQ(righe(b).size(), 403u);

    // And it reads back into the same value.
    const EsitoLettura r = AnalizzaFileSistema(b);
    ASSERT_TRUE(r.ok) << r.errore.motivo.toStdString();
    EXPECT_TRUE(r.valore == v);
}

// ---------------------------------------------------------------------------------------
// Round trips: save, open, save gives the same bytes, the same value, the same memory.

namespace {

// One round-trip case. prepara runs on a new system before coerente, so anything coerente derives
// must be set through the boxes and controls, not in the engine directly. The field righe may stay
// null, and giro then skips it.
struct CasoGiro {
    const char* nome;
    std::function<void(Sistema&, Finestre&)> prepara;
    // Checks on the file's lines, when the case has something to show there.
    std::function<void(const std::vector<std::string>&)> righe = nullptr;
};

void giro(const CasoGiro& caso)
{
    // The case name is attached to each failure below. An ASSERT that fails in this function
    // returns from it alone, so the remaining cases of the table still run.
    SCOPED_TRACE(caso.nome);
    Sistema s = nuovoSistema();
    Finestre w;
    caso.prepara(s, w);
    // The derived parts are brought into line only after the case has made its choices; otherwise
    // the file would be built from a forecast and flags that do not match the boxes.
    coerente(s, w);
    const FileSistema v = CostruisciFileSistema(s, w.box, w.pannelli, w.f3, w.quote);
    const QByteArray b1 = scrivi(v);
    // The left name is the field of the case, the right one the function that splits the bytes
    // into lines.
    if (caso.righe) caso.righe(righe(b1));

    EsitoLettura r = AnalizzaFileSistema(b1);
    ASSERT_TRUE(r.ok) << r.errore.riga << ": " << r.errore.motivo.toStdString();
    EXPECT_TRUE(r.valore == v);
    // Writing the value just read must give the same bytes, which shows that the reader loses
    // nothing that the writer would put down.
    EXPECT_EQ(scrivi(r.valore), b1);

    // The value is opened into a new system, so data that the file failed to carry cannot appear
    // to survive by still being in memory.
    Sistema aperto = nuovoSistema();
    ApplicaParteMotore(r.valore, aperto);
    // Merged rows lose position 7 on the way.
    Sistema atteso = s;
    // A merged row has seven positions in memory but six in the file. The seventh is zeroed in the
    // expected copy, not in s; without this the row 1 to 7 would never compare equal.
    for (int32_t c = 1; c <= atteso.ColonneAccorpate.colonne(); ++c) atteso.ColonneAccorpate(7, c) = 0;
    confrontaMemoria(atteso, aperto);
    EXPECT_TRUE(r.valore.form3 == v.form3);
}

}  // namespace

TEST(FileSistema, GiriCompleti)
{
    // Each case turns on a different part of the format. The line checks count from 0, so 0 to 54
    // are the boxes, 55 to 57 the panels and 58 is N.
    const std::vector<CasoGiro> casi = {
        {"colonne condizionate",
         [](Sistema& s, Finestre& w) {
             spuntaDa1(w, 10);
             s.ColonneCondizionate = integrale({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
             s.NumCondizionate = s.ColonneCondizionate.colonne();
             w.pannelli[0] = QStringLiteral("Condizionate:  252");
         },
         [](const std::vector<std::string>& r) {
             EXPECT_EQ(r[58], "252");
             EXPECT_EQ(r[59], "1");
             EXPECT_EQ(r[63], "5");
             EXPECT_EQ(r[55], "\"Condizionate:  252\"");
         }},
        {"colonne ridotte",
         [](Sistema& s, Finestre& w) {
             // Numbers that are not consecutive show that columns hold the forecast numbers
             // themselves and not their places in the list. Six numbers give six columns.
             spunta(w, {3, 7, 12, 25, 40, 55});
             s.ColonneCondizionate = integrale({3, 7, 12, 25, 40, 55});
             s.NumCondizionate = 6;
             const int16_t a[5] = {3, 7, 12, 25, 40}, b[5] = {7, 12, 25, 40, 55};
             s.ColonneRidotte.aggiungi(a, 5);
             s.ColonneRidotte.aggiungi(b, 5);
             w.pannelli[1] = QStringLiteral("Ridotte: 2");
             s.TipoRiduzione = "N-1 (4 punti), al 100%";
         }},
        {"colonne accorpate",
         [](Sistema& s, Finestre& w) {
             spuntaDa1(w, 8);
             s.ColonneCondizionate = integrale({1, 2, 3, 4, 5, 6, 7, 8});
             s.NumCondizionate = 56;
             // The first row uses all seven positions; the second has five numbers and is padded
             // with zeros.
             const int16_t a[7] = {1, 2, 3, 4, 5, 6, 7}, b[7] = {2, 4, 6, 7, 8, 0, 0};
             s.ColonneAccorpate.aggiungi(a, 7);
             s.ColonneAccorpate.aggiungi(b, 7);
             w.pannelli[1] = QStringLiteral("Accorpate:  2");
         },
         [](const std::vector<std::string>& r) {
             // K = 2, then 6 numbers a row: the 7 of the first row is not stored.
             const size_t k = 58 + 1 + 5 * 56 + 1;
             // The index is 340: N at 58, 56 columns of 5 numbers at 59 to 338, M = 0 at 339, then
             // K. The first merged row takes 341 to 346 and ends with 6, so the second row's first
             // number, 2, stands at k + 7.
             EXPECT_EQ(r[k], "2");
             EXPECT_EQ(r[k + 6], "6");
             EXPECT_EQ(r[k + 7], "2");
         }},
        {"punti su colonne con \"10\"",
         [](Sistema& s, Finestre& w) {
             spuntaDa1(w, 6);
             // The text must agree with the 10 draws in CondPuntiColonne, because the writer
             // refuses a table whose number of draws differs from it.
             w.f3.txtNcolonne = QStringLiteral("10");
             w.f3.Combo10 = 2;
             // Box 12 sets flag 13 in coerente; without it the 550 Booleans would not be written.
             w.f3.chkAttivo[12] = 1;
             s.CondPuntiColonne.ridimensiona(55, 10);
             // The fixed seed gives the same table on each run, so a failure can be repeated.
             std::mt19937 g(13);
             for (int k = 1; k <= 10; ++k)
                 for (int n = 1; n <= 55; ++n) s.CondPuntiColonne(n, k) = (g() % 11) == 0;
         },
         [](const std::vector<std::string>& r) {
             // After "10", 2 and #TRUE#: 550 Booleans, then Combo9.
             size_t i = 0;
             while (i < r.size() && r[i] != "\"10\"") ++i;
             // Checked with ASSERT because the loop below indexes up to i + 553; if "10" were not
             // found, i would equal the size and the reads would run past the end.
             ASSERT_LT(i + 3 + 550, r.size());
             EXPECT_EQ(r[i + 2], "#TRUE#");
             for (size_t k = i + 3; k < i + 3 + 550; ++k) EXPECT_TRUE(r[k] == "#TRUE#" || r[k] == "#FALSE#") << k;
             // Combo9 directly after the last Boolean shows that exactly 550 were written, with
             // nothing in between.
             EXPECT_EQ(r[i + 3 + 550], "0");
         }},
        {"ritardi e frequenze con la virgola",
         [](Sistema& s, Finestre& w) {
             spunta(w, {5, 10, 15, 20, 25, 30, 35});
             // Sets flag 15 through coerente, which puts the five texts and the 110 numbers into
             // the file.
             w.f3.chkAttivo[14] = 1;
             // The texts are expected back as typed, with their commas, even "1," with nothing
             // after it; no conversion to a number takes place on the way to the file.
             w.f3.txtRitardoMin = QStringLiteral("2,5");
             w.f3.txtRitardoMax = QStringLiteral("30,75");
             w.f3.txtUltimeEstrazioni = QStringLiteral("120");
             w.f3.txtFrequenzaMin = QStringLiteral("1,");
             w.f3.txtFrequenzaMax = QStringLiteral("9,5");
             for (int n = 1; n <= 55; ++n) {
                 // The two formulas give different sequences, so exchanged columns would be
                 // noticed: number 1 has delay 7 and frequency 1, number 2 has 14 and 2.
                 s.RitardiFrequenze(n, 1) = static_cast<int16_t>(n * 7 % 90);
                 s.RitardiFrequenze(n, 2) = static_cast<int16_t>(n % 13);
             }
         },
         [](const std::vector<std::string>& r) {
             size_t i = 0;
             while (i < r.size() && r[i] != "\"2,5\"") ++i;
             // The five texts start at i and the 55 pairs follow at i + 5. This bound keeps the
             // reads below inside the list if the text is not found.
             ASSERT_LT(i + 5 + 110, r.size());
             EXPECT_EQ(r[i - 1], "#TRUE#");
             EXPECT_EQ(r[i + 1], "\"30,75\"");
             // The numbers go out in pairs, delay then frequency for each number, and not as two
             // blocks of 55.
             EXPECT_EQ(r[i + 5], "7");   // delay of 1
             EXPECT_EQ(r[i + 6], "1");   // frequency of 1
         }},
        {"voci di lista con le virgole e condizioni attive",
         [](Sistema& s, Finestre& w) {
             spuntaDa1(w, 12);
             w.f3.List1Selected = std::vector<bool>(12, false);
             // Entries 2 and 5 of the list are the numbers 3 and 6, which coerente turns into the
             // fixed numbers.
             w.f3.List1Selected[2] = w.f3.List1Selected[5] = true;
             w.f3.Combo1 = 1;
             w.f3.Combo2 = 3;
             w.f3.Combo3 = 0;
             w.f3.Check1 = {1, 0, 1, 0, 1, 1};
             w.f3.Combo5 = 2;
             // Each List2 entry needs its own column in both filter tables, or the writer refuses
             // the value. The second entry has neither numbers nor points and checks that its
             // leading and trailing spaces survive.
             w.f3.List2 = {QStringLiteral("3,7,11,  Punti: 0,1,"), QStringLiteral("  Punti: ")};
             s.CondColonneFiltroNumeri.ridimensiona(55, 2);
             s.CondColonneFiltroPunti.ridimensiona(6, 2);
             s.CondColonneFiltroNumeri(3, 1) = s.CondColonneFiltroNumeri(7, 1) = s.CondColonneFiltroNumeri(11, 1) = true;
             // Points are stored one place up: 0 and 1 in the text are elements 1 and 2 of the
             // table.
             s.CondColonneFiltroPunti(1, 1) = s.CondColonneFiltroPunti(2, 1) = true;
             w.f3.List3 = {QStringLiteral("Da 1 a 30, min 1 max 3, c.min 1 c.max 2")};
             s.CondSezioni.ridimensiona(6, 1);
             // The first four values are those in the text. The last two are one less: "c.min 1
             // c.max 2" is held as 0 and 1.
             const int16_t sez[6] = {1, 30, 1, 3, 0, 1};
             for (int e = 1; e <= 6; ++e) s.CondSezioni(e, 1) = sez[e - 1];
             w.f3.List4 = {QStringLiteral("PD;  Passo: 1; Presenze: 0,1,"), QStringLiteral("DDP;  Passo: N; Presenze: 2,")};
             s.CondSequelePD.ridimensiona(4, 2);
             s.CondSequelePDPresenze.ridimensiona(6, 2);
             // The first column matches the "PD" entry and the second the "DDP" entry, with first
             // element 1 and 2 respectively. Unset elements are expected to stay zero through the
             // round trip.
             s.CondSequelePD(1, 1) = 1;
             s.CondSequelePD(2, 1) = 2;
             s.CondSequelePD(4, 1) = 1;
             s.CondSequelePD(1, 2) = 2;
             s.CondSequelePD(2, 2) = 2;
             s.CondSequelePD(3, 2) = 1;
             // The same shift as for the filter points: presences 0 and 1 are elements 1 and 2,
             // presence 2 is element 3.
             s.CondSequelePDPresenze(1, 1) = s.CondSequelePDPresenze(2, 1) = s.CondSequelePDPresenze(3, 2) = true;
             w.f3.txtSomma = {QStringLiteral("40"), QStringLiteral("200")};
             w.f3.txtPariMax = QStringLiteral("3");
             w.f3.txtDistanzaMin = QStringLiteral("2");
             w.f3.Combo6 = 1;
             w.f3.chkGruppiPari = {1, 0, 1, 0};
             w.f3.chkGruppiDispari = {0, 1, 1, 0, 1, 1, 1};
             w.f3.chkInterruzioniPD = {0, 1, 1, 1, 0, 1};
             w.f3.Combo7 = 1;
             w.f3.Combo9 = 2;
             // The marks lie in the first and the last row, with element 56 used as well, so a
             // wrong row length or row order in the 280 values would show.
             for (int c = 2; c <= 20; ++c) s.CondPosizioni(1, c) = 1;
             s.CondPosizioni(1, 56) = 1;
             for (int c = 30; c <= 55; ++c) s.CondPosizioni(5, c) = 1;
             // All conditions are on except 13 and 15, so this file has neither draws nor delays;
             // two earlier cases cover those.
             w.f3.chkAttivo = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
             w.pannelli[0] = QStringLiteral("Condizionate: 7");
         },
         [](const std::vector<std::string>& r) {
             // The commas belong to the text, so the whole entry must be found as one quoted line
             // and not as several values.
             EXPECT_NE(std::find(r.begin(), r.end(), "\"3,7,11,  Punti: 0,1,\""), r.end());
             EXPECT_NE(std::find(r.begin(), r.end(), "\"  Punti: \""), r.end());
             EXPECT_NE(std::find(r.begin(), r.end(), "\"Condizionate: 7\""), r.end());
         }},
        {"quote con #NULL# e accenti",
         [](Sistema& s, Finestre& w) {
             spuntaDa1(w, 5);
             s.ColonneCondizionate = integrale({1, 2, 3, 4, 5});
             s.NumCondizionate = 1;
             // The rows mix absent fields with empty ones: nullopt must come back as nullopt and
             // an empty string as an empty string, so the file needs two different forms for them.
             w.quote = {
                 {QStringLiteral("10"), QString::fromUtf8("Niccolò"), QStringLiteral("0551234567"), QStringLiteral("2"),
                  QStringLiteral("20.00")},
                 {QStringLiteral("10"), std::nullopt, std::nullopt, QStringLiteral("1"), std::nullopt},
                 {std::nullopt, QStringLiteral(""), QStringLiteral("+39 333"), std::nullopt, QStringLiteral("10.00")},
                 // The share window takes any text as the number of shares.
                 {QStringLiteral("10 quote"), QStringLiteral("A"), std::nullopt, std::nullopt, std::nullopt},
                 {QStringLiteral("007"), QStringLiteral("B"), std::nullopt, std::nullopt, std::nullopt},
                 {QStringLiteral(""), QStringLiteral("C"), std::nullopt, std::nullopt, std::nullopt},
             };
         },
         [](const std::vector<std::string>& r) {
             // At least 31 lines are needed because the smallest index used is n - 16 with n =
             // size - 15; with fewer, the unsigned subtraction would wrap round.
             ASSERT_GE(r.size(), 31u);
             const size_t n = r.size() - 15;  // the three rows of texts at the end
             // Each share row takes five lines. The first three rows start at n - 15, n - 10 and n
             // - 5, so the share count is at n - 16.
             EXPECT_EQ(r[n - 16], "6");
             EXPECT_EQ(r[n - 15], "10");
             EXPECT_EQ(r[n - 14], "\"Niccol\xF2\"");  // ò is one byte
             // Second field of the second row, a name that is nullopt, and below it the first
             // field of the third row.
             EXPECT_EQ(r[n - 9], "#NULL#");
             EXPECT_EQ(r[n - 5], "#NULL#");
             EXPECT_EQ(r[n - 4], "\"\"");
             EXPECT_EQ(r[n], "\"10 quote\"");
             // "007" is quoted while "10" is not. Integer lines may carry leading zeros, so an
             // unquoted 007 could not be told apart from 7 when read back.
             EXPECT_EQ(r[n + 5], "\"007\"");
             EXPECT_EQ(r[n + 10], "\"\"");
         }},
    };
    for (const auto& c : casi) giro(c);
}

TEST(FileSistema, VirgoletteECaratteriFuoriCodifica)
{
    // The writer replaces or cuts text that the format cannot hold instead of failing. The value
    // read back therefore differs from the one built, and this test compares bytes and single
    // fields, not the whole value.
    Sistema s = nuovoSistema();
    Finestre w;
    w.quote = {{QStringLiteral("4"), QStringLiteral("Anna \"la rossa\""), QString::fromUtf8("ab中😀"), QStringLiteral("1"),
                QStringLiteral("25.00")}};
    w.pannelli[1] = QStringLiteral("Ridotte:\r\n 0");
    // A text line may have 4096 characters including its two quotes, so 5000 letters are cut to
    // 4094.
    w.f3.List2 = {QString(5000, QLatin1Char('x'))};
    // The List2 entry needs a column in each of the two tables, even an empty one, or the write
    // would fail before the cut could be seen.
    s.CondColonneFiltroNumeri.ridimensiona(55, 1);
    s.CondColonneFiltroPunti.ridimensiona(6, 1);
    // The name has 15 characters, and 30 more make 45. The cut to 25 leaves ten of the added
    // letters.
    w.quote[0].nominativo->append(QString(30, QLatin1Char('z')));  // beyond 25 characters
    coerente(s, w);
    const FileSistema v = CostruisciFileSistema(s, w.box, w.pannelli, w.f3, w.quote);
    const QByteArray b1 = scrivi(v);
    const auto r1 = righe(b1);
    // CR and LF each become a space, and with the space already there three stand before the 0.
    EXPECT_EQ(r1[56], "\"Ridotte:   0\"");
    const size_t n = r1.size();
    EXPECT_EQ(r1[n - 4], "\"Anna 'la rossa'zzzzzzzzzz\"");  // apostrophe, cut to 25
    // The second character takes two UTF-16 units but still gives a single question mark, so
    // replacement goes by character and not by unit.
    EXPECT_EQ(r1[n - 3], "\"ab??\"");                         // one "?" a character
    EXPECT_NE(std::find(r1.begin(), r1.end(), "\"" + std::string(4094, 'x') + "\""), r1.end());

    // What was written reads back and writes the same bytes again.
    const EsitoLettura r = AnalizzaFileSistema(b1);
    ASSERT_TRUE(r.ok) << r.errore.motivo.toStdString();
    EXPECT_EQ(*r.valore.quote[0].nominativo, QStringLiteral("Anna 'la rossa'zzzzzzzzzz"));
    // The replacements are stable: text that has already been adapted passes through a second
    // write unchanged.
    EXPECT_EQ(scrivi(r.valore), b1);
}

// ---------------------------------------------------------------------------------------
// The question about the conditioned columns, and leaving them out.

TEST(FileSistema, DomandaOltre500000ColonneConRidotte)
{
    // The question depends on two things together: more than 500,000 conditioned columns and at
    // least one reduced column. Only the count is set here, while the set of conditioned columns
    // stays empty.
    Sistema s = nuovoSistema();
    s.NumCondizionate = 500000;
    EXPECT_FALSE(DomandaSalvataggioCondizionate(s));  // no reduced columns
    const int16_t c[5] = {1, 2, 3, 4, 5};
    s.ColonneRidotte.aggiungi(c, 5);
    EXPECT_FALSE(DomandaSalvataggioCondizionate(s));  // 500,000 itself asks nothing
    s.NumCondizionate = 500001;
    EXPECT_TRUE(DomandaSalvataggioCondizionate(s));
    s.ColonneRidotte.svuota();
    s.NumCondizionate = 600000;
    EXPECT_FALSE(DomandaSalvataggioCondizionate(s));
    // Only the end of the text is compared; what stands before it is left open by this test.
    EXPECT_TRUE(TestoDomandaCondizionate().endsWith(QStringLiteral("disponibili.\nSalvare le colonne condizionate?")));
}

TEST(FileSistema, SenzaCondizionateNZeroEMemoriaIntatta)
{
    // Saving without the conditioned columns must change the file alone: N becomes 0 there, while
    // the system in memory keeps its columns and their count.
    Sistema s = nuovoSistema();
    Finestre w;
    spuntaDa1(w, 25);
    // 500,001 columns: the first columns of the development of 1..25, repeated.
    const InsiemeColonne base = integrale({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
    s.ColonneCondizionate.ridimensiona(500001);
    // The 25 numbers give 53,130 columns, so the index starts again at 1 when c reaches 53,131.
    for (int32_t c = 1; c <= 500001; ++c)
        std::copy_n(base.colonna(1 + (c - 1) % base.colonne()), 6, s.ColonneCondizionate.colonna(c));
    s.NumCondizionate = 500001;
    const int16_t rid[5] = {1, 2, 3, 4, 5};
    s.ColonneRidotte.aggiungi(rid, 5);
    w.pannelli = {QStringLiteral("Condizionate:  500.001"), QStringLiteral("Ridotte:  1"), QString::fromUtf8("Costo Sistema (€):  0,50")};
    coerente(s, w);
    ASSERT_TRUE(DomandaSalvataggioCondizionate(s));
    // The copy is taken before the value is built, so a build that emptied the set instead of
    // skipping it would be caught.
    const InsiemeColonne prima = s.ColonneCondizionate;

    const FileSistema v = CostruisciFileSistema(s, w.box, w.pannelli, w.f3, {}, /*conCondizionate=*/false);
    EXPECT_EQ(s.NumCondizionate, 500001);
    EXPECT_TRUE(s.ColonneCondizionate == prima);
    const QByteArray b = scrivi(v);
    const auto r = righe(b);
    EXPECT_EQ(r[58], "0");
    EXPECT_EQ(r[59], "1");  // M follows at once

    EsitoLettura l = AnalizzaFileSistema(b);
    ASSERT_TRUE(l.ok);
    // The panel text is saved as shown and not recomputed from N, so it still names 500.001
    // columns although the opened system has none.
    EXPECT_EQ(l.valore.pannelli[0], QStringLiteral("Condizionate:  500.001"));
    Sistema aperto = nuovoSistema();
    ApplicaParteMotore(l.valore, aperto);
    EXPECT_EQ(aperto.NumCondizionate, 0);
    EXPECT_EQ(aperto.ColonneCondizionate.colonne(), 0);
    EXPECT_EQ(aperto.ColonneRidotte.colonne(), 1);
}

// ---------------------------------------------------------------------------------------
// Damaged and hostile files: each refused, with nothing in the value.

namespace {

// A rich file and the line numbers (from 0) of its items.
struct Base {
    // The first three positions are fixed, because 55 boxes and 3 panels always come first. The
    // others depend on the counts chosen in base(), which fills them in.
    std::vector<std::string> r;
    size_t box = 0, pannello = 55, N = 58, colN, M, colM, K, rigaK, L, combo1, combo2, check1, combo5, F, filtro, S,
           sezione, testi, combo6, posizioni, Q, sequela, ncolonne, combo10, flag13, punti, combo9, flag15, ritfrq,
           attivo, tipo, R, quote;
};

Base base()
{
    // Each optional part is present once or twice, so that every item has a line to damage while
    // the file stays short: N = 2, M, K, F, S, Q and R = 1, and two draws.
    Sistema s = nuovoSistema();
    Finestre w;
    spuntaDa1(w, 6);
    s.ColonneCondizionate = integrale({1, 2, 3, 4, 5, 6});
    // The development of six numbers has six columns; the first two are kept, 1 2 3 4 5 and 1 2 3
    // 4 6.
    s.ColonneCondizionate.ridimensiona(2);
    s.NumCondizionate = 2;
    const int16_t rid[5] = {1, 2, 3, 4, 6};
    s.ColonneRidotte.aggiungi(rid, 5);
    const int16_t acc[7] = {1, 2, 3, 4, 5, 6, 0};
    s.ColonneAccorpate.aggiungi(acc, 7);
    w.f3.List2 = {QStringLiteral("1,2,  Punti: 0,")};
    s.CondColonneFiltroNumeri.ridimensiona(55, 1);
    s.CondColonneFiltroPunti.ridimensiona(6, 1);
    w.f3.List3 = {QStringLiteral("Da 1 a 55, min 0 max 5, c.min 1 c.max 5")};
    s.CondSezioni.ridimensiona(6, 1);
    w.f3.List4 = {QStringLiteral("PD;  Passo: 1; Presenze: 0,")};
    s.CondSequelePD.ridimensiona(4, 1);
    s.CondSequelePD(1, 1) = 1;
    s.CondSequelePD(2, 1) = 2;
    s.CondSequelePD(4, 1) = 1;
    s.CondSequelePDPresenze.ridimensiona(6, 1);
    w.f3.txtNcolonne = QStringLiteral("2");
    // Flags 13 and 15 are both on, which brings the draws and the delays and frequencies into the
    // file.
    w.f3.chkAttivo[12] = 1;
    w.f3.chkAttivo[14] = 1;
    s.CondPuntiColonne.ridimensiona(55, 2);
    w.quote = {{QStringLiteral("5"), QStringLiteral("Rossi"), QStringLiteral("123"), QStringLiteral("5"), QStringLiteral("100.00")}};
    coerente(s, w);
    Base b;
    b.r = righe(scrivi(CostruisciFileSistema(s, w.box, w.pannelli, w.f3, w.quote)));
    // Walks through the file in its order, adding the length of each item. A change to the counts
    // above or to the format must be followed here, or the cases would damage other lines than the
    // ones they name.
    size_t i = 59;
    b.colN = i; i += 10;
    b.M = i++; b.colM = i; i += 5;
    b.K = i++; b.rigaK = i; i += 6;
    // One Boolean for each forecast number, six here.
    b.L = i; i += 6;
    b.combo1 = i; b.combo2 = i + 1; i += 3;
    b.check1 = i; i += 5;
    b.combo5 = i++;
    // One filter entry takes 62 lines: its text, 55 numbers and 6 points. In the same way a
    // section takes 1 + 6 = 7 and a sequence 1 + 4 + 6 = 11.
    b.F = i++; b.filtro = i; i += 62;
    b.S = i++; b.sezione = i; i += 7;
    b.testi = i; i += 10;
    b.combo6 = i; i += 18;
    b.posizioni = i; i += 280;
    b.Q = i++; b.sequela = i; i += 11;
    b.ncolonne = i; b.combo10 = i + 1; b.flag13 = i + 2; i += 3;
    // Two draws of 55 Booleans each.
    b.punti = i; i += 110;
    b.combo9 = i; b.flag15 = i + 1; i += 2;
    // Five texts followed by 55 pairs make 115 lines, so the first delay is at ritfrq + 5.
    b.ritfrq = i; i += 115;
    b.attivo = i; i += 15;
    b.tipo = i++;
    b.R = i++;
    b.quote = i; i += 5;
    // If the steps do not add up to the whole file, some position above is wrong; this catches it
    // before the cases are judged.
    EXPECT_EQ(i, b.r.size());
    return b;
}

// file builds the damaged bytes from the base, and nome labels the failure output. The result need
// not be a valid list of lines, since some cases cut the file inside one.
struct CasoCattivo {
    const char* nome;
    std::function<QByteArray(const Base&)> file;
};

// The byte offset of line `riga`.
qsizetype inizioRiga(const Base& b, size_t riga)
{
    qsizetype o = 0;
    for (size_t i = 0; i < riga; ++i) o += static_cast<qsizetype>(b.r[i].size()) + 2;
    return o;
}

QByteArray con(const Base& b, size_t riga, const std::string& valore)
{
    // Works on a copy, so each case differs from the base in one line and the cases cannot
    // influence each other.
    auto r = b.r;
    r[riga] = valore;
    return unisci(r);
}

}  // namespace

TEST(FileSistema, FileCattiviRifiutati)
{
    const Base b = base();
    // The base itself is good.
    ASSERT_TRUE(AnalizzaFileSistema(unisci(b.r)).ok);
    // These anchors confirm that computed positions point at the expected items; a shifted
    // position could still produce a refusal, but for another reason than the one named.
    ASSERT_EQ(b.r[b.N], "2");
    ASSERT_EQ(b.r[b.flag13], "#TRUE#");
    ASSERT_EQ(b.r[b.R], "1");

    const QByteArray intero = unisci(b.r);
    // The damage is done to the text of the lines because the writer could not produce such files:
    // it refuses a 56 in a column and cuts a name of 26 characters to 25, whereas the reader must
    // refuse both.
    const std::vector<CasoCattivo> casi = {
        {"vuoto", [](const Base&) { return QByteArray(); }},
        {"tagliato nei box", [&](const Base&) { return intero.left(20); }},
        {"tagliato nelle colonne", [&](const Base& x) { return intero.left(inizioRiga(x, x.colN + 3) + 1); }},
        {"tagliato nelle colonne filtro", [&](const Base& x) { return intero.left(inizioRiga(x, x.filtro + 30)); }},
        {"tagliato a metà riga", [&](const Base&) { return intero.left(intero.indexOf("\"Nessuna\"") + 4); }},
        {"tagliato prima dell'ultimo CR LF", [&](const Base&) { return intero.left(intero.size() - 2); }},
        {"tagliato prima dell'ultimo LF", [&](const Base&) { return intero.left(intero.size() - 1); }},
        {"tagliato dopo il conteggio delle quote", [&](const Base& x) {
             // The count line still says 1, but the file ends right after it, at a proper line
             // end. The refusal must come from the absent row and not from a broken line.
             auto r = x.r;
             r.resize(x.R + 1);
             return unisci(r);
         }},
        {"N = 2147483647", [](const Base& x) { return con(x, x.N, "2147483647"); }},
        {"N = -1", [](const Base& x) { return con(x, x.N, "-1"); }},
        {"N oltre 32 bit", [](const Base& x) { return con(x, x.N, "99999999999999999999"); }},
        {"K enorme", [](const Base& x) { return con(x, x.K, "1000000"); }},
        {"R enorme", [](const Base& x) { return con(x, x.R, "2147483647"); }},
        {"F enorme", [](const Base& x) { return con(x, x.F, "100000"); }},
        {"+5", [](const Base& x) { return con(x, x.colN, "+5"); }},
        {"spazio davanti", [](const Base& x) { return con(x, x.colN, " 5"); }},
        {"spazio dietro", [](const Base& x) { return con(x, x.colN, "5 "); }},
        {"separatore delle migliaia", [](const Base& x) { return con(x, x.N, "1.000"); }},
        {"riga vuota", [](const Base& x) { return con(x, x.box, ""); }},
        {"virgolette non chiuse", [](const Base& x) { return con(x, x.pannello, "\"Condizionate:  0"); }},
        {"virgolette dentro un testo", [](const Base& x) { return con(x, x.pannello, "\"Condi\"zionate\""); }},
        {"testo senza virgolette", [](const Base& x) { return con(x, x.tipo, "Nessuna"); }},
        {"intero al posto di un testo", [](const Base& x) { return con(x, x.testi, "15"); }},
        {"#true#", [](const Base& x) { return con(x, x.flag13, "#true#"); }},
        {"booleano come intero", [](const Base& x) { return con(x, x.L, "1"); }},
        {"box a 2", [](const Base& x) { return con(x, x.box, "2"); }},
        {"box attivo a -1", [](const Base& x) { return con(x, x.attivo, "-1"); }},
        {"56 in una colonna", [](const Base& x) { return con(x, x.colN + 4, "56"); }},
        {"0 in una colonna", [](const Base& x) { return con(x, x.colM, "0"); }},
        {"numero ripetuto in una colonna", [](const Base& x) { return con(x, x.colN + 1, "1"); }},
        {"numero ripetuto in una riga accorpata", [](const Base& x) { return con(x, x.rigaK + 1, "1"); }},
        {"zero davanti a un numero fuori colonna", [](const Base& x) { return con(x, x.colN + 4, "056"); }},
        {"56 in una riga accorpata", [](const Base& x) { return con(x, x.rigaK + 5, "56"); }},
        {"-1 in una riga accorpata", [](const Base& x) { return con(x, x.rigaK, "-1"); }},
        {"Combo2 oltre la lista", [](const Base& x) { return con(x, x.combo2, "5"); }},
        {"Combo1 a -1", [](const Base& x) { return con(x, x.combo1, "-1"); }},
        {"Combo10 oltre la lista", [](const Base& x) { return con(x, x.combo10, "7"); }},
        {"Combo9 oltre la lista", [](const Base& x) { return con(x, x.combo9, "7"); }},
        {"posizione a 2", [](const Base& x) { return con(x, x.posizioni + 7, "2"); }},
        {"segno di sequela 3", [](const Base& x) { return con(x, x.sequela + 1, "3"); }},
        {"passo di sequela 4", [](const Base& x) { return con(x, x.sequela + 4, "4"); }},
        {"sezione oltre 16 bit", [](const Base& x) { return con(x, x.sezione + 1, "40000"); }},
        {"somma oltre 16 bit", [](const Base& x) { return con(x, x.testi, "\"99999\""); }},
        {"D = 99999999 con la condizione 13", [](const Base& x) { return con(x, x.ncolonne, "\"99999999\""); }},
        {"ritardo oltre 16 bit", [](const Base& x) { return con(x, x.ritfrq + 5, "32768"); }},
        {"nominativo di 26 caratteri", [](const Base& x) { return con(x, x.quote + 1, "\"" + std::string(26, 'a') + "\""); }},
        {"telefono di 16 caratteri", [](const Base& x) { return con(x, x.quote + 2, "\"" + std::string(16, '1') + "\""); }},
        {"numeroquote di 3 caratteri", [](const Base& x) { return con(x, x.quote + 3, "\"100\""); }},
        {"quotesistema come booleano", [](const Base& x) { return con(x, x.quote, "#TRUE#"); }},
        {"quotesistema +5", [](const Base& x) { return con(x, x.quote, "+5"); }},
        {"nominativo come intero", [](const Base& x) { return con(x, x.quote + 1, "5"); }},
        {"riga di 1 MB", [](const Base& x) { return con(x, x.tipo, "\"" + std::string(1 << 20, 'a') + "\""); }},
        {"riga di 4097 caratteri", [](const Base& x) { return con(x, x.tipo, "\"" + std::string(4095, 'a') + "\""); }},
        {"solo LF", [&](const Base&) {
             // The same lines with a bare LF: the reader must insist on CR LF.
             QByteArray t = intero;
             t.replace("\r\n", "\n");
             return t;
         }},
        {"CR dentro un testo", [](const Base& x) { return con(x, x.tipo, "\"Ness\runa\""); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoLettura r = AnalizzaFileSistema(c.file(b));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.errore.motivo.isEmpty());
        // A refused file must leave the value in its default state, so a caller cannot pick up the
        // items that were read before the error.
        EXPECT_TRUE(r.valore == FileSistema{});
    }

    // A line of exactly 4096 characters is still a line, and extra lines after the
    // last share row are ignored.
    {
        // 4094 letters and two quotes make exactly 4096; the refused case above has 4095 letters
        // and so 4097 characters.
        auto r = b.r;
        r[b.tipo] = "\"" + std::string(4094, 'a') + "\"";
        r.push_back("qualsiasi cosa");
        const EsitoLettura l = AnalizzaFileSistema(unisci(r));
        EXPECT_TRUE(l.ok) << l.errore.motivo.toStdString();
    }
    EXPECT_EQ(TestoFileIncompatibile(),
              QString::fromUtf8("Il file che si è tentato di aprire non è compatibile con Quorvantel.\nImpossibile proseguire."));
}

// Columns of five distinct numbers come in any order and are stored ascending; an
// integer may have leading zeros. Written again, the file has the program's own form.
TEST(FileSistema, ColonneInQualsiasiOrdineEZeriDavanti)
{
    // The reader is wider than the writer: it sorts columns and accepts leading zeros, and the
    // value it returns is already in the ordered form.
    const Base b = base();
    ASSERT_EQ(b.r[b.colN], "1");
    auto r = b.r;
    // The first conditioned column 1 2 3 4 5 as 5 3 1 4 2, the reduced 1 2 3 4 6 as
    // 6 4 3 2 1, a zero in front of a number of a column and of a box.
    const char* primaCondizionata[5] = {"5", "3", "1", "4", "2"};
    const char* ridotta[5] = {"6", "4", "3", "2", "01"};
    for (size_t k = 0; k < 5; ++k) {
        r[b.colN + k] = primaCondizionata[k];
        r[b.colM + k] = ridotta[k];
    }
    // Combo2 is 4 by default, so the line becomes "04", and the first box becomes "001".
    r[b.combo2] = "0" + b.r[b.combo2];
    r[b.box] = "00" + b.r[b.box];
    const EsitoLettura l = AnalizzaFileSistema(unisci(r));
    ASSERT_TRUE(l.ok) << l.errore.motivo.toStdString();
    const FileSistema& v = l.valore;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(v.ColonneCondizionate(k, 1), k) << k;
    const int16_t attesa[5] = {1, 2, 3, 4, 6};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(v.ColonneRidotte(k, 1), attesa[k - 1]) << k;
    // The written file equals the untouched base, so neither the changed order nor the added zeros
    // leave a trace.
    EXPECT_EQ(scrivi(v), unisci(b.r));

    // "06" is 6; "7 1 5 3 2" is the column 1 2 3 5 7.
    auto r2 = b.r;
    const char* col[5] = {"7", "1", "5", "3", "06"};
    for (size_t k = 0; k < 5; ++k) r2[b.colM + k] = col[k];
    const EsitoLettura l2 = AnalizzaFileSistema(unisci(r2));
    ASSERT_TRUE(l2.ok) << l2.errore.motivo.toStdString();
    const int16_t attesa2[5] = {1, 3, 5, 6, 7};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(l2.valore.ColonneRidotte(k, 1), attesa2[k - 1]) << k;
}

TEST(FileSistema, ErroreIndicaLaRiga)
{
    const Base b = base();
    const EsitoLettura r = AnalizzaFileSistema(con(b, b.combo2, "5"));
    ASSERT_FALSE(r.ok);
    // Positions in Base count from 0 and the reader reports lines from 1, hence the + 1.
    EXPECT_EQ(r.errore.riga, static_cast<int64_t>(b.combo2 + 1));
    EXPECT_TRUE(r.errore.motivo.contains(QStringLiteral("Combo2"))) << r.errore.motivo.toStdString();
}

TEST(FileSistema, PercorsiNonLeggibili)
{
    // Paths that cannot be read as a regular file must come back as an ordinary refusal with a
    // reason, not as a hang.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing name, an empty name, a directory, a FIFO (must not block).
    EXPECT_FALSE(LeggiFileSistema(dir.filePath(QStringLiteral("manca.qvt"))).ok);
    EXPECT_FALSE(LeggiFileSistema(QString()).ok);
    EXPECT_FALSE(LeggiFileSistema(dir.path()).ok);
    const QString fifo = dir.filePath(QStringLiteral("tubo.qvt"));
    // Nothing opens the other end of this pipe, so a plain blocking open for reading would wait
    // forever and the test would not finish.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const EsitoLettura r = LeggiFileSistema(fifo);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.errore.motivo.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Writing to disk.

namespace {

FileSistema valoreConColonne(int32_t n)
{
    // Builds a value of n conditioned columns. Twenty numbers have 15,504 different columns; a
    // larger n repeats them from the start, which the format allows because equal columns are not
    // refused.
    Sistema s = nuovoSistema();
    Finestre w;
    spuntaDa1(w, 20);
    const InsiemeColonne base = integrale({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    s.ColonneCondizionate.ridimensiona(n);
    for (int32_t c = 1; c <= n; ++c) std::copy_n(base.colonna(1 + (c - 1) % base.colonne()), 6, s.ColonneCondizionate.colonna(c));
    s.NumCondizionate = n;
    coerente(s, w);
    return CostruisciFileSistema(s, w.box, w.pannelli, w.f3, {});
}

QByteArray contenuto(const QString& percorso)
{
    // A file that cannot be opened gives the same empty result as an empty file, so callers that
    // rely on the content should first make sure it is not empty.
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

TEST(FileSistema, SalvaEApreDaDisco)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("sistema.qvt"));
    const FileSistema v = valoreConColonne(1000);
    ASSERT_TRUE(SalvaFileSistema(p, v).ok());
    // The bytes on disk must be those that the writer produces in memory, so the other tests on
    // byte arrays hold for saved files too.
    EXPECT_EQ(contenuto(p), scrivi(v));
    const EsitoLettura r = LeggiFileSistema(p);
    ASSERT_TRUE(r.ok) << r.errore.motivo.toStdString();
    EXPECT_TRUE(r.valore == v);
    // Saving again replaces the file.
    const FileSistema v2 = valoreConColonne(10);
    // The second value is much shorter than the first; bytes left over from the old file would
    // break the comparison.
    ASSERT_TRUE(SalvaFileSistema(p, v2).ok());
    EXPECT_EQ(contenuto(p), scrivi(v2));
}

TEST(FileSistema, FileGrandeLettoABlocchi)
{
    // About 6 MB: the reader takes it in several blocks, with lines across their edges.
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("grande.qvt"));
    FileSistema v = valoreConColonne(350000);
    // The lists are changed directly in the value, so the two filter tables must be given two
    // columns each by hand to match. The second text reaches the limit of 4096 characters with its
    // quotes.
    v.form3.List2 = {QString(4000, QLatin1Char('a')), QString(4094, QLatin1Char('b'))};
    v.CondColonneFiltroNumeri.ridimensiona(55, 2);
    v.CondColonneFiltroPunti.ridimensiona(6, 2);
    ASSERT_TRUE(SalvaFileSistema(p, v).ok());
    const QByteArray b = contenuto(p);
    // Makes sure the file is larger than 5 MiB (5,242,880 bytes), since the damage below is placed
    // beyond that point.
    ASSERT_GT(b.size(), 5 << 20);
    const EsitoLettura r = LeggiFileSistema(p);
    ASSERT_TRUE(r.ok) << r.errore.riga << ": " << r.errore.motivo.toStdString();
    EXPECT_TRUE(r.valore == v);

    // The same file cut short, and with a wrong number far into it.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Removes the final LF alone, the smallest possible cut.
    ASSERT_TRUE(f.resize(b.size() - 1));
    f.close();
    EXPECT_FALSE(LeggiFileSistema(p).ok);
    QByteArray guasto = b;
    // Finds the first line end after 5 MiB and replaces the character before it, so that for
    // example 12 becomes 1x.
    const qsizetype i = guasto.indexOf("\r\n", 5 << 20);
    guasto[i - 1] = 'x';
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(guasto);
    f.close();
    const EsitoLettura g = LeggiFileSistema(p);
    EXPECT_FALSE(g.ok);
    // Number lines take 3 or 4 bytes with their CR LF, so more than a million lines precede that
    // point. The line count must therefore go on across blocks and not start again.
    EXPECT_GT(g.errore.riga, 1000000);
}

TEST(FileSistema, PercorsoVuotoNonScriveNulla)
{
    // An empty path has its own state, distinct from a failure, and carries no description.
    const auto e = SalvaFileSistema(QString(), FileSistema{});
    EXPECT_EQ(e.stato, EsitoScrittura::Stato::SenzaPercorso);
    EXPECT_TRUE(e.descrizione.isEmpty());
}

TEST(FileSistema, SalvataggioFallitoConservaIlFileVecchio)
{
    // Each block makes a save fail in a different way and then checks that the bytes saved first
    // are still there.
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("sistema.qvt"));
    ASSERT_TRUE(SalvaFileSistema(p, valoreConColonne(3)).ok());
    const QByteArray vecchio = contenuto(p);
    // contenuto returns nothing on an unreadable file, so without this check later comparisons
    // could match empty with empty.
    ASSERT_FALSE(vecchio.isEmpty());
    // Hidden and system entries are counted as well, so a temporary file left behind by a failed
    // save would make the count 2.
    auto soloIlFile = [&] {
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    };

    // A folder that does not exist.
    {
        const QString manca = dir.filePath(QStringLiteral("manca/sistema.qvt"));
        const auto e = SalvaFileSistema(manca, valoreConColonne(3));
        EXPECT_EQ(e.stato, EsitoScrittura::Stato::Fallito);
        EXPECT_EQ(e.descrizione, QStringLiteral("impossibile creare il file %1 (File o cartella inesistente)").arg(manca));
    }
    // A value found wrong half way through a long write.
    {
        FileSistema v = valoreConColonne(300000);
        // The wrong number is in the last column, behind 299,999 good ones, so the writer has a
        // long stretch of valid data before it meets it.
        v.ColonneCondizionate(5, v.ColonneCondizionate.colonne()) = 56;
        const auto e = SalvaFileSistema(p, v);
        EXPECT_EQ(e.stato, EsitoScrittura::Stato::Fallito);
        EXPECT_FALSE(e.descrizione.isEmpty());
        EXPECT_EQ(contenuto(p), vecchio);
        soloIlFile();
    }
    // The file-size limit refuses the bytes.
    {
        struct rlimit prima {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &prima), 0);
        // Exceeding the limit raises SIGXFSZ, whose default action ends the process. Once it is
        // ignored, the write fails with an error that the code can report.
        auto vecchioSegnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = prima;
        // 100,000 columns need at least 1.5 MB, far above these 64 KiB. Only the soft limit is
        // lowered, so it can be raised again afterwards.
        limite.rlim_cur = 64 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        // Limit and signal handling apply to the whole process, so both are put back before the
        // checks and before anything else writes.
        const auto e = SalvaFileSistema(p, valoreConColonne(100000));
        ::setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, vecchioSegnale);
        EXPECT_EQ(e.stato, EsitoScrittura::Stato::Fallito);
        EXPECT_EQ(e.descrizione, QStringLiteral("impossibile scrivere il file %1 (File troppo grande)").arg(p));
        EXPECT_EQ(contenuto(p), vecchio);
        soloIlFile();
    }
    // A read-only file and a read-only folder (only meaningful without superuser rights).
    if (::geteuid() != 0) {
        // The folder is still writable, and its permission alone would allow a new file to take
        // this one's place; the save must fail because the file itself is read-only.
        QFile::setPermissions(p, QFileDevice::ReadOwner);
        EXPECT_EQ(SalvaFileSistema(p, valoreConColonne(5)).stato, EsitoScrittura::Stato::Fallito);
        EXPECT_EQ(contenuto(p), vecchio);
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The execute right stays, so the old file can still be reached; without write permission
        // no new file can be created beside it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(SalvaFileSistema(p, valoreConColonne(5)).stato, EsitoScrittura::Stato::Fallito);
        // Write permission is given back before the temporary folder is removed, as deleting its
        // content needs it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(contenuto(p), vecchio);
    }
}

TEST(FileSistema, ScritturaRifiutaValoriCheNonSiRileggerebbero)
{
    // The writer checks the same rules as the reader, so it cannot produce a file that would be
    // refused on opening.
    Sistema s = nuovoSistema();
    Finestre w;
    spuntaDa1(w, 6);
    s.ColonneCondizionate = integrale({1, 2, 3, 4, 5, 6});
    s.NumCondizionate = 6;
    coerente(s, w);
    const FileSistema buono = CostruisciFileSistema(s, w.box, w.pannelli, w.f3, {});
    const std::vector<std::pair<const char*, std::function<void(FileSistema&)>>> casi = {
        {"box a 2", [](FileSistema& v) { v.chkPron[3] = 2; }},
        {"Combo2 oltre la lista", [](FileSistema& v) { v.form3.Combo2 = 5; }},
        {"Combo7 a -1", [](FileSistema& v) { v.form3.Combo7 = -1; }},
        {"56 in una colonna", [](FileSistema& v) { v.ColonneCondizionate(5, 2) = 56; }},
        {"colonna non crescente", [](FileSistema& v) { v.ColonneCondizionate(2, 1) = 1; }},
        {"riga accorpata oltre 55", [](FileSistema& v) {
             // Only the sixth number is out of range; the final zero is the ordinary filling of a
             // merged row.
             const int16_t r[7] = {1, 2, 3, 4, 5, 60, 0};
             v.ColonneAccorpate.aggiungi(r, 7);
         }},
        {"List1 più corta del pronostico", [](FileSistema& v) { v.form3.List1Selected.pop_back(); }},
        {"List2 senza colonna di tabella", [](FileSistema& v) { v.form3.List2.append(QStringLiteral("x")); }},
        {"posizione a 2", [](FileSistema& v) { v.CondPosizioni(2, 3) = 2; }},
        {"somma oltre 16 bit", [](FileSistema& v) { v.form3.txtSomma[1] = QStringLiteral("70000"); }},
        {"estrazioni diverse da txtNcolonne", [](FileSistema& v) {
             // The table has 3 draws while txtNcolonne still holds its default "10". With the flag
             // off the draws would not be written at all, so it is switched on.
             v.CondizioneAttiva13 = true;
             v.CondPuntiColonne.ridimensiona(55, 3);
         }},
    };
    for (const auto& [nome, guasta] : casi) {
        SCOPED_TRACE(nome);
        // A new copy of the good value for each case, so that just one fault is present at a time.
        FileSistema v = buono;
        guasta(v);
        // The buffer starts with content, so finding it empty afterwards proves that the writer
        // clears it on failure.
        QByteArray b("vecchio");
        const auto e = ScriviFileSistema(v, b);
        EXPECT_EQ(e.stato, EsitoScrittura::Stato::Fallito);
        EXPECT_FALSE(e.descrizione.isEmpty());
        EXPECT_TRUE(b.isEmpty());
    }
}

// ---------------------------------------------------------------------------------------
// What opening does to memory beyond a plain copy.

TEST(FileSistema, AperturaRegoleDeiFlagEDelleTabelle)
{
    Sistema s = nuovoSistema();
    Finestre w;
    spuntaDa1(w, 8);
    // Seven ticked items: only the first five become fixed numbers.
    w.f3.List1Selected = {true, true, false, true, true, true, true, true};
    // Box 13 ticked but flag 13 off at saving: the file has no draws.
    w.f3.chkAttivo[12] = 1;
    coerente(s, w);
    // Done after coerente, which would switch the flag on again from its box.
    s.CondizioneAttiva[13] = false;
    // coerente has already copied the positions into Check18 and Check20, so those still hold 0 in
    // the controls. Finding 1 after reading shows that the reader takes them from the position
    // table.
    s.CondPosizioni(1, 4) = 1;
    s.CondPosizioni(1, 56) = 1;
    FileSistema v = CostruisciFileSistema(s, w.box, w.pannelli, w.f3, {});
    EsitoLettura r = AnalizzaFileSistema(scrivi(v));
    ASSERT_TRUE(r.ok);
    // Check18/Check20 show position 1, List1 the forecast.
    EXPECT_EQ(r.valore.form3.Check18[3], 1);
    EXPECT_EQ(r.valore.form3.Check20, 1);
    EXPECT_EQ(r.valore.form3.List1.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8"));

    Sistema aperto = nuovoSistema();
    aperto.CondPuntiColonne.ridimensiona(55, 4);  // what memory held before
    aperto.CondPuntiColonne(9, 4) = true;
    aperto.CondPuntiMassimi = 3;
    // Values that differ for each number, so any overwriting of the table during opening would be
    // visible.
    for (int n = 1; n <= 55; ++n) aperto.RitardiFrequenze(n, 1) = static_cast<int16_t>(n);
    const auto ritardiPrima = aperto.RitardiFrequenze;
    ApplicaParteMotore(r.valore, aperto);
    ASSERT_EQ(aperto.CondNumeriFissi.ub(), 5);
    // Element 0 is unused. Of the ticked numbers 1, 2, 4, 5, 6, 7 and 8 the first five remain.
    EXPECT_EQ(aperto.CondNumeriFissi.dati(), (std::vector<int16_t>{0, 1, 2, 4, 5, 6}));
    // Flag 13 comes from box 12; the draws were not in the file, so memory keeps them.
    EXPECT_TRUE(aperto.CondizioneAttiva[13]);
    // The four draws set before opening are still there, although the box turned flag 13 on.
    EXPECT_EQ(aperto.CondPuntiColonne.ub2(), 4);
    EXPECT_TRUE(aperto.CondPuntiColonne(9, 4));
    EXPECT_EQ(aperto.CondPuntiMassimi, 3);
    // Flag 15 off in the file: delays and frequencies kept.
    EXPECT_TRUE(aperto.RitardiFrequenze == ritardiPrima);
    EXPECT_EQ(aperto.CondPosizioni(1, 56), 1);
    EXPECT_EQ(aperto.NumNumeri, 8);

    // Flag 13 true in the file but its box unticked: the draws are emptied.
    Finestre w2;
    spuntaDa1(w2, 6);
    // Must match the 3 draws below, or the writer would refuse the value.
    w2.f3.txtNcolonne = QStringLiteral("3");
    Sistema s2 = nuovoSistema();
    coerente(s2, w2);
    // Set after coerente, which takes the flag from the unticked box and would clear it.
    s2.CondizioneAttiva[13] = true;
    s2.CondPuntiColonne.ridimensiona(55, 3);
    s2.CondPuntiColonne(1, 1) = true;
    FileSistema v2 = CostruisciFileSistema(s2, w2.box, w2.pannelli, w2.f3, {});
    EsitoLettura r2 = AnalizzaFileSistema(scrivi(v2));
    ASSERT_TRUE(r2.ok);
    // The draws did reach the file and were read; that they are gone below is therefore the work
    // of ApplicaParteMotore, which follows the box.
    EXPECT_EQ(r2.valore.CondPuntiColonne.ub2(), 3);
    Sistema aperto2 = nuovoSistema();
    ApplicaParteMotore(r2.valore, aperto2);
    EXPECT_FALSE(aperto2.CondizioneAttiva[13]);
    EXPECT_EQ(aperto2.CondPuntiColonne.ub1(), 0);
    EXPECT_EQ(aperto2.CondPuntiColonne.ub2(), 0);
}

TEST(FileSistema, CopiaDeiControlliNelleTabelle)
{
    StatoForm3 f;
    f.Combo1 = 2;
    f.Combo2 = 3;
    f.Combo3 = 0;
    f.Check1 = {1, 0, 1, 0, 0, 1};
    f.Combo5 = 1;
    // Reading skips the leading space and stops at the first letter, so " 40abc" gives 40.
    f.txtSomma = {QStringLiteral(" 40abc"), QStringLiteral("2.5")};
    f.txtDistanzaMin = QStringLiteral("");
    f.txtDistanzaMax = QStringLiteral("3.5");
    f.Combo6 = 1;
    f.chkInterruzioniPD = {0, 0, 1, 1, 1, 0};
    f.Combo7 = 0;
    f.chkGruppiPari = {0, 1, 0, 1};
    f.chkGruppiDispari = {1, 0, 0, 0, 0, 1, 0};
    f.Combo9 = 4;
    Sistema s = nuovoSistema();
    CopiaControlliInTabelle(f, s);
    // The expected lists begin with the unused element 0; the values proper start at 1.
    EXPECT_EQ(s.CondConsecutivita.dati(), (std::vector<int16_t>{0, 2, 3, 0}));
    // Elements 1 to 5 are the first five ticks of Check1. The sixth is 2 while Combo5 is 1;
    // likewise in CondInterruzioniPD it is 1 while Combo7 is 0.
    EXPECT_EQ(s.CondInterruzioni.dati(), (std::vector<int16_t>{0, 1, 0, 1, 0, 0, 2}));
    EXPECT_EQ(s.CondSomma.dati(), (std::vector<int16_t>{0, 40, 2}));  // 2.5 rounds to the even 2
    EXPECT_EQ(s.CondDistanza.dati(), (std::vector<int16_t>{0, 1, 5, 1}));  // empty = 0, 3.5 -> 4, plus one
    EXPECT_EQ(s.CondInterruzioniPD.dati(), (std::vector<int16_t>{0, 0, 0, 1, 1, 1, 1}));
    // Row 1 holds the boxes of chkGruppiPari and row 2 those of chkGruppiDispari, each moved up by
    // one: box 1 of the first is element (1, 2), box 5 of the second is (2, 6).
    EXPECT_FALSE(s.CondGruppi(1, 1));
    EXPECT_TRUE(s.CondGruppi(1, 2));
    EXPECT_TRUE(s.CondGruppi(2, 1));
    EXPECT_TRUE(s.CondGruppi(2, 6));
    EXPECT_EQ(s.ErrateAmmesse, 4);
}

// ---------------------------------------------------------------------------------------
// The file-progress window's figures.

namespace {
// Records the calls so that the exact sequence can be compared. avanza returns true each time, and
// with that answer both the write and the read run to their end.
struct Registro : Progresso {
    std::vector<int64_t> massimi, valori;
    void massimo(int64_t m) override { massimi.push_back(m); }
    bool avanza(int64_t v, int64_t, int64_t) override
    {
        valori.push_back(v);
        return true;
    }
};
}  // namespace

TEST(FileSistema, Avanzamento)
{
    const FileSistema v = valoreConColonne(450);
    Registro scrittura;
    QByteArray b;
    ASSERT_TRUE(ScriviFileSistema(v, b, &scrittura).ok());
    EXPECT_EQ(scrittura.massimi, (std::vector<int64_t>{450}));
    // Writing reports after every 200 columns, counted in columns. The 50 left at the end give no
    // further call, so the last value is 400 and not 450.
    EXPECT_EQ(scrittura.valori, (std::vector<int64_t>{200, 400}));

    Registro lettura;
    ASSERT_TRUE(AnalizzaFileSistema(b, &lettura).ok);
    // Reading measures in units of 128 bytes, not in columns, because the number of columns is not
    // known before the file has been read.
    EXPECT_EQ(lettura.massimi, (std::vector<int64_t>{b.size() / 128}));
    // Twice during the conditioned columns, once after item 24.
    ASSERT_EQ(lettura.valori.size(), 3u);
    EXPECT_LT(lettura.valori[0], lettura.valori[1]);
    EXPECT_LE(lettura.valori.back(), b.size() / 128);
}

// ---------------------------------------------------------------------------------------
// Damaged copies of a good file: each is refused or read, never anything else; what is
// read writes back into a file that reads as the same value.

TEST(FileSistema, CopieGuastePerCaso)
{
    const Base b = base();
    const QByteArray buono = unisci(b.r);
    // With a fixed seed the same 3000 copies are made on each run. Adding or removing a call to
    // g() changes all the damage that follows it.
    std::mt19937 g(2024);
    // The characters are those the format itself uses, plus two bytes above 127, so the damage
    // often gives lines that are nearly right. The - 1 at its uses leaves out the closing zero
    // byte.
    const char alfabeto[] = "0123456789-+#\"\r\n TRUEFALSNUL,.\x80\xF2";
    int letti = 0;
    for (int prova = 0; prova < 3000; ++prova) {
        QByteArray f = buono;
        const int guasti = 1 + static_cast<int>(g() % 3);
        // A cut at position 0 empties the file; the loop then stops, because the next position
        // would be a remainder by zero.
        for (int k = 0; k < guasti && !f.isEmpty(); ++k) {
            const qsizetype i = static_cast<qsizetype>(g() % static_cast<uint32_t>(f.size()));
            switch (g() % 4) {
            case 0: f[i] = alfabeto[g() % (sizeof alfabeto - 1)]; break;
            case 1: f.remove(i, 1 + static_cast<qsizetype>(g() % 8)); break;
            case 2: f.insert(i, alfabeto[g() % (sizeof alfabeto - 1)]); break;
            default: f.truncate(i); break;
            }
        }
        const EsitoLettura r = AnalizzaFileSistema(f);
        if (!r.ok) {
            EXPECT_FALSE(r.errore.motivo.isEmpty());
            // A refusal with a reason is a good result here; only accepted files go on to be
            // written again.
            continue;
        }
        ++letti;
        QByteArray di_nuovo;
        // Whatever the reader accepts, the writer must be able to write; a failure here means that
        // their rules differ.
        ASSERT_TRUE(ScriviFileSistema(r.valore, di_nuovo).ok()) << "prova " << prova;
        const EsitoLettura r2 = AnalizzaFileSistema(di_nuovo);
        ASSERT_TRUE(r2.ok) << "prova " << prova << ": " << r2.errore.motivo.toStdString();
        // Values are compared, not bytes: a damaged copy may be accepted with a leading zero or an
        // extra last line, which the new file does not repeat.
        EXPECT_TRUE(r2.valore == r.valore) << "prova " << prova;
    }
    // Some damage stays within the format (a digit for a digit, a letter in a text).
    EXPECT_GT(letti, 0);
}
