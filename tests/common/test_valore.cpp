// The numeric value of a text and the draw-day conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dataiso.h"
#include "core/valore.h"

namespace {

// Feeds tables of literal texts to the number parser and to the day converter, and compares each
// result with a value written beside it. Two parameterised suites each pair a row type with one
// test body, and the PrintTo overloads make a failing row show its quoted text. The plain tests
// after them cover rounding to 16 and 32 bits, the QString forms of the helpers and the exact
// decimal split, which is checked against the parser as well. The tests share no state and can run
// in any order.
struct CasoValore {
    const char* testo;
    double atteso;
};
void PrintTo(const CasoValore& c, std::ostream* os) { *os << '"' << c.testo << '"'; }

class ValoreNumerico : public ::testing::TestWithParam<CasoValore> {};

TEST_P(ValoreNumerico, NumeroInTesta)
{
    EXPECT_DOUBLE_EQ(valoreNumerico(GetParam().testo), GetParam().atteso) << '"' << GetParam().testo << '"';
}

INSTANTIATE_TEST_SUITE_P(Tabella, ValoreNumerico, ::testing::Values(
    CasoValore{"", 0},
    CasoValore{"abc", 0},
    CasoValore{"12", 12},
    CasoValore{"  12abc", 12},
    CasoValore{"\t7", 7},
    CasoValore{"-4", -4},
    CasoValore{"+4", 4},
    CasoValore{"3.75", 3.75},
    CasoValore{"-4,5", -4},      // "," is not a decimal point here
    CasoValore{".5", 0.5},
    CasoValore{"12.", 12},
    CasoValore{".", 0},
    CasoValore{"- 3", 0},
    CasoValore{"1e3", 1},        // no exponent
    CasoValore{"007", 7},
    CasoValore{"55 ", 55}));

TEST(InteroPari, ArrotondamentoAlPariA16E32Bit)
{
    // A tie goes to the even neighbour: 2.5 gives 2, while 3.5 gives 4. Rounding half away from
    // zero would fail on the first and third lines.
    EXPECT_EQ(interoPari16(2.5), int16_t{2});
    EXPECT_EQ(interoPari16(3.5), int16_t{4});
    EXPECT_EQ(interoPari16(-2.5), int16_t{-2});
    EXPECT_EQ(interoPari16(2.4999), int16_t{2});
    EXPECT_EQ(interoPari16(32767.0), int16_t{32767});
    // Range is judged after rounding: -32768.4 lies below the 16-bit minimum but rounds to -32768,
    // which fits.
    EXPECT_EQ(interoPari16(-32768.4), int16_t{-32768});
    EXPECT_EQ(interoPari16(32767.5), std::nullopt);   // rounds to 32768: overflow
    EXPECT_EQ(interoPari16(40000.0), std::nullopt);
    EXPECT_EQ(valoreIntero16(" 7 euro"), int16_t{7});
    // Text goes through the same range check: 99999 exceeds 32767 and is refused here, yet fits 32
    // bits below; 3000000000 exceeds 2147483647.
    EXPECT_EQ(valoreIntero16("99999"), std::nullopt);
    EXPECT_EQ(valoreIntero32("99999"), int32_t{99999});
    EXPECT_EQ(valoreIntero32("3000000000"), std::nullopt);
}

struct CasoData {
    const char* testo;
    const char* iso;   // nullptr: refused
};
void PrintTo(const CasoData& c, std::ostream* os) { *os << '"' << c.testo << '"'; }

class DataInIso : public ::testing::TestWithParam<CasoData> {};

TEST_P(DataInIso, ConvertitaORifiutata)
{
    const DataIso d = dataIso(GetParam().testo);
    if (GetParam().iso) {
        EXPECT_TRUE(d.valida()) << d.errore;
        EXPECT_EQ(d.iso, GetParam().iso);
    } else {
        EXPECT_FALSE(d.valida()) << GetParam().testo << " -> " << d.iso;
        // The refusal must quote the input exactly as given, including the empty text and leading
        // spaces.
        EXPECT_EQ(d.errore, std::string("Data non valida: \"") + GetParam().testo + "\".");
    }
}

// The separator decides the order: slashes mean day first, hyphens year first, and a mix of the
// two conventions is refused. Two-digit years split at 30: 29 becomes 2029, 30 becomes 1930. Years
// of three digits are refused. 2000 is a leap year and 1900 is not.
INSTANTIATE_TEST_SUITE_P(Tabella, DataInIso, ::testing::Values(
    CasoData{"05/03/2024", "2024-03-05"},
    CasoData{"5/3/2024", "2024-03-05"},
    CasoData{"2024-03-05", "2024-03-05"},
    CasoData{"2024-3-5", "2024-03-05"},
    CasoData{"5/3/24", "2024-03-05"},
    CasoData{"31/12/29", "2029-12-31"},
    CasoData{"1/1/30", "1930-01-01"},
    CasoData{"29/02/2024", "2024-02-29"},
    CasoData{"29/02/2000", "2000-02-29"},
    CasoData{"29/02/2023", nullptr},
    CasoData{"29/02/1900", nullptr},
    CasoData{"30/02/2024", nullptr},
    CasoData{"2024-02-30", nullptr},
    CasoData{"31/04/2024", nullptr},
    CasoData{"00/01/2024", nullptr},
    CasoData{"01/13/2024", nullptr},
    CasoData{"", nullptr},
    CasoData{"05/03", nullptr},
    CasoData{"05/03/024", nullptr},
    CasoData{"aa/bb/cccc", nullptr},
    CasoData{" 05/03/2024", nullptr},
    CasoData{"05-03-2024", nullptr},
    CasoData{"2024/03/05", nullptr},
    CasoData{"1; DELETE FROM colonne", nullptr}));

}  // namespace

