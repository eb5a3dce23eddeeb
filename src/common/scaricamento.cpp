#include "common/scaricamento.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <cctype>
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

// The members of a header list ("a, b,,c" gives a, b, c), trimmed, empty ones skipped.
QList<QByteArray> membri(const QByteArray& valore)
{
    QList<QByteArray> out;
    for (const QByteArray& m : valore.split(',')) {
        const QByteArray v = m.trimmed();
        if (!v.isEmpty()) out << v;
    }
    return out;
}

// Reads one HTTP/1.1 answer from the bytes of its connection, as they arrive, by the
// answer's own framing: Content-Length, chunked transfer coding (whole only with its
// empty last chunk) or, without either, the close of the connection. So an answer cut
// short is always seen as cut, whichever way it was sent.
class LettoreRisposta {
public:
    // Once the status and the headers of the final answer have arrived (informational
    // 1xx answers are skipped); false stops the reading.
    std::function<bool()> intestazioniArrivate;
    // Each piece of the body, in order; false stops the reading.
    std::function<bool(const QByteArray&)> corpoArrivato;

    int stato = 0;
    QString errore;  // why the answer is malformed (empty when it is not)

    // The value of a header (its lines joined by ", "; names compared without case).
    QByteArray intestazione(const QByteArray& nome) const
    {
        QByteArrayList valori;
        for (const auto& [n, v] : intestazioni_)
            if (n == nome.toLower()) valori << v;
        return valori.join(", ");
    }
    bool conIntestazione(const QByteArray& nome) const
    {
        for (const auto& voce : intestazioni_)
            if (voce.first == nome.toLower()) return true;
        return false;
    }
    bool finita() const { return fase_ == Fase::Finita; }

    // The bytes that arrived; false when the answer is malformed or a callback stopped it.
    bool leggi(const QByteArray& dati)
    {
        buffer_ += dati;
        for (;;) {
            switch (fase_) {
            case Fase::Stato:
            case Fase::Intestazioni:
            case Fase::Coda:
            case Fase::Pezzo: {
                std::optional<QByteArray> riga = prossimaRiga();
                if (!riga) return errore.isEmpty();
                if (!rigaLetta(*riga)) return false;
                break;
            }
            case Fase::Corpo:
            case Fase::DatiPezzo: {
                if (buffer_.isEmpty()) return true;
                const QByteArray parte = restanti_ >= 0 ? buffer_.left(restanti_) : buffer_;
                buffer_.remove(0, parte.size());
                if (restanti_ >= 0) restanti_ -= parte.size();
                if (!corpoArrivato(parte)) return false;
                if (restanti_ != 0) return true;
                fase_ = fase_ == Fase::Corpo ? Fase::Finita : Fase::FinePezzo;
                break;
            }
            case Fase::FinePezzo:
                if (buffer_.size() < 2) return true;
                if (!buffer_.startsWith("\r\n")) return fallisci(QStringLiteral("pezzo senza CR LF finale"));
                buffer_.remove(0, 2);
                fase_ = Fase::Pezzo;
                break;
            case Fase::Finita: return true;
            }
        }
    }

    // The connection closed: the answer is whole only when its body ends with the close
    // (no Content-Length, not chunked) or it had already ended.
    bool chiusa()
    {
        if (fase_ == Fase::Corpo && restanti_ < 0) fase_ = Fase::Finita;
        return finita();
    }

private:
    enum class Fase { Stato, Intestazioni, Corpo, Pezzo, DatiPezzo, FinePezzo, Coda, Finita };
    // Longest line of the status, of a header or of a chunk size, and all the headers.
    static constexpr qsizetype MassimoRiga = 16 * 1024;
    static constexpr qsizetype MassimoIntestazioni = 256 * 1024;

    bool fallisci(const QString& perche)
    {
        errore = QStringLiteral("Risposta HTTP non valida: %1").arg(perche);
        return false;
    }

    // The next line (LF or CR LF ended), or nothing yet.
    std::optional<QByteArray> prossimaRiga()
    {
        const qsizetype fine = buffer_.indexOf('\n');
        if (fine < 0) {
            if (buffer_.size() > MassimoRiga) fallisci(QStringLiteral("riga troppo lunga"));
            return std::nullopt;
        }
        QByteArray riga = buffer_.left(fine);
        buffer_.remove(0, fine + 1);
        if (riga.endsWith('\r')) riga.chop(1);
        byteIntestazioni_ += riga.size() + 2;
        if (riga.size() > MassimoRiga || byteIntestazioni_ > MassimoIntestazioni) {
            fallisci(QStringLiteral("intestazioni troppo lunghe"));
            return std::nullopt;
        }
        return riga;
    }

