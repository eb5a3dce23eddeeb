// The request helper and ScaricaFile against a local server on 127.0.0.1.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <curl/curl.h>
#include <openssl/conf.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/file_prova.h"

#include "common/scaricamento.h"
#include "support/proxy_prova.h"
#include "support/server_prova.h"
#include "support/server_tls_filo.h"

namespace {

QByteArray datiProva(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + 3) & 0xff);
    return b;
}

class Scaricamento : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ServerProva server;
    QString bersaglio() const { return dir.filePath(QStringLiteral("file.bin")); }
    QStringList fileCartella() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // An error answer with `stato` at `percorso` is a complete answer on every road: into
    // memory with that status, into a file with the file as it was; it returns the body.
    QByteArray rispostaDiErrore(const QString& percorso, int stato)
    {
        const RispostaRichiesta m = richiestaGet(server.indirizzo(percorso));
        EXPECT_EQ(m.esito, EsitoRichiesta::Completata) << m.descrizione.toStdString();
        EXPECT_EQ(m.statoHttp, stato);
        EXPECT_FALSE(m.riuscita());
        scriviFile(bersaglio(), "vecchio");
        const RispostaRichiesta f = richiestaGetInFile(server.indirizzo(percorso), bersaglio());
        EXPECT_EQ(f.esito, EsitoRichiesta::Completata) << f.descrizione.toStdString();
        EXPECT_EQ(f.statoHttp, stato);
        EXPECT_FALSE(ScaricaFile(server.indirizzo(percorso).toString(), bersaglio()));
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
        return m.corpo;
    }
};

TEST_F(Scaricamento, Risposta200ScriveIByteEsatti)
{
    const QByteArray dati = datiProva(200'000);
    server.pubblica("/file.bin", dati);
    scriviFile(bersaglio(), "vecchio");
    EXPECT_TRUE(ScaricaFile(server.indirizzo("/file.bin").toString(), bersaglio()));
    EXPECT_EQ(contenutoFile(bersaglio()), dati);
    EXPECT_EQ(server.richieste("/file.bin"), 1);
    EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
}

// An answer framed only by the close of the connection is never whole, cut or not: the
// end cannot be told from a cut. A 204 or an empty 200 has nothing to store. On every
// road: into memory as told, into a file with the earlier file whole.
TEST_F(Scaricamento, SenzaInquadramentoOSenzaCorpoNessunFileSostituito)
{
    struct Caso {
        const char* nome;
        std::function<void(ServerProva&)> prepara;
        EsitoRichiesta inMemoria, inFile;
        int stato;
    };
    const QByteArray dati = datiProva(100'000);
    const std::vector<Caso> casi = {
        {"200 fino alla chiusura", [&](ServerProva& s) { s.pubblicaSenzaLunghezza("/x", dati); },
         EsitoRichiesta::ErroreRete, EsitoRichiesta::ErroreRete, 200},
        {"200 fino alla chiusura, tagliata a metà", [&](ServerProva& s) { s.taglia("/x", dati.left(dati.size() / 2)); },
         EsitoRichiesta::ErroreRete, EsitoRichiesta::ErroreRete, 200},
        {"204", [](ServerProva& s) { s.grezza("/x", "HTTP/1.1 204 No Content\r\n\r\n"); },
         EsitoRichiesta::Completata, EsitoRichiesta::SenzaContenuto, 204},
        {"200 vuota", [](ServerProva& s) { s.pubblica("/x", QByteArray()); }, EsitoRichiesta::Completata,
         EsitoRichiesta::SenzaContenuto, 200},
        {"200 vuota a pezzi", [](ServerProva& s) { s.pubblicaAPezzi("/x", QByteArray()); },
         EsitoRichiesta::Completata, EsitoRichiesta::SenzaContenuto, 200},
        {"203 con corpo", [](ServerProva& s) { s.pubblica("/x", "abc", 203); }, EsitoRichiesta::Completata,
         EsitoRichiesta::SenzaContenuto, 203},
    };
    for (ServerProva::Protocollo protocollo : {ServerProva::Protocollo::Http, ServerProva::Protocollo::Https}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (protocollo == ServerProva::Protocollo::Https ? " https" : " http"));
            ServerProva s(protocollo);
            c.prepara(s);
            ParametriRichiesta p;
            if (protocollo == ServerProva::Protocollo::Https) p.certificatiFidati = {s.certificato()};
            const RispostaRichiesta m = richiestaGet(s.indirizzo("/x"), p);
            EXPECT_EQ(m.esito, c.inMemoria) << m.descrizione.toStdString();
            if (m.esito == EsitoRichiesta::Completata) {
                EXPECT_EQ(m.statoHttp, c.stato);
            }
            scriviFile(bersaglio(), "vecchio");
            const RispostaRichiesta f = richiestaGetInFile(s.indirizzo("/x"), bersaglio(), p);
            EXPECT_EQ(f.esito, c.inFile) << f.descrizione.toStdString();
            EXPECT_FALSE(f.riuscita());
            EXPECT_FALSE(ScaricaFile(s.indirizzo("/x").toString(), bersaglio(), p));
            EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
            EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
        }
    }
}

// An error answer framed by the close keeps its status and body, as any error answer.
TEST_F(Scaricamento, RispostaDiErroreFinoAllaChiusuraEUnaRisposta)
{
    server.grezza("/x", "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\nerrore 404");
    EXPECT_EQ(rispostaDiErrore("/x", 404), "errore 404");
}

// Chunks of any size are read whole, into memory and into a file: a long answer made
// of small chunks is an answer like any other.
TEST_F(Scaricamento, PezziPiccoliDiQualsiasiNumero)
{
    struct Caso {
        const char* nome;
        int byte;
        int perPezzo;
    };
    const Caso casi[] = {{"1 MiB a pezzi di 1 byte", 1 << 20, 1}, {"50 MB a pezzi di 1000 byte", 50'000'000, 1000}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QByteArray dati = datiProva(c.byte);
        server.pubblicaAPezzi("/x", dati, 200, c.perPezzo);
        const RispostaRichiesta m = richiestaGet(server.indirizzo("/x"));
        EXPECT_TRUE(m.riuscita()) << m.descrizione.toStdString();
        EXPECT_TRUE(m.corpo == dati);
        scriviFile(bersaglio(), "vecchio");
        const RispostaRichiesta f = richiestaGetInFile(server.indirizzo("/x"), bersaglio());
        EXPECT_TRUE(f.riuscita()) << f.descrizione.toStdString();
        EXPECT_EQ(f.byteRicevuti, c.byte);
        EXPECT_TRUE(contenutoFile(bersaglio()) == dati);
    }
}

// A trailer that never ends takes neither the memory nor the time: the request fails
// once the answer's header lines pass their budget, well within the deadline, into
// memory and into a file alike, after the server could send only a bounded amount.
TEST_F(Scaricamento, CodaSenzaFineFallisceConMemoriaETempoLimitati)
{
    server.codaInfinita("/x");
    ParametriRichiesta p;
    p.limiteByte = 10'000'000;
    p.scadenzaMs = 3000;
    for (bool inFile : {false, true}) {
        SCOPED_TRACE(inFile ? "in un file" : "in memoria");
        scriviFile(bersaglio(), "vecchio");
        const qint64 giaInviati = server.byteInviati();
        QElapsedTimer tempo;
        tempo.start();
        const RispostaRichiesta r = inFile ? richiestaGetInFile(server.indirizzo("/x"), bersaglio(), p)
                                           : richiestaGet(server.indirizzo("/x"), p);
        EXPECT_LT(tempo.elapsed(), p.scadenzaMs + 1000);
        EXPECT_EQ(r.esito, EsitoRichiesta::ErroreRete) << r.descrizione.toStdString();
        EXPECT_TRUE(r.corpo.isEmpty());
        EXPECT_LT(server.byteInviati() - giaInviati, 16 << 20);
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
    }
}

// Accepts connections and never sends nor reads a byte: a server or a proxy gone silent.
class ServerMuto {
public:
    ServerMuto()
    {
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) s->setParent(&server_);
        });
        if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("listen");
    }
    quint16 porta() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