#include "common/testo.h"

namespace {

TEST(TestoQt, FormeQStringDegliAiuti)
{
    EXPECT_EQ(formattaQ(3478761, "##,##0"), QString("3.478.761"));
    EXPECT_EQ(formattaQ(1234.5, "##,##0.00"), QString("1.234,50"));
    // Parsing stops at the comma, although the formatter above writes the comma as its decimal
    // sign.
    EXPECT_DOUBLE_EQ(valoreDi(QString(" 12,5")), 12);
    EXPECT_EQ(intero16Di(QString("2.5")), int16_t{2});
    // A text with no leading number gives 0 rather than nullopt; nullopt is kept for overflow.
    EXPECT_EQ(intero32Di(QString("è")), int32_t{0});
}

}  // namespace

TEST(DecimaleIniziale, ComeValoreNumericoMaEsatto)
{
    using D = std::optional<std::pair<int64_t, int>>;
    // Each pair is (digits, decimals), worth digits / 10^decimals. Trailing zeros are dropped, so
    // "0012.0300" is 1203 with 2 decimals. Eighteen digits are accepted and nineteen refused, even
    // where the value would still fit in int64_t.
    const std::pair<const char*, D> casi[] = {
        {"3", D({3, 0})},          {"2.5", D({25, 1})},      {" 2.50abc", D({25, 1})},
        {"-4", D({-4, 0})},        {"0012.0300", D({1203, 2})}, {"2,5", D({2, 0})},
        {".5", D({5, 1})},         {"0", D({0, 0})},         {"", std::nullopt},
        {"abc", std::nullopt},     {"-", std::nullopt},      {"1234567890123456789", std::nullopt},
        {"123456789012345678", D({123456789012345678, 0})},
    };
    for (const auto& [testo, atteso] : casi) {
        EXPECT_EQ(decimaleIniziale(testo), atteso) << testo;
        // Refused texts are left out of the comparison, because valoreNumerico answers 0 for "abc"
        // and cannot tell it from a real zero.
        if (atteso) {
            EXPECT_DOUBLE_EQ(atteso->first / std::pow(10.0, atteso->second), valoreNumerico(testo)) << testo;
        }
    }
}
