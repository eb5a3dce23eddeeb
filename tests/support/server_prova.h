// ServerProva: a small HTTP or HTTPS server for the tests, on 127.0.0.1 and a free port
// chosen by the system. It runs in the test's own thread: it answers while the code
// under test runs its local event loop (the download helpers in common/scaricamento.h
// do). Nothing leaves the machine.
//
//   ServerProva server;                                         // plain http
//   server.pubblica("/file.bin", QByteArray(1000, 'x'));        // 200 with Content-Length
//   server.errore("/manca", 404);                               // 404 with a short body
//   server.tronca("/cut", "abc", 1000);                         // announces 1000 bytes, sends 3, closes
//   server.blocca("/fermo");                                    // never answers
//   server.goccia("/lento");                                    // one byte every few ms, never ends
//   server.reindirizza("/vecchio", "http://127.0.0.1:1/nuovo"); // 302 with Location
//   server.codifica("/z", comprimiGzip("abc"), "gzip");         // 200 with Content-Encoding: gzip
//   server.pubblicaAPezzi("/c", QByteArray(3000, 'x'));          // chunked, ends with the empty chunk
//   server.troncaAPezzi("/t", QByteArray(1500, 'x'));            // chunked, closes before the empty chunk
//   server.grezza("/g", "HTTP/1.1 200 OK\r\n\r\nabc");         // these very bytes, then closes
//   server.taglia("/k", "abc");                                 // no length, "abc", connection dropped
//   server.ferma("/f", "abc", 1000);                            // announces 1000 bytes, sends 3, then silence
//   server.codaInfinita("/c");                                  // last chunk, then trailer lines forever
//   QUrl u = server.indirizzo("/file.bin");                     // http://127.0.0.1:<port>/file.bin
//   EXPECT_EQ(server.richieste("/file.bin"), 1);
//
//   ServerProva tls(ServerProva::Protocollo::Https);             // certificate made at run time
//   ParametriRichiesta p;  p.certificatiFidati = {tls.certificato()};
//   richiestaGet(tls.indirizzo("/pagina"), p);
//
// Any path without an answer gets a 404. A complete answer (whole with Content-Length
// or whole in chunks) keeps the connection open for the next request (HTTP/1.1
// keep-alive); the other kinds close it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

#include "support/server_tls_filo.h"  // certificatoDiProva, the certificate an https server presents

class QTcpServer;

// `dati` as a gzip stream (RFC 1952), compressed at the highest level.
QByteArray comprimiGzip(const QByteArray& dati);

// An encoded answer that a download must refuse, whatever the body decodes to.
struct CodificaOstile {
    const char* nome;
    QByteArray corpo;
    QByteArray codifica;  // the Content-Encoding sent
};
// `contenuto` gzip-encoded and damaged half-way, cut half-way, whole, followed by
// 64 MiB of blanks (a gzip bomb), and as it stands under an unknown encoding.
std::vector<CodificaOstile> codificheOstili(const QByteArray& contenuto);

class QTcpSocket;

class ServerProva : public QObject {
    Q_OBJECT
public:
    enum class Protocollo { Http, Https };

    // How an answer is sent.
    enum class Modo {
        Completa,        // status, Content-Length, body (the connection stays open)
        SenzaLunghezza,  // status, no Content-Length, body, close (the length is the close)
        Troncata,        // announces lunghezzaDichiarata, sends the body, closes
        Bloccata,        // reads the request and never answers
        Goccia,          // announces a large body and sends one byte every few ms, forever
        APezzi,          // Transfer-Encoding: chunked, the body in chunks, then the empty last
                         // chunk (the connection stays open)
        APezziTroncata,  // Transfer-Encoding: chunked, the body in chunks, closes before the
                         // empty last chunk
        Grezza,          // the body's bytes as the whole answer (status line and headers
                         // included), then closes
        Tagliata,        // status, no Content-Length, body, then the connection is dropped
                         // (for https with no TLS close_notify): a cut line looks so
        Ferma,           // announces lunghezzaDichiarata, sends the body, then sends nothing
                         // more and keeps the connection open
        CodaInfinita,    // Transfer-Encoding: chunked, the body in one chunk, the empty last
                         // chunk, then trailer lines as fast as the client takes them, forever
    };

