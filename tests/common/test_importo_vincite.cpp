// The Italian amount reader and the additive update of the win totals.
#include <gtest/gtest.h>

#include "common/archivio.h"
#include "core/importo.h"
#include "support/cartella_temporanea.h"

// Checks how leggiImporto reads Italian amounts into ten-thousandths, and how aggiungiVincite adds
// to the stored win totals. The totals tests write a starting record, add to it and read it back,
// so they cover storage as well as arithmetic. They also require an update that cannot be
// completed to throw.
TEST(LeggiImporto, Tabella)
{
    struct Caso {
        const char* testo;
        std::optional<int64_t> decimillesimi;
    };
    // A fifth decimal that is an exact half rounds to the even digit: 0,12345 is 1234.5 and gives
    // 1234, 0,12355 is 1235.5 and gives 1236, while 0,123451 is past the half and gives 1235. A
    // dot only separates groups of three digits, so 12.345 is twelve thousand and 1.5 is refused.
    const Caso casi[] = {
        {"1000000", 10000000000},  {"1000000,00", 10000000000}, {"1.000.000,00", 10000000000},
        {"2,5", 25000},            {" 56,00 ", 560000},         {"-2,50", -25000},
        {"0,12345", 1234},         {"0,12355", 1236},           {"0,123451", 1235},
        {"12.345", 123450000},     {",5", 5000},                {"1.000", 10000000},
        {"1.5", std::nullopt},     {"1.00.000", std::nullopt},  {"1000.000", std::nullopt},
        {".100", std::nullopt},    {"abc", std::nullopt},       {"", std::nullopt},
        {"12,", std::nullopt},     {"1,2,3", std::nullopt},     {"1 000", std::nullopt},
        {"-", std::nullopt},       {"99999999999999999999", std::nullopt},
        {"922337203685477,5807", INT64_MAX},                    {"922337203685477,5808", std::nullopt},
    };
    for (const auto& c : casi) {
        const std::optional<Currency> v = leggiImporto(c.testo);
        // ASSERT, because the dereference of the expected value below relies on both sides
        // agreeing.
        ASSERT_EQ(v.has_value(), c.decimillesimi.has_value()) << c.testo;
        if (v) {
            EXPECT_EQ(v->decimillesimi(), *c.decimillesimi) << c.testo;
        }
    }
}

TEST(Vincite, AggiungiSommaOgniCampo)
{
    CartellaTemporanea cartella;
    scriviVincite({1, 2, 3, 4, Currency::daIntero(10), Currency::daDecimillesimi(125000)});
    const Vincite delta{5, 6, 7, 8, Currency::daIntero(3), Currency::daIntero(1)};
    aggiungiVincite(delta);
    // The second call shows that the delta is added to what is stored: cinque goes 1, 6, 11.
    aggiungiVincite(delta);
    const Vincite v = leggiVincite();
    EXPECT_EQ(v.cinque, 11);
    EXPECT_EQ(v.quattro, 14);
    EXPECT_EQ(v.tre, 17);
    EXPECT_EQ(v.due, 20);
    EXPECT_EQ(v.sommavinta, Currency::daIntero(16));
    EXPECT_EQ(v.sommaspesa, Currency::daDecimillesimi(145000));
}

TEST(Vincite, ConteggiA64BitEOverflowSenzaScritture)
{
    CartellaTemporanea cartella;
    // Beyond 32 bits.
    scriviVincite({0, 0, 0, int64_t{3} << 32, Currency{}, Currency{}});
    aggiungiVincite({0, 0, 0, 196000, Currency{}, Currency{}});
    EXPECT_EQ(leggiVincite().due, (int64_t{3} << 32) + 196000);
    // A total leaving the 64-bit range: nothing at all changes.
    scriviVincite({1, 1, 1, INT64_MAX - 1, Currency::daIntero(5), Currency{}});
    // Only due overflows; the other sums would fit, yet they must stay unwritten too.
    EXPECT_THROW(aggiungiVincite({1, 1, 1, 5, Currency::daIntero(1), Currency{}}), ErroreArchivio);
    const Vincite v = leggiVincite();
    EXPECT_EQ(v.cinque, 1);
    EXPECT_EQ(v.due, INT64_MAX - 1);
    EXPECT_EQ(v.sommavinta, Currency::daIntero(5));
}

TEST(Vincite, SenzaRecordFallisce)
{
    CartellaTemporanea cartella;
    // An SQL UPDATE that matches no row is not an error in itself, so the missing record has to be
    // detected and reported.
    esegui("DELETE FROM Vincite");
    EXPECT_THROW(aggiungiVincite({1, 0, 0, 0, Currency{}, Currency{}}), ErroreArchivio);
}
