// Downloads over HTTP: one request helper (a GET into memory or into a file) and
// ScaricaFile, the download of an address into a file.
//
// Every request keeps the same rules:
// - Only https addresses, and plain http only for a loopback host (127.0.0.0/8, ::1,
//   "localhost"). Every redirect (301, 302, 303, 307, 308 with a Location) is checked
//   by the same rule before anything is sent to its target, at most five of them
//   (indirizzoAmmesso); the helper follows them itself, always with a GET.
// - TLS 1.2 or newer, whatever the system's defaults allow, to the server and to an
//   https proxy alike. Certificate errors are never ignored. A caller may add a
//   certificate to trust besides the system's (tests trust the certificate of their
//   local server).
// - A fresh copy from the network, never from a cache; nothing is cached.
// - The body exactly as sent: the request asks for "Accept-Encoding: identity", and an
//   answer with any other Content-Encoding fails; so Content-Length counts the bytes kept.
//   An error answer (status 400 or more) is complete whatever its encoding: its body
//   is never content.
// - A total deadline, kept by this helper whatever libcurl is doing; besides it, a
//   connection time-out (15 s) and a low-speed limit (less than a byte a second for
//   30 s), so that a silent server or proxy fails long before the deadline. The
//   deadline and the connection time-out hold during the name lookup too: a lookup the
//   system's resolver never answers is left behind on a thread of its own (which ends
//   when the resolver gives up), never waited for. A size cap (0 or less: no byte of
//   body), checked on the announced Content-Length and on the bytes that arrive, and a
//   budget for the header lines of an answer, a chunked body's trailer included.
// - A redirect with more than one Location header is refused.
// - Complete only when the answer ended by its own framing: Content-Length bytes, or
//   the empty last chunk of a chunked body and the end of its trailer. A connection
//   that closes before that end is a failure, whatever the status; so is a malformed
//   answer. A 2xx answer with neither (framed only by the close of the connection) is a
//   failure too: a cut there cannot be told from the end. An error answer (400 or
//   more) keeps its status whatever its framing. (libcurl does not tell the final LF of a
//   chunked body's trailer apart: an answer cut just before it, its body whole, is taken
//   as complete.) Any status is an answer (407 excepted:
//   a proxy's). Chunks of any size, up to the size cap. Each request is sent once over
//   its own HTTP/1.1 connection (TLS for https), never sent again.
// - libcurl speaks HTTP; proxies as it reads them from the environment (https_proxy,
//   http_proxy, all_proxy, no_proxy, upper case too, as libcurl does: HTTP_PROXY is the
//   one it leaves out), never for a loopback host.
// - The call blocks: a local event loop runs until the answer is complete, the
//   deadline passes or the cap is exceeded; the user's input events wait meanwhile
//   (timers, painting and sockets go on).
// - No exception escapes a request: one raised while it runs (memory for the body, or
//   for the block a download into a file gathers it in, that cannot be had) fails the
//   request with ErroreFile ("Memoria insufficiente per la risposta"). A failed request
//   into memory keeps no body.
//
// Typical use:
//   RispostaRichiesta r = richiestaGet(QUrl("https://host/pagina"));       // into memory
//   if (r.riuscita()) usa(r.corpo);              // a complete 2xx answer
//   else if (r.esito == EsitoRichiesta::Completata) r.statoHttp;  // e.g. 404, with its body
//
//   ParametriRichiesta p;  p.limiteByte = 1 << 20;  p.scadenzaMs = 10'000;
//   p.certificatiFidati = {certificatoDelServerDiProva};
//   RispostaRichiesta f = richiestaGetInFile(url, "/cartella/file.bin", p);   // into a file
//
//   bool ok = ScaricaFile("https://host/file.zip", "/cartella/file.zip");
//
// Into a file: the bytes go to a temporary file beside the target, which replaces the
// target only when a 200 answer with a body arrived in full (a 204 or an empty 200 is
// SenzaContenuto). On any failure the target, when it existed, stays exactly as it
// was, and no partial file is left.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