// A silent server or proxy fails at the connection time-out (a TLS handshake or a
// proxy's tunnel never answered) or at the low-speed limit (no answer to the request,
// a body that stops half-way), long before the deadline.
TEST(ScaricamentoSilenzioso, FallisceAiLimitiNonAllaScadenza)
{
    VariabiliProxy pulite;
    ServerMuto muto;
    ServerProva server;
    server.blocca("/senza-risposta");
    server.ferma("/fermo", datiProva(100'000), 1'000'000);
    ParametriRichiesta p;
    p.attesaConnessioneMs = 1000;
    p.attesaDatiS = 2;
    ASSERT_EQ(p.scadenzaMs, 300'000);
    struct Caso {
        const char* nome;
        QUrl indirizzo;
        QByteArray proxy;  // https_proxy
        int daMs, aMs;     // when the request must end
    };
    const QUrl remoto(QStringLiteral("https://prova.test:%1/x").arg(server.porta()));
    const std::vector<Caso> casi = {
        {"stretta di mano TLS mai risposta", QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(muto.porta())), {}, 1000,
         3000},
        {"proxy muto", remoto, QStringLiteral("http://127.0.0.1:%1").arg(muto.porta()).toUtf8(), 1000, 3000},
        {"richiesta mai risposta", server.indirizzo("/senza-risposta"), {}, 2000, 5000},
        {"corpo fermo a metà", server.indirizzo("/fermo"), {}, 2000, 10'000},
    };
    QTemporaryDir dir;
    const QString bersaglio = dir.filePath("file.bin");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.proxy.isEmpty())
            qunsetenv("https_proxy");
        else
            qputenv("https_proxy", c.proxy);
        scriviFile(bersaglio, "vecchio");
        QElapsedTimer tempo;
        tempo.start();
        const RispostaRichiesta r = richiestaGetInFile(c.indirizzo, bersaglio, p);
        EXPECT_GE(tempo.elapsed(), c.daMs);
        EXPECT_LT(tempo.elapsed(), c.aMs);
        EXPECT_EQ(r.esito, EsitoRichiesta::Scaduta) << r.descrizione.toStdString();
        EXPECT_EQ(contenutoFile(bersaglio), "vecchio");
        tempo.restart();
        const RispostaRichiesta m = richiestaGet(c.indirizzo, p);
        EXPECT_LT(tempo.elapsed(), c.aMs);
        EXPECT_EQ(m.esito, EsitoRichiesta::Scaduta) << m.descrizione.toStdString();
        EXPECT_TRUE(m.corpo.isEmpty());
    }
}

// With the program's own limits: a server that never completes the TLS handshake holds
// the request 15 seconds, not the 300 of the deadline.
TEST(ScaricamentoSilenzioso, ConILimitiDelProgramma)
{
    ServerMuto muto;
    QElapsedTimer tempo;
    tempo.start();
    const RispostaRichiesta r = richiestaGet(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(muto.porta())));
    EXPECT_GE(tempo.elapsed(), 15'000);
    EXPECT_LT(tempo.elapsed(), 20'000);
    EXPECT_EQ(r.esito, EsitoRichiesta::Scaduta) << r.descrizione.toStdString();
}

// A name lookup that never answers: the system's resolver asks a DNS server that takes
// the question and keeps silent. The request must end at its deadline, or at the
// connection time-out (which covers the lookup), whichever comes first, and not when
// the resolver gives up. Each case runs in a child process of its own, in a mount and
// network namespace of its own: /etc/resolv.conf, /etc/hosts and /etc/nsswitch.conf
// are replaced there by files naming the silent server on the child's own 127.0.0.1
// (the host's files and network are never touched). Needs root (unshare).
struct CasoRisoluzione {
    const char* nome;
    int scadenzaMs;         // 0: the program's own
    int connessioneMs;      // 0: the program's own
    int daMs, aMs;          // when the request must end
};

// The line the child prints: "RISOLUZIONE|<esito>|<ms>|<domanda arrivata 0/1>|<descrizione>".
constexpr const char* Figlio = "RISOLUZIONE|";

// How long the resolver of the child keeps silent before giving up (glibc's longest).
constexpr int SilenzioResolverMs = 30'000;

// Starts one case in a child; the QProcess is owned by the caller.
std::unique_ptr<QProcess> risoluzioneInUnFiglio(const CasoRisoluzione& c)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QV_FIGLIO_SCADENZA_MS"), QString::number(c.scadenzaMs));
    ambiente.insert(QStringLiteral("QV_FIGLIO_CONNESSIONE_MS"), QString::number(c.connessioneMs));
    p->setProcessEnvironment(ambiente);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments({QStringLiteral("--gtest_filter=RisoluzioneMutaFiglio.DISABLED_Richiesta"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
    p->start();
    return p;
}

TEST(ScaricamentoRisoluzioneMuta, FiniscePrimaCheIlResolverRinunci)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the child replaces /etc/resolv.conf in a namespace of its own";
    const std::vector<CasoRisoluzione> casi = {
        {"scadenza di 3 s", 3000, 0, 3000, 4500},
        {"attesa di connessione di 2 s", 0, 2000, 2000, 3500},
        {"limiti del programma (15 s)", 0, 0, 15'000, 16'500},
    };
    // All at once: each waits on its own silent server.
    std::vector<std::unique_ptr<QProcess>> figli;
    for (const CasoRisoluzione& c : casi) figli.push_back(risoluzioneInUnFiglio(c));
    // The wait is bounded well before the resolver gives up: a child still running then
    // is held by the lookup.
    constexpr int AttesaMassimaMs = 25'000;
    static_assert(AttesaMassimaMs < SilenzioResolverMs);
    QElapsedTimer tempo;
    tempo.start();
    QEventLoop ciclo;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, &ciclo, [&] {
        bool tutti = true;
        for (const auto& f : figli) tutti = tutti && f->state() == QProcess::NotRunning;
        if (tutti || tempo.elapsed() > AttesaMassimaMs) ciclo.quit();
    });
    sonda.start(50);
    ciclo.exec();
    for (size_t i = 0; i < casi.size(); ++i) {
        const CasoRisoluzione& c = casi[i];
        QProcess& f = *figli[i];
        SCOPED_TRACE(c.nome);
        if (f.state() != QProcess::NotRunning) {
            f.kill();
            f.waitForFinished();
            ADD_FAILURE() << "the request was still running after " << AttesaMassimaMs
                          << " ms (deadline " << c.scadenzaMs << " ms, connection time-out " << c.connessioneMs
                          << " ms): the lookup holds it";
            continue;
        }
        const QString uscita = QString::fromLocal8Bit(f.readAll());
        if (f.exitCode() == 77) GTEST_SKIP() << uscita.toStdString();
        const qsizetype i0 = uscita.indexOf(QLatin1String(Figlio));
        ASSERT_GE(i0, 0) << uscita.toStdString();
        const QStringList parti = uscita.mid(i0).section(u'\n', 0, 0).split(u'|');
        ASSERT_GE(parti.size(), 5) << uscita.toStdString();
        const int esito = parti[1].toInt(), ms = parti[2].toInt();
        EXPECT_EQ(esito, static_cast<int>(EsitoRichiesta::Scaduta)) << parti[4].toStdString();
        EXPECT_GE(ms, c.daMs);
        EXPECT_LT(ms, c.aMs);
        // The question did reach the silent server: the lookup was what waited.
        EXPECT_EQ(parti[3], QStringLiteral("1"));
        EXPECT_EQ(f.exitCode(), 0) << uscita.toStdString();
    }
}

// Run only as the child of ScaricamentoRisoluzioneMuta: the namespace, the silent DNS
// server, then one download of a name only that server could answer.
TEST(RisoluzioneMutaFiglio, DISABLED_Richiesta)
{
    const auto nonPermesso = [](const char* passo) {
        std::printf("cannot make the child's namespace (%s: %s)\n", passo, std::strerror(errno));
        std::fflush(stdout);
        std::_Exit(77);
    };
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) nonPermesso("unshare");
    // Nothing mounted here reaches the host's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) nonPermesso("mount private");
    {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
        if (s < 0 || ::ioctl(s, SIOCGIFFLAGS, &ifr) != 0) nonPermesso("lo");
        ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
        if (::ioctl(s, SIOCSIFFLAGS, &ifr) != 0) nonPermesso("lo up");
        ::close(s);
    }
    // The silent server: a UDP socket on port 53 that is never read.
    const int dns = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(53);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(dns, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    QTemporaryDir dir;
    const std::pair<const char*, QByteArray> file[] = {
        {"/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:" + QByteArray::number(SilenzioResolverMs / 1000) +
                                 " attempts:1\n"},
        {"/etc/hosts", "127.0.0.1 localhost\n"},
        {"/etc/nsswitch.conf", "hosts: files dns\n"},
    };
    for (const auto& [sistema, testo] : file) {
        const QString nostro = dir.filePath(QFileInfo(QString::fromLatin1(sistema)).fileName());
        scriviFile(nostro, testo);
        if (::mount(nostro.toLocal8Bit().constData(), sistema, nullptr, MS_BIND, nullptr) != 0) nonPermesso(sistema);
    }

    VariabiliProxy pulite;
    ParametriRichiesta p;
    if (const int s = qEnvironmentVariableIntValue("QV_FIGLIO_SCADENZA_MS"); s > 0) p.scadenzaMs = s;
    if (const int c = qEnvironmentVariableIntValue("QV_FIGLIO_CONNESSIONE_MS"); c > 0) p.attesaConnessioneMs = c;
    const QString bersaglio = dir.filePath("file.bin");
    scriviFile(bersaglio, "vecchio");
    QElapsedTimer tempo;
    tempo.start();
    const RispostaRichiesta r = richiestaGetInFile(QUrl(QStringLiteral("https://nessuna-risposta.test/x")), bersaglio, p);
    const qint64 ms = tempo.elapsed();
    pollfd attesa{dns, POLLIN, 0};
    const bool domanda = ::poll(&attesa, 1, 0) == 1;
    std::printf("%s%d|%lld|%d|%s\n", Figlio, static_cast<int>(r.esito), static_cast<long long>(ms), domanda ? 1 : 0,
                r.descrizione.toLocal8Bit().constData());
    std::fflush(stdout);
    EXPECT_EQ(contenutoFile(bersaglio), "vecchio");
}

// A Content-Length within the cap whose room cannot be had (a cap beyond any memory)
// ends the request, not the program: a failure with nothing kept, and the next request
// goes on as usual.
TEST_F(Scaricamento, PrenotazioneImpossibileEUnFallimento)
{
    server.grezza("/x", "HTTP/1.1 200 OK\r\nContent-Length: 999999999999999999\r\n\r\nabc");
    ParametriRichiesta p;
    p.limiteByte = 1'000'000'000'000'000'000;
    const RispostaRichiesta r = richiestaGet(server.indirizzo("/x"), p);
    EXPECT_EQ(r.esito, EsitoRichiesta::ErroreFile) << r.descrizione.toStdString();
    EXPECT_FALSE(r.riuscita());
    EXPECT_TRUE(r.corpo.isEmpty());
    server.pubblica("/y", "dopo");
    const RispostaRichiesta dopo = richiestaGet(server.indirizzo("/y"), p);
    EXPECT_TRUE(dopo.riuscita()) << dopo.descrizione.toStdString();
    EXPECT_EQ(dopo.corpo, "dopo");
}

// While it lives, the process can map only `margine` bytes more of address space than
// it has mapped now (a machine whose memory is all taken); the limit before comes back
// after.
class MemoriaScarsa {
public:
    explicit MemoriaScarsa(rlim_t margine)
    {
        ::getrlimit(RLIMIT_AS, &prima_);
        rlim_t mappati = 0;
        if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
            char riga[256];
            unsigned long long kib = 0;
            while (std::fgets(riga, sizeof riga, f))
                if (std::sscanf(riga, "VmSize: %llu kB", &kib) == 1) mappati = static_cast<rlim_t>(kib) * 1024;
            std::fclose(f);
        }
        rlimit limite = prima_;
        limite.rlim_cur = mappati + margine;
        attivo_ = mappati > 0 && ::setrlimit(RLIMIT_AS, &limite) == 0;
    }
    ~MemoriaScarsa() { ::setrlimit(RLIMIT_AS, &prima_); }
    bool attivo() const { return attivo_; }

private:
    rlimit prima_{};
    bool attivo_ = false;
};

// The block the body is gathered in on the way to a file is memory like any other: when
// it cannot be had, the download is a failure that says so, with no exception out of it,
// nothing asked of the server and the earlier file whole; the next download goes on.
TEST_F(Scaricamento, BloccoDelFileSenzaMemoriaEUnFallimento)
{
    const QByteArray dati = datiProva(3 << 20);
    server.pubblica("/x", dati);
    scriviFile(bersaglio(), "vecchio");
    std::optional<RispostaRichiesta> r;
    std::string eccezione;
    {
        MemoriaScarsa scarsa(512 * 1024);
        ASSERT_TRUE(scarsa.attivo());
        // Where the allocator still has a free megabyte of its own, no limit shows.
        if (void* prova = std::malloc((1 << 20) + 4096)) {
            std::free(prova);
            GTEST_SKIP() << "the allocator has a free megabyte without mapping more";
        }
        try {
            r = richiestaGetInFile(server.indirizzo("/x"), bersaglio());
        } catch (const std::exception& e) {
            eccezione = e.what();
        } catch (...) {
            eccezione = "?";
        }
    }
    EXPECT_EQ(eccezione, "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->esito, EsitoRichiesta::ErroreFile) << r->descrizione.toStdString();
    EXPECT_TRUE(r->descrizione.startsWith(QStringLiteral("Memoria insufficiente"))) << r->descrizione.toStdString();
    EXPECT_EQ(server.richiesteTotali(), 0);
    EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
    EXPECT_EQ(fileCartella(), QStringList{"file.bin"});

    const RispostaRichiesta dopo = richiestaGetInFile(server.indirizzo("/x"), bersaglio());
    EXPECT_TRUE(dopo.riuscita()) << dopo.descrizione.toStdString();
    EXPECT_TRUE(contenutoFile(bersaglio()) == dati);
}

// Memory that cannot be had while a request is being set up, before anything is sent,
// fails it as any other memory does, and leaves nothing of libcurl's behind (under the
// sanitizers, a leak check right after finds nothing); the next request goes on.
TEST_F(Scaricamento, PreparazioneSenzaMemoriaEUnFallimento)
{
    server.pubblica("/x", "dati");
    ParametriRichiesta p;
    // A name to resolve whose UTF-8 form, made while the request is set up, needs more
    // memory than there is.
    p.risoluzioni = {QString(64 << 20, QLatin1Char('r'))};
    std::optional<RispostaRichiesta> r;
    {
        MemoriaScarsa scarsa(16 << 20);
        ASSERT_TRUE(scarsa.attivo());
        r = richiestaGet(server.indirizzo("/x"), p);
    }
    p.risoluzioni.clear();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->esito, EsitoRichiesta::ErroreFile) << r->descrizione.toStdString();
    EXPECT_TRUE(r->descrizione.startsWith(QStringLiteral("Memoria insufficiente"))) << r->descrizione.toStdString();
    EXPECT_EQ(server.richiesteTotali(), 0);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    const RispostaRichiesta dopo = richiestaGet(server.indirizzo("/x"), p);
    EXPECT_TRUE(dopo.riuscita()) << dopo.descrizione.toStdString();
    EXPECT_EQ(dopo.corpo, "dati");
}

// A size cap of 0 or less allows no byte of body, never any number of them: an answer
// with a body fails as too large (announced or counted, in one piece or in chunks, an
// error answer's too), an answer without one is complete, whatever the framing; the
// same for every such cap, into memory and into a file.
TEST_F(Scaricamento, LimiteZeroONegativoNessunByte)
{
    server.pubblica("/vuota", QByteArray());
    server.pubblicaAPezzi("/vuota-a-pezzi", QByteArray());
    server.grezza("/204", "HTTP/1.1 204 No Content\r\n\r\n");
    server.pubblica("/un-byte", "a");
    server.pubblicaAPezzi("/un-byte-a-pezzi", "a");
    server.pubblicaAPezzi("/grande-a-pezzi", datiProva(1 << 20));
    server.errore("/404", 404);
    struct Caso {
        const char* percorso;
        bool vuota;
    };
    const Caso casi[] = {{"/vuota", true},         {"/vuota-a-pezzi", true},   {"/204", true},
                         {"/un-byte", false},      {"/un-byte-a-pezzi", false}, {"/grande-a-pezzi", false},
                         {"/404", false}};
    for (const int64_t limite : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min()}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.percorso) + " limite " + std::to_string(limite));
            ParametriRichiesta p;
            p.limiteByte = limite;
            const RispostaRichiesta m = richiestaGet(server.indirizzo(c.percorso), p);
            EXPECT_EQ(m.esito, c.vuota ? EsitoRichiesta::Completata : EsitoRichiesta::TroppoGrande)
                << m.descrizione.toStdString();
            EXPECT_TRUE(m.corpo.isEmpty());
            scriviFile(bersaglio(), "vecchio");
            const RispostaRichiesta f = richiestaGetInFile(server.indirizzo(c.percorso), bersaglio(), p);
            EXPECT_EQ(f.esito, c.vuota ? EsitoRichiesta::SenzaContenuto : EsitoRichiesta::TroppoGrande)
                << f.descrizione.toStdString();
            EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
            EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
        }
    }
}

