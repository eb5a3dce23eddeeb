/*
 * Brings the rows of table quotesistema to one number of shares and recomputes each percentage
 * from it. UniformaQuote picks the number from the rows or falls back on the caller's, then hands
 * it to ImpostaNumeroQuote, which compares before it writes. A second run with the same number
 * therefore writes nothing.
 */
#include "common/quote.h"

#include <cmath>
#include <limits>
#include <vector>

#include "common/archivio.h"
#include "common/testo.h"

std::optional<int32_t> NumeroQuoteDi(const QString& testo)
{
    // Checked first because toULongLong alone would also take a sign or surrounding spaces, as in
    // "+5".
    if (!soloCifreDecimali(testo)) return std::nullopt;
    bool ok = false;
    const qulonglong v = testo.toULongLong(&ok);
    // The range is tested before narrowing: 2147483648 gives no value instead of wrapping
    // negative.
    if (!ok || v < 1 || v > static_cast<qulonglong>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(v);
}

int64_t QuoteDellaRiga(const std::optional<QString>& numeroquote)
{
    if (!numeroquote) return 0;
    // The field holds two characters at most: its value always fits.
    const double v = std::floor(valoreDi(*numeroquote));
    // A NaN fails both comparisons and gives 0; the upper bound keeps the cast within int64_t.
    return v >= 1 && v < 1e15 ? static_cast<int64_t>(v) : 0;
}

QString PercentualeQuota(int64_t quote, int32_t totale)
{
    // Division in double keeps the fraction: with integers, 3 shares of 3 would come to 99.
    return formattaQ(100.0 / static_cast<double>(totale) * static_cast<double>(quote), "##.00");
}

std::optional<int32_t> NumeroQuoteDelleRighe()
{
    QSqlQuery q = esegui("SELECT quotesistema FROM quotesistema ORDER BY nominativo, rowid");
    while (q.next()) {
        const QVariant v = q.value(0);
        if (v.isNull()) continue;
        if (const auto n = NumeroQuoteDi(v.toString())) return n;
    }
    return std::nullopt;
}

int ImpostaNumeroQuote(int32_t n)
{
    const QString totale = QString::number(n);
    struct Cambio {
        qint64 rowid;
        QVariant percentuale;
    };
    // Changes are gathered first and written once the reading query is gone, so no UPDATE alters
    // the table under an open SELECT.
    std::vector<Cambio> cambi;
    {
        QSqlQuery q = esegui("SELECT rowid, quotesistema, numeroquote, percentuale FROM quotesistema");
        while (q.next()) {
            const QVariant conteggio = q.value(2);
            // A row without a count (started on the grid by its name) has no part yet.
            const QVariant percentuale =
                conteggio.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                   : QVariant(PercentualeQuota(QuoteDellaRiga(conteggio.toString()), n));
            const QVariant attuale = q.value(3);
            // Null and empty text both read as "", so nullness is compared separately: an empty
            // percentage on a row without a count is rewritten as null.
            const bool uguale = q.value(1).toString() == totale && !q.value(1).isNull() &&
                                attuale.isNull() == percentuale.isNull() &&
                                attuale.toString() == percentuale.toString();
            if (!uguale) cambi.push_back({q.value(0).toLongLong(), percentuale});
        }
    }
    for (const Cambio& c : cambi)
        esegui("UPDATE quotesistema SET quotesistema = ?, percentuale = ? WHERE rowid = ?",
               {totale, c.percentuale, c.rowid});
    return static_cast<int>(cambi.size());
}

std::optional<DivisioneUniformata> UniformaQuote(int32_t ripiego)
{
    if (valoreSingolo("SELECT count(*) FROM quotesistema").toInt() == 0) return std::nullopt;
    DivisioneUniformata d;
    // Rows reading "0", "4", "6" in window order give 4, whatever the fallback.
    d.numero = NumeroQuoteDelleRighe().value_or(ripiego);
    d.riscritte = ImpostaNumeroQuote(d.numero);
    return d;
}
