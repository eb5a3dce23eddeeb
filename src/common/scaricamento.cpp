#include "common/scaricamento.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace {

// What the header callback may hand over for one hop, all lines counted: the headers of
// informational answers, the answer's own, and a chunked body's trailer, which libcurl
// does not bound (it stores every trailer line). As much as libcurl allows an answer's
// headers.
constexpr qsizetype LimiteIntestazioni = 300 * 1024;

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

bool https(const QUrl& u)
{
    return u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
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

// The headers of the answer a hop is reading, as libcurl has parsed them: only the
// server's own headers of the latest answer (not those of an informational 1xx answer,
// a proxy's tunnel or a chunked body's trailer). Valid while the hop's handle lives.
class Intestazioni {
public:
    explicit Intestazioni(CURL* easy) : easy_(easy) {}

    // The answer's status (0 before its status line).
    int stato() const
    {
        long codice = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &codice);
        return static_cast<int>(codice);
    }
    // The value of a header (the values of its lines joined by ", "; names compared
    // without case).
    QByteArray valore(const char* nome) const
    {
        QByteArrayList valori;
        curl_header* h = nullptr;
        for (size_t i = 0; curl_easy_header(easy_, nome, i, CURLH_HEADER, -1, &h) == CURLHE_OK; ++i) {
            valori << QByteArray(h->value);
            if (i + 1 >= h->amount) break;
        }
        return valori.join(", ");
    }
    bool presente(const char* nome) const { return righe(nome) > 0; }
    // The lines of a header.
    size_t righe(const char* nome) const
    {
        curl_header* h = nullptr;
        return curl_easy_header(easy_, nome, 0, CURLH_HEADER, -1, &h) == CURLHE_OK ? h->amount : 0;
    }

private:
    CURL* easy_;
};

// The request is sent with "Accept-Encoding: identity" so that Content-Length and the
// size cap count the very bytes that are kept. A server may send the body encoded all
// the same: such an answer is refused, never decoded. Content-Encoding is a list (a
// header sent twice arrives joined by commas): one of identity alone, empty members
// skipped, is no encoding. The body of an error answer (status 400 or more) is never
// content, so its encoding does not matter. Gives the reason, or nothing.
QString codificaRifiutata(const Intestazioni& t)
{
    if (t.stato() >= 400) return {};
    const QByteArray codifica = t.valore("content-encoding");
    for (const QByteArray& v : membri(codifica))
        if (v.compare("identity", Qt::CaseInsensitive) != 0)
            return QStringLiteral("Risposta con codifica non ammessa: %1").arg(QString::fromLatin1(codifica.trimmed()));
    return {};
}

// The framing headers, checked before any byte of the body is taken: chunked alone as
// a transfer coding (any other would change the body), and every Content-Length the
// same number (a header sent twice arrives joined). Gives the reason, or nothing.
QString inquadramentoRifiutato(const Intestazioni& t)
{
    if (t.presente("transfer-encoding")) {
        const QList<QByteArray> codifiche = membri(t.valore("transfer-encoding"));
        if (codifiche.size() != 1 || codifiche[0].compare("chunked", Qt::CaseInsensitive) != 0)
            return QStringLiteral("Risposta HTTP non valida: Transfer-Encoding %1")
                .arg(QString::fromLatin1(t.valore("transfer-encoding")));
        return {};
    }
    if (t.presente("content-length")) {
        const QList<QByteArray> valori = membri(t.valore("content-length"));
        bool ok = !valori.isEmpty();
        for (const QByteArray& v : valori) {
            ok = ok && v == valori[0] && v.size() <= 18;
            for (const char c : v) ok = ok && c >= '0' && c <= '9';
        }
        if (!ok)
            return QStringLiteral("Risposta HTTP non valida: Content-Length %1")
                .arg(QString::fromLatin1(t.valore("content-length")));
    }
    return {};
}

// The body's size cap: a cap of 0 or less allows no byte (an answer without a body is
// still complete), never any number of them.
int64_t limiteCorpo(const ParametriRichiesta& p)
{
    return std::max<int64_t>(0, p.limiteByte);
}

// The address rule for one request: indirizzoAmmesso, and https only when the caller
// asks it for the address or for a redirect.
bool indirizzoDellaRichiesta(const QUrl& u, const ParametriRichiesta& p, bool redirect)
{
    return u.isValid() && indirizzoAmmesso(u) && (!(p.soloHttps || (redirect && p.redirectSoloHttps)) || https(u));
}

