// Downloads of 200 MiB from a local TLS server on 127.0.0.1: the request helper into a
// file and into memory, and, in the same run, the curl command-line tool fetching the
// same into a file and into /dev/null (skipped when curl is not installed). Each figure
// has its yardstick:
// - into a file: curl into a file (a whole process: its start and handshake count too);
// - into memory: CopiaInMemoriaNuova, the same bytes copied into a fresh buffer of the
//   same size, reserved as the helper reserves it. The helper cannot beat the cost of
//   filling fresh memory; curl to /dev/null never fills any, so it is no yardstick here.
//
// The server is plain OpenSSL on a thread of its own, one thread per connection, so
// that it serves as fast as it can and never waits on the client's event loop.
//
// Each benchmark downloads once per run. Run them pinned to the same processors (curl
// inherits the pinning), repeated, the repetitions of all of them interleaved at random
// (so that a busy spell of the machine does not fall on one alone), and read the
// medians and their spread:
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target scaricamento_bench
//   taskset -c 2,3 build-bench/bin/scaricamento_bench --benchmark_repetitions=21
//       --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true                      (one line)
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/scaricamento.h"

namespace {

constexpr int64_t Byte = int64_t{200} * 1024 * 1024;

// The server's key and self-signed certificate for 127.0.0.1, made now.
struct Identita {
    EVP_PKEY* chiave = nullptr;
    X509* certificato = nullptr;
    QByteArray pem;
};

Identita creaIdentita()
{
    Identita id;
    id.chiave = EVP_EC_gen("P-256");
    id.certificato = X509_new();
    X509* x = id.certificato;
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, id.chiave);
    X509_NAME* nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, nome);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (const auto& [nid, valore] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                      std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                      std::pair{NID_subject_key_identifier, "hash"}}) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valore);
        X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
    }
    X509_sign(x, id.chiave, EVP_sha256());
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    char* dati = nullptr;
    const long n = BIO_get_mem_data(b, &dati);
    id.pem = QByteArray(dati, static_cast<qsizetype>(n));
    BIO_free(b);
    return id;
}

// Answers every GET with 200, Content-Length and Byte bytes, over TLS.
class ServerVeloce {
public:
    ServerVeloce()
        : id_(creaIdentita())
    {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, id_.certificato);
        SSL_CTX_use_PrivateKey(ctx_, id_.chiave);
        ascolto_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(ascolto_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ascolto_, 16) != 0)
            throw std::runtime_error("bench server: listen");
        socklen_t l = sizeof a;
        ::getsockname(ascolto_, reinterpret_cast<sockaddr*>(&a), &l);
        porta_ = ntohs(a.sin_port);
        blocco_.assign(1 << 20, 'q');
        filo_ = std::thread([this] { accetta(); });
    }
    ~ServerVeloce()
    {
        fine_ = true;
        ::shutdown(ascolto_, SHUT_RDWR);
        ::close(ascolto_);
        filo_.join();
        SSL_CTX_free(ctx_);
        X509_free(id_.certificato);
        EVP_PKEY_free(id_.chiave);
    }

    QString indirizzo() const { return QStringLiteral("https://127.0.0.1:%1/dati.bin").arg(porta_); }
    const QByteArray& pem() const { return id_.pem; }

private:
    void accetta()
    {
        while (!fine_) {
            const int s = ::accept(ascolto_, nullptr, nullptr);
            if (s < 0) return;
            std::thread([this, s] { servi(s); }).detach();
        }
    }

    void servi(int s)
    {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, s);
        if (SSL_accept(ssl) == 1) {
            std::string richiesta;
            char buf[4096];
            while (richiesta.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(ssl, buf, sizeof buf);
                if (n <= 0) break;
                richiesta.append(buf, static_cast<size_t>(n));
            }
            const std::string testa = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                      std::to_string(Byte) + "\r\nConnection: close\r\n\r\n";
            bool ok = SSL_write(ssl, testa.data(), static_cast<int>(testa.size())) > 0;
            for (int64_t inviati = 0; ok && inviati < Byte;) {
                const int n = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(blocco_.size()), Byte - inviati));
                ok = SSL_write(ssl, blocco_.data(), n) == n;
                inviati += n;
            }
            if (ok) SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(s);
    }

    Identita id_;
    SSL_CTX* ctx_ = nullptr;
    int ascolto_ = -1;
    quint16 porta_ = 0;
    std::string blocco_;
    std::atomic<bool> fine_ = false;
    std::thread filo_;
};

ServerVeloce* server = nullptr;
QTemporaryDir* cartella = nullptr;

ParametriRichiesta parametri()
{
    ParametriRichiesta p;
    p.certificatiFidati = {QSslCertificate(server->pem(), QSsl::Pem)};
    return p;
}

void AiutoInFile(benchmark::State& stato)
{
    const QString file = cartella->filePath(QStringLiteral("aiuto.bin"));
    for (auto _ : stato) {
        const RispostaRichiesta r = richiestaGetInFile(QUrl(server->indirizzo()), file, parametri());
        if (!r.riuscita() || r.byteRicevuti != Byte) stato.SkipWithError(qPrintable(r.descrizione));
    }
    stato.SetBytesProcessed(stato.iterations() * Byte);
}

void AiutoInMemoria(benchmark::State& stato)
{
    for (auto _ : stato) {
        const RispostaRichiesta r = richiestaGet(QUrl(server->indirizzo()), parametri());
        if (!r.riuscita() || r.corpo.size() != Byte) stato.SkipWithError(qPrintable(r.descrizione));
        benchmark::DoNotOptimize(r.corpo.constData());
    }
    stato.SetBytesProcessed(stato.iterations() * Byte);
}

// The floor of the road into memory: Byte bytes copied, in pieces of the size libcurl
// hands over at most, into a fresh buffer reserved for all of them.
void CopiaInMemoriaNuova(benchmark::State& stato)
{
    const QByteArray pezzo(512 * 1024, 'q');
    for (auto _ : stato) {
        QByteArray corpo;
        corpo.reserve(static_cast<qsizetype>(Byte));
        for (int64_t copiati = 0; copiati < Byte; copiati += pezzo.size()) corpo.append(pezzo);
        benchmark::DoNotOptimize(corpo.constData());
        benchmark::ClobberMemory();
    }
    stato.SetBytesProcessed(stato.iterations() * Byte);
}

void Curl(benchmark::State& stato, const QString& uscita)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        stato.SkipWithError("curl is not installed");
        return;
    }
    const QString ca = cartella->filePath(QStringLiteral("ca.pem"));
    QFile f(ca);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) {
        f.write(server->pem());
        f.close();
    }
    for (auto _ : stato) {
        QProcess p;
        p.start(curl, {QStringLiteral("-sS"), QStringLiteral("--http1.1"), QStringLiteral("--cacert"), ca,
                       QStringLiteral("-o"), uscita, server->indirizzo()});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) stato.SkipWithError(p.readAllStandardError().constData());
    }
    stato.SetBytesProcessed(stato.iterations() * Byte);
}

void CurlInFile(benchmark::State& stato)
{
    Curl(stato, cartella->filePath(QStringLiteral("curl.bin")));
}

void CurlInDevNull(benchmark::State& stato)
{
    Curl(stato, QStringLiteral("/dev/null"));
}

}  // namespace

BENCHMARK(CurlInFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(AiutoInFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CopiaInMemoriaNuova)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(AiutoInMemoria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CurlInDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);  // a client that leaves early ends only its connection
    // The local server only: no proxy of the environment in between.
    for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) qunsetenv(v);
    QTemporaryDir dir;
    cartella = &dir;
    ServerVeloce s;
    server = &s;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
