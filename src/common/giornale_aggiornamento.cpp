#include "common/giornale_aggiornamento.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "common/cartella_disco.h"
#include "common/controlli_cartella.h"
#include "common/estrai_zip.h"
#include "common/rimozione_sicura.h"
#include "common/unione_cartelle.h"

using namespace aggiornamento_cartella;

namespace {

const QByteArray IntestazioneGiornale = "Quorvantel: aggiornamento di una cartella, 2";
// The previous version's journal, with whole names: read to finish what it began.
const QByteArray IntestazioneGiornale1 = "Quorvantel: aggiornamento di una cartella, 1";

// A name alone: no folder, not "." or "..".
bool semplice(const QString& n)
{
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(u'/');
}
// ".<base>-" followed by eight letters or digits, as nomeLibero makes it.
bool nomeDellAggiornamento(const QString& n, const QString& base)
{
    static const QRegularExpression suffisso(QStringLiteral("-[A-Za-z0-9]{8}$"));
    return semplice(n) && n.startsWith(QStringLiteral(".") + base + u'-') && n.size() == base.size() + 10 &&
           suffisso.match(n).hasMatch();
}

}  // namespace

QByteArray GiornaleAggiornamento::testo(const QString& base) const
{
    const QString prefisso = dentro(base, QString());
    const QString reale = cartella.startsWith(prefisso) ? cartella.mid(prefisso.size()) : cartella;
    const auto soloNome = [](const QString& p) { return p.isEmpty() ? QString() : QFileInfo(p).fileName(); };
    const std::pair<const char*, QString> righe[] = {{"cartella", nome},           {"reale", reale},
                                                     {"nuova", soloNome(nuova)},   {"vecchia", soloNome(vecchia)},
                                                     {"lavoro", soloNome(lavoro)}, {"definitivo", soloNome(definitivo)}};
    QByteArray t = IntestazioneGiornale + '\n';
    for (const auto& [chiave, valore] : righe) t += QByteArray(chiave) + ' ' + nativo(valore).toPercentEncoding() + '\n';
    return t + "fine\n";
}

// Reads a journal that sits in the folder `base` (a real path) beside the folder named
// `nomeCartella`, which leads now to `dove`. Its names must be where an update puts
// them (so that no file that merely looks like one ever names what is removed), and
// are honoured only when they are the folder beside the journal (the real folder it
// leads to) and the names the program makes beside it.
GiornaleAggiornamento::Esito GiornaleAggiornamento::leggi(const QByteArray& dati, const QString& base,
                                                          const QString& nomeCartella, const QString& dove)
{
    if (dati.startsWith(IntestazioneGiornale1 + '\n')) return leggiVersione1(dati, base, nomeCartella, dove);
    const QList<QByteArray> righe = dati.split('\n');
    if (righe.size() != 9 || righe[0] != IntestazioneGiornale || righe[7] != "fine" || !righe[8].isEmpty())
        return Esito::Estraneo;
    QString valori[6];
    const char* chiavi[] = {"cartella", "reale", "nuova", "vecchia", "lavoro", "definitivo"};
    for (int i = 0; i < 6; ++i) {
        const QByteArray prefisso = QByteArray(chiavi[i]) + ' ';
        if (!righe[i + 1].startsWith(prefisso)) return Esito::Estraneo;
        valori[i] = QFile::decodeName(QByteArray::fromPercentEncoding(righe[i + 1].mid(prefisso.size())));
    }
    const QString& reale = valori[1];
    if (valori[0] != nomeCartella || reale.isEmpty() || QDir::cleanPath(reale) != reale ||
        reale == QLatin1String(".") || reale == QLatin1String("..") || reale.startsWith(QLatin1String("../")))
        return Esito::Estraneo;
    const QString intera = reale.startsWith(u'/') ? reale : dentro(base, reale);
    const QString nomeReale = QFileInfo(intera).fileName();
    if (nomeReale.isEmpty() || !nomeDellAggiornamento(valori[2], nomeReale + QStringLiteral("-nuova")) ||
        !nomeDellAggiornamento(valori[3], nomeReale + QStringLiteral("-vecchia")))
        return Esito::Estraneo;
    const QString& nomeLavoro = valori[4];
    const QString& nomeArchivio = valori[5];
    if (nomeLavoro.isEmpty() ? !nomeArchivio.isEmpty()
                             : !semplice(nomeArchivio) || !nomeDellAggiornamento(nomeLavoro, nomeArchivio))
        return Esito::Estraneo;
    vecchia = dentro(QFileInfo(intera).path(), valori[3]);
    if (intera != dove) return Esito::Altrove;
    nome = nomeCartella;
    cartella = intera;
    nuova = dentro(QFileInfo(intera).path(), valori[2]);
    lavoro = nomeLavoro.isEmpty() ? QString() : dentro(base, nomeLavoro);
    definitivo = nomeLavoro.isEmpty() ? QString() : dentro(base, nomeArchivio);
    archivio = nomeLavoro.isEmpty() ? QString() : dentro(lavoro, nomeArchivio);
    return Esito::Letto;
}

