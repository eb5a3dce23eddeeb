#include "common/scaricamento.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

bool hostLoopback(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress a;
    return a.setAddress(host) && a.isLoopback();
}

bool statoRedirect(int stato)
{
    return stato == 301 || stato == 302 || stato == 303 || stato == 307 || stato == 308;
}

// Whether the answer, ended with Qt's error `e`, is an error answer that arrived whole.
// Qt pairs every status of 400 or more with an error of its own (ContentNotFoundError
// for 404, ProtocolInvalidOperationError for 400 and 418, UnknownContentError for a
// status it has no name for, ...), reported once the answer has ended: the status
// decides, not the code. A transfer that broke (connection and proxy errors, below
// 200) or a malformed answer (ProtocolFailure) is no answer, whatever its status; nor
// is 407, which a proxy sends, not the server. The same codes come with a 2xx status
// too (a body that failed to decode is UnknownContentError with 200): then the answer
// is not complete.
bool rispostaDiErrore(QNetworkReply::NetworkError e, int stato)
{
    const int n = static_cast<int>(e);
    return stato >= 400 && stato != 407 && n >= 200 && e != QNetworkReply::ProtocolFailure;
}

// The request asks for the body as it stands (identity), so that Content-Length and
// the size cap count the very bytes that are kept. A server may send it encoded all
// the same: such an answer is refused, never decoded. Content-Encoding is a list (a
// header sent twice arrives joined by commas): one of identity alone, empty members
// skipped, is no encoding. The body of an error answer (status 400 or more) is never
// content, so its encoding does not matter. Gives the reason, or nothing.
QString codificaRifiutata(const QNetworkReply& reply, int stato)
{
    if (stato >= 400) return {};
    const QByteArray codifica = reply.rawHeader("Content-Encoding");
    for (const QByteArray& voce : codifica.split(',')) {
        const QByteArray v = voce.trimmed();
        if (!v.isEmpty() && v.compare("identity", Qt::CaseInsensitive) != 0)
            return QStringLiteral("Risposta con codifica non ammessa: %1")
                .arg(QString::fromLatin1(codifica.trimmed()));
    }
    return {};
}

RispostaRichiesta rifiutata(const QUrl& indirizzo)
{
    RispostaRichiesta r;
    r.esito = EsitoRichiesta::IndirizzoRifiutato;
    r.indirizzoFinale = indirizzo;
    r.descrizione = QStringLiteral("Indirizzo non ammesso: %1").arg(indirizzo.toDisplayString());
    return r;
}

