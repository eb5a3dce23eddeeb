// The reduction-matrix file: exact bytes written, reading back, the translation to
// another forecast, the guarantee line, and the refusal of every bad file.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/forms.h"
#include "reductions/matrice.h"
#include "support/cartella_temporanea.h"
#include "support/file_prova.h"

namespace {

using Col = test_colonne::Colonna;

// Googletest builds a new fixture object for each test, and so a new cartella: file names such as
// m.qvm or r.qvm can be reused without one test finding the file of another.
class MatriceTest : public AmbienteRiduzioni {
protected:
    CartellaTemporanea cartella;  // a fresh application folder
    QString percorso(const QString& nome) const { return cartella.file(nome); }

    // A forecast of n numbers that are not 1..n: 3, 4, 6, 8, 10, ... (n numbers <= 55).
    static std::vector<int> pronosticoSparso(int n)
    {
        // A number with remainder 5 modulo 7 is skipped, so n = 7 gives 3, 4, 6, 7, 8, 9, 10. Gaps
        // and a start above 1 make a position differ from the number it stands for, so that mixing
        // the two up shows in the tests.
        std::vector<int> v;
        // Nothing here stops x at 55. Between 3 and 55 there are 53 numbers, so n must not exceed
        // 53.
        for (int x = 3; static_cast<int>(v.size()) < n; ++x)
            if (x % 7 != 5 || 55 - x < n - static_cast<int>(v.size())) v.push_back(x);
        // Ascending by construction, which the callers rely on when they index it by position.
        return v;
    }
};

// The guarantee comes from the start of the text: N-1, N-2 and N-3 give 4, 3 and 2. The rest does
// not count, so a text that only ends in "garanzia 3" gives 0, and so does a lower-case n.
TEST_F(MatriceTest, GaranziaDalTipoRiduzione)
{
    struct Caso {
        const char* tipo;
        int g;
    };
    for (const Caso c : {Caso{"N-1 (4 punti), al 100%", 4}, Caso{"N-2 ortogonale (3 punti), non al 100%", 3},
                         Caso{"N-3 (2 punti), non completato", 2}, Caso{"Nessuna", 0},
                         Caso{" Sistema con riduzione a matrice con garanzia 3", 0}, Caso{"n-1", 0}})
        EXPECT_EQ(GaranziaMatrice(c.tipo), c.g) << c.tipo;
}

// Columns of random positions over a forecast that is not 1..n: the exact bytes, the
// same positions read back, the same reduced columns applied to the same forecast,
// and the positions' numbers, ascending, on another forecast of the same size.
TEST_F(MatriceTest, AndataERitorno)
{
    // A fixed seed repeats the same draws on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 rng(20);
    for (const int m : {3, 8, 12, 20, 31, 40, 44}) {
        SCOPED_TRACE(m);
        // The seven values of m give n = 10, 15, 19, 14, 12, 8 and 12: never below the five
        // numbers a column needs, and well within what pronosticoSparso can supply.
        const int n = 7 + m % 13;
        const std::vector<int> numeri = pronosticoSparso(n);
        test_colonne::impostaPronostico(sistema, numeri);
        principale_.lblNumeri = QString::number(n);
        // This text is the source of the 3 on the third line of the expected file.
        sistema.TipoRiduzione = "N-2 (3 punti), al 100%";
        std::vector<std::array<int, 5>> posizioni;
        QByteArray atteso = QByteArray::number(n) + "\r\n" + QByteArray::number(m) + "\r\n3\r\n";
        // The columns of the previous round would otherwise be written again in front of the new
        // ones.
        sistema.ColonneRidotte.svuota();
        for (int c = 0; c < m; ++c) {
            // Shuffling 1..n and keeping the first five gives five distinct positions in range
            // without any check for repeats.
            std::vector<int> tutte(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) tutte[static_cast<size_t>(i)] = i + 1;
            std::shuffle(tutte.begin(), tutte.end(), rng);
            std::array<int, 5> p{tutte[0], tutte[1], tutte[2], tutte[3], tutte[4]};
            // Both the forecast and the positions ascend, so the column built below ascends too
            // and its positions must appear in the file in this order.
            std::sort(p.begin(), p.end());
            posizioni.push_back(p);
            int16_t col[5];
            // Positions count from 1 and the vector from 0: position 3 is numeri[2], which is 6.
            for (int j = 0; j < 5; ++j) col[j] = static_cast<int16_t>(numeri[static_cast<size_t>(p[static_cast<size_t>(j)] - 1)]);
            sistema.ColonneRidotte.aggiungi(col, 5);
            atteso += '"' + QByteArray::number(p[0]) + ' ' + QByteArray::number(p[1]) + ' ' + QByteArray::number(p[2]) +
                      ' ' + QByteArray::number(p[3]) + ' ' + QByteArray::number(p[4]) + "\"\r\n";
        }
        // Taken before the collection is emptied and refilled below, to have the original columns
        // to compare with.
        const InsiemeColonne scritte = sistema.ColonneRidotte;
        const QString file = percorso(QStringLiteral("m.qvm"));
        ASSERT_TRUE(ScriviMatrice(file));
        EXPECT_EQ(contenutoFile(file), atteso);
        // After a successful export Form17 is not left loaded and the main window is not left in
        // its waiting state.
        EXPECT_FALSE(Forms::loaded<Form17>());
        EXPECT_FALSE(principale_.attesa);

        QString errore;
        const std::optional<Matrice> letta = LeggiMatrice(file, &errore);
        ASSERT_TRUE(letta) << errore.toStdString();
        // The three header lines come back as text, not as numbers.
        EXPECT_EQ(letta->riga1, QString::number(n));
        EXPECT_EQ(letta->riga2, QString::number(m));
        EXPECT_EQ(letta->riga3, QStringLiteral("3"));
        ASSERT_EQ(letta->colonne.size(), posizioni.size());
        for (size_t c = 0; c < posizioni.size(); ++c)
            for (size_t j = 0; j < 5; ++j) EXPECT_EQ(letta->colonne[c][j], posizioni[c][j]);

        // Emptied first, so that the equality below can only come from what CaricaMatrice puts
        // back.
        sistema.ColonneRidotte.svuota();
        // The load must complete in spite of this flag, not end early with part of the columns.
        sistema.Interrompi = true;  // left by an earlier stop
        ASSERT_TRUE(CaricaMatrice(*letta).ok());
        EXPECT_EQ(sistema.ColonneRidotte, scritte);
        // Loading fills the conditioned columns as well as the reduced ones, and NumCondizionate
        // must agree with them.
        EXPECT_EQ(sistema.NumCondizionate, test_colonne::integrale(numeri).size());
        EXPECT_EQ(test_colonne::leggi(sistema.ColonneCondizionate), test_colonne::integrale(numeri));
        EXPECT_FALSE(Forms::loaded<Form2>());
        EXPECT_FALSE(Forms::loaded<Form17>());

        // Another forecast of n numbers: the numbers at the stored positions, ascending.
        std::vector<int> altro;
        // For n = 8 this gives 55 down to 41 in steps of 2. With n at most 19 the smallest number
        // is 19, so the values stay in range.
        for (int i = 0; i < n; ++i) altro.push_back(55 - 2 * i);
        // Positions refer to the ascending forecast: with n = 8, position 1 is 41, not 55.
        std::sort(altro.begin(), altro.end());
        test_colonne::impostaPronostico(sistema, altro);
        // The collection still holds the columns of the first load. The size check below therefore
        // also shows that a load replaces them and does not append.
        ASSERT_TRUE(CaricaMatrice(*letta).ok());
        const std::vector<Col> tradotte = test_colonne::leggi(sistema.ColonneRidotte);
        ASSERT_EQ(tradotte.size(), posizioni.size());
        for (size_t c = 0; c < posizioni.size(); ++c)
            for (size_t j = 0; j < 5; ++j)
                EXPECT_EQ(tradotte[c][j], altro[static_cast<size_t>(posizioni[c][j] - 1)]);
    }
}

// Positions written in another order, with LF line ends and halves: rounded to the
// even neighbour, each column stored ascending.
TEST_F(MatriceTest, LetturaArrotondaEOrdina)
{
    // The number at position p is 2p, which makes the expected columns easy to follow.
    test_colonne::impostaPronostico(sistema, {2, 4, 6, 8, 10, 12, 14});
    const QString file = percorso(QStringLiteral("a.qvm"));
    // The first column rounds to 7 1 2 4 5, sorted 1 2 4 5 7, giving 2 4 8 10 14. In the second,
    // 0.6 becomes 1 and 6.5 becomes 6, giving 2 4 6 8 12. The last line has no line end and must
    // still be read.
    scriviFile(file, "7\n2\n0\n\"7 1 2.5 3.5 5\"\n\"0.6 2 3 4 6.5\"");
    QString errore;
    const std::optional<Matrice> m = LeggiMatrice(file, &errore);
    ASSERT_TRUE(m) << errore.toStdString();
    ASSERT_TRUE(CaricaMatrice(*m).ok());
    EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte), (std::vector<Col>{{2, 4, 8, 10, 14}, {2, 4, 6, 8, 12}}));
}