    // The size of the chunks of APezzi and APezziTroncata.
    static constexpr int BytePerPezzo = 500;

    struct Risposta {
        int stato = 200;
        QByteArray corpo;
        Modo modo = Modo::Completa;
        qint64 lunghezzaDichiarata = 0;                      // Troncata only
        QList<QPair<QByteArray, QByteArray>> intestazioni;   // extra header lines
        int bytePerPezzo = BytePerPezzo;                     // APezzi and APezziTroncata
    };

    // An https server's certificate names 127.0.0.1 and localhost, or only
    // `nomeCertificato` when it is given (a certificate made for another host).
    explicit ServerProva(Protocollo protocollo = Protocollo::Http, QObject* genitore = nullptr,
                         const QByteArray& nomeCertificato = {});
    ~ServerProva() override;

    // The address of a path on this server ("/x" gives http(s)://127.0.0.1:<port>/x).
    QUrl indirizzo(const QString& percorso) const;
    quint16 porta() const;
    // The server's certificate (Https only; self-signed, made at run time).
    QSslCertificate certificato() const { return certificato_; }

    void imposta(const QString& percorso, const Risposta& risposta);
    void pubblica(const QString& percorso, const QByteArray& corpo, int stato = 200);
    void pubblicaSenzaLunghezza(const QString& percorso, const QByteArray& corpo);
    void errore(const QString& percorso, int stato);
    void tronca(const QString& percorso, const QByteArray& corpo, qint64 lunghezzaDichiarata);
    void blocca(const QString& percorso);
    void goccia(const QString& percorso);
    void reindirizza(const QString& percorso, const QString& verso, int stato = 302);
    // An answer (200 unless told) whose body is sent as given with "Content-Encoding:
    // <codifica>", whatever the request's Accept-Encoding asked (Content-Length counts
    // the bytes sent).
    void codifica(const QString& percorso, const QByteArray& corpo, const QByteArray& codifica, int stato = 200);
    // An answer (200 unless told) sent with chunked transfer coding, whole or cut before
    // its last chunk.
    void pubblicaAPezzi(const QString& percorso, const QByteArray& corpo, int stato = 200,
                        int bytePerPezzo = BytePerPezzo);
    void troncaAPezzi(const QString& percorso, const QByteArray& corpo, int stato = 200);
    // A 200 answer without Content-Length or chunks, `corpo` and then the connection
    // dropped without closing it properly (no TLS close_notify).
    void taglia(const QString& percorso, const QByteArray& corpo);
    // `byte` sent as they stand as the whole answer, then the connection closes.
    void grezza(const QString& percorso, const QByteArray& byte);
    // A 200 answer announcing `lunghezzaDichiarata` bytes that stops after `corpo`, the
    // connection left open and silent (a server stalled in the middle of a body).
    void ferma(const QString& percorso, const QByteArray& corpo, qint64 lunghezzaDichiarata);
    // A chunked 200 answer "abc" whose trailer never ends.
    void codaInfinita(const QString& percorso);
    // Removes the answer of a path (it gets a 404 again).
    void rimuovi(const QString& percorso);

    // Requests received for a path (the path without the query), and in all.
    int richieste(const QString& percorso) const;
    int richiesteTotali() const { return totale_; }
    // Bytes handed to the system for sending, on every connection so far.
    qint64 byteInviati() const { return inviati_; }

private:
    void nuovaConnessione();
    void leggi(QTcpSocket* s);
    void rispondi(QTcpSocket* s, const QString& percorso);

    QTcpServer* server_ = nullptr;
    Protocollo protocollo_;
    QSslCertificate certificato_;
    QSslKey chiave_;
    QHash<QString, Risposta> risposte_;
    QHash<QString, int> conteggi_;
    int totale_ = 0;
    qint64 inviati_ = 0;
};