RispostaRichiesta rifiutata(const QUrl& indirizzo)
{
    RispostaRichiesta r;
    r.esito = EsitoRichiesta::IndirizzoRifiutato;
    r.indirizzoFinale = indirizzo;
    r.descrizione = QStringLiteral("Indirizzo non ammesso: %1").arg(indirizzo.toDisplayString());
    return r;
}

void inizializzaCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The words for an exception caught at the edge of a libcurl callback.
QString descriviEccezione(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Memoria insufficiente per la risposta");
    } catch (const std::exception& x) {
        return QStringLiteral("Errore interno: %1").arg(QString::fromLocal8Bit(x.what()));
    } catch (...) {
        return QStringLiteral("Errore interno");
    }
}

// Runs one request, `richiesta`, so that no exception leaves it: one raised outside
// libcurl's callbacks (memory that cannot be had: the file road's block, the words of
// a description) fails the request as one raised inside them does. What the request
// had made is undone by its own destructors on the way out (a file written aside is
// removed, libcurl's handles are freed).
template <typename Richiesta>
RispostaRichiesta senzaEccezioni(const QUrl& indirizzo, Richiesta&& richiesta) noexcept
{
    try {
        return richiesta();
    } catch (...) {
        RispostaRichiesta r;
        r.esito = EsitoRichiesta::ErroreFile;
        r.indirizzoFinale = indirizzo;
        r.descrizione = QStringLiteral("Errore interno");
        try {
            r.descrizione = descriviEccezione(std::current_exception());
        } catch (...) {
            // The words of the description could not be had either: the fixed ones stay.
        }
        return r;
    }
}

// One hop: a GET of one address over its own connection, driven by libcurl's multi
// interface inside a local Qt event loop. libcurl tells which sockets it waits on
// (QSocketNotifier each) and when it wants to be called back (a QTimer); Qt waits on
// them and on everything else at once, so the windows repaint and other sockets of
// this thread (a test's own server) go on while the hop runs. No polling.
//
// The hop's deadline is kept here, whatever libcurl does: a timer of our own ends the
// hop when it passes, and every callback (body, header lines, progress) stops the
// transfer once it has passed, so a stream that keeps libcurl busy is cut too.
// No exception crosses libcurl's C frames: each callback catches, records it and
// returns libcurl's value for "stop"; the hop then fails.
class Salto {
public:
    struct Esito {
        CURLcode codice = CURLE_OK;
        QString errore;        // libcurl's words for a failure
        bool scaduta = false;  // the hop's deadline passed
        QString guasto;        // an exception caught in a callback, in words (empty if none)
    };

    Salto(const QUrl& indirizzo, const ParametriRichiesta& p, int64_t millisecondi,
          const std::function<size_t(const char*, size_t)>& corpo,
          const std::function<bool(CURL*, const QByteArray&)>& intestazione)
        : corpo_(corpo), intestazione_(intestazione), certificati_(p.certificatiFidati),
          scadenza_(std::max<int64_t>(1, millisecondi), Qt::PreciseTimer)
    {
        // Memory that cannot be had while the hop is set up (a name to resolve, a header
        // list) fails the request; what libcurl had made by then is freed first.
        try {
            prepara(indirizzo, p, millisecondi);
        } catch (...) {
            libera();
            throw;
        }
    }

    ~Salto() { libera(); }

    Salto(const Salto&) = delete;
    Salto& operator=(const Salto&) = delete;

    Esito esegui()
    {
        limite_.start(static_cast<int>(std::min<int64_t>(scadenza_.remainingTime(), 24LL * 3600 * 1000)));
        // Adding the handle asks, through the timer callback, to be called back at once.
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) finisci(CURLE_FAILED_INIT);
        if (!finito_) ciclo_.exec(QEventLoop::ExcludeUserInputEvents);
        limite_.stop();
        Esito e;
        e.codice = codice_;
        e.scaduta = scaduta_ || (codice_ == CURLE_OPERATION_TIMEDOUT && scadenza_.hasExpired());
        if (guasto_) e.guasto = descriviEccezione(guasto_);
        if (codice_ != CURLE_OK)
            e.errore = errore_[0] ? QString::fromUtf8(errore_) : QString::fromUtf8(curl_easy_strerror(codice_));
        return e;
    }