// The previous version wrote whole names. They are honoured only as the folder the
// journal sits in: the recorded folder bears the journal's name, and its new and old
// folders and (for a download) the final archive and the working folder are its
// siblings; rebased to the journal's folder, where the folder must not lead elsewhere.
GiornaleAggiornamento::Esito GiornaleAggiornamento::leggiVersione1(const QByteArray& dati, const QString& base,
                                                                   const QString& nomeCartella,
                                                                   const QString& dove)
{
    const QList<QByteArray> righe = dati.split('\n');
    if (righe.size() != 9 || righe[7] != "fine" || !righe[8].isEmpty()) return Esito::Estraneo;
    QString* valori[] = {&cartella, &nuova, &vecchia, &lavoro, &archivio, &definitivo};
    const char* chiavi[] = {"cartella", "nuova", "vecchia", "lavoro", "archivio", "definitivo"};
    for (int i = 0; i < 6; ++i) {
        const QByteArray prefisso = QByteArray(chiavi[i]) + ' ';
        if (!righe[i + 1].startsWith(prefisso)) return Esito::Estraneo;
        *valori[i] = QFile::decodeName(QByteArray::fromPercentEncoding(righe[i + 1].mid(prefisso.size())));
    }
    const auto assoluto = [](const QString& p) { return p.startsWith(u'/') && QDir::cleanPath(p) == p; };
    const auto accanto = [&assoluto](const QString& p, const QString& vicino, const QString& b) {
        return assoluto(p) && QFileInfo(p).path() == QFileInfo(vicino).path() &&
               nomeDellAggiornamento(QFileInfo(p).fileName(), b);
    };
    const QString nomeRegistrato = QFileInfo(cartella).fileName();
    if (!assoluto(cartella) || nomeRegistrato.isEmpty()) return Esito::Estraneo;
    if (!accanto(nuova, cartella, nomeRegistrato + QStringLiteral("-nuova")) ||
        !accanto(vecchia, cartella, nomeRegistrato + QStringLiteral("-vecchia")))
        return Esito::Estraneo;
    if (!assoluto(archivio)) return Esito::Estraneo;
    // Only a download (into the update's working folder) takes a final name: the
    // caller's own archive is never moved or removed.
    if (lavoro.isEmpty()) {
        if (!definitivo.isEmpty()) return Esito::Estraneo;
    } else {
        const QString b = QFileInfo(definitivo).fileName();
        if (!assoluto(definitivo) || !accanto(lavoro, definitivo, b) || archivio != lavoro + u'/' + b)
            return Esito::Estraneo;
    }
    const QString qui = dentro(base, nomeCartella);
    // That version named the folder by its real path, the archive as the program names it
    // (through a linked application folder): one folder under two names.
    const QString accantoArchivio = QFileInfo(definitivo).path(), accantoCartella = QFileInfo(cartella).path();
    if (nomeRegistrato != nomeCartella || dove != qui ||
        (!lavoro.isEmpty() && accantoArchivio != accantoCartella &&
         (doveConduce(accantoArchivio).isEmpty() || doveConduce(accantoArchivio) != doveConduce(accantoCartella))))
        return Esito::Altrove;
    nome = nomeCartella;
    cartella = qui;
    nuova = dentro(base, QFileInfo(nuova).fileName());
    vecchia = dentro(base, QFileInfo(vecchia).fileName());
    if (lavoro.isEmpty()) {
        archivio.clear();
    } else {
        lavoro = dentro(base, QFileInfo(lavoro).fileName());
        definitivo = dentro(base, QFileInfo(definitivo).fileName());
        archivio = dentro(lavoro, QFileInfo(definitivo).fileName());
    }
    return Esito::Letto;
}

