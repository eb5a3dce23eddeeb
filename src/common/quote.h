// The division of the system into shares, as table quotesistema holds it: one number
// of shares N (a whole number of 1 or more) that every row carries in its field
// quotesistema, each row's bought shares in numeroquote and its part of the winnings,
// 100 / N x the bought shares, in percentuale. The share window keeps the rows so on
// every change; rows written otherwise (a system file, an earlier version) are brought
// back to one division by UniformaQuote.
//
//   std::optional<int32_t> n = NumeroQuoteDi(Text1->text());   // "10" -> 10; "2.5", "0" -> none
//   int64_t k = QuoteDellaRiga(riga.numeroquote);                // "3" -> 3; none, "ab" -> 0
//   QString p = PercentualeQuota(1, 3);                         // "33,33"
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The number of shares a text gives: decimal digits alone, worth 1 to 2^31 - 1.
std::optional<int32_t> NumeroQuoteDi(const QString& testo);

// The shares a row holds: the whole part of the leading number of its numeroquote,
// 0 when the field has no value or no number above 0.
int64_t QuoteDellaRiga(const std::optional<QString>& numeroquote);

// A participant's part of the winnings for `quote` shares of `totale` (above 0):
// 100 / totale x quote, formatted "##.00" (",50" below 1).
QString PercentualeQuota(int64_t quote, int32_t totale);

// The number of shares of the rows as they stand: the first row's quotesistema that
// NumeroQuoteDi takes, in the share window's order (by name, then as stored); nullopt
// when no row has one. Throws ErroreArchivio.
std::optional<int32_t> NumeroQuoteDelleRighe();

// Writes n into every row's quotesistema and each row's percentage from its bought
// shares (no value while the row has no count), touching only the rows that differ;
// returns how many it wrote. Call it inside a transaction. Throws ErroreArchivio.
int ImpostaNumeroQuote(int32_t n);

// One division out of the rows as they stand: N is NumeroQuoteDelleRighe(), or
// `ripiego` when no row has a number of shares, and ImpostaNumeroQuote(N) runs.
// Returns N and the rows written, or nullopt when the table has no row (nothing
// written). Call it inside a transaction. Throws ErroreArchivio.
struct DivisioneUniformata {
    int32_t numero = 0;
    int riscritte = 0;
};
std::optional<DivisioneUniformata> UniformaQuote(int32_t ripiego);

// The number of shares the share window starts from ("1"), and so the one that rows
// without any number of shares are counted from.
inline constexpr int32_t NumeroQuoteIniziale = 1;