private:
    struct Notificatori {
        std::unique_ptr<QSocketNotifier> lettura, scrittura;
    };

    // The handles and their options, the timers.
    void prepara(const QUrl& indirizzo, const ParametriRichiesta& p, int64_t millisecondi)
    {
        multi_ = curl_multi_init();
        easy_ = curl_easy_init();
        errore_[0] = '\0';
        const QByteArray url = indirizzo.toEncoded(QUrl::RemoveFragment);
        curl_easy_setopt(easy_, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errore_);
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Quorvantel");
        // Each request over a fresh connection, never sent twice.
        curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, 512L * 1024);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, millisecondi)));
        // A silent server or proxy: no connection (TLS handshake and a proxy's tunnel
        // included) within its time, or less than a byte a second for a while, fails
        // long before the deadline.
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, p.attesaConnessioneMs)));
        // The name is looked up by the system's resolver on a thread of libcurl's, and a
        // lookup cannot be cancelled. When the hop ends before it does (the deadline, the
        // connection time-out), libcurl would wait for that thread on ours, as long as the
        // system's resolver keeps trying; told to exit quickly, it leaves the thread to
        // end and free itself on its own, and the hop ends now.
        curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, p.attesaDatiS)));
        // Never older than TLS 1.2, whatever the system's defaults allow: to the server,
        // and to an https proxy on the way.
        curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(easy_, CURLOPT_PROXY_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        // libcurl refuses an announced length over the cap too. It reads 0 as "no
        // limit": a cap of 0 is given to it as 1, and our own count of the bytes that
        // arrive refuses that one byte.
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::max<int64_t>(1, limiteCorpo(p))));
        for (const QString& r : p.risoluzioni) aggiungi(risolvi_, r.toUtf8().constData());
        if (risolvi_) curl_easy_setopt(easy_, CURLOPT_RESOLVE, risolvi_);
        for (const char* riga : {"Accept: */*", "Accept-Encoding: identity", "Cache-Control: no-cache", "Pragma: no-cache"})
            aggiungi(intestazioniHttp_, riga);
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, intestazioniHttp_);
        // A proxy cannot reach this machine's own loopback server: an empty proxy
        // turns off the proxy variables of the environment for this request.
        if (hostLoopback(indirizzo.host())) curl_easy_setopt(easy_, CURLOPT_PROXY, "");
        // Through a proxy's tunnel the answer to judge is the server's: the proxy's own
        // "200 Connection established" must not reach the header bookkeeping as if it
        // were the answer.
        curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!certificati_.isEmpty()) {
            curl_easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &Salto::contestoTls);
            curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, this);
        }
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Salto::scrivi);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Salto::riga);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Salto::progresso);
        curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);

        curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Salto::socket);
        curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Salto::timer);
        curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);

        orologio_.setSingleShot(true);
        QObject::connect(&orologio_, &QTimer::timeout, &ciclo_, [this] { azione(CURL_SOCKET_TIMEOUT, 0); });
        limite_.setSingleShot(true);
        limite_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&limite_, &QTimer::timeout, &ciclo_, [this] {
            scaduta_ = true;
            finisci(CURLE_OPERATION_TIMEDOUT);
        });
    }

    // `riga` appended to `lista`. libcurl gives no list when it has no memory for the new
    // line (the old one stays as it was): a failure, never a request without the line.
    static void aggiungi(curl_slist*& lista, const char* riga)
    {
        curl_slist* nuova = curl_slist_append(lista, riga);
        if (!nuova) throw std::bad_alloc();
        lista = nuova;
    }

    // Frees what libcurl holds for the hop, also when only part of it was made.
    void libera() noexcept
    {
        if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
        curl_easy_cleanup(easy_);
        curl_multi_cleanup(multi_);
        curl_slist_free_all(intestazioniHttp_);
        curl_slist_free_all(risolvi_);
        notificatori_.clear();
        scartati_.clear();
    }

    // The transfer goes on: libcurl works on socket `s` (or on its timeouts) now.
    void azione(curl_socket_t s, int eventi)
    {
        if (finito_) return;
        int inCorso = 0;
        const CURLMcode esito = curl_multi_socket_action(multi_, s, eventi, &inCorso);
        int restanti = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &restanti))
            if (m->msg == CURLMSG_DONE) finisci(m->data.result);
        // A callback that failed, libcurl refusing to go on, or the deadline passed while
        // libcurl was busy: the hop ends here.
        if (guasto_) finisci(CURLE_ABORTED_BY_CALLBACK);
        if (esito != CURLM_OK) finisci(CURLE_ABORTED_BY_CALLBACK);
        if (scadenza_.hasExpired()) {
            scaduta_ = true;
            finisci(CURLE_OPERATION_TIMEDOUT);
        }
    }

    // Ends the hop with `codice` (the first ending counts): no more callbacks are
    // served, the local loop returns.
    void finisci(CURLcode codice)
    {
        if (finito_) return;
        codice_ = codice;
        finito_ = true;
        orologio_.stop();
        limite_.stop();
        for (auto& [_, n] : notificatori_) {
            if (n.lettura) n.lettura->setEnabled(false);
            if (n.scrittura) n.scrittura->setEnabled(false);
        }
        ciclo_.quit();
    }

    // Records the exception being handled (the first one counts).
    void guasto() noexcept
    {
        if (!guasto_) guasto_ = std::current_exception();
    }

    // The deadline, checked from inside libcurl's callbacks.
    bool oltreScadenza() noexcept
    {
        if (scadenza_.hasExpired()) scaduta_ = true;
        return scaduta_;
    }

    static int socket(CURL*, curl_socket_t s, int cosa, void* dati, void*) noexcept
    {
        auto* self = static_cast<Salto*>(dati);
        try {
            self->segui(s, cosa);
            return 0;
        } catch (...) {
            self->guasto();
            return -1;
        }
    }

    // libcurl waits on socket `s` for `cosa` (or no longer waits on it).
    void segui(curl_socket_t s, int cosa)
    {
        auto it = notificatori_.find(s);
        if (cosa == CURL_POLL_REMOVE) {
            if (it != notificatori_.end()) {
                // Not destroyed here: the notifier may be the one whose signal runs now.
                for (auto* n : {&it->second.lettura, &it->second.scrittura}) {
                    if (*n) {
                        (*n)->setEnabled(false);
                        scartati_.push_back(std::move(*n));
                    }
                }
                notificatori_.erase(it);
            }
            return;
        }
        Notificatori& n = notificatori_[s];
        const bool leggere = cosa == CURL_POLL_IN || cosa == CURL_POLL_INOUT;
        const bool scrivere = cosa == CURL_POLL_OUT || cosa == CURL_POLL_INOUT;
        if (leggere && !n.lettura) {
            n.lettura = std::make_unique<QSocketNotifier>(static_cast<qintptr>(s), QSocketNotifier::Read);
            QObject::connect(n.lettura.get(), &QSocketNotifier::activated, &ciclo_,
                             [this, s] { azione(s, CURL_CSELECT_IN); });
        }
        if (scrivere && !n.scrittura) {
            n.scrittura = std::make_unique<QSocketNotifier>(static_cast<qintptr>(s), QSocketNotifier::Write);
            QObject::connect(n.scrittura.get(), &QSocketNotifier::activated, &ciclo_,
                             [this, s] { azione(s, CURL_CSELECT_OUT); });
        }
        if (n.lettura) n.lettura->setEnabled(leggere);
        if (n.scrittura) n.scrittura->setEnabled(scrivere);
    }

    static int timer(CURLM*, long ms, void* dati) noexcept
    {
        auto* self = static_cast<Salto*>(dati);
        try {
            if (ms < 0)
                self->orologio_.stop();
            else
                self->orologio_.start(static_cast<int>(std::min<long>(ms, 24L * 3600 * 1000)));
            return 0;
        } catch (...) {
            self->guasto();
            return -1;
        }
    }

    // Any return other than `n` stops the transfer.
    static size_t scrivi(char* p, size_t, size_t n, void* dati) noexcept
    {
        auto* self = static_cast<Salto*>(dati);
        try {
            if (self->oltreScadenza()) return 0;
            return self->corpo_(p, n);
        } catch (...) {
            self->guasto();
            return 0;
        }
    }

    static size_t riga(char* p, size_t, size_t n, void* dati) noexcept
    {
        auto* self = static_cast<Salto*>(dati);
        try {
            if (self->oltreScadenza()) return 0;
            return self->intestazione_(self->easy_, QByteArray(p, static_cast<qsizetype>(n))) ? n : 0;
        } catch (...) {
            self->guasto();
            return 0;
        }
    }

    // Called by libcurl often while the transfer runs, also when no byte arrives:
    // non-zero stops it.
    static int progresso(void* dati, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept
    {
        return static_cast<Salto*>(dati)->oltreScadenza() ? 1 : 0;
    }

    // The certificates to trust besides the system's, added to the TLS context's store.
    static CURLcode contestoTls(CURL*, void* contesto, void* dati) noexcept
    {
        auto* self = static_cast<Salto*>(dati);
        try {
            X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(contesto));
            for (const QSslCertificate& c : self->certificati_) {
                const QByteArray pem = c.toPem();
                BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
                if (!bio) return CURLE_OUT_OF_MEMORY;
                X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
                BIO_free(bio);
                if (!x) continue;
                X509_STORE_add_cert(store, x);  // fails only for a certificate already there
                X509_free(x);
            }
            return CURLE_OK;
        } catch (...) {
            self->guasto();
            return CURLE_ABORTED_BY_CALLBACK;
        }
    }

    std::function<size_t(const char*, size_t)> corpo_;
    std::function<bool(CURL*, const QByteArray&)> intestazione_;
    QList<QSslCertificate> certificati_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* intestazioniHttp_ = nullptr;
    curl_slist* risolvi_ = nullptr;
    char errore_[CURL_ERROR_SIZE];
    QDeadlineTimer scadenza_;
    QEventLoop ciclo_;
    QTimer orologio_;  // when libcurl wants to be called back
    QTimer limite_;    // the deadline
    std::map<curl_socket_t, Notificatori> notificatori_;
    std::vector<std::unique_ptr<QSocketNotifier>> scartati_;
    bool finito_ = false;
    bool scaduta_ = false;
    std::exception_ptr guasto_;
    CURLcode codice_ = CURLE_OK;
};