namespace aggiornamento_cartella {

// Writes the whole journal under a name that must be free, then flushes it and its folder
// to disk. Where the system can, the file is made unnamed and given its name only once
// complete, so that a program killed on the way leaves either no journal or a whole one.
// `errore`: on failure, the errno of the call that failed (a full disk), else 0.
bool scriviGiornale(const QString& percorso, const QByteArray& testo, int& errore)
{
    errore = 0;
    const QByteArray p = nativo(percorso);
    const QString cartella = QFileInfo(percorso).path();
    const auto scriviTutto = [&testo, &errore](int fd) {
        qsizetype fatto = 0;
        while (fatto < testo.size()) {
            const ssize_t n = ::write(fd, testo.constData() + fatto, static_cast<size_t>(testo.size() - fatto));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                errore = n < 0 ? errno : ENOSPC;
                return false;
            }
            fatto += n;
        }
        if (::fsync(fd) == 0) return true;
        errore = errno;
        return false;
    };
#if defined(O_TMPFILE)
    const int anonimo = ::open(nativo(cartella).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (anonimo >= 0) {
        bool ok = scriviTutto(anonimo);
        if (ok) {
            const std::string proc = "/proc/self/fd/" + std::to_string(anonimo);
            ok = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, p.constData(), AT_SYMLINK_FOLLOW) == 0;
            if (!ok) errore = errno;
        }
        ::close(anonimo);
        if (ok) {
            sincronizzaCartella(cartella);
            errore = 0;
            return true;
        }
        if (errore == EEXIST) return false;
    }
#endif
    const int fd = ::open(p.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        errore = errno;
        return false;
    }
    const bool ok = scriviTutto(fd);
    ::close(fd);
    if (!ok) ::unlink(p.constData());
    else sincronizzaCartella(cartella);
    return ok;
}

