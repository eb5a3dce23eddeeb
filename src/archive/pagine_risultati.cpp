/*
 * Builds the address of a year's results page and returns a function that fetches it. Each call
 * settles the base address, makes one https request and reports through RispostaPagina: errore for
 * an unreadable setting or a request that did not complete, otherwise stato and corpo.
 */
#include "archive/pagine_risultati.h"

#include "common/archivio.h"
#include "common/scaricamento.h"

QUrl indirizzoPagina(const QString& base, int anno)
{
    QString b = base.trimmed();
    while (b.endsWith(u'/')) b.chop(1);
    return QUrl(b + QStringLiteral("/quorvan-tel/risultati/archivio-quorvantel-") +
                    QString::number(anno).rightJustified(4, u'0'),
                QUrl::StrictMode);
}

FontePagine fonteSitoRisultati(const QString& base, const ParametriPagine& parametri)
{
    // Captured by copy, because the returned function may outlive the caller's arguments.
    return [base, parametri](int anno) {
        RispostaPagina r;
        QString b = base;
        if (b.isEmpty()) {
            try {
                b = leggiImpostazione(Impostazione::SitoRisultati);
            } catch (const ErroreArchivio& e) {
                r.errore = e.descrizione();
                return r;
            }
        }
        ParametriRichiesta p;
        p.limiteByte = parametri.limiteByte;
        p.scadenzaMs = parametri.scadenzaMs;
        p.massimoRedirect = parametri.massimoRedirect;
        p.certificatiFidati = parametri.certificatiFidati;
        p.soloHttps = true;
        RispostaRichiesta risposta = richiestaGet(indirizzoPagina(b, anno), p);
        if (risposta.esito != EsitoRichiesta::Completata) {
            r.errore = risposta.descrizione.isEmpty() ? QStringLiteral("Pagina non scaricata.") : risposta.descrizione;
            return r;
        }
        // The HTTP status is passed on unjudged, so the caller has to look at stato before using
        // corpo.
        r.stato = risposta.statoHttp;
        r.corpo = std::move(risposta.corpo);
        return r;
    };
}
