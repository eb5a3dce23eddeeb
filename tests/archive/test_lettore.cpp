// The results page reader: draw elements, day, draw number and numbers.
#include <gtest/gtest.h>

#include "archive/lettore_risultati.h"

namespace {

// One draw element: day text, span text, the ball elements (class, text).
QByteArray elemento(const QString& data, const QString& span,
                    const std::vector<std::pair<QString, QString>>& palle,
                    const QString& classe = QStringLiteral("lottoDraws"))
{
    // Text goes in unescaped, so a case can contain any markup. The three-argument arg() replaces
    // all markers in one pass, so a percent sign in the data is not expanded again.
    QString s = QStringLiteral("<div class=\"%1\"><p><strong>%2</strong> <span>%3</span></p><ul>")
                    .arg(classe, data, span);
    for (const auto& [c, t] : palle) s += QStringLiteral("<li class=\"%1\">%2</li>").arg(c, t);
    s += QStringLiteral("</ul></div>");
    return s.toUtf8();
}

// Gives all the balls one class. Cases that mix classes write their pairs out by hand.
std::vector<std::pair<QString, QString>> palle(std::initializer_list<const char*> numeri,
                                                const char* classe = "ball")
{
    std::vector<std::pair<QString, QString>> v;
    for (const char* n : numeri) v.emplace_back(QString::fromLatin1(classe), QString::fromLatin1(n));
    return v;
}

// Puts the elements inside another div, so the reader has to find them below the top level of the
// body.
QByteArray pagina(const QByteArray& corpo)
{
    return "<!DOCTYPE html><html><head><title>Archivio</title></head><body><div id=\"x\">" + corpo +
           "</div></body></html>";
}

using A = std::array<int64_t, 5>;

// An empty `attese` means the element must be skipped, not that the page is an error.
struct Caso {
    const char* nome;
    QByteArray corpo;
    std::vector<std::pair<QString, A>> attese;  // day, numbers
};

TEST(LettoreRisultati, Fixture)
{
    const auto p5 = palle({"1", "2", "3", "4", "5"});
    // An element is dropped when its draw number is absent, zero or too large, when the day is not
    // in two-digit form, or with fewer than five balls. Of six balls the first five count: 9 8 7 6
    // 5 1 gives 5 6 7 8 9. A ball is any class containing "ball" in either case, so "a ball"
    // counts and "x" does not. Half values round to even: 2.5 gives 2 and 3.5 gives 4. Impossible
    // dates and numbers above 55 pass through, so the caller has to check them.
    const std::vector<Caso> casi = {
        {"numero con il punto delle migliaia", elemento("05/03/2024", "n. 1.234", p5), {{"2024-03-05", A{1, 2, 3, 4, 5}}}},
        {"span senza cifre", elemento("05/03/2024", "Estrazione", p5), {}},
        {"nessuno span", QByteArray("<div class=\"lottoDraws\"><strong>05/03/2024</strong><ul><li class=\"ball\">1</li>"
                                    "<li class=\"ball\">2</li><li class=\"ball\">3</li><li class=\"ball\">4</li>"
                                    "<li class=\"ball\">5</li></ul></div>"),
         {}},
        {"numero zero", elemento("05/03/2024", "0", p5), {}},
        {"numero oltre 32 bit", elemento("05/03/2024", "99999999999", p5), {}},
        {"blanchi intorno alla data", elemento("  05/03/2024 \n", "1", p5), {{"2024-03-05", A{1, 2, 3, 4, 5}}}},
        {"giorno di una cifra", elemento("5/03/2024", "1", p5), {}},
        {"nessuno strong", QByteArray("<div class=\"lottoDraws\"><span>1</span></div>"), {}},
        {"sei palle", elemento("05/03/2024", "1", palle({"9", "8", "7", "6", "5", "1"})), {{"2024-03-05", A{5, 6, 7, 8, 9}}}},
        {"quattro palle", elemento("05/03/2024", "1", palle({"9", "8", "7", "6"})), {}},
        {"Ball e ball-red",
         elemento("05/03/2024", "1", {{"Ball", "10"}, {"ball-red", "20"}, {"x", "99"}, {"BALL big", "30"}, {"a ball", "40"}, {"ball", "50"}}),
         {{"2024-03-05", A{10, 20, 30, 40, 50}}}},
        {"ordinati", elemento("05/03/2024", "1", palle({"40", "3", "27", "51", "9"})), {{"2024-03-05", A{3, 9, 27, 40, 51}}}},
        {"testo con blanchi e a capo, arrotondato al pari",
         elemento("05/03/2024", "1", palle({" \n 4 0 ", "2.5", "3.5", "7abc", ""})), {{"2024-03-05", A{0, 2, 4, 7, 40}}}},
        {"stessa data due volte, in ordine di pagina",
         elemento("05/03/2024", "2", palle({"1", "2", "3", "4", "5"})) +
             elemento("05/03/2024", "1", palle({"6", "7", "8", "9", "10"})),
         {{"2024-03-05", A{1, 2, 3, 4, 5}}, {"2024-03-05", A{6, 7, 8, 9, 10}}}},
        {"la classe va intera", elemento("05/03/2024", "1", p5, "lottoDrawsX"), {}},
        {"la classe fra altre", elemento("05/03/2024", "1", p5, "row  lottoDraws\tdark"), {{"2024-03-05", A{1, 2, 3, 4, 5}}}},
        {"numeri fuori campo restano da controllare", elemento("31/02/2024", "1", palle({"77", "1", "2", "3", "4"})),
         {{"2024-02-31", A{1, 2, 3, 4, 77}}}},
    };
    for (const Caso& c : casi) {
        const PaginaLetta p = ParseQuorvantelHTML(pagina(c.corpo));
        SCOPED_TRACE(c.nome);
        // Stops the test when the sizes differ, so the loop below cannot index past the shorter
        // list. The remaining cases are then not run.
        ASSERT_EQ(p.estrazioni.size(), c.attese.size());
        // Compares position by position: draws keep the order of the page, while the numbers
        // inside each are ascending.
        for (size_t i = 0; i < c.attese.size(); ++i) {
            EXPECT_EQ(p.estrazioni[i].giorno, c.attese[i].first);
            EXPECT_EQ(p.estrazioni[i].numeri, c.attese[i].second);
        }
    }
}

// `trovata` tells a page with no draw elements from one whose elements were all discarded, a
// difference that an empty list alone cannot show.
TEST(LettoreRisultati, PaginaSenzaElementi)
{
    EXPECT_FALSE(ParseQuorvantelHTML(QByteArray()).trovata);
    EXPECT_FALSE(ParseQuorvantelHTML(pagina("<p>nulla</p>")).trovata);
    EXPECT_FALSE(ParseQuorvantelHTML("\x00\xff<<<>>>&&&").trovata);
    // An element that is only skipped still counts as found.
    const PaginaLetta p = ParseQuorvantelHTML(pagina(elemento("5/3/2024", "1", palle({"1", "2", "3", "4", "5"}))));
    EXPECT_TRUE(p.trovata);
    // The day 5/3/2024 lacks its leading zeros, so the element is found but gives no draw.
    EXPECT_TRUE(p.estrazioni.empty());
}

TEST(LettoreRisultati, NienteVieneEseguitoNeCaricato)
{
    // Scripts and external entities are text to the parser, nothing more.
    const QByteArray corpo = "<script>document.write('<div class=\"lottoDraws\">')</script>"
                             "<img src=\"http://127.0.0.1:1/x.png\">" +
                             elemento("05/03/2024", "1", palle({"1", "2", "3", "4", "5"}));
    const PaginaLetta p = ParseQuorvantelHTML(pagina(corpo));
    // Only the real element gives a draw. The div tag inside the script's string must not add
    // another or hide the one that follows.
    ASSERT_EQ(p.estrazioni.size(), 1u);
}

TEST(LettoreRisultati, Aiutanti)
{
    EXPECT_TRUE(IsDataValida("05/03/2024"));
    // The check covers the shape, not the digits, so letters pass when the slashes are in place.
    // That is why 31/02/2024 also gets through the reader.
    EXPECT_TRUE(IsDataValida("ab/cd/efgh"));
    EXPECT_FALSE(IsDataValida("5/03/2024"));
    EXPECT_FALSE(IsDataValida("05-03-2024"));
    EXPECT_EQ(DataToISO("05/03/2024"), "2024-03-05");
    // The thousands dot is dropped and the digits joined. Without digits the result is -1, and
    // 4294967296, which is 2 to the 32nd, gives 0. The reader skips an element in each of these
    // last two situations.
    EXPECT_EQ(ParseEstrNum("n° 1.234"), 1234);
    EXPECT_EQ(ParseEstrNum("nessuna"), -1);
    EXPECT_EQ(ParseEstrNum("4294967296"), 0);
    // Blanks are skipped even between digits, so "1 2" reads as 12, and the comma ends the number
    // because only a dot marks decimals. Text that does not start with a number gives 0, which is
    // how an empty ball becomes 0.
    EXPECT_DOUBLE_EQ(ValoreIniziale(" 1 2,5"), 12);
    EXPECT_DOUBLE_EQ(ValoreIniziale("-3.25x"), -3.25);
    EXPECT_DOUBLE_EQ(ValoreIniziale("x12"), 0);
}

}  // namespace