// One GET of `indirizzo` whose body bytes go to `scrivi` (false from it stops the
// request with ErroreFile), following redirects itself: each hop is checked by
// indirizzoAmmesso before any connection, at most p.massimoRedirect of them, all
// within one deadline. (Qt 6.4's own redirect following, with any policy, drops the
// answer after the second hop of a chain: the reply ends with no status. So every
// request is sent with the manual policy and the hops are ours.)
RispostaRichiesta eseguiGet(const QUrl& indirizzo, const ParametriRichiesta& p,
                            const std::function<bool(const QByteArray&)>& scrivi)
{
    const auto ammesso = [&p](const QUrl& u) {
        return indirizzoAmmesso(u) && (!p.soloHttps || u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
    };
    if (!indirizzo.isValid() || !ammesso(indirizzo)) return rifiutata(indirizzo);

    RispostaRichiesta r;
    QNetworkAccessManager nam;
    nam.setCache(nullptr);
    nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // A proxy cannot reach this machine's own loopback server.
    if (hostLoopback(indirizzo.host())) nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!p.certificatiFidati.isEmpty()) tls.addCaCertificates(p.certificatiFidati);

    // Our own reason to stop the request, when we abort it.
    std::optional<EsitoRichiesta> interrotta;
    QNetworkReply* reply = nullptr;
    auto interrompi = [&](EsitoRichiesta perche, const QString& descrizione) {
        if (interrotta) return;
        interrotta = perche;
        r.descrizione = descrizione;
        if (reply) reply->abort();
    };
    auto statoCorrente = [&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };

    // One deadline for every hop.
    QTimer scadenza;
    scadenza.setSingleShot(true);
    QObject::connect(&scadenza, &QTimer::timeout, &scadenza, [&] {
        interrompi(EsitoRichiesta::Scaduta, QStringLiteral("Tempo scaduto dopo %1 ms").arg(p.scadenzaMs));
    });
    if (p.scadenzaMs > 0) scadenza.start(p.scadenzaMs);

    QUrl corrente = indirizzo;
    for (int salti = 0;; ++salti) {
        QNetworkRequest req(corrente);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Set by us, the header also keeps Qt from offering compressed encodings.
        req.setRawHeader("Accept-Encoding", "identity");
        req.setSslConfiguration(tls);
        r.indirizzoFinale = corrente;
        r.byteRicevuti = 0;

        std::unique_ptr<QNetworkReply> possesso(nam.get(req));
        reply = possesso.get();
        auto leggi = [&] {
            if (!reply->isOpen()) return;
            const QByteArray blocco = reply->readAll();
            if (blocco.isEmpty() || interrotta) return;
            // The body of a redirect answer is not the content.
            if (statoRedirect(statoCorrente())) return;
            r.byteRicevuti += blocco.size();
            if (r.byteRicevuti > p.limiteByte) {
                interrompi(EsitoRichiesta::TroppoGrande,
                           QStringLiteral("Risposta oltre il limite di %1 byte").arg(p.limiteByte));
                return;
            }
            if (!scrivi(blocco)) interrompi(EsitoRichiesta::ErroreFile, QStringLiteral("Scrittura del file non riuscita"));
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            if (statoRedirect(statoCorrente())) return;
            if (const QString codifica = codificaRifiutata(*reply, statoCorrente()); !codifica.isEmpty()) {
                interrompi(EsitoRichiesta::ErroreRete, codifica);
                return;
            }
            const QVariant lunghezza = reply->header(QNetworkRequest::ContentLengthHeader);
            if (lunghezza.isValid() && lunghezza.toLongLong() > p.limiteByte)
                interrompi(EsitoRichiesta::TroppoGrande, QStringLiteral("Risposta di %1 byte, oltre il limite di %2")
                                                             .arg(lunghezza.toLongLong())
                                                             .arg(p.limiteByte));
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, leggi);
        QEventLoop ciclo;
        QObject::connect(reply, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
        if (!reply->isFinished() && !interrotta) ciclo.exec(QEventLoop::ExcludeUserInputEvents);
        leggi();

        r.statoHttp = statoCorrente();
        const QNetworkReply::NetworkError errore = reply->error();
        const QVariant lunghezza = reply->header(QNetworkRequest::ContentLengthHeader);
        const QVariant verso = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        if (interrotta) {
            r.esito = *interrotta;
        } else if (errore == QNetworkReply::ProtocolUnknownError) {
            r.esito = EsitoRichiesta::IndirizzoRifiutato;
            r.descrizione = reply->errorString();
        } else if (r.statoHttp == 0 || (errore != QNetworkReply::NoError && !rispostaDiErrore(errore, r.statoHttp))) {
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = reply->errorString();
        } else if (statoRedirect(r.statoHttp) && verso.isValid()) {
            const QUrl prossimo = corrente.resolved(verso.toUrl());
            if (salti >= p.massimoRedirect) {
                r.esito = EsitoRichiesta::TroppiRedirect;
                r.descrizione = QStringLiteral("Più di %1 redirect").arg(p.massimoRedirect);
            } else if (!ammesso(prossimo)) {
                r.esito = EsitoRichiesta::IndirizzoRifiutato;
                r.descrizione = QStringLiteral("Redirect non ammesso: %1").arg(prossimo.toDisplayString());
            } else {
                corrente = prossimo;
                continue;
            }
        } else if (const QString codifica = codificaRifiutata(*reply, r.statoHttp); !codifica.isEmpty()) {
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = codifica;
        } else if (lunghezza.isValid() && lunghezza.toLongLong() != r.byteRicevuti) {
            // The connection closed before the announced length arrived.
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione =
                QStringLiteral("Risposta incompleta: %1 byte di %2").arg(r.byteRicevuti).arg(lunghezza.toLongLong());
        } else {
            r.esito = EsitoRichiesta::Completata;
        }
        reply = nullptr;
        return r;
    }
}

}  // namespace

bool indirizzoAmmesso(const QUrl& indirizzo)
{
    if (!indirizzo.isValid() || indirizzo.host().isEmpty()) return false;
    const QString schema = indirizzo.scheme().toLower();
    if (schema == QLatin1String("https")) return true;
    return schema == QLatin1String("http") && hostLoopback(indirizzo.host());
}

RispostaRichiesta richiestaGet(const QUrl& indirizzo, const ParametriRichiesta& parametri)
{
    QByteArray corpo;
    RispostaRichiesta r = eseguiGet(indirizzo, parametri, [&](const QByteArray& b) {
        corpo.append(b);
        return true;
    });
    r.corpo = std::move(corpo);
    return r;
}

RispostaRichiesta richiestaGetInFile(const QUrl& indirizzo, const QString& percorso, const ParametriRichiesta& parametri)
{
    if (!indirizzo.isValid() || !indirizzoAmmesso(indirizzo)) return rifiutata(indirizzo);
    // Written aside and renamed over the target only when complete; never written in place.
    QSaveFile file(percorso);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        RispostaRichiesta r;
        r.esito = EsitoRichiesta::ErroreFile;
        r.indirizzoFinale = indirizzo;
        r.descrizione = file.errorString();
        return r;
    }
    RispostaRichiesta r = eseguiGet(indirizzo, parametri, [&](const QByteArray& b) {
        return file.write(b) == b.size();
    });
    if (!r.riuscita()) {
        file.cancelWriting();
        return r;
    }
    // flush() before commit(): a short write of the last buffered bytes must fail the download.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit()) {
        file.cancelWriting();
        r.esito = EsitoRichiesta::ErroreFile;
        r.descrizione = file.errorString();
    }
    return r;
}

bool ScaricaFile(const QString& indirizzo, const QString& percorsoFile)
{
    return ScaricaFile(indirizzo, percorsoFile, ParametriRichiesta{});
}

bool ScaricaFile(const QString& indirizzo, const QString& percorsoFile, const ParametriRichiesta& parametri)
{
    const QUrl url(indirizzo, QUrl::StrictMode);
    return richiestaGetInFile(url, percorsoFile, parametri).riuscita();
}
