// The Windows-1252 codec.
#include <string>

#include <gtest/gtest.h>

#include "core/cp1252.h"

namespace {

TEST(Cp1252, CaratteriItalianiEdEuroAndataERitorno)
{
    const std::string testo = "€ à è é ì ò ù perché";
    const EsitoCp1252 c = codificaCp1252(testo);
    ASSERT_TRUE(c.ok());
    // In UTF-8 each accented letter takes two bytes and the euro sign three; here each takes one.
    EXPECT_EQ(c.testo, "\x80 \xE0 \xE8 \xE9 \xEC \xF2 \xF9 perch\xE9");
    const EsitoCp1252 d = decodificaCp1252(c.testo);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.testo, testo);
}

TEST(Cp1252, OgniByteMappatoTornaUguale)
{
    // The five skipped bytes have no character assigned, which leaves 251, the zero byte included.
    std::string tutti;
    for (int b = 0; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) tutti += static_cast<char>(b);
    const EsitoCp1252 d = decodificaCp1252(tutti);
    ASSERT_TRUE(d.ok());
    const EsitoCp1252 c = codificaCp1252(d.testo);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.testo, tutti);
}

TEST(Cp1252, ByteSenzaCarattereSegnalatoNonPerso)
{
    // The literal is split because the hex escape would otherwise take the following b as one more
    // digit.
    const EsitoCp1252 d = decodificaCp1252("a\x81" "b\x9D");
    EXPECT_FALSE(d.ok());
    EXPECT_EQ(d.posizioni, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(d.testo, "a\uFFFD" "b\uFFFD");   // nothing dropped: a stand-in in its place
}

TEST(Cp1252, CarattereNonRappresentabileSegnalato)
{
    const EsitoCp1252 c = codificaCp1252("a\u4E2Db\u0103");   // a CJK ideograph, a-breve
    EXPECT_FALSE(c.ok());
    // Positions are byte offsets in the UTF-8 input: the ideograph fills bytes 1 to 3 and b is
    // byte 4, so the second failure is at 5.
    EXPECT_EQ(c.posizioni, (std::vector<size_t>{1, 5}));
    EXPECT_EQ(c.testo, "a?b?");
    EXPECT_EQ(codificaCp1252("\u4E2D", '_').testo, "_");
}

TEST(Cp1252, Utf8MalformatoSegnalato)
{
    const EsitoCp1252 c = codificaCp1252("ok\xC3");   // truncated sequence
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.posizioni, (std::vector<size_t>{2}));
    // Both bytes are reported one by one, not as a single bad sequence.
    EXPECT_EQ(codificaCp1252("\xC0\xAF").posizioni.size(), 2u);   // overlong "/"
}

}  // namespace