namespace {

enum class Lettura { Assente, Letto, Estraneo, Altrove, Incompiuto, Illeggibile };

// Who owns a journal this user cannot read, and why it cannot be read.
struct NonLetto {
    uid_t proprietario = 0;
    int errore = 0;
};

// A journal cut short while it was written (empty, zeros, the start of one), as a power cut
// can leave it where it cannot be made whole before it gets its name: the update that
// wrote it changed nothing before it was whole on disk.
bool incompiuto(QByteArray dati)
{
    while (dati.endsWith('\0')) dati.chop(1);
    if (dati.isEmpty()) return true;
    if (dati.endsWith("\nfine\n")) return false;
    for (const QByteArray& intestazione : {IntestazioneGiornale, IntestazioneGiornale1}) {
        const QByteArray riga = intestazione + '\n';
        if (riga.startsWith(dati) || dati.startsWith(riga)) return true;
    }
    return false;
}

// Reads the journal `percorso` of the folder `nome` in `base` (a real path), which leads
// now to `dove`: a file of its own only, never through a link. One this user may not open
// (a copy of the program run by another user, the superuser, wrote it) is Illeggibile:
// `nonLetto` says whose it is and why.
Lettura leggiGiornale(const QString& percorso, GiornaleAggiornamento& g, const QString& base, const QString& nome,
                      const QString& dove, NonLetto& nonLetto)
{
    const QByteArray p = nativo(percorso);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return errno == ENOENT ? Lettura::Assente : Lettura::Estraneo;
    if (!S_ISREG(st.st_mode) || st.st_size > 64 * 1024) return Lettura::Estraneo;
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != EACCES && errno != EPERM) return Lettura::Estraneo;
        nonLetto = {st.st_uid, errno};
        return Lettura::Illeggibile;
    }
    QByteArray dati(static_cast<qsizetype>(st.st_size) + 1, '\0');
    qsizetype letti = 0;
    for (;;) {
        const ssize_t n = ::read(fd, dati.data() + letti, static_cast<size_t>(dati.size() - letti));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += n;
        if (letti == dati.size()) break;
    }
    ::close(fd);
    dati.truncate(letti);
    if (incompiuto(dati)) return Lettura::Incompiuto;
    switch (g.leggi(dati, base, nome, dove)) {
    case GiornaleAggiornamento::Esito::Letto: return Lettura::Letto;
    case GiornaleAggiornamento::Esito::Altrove: return Lettura::Altrove;
    case GiornaleAggiornamento::Esito::Estraneo: break;
    }
    return Lettura::Estraneo;
}

}  // namespace

// The new folder is in place: the downloaded archive takes its final name (a failure
// removes it, leaving the earlier archive). False, with errno set, when the name could not
// be flushed to disk.
bool archivioAlSuoPosto(const GiornaleAggiornamento& g)
{
    if (g.definitivo.isEmpty()) return true;
    if (fileRegolare(g.archivio) && !rinomina(g.archivio, g.definitivo)) rimuoviFile(g.archivio);
    return sincronizzaCartella(QFileInfo(g.definitivo).path());
}

// Brings what the journal names to the old folder or to the new one, and removes what
// the update made (see the top of giornale_aggiornamento.h). Empty when done (the journal
// removed), else what stopped it (the journal stays).
QString concludi(const GiornaleAggiornamento& g, const QString& giornale)
{
    const QString genitore = QFileInfo(g.cartella).path();
    const bool nuova = esiste(g.nuova);
    if (cartellaVera(g.vecchia)) {
        if (!esiste(g.cartella)) {
            // Set aside, the new folder not yet in place: the old one goes back.
            if (!rinomina(g.vecchia, g.cartella))
                return QStringLiteral("la cartella ") + g.vecchia + QStringLiteral(" non può tornare al suo posto");
            sincronizzaCartella(genitore);
        } else if (nuova) {
            return QStringLiteral("la cartella ") + g.cartella + QStringLiteral(" è stata messa da parte come ") +
                   g.vecchia + QStringLiteral(" e al suo posto c'è un'altra cartella");
        } else {
            // The new folder is in place: its archive follows it, the old folder goes.
            archivioAlSuoPosto(g);
            if (!aggiungiArrivate(g.vecchia, g.cartella) || !rimuoviCartella(g.vecchia))
                return QStringLiteral("la cartella ") + g.vecchia + QStringLiteral(" non può essere eliminata");
        }
    }
    if (nuova && !rimuoviCartella(g.nuova))
        return QStringLiteral("la cartella ") + g.nuova + QStringLiteral(" non può essere eliminata");
    if (!g.lavoro.isEmpty() && !rimuoviCartella(g.lavoro))
        return QStringLiteral("la cartella ") + g.lavoro + QStringLiteral(" non può essere eliminata");
    if (!rimuoviFile(giornale)) return QStringLiteral("il file ") + giornale + QStringLiteral(" non può essere eliminato");
    sincronizzaCartella(QFileInfo(giornale).path());
    return {};
}

