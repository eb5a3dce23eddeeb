// A TLS server for tests and benchmarks that must not wait on the client's event loop:
// plain OpenSSL on 127.0.0.1 and a free port chosen by the system, on a thread of its
// own, one connection at a time. Each connection, once its handshake is done, goes to
// `servi`; the server then closes it (close_notify, then the socket).
//
//   ServerTlsFilo tls(TLS1_2_VERSION, 0, [](SSL* ssl) {
//       leggiRichiesta(ssl);
//       SSL_write(ssl, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 40);
//   });
//   ParametriRichiesta p;  p.certificatiFidati = {tls.certificato()};
//
// Also here, so that a benchmark built without the tests can use it: the self-signed
// certificate every local TLS server of the tests presents (certificatoDiProva).
#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

#include <openssl/ssl.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>

// A self-signed certificate and its key, made now, valid for a day: for 127.0.0.1 and
// localhost, or for the host name `host` alone when it is given.
std::pair<QSslCertificate, QSslKey> certificatoDiProva(const QByteArray& host = {});

// The head of a request read from `ssl`, up to and with its empty line (what came, when
// the connection ends before it).
std::string leggiRichiesta(SSL* ssl);

class ServerTlsFilo {
public:
    // Speaks only the TLS versions from `minima` to `massima` (0: no upper bound; for
    // versions before 1.2 OpenSSL's security level 0).
    ServerTlsFilo(int minima, int massima, std::function<void(SSL*)> servi);
    ~ServerTlsFilo();
    ServerTlsFilo(const ServerTlsFilo&) = delete;
    ServerTlsFilo& operator=(const ServerTlsFilo&) = delete;

    quint16 porta() const { return porta_; }
    QSslCertificate certificato() const { return certificato_; }
    QByteArray pem() const { return certificato_.toPem(); }

private:
    void accetta();

    std::function<void(SSL*)> servi_;
    QSslCertificate certificato_;
    SSL_CTX* ctx_ = nullptr;
    int ascolto_ = -1;
    quint16 porta_ = 0;
    std::thread filo_;
};