struct CasoRifiuto {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits
    // only.
    const char* nome;
    QByteArray dati;
    const char* parola;  // the description names this line
};

// MatriceTest already derives from the googletest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class MatriceRifiuti : public MatriceTest, public ::testing::WithParamInterface<CasoRifiuto> {};

TEST_P(MatriceRifiuti, DescrizioneConLaRiga)
{
    const CasoRifiuto c = GetParam();
    const QString file = percorso(QStringLiteral("r.qvm"));
    scriviFile(file, c.dati);
    QString errore;
    EXPECT_FALSE(LeggiMatrice(file, &errore));
    EXPECT_TRUE(errore.contains(QString::fromUtf8(c.parola))) << errore.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , MatriceRifiuti,
    ::testing::Values(CasoRifiuto{"UltimaRigaVuota", "7\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n\r\n", "riga 5:"},
                      CasoRifiuto{"QuattroPezzi", "7\r\n1\r\n2\r\n\"1 2 3 4\"\r\n", "riga 4:"},
                      CasoRifiuto{"DoppioBlank", "7\r\n1\r\n2\r\n\"1 2  3 4 5\"\r\n", "riga 4:"},
                      CasoRifiuto{"Zero", "7\r\n2\r\n2\r\n\"1 2 3 4 5\"\r\n\"0 2 3 4 5\"\r\n", "riga 5:"},
                      CasoRifiuto{"OltreN", "7\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n", "riga 4:"},
                      CasoRifiuto{"Negativo", "7\r\n1\r\n2\r\n\"-1 2 3 4 5\"\r\n", "riga 4:"},
                      CasoRifiuto{"Ripetuta", "7\r\n1\r\n2\r\n\"1 2 2 4 5\"\r\n", "riga 4:"},
                      CasoRifiuto{"RipetutaDopoArrotondamento", "7\r\n1\r\n2\r\n\"1 2 2.5 4 5\"\r\n", "riga 4:"},
                      CasoRifiuto{"NonNumero", "7\r\n1\r\n2\r\n\"1 2 x 4 5\"\r\n", "riga 4:"},
                      CasoRifiuto{"Riga2NonIntera", "7\r\nx\r\n2\r\n\"1 2 3 4 5\"\r\n", "riga 2:"},
                      CasoRifiuto{"Riga1NonIntera", "abc\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n", "riga 1:"},
                      CasoRifiuto{"Riga1Quattro", "4\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n", "riga 1:"},
                      CasoRifiuto{"Riga1Oltre55", "56\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n", "riga 1:"},
                      CasoRifiuto{"SenzaColonne", "7\r\n0\r\n2\r\n", "riga 4:"},
                      CasoRifiuto{"SoloDueRighe", "7\r\n0\r\n", "riga 3:"},
                      CasoRifiuto{"RigaTroppoLunga",
                                  "7\r\n1\r\n2\r\n\"1 2 3 4 5 " + QByteArray(5000, '1') + "\"\r\n", "riga 4:"},
                      // Lines ended by CR alone: named for their line ends, not as missing lines.
                      CasoRifiuto{"SoloCr", "7\r1\r2\r\"1 2 3 4 5\"\r",
                                  "riga 1: la riga termina con un CR senza LF: le righe devono terminare con CR LF."},
                      CasoRifiuto{"SoloCrMoltoLungo", "7\r1\r2\r" + QByteArray("\"1 2 3 4 5\"\r").repeated(1000),
                                  "riga 1: la riga termina con un CR senza LF"},
                      CasoRifiuto{"UnCrIsolato", "7\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\"1 2 3 4 6\"\r\n",
                                  "riga 4: la riga termina con un CR senza LF"}),
    [](const ::testing::TestParamInfo<CasoRifiuto>& i) { return std::string(i.param.nome); });