namespace {

// The folders an update set aside beside the real folder `reale` (".<name>-vecchia-" and
// eight letters or digits): each holds the folder's previous content.
QStringList messeDaParte(const QString& reale)
{
    const QFileInfo fi(reale);
    const QString base = fi.fileName() + QStringLiteral("-vecchia");
    QStringList r;
    if (fi.fileName().isEmpty()) return r;
    const QDir accanto(fi.path());
    for (const QString& n : accanto.entryList({u'.' + base + QStringLiteral("-*")},
                                              QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name))
        if (nomeDellAggiornamento(n, base) && cartellaVera(accanto.filePath(n))) r << accanto.filePath(n);
    return r;
}

// " L'aggiornamento interrotto ha messo da parte il contenuto precedente nella cartella
// <vecchia>." (or "nelle cartelle <a>, <b>."); empty for none.
QString testoVecchie(const QStringList& vecchie)
{
    if (vecchie.isEmpty()) return {};
    return QStringLiteral(" L'aggiornamento interrotto ha messo da parte il contenuto precedente ") +
           (vecchie.size() == 1 ? QStringLiteral("nella cartella ") : QStringLiteral("nelle cartelle ")) +
           vecchie.join(QStringLiteral(", ")) + u'.';
}

}  // namespace

QString testoMesseDaParte(const QString& reale)
{
    return testoVecchie(messeDaParte(reale));
}

}  // namespace aggiornamento_cartella

QString AggiornamentoCartella::giornale(const QString& cartella)
{
    const QFileInfo fi(QDir::cleanPath(QDir(cartella).absolutePath()));
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QStringLiteral("-aggiornamento");
}

// Finishes or undoes, by its journal, an update of the folder that was interrupted.
void AggiornamentoCartella::riprendi()
{
    GiornaleAggiornamento g;
    const QString percorso = giornale(cartella_);
    const QString base = percorsoReale(QFileInfo(cartella_).path());
    if (base.isEmpty()) {
        rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
        return;
    }
    const QString dove = doveConduce(cartella_);
    NonLetto nonLetto;
    switch (leggiGiornale(percorso, g, base, QFileInfo(cartella_).fileName(), dove, nonLetto)) {
    case Lettura::Assente: return;
    case Lettura::Estraneo: rifiuta(testoEstraneo(percorso)); return;
    case Lettura::Illeggibile: {
        // Only the program run as the user who wrote it can finish that update: the
        // journal stays, and so does whatever it set aside, which is named.
        const bool altrui = nonLetto.proprietario != ::geteuid();
        rifiuta(testoIlleggibile(percorso, nonLetto.proprietario, nonLetto.errore) +
                (altrui ? QStringLiteral(": è il giornale di un aggiornamento interrotto, che può concludere solo il "
                                         "programma eseguito come quell'utente.")
                        : QStringLiteral(": è il giornale di un aggiornamento interrotto, che il programma non può "
                                         "concludere senza leggerlo.")) +
                (dove.isEmpty() ? QString() : testoMesseDaParte(dove)) +
                (altrui ? QStringLiteral(" Avviare il programma come quell'utente, poi riprovare.")
                        : QStringLiteral(" Renderlo leggibile, poi riprovare.")));
        return;
    }
    case Lettura::Altrove:
        // Where its old folder stands, moving the journal would leave it there for good: it is named.
        rifiuta(percorso + QStringLiteral(" non riguarda la cartella ") + cartella_ + u'.' +
                (cartellaVera(g.vecchia) ? testoVecchie({g.vecchia})
                                         : QStringLiteral(" Spostarlo o rinominarlo, poi riprovare.")));
        return;
    case Lettura::Incompiuto:
        if (!rimuoviFile(percorso)) rifiuta(testoEstraneo(percorso));
        sincronizzaCartella(QFileInfo(percorso).path());
        return;
    case Lettura::Letto: break;
    }
    const QString errore = concludi(g, percorso);
    if (!errore.isEmpty())
        rifiuta(QStringLiteral("un aggiornamento interrotto non può essere concluso: ") + errore + QStringLiteral("."));
}