    bool rigaLetta(const QByteArray& riga)
    {
        switch (fase_) {
        case Fase::Stato: {
            // "HTTP/1.1 200 OK"
            bool ok = riga.startsWith("HTTP/1.") && riga.size() >= 12 && riga[8] == ' ' &&
                      (riga.size() == 12 || riga[12] == ' ');
            const QByteArray cifre = riga.mid(9, 3);
            for (const char c : cifre) ok = ok && c >= '0' && c <= '9';
            if (!ok) return fallisci(QStringLiteral("riga di stato \"%1\"").arg(QString::fromLatin1(riga.left(40))));
            stato = cifre.toInt();
            intestazioni_.clear();
            fase_ = Fase::Intestazioni;
            return true;
        }
        case Fase::Intestazioni: {
            if (riga.isEmpty()) return intestazioniFinite();
            const qsizetype due = riga.indexOf(':');
            if (due <= 0) return fallisci(QStringLiteral("intestazione senza \":\""));
            intestazioni_.append({riga.left(due).trimmed().toLower(), riga.mid(due + 1).trimmed()});
            return true;
        }
        case Fase::Pezzo: {
            // The size in hex, then maybe ";extensions".
            const qsizetype estensioni = riga.indexOf(';');
            const QByteArray dimensione = (estensioni < 0 ? riga : riga.left(estensioni)).trimmed();
            bool ok = !dimensione.isEmpty() && dimensione.size() <= 15;
            for (const char c : dimensione) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
            if (!ok) return fallisci(QStringLiteral("dimensione di un pezzo"));
            restanti_ = dimensione.toLongLong(nullptr, 16);
            fase_ = restanti_ == 0 ? Fase::Coda : Fase::DatiPezzo;
            return true;
        }
        case Fase::Coda:
            // Trailer lines after the empty last chunk, up to an empty line.
            if (riga.isEmpty()) fase_ = Fase::Finita;
            return true;
        default: return true;
        }
    }

    bool intestazioniFinite()
    {
        if (stato >= 100 && stato < 200) {
            // An informational answer: the real one follows. 101 would switch protocol.
            if (stato == 101) return fallisci(QStringLiteral("cambio di protocollo"));
            fase_ = Fase::Stato;
            return true;
        }
        if (!intestazioniArrivate()) return false;
        if (stato == 204 || stato == 304) {
            fase_ = Fase::Finita;
        } else if (conIntestazione("transfer-encoding")) {
            // chunked alone: any other transfer coding would change the body.
            const QList<QByteArray> codifiche = membri(intestazione("transfer-encoding"));
            if (codifiche.size() != 1 || codifiche[0].compare("chunked", Qt::CaseInsensitive) != 0)
                return fallisci(QStringLiteral("Transfer-Encoding %1").arg(QString::fromLatin1(intestazione("transfer-encoding"))));
            fase_ = Fase::Pezzo;
        } else if (conIntestazione("content-length")) {
            // Every value the same number (a header sent twice arrives joined).
            const QList<QByteArray> valori = membri(intestazione("content-length"));
            bool ok = !valori.isEmpty();
            for (const QByteArray& v : valori) {
                ok = ok && v == valori[0] && v.size() <= 18;
                for (const char c : v) ok = ok && c >= '0' && c <= '9';
            }
            if (!ok) return fallisci(QStringLiteral("Content-Length %1").arg(QString::fromLatin1(intestazione("content-length"))));
            restanti_ = valori[0].toLongLong();
            fase_ = restanti_ == 0 ? Fase::Finita : Fase::Corpo;
        } else {
            restanti_ = -1;  // to the close
            fase_ = Fase::Corpo;
        }
        return true;
    }

    Fase fase_ = Fase::Stato;
    QByteArray buffer_;
    QList<QPair<QByteArray, QByteArray>> intestazioni_;  // names lower-case
    qint64 restanti_ = 0;  // body or chunk bytes still to come; -1: up to the close
    qsizetype byteIntestazioni_ = 0;
};

