/*
 * Makes a self-signed certificate with OpenSSL and serves TLS with it on a loopback socket from a
 * background thread. The constructor passes the certificate and key to the context as PEM, binds
 * and listens, and only then starts the thread, so a client can connect as soon as the object
 * exists. The thread accepts, shakes hands, runs the handler and closes, one connection after
 * another. The destructor stops that loop before it frees what the thread uses.
 */
#include "support/server_tls_filo.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace {

// The pointer from BIO_get_mem_data belongs to the BIO; QByteArray copies the bytes, so the result
// outlives it.
QByteArray testoBio(BIO* bio)
{
    char* dati = nullptr;
    const long n = BIO_get_mem_data(bio, &dati);
    return QByteArray(dati, static_cast<qsizetype>(n));
}

// The certificate is both issuer and subject in the context, as it signs itself. Its public key
// must already be set, because the "hash" key identifier is computed from it. X509_add_ext stores
// a copy, so the extension is freed here.
void aggiungiEstensione(X509* x, int nid, const char* valore)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valore);
    if (!e) throw std::runtime_error("X509V3_EXT_conf_nid");
    X509_add_ext(x, e, -1);
    X509_EXTENSION_free(e);
}

}  // namespace

std::pair<QSslCertificate, QSslKey> certificatoDiProva(const QByteArray& host)
{
    const QByteArray cn = host.isEmpty() ? QByteArray("127.0.0.1") : host;
    const QByteArray nomi = host.isEmpty() ? QByteArray("IP:127.0.0.1,DNS:localhost") : "DNS:" + host;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chiave(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
    if (!chiave || !x) throw std::runtime_error("OpenSSL: key or certificate");
    // Versions count from zero: 2 means X.509 v3, the one that allows extensions.
    X509_set_version(x.get(), 2);
    unsigned char seriale[8];
    RAND_bytes(seriale, sizeof seriale);
    seriale[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(seriale, sizeof seriale, nullptr), BN_free);
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x.get()));
    // Offsets are seconds from now: valid from an hour ago, which tolerates slightly differing
    // clocks, until 24 hours ahead.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 86400);
    X509_set_pubkey(x.get(), chiave.get());
    X509_NAME* nome = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1,
                               0);
    X509_set_issuer_name(x.get(), nome);
    aggiungiEstensione(x.get(), NID_basic_constraints, "critical,CA:TRUE");
    aggiungiEstensione(x.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    aggiungiEstensione(x.get(), NID_subject_alt_name, nomi.constData());
    aggiungiEstensione(x.get(), NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(x.get(), chiave.get(), EVP_sha256()) <= 0) throw std::runtime_error("X509_sign");

    std::unique_ptr<BIO, decltype(&BIO_free)> bc(BIO_new(BIO_s_mem()), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bk(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bc.get(), x.get());
    PEM_write_bio_PrivateKey(bk.get(), chiave.get(), nullptr, nullptr, 0, nullptr, nullptr);
    QSslCertificate certificato(testoBio(bc.get()), QSsl::Pem);
    QSslKey k(testoBio(bk.get()), QSsl::Ec, QSsl::Pem);
    if (certificato.isNull() || k.isNull()) throw std::runtime_error("certificate for the test server");
    return {certificato, k};
}

std::string leggiRichiesta(SSL* ssl)
{
    std::string richiesta;
    char buf[4096];
    // Searching the whole text finds an empty line split between two reads. Bytes that arrive
    // after it in the same read stay in the result.
    while (richiesta.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        richiesta.append(buf, static_cast<size_t>(n));
    }
    return richiesta;
}

ServerTlsFilo::ServerTlsFilo(int minima, int massima, std::function<void(SSL*)> servi)
    : servi_(std::move(servi))
{
    const auto [certificato, chiave] = certificatoDiProva();
    certificato_ = certificato;
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_) throw std::runtime_error("TLS server: SSL_CTX_new");
    if (minima < TLS1_2_VERSION) {
        SSL_CTX_set_security_level(ctx_, 0);
        SSL_CTX_set_cipher_list(ctx_, "DEFAULT:@SECLEVEL=0");
    }
    SSL_CTX_set_min_proto_version(ctx_, minima);
    SSL_CTX_set_max_proto_version(ctx_, massima);
    const QByteArray pc = certificato.toPem(), pk = chiave.toPem();
    // These BIOs read the arrays in place, so pc and pk must outlive them.
    BIO* bc = BIO_new_mem_buf(pc.constData(), static_cast<int>(pc.size()));
    BIO* bk = BIO_new_mem_buf(pk.constData(), static_cast<int>(pk.size()));
    X509* x = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
    EVP_PKEY* k = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
    // The context takes its own references, so x and k can be freed below.
    const bool ok = x && k && SSL_CTX_use_certificate(ctx_, x) == 1 && SSL_CTX_use_PrivateKey(ctx_, k) == 1;
    X509_free(x);
    EVP_PKEY_free(k);
    BIO_free(bc);
    BIO_free(bk);
    ascolto_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which lets the system choose; getsockname then reports the
    // choice.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!ok || ascolto_ < 0 || ::bind(ascolto_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(ascolto_, 16) != 0) {
        // A throwing constructor never reaches the destructor, so both resources are released
        // here.
        if (ascolto_ >= 0) ::close(ascolto_);
        SSL_CTX_free(ctx_);
        throw std::runtime_error("TLS server: listen");
    }
    socklen_t l = sizeof a;
    ::getsockname(ascolto_, reinterpret_cast<sockaddr*>(&a), &l);
    porta_ = ntohs(a.sin_port);
    filo_ = std::thread([this] { accetta(); });
}

ServerTlsFilo::~ServerTlsFilo()
{
    ::shutdown(ascolto_, SHUT_RDWR);
    // The shutdown above wakes a blocked accept; join still waits for a running handler to return.
    filo_.join();
    ::close(ascolto_);
    SSL_CTX_free(ctx_);
}

void ServerTlsFilo::accetta()
{
    for (int s; (s = ::accept(ascolto_, nullptr, nullptr)) >= 0;) {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, s);
        if (SSL_accept(ssl) == 1) {
            servi_(ssl);
            SSL_shutdown(ssl);
        }
        // SSL_set_fd leaves the socket to the caller, hence the separate close.
        SSL_free(ssl);
        ::close(s);
    }
}