// The largest cap is a cap like any other: answers within it arrive whole on both roads,
// and a Content-Length at or past the largest number a length can hold never passes
// for a size within it (no arithmetic on it overflows).
TEST_F(Scaricamento, LimiteMassimoSenzaTrabocchi)
{
    ParametriRichiesta p;
    p.limiteByte = std::numeric_limits<int64_t>::max();
    const QByteArray dati = datiProva(1 << 20);
    server.pubblica("/intera", dati);
    server.pubblicaAPezzi("/a-pezzi", dati);
    for (const char* percorso : {"/intera", "/a-pezzi"}) {
        SCOPED_TRACE(percorso);
        const RispostaRichiesta m = richiestaGet(server.indirizzo(percorso), p);
        EXPECT_TRUE(m.riuscita()) << m.descrizione.toStdString();
        EXPECT_TRUE(m.corpo == dati);
        const RispostaRichiesta f = richiestaGetInFile(server.indirizzo(percorso), bersaglio(), p);
        EXPECT_TRUE(f.riuscita()) << f.descrizione.toStdString();
        EXPECT_TRUE(contenutoFile(bersaglio()) == dati);
    }
    for (const QByteArray& lunghezza : {QByteArray("9223372036854775807"), QByteArray("9223372036854775808"),
                                       QByteArray("18446744073709551617"), QByteArray("99999999999999999999999")}) {
        SCOPED_TRACE(lunghezza.toStdString());
        server.grezza("/enorme", "HTTP/1.1 200 OK\r\nContent-Length: " + lunghezza + "\r\n\r\nabc");
        const RispostaRichiesta m = richiestaGet(server.indirizzo("/enorme"), p);
        EXPECT_NE(m.esito, EsitoRichiesta::Completata) << m.descrizione.toStdString();
        EXPECT_TRUE(m.corpo.isEmpty());
        scriviFile(bersaglio(), "vecchio");
        const RispostaRichiesta f = richiestaGetInFile(server.indirizzo("/enorme"), bersaglio(), p);
        EXPECT_NE(f.esito, EsitoRichiesta::Completata) << f.descrizione.toStdString();
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
    }
}