// The request is sent with "Accept-Encoding: identity" so that Content-Length and the
// size cap count the very bytes that are kept. A server may send the body encoded all
// the same: such an answer is refused, never decoded. Content-Encoding is a list (a
// header sent twice arrives joined by commas): one of identity alone, empty members
// skipped, is no encoding. The body of an error answer (status 400 or more) is never
// content, so its encoding does not matter. Gives the reason, or nothing.
QString codificaRifiutata(const LettoreRisposta& risposta)
{
    if (risposta.stato >= 400) return {};
    const QByteArray codifica = risposta.intestazione("content-encoding");
    for (const QByteArray& v : membri(codifica))
        if (v.compare("identity", Qt::CaseInsensitive) != 0)
            return QStringLiteral("Risposta con codifica non ammessa: %1").arg(QString::fromLatin1(codifica.trimmed()));
    return {};
}

// The GET of `u`: the path and query as sent, the host (and port, when the address
// names one), the body as it stands, and the connection closed after the answer.
QByteArray testoRichiesta(const QUrl& u)
{
    QByteArray bersaglio = u.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!bersaglio.startsWith('/')) bersaglio.prepend('/');
    return "GET " + bersaglio + " HTTP/1.1\r\nHost: " +
           u.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() +
           "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\nUser-Agent: Quorvantel\r\n\r\n";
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
// within one deadline.
//
// Each hop is one HTTP/1.1 exchange over its own connection (TLS for https), read by
// LettoreRisposta. Not QNetworkAccessManager: its HTTP/1.1 reader takes the close of
// the connection in the middle of a chunked body as the end of the answer (the body
// has no Content-Length to compare with), and, depending on timing, reports the cut
// answer as complete with no error; nothing it exposes tells the two apart. Here an
// answer is whole only by its own framing, and a request is never sent twice.
RispostaRichiesta eseguiGet(const QUrl& indirizzo, const ParametriRichiesta& p,
                            const std::function<bool(const QByteArray&)>& scrivi)
{
    const auto ammesso = [&p](const QUrl& u) {
        return indirizzoAmmesso(u) && (!p.soloHttps || u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
    };
    if (!indirizzo.isValid() || !ammesso(indirizzo)) return rifiutata(indirizzo);

    RispostaRichiesta r;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!p.certificatiFidati.isEmpty()) tls.addCaCertificates(p.certificatiFidati);

    // Our own reason to stop the request, and how to stop the current hop.
    std::optional<EsitoRichiesta> interrotta;
    std::function<void()> fermaSalto;
    auto interrompi = [&](EsitoRichiesta perche, const QString& descrizione) {
        if (interrotta) return;
        interrotta = perche;
        r.descrizione = descrizione;
        if (fermaSalto) fermaSalto();
    };

    // One deadline for every hop.
    QTimer scadenza;
    scadenza.setSingleShot(true);
    QObject::connect(&scadenza, &QTimer::timeout, &scadenza, [&] {
        interrompi(EsitoRichiesta::Scaduta, QStringLiteral("Tempo scaduto dopo %1 ms").arg(p.scadenzaMs));
    });
    if (p.scadenzaMs > 0) scadenza.start(p.scadenzaMs);

    QUrl corrente = indirizzo;
    for (int salti = 0;; ++salti) {
        r.indirizzoFinale = corrente;
        r.byteRicevuti = 0;
        r.statoHttp = 0;

        const bool https = corrente.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        std::unique_ptr<QTcpSocket> socket;
        if (https) {
            auto* s = new QSslSocket;
            s->setSslConfiguration(tls);
            socket.reset(s);
        } else {
            socket = std::make_unique<QTcpSocket>();
        }
        // A proxy cannot reach this machine's own loopback server.
        if (hostLoopback(corrente.host())) socket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));

        LettoreRisposta risposta;
        QString erroreConnessione;
        bool finito = false;
        QEventLoop ciclo;
        fermaSalto = [&] {
            finito = true;
            ciclo.quit();
        };
        bool redirect = false;
        risposta.intestazioniArrivate = [&] {
            r.statoHttp = risposta.stato;
            // A redirect is followed as soon as its headers are in; its body is not the content.
            if (statoRedirect(risposta.stato) && risposta.conIntestazione("location")) {
                redirect = true;
                return false;
            }
            if (const QString codifica = codificaRifiutata(risposta); !codifica.isEmpty()) {
                interrompi(EsitoRichiesta::ErroreRete, codifica);
                return false;
            }
            if (risposta.conIntestazione("content-length")) {
                const qint64 lunghezza = risposta.intestazione("content-length").split(',').first().trimmed().toLongLong();
                if (lunghezza > p.limiteByte) {
                    interrompi(EsitoRichiesta::TroppoGrande,
                               QStringLiteral("Risposta di %1 byte, oltre il limite di %2").arg(lunghezza).arg(p.limiteByte));
                    return false;
                }
            }
            return true;
        };
        risposta.corpoArrivato = [&](const QByteArray& blocco) {
            r.byteRicevuti += blocco.size();
            if (r.byteRicevuti > p.limiteByte) {
                interrompi(EsitoRichiesta::TroppoGrande, QStringLiteral("Risposta oltre il limite di %1 byte").arg(p.limiteByte));
                return false;
            }
            if (!scrivi(blocco)) {
                interrompi(EsitoRichiesta::ErroreFile, QStringLiteral("Scrittura del file non riuscita"));
                return false;
            }
            return true;
        };
        const auto leggi = [&] {
            if (finito) return;
            if (!risposta.leggi(socket->readAll()) || risposta.finita()) fermaSalto();
        };
        // The server closed: what it sent before is read first.
        const auto chiusa = [&] {
            if (finito) return;
            leggi();
            if (finito) return;
            if (!risposta.chiusa() && erroreConnessione.isEmpty())
                erroreConnessione = r.statoHttp == 0 ? QStringLiteral("Connessione chiusa senza risposta")
                                                     : QStringLiteral("Risposta incompleta: connessione chiusa dopo %1 byte")
                                                           .arg(r.byteRicevuti);
            fermaSalto();
        };
        const auto invia = [&] { socket->write(testoRichiesta(corrente)); };
        QObject::connect(socket.get(), &QTcpSocket::readyRead, &ciclo, leggi);
        QObject::connect(socket.get(), &QTcpSocket::disconnected, &ciclo, chiusa);
        QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &ciclo, [&](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) {
                chiusa();
                return;
            }
            if (finito) return;
            if (erroreConnessione.isEmpty()) erroreConnessione = socket->errorString();
            fermaSalto();
        });
        if (https) {
            auto* s = static_cast<QSslSocket*>(socket.get());
            QObject::connect(s, &QSslSocket::encrypted, &ciclo, invia);
            s->connectToHostEncrypted(corrente.host(), static_cast<quint16>(corrente.port(443)));
        } else {
            QObject::connect(socket.get(), &QTcpSocket::connected, &ciclo, invia);
            socket->connectToHost(corrente.host(), static_cast<quint16>(corrente.port(80)));
        }
        if (!finito && !interrotta) ciclo.exec(QEventLoop::ExcludeUserInputEvents);
        fermaSalto = nullptr;
        socket->disconnect();
        socket->abort();

        if (interrotta) {
            r.esito = *interrotta;
        } else if (!risposta.errore.isEmpty()) {
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = risposta.errore;
        } else if (redirect) {
            const QUrl prossimo =
                corrente.resolved(QUrl::fromEncoded(risposta.intestazione("location").trimmed()));
            if (salti >= p.massimoRedirect) {
                r.esito = EsitoRichiesta::TroppiRedirect;
                r.descrizione = QStringLiteral("Più di %1 redirect").arg(p.massimoRedirect);
            } else if (!prossimo.isValid() || !ammesso(prossimo)) {
                r.esito = EsitoRichiesta::IndirizzoRifiutato;
                r.descrizione = QStringLiteral("Redirect non ammesso: %1").arg(prossimo.toDisplayString());
            } else {
                corrente = prossimo;
                continue;
            }
        } else if (!risposta.finita()) {
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = erroreConnessione.isEmpty() ? QStringLiteral("Risposta incompleta") : erroreConnessione;
        } else if (r.statoHttp == 407) {
            // A proxy's answer, not the server's.
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = QStringLiteral("Autenticazione del proxy richiesta");
        } else {
            r.esito = EsitoRichiesta::Completata;
        }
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
