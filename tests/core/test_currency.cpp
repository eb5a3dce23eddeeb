// The currency type: exact arithmetic, half-to-even conversions, overflow.
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/currency.h"

namespace {

TEST(Currency, ProdottoPerUnConteggioEsatto)
{
    EXPECT_EQ((Currency::daDecimillesimi(3333) * 3).decimillesimi(), 9999);  // 0,3333 x 3 = 0,9999
    EXPECT_EQ((3 * Currency::daDecimillesimi(3333)).decimillesimi(), 9999);
    // 3,478,761 columns at 1,00 euro.
    EXPECT_EQ((Currency::daIntero(1) * 3478761).decimillesimi(), int64_t{34787610000});
    // A sum of many small amounts does not drift, as doubles would.
    Currency s;
    // The sum starts from a default-constructed amount, which therefore has to be zero: 1000
    // additions of 1000 ten-thousandths make 1,000,000, that is 100.
    for (int i = 0; i < 1000; ++i) s += Currency::daDecimillesimi(1000);  // 0,10
    EXPECT_EQ(s, Currency::daIntero(100));
}

TEST(Currency, ProdottoTraImportiArrotondatoAlPari)
{
    // 0,0001 x 0,5 = 0,00005 -> 0 (even); 0,0003 x 0,5 = 0,00015 -> 0,0002 (even)
    EXPECT_EQ((Currency::daDecimillesimi(1) * Currency::daDecimillesimi(5000)).decimillesimi(), 0);
    // In raw values 3 x 5000 / 10000 = 1.5, which goes to the even 2. The negative case below must
    // mirror it and give -2.
    EXPECT_EQ((Currency::daDecimillesimi(3) * Currency::daDecimillesimi(5000)).decimillesimi(), 2);
    EXPECT_EQ((Currency::daDecimillesimi(-3) * Currency::daDecimillesimi(5000)).decimillesimi(), -2);
    // Both factors carry the scale of 10000, so it is divided out once: 20000 x 15000 / 10000 =
    // 30000, that is 3.
    EXPECT_EQ((Currency::daIntero(2) * Currency::daDecimillesimi(15000)).decimillesimi(), 30000);
}

struct CasoDouble {
    double d;
    int64_t atteso;  // ten-thousandths
};
// GoogleTest finds this overload by argument-dependent lookup and prints the input value instead
// of the raw bytes of the struct.
void PrintTo(const CasoDouble& c, std::ostream* os) { *os << c.d; }

class CurrencyDaDouble : public ::testing::TestWithParam<CasoDouble> {};

// Ties go to the even ten-thousandth and negative inputs mirror the positive ones. The last three
// rows are not ties: 1234.56789 scales to about 12345678.9 and gives 12345679.
TEST_P(CurrencyDaDouble, ArrotondaAlPariAllaQuartaCifra)
{
    EXPECT_EQ(Currency::daDouble(GetParam().d).decimillesimi(), GetParam().atteso) << GetParam().d;
}

// Each double below times 10000 is exactly a half (checked by the product itself).
INSTANTIATE_TEST_SUITE_P(Tabella, CurrencyDaDouble, ::testing::Values(
    CasoDouble{0.00005, 0},      // 0.5 -> 0
    CasoDouble{0.00025, 2},      // 2.5 -> 2
    CasoDouble{0.00035, 4},      // 3.5 -> 4
    CasoDouble{0.12345, 1234},   // 1234.5 -> 1234
    CasoDouble{2.50005, 25000},  // 25000.5 -> 25000
    CasoDouble{-0.00025, -2},
    CasoDouble{-0.00035, -4},
    CasoDouble{1.5, 15000},
    CasoDouble{0.1, 1000},
    CasoDouble{1234.56789, 12345679}));

TEST(Currency, ICasiDellaTabellaSonoDavveroAMeta)
{
    for (double d : {0.00005, 0.00025, 0.00035, 0.12345, 2.50005}) {
        const double p = d * 10000.0;
        // A half is exact in binary, so plain equality is right here. If a product fell slightly
        // to one side, its table row would test ordinary rounding and not the tie rule.
        EXPECT_EQ(p - std::floor(p), 0.5) << d;
    }
}

TEST(Currency, ArrotondatoAllInteroAlPari)
{
    EXPECT_EQ(Currency::daDecimillesimi(25000).arrotondato(), 2);
    EXPECT_EQ(Currency::daDecimillesimi(35000).arrotondato(), 4);
    // One ten-thousandth past the tie is enough to round away from the even number: 2.5001 gives
    // 3, while -2.4999 below stays at -2.
    EXPECT_EQ(Currency::daDecimillesimi(25001).arrotondato(), 3);
    EXPECT_EQ(Currency::daDecimillesimi(-25000).arrotondato(), -2);
    EXPECT_EQ(Currency::daDecimillesimi(-35000).arrotondato(), -4);
    EXPECT_EQ(Currency::daDecimillesimi(-24999).arrotondato(), -2);
}

TEST(Currency, OverflowSegnalatoNonSilenzioso)
{
    const Currency massimo = Currency::daDecimillesimi(std::numeric_limits<int64_t>::max());
    EXPECT_THROW(massimo + Currency::daDecimillesimi(1), std::overflow_error);
    EXPECT_THROW(massimo * 2, std::overflow_error);
    // The lowest 64-bit value has no positive counterpart, so negating it cannot be represented.
    EXPECT_THROW(-Currency::daDecimillesimi(std::numeric_limits<int64_t>::min()), std::overflow_error);
    // Scaling to ten-thousandths multiplies by 10000, so a thousandth of the maximum already ends
    // up about ten times too large.
    EXPECT_THROW(Currency::daIntero(std::numeric_limits<int64_t>::max() / 1000), std::overflow_error);
    EXPECT_THROW(Currency::daDouble(1e300), std::overflow_error);
    // NaN has no amount to stand for and is reported with the same exception as a value out of
    // range.
    EXPECT_THROW(Currency::daDouble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(massimo * Currency::daIntero(2), std::overflow_error);
    EXPECT_NO_THROW(massimo - Currency::daDecimillesimi(1));
}

// The product by a count that says when it does not fit, instead of throwing.
TEST(Currency, ProdottoPerUnConteggioSenzaEccezione)
{
    const int64_t massimo = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(Currency::daDecimillesimi(15000).per(120), Currency::daIntero(180));
    EXPECT_EQ(Currency::daDecimillesimi(-15000).per(2), Currency::daIntero(-3));
    // The maximum, 2^63 - 1, is divisible by 7, so this product lands exactly on it. One more
    // ten-thousandth per unit, as in the next case, overshoots by 7.
    EXPECT_EQ(Currency::daDecimillesimi(massimo / 7).per(7), Currency::daDecimillesimi(massimo / 7 * 7));
    EXPECT_FALSE(Currency::daDecimillesimi(massimo / 7 + 1).per(7).has_value());
    EXPECT_FALSE(Currency::daDecimillesimi(-(massimo / 7) - 2).per(7).has_value());
    EXPECT_FALSE(Currency::daDecimillesimi(std::numeric_limits<int64_t>::min()).per(-1).has_value());
}

// The sum and the difference that say when they do not fit, at both ends of the range.
TEST(Currency, SommaEDifferenzaSenzaEccezione)
{
    const int64_t massimo = std::numeric_limits<int64_t>::max(), minimo = std::numeric_limits<int64_t>::min();
    struct Caso {
        int64_t a, b;
        // An empty optional means that the exact result does not fit in 64 bits.
        std::optional<int64_t> somma, differenza;
    };
    // The rows with `minimo` as second operand show why a difference cannot be computed by
    // negating b: -1 - minimo is exactly the maximum and fits, although -minimo does not, while 0
    // - minimo is one too large.
    const Caso casi[] = {
        {15000, 2500, 17500, 12500},
        {-15000, 2500, -12500, -17500},
        {massimo, 0, massimo, massimo},
        {massimo - 1, 1, massimo, massimo - 2},
        {massimo, 1, std::nullopt, massimo - 1},
        {massimo, -1, massimo - 1, std::nullopt},
        {minimo, -1, std::nullopt, minimo + 1},
        {minimo, 1, minimo + 1, std::nullopt},
        {0, minimo, minimo, std::nullopt},
        {-1, minimo, std::nullopt, massimo},
        {massimo, massimo, std::nullopt, 0},
    };
    // Unwraps to raw ten-thousandths but keeps the empty state, so one comparison covers both the
    // value and the refusal.
    const auto ten = [](const std::optional<Currency>& c) {
        return c ? std::optional<int64_t>(c->decimillesimi()) : std::nullopt;
    };
    for (const Caso& c : casi) {
        const Currency a = Currency::daDecimillesimi(c.a), b = Currency::daDecimillesimi(c.b);
        EXPECT_EQ(ten(a.piu(b)), c.somma) << c.a << " + " << c.b;
        EXPECT_EQ(ten(a.meno(b)), c.differenza) << c.a << " - " << c.b;
        // Where they fit, the throwing operators agree.
        if (c.somma) {
            EXPECT_EQ((a + b).decimillesimi(), *c.somma);
        }
        if (c.differenza) {
            EXPECT_EQ((a - b).decimillesimi(), *c.differenza);
        }
    }
}

TEST(Currency, ConfrontoEConversione)
{
    // 0.9999 against 1: the raw values compared are 9999 and 10000, so the integer must have been
    // scaled first.
    EXPECT_LT(Currency::daDecimillesimi(9999), Currency::daIntero(1));
    EXPECT_DOUBLE_EQ(Currency::daDecimillesimi(12345).toDouble(), 1.2345);
}

}  // namespace
