/*
 * Moves the share rows between the `quotesistema` table and a vector of RigaQuota, keeping a NULL
 * cell distinct from an empty text in both directions. campo turns NULL into nullopt when reading,
 * and parametro turns nullopt back into a null value when writing. sostituisci deletes and inserts
 * without opening a transaction itself, so both public writers call it inside inTransazione.
 */
#include "mainwindow/filesistema_quote.h"

#include "common/archivio.h"
#include "common/quote.h"

namespace filesistema {

namespace {

std::optional<QString> campo(const QSqlQuery& q, const QString& nome)
{
    const QVariant v = q.value(nome);
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

QVariant parametro(const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); }

void sostituisci(const std::vector<RigaQuota>& righe)
{
    esegui("DELETE FROM quotesistema");
    for (const RigaQuota& r : righe)
        esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
               "VALUES (?, ?, ?, ?, ?)",
               {parametro(r.quotesistema), parametro(r.nominativo), parametro(r.telefono), parametro(r.numeroquote),
                parametro(r.percentuale)});
}

}  // namespace

std::vector<RigaQuota> LeggiRigheQuote()
{
    // SQL promises no row order without an ORDER BY; sorting by rowid gives the vector an order
    // that sostituisci can write back row by row.
    QSqlQuery q = esegui("SELECT quotesistema, nominativo, telefono, numeroquote, percentuale FROM quotesistema "
                         "ORDER BY rowid");
    std::vector<RigaQuota> righe;
    while (q.next()) {
        RigaQuota r;
        r.quotesistema = campo(q, QStringLiteral("quotesistema"));
        r.nominativo = campo(q, QStringLiteral("nominativo"));
        r.telefono = campo(q, QStringLiteral("telefono"));
        r.numeroquote = campo(q, QStringLiteral("numeroquote"));
        r.percentuale = campo(q, QStringLiteral("percentuale"));
        righe.push_back(std::move(r));
    }
    return righe;
}

void SostituisciRigheQuote(const std::vector<RigaQuota>& righe)
{
    inTransazione([&] { sostituisci(righe); });
}

void RipristinaRigheQuote(const std::vector<RigaQuota>& righe)
{
    inTransazione([&] {
        sostituisci(righe);
        UniformaQuote(NumeroQuoteIniziale);
    });
}

}  // namespace filesistema
