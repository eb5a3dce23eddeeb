// An Ed25519 key pair made at run time for the update tests: the public key as the
// settings hold it (base64 of the 32 raw bytes) and detached signatures.
#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

class ChiaveProva {
public:
    ChiaveProva() : chiave_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free)
    {
        if (!chiave_) throw std::runtime_error("Ed25519 key");
    }

    QString pubblicaBase64() const
    {
        unsigned char pub[32];
        size_t n = sizeof pub;
        if (EVP_PKEY_get_raw_public_key(chiave_.get(), pub, &n) != 1 || n != 32)
            throw std::runtime_error("public key");
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pub), 32).toBase64());
    }

    // The 64-byte signature of `dati`.
    QByteArray firma(const QByteArray& dati) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        unsigned char sig[64];
        size_t n = sizeof sig;
        if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, chiave_.get()) != 1 ||
            EVP_DigestSign(ctx.get(), sig, &n, reinterpret_cast<const unsigned char*>(dati.constData()),
                           static_cast<size_t>(dati.size())) != 1)
            throw std::runtime_error("signature");
        return QByteArray(reinterpret_cast<const char*>(sig), static_cast<qsizetype>(n));
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chiave_;
};