// What the caller may set for one request.
struct ParametriRichiesta {
    // Largest answer body accepted, in bytes. 0 or less: no byte of body is accepted (an
    // answer without one, a 204 or an empty 200, is still complete).
    int64_t limiteByte = int64_t{256} * 1024 * 1024;
    // Total time allowed for the whole request, redirects included, in milliseconds.
    int scadenzaMs = 300'000;
    // Time allowed to connect (the name, the connection, a proxy's tunnel and the TLS
    // handshake), in milliseconds. The program keeps the default; tests shorten it.
    int attesaConnessioneMs = 15'000;
    // A transfer that receives less than a byte a second for this many seconds fails
    // (libcurl judges the speed over its last few seconds, so a transfer that stops
    // after a fast start fails a few seconds later than that). The program keeps the
    // default; tests shorten it.
    int attesaDatiS = 30;
    // Redirects followed at most (each checked by indirizzoAmmesso).
    int massimoRedirect = 5;
    // Certificates trusted besides the system's certificate authorities.
    QList<QSslCertificate> certificatiFidati;
    // Only https, for the address and every redirect: plain http is refused even for a
    // loopback host (the results pages).
    bool soloHttps = false;
    // Only https for every redirect: a redirect to plain http is refused even for a
    // loopback host (the address itself may still be a loopback http one).
    bool redirectSoloHttps = false;
    // Host names resolved without asking the system, as "host:port:address" (tests
    // only: a local server under a name that is not a loopback one).
    QStringList risoluzioni;
};

// How a request ended.
enum class EsitoRichiesta {
    Completata,          // an HTTP answer arrived in full (any status: see statoHttp)
    IndirizzoRifiutato,  // the address or a redirect broke the rule above; nothing was sent there
    TroppiRedirect,      // more redirects than massimoRedirect
    ErroreRete,          // connection, TLS or protocol failure, a body cut short or encoded
    TroppoGrande,        // the body exceeded limiteByte
    Scaduta,             // the deadline passed, or the connection time-out or the
                         // low-speed limit
    ErroreFile,          // the body could not be kept: the target file could not be
                         // written, or memory for the body could not be had
    SenzaContenuto,      // into a file: a 2xx answer other than a 200 with a body (a 204, an
                         // empty 200, ...); statoHttp says which, the file is not touched
};

struct RispostaRichiesta {
    EsitoRichiesta esito = EsitoRichiesta::ErroreRete;
    // The HTTP status of the last answer (0 when none arrived).
    int statoHttp = 0;
    // The body (only for richiestaGet on a complete answer; empty otherwise).
    QByteArray corpo;
    // Bytes of the body received.
    int64_t byteRicevuti = 0;
    // The address of the last answer, after redirects.
    QUrl indirizzoFinale;
    // A description of the failure, for logs and messages (empty on success).
    QString descrizione;
    // ErroreFile from the target file: the errno of the file call that failed (ENOSPC for
    // a full disk), 0 when none is known.
    int codiceFile = 0;

    // A complete answer with a 2xx status.
    bool riuscita() const { return esito == EsitoRichiesta::Completata && statoHttp >= 200 && statoHttp < 300; }
};

// The address rule: an https address with a host, or an http address whose host is
// a loopback address or "localhost". Nothing else (no other scheme, no empty host).
bool indirizzoAmmesso(const QUrl& indirizzo);

// GET into memory. The body of a non-2xx answer is kept too (within the cap).
RispostaRichiesta richiestaGet(const QUrl& indirizzo, const ParametriRichiesta& parametri = {});

// GET into the file `percorso` (see above: replaced only by a complete 200 answer with
// a body). The folder of the file must exist. A non-2xx answer is Completata with its
// status, and the file is not touched.
RispostaRichiesta richiestaGetInFile(const QUrl& indirizzo, const QString& percorso,
                                     const ParametriRichiesta& parametri = {});

// Downloads `indirizzo` into the file `percorsoFile`, replacing it: true only when a
// 200 answer with a body was written in full. On failure an earlier file stays whole. An address
// that is not a valid URL or breaks the rule gives false without any request. Given
// `risposta`, the whole answer goes there too (the file's errno of a failed write).
bool ScaricaFile(const QString& indirizzo, const QString& percorsoFile);
bool ScaricaFile(const QString& indirizzo, const QString& percorsoFile, const ParametriRichiesta& parametri,
                 RispostaRichiesta* risposta = nullptr);