// One GET of `indirizzo` whose body bytes go to `scrivi` (false from it stops the
// request with ErroreFile), following redirects itself: each hop is checked by
// indirizzoAmmesso before any connection, at most p.massimoRedirect of them, all
// within one deadline. libcurl speaks HTTP; what makes an answer acceptable is decided
// here, from the headers it hands over.
RispostaRichiesta eseguiGet(const QUrl& indirizzo, const ParametriRichiesta& p,
                            const std::function<bool(const char*, qsizetype)>& scrivi,
                            const std::function<void(qint64)>& prenota = {})
{
    if (!indirizzoDellaRichiesta(indirizzo, p, false)) return rifiutata(indirizzo);
    inizializzaCurl();
    const int64_t limite = limiteCorpo(p);

    RispostaRichiesta r;
    QElapsedTimer trascorso;
    trascorso.start();
    QUrl corrente = indirizzo;
    for (int salti = 0;; ++salti) {
        r.indirizzoFinale = corrente;
        r.byteRicevuti = 0;
        r.statoHttp = 0;
        const int64_t restano = p.scadenzaMs > 0 ? p.scadenzaMs - trascorso.elapsed() : int64_t{1} << 40;
        if (restano <= 0) {
            r.esito = EsitoRichiesta::Scaduta;
            r.descrizione = QStringLiteral("Tempo scaduto dopo %1 ms").arg(p.scadenzaMs);
            return r;
        }

        // Our own reason to stop the hop (libcurl then reports a write error).
        std::optional<EsitoRichiesta> interrotta;
        auto interrompi = [&](EsitoRichiesta perche, const QString& descrizione) {
            if (!interrotta) {
                interrotta = perche;
                r.descrizione = descrizione;
            }
            return false;
        };
        qsizetype byteIntestazioni = 0;  // all the header lines of the hop, trailer included
        bool gestite = false;     // the final answer's headers were looked at
        bool inquadrata = false;  // ...and they frame its body (Content-Length or chunked)
        bool redirect = false;     // ...and they send the request on,
        QByteArray redirectVerso;  // ...there
        const auto intestazione = [&](CURL* easy, const QByteArray& riga) {
            // Every line counts against the budget, the trailer's too: a server that
            // never ends them takes neither the memory nor the time.
            byteIntestazioni += riga.size();
            if (byteIntestazioni > LimiteIntestazioni)
                return interrompi(EsitoRichiesta::ErroreRete,
                                  QStringLiteral("Risposta HTTP non valida: intestazioni oltre %1 byte")
                                      .arg(LimiteIntestazioni));
            // libcurl has parsed each line as it handed it over; what counts here is the
            // empty line after the headers of the final answer. The lines after it are
            // a chunked body's trailer.
            if (gestite || (riga != "\r\n" && riga != "\n")) return true;
            const Intestazioni testa(easy);
            const int stato = testa.stato();
            if (stato == 101) return interrompi(EsitoRichiesta::ErroreRete, QStringLiteral("Risposta HTTP non valida: cambio di protocollo"));
            if (stato < 200) return true;  // an informational answer; the real one follows
            gestite = true;
            r.statoHttp = stato;
            // A redirect is followed as soon as its headers are in; its body is not the
            // content. Two Location headers name no one address.
            if (statoRedirect(stato) && testa.righe("location") > 1)
                return interrompi(EsitoRichiesta::ErroreRete,
                                  QStringLiteral("Risposta HTTP non valida: più di un Location"));
            if (statoRedirect(stato) && testa.presente("location")) {
                redirect = true;
                redirectVerso = testa.valore("location").trimmed();
                return false;
            }
            if (const QString e = inquadramentoRifiutato(testa); !e.isEmpty())
                return interrompi(EsitoRichiesta::ErroreRete, e);
            if (const QString e = codificaRifiutata(testa); !e.isEmpty()) return interrompi(EsitoRichiesta::ErroreRete, e);
            const bool aPezzi = testa.presente("transfer-encoding");
            inquadrata = aPezzi || testa.presente("content-length");
            if (inquadrata && !aPezzi) {
                const qint64 lunghezza = membri(testa.valore("content-length")).value(0).toLongLong();
                if (lunghezza > limite)
                    return interrompi(EsitoRichiesta::TroppoGrande,
                                      QStringLiteral("Risposta di %1 byte, oltre il limite di %2").arg(lunghezza).arg(limite));
                // Room for the whole body at once, within the cap.
                if (prenota) prenota(lunghezza);
            }
            return true;
        };
        const auto corpo = [&](const char* dati, size_t n) -> size_t {
            r.byteRicevuti += static_cast<int64_t>(n);
            if (r.byteRicevuti > limite) {
                interrompi(EsitoRichiesta::TroppoGrande, QStringLiteral("Risposta oltre il limite di %1 byte").arg(limite));
                return 0;
            }
            if (!scrivi(dati, static_cast<qsizetype>(n))) {
                interrompi(EsitoRichiesta::ErroreFile, QStringLiteral("Scrittura del file non riuscita"));
                return 0;
            }
            return n;
        };

        Salto salto(corrente, p, restano, corpo, intestazione);
        const Salto::Esito esito = salto.esegui();

        if (!esito.guasto.isEmpty()) {
            // Memory for the body (or anything else a callback needed) could not be had.
            r.esito = EsitoRichiesta::ErroreFile;
            r.descrizione = esito.guasto;
        } else if (esito.scaduta) {
            r.esito = EsitoRichiesta::Scaduta;
            r.descrizione = QStringLiteral("Tempo scaduto dopo %1 ms").arg(p.scadenzaMs);
        } else if (interrotta) {
            r.esito = *interrotta;
        } else if (redirect) {
            const QUrl prossimo = corrente.resolved(QUrl::fromEncoded(redirectVerso));
            if (salti >= p.massimoRedirect) {
                r.esito = EsitoRichiesta::TroppiRedirect;
                r.descrizione = QStringLiteral("Più di %1 redirect").arg(p.massimoRedirect);
            } else if (!indirizzoDellaRichiesta(prossimo, p, true)) {
                r.esito = EsitoRichiesta::IndirizzoRifiutato;
                r.descrizione = QStringLiteral("Redirect non ammesso: %1").arg(prossimo.toDisplayString());
            } else {
                corrente = prossimo;
                continue;
            }
        } else if (esito.codice == CURLE_OPERATION_TIMEDOUT) {
            // The connection time-out or the low-speed limit.
            r.esito = EsitoRichiesta::Scaduta;
            r.descrizione = QStringLiteral("Il server non risponde: %1").arg(esito.errore);
        } else if (esito.codice == CURLE_FILESIZE_EXCEEDED) {
            r.esito = EsitoRichiesta::TroppoGrande;
            r.descrizione = QStringLiteral("Risposta oltre il limite di %1 byte").arg(limite);
        } else if (esito.codice != CURLE_OK) {
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = esito.errore;
        } else if (!gestite) {
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = QStringLiteral("Risposta incompleta");
        } else if (r.statoHttp >= 200 && r.statoHttp < 300 && r.statoHttp != 204 && !inquadrata) {
            // Framed only by the close of the connection: a cut there (a dropped line, a
            // TLS connection ended without close_notify) cannot be told from the end, so
            // such an answer is never taken as whole. An error answer keeps its status.
            r.esito = EsitoRichiesta::ErroreRete;
            r.descrizione = QStringLiteral("Risposta senza Content-Length e non a pezzi: la fine non si distingue da "
                                           "un'interruzione (%1 byte)")
                                .arg(r.byteRicevuti);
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
    return senzaEccezioni(indirizzo, [&] {
        QByteArray corpo;
        RispostaRichiesta r = eseguiGet(
            indirizzo, parametri,
            [&](const char* b, qsizetype n) {
                corpo.append(b, n);
                return true;
            },
            [&](qint64 n) { corpo.reserve(static_cast<qsizetype>(n)); });
        // A failed request keeps no part of the body.
        if (r.esito == EsitoRichiesta::Completata) r.corpo = std::move(corpo);
        return r;
    });
}

RispostaRichiesta richiestaGetInFile(const QUrl& indirizzo, const QString& percorso, const ParametriRichiesta& parametri)
{
    return senzaEccezioni(indirizzo, [&] {
        // The address first: a refused one makes no file and needs no memory.
        if (!indirizzoDellaRichiesta(indirizzo, parametri, false)) return rifiutata(indirizzo);
        // The body is gathered in blocks of its own: one write per block rather than one
        // per piece libcurl hands over (a TLS record, 16 KiB at most), and no second copy
        // through the file's buffer. The block is had first: without it nothing is asked
        // of the server and no file is made.
        constexpr qsizetype Blocco = qsizetype{1} << 20;
        QByteArray blocco;
        blocco.reserve(Blocco);
        // Written aside and renamed over the target only when complete; never written in place.
        QSaveFile file(percorso);
        file.setDirectWriteFallback(false);
        // The errno of the file call that failed, taken right after it.
        int codice = 0;
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            RispostaRichiesta r;
            r.esito = EsitoRichiesta::ErroreFile;
            r.codiceFile = errno;
            r.indirizzoFinale = indirizzo;
            r.descrizione = file.errorString();
            return r;
        }
        const auto scriviBlocco = [&] {
            errno = 0;
            const bool scritto = file.write(blocco) == blocco.size();
            if (!scritto) codice = errno;
            blocco.resize(0);  // the room stays for the next block
            return scritto;
        };
        RispostaRichiesta r = eseguiGet(indirizzo, parametri, [&](const char* b, qsizetype n) {
            blocco.append(b, n);
            return blocco.size() < Blocco || scriviBlocco();
        });
        if (r.riuscita() && (r.statoHttp != 200 || r.byteRicevuti == 0)) {
            // A 204, an empty 200 or any other 2xx answer has nothing to put in the file.
            r.esito = EsitoRichiesta::SenzaContenuto;
            r.descrizione = QStringLiteral("Risposta %1 senza contenuto da salvare").arg(r.statoHttp);
        }
        if (!r.riuscita()) {
            if (r.esito == EsitoRichiesta::ErroreFile) r.codiceFile = codice;
            file.cancelWriting();
            return r;
        }
        // The last block, then flush() before commit(): a short write must fail the download.
        bool scritto = scriviBlocco();
        if (scritto) {
            errno = 0;
            scritto = file.flush() && file.error() == QFileDevice::NoError;
            if (!scritto) codice = errno;
        }
        if (scritto) {
            errno = 0;
            scritto = file.commit();
            if (!scritto) codice = errno;
        }
        if (!scritto) {
            file.cancelWriting();
            r.esito = EsitoRichiesta::ErroreFile;
            r.codiceFile = codice;
            r.descrizione = file.errorString();
        }
        return r;
    });
}

bool ScaricaFile(const QString& indirizzo, const QString& percorsoFile)
{
    return ScaricaFile(indirizzo, percorsoFile, ParametriRichiesta{});
}

bool ScaricaFile(const QString& indirizzo, const QString& percorsoFile, const ParametriRichiesta& parametri,
                 RispostaRichiesta* risposta)
{
    const QUrl url(indirizzo, QUrl::StrictMode);
    RispostaRichiesta r = richiestaGetInFile(url, percorsoFile, parametri);
    const bool riuscita = r.riuscita();
    if (risposta) *risposta = std::move(r);
    return riuscita;
}
