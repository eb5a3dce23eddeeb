/*
 * Accepts local connections, gathers each client's request head and, for CONNECT, opens a second
 * socket to the local port named in it. Until that socket connects, the client's further bytes
 * stay in its own buffer; the connected handler then answers 200, forwards what has piled up and
 * pipes both ways. The rest empties the process's proxy variables for a scope and restores them.
 */
#include "support/proxy_prova.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <stdexcept>

namespace {

const char* const NomiVariabili[] = {"http_proxy", "https_proxy", "all_proxy", "no_proxy",
                                     "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"};

// Bytes from one side of a tunnel to the other; when one side closes, the other is
// closed once what it still has to send has left.
void collega(QTcpSocket* da, QTcpSocket* a)
{
    QObject::connect(da, &QTcpSocket::readyRead, a, [da, a] {
        if (a->isOpen()) a->write(da->readAll());
    });
    QObject::connect(da, &QTcpSocket::disconnected, a, [da, a] {
        if (da->bytesAvailable() > 0 && a->isOpen()) a->write(da->readAll());
        a->disconnectFromHost();
    });
}

}  // namespace

ProxyProva::ProxyProva()
{
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &ProxyProva::nuovaConnessione);
    if (!server_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("test proxy: listen");
}

ProxyProva::~ProxyProva()
{
    server_->close();
}

QString ProxyProva::indirizzo() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort());
}

void ProxyProva::nuovaConnessione()
{
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leggi(s); });
        // Deferred, because the socket is still emitting its signal. The outgoing socket is its
        // child and goes with it.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // Bytes that came before the connection to readyRead would otherwise wait until more
        // arrived.
        if (s->bytesAvailable() > 0) leggi(s);
    }
}

void ProxyProva::leggi(QTcpSocket* cliente)
{
    // Only the request's head is read here; once the tunnel stands, bytes are piped.
    QByteArray testa = cliente->property("testa").toByteArray() + cliente->readAll();
    // A head can arrive in pieces: the part so far is kept on the socket as a property and joined
    // with the next read.
    const qsizetype fine = testa.indexOf("\r\n\r\n");
    if (fine < 0) {
        cliente->setProperty("testa", testa);
        return;
    }
    // From here the bytes belong to the tunnel, so this method must not take them as another head.
    disconnect(cliente, &QTcpSocket::readyRead, this, nullptr);
    const QByteArray resto = testa.mid(fine + 4);
    // "CONNECT host:port HTTP/1.1"
    const QList<QByteArray> parti = testa.left(testa.indexOf("\r\n")).split(' ');
    if (parti.size() < 3 || parti[0] != "CONNECT") {
        ++altre_;
        cliente->write("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        cliente->disconnectFromHost();
        return;
    }
    const QString bersaglio = QString::fromLatin1(parti[1]);
    tunnel_ << bersaglio;
    // The port is what follows the last colon: "prova.test:8443" gives 8443, and the host part is
    // not used to connect.
    const quint16 porta = static_cast<quint16>(bersaglio.section(u':', -1).toUInt());
    auto* server = new QTcpSocket(cliente);
    connect(server, &QTcpSocket::connected, cliente, [cliente, server, resto] {
        cliente->write("HTTP/1.1 200 Connection established\r\n\r\n");
        // Bytes that came along with the head go first, then those still buffered in the client
        // socket, so the server gets them in the order sent.
        if (!resto.isEmpty()) server->write(resto);
        collega(cliente, server);
        collega(server, cliente);
        if (cliente->bytesAvailable() > 0) server->write(cliente->readAll());
    });
    connect(server, &QTcpSocket::errorOccurred, cliente, [cliente, server](QAbstractSocket::SocketError) {
        // 502 is only for a connection that failed to open. Once the tunnel stands, such text
        // would land among the tunnelled bytes.
        if (server->state() != QAbstractSocket::ConnectedState) {
            cliente->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            cliente->disconnectFromHost();
        }
    });
    server->connectToHost(QHostAddress::LocalHost, porta);
}

VariabiliProxy::VariabiliProxy()
{
    for (const char* nome : NomiVariabili) {
        if (qEnvironmentVariableIsSet(nome)) salvate_.append({nome, qgetenv(nome)});
        qunsetenv(nome);
    }
}

VariabiliProxy::~VariabiliProxy()
{
    // Clears the whole list first, so that a variable set during the object's life but absent
    // before does not survive it.
    for (const char* nome : NomiVariabili) qunsetenv(nome);
    for (const auto& [nome, valore] : salvate_) qputenv(nome.constData(), valore);
}
