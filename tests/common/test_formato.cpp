// Italian number formats.
#include <QLocale>

#include <clocale>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/formato.h"

namespace {

// Checks that formatta writes doubles, integers and Currency values as Italian text, with dots
// between thousands and a comma before the decimals. Rows of value, format and expected text feed
// one parameterised test; separate tests cover exact 64-bit values, the process locale, literal
// text and NaN. Only the locale test touches process-wide settings, and it puts them back.
struct Caso {
    double valore;
    const char* schema;
    const char* atteso;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Caso; without it a
// failing row is printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.valore << " " << c.schema; }

class FormatoDouble : public ::testing::TestWithParam<Caso> {};

TEST_P(FormatoDouble, DaIlTestoAtteso)
{
    const Caso& c = GetParam();
    EXPECT_EQ(formatta(c.valore, c.schema), c.atteso) << c.valore << " with " << c.schema;
}

// The literal 1.005 is stored as a double slightly below 1.005, so rounding the stored value would
// give 1,00 where the row wants 1,01.
INSTANTIATE_TEST_SUITE_P(Tabella, FormatoDouble, ::testing::Values(
    Caso{0, "##,##0", "0"},
    Caso{5, "##,##0", "5"},
    Caso{999, "##,##0", "999"},
    Caso{1000, "##,##0", "1.000"},
    Caso{3478761, "##,##0", "3.478.761"},
    Caso{1234567890123, "##,##0", "1.234.567.890.123"},
    Caso{-1234, "##,##0", "-1.234"},
    Caso{2.5, "##,##0", "3"},            // half away from zero
    Caso{-2.5, "##,##0", "-3"},
    Caso{0, "##,##0.00", "0,00"},
    Caso{1234.5, "##,##0.00", "1.234,50"},
    Caso{999.999, "##,##0.00", "1.000,00"},   // rounding carries into the thousands
    Caso{-1234.5, "##,##0.00", "-1.234,50"},
    Caso{-0.004, "##,##0.00", "0,00"},        // rounds to zero: no sign
    Caso{12.5, "##0.00", "12,50"},
    Caso{0.5, "##0.00", "0,50"},
    Caso{1234.5, "##0.00", "1234,50"},        // no grouping without ","
    Caso{12.5, "##.00", "12,50"},
    Caso{0.5, "##.00", ",50"},                // "#" prints no digit where there is none
    Caso{0, "##.00", ",00"},
    Caso{33.333333, "##.00", "33,33"},
    Caso{100, "##.00", "100,00"},             // every integer digit is printed
    Caso{0.125, "##0.00", "0,13"},            // rounding at the second decimal
    Caso{0.285, "##0.00", "0,29"},            // as written, not as the binary value reads
    Caso{1.005, "##0.00", "1,01"},
    Caso{0.004999, "##0.00", "0,00"},
    Caso{0.00009, "##0.00", "0,00"},
    Caso{2.675, "##,##0.00", "2,68"}));

TEST(Formato, InteriEsattiAncheOltreLaPrecisioneDelDouble)
{
    // This is 2^53 + 1, which a double would turn into a number ending in 992.
    EXPECT_EQ(formatta(int64_t{9007199254740993}, "##,##0"), "9.007.199.254.740.993");
    // The positive counterpart does not fit in int64_t, so plain negation cannot supply the
    // digits.
    EXPECT_EQ(formatta(INT64_MIN, "##,##0"), "-9.223.372.036.854.775.808");
    EXPECT_EQ(formatta(3478761, "##,##0"), "3.478.761");
    EXPECT_EQ(formatta(int16_t{-5}, "##0.00"), "-5,00");
}

TEST(Formato, CurrencyEsattaDalleQuattroCifre)
{
    EXPECT_EQ(formatta(Currency::daDecimillesimi(12345000), "##,##0.00"), "1.234,50");
    EXPECT_EQ(formatta(Currency::daDecimillesimi(1250), "##.00"), ",13");   // 0,125 -> ,13
    EXPECT_EQ(formatta(Currency::daDecimillesimi(-1249), "##0.00"), "-0,12");
    EXPECT_EQ(formatta(Currency::daIntero(3478761), "##,##0"), "3.478.761");
    // Doubles of this size lie 0.125 apart, so ,5807 needs the stored integer.
    EXPECT_EQ(formatta(Currency::daDecimillesimi(INT64_MAX), "##,##0.0000"), "922.337.203.685.477,5807");
}

TEST(Formato, NonDipendeDalLocaleDellaMacchina)
{
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Copied at once, as a later setlocale call may overwrite the string behind the returned
    // pointer.
    const std::string c = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(formatta(1234.5, "##,##0.00"), "1.234,50");
    EXPECT_EQ(formatta(0.5, "##.00"), ",50");
    std::setlocale(LC_ALL, c.c_str());
    QLocale::setDefault(prima);
}

TEST(Formato, TestoIntornoAlloSchemaCopiato)
{
    EXPECT_EQ(formatta(12.5, "€ ##0.00"), "€ 12,50");
    EXPECT_EQ(formatta(7, "0 pz"), "7 pz");
}

TEST(Formato, ValoriNonFinitiComeZero)
{
    EXPECT_EQ(formatta(std::numeric_limits<double>::quiet_NaN(), "##0.00"), "0,00");
}

}  // namespace
