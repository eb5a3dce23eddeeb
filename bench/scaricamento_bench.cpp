// Downloads of 200 MiB from a local TLS server on 127.0.0.1, all timed alike: inside
// this process, one download per run, against the same server. The request helper into
// a file and into memory, each with its yardstick:
// - into a file: LibcurlInFile, libcurl's easy interface driven plainly, the body
//   written to a file through stdio as curl's command-line tool writes it (one fwrite
//   per piece libcurl hands over, into a FILE* opened "wb"), twice: /fdatasync flushes
//   the file and waits for its data on the disk before the time stops, as the helper's
//   road does (QSaveFile syncs the file before it replaces the target, always),
//   and /senza_sync stops at fclose, the reference of a download left to the page
//   cache; LibcurlScartato, the same transfer with the body thrown away, is the floor of
//   any download;
// - into memory: CopiaInMemoriaNuova, the same bytes copied into a fresh buffer of the
//   same size, reserved as the helper reserves it. The helper cannot beat the cost of
//   filling fresh memory.
//
// The server is the tests' plain OpenSSL one (support/server_tls_filo.h) on a thread of
// its own, so that it serves as fast as it can and never waits on the client's event
// loop; the downloads come one after the other, as it serves them.
//
// Every run into a file writes a file of its own, of a name no run used before, removed
// after the run with the time stopped: no run writes over the blocks of an earlier one,
// nor pays for freeing them, whatever order the runs come in.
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

#include <openssl/ssl.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/scaricamento.h"
#include "support/server_tls_filo.h"

namespace {

constexpr int64_t Byte = int64_t{200} * 1024 * 1024;

// Answers a GET with 200, Content-Length and Byte bytes.
void serviDati(SSL* ssl)
{
    static const std::string blocco(1 << 20, 'q');
    leggiRichiesta(ssl);
    const std::string testa = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                              std::to_string(Byte) + "\r\nConnection: close\r\n\r\n";
    bool ok = SSL_write(ssl, testa.data(), static_cast<int>(testa.size())) > 0;
    for (int64_t inviati = 0; ok && inviati < Byte;) {
        const int n = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(blocco.size()), Byte - inviati));
        ok = SSL_write(ssl, blocco.data(), n) == n;
        inviati += n;
    }
}

// The local TLS server, as the tests run it.
class ServerVeloce {
public:
    QString indirizzo() const { return QStringLiteral("https://127.0.0.1:%1/dati.bin").arg(tls_.porta()); }
    const QByteArray& pem() const { return pem_; }

private:
    ServerTlsFilo tls_{TLS1_2_VERSION, 0, &serviDati};
    QByteArray pem_ = tls_.pem();
};

ServerVeloce* server = nullptr;
QTemporaryDir* cartella = nullptr;

ParametriRichiesta parametri()
{
    ParametriRichiesta p;
    p.certificatiFidati = {QSslCertificate(server->pem(), QSsl::Pem)};
    return p;
}

// A name in the folder that no run has used: "aiuto-17.bin".
QString fileNuovo(const char* prefisso)
{
    static int contatore = 0;
    return cartella->filePath(QStringLiteral("%1-%2.bin").arg(QString::fromLatin1(prefisso)).arg(++contatore));
}

// Removes the run's file with the time stopped (a failed run's time is not reported).
void rimuoviFuoriTempo(benchmark::State& stato, const QString& file)
{
    if (stato.error_occurred()) {
        QFile::remove(file);
        return;
    }
    stato.PauseTiming();
    QFile::remove(file);
    stato.ResumeTiming();
}

// The helper's road into a file, which always syncs the file before it replaces the target.
void AiutoInFile(benchmark::State& stato)
{
    for (auto _ : stato) {
        const QString file = fileNuovo("aiuto");
        const RispostaRichiesta r = richiestaGetInFile(QUrl(server->indirizzo()), file, parametri());
        if (!r.riuscita() || r.byteRicevuti != Byte) stato.SkipWithError(qPrintable(r.descrizione));
        rimuoviFuoriTempo(stato, file);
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

// `sincronizza`: fflush and fdatasync after the transfer, inside the time.
void LibcurlInFile(benchmark::State& stato, bool sincronizza)
{
    for (auto _ : stato) {
        const QString file = fileNuovo("libcurl");
        std::FILE* f = std::fopen(file.toLocal8Bit().constData(), "wb");
        std::string errore;
        const bool ok = f && scaricaConLibcurl(
                                 +[](char* p, size_t, size_t n, void* d) { return std::fwrite(p, 1, n, static_cast<std::FILE*>(d)); },
                                 f, errore);
        if (ok && sincronizza && (std::fflush(f) != 0 || ::fdatasync(::fileno(f)) != 0)) errore = "fdatasync";
        if (f && std::fclose(f) != 0 && errore.empty()) errore = "fclose";
        if (!f) errore = "fopen";
        if (!ok || !errore.empty()) stato.SkipWithError(errore.c_str());
        rimuoviFuoriTempo(stato, file);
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

BENCHMARK_CAPTURE(LibcurlInFile, fdatasync, true)->Apply(statistiche);
BENCHMARK_CAPTURE(LibcurlInFile, senza_sync, false)->Apply(statistiche);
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
