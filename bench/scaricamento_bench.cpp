// Downloads of 200 MiB from a local TLS server on 127.0.0.1, all timed alike: inside
// this process, one download per run, against the same server. The request helper into
// a file and into memory, each with its yardstick:
// - into a file: LibcurlInFile, libcurl's easy interface driven plainly, the body
//   written to a file through stdio as curl's command-line tool writes it (one fwrite
//   per piece libcurl hands over, into a FILE* opened "wb"); LibcurlScartato, the same
//   transfer with the body thrown away, is the floor of any download;
// - into memory: CopiaInMemoriaNuova, the same bytes copied into a fresh buffer of the
//   same size, reserved as the helper reserves it. The helper cannot beat the cost of
//   filling fresh memory.
//
// The server is plain OpenSSL on a thread of its own, one thread per connection, so
// that it serves as fast as it can and never waits on the client's event loop.
//
// Run them pinned to the same processors, repeated, the repetitions of all of them
// interleaved at random (so that a busy spell of the machine does not fall on one
// alone), and read the medians and their spread (the quartiles, the extremes):
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target scaricamento_bench
//   taskset -c 2,3 build-bench/bin/scaricamento_bench --benchmark_repetitions=21
//       --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true                      (one line)
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// One GET of the server's file by libcurl's easy interface, as a plain program would
// drive it: HTTP/1.1, the server's certificate trusted, every piece handed to `scrivi`.
bool scaricaConLibcurl(curl_write_callback scrivi, void* dati, std::string& errore)
{
    CURL* c = curl_easy_init();
    const QByteArray url = server->indirizzo().toUtf8();
    curl_blob ca{const_cast<char*>(server->pem().constData()), static_cast<size_t>(server->pem().size()),
                 CURL_BLOB_COPY};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, scrivi);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, dati);
    const CURLcode esito = curl_easy_perform(c);
    curl_off_t ricevuti = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &ricevuti);
    curl_easy_cleanup(c);
    if (esito != CURLE_OK) errore = curl_easy_strerror(esito);
    else if (ricevuti != Byte) errore = "short body: " + std::to_string(ricevuti);
    return errore.empty();
}

void LibcurlInFile(benchmark::State& stato)
{
    const QByteArray file = cartella->filePath(QStringLiteral("libcurl.bin")).toLocal8Bit();
    for (auto _ : stato) {
        std::FILE* f = std::fopen(file.constData(), "wb");
        std::string errore;
        const bool ok = f && scaricaConLibcurl(
                                 +[](char* p, size_t, size_t n, void* d) { return std::fwrite(p, 1, n, static_cast<std::FILE*>(d)); },
                                 f, errore);
        if (f && std::fclose(f) != 0 && errore.empty()) errore = "fclose";
        if (!f) errore = "fopen";
        if (!ok || !errore.empty()) stato.SkipWithError(errore.c_str());
    }
    stato.SetBytesProcessed(stato.iterations() * Byte);
}

void LibcurlScartato(benchmark::State& stato)
{
    for (auto _ : stato) {
        std::string errore;
        if (!scaricaConLibcurl(+[](char*, size_t, size_t n, void*) { return n; }, nullptr, errore))
            stato.SkipWithError(errore.c_str());
    }
    stato.SetBytesProcessed(stato.iterations() * Byte);
}

// The spread of the repetitions besides their median: the quartiles and the extremes.
double quantile(const std::vector<double>& v, double q)
{
    std::vector<double> o = v;
    std::sort(o.begin(), o.end());
    const double pos = q * static_cast<double>(o.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    return i + 1 < o.size() ? o[i] + (pos - static_cast<double>(i)) * (o[i + 1] - o[i]) : o[i];
}

void statistiche(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return quantile(v, 0); });
    b->ComputeStatistics("q1", [](const std::vector<double>& v) { return quantile(v, 0.25); });
    b->ComputeStatistics("q3", [](const std::vector<double>& v) { return quantile(v, 0.75); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return quantile(v, 1); });
}

}  // namespace

BENCHMARK(LibcurlInFile)->Apply(statistiche);
BENCHMARK(AiutoInFile)->Apply(statistiche);
BENCHMARK(LibcurlScartato)->Apply(statistiche);
BENCHMARK(CopiaInMemoriaNuova)->Apply(statistiche);
BENCHMARK(AiutoInMemoria)->Apply(statistiche);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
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
