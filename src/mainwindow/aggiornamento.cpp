#include "mainwindow/aggiornamento.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "common/archivio.h"
#include "common/cartella.h"
#include "common/descrizione_errore.h"
#include "common/ui.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"

namespace {

const QString NomeEseguibile = QStringLiteral("Quorvantel.exe");
// Longest line of update.txt read as one line.
constexpr qint64 LungaRiga = 8192;
// Largest signature file downloaded (a valid one has 64 bytes).
constexpr int64_t MassimoFirma = 4096;

// The raw public key of the settings, nullopt when missing, empty or not 32 bytes of base64.
std::optional<QByteArray> chiavePubblica()
{
    QString testo;
    try {
        testo = leggiImpostazione(Impostazione::ChiavePubblicaAggiornamenti).trimmed();
    } catch (const ErroreArchivio&) {
        return std::nullopt;
    }
    if (testo.isEmpty()) return std::nullopt;
    const auto decodifica =
        QByteArray::fromBase64Encoding(testo.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodifica || decodifica.decoded.size() != 32) return std::nullopt;
    return decodifica.decoded;
}

// The lines of update.txt: nullopt when missing, unreadable or longer than three lines.
// The file is closed on every road (it lives in this scope).
std::optional<QStringList> leggiNote()
{
    QFile f(fileApplicazione(NomeNoteAggiornamento));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList righe;
    while (!f.atEnd()) {
        if (righe.size() == 3) return std::nullopt;
        QByteArray riga = f.readLine(LungaRiga);
        while (riga.endsWith('\n') || riga.endsWith('\r')) riga.chop(1);
        righe << QString::fromUtf8(riga);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return righe;
}

// A whole file, nullopt when missing, unreadable or larger than `massimo`.
std::optional<QByteArray> leggiFile(const QString& percorso, qint64 massimo)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly) || f.size() > massimo) return std::nullopt;
    QByteArray dati = f.read(massimo + 1);
    if (dati.size() > massimo) return std::nullopt;
    return dati;
}

// "Si è verificato l'errore seguente: " + descrizione, critical icon.
void mostraErrore(const QString& descrizione)
{
    ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + descrizione, ui::Pulsanti::Ok,
               ui::Icona::Critica, TitoloApplicazione);
}

// Writes the verified bytes over the executable; false (message shown) on failure.
bool installa(const QByteArray& dati, const QString& bersaglio)
{
    QSaveFile f(bersaglio);
    f.setDirectWriteFallback(false);
    const auto permessi = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    // flush() before commit(): a short write of the last buffered bytes must fail the install.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size() || !f.flush() ||
        f.error() != QFileDevice::NoError || !f.setPermissions(permessi) || !f.commit()) {
        mostraErrore(descrizioneErrore(f));
        return false;
    }
    return true;
}

bool cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

AmbienteAggiornamento& ambienteAggiornamento()
{
    static AmbienteAggiornamento a{
        [] { return QCoreApplication::applicationFilePath(); },
        [](const QString& programma) { return QProcess::startDetached(programma, {}); },
        [] {
            // Redirects to https only.
            ParametriRichiesta p;
            p.redirectSoloHttps = true;
            return p;
        }(),
    };
    return a;
}

void ScriviNoteAggiornamento()
{
    QString host;
    try {
        host = leggiImpostazione(Impostazione::HostAggiornamenti).trimmed();
    } catch (const ErroreArchivio&) {
        return;
    }
    if (host.isEmpty()) return;
    QUrl indirizzo;
    indirizzo.setScheme(QStringLiteral("https"));
    indirizzo.setHost(host, QUrl::StrictMode);
    indirizzo.setPath(QStringLiteral("/") + NomeEseguibile);
    if (!indirizzo.isValid() || indirizzo.host().isEmpty()) return;

    QSaveFile f(fileApplicazione(NomeNoteAggiornamento));
    if (!f.open(QIODevice::WriteOnly)) return;
    const QByteArray testo = indirizzo.toString(QUrl::FullyEncoded).toUtf8() + "\r\n" + NomeEseguibile.toUtf8() + "\r\n";
    // A short write keeps the previous file: nothing half-written is committed.
    if (f.write(testo) != testo.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        f.cancelWriting();
        return;
    }
    f.commit();
}