// A redirect with two Location headers is refused: neither is followed (joined, they
// would make one address of both).
TEST_F(Scaricamento, RedirectConDueLocationRifiutato)
{
    server.pubblica("/a", "a");
    server.pubblica("/b", "b");
    server.pubblica("/a, /b", "a e b");
    for (const QByteArray& seconda : {QByteArray("/b"), QByteArray("/a")}) {
        SCOPED_TRACE(seconda.toStdString());
        server.grezza("/x", "HTTP/1.1 302 Found\r\nLocation: /a\r\nLocation: " + seconda +
                                "\r\nContent-Length: 0\r\n\r\n");
        const int prima = server.richiesteTotali();
        const RispostaRichiesta m = richiestaGet(server.indirizzo("/x"));
        EXPECT_EQ(m.esito, EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
        EXPECT_TRUE(m.corpo.isEmpty());
        scriviFile(bersaglio(), "vecchio");
        EXPECT_FALSE(ScaricaFile(server.indirizzo("/x").toString(), bersaglio()));
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(server.richiesteTotali(), prima + 2);
    }
}

// Answers "vecchio" over TLS 1.0 or 1.1 only.
class ServerTlsVecchio {
public:
    QString indirizzo() const { return QStringLiteral("https://127.0.0.1:%1/x").arg(tls_.porta()); }
    QSslCertificate certificato() const { return tls_.certificato(); }
    QByteArray pem() const { return tls_.pem(); }

private:
    static void rispondi(SSL* ssl)
    {
        leggiRichiesta(ssl);
        const std::string risposta = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nvecchio";
        SSL_write(ssl, risposta.data(), static_cast<int>(risposta.size()));
    }

    ServerTlsFilo tls_{TLS1_VERSION, TLS1_1_VERSION, &ServerTlsVecchio::rispondi};
};

// An https proxy: TLS (the versions from `minima` to `massima`) in front of the plain
// proxy on `porta` (a ProxyProva), the bytes passed through both ways until either side
// closes.
class ProxyTls {
public:
    ProxyTls(int minima, int massima, quint16 porta)
        : tls_(minima, massima, [porta](SSL* ssl) { inoltra(ssl, porta); })
    {
    }
    // "https://127.0.0.1:<port>"
    QString indirizzo() const { return QStringLiteral("https://127.0.0.1:%1").arg(tls_.porta()); }
    QSslCertificate certificato() const { return tls_.certificato(); }
    QByteArray pem() const { return tls_.pem(); }

private:
    static void inoltra(SSL* ssl, quint16 porta)
    {
        const int d = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(porta);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (d < 0 || ::connect(d, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (d >= 0) ::close(d);
            return;
        }
        char buf[16384];
        for (;;) {
            pollfd pronti[2] = {{SSL_get_fd(ssl), POLLIN, 0}, {d, POLLIN, 0}};
            if (SSL_pending(ssl) == 0 && ::poll(pronti, 2, 10'000) <= 0) break;
            if (SSL_pending(ssl) > 0 || pronti[0].revents != 0) {
                const int n = SSL_read(ssl, buf, sizeof buf);
                if (n <= 0 || ::send(d, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
            }
            if (pronti[1].revents != 0) {
                const ssize_t n = ::recv(d, buf, sizeof buf, 0);
                if (n <= 0 || SSL_write(ssl, buf, static_cast<int>(n)) != n) break;
            }
        }
        ::close(d);
    }

    ServerTlsFilo tls_;
};

// This process's OpenSSL defaults lowered, for the object's lifetime, to allow TLS 1.0
// (security level 0), as an older system's configuration does.
class DefaultTlsPermissivi {
public:
    explicit DefaultTlsPermissivi(const QString& cartella)
    {
        const QString file = cartella + QStringLiteral("/openssl.cnf");
        scriviFile(file, "openssl_conf = prova\n[prova]\nssl_conf = ssl\n[ssl]\nsystem_default = sistema\n"
                         "[sistema]\nMinProtocol = TLSv1\nCipherString = DEFAULT:@SECLEVEL=0\n");
        caricati_ = CONF_modules_load_file(file.toLocal8Bit().constData(), nullptr, 0) == 1;
    }
    // The modules finished, the built-in ones kept (so that they can be loaded again).
    ~DefaultTlsPermissivi() { CONF_modules_unload(0); }
    bool caricati() const { return caricati_; }

private:
    bool caricati_ = false;
};

// TLS 1.0 and 1.1 are refused by the download itself, not only by the system's
// defaults: with defaults that allow them (and a plain libcurl request shows they do),
// a server that speaks nothing newer is a failure.
TEST(ScaricamentoHttps, TlsPrimaDella12Rifiutato)
{
    QTemporaryDir dir;
    DefaultTlsPermissivi permissivi(dir.path());
    ASSERT_TRUE(permissivi.caricati());
    ServerTlsVecchio server;

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* semplice = curl_easy_init();
    const QByteArray url = server.indirizzo().toUtf8(), ca = server.pem();
    curl_blob blob{const_cast<char*>(ca.constData()), static_cast<size_t>(ca.size()), CURL_BLOB_COPY};
    curl_easy_setopt(semplice, CURLOPT_URL, url.constData());
    curl_easy_setopt(semplice, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(semplice, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t n, void*) { return n; });
    const CURLcode permesso = curl_easy_perform(semplice);
    curl_easy_cleanup(semplice);
    if (permesso != CURLE_OK)
        GTEST_SKIP() << "this machine's OpenSSL cannot speak TLS 1.0 or 1.1 at all: " << curl_easy_strerror(permesso);

    ParametriRichiesta p;
    p.certificatiFidati = {server.certificato()};
    const RispostaRichiesta m = richiestaGet(QUrl(server.indirizzo()), p);
    EXPECT_EQ(m.esito, EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
    EXPECT_TRUE(m.corpo.isEmpty());
    const QString bersaglio = dir.filePath("file.bin");
    scriviFile(bersaglio, "prima");
    EXPECT_FALSE(ScaricaFile(server.indirizzo(), bersaglio, p));
    EXPECT_EQ(contenutoFile(bersaglio), "prima");
}

// The link to an https proxy is held to TLS 1.2 or newer too, as the link to the server:
// with defaults that allow TLS 1.0 (a plain libcurl request goes through a proxy that
// speaks nothing newer), the download through such a proxy fails before the proxy is
// asked for anything; through a proxy that speaks TLS 1.2 the same download succeeds.
TEST(ScaricamentoProxy, ProxyHttpsPrimaDella12Rifiutato)
{
    VariabiliProxy pulite;
    QTemporaryDir dir;
    DefaultTlsPermissivi permissivi(dir.path());
    ASSERT_TRUE(permissivi.caricati());
    ServerProva tls(ServerProva::Protocollo::Https, nullptr, "prova.test");
    tls.pubblica("/x", "attraverso");
    ProxyProva proxy;
    const quint16 portaProxy = static_cast<quint16>(QUrl(proxy.indirizzo()).port());
    ProxyTls vecchio(TLS1_VERSION, TLS1_1_VERSION, portaProxy);
    ProxyTls moderno(TLS1_2_VERSION, 0, portaProxy);
    const QString url = QStringLiteral("https://prova.test:%1/x").arg(tls.porta());

    // A plain libcurl request through the old proxy, on a thread of its own while this
    // one serves the test server and the plain proxy.
    CURLcode permesso = CURLE_OK;
    QByteArray corpo;
    {
        QEventLoop attesa;
        std::thread semplice([&] {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            CURL* c = curl_easy_init();
            const QByteArray u = url.toUtf8(), px = vecchio.indirizzo().toUtf8(), ca = tls.certificato().toPem(),
                             caProxy = vecchio.pem();
            curl_blob blob{const_cast<char*>(ca.constData()), static_cast<size_t>(ca.size()), CURL_BLOB_COPY};
            curl_blob blobProxy{const_cast<char*>(caProxy.constData()), static_cast<size_t>(caProxy.size()),
                                CURL_BLOB_COPY};
            curl_easy_setopt(c, CURLOPT_URL, u.constData());
            curl_easy_setopt(c, CURLOPT_PROXY, px.constData());
            curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
            curl_easy_setopt(c, CURLOPT_PROXY_CAINFO_BLOB, &blobProxy);
            curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &corpo);
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* b, size_t, size_t n, void* d) {
                static_cast<QByteArray*>(d)->append(b, static_cast<qsizetype>(n));
                return n;
            });
            permesso = curl_easy_perform(c);
            curl_easy_cleanup(c);
            QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
        });
        attesa.exec();
        semplice.join();
    }
    if (permesso != CURLE_OK)
        GTEST_SKIP() << "this machine's OpenSSL cannot speak TLS 1.0 or 1.1 at all: " << curl_easy_strerror(permesso);
    ASSERT_EQ(corpo, "attraverso");
    ASSERT_EQ(proxy.tunnel().size(), 1);

    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato(), vecchio.certificato(), moderno.certificato()};
    qputenv("https_proxy", moderno.indirizzo().toUtf8());
    const RispostaRichiesta ok = richiestaGet(QUrl(url), p);
    EXPECT_TRUE(ok.riuscita()) << ok.descrizione.toStdString();
    EXPECT_EQ(ok.corpo, "attraverso");
    EXPECT_EQ(proxy.tunnel().size(), 2);

    qputenv("https_proxy", vecchio.indirizzo().toUtf8());
    const RispostaRichiesta m = richiestaGet(QUrl(url), p);
    EXPECT_EQ(m.esito, EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
    EXPECT_TRUE(m.corpo.isEmpty());
    const QString bersaglio = dir.filePath("file.bin");
    scriviFile(bersaglio, "prima");
    EXPECT_FALSE(ScaricaFile(url, bersaglio, p));
    EXPECT_EQ(contenutoFile(bersaglio), "prima");
    // Nothing was asked of the old proxy.
    EXPECT_EQ(proxy.tunnel().size(), 2);
}

// A disk that refuses the bytes (here a file-size limit), in the middle of the body or
// at its last bytes: a file error, the earlier file whole, nothing else left.
TEST_F(Scaricamento, ScritturaRifiutataLasciaIntattoIlFilePrecedente)
{
    struct Caso {
        const char* nome;
        int byte;
    };
    const Caso casi[] = {{"a metà del corpo", 3 << 20}, {"negli ultimi byte", (1 << 20) + (1 << 19) + 1000}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        server.pubblica("/x", datiProva(c.byte));
        scriviFile(bersaglio(), "vecchio");
        struct rlimit prima {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &prima), 0);
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = prima;
        limite.rlim_cur = static_cast<rlim_t>((1 << 20) + (1 << 19));
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        const RispostaRichiesta r = richiestaGetInFile(server.indirizzo("/x"), bersaglio());
        ::setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        EXPECT_EQ(r.esito, EsitoRichiesta::ErroreFile) << r.descrizione.toStdString();
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
    }
}

// Every failure: false, the earlier file whole, nothing else left in the folder.
struct CasoFallimento {
    const char* nome;
    std::function<void(ServerProva&)> prepara;
    ParametriRichiesta parametri;
    EsitoRichiesta esito;
};

TEST_F(Scaricamento, OgniFallimentoLasciaIntattoIlFilePrecedente)
{
    ParametriRichiesta piccolo;
    piccolo.limiteByte = 1000;
    ParametriRichiesta breve;
    breve.scadenzaMs = 200;
    const std::vector<CasoFallimento> casi = {
        {"404", [](ServerProva& s) { s.errore("/x", 404); }, {}, EsitoRichiesta::Completata},
        {"500", [](ServerProva& s) { s.errore("/x", 500); }, {}, EsitoRichiesta::Completata},
        {"corpo troncato", [](ServerProva& s) { s.tronca("/x", datiProva(500), 5000); }, {}, EsitoRichiesta::ErroreRete},
        {"oltre il limite (Content-Length)", [](ServerProva& s) { s.pubblica("/x", datiProva(1001)); }, piccolo,
         EsitoRichiesta::TroppoGrande},
        {"oltre il limite (byte contati)", [](ServerProva& s) { s.pubblicaSenzaLunghezza("/x", datiProva(5000)); },
         piccolo, EsitoRichiesta::TroppoGrande},
        {"server fermo", [](ServerProva& s) { s.blocca("/x"); }, breve, EsitoRichiesta::Scaduta},
        // Bytes keep arriving: only a total deadline ends it.
        {"server lento", [](ServerProva& s) { s.goccia("/x"); }, breve, EsitoRichiesta::Scaduta},
        {"redirect verso http non locale", [](ServerProva& s) { s.reindirizza("/x", "http://192.0.2.1/x"); }, {},
         EsitoRichiesta::IndirizzoRifiutato},
        {"redirect verso ftp", [](ServerProva& s) { s.reindirizza("/x", "ftp://127.0.0.1/x"); }, {},
         EsitoRichiesta::IndirizzoRifiutato},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerProva s;
        c.prepara(s);
        scriviFile(bersaglio(), "vecchio");
        EXPECT_FALSE(ScaricaFile(s.indirizzo("/x").toString(), bersaglio(), c.parametri));
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
        const RispostaRichiesta r = richiestaGetInFile(s.indirizzo("/x"), bersaglio(), c.parametri);
        EXPECT_EQ(r.esito, c.esito) << r.descrizione.toStdString();
        EXPECT_FALSE(r.riuscita());
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
    }
}

// A body that is not sent as it stands (the request asks for identity) is refused,
// into a file and into memory: nothing written, an earlier file whole.
TEST_F(Scaricamento, CorpoCodificatoRifiutato)
{
    const QByteArray dati = datiProva(200'000);
    for (const CodificaOstile& c : codificheOstili(dati)) {
        SCOPED_TRACE(c.nome);
        ServerProva s;
        s.codifica("/x", c.corpo, c.codifica);
        QFile::remove(bersaglio());
        EXPECT_FALSE(ScaricaFile(s.indirizzo("/x").toString(), bersaglio()));
        EXPECT_TRUE(fileCartella().isEmpty());
        scriviFile(bersaglio(), "vecchio");
        const RispostaRichiesta r = richiestaGetInFile(s.indirizzo("/x"), bersaglio());
        EXPECT_EQ(r.esito, EsitoRichiesta::ErroreRete) << r.descrizione.toStdString();
        EXPECT_FALSE(r.riuscita());
        EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
        const RispostaRichiesta m = richiestaGet(s.indirizzo("/x"));
        EXPECT_EQ(m.esito, EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
        EXPECT_FALSE(m.riuscita());
    }
}

// Content-Encoding is a list: identity alone, written once or more, in one header or
// in several, is the body as it stands; any other member refuses the answer.
TEST_F(Scaricamento, CodificaIdentityAccettataAncheInElenco)
{
    using Intestazioni = QList<QPair<QByteArray, QByteArray>>;
    struct Caso {
        const char* nome;
        Intestazioni intestazioni;
        bool accettata;
    };
    const std::vector<Caso> casi = {
        {"Identity", {{"Content-Encoding", "Identity"}}, true},
        {"identity, identity", {{"Content-Encoding", "identity, identity"}}, true},
        {"identity due volte", {{"Content-Encoding", "identity"}, {"Content-Encoding", "IDENTITY"}}, true},
        {"membri vuoti", {{"Content-Encoding", " , identity ,"}}, true},
        {"identity, gzip", {{"Content-Encoding", "identity, gzip"}}, false},
        {"identity e poi gzip", {{"Content-Encoding", "identity"}, {"Content-Encoding", "gzip"}}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        server.imposta("/x", ServerProva::Risposta{200, "abc", ServerProva::Modo::Completa, 0, c.intestazioni});
        scriviFile(bersaglio(), "vecchio");
        EXPECT_EQ(ScaricaFile(server.indirizzo("/x").toString(), bersaglio()), c.accettata);
        EXPECT_EQ(contenutoFile(bersaglio()), c.accettata ? "abc" : "vecchio");
        const RispostaRichiesta m = richiestaGet(server.indirizzo("/x"));
        EXPECT_EQ(m.riuscita(), c.accettata) << m.descrizione.toStdString();
    }
}

// An error answer is complete whatever its encoding (its body is never content): it
// reads as its status, as a plain one does, never as a transfer failure; the file
// stays as it was.
TEST_F(Scaricamento, RispostaDiErroreCodificataEComunqueUnaRisposta)
{
    for (const CodificaOstile& c : codificheOstili(datiProva(20'000))) {
        for (int stato : {404, 500}) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(stato));
            server.codifica("/x", c.corpo, c.codifica, stato);
            rispostaDiErrore("/x", stato);
        }
    }
}

// Every error status the server sends (400 and 418 as well as 404 and 500) is an answer
// with that status: into memory with its body, into a file with the file as it was.
TEST_F(Scaricamento, OgniStatoDiErroreEUnaRisposta)
{
    for (int stato : {400, 401, 403, 404, 405, 409, 410, 418, 429, 451, 500, 501, 503, 599}) {
        SCOPED_TRACE(stato);
        server.errore("/x", stato);
        EXPECT_EQ(rispostaDiErrore("/x", stato), "errore " + QByteArray::number(stato));
    }
}

TEST_F(Scaricamento, FallimentoSenzaFilePrecedenteNonCreaNulla)
{
    server.errore("/x", 404);
    EXPECT_FALSE(ScaricaFile(server.indirizzo("/x").toString(), bersaglio()));
    EXPECT_TRUE(fileCartella().isEmpty());
}

TEST_F(Scaricamento, CartellaInesistenteNessunaRichiesta)
{
    server.pubblica("/x", "abc");
    const RispostaRichiesta r = richiestaGetInFile(server.indirizzo("/x"), dir.filePath("manca/file.bin"));
    EXPECT_EQ(r.esito, EsitoRichiesta::ErroreFile);
    EXPECT_EQ(server.richiesteTotali(), 0);
}

// Into a file the address is judged by the whole rule, the caller's "only https"
// included, before the file is looked at: a plain http address is refused as such
// whatever the target, and nothing is asked or made.
TEST_F(Scaricamento, IndirizzoRifiutatoPrimaDelFile)
{
    server.pubblica("/x", "abc");
    ParametriRichiesta p;
    p.soloHttps = true;
    for (const QString& file : {dir.filePath("manca/file.bin"), bersaglio()}) {
        SCOPED_TRACE(file.toStdString());
        const RispostaRichiesta r = richiestaGetInFile(server.indirizzo("/x"), file, p);
        EXPECT_EQ(r.esito, EsitoRichiesta::IndirizzoRifiutato) << r.descrizione.toStdString();
        EXPECT_EQ(server.richiesteTotali(), 0);
        EXPECT_TRUE(fileCartella().isEmpty());
    }
}

TEST(IndirizzoAmmesso, SoloHttpsOHttpLocale)
{
    struct Caso {
        const char* url;
        bool ammesso;
    };
    const Caso casi[] = {
        {"https://download.quorvantel.example/Quorvantel.exe", true},
        {"https://93.184.216.34/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.5.6.7/x", true},
        {"http://[::1]:81/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST/x", true},
        {"http://download.quorvantel.example/x", false},
        {"http://192.168.1.1/x", false},
        {"http://localhost.example/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"https:///senza-host", false},
        {"/relativo", false},
        {"", false},
    };
    for (const auto& c : casi) EXPECT_EQ(indirizzoAmmesso(QUrl(QString::fromLatin1(c.url))), c.ammesso) << c.url;
}

TEST_F(Scaricamento, IndirizzoNonAmmessoNessunaRichiesta)
{
    scriviFile(bersaglio(), "vecchio");
    EXPECT_FALSE(ScaricaFile(QStringLiteral("http://192.0.2.1/x"), bersaglio()));
    EXPECT_FALSE(ScaricaFile(QStringLiteral("non è un indirizzo"), bersaglio()));
    EXPECT_EQ(richiestaGet(QUrl(QStringLiteral("http://192.0.2.1/x"))).esito, EsitoRichiesta::IndirizzoRifiutato);
    EXPECT_EQ(contenutoFile(bersaglio()), "vecchio");
}

TEST_F(Scaricamento, RedirectLocaliSeguitiFinoACinque)
{
    // /r0 -> /r1 -> ... -> /rN -> /fine
    auto catena = [&](int n) {
        for (int i = 0; i < n; ++i)
            server.reindirizza(QStringLiteral("/r%1").arg(i),
                               server.indirizzo(i + 1 < n ? QStringLiteral("/r%1").arg(i + 1) : QStringLiteral("/fine"))
                                   .toString());
    };
    server.pubblica("/fine", "arrivato");
    catena(5);
    RispostaRichiesta r = richiestaGet(server.indirizzo("/r0"));
    EXPECT_TRUE(r.riuscita()) << r.descrizione.toStdString();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(server.richieste(QStringLiteral("/r%1").arg(i)), 1);
    EXPECT_EQ(r.corpo, "arrivato");
    EXPECT_EQ(r.indirizzoFinale, server.indirizzo("/fine"));

    catena(6);
    r = richiestaGet(server.indirizzo("/r0"));
    EXPECT_EQ(r.esito, EsitoRichiesta::TroppiRedirect);
    EXPECT_FALSE(r.riuscita());
    // The sixth redirect (from /r5) is not followed.
    EXPECT_EQ(server.richieste("/r5"), 1);
    EXPECT_EQ(server.richieste("/fine"), 1);
}

TEST_F(Scaricamento, RedirectRifiutatoNonRaggiungeLaDestinazione)
{
    // The second server would be reachable, but through https only: a redirect to
    // its plain http address on a non-loopback name is refused before any connection.
    ServerProva altro;
    altro.pubblica("/x", "no");
    server.reindirizza("/x", QStringLiteral("http://localhost.example:%1/x").arg(altro.porta()));
    const RispostaRichiesta r = richiestaGet(server.indirizzo("/x"));
    EXPECT_EQ(r.esito, EsitoRichiesta::IndirizzoRifiutato);
    EXPECT_EQ(altro.richiesteTotali(), 0);
}

TEST_F(Scaricamento, RispostaInMemoriaConStatoECorpo)
{
    server.errore("/manca", 404);
    const RispostaRichiesta r = richiestaGet(server.indirizzo("/manca"));
    EXPECT_EQ(r.esito, EsitoRichiesta::Completata);
    EXPECT_EQ(r.statoHttp, 404);
    EXPECT_EQ(r.corpo, "errore 404");
    EXPECT_FALSE(r.riuscita());
}

// A chunked answer cut before its last chunk is never complete, into memory or into a
// file, however the requests meet: several clients at once, hundreds of requests, each
// over a connection that the server closes in the middle of the answer. Between them,
// whole chunked answers stay complete.
TEST(ScaricamentoAPezzi, RispostaTroncataMaiCompleta)
{
    ServerProva server;
    const QByteArray intero = datiProva(3000);
    server.pubblicaAPezzi("/intero", intero);
    server.troncaAPezzi("/troncato", datiProva(1500));
    const QUrl troncato = server.indirizzo("/troncato"), completo = server.indirizzo("/intero");
    QTemporaryDir dir;
    constexpr int Clienti = 4, Richieste = 120;

    struct Conto {
        int troncateComplete = 0;  // cut answers taken as whole
        int fileCambiati = 0;      // target files not as they were
        int interiMancati = 0;     // whole answers not taken as whole
        QStringList esempi;
    };
    std::vector<Conto> conti(Clienti);
    std::vector<std::unique_ptr<QThread>> fili;
    std::atomic<int> finiti = 0;
    QEventLoop attesa;
    for (int c = 0; c < Clienti; ++c) {
        const QString file = dir.filePath(QStringLiteral("c%1.bin").arg(c));
        scriviFile(file, "vecchio");
        fili.emplace_back(QThread::create([&, c, file] {
            Conto& conto = conti[static_cast<size_t>(c)];
            for (int i = 0; i < Richieste; ++i) {
                if (i % 10 == 9) {
                    const RispostaRichiesta r = richiestaGet(completo);
                    if (!r.riuscita() || r.corpo != intero) {
                        ++conto.interiMancati;
                        conto.esempi << QStringLiteral("intera: %1 byte, %2").arg(r.corpo.size()).arg(r.descrizione);
                    }
                    continue;
                }
                const RispostaRichiesta r =
                    i % 2 == 0 ? richiestaGet(troncato) : richiestaGetInFile(troncato, file);
                if (r.esito != EsitoRichiesta::ErroreRete || r.riuscita()) {
                    ++conto.troncateComplete;
                    conto.esempi << QStringLiteral("esito %1, stato %2, %3 byte: %4")
                                        .arg(static_cast<int>(r.esito))
                                        .arg(r.statoHttp)
                                        .arg(r.byteRicevuti)
                                        .arg(r.descrizione);
                }
                if (contenutoFile(file) != "vecchio") {
                    ++conto.fileCambiati;
                    scriviFile(file, "vecchio");
                }
            }
            if (++finiti == Clienti) QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
        }));
    }
    for (auto& f : fili) f->start();
    attesa.exec();
    for (auto& f : fili) f->wait();

    for (int c = 0; c < Clienti; ++c) {
        SCOPED_TRACE("cliente " + std::to_string(c));
        const Conto& conto = conti[static_cast<size_t>(c)];
        EXPECT_EQ(conto.troncateComplete, 0) << conto.esempi.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(conto.fileCambiati, 0);
        EXPECT_EQ(conto.interiMancati, 0) << conto.esempi.join(QStringLiteral("; ")).toStdString();
    }
    // Each request reached the server once: none was sent again after the cut.
    EXPECT_EQ(server.richieste("/troncato"), Clienti * Richieste * 9 / 10);
    EXPECT_EQ(server.richieste("/intero"), Clienti * Richieste / 10);
}

// A chunked answer, whole or cut, with a status of success or of error, on every road:
// whole is complete with its status and bytes; cut is a transfer failure, the file as
// it was.
TEST_F(Scaricamento, RispostaAPezziInteraOTroncata)
{
    const QByteArray dati = datiProva(2600);  // six chunks, the last one short
    for (int stato : {200, 404, 500}) {
        for (bool intera : {true, false}) {
            SCOPED_TRACE(std::to_string(stato) + (intera ? " intera" : " troncata"));
            if (intera)
                server.pubblicaAPezzi("/x", dati, stato);
            else
                server.troncaAPezzi("/x", dati, stato);
            const bool riuscita = intera && stato == 200;
            const RispostaRichiesta m = richiestaGet(server.indirizzo("/x"));
            EXPECT_EQ(m.esito, intera ? EsitoRichiesta::Completata : EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
            EXPECT_EQ(m.riuscita(), riuscita);
            if (intera) {
                EXPECT_EQ(m.corpo, dati);
                EXPECT_EQ(m.statoHttp, stato);
            } else {
                // A failed request keeps no part of the body.
                EXPECT_TRUE(m.corpo.isEmpty());
            }
            scriviFile(bersaglio(), "vecchio");
            const RispostaRichiesta f = richiestaGetInFile(server.indirizzo("/x"), bersaglio());
            EXPECT_EQ(f.esito, m.esito) << f.descrizione.toStdString();
            EXPECT_EQ(contenutoFile(bersaglio()), riuscita ? dati : QByteArray("vecchio"));
            scriviFile(bersaglio(), "vecchio");
            EXPECT_EQ(ScaricaFile(server.indirizzo("/x").toString(), bersaglio()), riuscita);
            EXPECT_EQ(contenutoFile(bersaglio()), riuscita ? dati : QByteArray("vecchio"));
            EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
        }
    }
}

// Answers written byte by byte: what HTTP/1.1 allows is read as the body it frames;
// a malformed or unfinished answer, or one framed only by the close, is a transfer
// failure and leaves the file as it was.
TEST_F(Scaricamento, RisposteScritteAMano)
{
    struct Caso {
        const char* nome;
        QByteArray risposta;
        std::optional<QByteArray> corpo;  // empty: a transfer failure
    };
    const std::vector<Caso> casi = {
        {"pezzi con estensioni e coda", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n"
                                        "A\r\n0123456789\r\n0\r\nX-Fine: 1\r\n\r\n", "abc0123456789"},
        {"100 Continue prima della risposta", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc",
         "abc"},
        {"righe finite da LF", "HTTP/1.1 200 OK\nContent-Length: 3\n\nabc", "abc"},
        {"Content-Length ripetuto uguale", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc",
         "abc"},
        {"fino alla chiusura", "HTTP/1.1 200 OK\r\n\r\nabc", std::nullopt},
        {"204 senza corpo", "HTTP/1.1 204 No Content\r\n\r\n", ""},
        {"chiusa dopo l'ultimo pezzo, prima della riga vuota",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n", std::nullopt},
        {"chiusa dentro un pezzo", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\nabc", std::nullopt},
        {"dimensione non esadecimale", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
         std::nullopt},
        {"pezzo più lungo del dichiarato", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
         std::nullopt},
        {"gzip, chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         std::nullopt},
        {"due Content-Length diversi", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         std::nullopt},
        {"Content-Length non numerico", "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\nabc", std::nullopt},
        {"chiusa nelle intestazioni", "HTTP/1.1 200 OK\r\nContent-Le", std::nullopt},
        {"nessuna risposta", "", std::nullopt},
        {"non HTTP", "CIAO\r\n\r\nabc", std::nullopt},
        {"101 cambio di protocollo", "HTTP/1.1 101 Switching Protocols\r\n\r\nabc", std::nullopt},
        {"intestazione senza due punti", "HTTP/1.1 200 OK\r\nContent-Length 3\r\n\r\nabc", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        server.grezza("/x", c.risposta);
        const RispostaRichiesta m = richiestaGet(server.indirizzo("/x"));
        EXPECT_EQ(m.esito, c.corpo ? EsitoRichiesta::Completata : EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
        if (c.corpo) {
            EXPECT_EQ(m.corpo, *c.corpo);
        }
        // Only a body replaces the file.
        const bool sostituito = c.corpo && !c.corpo->isEmpty();
        scriviFile(bersaglio(), "vecchio");
        EXPECT_EQ(ScaricaFile(server.indirizzo("/x").toString(), bersaglio()), sostituito);
        EXPECT_EQ(contenutoFile(bersaglio()), sostituito ? *c.corpo : QByteArray("vecchio"));
        EXPECT_EQ(fileCartella(), QStringList{"file.bin"});
    }
}

TEST(ScaricamentoHttps, CertificatoFidatoSoloSeIndicato)
{
    ServerProva tls(ServerProva::Protocollo::Https);
    tls.pubblica("/pagina", "sicuro");
    ParametriRichiesta fidato;
    fidato.certificatiFidati = {tls.certificato()};
    const RispostaRichiesta ok = richiestaGet(tls.indirizzo("/pagina"), fidato);
    EXPECT_TRUE(ok.riuscita()) << ok.descrizione.toStdString();
    EXPECT_EQ(ok.corpo, "sicuro");

    // Without trusting it the certificate error ends the request: never ignored.
    const RispostaRichiesta no = richiestaGet(tls.indirizzo("/pagina"));
    EXPECT_EQ(no.esito, EsitoRichiesta::ErroreRete);
    EXPECT_TRUE(no.corpo.isEmpty());
}

// A trusted certificate made for another host is refused all the same: the name the
// address gives must be the certificate's.
TEST(ScaricamentoHttps, CertificatoDiUnAltroHostRifiutato)
{
    ServerProva tls(ServerProva::Protocollo::Https, nullptr, "altro.example");
    tls.pubblica("/pagina", "sicuro");
    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato()};
    const RispostaRichiesta m = richiestaGet(tls.indirizzo("/pagina"), p);
    EXPECT_EQ(m.esito, EsitoRichiesta::ErroreRete) << m.descrizione.toStdString();
    EXPECT_TRUE(m.corpo.isEmpty());

    QTemporaryDir dir;
    const QString bersaglio = dir.filePath("file.bin");
    scriviFile(bersaglio, "vecchio");
    const RispostaRichiesta f = richiestaGetInFile(tls.indirizzo("/pagina"), bersaglio, p);
    EXPECT_EQ(f.esito, EsitoRichiesta::ErroreRete) << f.descrizione.toStdString();
    EXPECT_EQ(contenutoFile(bersaglio), "vecchio");
}

TEST(ScaricamentoHttps, RedirectDaHttpsAHttpLocale)
{
    // The same rule for every hop: a loopback http target is allowed.
    ServerProva tls(ServerProva::Protocollo::Https);
    ServerProva chiaro;
    chiaro.pubblica("/dati", "ok");
    tls.reindirizza("/vai", chiaro.indirizzo("/dati").toString());
    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato()};
    const RispostaRichiesta r = richiestaGet(tls.indirizzo("/vai"), p);
    EXPECT_TRUE(r.riuscita()) << r.descrizione.toStdString();
    EXPECT_EQ(r.corpo, "ok");
}

// A road that allows redirects to https only refuses one to plain http, loopback too,
// before any connection there.
TEST(ScaricamentoHttps, RedirectVersoHttpRifiutatoQuandoSoloHttps)
{
    ServerProva tls(ServerProva::Protocollo::Https);
    ServerProva chiaro;
    chiaro.pubblica("/dati", "no");
    tls.reindirizza("/vai", chiaro.indirizzo("/dati").toString());
    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato()};
    p.redirectSoloHttps = true;
    EXPECT_EQ(richiestaGet(tls.indirizzo("/vai"), p).esito, EsitoRichiesta::IndirizzoRifiutato);
    // A plain http loopback address itself is still allowed (a test's server).
    chiaro.pubblica("/diretto", "ok");
    EXPECT_TRUE(richiestaGet(chiaro.indirizzo("/diretto"), p).riuscita());
    EXPECT_EQ(chiaro.richieste("/dati"), 0);
}

// https through the proxy that https_proxy names (the only variable set): the server
// is reachable only through the proxy's tunnel, under a name that does not resolve.
// With no_proxy naming the host the connection is direct; a loopback address never
// goes through a proxy.
TEST(ScaricamentoProxy, HttpsProxyENoProxy)
{
    VariabiliProxy pulite;
    ServerProva tls(ServerProva::Protocollo::Https, nullptr, "prova.test");
    const QByteArray dati = datiProva(300'000);
    tls.pubblica("/x", dati);
    ProxyProva proxy;
    const QString host = QStringLiteral("prova.test:%1").arg(tls.porta());
    const QUrl url(QStringLiteral("https://%1/x").arg(host));
    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato()};
    qputenv("https_proxy", proxy.indirizzo().toUtf8());

    const RispostaRichiesta m = richiestaGet(url, p);
    EXPECT_TRUE(m.riuscita()) << m.descrizione.toStdString();
    EXPECT_TRUE(m.corpo == dati);
    QTemporaryDir dir;
    const QString file = dir.filePath("file.bin");
    const RispostaRichiesta f = richiestaGetInFile(url, file, p);
    EXPECT_TRUE(f.riuscita()) << f.descrizione.toStdString();
    EXPECT_TRUE(contenutoFile(file) == dati);
    EXPECT_EQ(proxy.tunnel(), (QStringList{host, host}));
    EXPECT_EQ(tls.richieste("/x"), 2);

    // no_proxy names the host: straight to the server (the name given its address here).
    qputenv("no_proxy", "prova.test");
    p.risoluzioni = {QStringLiteral("%1:127.0.0.1").arg(host)};
    const RispostaRichiesta d = richiestaGet(url, p);
    EXPECT_TRUE(d.riuscita()) << d.descrizione.toStdString();
    EXPECT_EQ(proxy.tunnel().size(), 2);
    EXPECT_EQ(tls.richieste("/x"), 3);

    // Loopback: never through the proxy, whatever the variables say.
    qunsetenv("no_proxy");
    qputenv("http_proxy", proxy.indirizzo().toUtf8());
    qputenv("all_proxy", proxy.indirizzo().toUtf8());
    ServerProva locale(ServerProva::Protocollo::Https);
    locale.pubblica("/y", "locale");
    ServerProva chiaro;
    chiaro.pubblica("/z", "chiaro");
    ParametriRichiesta q;
    q.certificatiFidati = {locale.certificato()};
    EXPECT_TRUE(richiestaGet(locale.indirizzo("/y"), q).riuscita());
    EXPECT_TRUE(richiestaGet(chiaro.indirizzo("/z")).riuscita());
    EXPECT_EQ(proxy.tunnel().size(), 2);
    EXPECT_EQ(proxy.altreRichieste(), 0);
}

// Through a proxy the answer judged is the server's, not the proxy's "200 Connection
// established": an error keeps its status, an answer framed by the close or encoded fails.
TEST(ScaricamentoProxy, RispostaDelServerDietroIlProxy)
{
    VariabiliProxy pulite;
    ServerProva tls(ServerProva::Protocollo::Https, nullptr, "prova.test");
    tls.errore("/manca", 404);
    tls.pubblicaSenzaLunghezza("/chiusura", datiProva(5000));
    tls.codifica("/gzip", comprimiGzip("abc"), "gzip");
    tls.pubblica("/grande", datiProva(2000));
    ProxyProva proxy;
    qputenv("https_proxy", proxy.indirizzo().toUtf8());
    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato()};
    const auto url = [&](const char* percorso) {
        return QUrl(QStringLiteral("https://prova.test:%1%2").arg(tls.porta()).arg(QLatin1String(percorso)));
    };

    const RispostaRichiesta manca = richiestaGet(url("/manca"), p);
    EXPECT_EQ(manca.esito, EsitoRichiesta::Completata) << manca.descrizione.toStdString();
    EXPECT_EQ(manca.statoHttp, 404);
    EXPECT_FALSE(manca.riuscita());
    EXPECT_FALSE(richiestaGet(url("/chiusura"), p).riuscita());
    EXPECT_FALSE(richiestaGet(url("/gzip"), p).riuscita());
    ParametriRichiesta piccolo = p;
    piccolo.limiteByte = 1000;
    EXPECT_EQ(richiestaGet(url("/grande"), piccolo).esito, EsitoRichiesta::TroppoGrande);
    EXPECT_EQ(proxy.tunnel().size(), 4);
}

// Upper-case names are read too.
TEST(ScaricamentoProxy, HttpsProxyMaiuscolo)
{
    VariabiliProxy pulite;
    ServerProva tls(ServerProva::Protocollo::Https, nullptr, "prova.test");
    tls.pubblica("/x", "attraverso");
    ProxyProva proxy;
    qputenv("HTTPS_PROXY", proxy.indirizzo().toUtf8());
    ParametriRichiesta p;
    p.certificatiFidati = {tls.certificato()};
    const RispostaRichiesta m = richiestaGet(QUrl(QStringLiteral("https://prova.test:%1/x").arg(tls.porta())), p);
    EXPECT_TRUE(m.riuscita()) << m.descrizione.toStdString();
    EXPECT_EQ(m.corpo, "attraverso");
    EXPECT_EQ(proxy.tunnel().size(), 1);
}

}  // namespace
