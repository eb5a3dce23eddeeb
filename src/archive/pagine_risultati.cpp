#include "archive/pagine_risultati.h"

#include "common/archivio.h"

QUrl indirizzoPagina(const QString& base, int anno)
{
    QString b = base.trimmed();
    while (b.endsWith(u'/')) b.chop(1);
    return QUrl(b + QStringLiteral("/quorvan-tel/risultati/archivio-quorvantel-") +
                    QString::number(anno).rightJustified(4, u'0'),
                QUrl::StrictMode);
}

FontePagine fonteSitoRisultati(const QString& base, const ParametriPagine&)
{
    return [base](int) {
        RispostaPagina r;
        r.errore = QStringLiteral("Scaricamento non disponibile.");
        (void)base;
        return r;
    };
}
