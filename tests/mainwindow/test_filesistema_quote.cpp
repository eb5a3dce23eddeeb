// Share rows between the archive and the system file.
#include "mainwindow/filesistema_quote.h"

#include <gtest/gtest.h>

#include "support/cartella_temporanea.h"
#include "common/archivio.h"

using namespace filesistema;

namespace {
// Writes share rows to the archive in two ways and reads them back: a plain replacement stores
// them as given, while a restore first rewrites them into one consistent division. LeggiRigheQuote
// does the reading after both, and whole vectors are compared, so row order, texts and nulls must
// all match. A refused batch has to leave the earlier rows in place.
class QuoteSistema : public TestConArchivio {};
}  // namespace

TEST_F(QuoteSistema, SostituisceELeggeInOrdine)
{
    // This row has to vanish: if the replacement appended, the read further down would give four
    // rows instead of three.
    const std::vector<RigaQuota> prime = {{QStringLiteral("3"), QStringLiteral("Zeta"), std::nullopt, QStringLiteral("1"),
                                           QStringLiteral("33.33")}};
    SostituisciRigheQuote(prime);
    // One row is null in all five columns and another has an empty third text: null and empty must
    // come back as different values.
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
    // Without a rollback the failed call could leave Bianchi stored or Rossi deleted.
    EXPECT_THROW(SostituisciRigheQuote(cattive), ErroreArchivio);
    EXPECT_TRUE(LeggiRigheQuote() == prima);
}

TEST_F(QuoteSistema, LetturaSenzaArchivioFallisce)
{
    chiudiArchivio();
    EXPECT_THROW(LeggiRigheQuote(), ErroreArchivio);
}

// The rows of an opened file become one division: every row holds the first valid
// number of shares in the order of the names (1 when none is valid) and its
// percentage; a row without a count has none.
TEST_F(QuoteSistema, RipristinoFaUnaDivisione)
{
    const auto riga = [](const char* totale, const char* nome, const char* quote, const char* perc) {
        // A null pointer becomes a null column, while "" stays an empty text.
        const auto t = [](const char* v) { return v ? std::optional<QString>(QString::fromUtf8(v)) : std::nullopt; };
        return RigaQuota{t(totale), t(nome), QStringLiteral("06"), t(quote), t(perc)};
    };
    struct Caso {
        const char* nome;
        std::vector<RigaQuota> nelFile, attese;
    };
    // In the second case the name order ignores case: Abate has no total, bianchi follows with 10,
    // so 10 wins over the 12 of the first row and Rossi's 3 shares become 30,00. The rows keep the
    // file's order. In the third case 2.5, 0 and the empty text are not valid totals, so 1 is
    // used.
    const Caso casi[] = {
        {"già una divisione", {riga("10", "Rossi", "3", "30,00")}, {riga("10", "Rossi", "3", "30,00")}},
        {"totali discordi, il primo per nome senza totale",
         {riga("12", "Rossi", "3", "25,00"), riga(nullptr, "Abate", "2", nullptr), riga("10", "bianchi", "4", "1")},
         {riga("10", "Rossi", "3", "30,00"), riga("10", "Abate", "2", "20,00"), riga("10", "bianchi", "4", "40,00")}},
        {"nessun totale valido",
         {riga("2.5", "Rossi", "1", "40,00"), riga("0", "Bianchi", nullptr, nullptr), riga("", "Verdi", "ab", "")},
         {riga("1", "Rossi", "1", "100,00"), riga("1", "Bianchi", nullptr, nullptr), riga("1", "Verdi", "ab", ",00")}},
        {"nessuna riga", {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one archive, so a restore must also clear what the previous one left.
        RipristinaRigheQuote(c.nelFile);
        EXPECT_TRUE(LeggiRigheQuote() == c.attese);
    }
}

TEST_F(QuoteSistema, RipristinoRifiutatoNonCambiaNulla)
{
    const std::vector<RigaQuota> prima = {{QStringLiteral("4"), QStringLiteral("Rossi"), QStringLiteral("1"),
                                           QStringLiteral("4"), QStringLiteral("100,00")}};
    SostituisciRigheQuote(prima);
    const std::vector<RigaQuota> cattive = {
        {QStringLiteral("2"), QStringLiteral("Bianchi"), std::nullopt, QStringLiteral("1"), std::nullopt},
        {QStringLiteral("2"), QString(26, QLatin1Char('x')), std::nullopt, QStringLiteral("1"), std::nullopt},
    };
    // The total of 2 is valid here; the long name alone causes the refusal, and the restore must
    // undo everything too.
    EXPECT_THROW(RipristinaRigheQuote(cattive), ErroreArchivio);
    EXPECT_TRUE(LeggiRigheQuote() == prima);
}
