// Share rows between the archive and the system file.
#include "mainwindow/filesistema_quote.h"

#include <gtest/gtest.h>

#include "support/cartella_temporanea.h"
#include "common/archivio.h"

using namespace filesistema;

namespace {
class QuoteSistema : public TestConArchivio {};
}  // namespace

TEST_F(QuoteSistema, SostituisceELeggeInOrdine)
{
    const std::vector<RigaQuota> prime = {{QStringLiteral("3"), QStringLiteral("Zeta"), std::nullopt, QStringLiteral("1"),
                                           QStringLiteral("33.33")}};
    SostituisciRigheQuote(prime);
    const std::vector<RigaQuota> righe = {
        {QStringLiteral("10"), QString::fromUtf8("Niccolò"), QStringLiteral("055 123"), QStringLiteral("2"),
         QStringLiteral("20.00")},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral("10"), QStringLiteral("Anna"), QStringLiteral(""), QStringLiteral("8"), QStringLiteral("80.00")},
    };
    SostituisciRigheQuote(righe);
    // The table's order, not the names' order; the first rows are gone.
    EXPECT_TRUE(LeggiRigheQuote() == righe);
    SostituisciRigheQuote({});
    EXPECT_TRUE(LeggiRigheQuote().empty());
}

TEST_F(QuoteSistema, UnaRigaRifiutataNonCambiaNulla)
{
    const std::vector<RigaQuota> prima = {{QStringLiteral("4"), QStringLiteral("Rossi"), QStringLiteral("1"),
                                           QStringLiteral("4"), QStringLiteral("100.00")}};
    SostituisciRigheQuote(prima);
    // The archive's checks refuse a name of 26 characters, after a good row.
    const std::vector<RigaQuota> cattive = {
        {QStringLiteral("2"), QStringLiteral("Bianchi"), std::nullopt, QStringLiteral("1"), std::nullopt},
        {QStringLiteral("2"), QString(26, QLatin1Char('x')), std::nullopt, QStringLiteral("1"), std::nullopt},
    };
    EXPECT_THROW(SostituisciRigheQuote(cattive), ErroreArchivio);
    EXPECT_TRUE(LeggiRigheQuote() == prima);
}

TEST_F(QuoteSistema, LetturaSenzaArchivioFallisce)
{
    chiudiArchivio();
    EXPECT_THROW(LeggiRigheQuote(), ErroreArchivio);
}
