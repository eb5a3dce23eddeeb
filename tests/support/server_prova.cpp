/*
 * Keeps a table of prepared answers by path and serves them over plain TCP or TLS. The publishing
 * methods just fill the table through imposta; on the wire, nuovaConnessione hooks each socket to
 * leggi, which cuts the input into request heads, counts them and calls rispondi. That one looks
 * up the path and writes the answer as its mode says. The socket's own properties carry its state
 * between reads: "richiesta" holds an incomplete head, "chiusa" stops further answers. The gzip
 * helpers build bodies for encoded answers.
 */
#include "support/server_prova.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace {

QByteArray testoStato(int stato)
{
    switch (stato) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

QByteArray comprimiGzip(const QByteArray& dati)
{
    z_stream z{};
    // 15 window bits + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives the largest size the stream can need, so a single deflate call with
    // Z_FINISH can take the whole input and no output loop is needed. The buffer is cut to the
    // real length afterwards.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dati.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
    z.avail_in = static_cast<uInt>(dati.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int esito = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (esito != Z_STREAM_END) throw std::runtime_error("deflate");
    out.truncate(static_cast<qsizetype>(z.total_out));
    return out;
}

std::vector<CodificaOstile> codificheOstili(const QByteArray& contenuto)
{
    const QByteArray gzip = comprimiGzip(contenuto);
    QByteArray danneggiato = gzip;
    // Overwrites at most 16 bytes from the middle and leaves the last 8, the gzip checksum and
    // length, as they were. A 200-byte stream is changed at 100 to 115, a 30-byte one only at 15
    // to 21.
    for (qsizetype i = gzip.size() / 2; i < gzip.size() / 2 + 16 && i < gzip.size() - 8; ++i) danneggiato[i] = '\xff';
    return {
        {"gzip danneggiato a metà", danneggiato, "gzip"},
        {"gzip troncato a metà", gzip.left(gzip.size() / 2), "gzip"},
        {"gzip integro", gzip, "gzip"},
        {"bomba gzip", comprimiGzip(contenuto + QByteArray(64 * 1024 * 1024, ' ')), "gzip"},
        {"codifica sconosciuta", contenuto, "x-ignota"},
    };
}

ServerProva::ServerProva(Protocollo protocollo, QObject* genitore, const QByteArray& nomeCertificato)
    : QObject(genitore), protocollo_(protocollo)
{
    if (protocollo_ == Protocollo::Https) {
        std::tie(certificato_, chiave_) = certificatoDiProva(nomeCertificato);
        auto* s = new QSslServer(this);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(certificato_);
        conf.setPrivateKey(chiave_);
        // The server asks the client for no certificate; the client's check of the server is not
        // affected.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        s->setSslConfiguration(conf);
        server_ = s;
    } else {
        server_ = new QTcpServer(this);
    }
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &ServerProva::nuovaConnessione);
    // Port 0 lets the system pick a free one, which porta() can tell only after this call has
    // succeeded.
    if (!server_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("test server: listen");
}

ServerProva::~ServerProva()
{
    server_->close();
}

quint16 ServerProva::porta() const
{
    return server_->serverPort();
}

QUrl ServerProva::indirizzo(const QString& percorso) const
{
    QUrl u;
    u.setScheme(protocollo_ == Protocollo::Https ? QStringLiteral("https") : QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(porta());
    u.setPath(percorso);
    return u;
}

void ServerProva::imposta(const QString& percorso, const Risposta& risposta)
{
    // A second answer for the same path replaces the first, and counts from the next request on.
    risposte_.insert(percorso, risposta);
}

void ServerProva::pubblica(const QString& percorso, const QByteArray& corpo, int stato)
{
    imposta(percorso, Risposta{stato, corpo, Modo::Completa, 0, {}});
}

void ServerProva::pubblicaSenzaLunghezza(const QString& percorso, const QByteArray& corpo)
{
    imposta(percorso, Risposta{200, corpo, Modo::SenzaLunghezza, 0, {}});
}

void ServerProva::errore(const QString& percorso, int stato)
{
    // The body is made from the status: 404 sends "errore 404", 10 bytes.
    imposta(percorso, Risposta{stato, "errore " + QByteArray::number(stato), Modo::Completa, 0, {}});
}

void ServerProva::tronca(const QString& percorso, const QByteArray& corpo, qint64 lunghezzaDichiarata)
{
    imposta(percorso, Risposta{200, corpo, Modo::Troncata, lunghezzaDichiarata, {}});
}

void ServerProva::blocca(const QString& percorso)
{
    imposta(percorso, Risposta{200, {}, Modo::Bloccata, 0, {}});
}

void ServerProva::goccia(const QString& percorso)
{
    imposta(percorso, Risposta{200, {}, Modo::Goccia, 0, {}});
}

void ServerProva::reindirizza(const QString& percorso, const QString& verso, int stato)
{
    imposta(percorso, Risposta{stato, "altrove", Modo::Completa, 0, {{"Location", verso.toUtf8()}}});
}

void ServerProva::codifica(const QString& percorso, const QByteArray& corpo, const QByteArray& codifica, int stato)
{
    imposta(percorso, Risposta{stato, corpo, Modo::Completa, 0, {{"Content-Encoding", codifica}}});
}

void ServerProva::pubblicaAPezzi(const QString& percorso, const QByteArray& corpo, int stato, int bytePerPezzo)
{
    imposta(percorso, Risposta{stato, corpo, Modo::APezzi, 0, {}, bytePerPezzo});
}

void ServerProva::taglia(const QString& percorso, const QByteArray& corpo)
{
    imposta(percorso, Risposta{200, corpo, Modo::Tagliata, 0, {}});
}

void ServerProva::troncaAPezzi(const QString& percorso, const QByteArray& corpo, int stato)
{
    imposta(percorso, Risposta{stato, corpo, Modo::APezziTroncata, 0, {}});
}

void ServerProva::grezza(const QString& percorso, const QByteArray& byte)
{
    // The status 0 is never sent: rispondi writes these bytes and returns before it builds a
    // status line.
    imposta(percorso, Risposta{0, byte, Modo::Grezza, 0, {}});
}

void ServerProva::ferma(const QString& percorso, const QByteArray& corpo, qint64 lunghezzaDichiarata)
{
    imposta(percorso, Risposta{200, corpo, Modo::Ferma, lunghezzaDichiarata, {}});
}

void ServerProva::codaInfinita(const QString& percorso)
{
    imposta(percorso, Risposta{200, "abc", Modo::CodaInfinita, 0, {}});
}

void ServerProva::rimuovi(const QString& percorso)
{
    risposte_.remove(percorso);
}

int ServerProva::richieste(const QString& percorso) const
{
    // A path that was never asked for gives 0 and is not added to the table.
    return conteggi_.value(percorso, 0);
}

void ServerProva::nuovaConnessione()
{
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leggi(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::bytesWritten, this, [this](qint64 n) { inviati_ += n; });
        // Data may already be waiting when the socket is taken; no new readyRead would announce it
        // until more came.
        if (s->bytesAvailable() > 0) leggi(s);
    }
}

void ServerProva::leggi(QTcpSocket* s)
{
    // Requests on one connection are answered in turn, until an answer that ends or
    // holds the connection.
    QByteArray buffer = s->property("richiesta").toByteArray() + s->readAll();
    // rispondi sets "chiusa" for answers that end or hold the connection, so requests already
    // queued behind such an answer are neither counted nor served.
    while (!s->property("chiusa").toBool()) {
        const qsizetype fine = buffer.indexOf("\r\n\r\n");
        if (fine < 0) break;
        const QByteArray richiesta = buffer.left(fine);
        // Requests are taken to have no body: what follows the blank line is the start of the next
        // one.
        buffer.remove(0, fine + 4);
        // "GET /percorso?query HTTP/1.1"
        const QList<QByteArray> parti = richiesta.left(richiesta.indexOf("\r\n")).split(' ');
        const QByteArray bersaglio = parti.size() >= 2 ? parti[1] : QByteArray("/");
        // The query is dropped, so "/file.bin?v=2" finds the answer of "/file.bin" and adds to its
        // count.
        const QString percorso = QUrl(QString::fromLatin1(bersaglio)).path();
        ++totale_;
        // Counted before answering, so a path that never answers or gets a 404 counts too.
        ++conteggi_[percorso];
        rispondi(s, percorso);
    }
    s->setProperty("richiesta", buffer);
}

void ServerProva::rispondi(QTcpSocket* s, const QString& percorso)
{
    Risposta r;
    if (auto it = risposte_.constFind(percorso); it != risposte_.constEnd())
        r = *it;
    else
        r = Risposta{404, "non trovato", Modo::Completa, 0, {}};
    const bool resta = r.modo == Modo::Completa || r.modo == Modo::APezzi;
    // Set before the early returns below, so that leggi's loop stops for the modes that write
    // nothing or bypass the headers.
    if (!resta) s->setProperty("chiusa", true);
    if (r.modo == Modo::Bloccata) return;
    if (r.modo == Modo::Grezza) {
        s->write(r.corpo);
        s->disconnectFromHost();
        return;
    }

    QByteArray testa = "HTTP/1.1 " + QByteArray::number(r.stato) + ' ' + testoStato(r.stato) + "\r\n";
    testa += "Content-Type: application/octet-stream\r\n";
    if (!resta) testa += "Connection: close\r\n";
    for (const auto& [nome, valore] : r.intestazioni) testa += nome + ": " + valore + "\r\n";
    // These headers decide how the client finds the end of the body: by a length, true or merely
    // announced, by chunks, or by the close when neither is sent.
    switch (r.modo) {
    case Modo::Completa: testa += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n"; break;
    case Modo::Troncata:
    case Modo::Ferma: testa += "Content-Length: " + QByteArray::number(r.lunghezzaDichiarata) + "\r\n"; break;
    // At one byte every 5 ms this length would take more than five days, so the client does not
    // see the body complete.
    case Modo::Goccia: testa += "Content-Length: 100000000\r\n"; break;
    case Modo::APezzi:
    case Modo::APezziTroncata:
    case Modo::CodaInfinita: testa += "Transfer-Encoding: chunked\r\n"; break;
    case Modo::SenzaLunghezza:
    case Modo::Tagliata:
    case Modo::Bloccata:
    case Modo::Grezza: break;
    }
    testa += "\r\n";
    s->write(testa);
    if (r.modo == Modo::APezzi || r.modo == Modo::APezziTroncata) {
        // At least 1, because a step of zero would never advance the loop below.
        const qsizetype passo = std::max(1, r.bytePerPezzo);
        QByteArray pezzi;
        // Allows 12 bytes a chunk for the size line and line ends: 3000 bytes in chunks of 500
        // reserve 3084 and use 3042.
        pezzi.reserve(r.corpo.size() + (r.corpo.size() / passo + 1) * 12);
        // With a step of 500, 1200 bytes become chunks of 500, 500 and 200, announced in
        // hexadecimal as 1f4, 1f4 and c8. An empty body gives no chunk here, since a chunk of size
        // zero would mean the end.
        for (qsizetype i = 0; i < r.corpo.size(); i += passo) {
            const QByteArrayView pezzo = QByteArrayView(r.corpo).sliced(i, std::min(passo, r.corpo.size() - i));
            pezzi += QByteArray::number(pezzo.size(), 16) + "\r\n";
            pezzi += pezzo;
            pezzi += "\r\n";
        }
        s->write(pezzi);
        // The zero chunk and the blank line complete the body. Without them the client sees the
        // connection close in the middle of it.
        if (r.modo == Modo::APezzi)
            s->write("0\r\n\r\n");
        else
            s->disconnectFromHost();
        return;
    }
    if (r.modo == Modo::CodaInfinita) {
        // The zero chunk is sent without the blank line that would end the message, so the client
        // goes on reading trailer lines.
        s->write(QByteArray::number(r.corpo.size(), 16) + "\r\n" + r.corpo + "\r\n0\r\n");
        // Trailer lines, a block at a time, whenever the client has taken the last ones.
        QByteArray blocco;
        for (int i = 0; blocco.size() < 256 * 1024; ++i)
            blocco += "X-Coda-" + QByteArray::number(i) + ": " + QByteArray(40, 'c') + "\r\n";
        // Adds a block only while less than one is waiting, which keeps the socket's queue below
        // two blocks however slowly the client reads. Each bytesWritten calls it again; the direct
        // call queues the first block.
        const auto ancora = [s, blocco] {
            if (s->bytesToWrite() < blocco.size()) s->write(blocco);
        };
        connect(s, &QTcpSocket::bytesWritten, s, ancora);
        ancora();
        return;
    }
    // No disconnect follows: the client is left waiting for the rest of the announced length.
    if (r.modo == Modo::Ferma) {
        s->write(r.corpo);
        return;
    }
    if (r.modo == Modo::Goccia) {
        // Child of the socket, so the dripping stops when the socket is deleted after the client
        // leaves.
        auto* t = new QTimer(s);
        connect(t, &QTimer::timeout, s, [s] { s->write("x"); });
        t->start(5);
        return;
    }
    s->write(r.corpo);
    if (r.modo == Modo::Tagliata) {
        // Dropped once every byte has left: abort() closes the connection with no TLS
        // close_notify.
        const auto tutto = [s] {
            auto* tls = qobject_cast<QSslSocket*>(s);
            // Not from inside the socket's own signal: the TLS layer goes on with it.
            if (s->bytesToWrite() == 0 && (!tls || tls->encryptedBytesToWrite() == 0))
                QMetaObject::invokeMethod(s, &QTcpSocket::abort, Qt::QueuedConnection);
        };
        connect(s, &QTcpSocket::bytesWritten, s, tutto);
        // Over TLS the plain queue can be empty while encrypted bytes still wait, so the check
        // must also run when those leave.
        if (auto* tls = qobject_cast<QSslSocket*>(s)) connect(tls, &QSslSocket::encryptedBytesWritten, s, tutto);
        return;
    }
    // A complete answer keeps the connection for the client's next request; the
    // others end with it.
    if (r.modo != Modo::Completa) s->disconnectFromHost();
}