// The matrix window's list reads only the first three lines: a file with CR line ends
// is named for them there too, also when the first "line" is the whole long file.
TEST_F(MatriceTest, IntestazioneConSoloCr)
{
    // The third file has CR LF everywhere except after its second line: one lone CR within the
    // header is enough for the refusal.
    for (const QByteArray& dati : {QByteArray("7\r1\r2\r\"1 2 3 4 5\"\r"),
                                   "7\r1\r2\r" + QByteArray("\"1 2 3 4 5\"\r").repeated(1000),
                                   QByteArray("7\r\n1\r2\r\n\"1 2 3 4 5\"\r\n")}) {
        const QString file = percorso(QStringLiteral("cr.qvm"));
        scriviFile(file, dati);
        QString errore;
        EXPECT_FALSE(IntestazioneMatrice(file, &errore));
        EXPECT_TRUE(errore.contains(QStringLiteral("la riga termina con un CR senza LF nel file cr.qvm: le righe devono "
                                                   "terminare con CR LF.")))
            << errore.toStdString();
    }
    // A CR LF file is read as before.
    scriviFile(percorso(QStringLiteral("crlf.qvm")), "7\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n");
    // The error argument may be omitted.
    EXPECT_EQ(IntestazioneMatrice(percorso(QStringLiteral("crlf.qvm"))),
              (std::array<QString, 3>{QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(MatriceTest, FileMancanteOFifo)
{
    QString errore;
    EXPECT_FALSE(LeggiMatrice(percorso(QStringLiteral("manca.qvm")), &errore));
    EXPECT_TRUE(errore.contains(QStringLiteral("manca.qvm")));
    const QString fifo = percorso(QStringLiteral("f.qvm"));
    // Opening a FIFO for reading normally waits until a writer opens it, so a reader that did not
    // check the file type first would hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Cleared so that the text checked next can only come from the second call.
    errore.clear();
    EXPECT_FALSE(LeggiMatrice(fifo, &errore));  // never opened: it would block
    EXPECT_TRUE(errore.contains(QStringLiteral("f.qvm")));
    EXPECT_FALSE(IntestazioneMatrice(fifo, &errore));
}

// A column holding a number that is not in the forecast is refused, naming the
// column; an existing file stays as it was.
TEST_F(MatriceTest, NumeroFuoriPronosticoRifiutato)
{
    test_colonne::impostaPronostico(sistema, {1, 2, 3, 4, 5, 6, 7});
    principale_.lblNumeri = QStringLiteral("7");
    sistema.ColonneRidotte.svuota();
    const int16_t a[5] = {1, 2, 3, 4, 5};
    // The 9 is outside the forecast 1..7. It stands in the second column, so the message must
    // count columns from 1, and the good first column must not reach the file.
    const int16_t b[5] = {1, 2, 3, 4, 9};
    sistema.ColonneRidotte.aggiungi(a, 5);
    sistema.ColonneRidotte.aggiungi(b, 5);
    const QString file = percorso(QStringLiteral("v.qvm"));
    // Known earlier content, so that a truncated or partly rewritten file would be noticed.
    scriviFile(file, "vecchio");
    // The script must exist before the call that shows the box, as it supplies the answer and
    // records what was shown.
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(ScriviMatrice(file));
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo,
              QStringLiteral("Si è verificato l'errore seguente: la colonna 2 contiene il numero 9, che non è nel "
                             "pronostico."));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Errore di I/O"));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(contenutoFile(file), QByteArray("vecchio"));
    EXPECT_FALSE(Forms::loaded<Form17>());
}

TEST_F(MatriceTest, ScritturaImpossibile)
{
    test_colonne::impostaPronostico(sistema, {1, 2, 3, 4, 5, 6, 7});
    principale_.lblNumeri = QStringLiteral("7");
    const int16_t a[5] = {1, 2, 3, 4, 5};
    sistema.ColonneRidotte.aggiungi(a, 5);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    // The folder manca does not exist, and the export fails instead of creating it.
    EXPECT_FALSE(ScriviMatrice(percorso(QStringLiteral("manca/m.qvm"))));
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_TRUE(copione.mostrati()[0].testo.startsWith(QStringLiteral("Si è verificato l'errore seguente: ")));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Errore di I/O"));
    // The waiting state is ended on the failure path too.
    EXPECT_FALSE(principale_.attesa);
}

// A disk that takes only part of the file (a file-size limit): the short write of the
// last buffered bytes fails the export with the message, and the earlier file stays whole.
TEST_F(MatriceTest, DiscoPienoLasciaIlVecchioFile)
{
    test_colonne::impostaPronostico(sistema, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    principale_.lblNumeri = QStringLiteral("10");
    sistema.ColonneRidotte.svuota();
    int16_t c[5];
    // Each upper bound leaves room for the numbers still to come, so the loops give each ascending
    // choice of 5 out of 10 once: 252 columns. A line takes 13 bytes, or 14 when it holds the 10
    // (126 of them), 3402 bytes in all and well over the limit set below.
    for (c[0] = 1; c[0] <= 6; ++c[0])
        for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= 7; ++c[1])
            for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= 8; ++c[2])
                for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= 9; ++c[3])
                    for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= 10; ++c[4]) sistema.ColonneRidotte.aggiungi(c, 5);
    const QString file = percorso(QStringLiteral("p.qvm"));
    scriviFile(file, "vecchio");
    struct rlimit prima {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &prima), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that ScriviMatrice can report.
    auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    // Copied to keep the hard limit: only the soft one is lowered, and a process may raise that
    // again without privileges.
    struct rlimit limite = prima;
    limite.rlim_cur = 1024;  // the matrix of 252 columns takes about 3 KB
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    // The limit holds for the whole process, so the result is kept and checked only after limit
    // and signal are restored. An ASSERT in between would return early and leave both changed for
    // later tests.
    const bool scritto = ScriviMatrice(file);
    ::setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
    EXPECT_FALSE(scritto);
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Si è verificato l'errore seguente: File troppo grande"));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Errore di I/O"));
    EXPECT_EQ(contenutoFile(file), QByteArray("vecchio"));
    // The pattern also matches names that continue after p.qvm, so a count of 1 means that no
    // temporary file was left beside the old one.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({"p.qvm*"}, QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