void ControllaAggiornamenti()
{
    const std::optional<QByteArray> chiave = chiavePubblica();
    if (!chiave) return;
    const std::optional<QStringList> righe = leggiNote();
    if (!righe || righe->isEmpty()) return;

    AmbienteAggiornamento& ambiente = ambienteAggiornamento();
    const QString indirizzo = righe->at(0).trimmed();
    const QString copia = fileApplicazione(NomeCopiaAggiornamento);
    const QString firma = fileApplicazione(NomeFirmaAggiornamento);
    ParametriRichiesta perCopia = ambiente.rete;
    perCopia.limiteByte = std::min<int64_t>(perCopia.limiteByte, MassimoCopiaAggiornamento);
    ParametriRichiesta perFirma = ambiente.rete;
    perFirma.limiteByte = MassimoFirma;
    // Failures are silent: a copy and a signature left by an earlier run still count.
    ScaricaFile(indirizzo, copia, perCopia);
    ScaricaFile(indirizzo + QStringLiteral(".sig"), firma, perFirma);

    const std::optional<QByteArray> dati = leggiFile(copia, MassimoCopiaAggiornamento);
    const std::optional<QByteArray> byteFirma = leggiFile(firma, 64);
    if (!dati || !byteFirma || byteFirma->size() != 64) return;
    if (!FirmaValida(*dati, *byteFirma, *chiave)) return;

    if (VersioneDaDati(*dati) == VersioneApplicazione()) return;
    if (ui::msgBox(QStringLiteral("nuova versione disponibile di ") + TitoloApplicazione +
                       QStringLiteral("\r\nAggiornare adesso?"),
                   ui::Pulsanti::SiNo, ui::Icona::Nessuna, TitoloApplicazione) != ui::Risposta::Si)
        return;

    const QString bersaglio = ambiente.eseguibile();
    if (!installa(*dati, bersaglio)) return;
    // The exit road (an unsaved system is offered for saving), then the new program.
    // Esc on the save question, or a save the user asked for that did not happen,
    // keeps this program running with its system; the new version, already in place,
    // starts with the next run.
    if (frmOwnMnu* w = FinestraPrincipale()) {
        if (!w->Esci_Click()) return;
    } else {
        FineApplicazione(0);
    }
    ambiente.avvia(bersaglio);
}

bool FirmaValida(const QByteArray& dati, const QByteArray& firma, const QByteArray& chiave)
{
    if (firma.size() != 64 || chiave.size() != 32) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(chiave.constData()),
                                    static_cast<size_t>(chiave.size())),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!k || !ctx) return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.constData()),
                            static_cast<size_t>(firma.size()), reinterpret_cast<const unsigned char*>(dati.constData()),
                            static_cast<size_t>(dati.size())) == 1;
}

QByteArray MarcatoreVersione()
{
    // Put together at run time: a constant with the whole marker would itself be found
    // in the executable, before the real record.
    QByteArray m("QUORVANTEL");
    m += '_';
    m += "VERSIONE=";
    return m;
}

QString VersioneDaDati(const QByteArray& dati)
{
    const QByteArray marcatore = MarcatoreVersione();
    for (qsizetype da = dati.indexOf(marcatore); da >= 0; da = dati.indexOf(marcatore, da + 1)) {
        // Three numbers of 1 to 5 digits, each at most 65535, joined by ".", then NUL.
        qsizetype i = da + marcatore.size();
        QStringList numeri;
        bool valido = true;
        for (int parte = 0; parte < 3 && valido; ++parte) {
            const qsizetype inizio = i;
            while (i < dati.size() && cifra(dati[i]) && i - inizio < 6) ++i;
            const qsizetype cifre = i - inizio;
            const int valore = cifre >= 1 && cifre <= 5 ? dati.mid(inizio, cifre).toInt() : -1;
            const char atteso = parte < 2 ? '.' : '\0';
            valido = valore >= 0 && valore <= 65535 && i < dati.size() && dati[i] == atteso;
            if (valido) numeri << QString::number(valore);
            ++i;
        }
        if (valido) return numeri.join(u'.');
    }
    return QString();
}

QString VersioneFile(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    // Mapped rather than read: an executable with its debug information can be large.
    if (f.size() > 0) {
        if (uchar* p = f.map(0, f.size())) {
            const QString v = VersioneDaDati(QByteArray::fromRawData(reinterpret_cast<const char*>(p), f.size()));
            f.unmap(p);
            return v;
        }
    }
    return VersioneDaDati(f.readAll());
}
