// The lock of a folder update (".<name>-aggiornamento.lock", a QLockFile), held from the
// recovery of an interrupted update to the end of the update: a second copy of the program
// finds the folder Occupata and changes nothing.
//
// A lock of this computer is kept while its process runs and taken over once it is gone.
// A lock left empty (a kill between its creation and its first write, a power cut) is taken
// over once a few seconds old; one this copy cannot check (written on another computer, as
// on a disk shared by two) once older than the longest an update can last, and until then
// notaBlocco() names it. One this user may not read (another user's, the program once run
// as the superuser) may be a copy's at work as well as a killed one's: it is never removed,
// and the update is refused with a message that names it. The ".rmlock" QLockFile holds
// while it takes a stale lock over, left by a copy killed meanwhile, is removed (named
// instead where this user may not read it). A stale lock that
// QLockFile cannot remove (another user's file: the program once run as the superuser) is
// removed under that ".rmlock" too, where the folder lets this user remove it (writable and,
// if sticky, theirs or the file theirs); else the update is refused with a message that
// names it, and notaBlocco() says it must be removed rather than when it will be ignored.
// Anything at the lock's names but a file (a FIFO, a link, a folder) is refused and never
// opened.
#include "common/estrai_zip.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QTime>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/cartella_disco.h"
#include "common/controlli_cartella.h"
#include "common/rimozione_sicura.h"
#include "common/scaricamento.h"

using namespace aggiornamento_cartella;

namespace {

// A lock file left empty (or with zeros) by a kill between its creation and its first
// write, or by a power cut: a copy writes its lock at once, so an empty one this old is
// no one's. QLockFile's own ".rmlock" is held no longer than an instant either.
constexpr qint64 AttesaBloccoVuotoMs = 5'000;

// The longest an update holds its lock for its work: the download within its whole
// deadline (ParametriRichiesta::scadenzaMs), then the unpacking of the largest archive the
// limits let through (LimitiZip: its bytes written, linked and flushed at 1 MB a second, the
// pace of a slow removable disk, and 10 ms for each entry), doubled for a machine under
// load: about fifty minutes. A lock this copy cannot check (written on another computer)
// older than that is no one's.
qint64 durataMassimaAggiornamentoMs()
{
    const ParametriRichiesta scaricamento;
    const LimitiZip limiti;
    const qint64 scompattare = limiti.byteTotali / 1'000 + limiti.voci * 10;
    return 2 * (scaricamento.scadenzaMs + scompattare);
}

struct EsameBlocco {
    enum class Tipo {
        Assente,
        Estraneo,         // not a lock file of the program's (a folder, a link, a file of the user's)
        Vuoto,            // empty or zeros: left by a kill or a power cut, or being written now
        Qui,              // a lock of this computer
        NonVerificabile,  // written on another computer
        Illeggibile,      // this user may not read it: never judged stale, never removed
    };
    Tipo tipo = Tipo::Assente;
    QDateTime scritto;  // when it was last written
    qint64 etaMs = 0;   // how long ago (or ahead, from a computer whose clock is ahead)
    QString computer;   // NonVerificabile: the computer it names
    bool finito = false;  // Qui: its process is gone
    uid_t proprietario = 0;  // Illeggibile: whose file it is, and why it cannot be read
    int errore = 0;
};

// What stands under the name of a lock. A lock file of QLockFile holds the process id,
// the program's name, the computer's name and id, each on a line; it is of this computer
// as QLockFile judges it: by the computer's id when the file has one, else by its name.
EsameBlocco esaminaBlocco(const QString& percorso)
{
    using Tipo = EsameBlocco::Tipo;
    EsameBlocco e;
    const QByteArray p = nativo(percorso);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) {
        e.tipo = errno == ENOENT ? Tipo::Assente : Tipo::Estraneo;
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        e.tipo = Tipo::Estraneo;
        return e;
    }
    e.scritto = QDateTime::fromMSecsSinceEpoch(qint64{st.st_mtim.tv_sec} * 1000 + st.st_mtim.tv_nsec / 1'000'000);
    e.etaMs = qAbs(e.scritto.msecsTo(QDateTime::currentDateTimeUtc()));
    e.tipo = Tipo::Illeggibile;
    e.proprietario = st.st_uid;
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        e.errore = errno;
        return e;
    }
    char b[4096];
    ssize_t n = 0;
    do n = ::read(fd, b, sizeof b);
    while (n < 0 && errno == EINTR);
    if (n < 0) e.errore = errno;
    ::close(fd);
    if (n < 0) return e;
    e.tipo = Tipo::NonVerificabile;
    const QByteArray dati(b, static_cast<qsizetype>(n));
    if (dati.count('\0') == dati.size()) {
        e.tipo = Tipo::Vuoto;
        return e;
    }
    // QLockFile writes the process id first.
    if (dati[0] < '0' || dati[0] > '9') {
        e.tipo = Tipo::Estraneo;
        return e;
    }
    const QList<QByteArray> righe = dati.split('\n');
    bool numero = false;
    const qint64 pid = righe[0].toLongLong(&numero);
    e.computer = QString::fromUtf8(righe.value(2));
    const QByteArray id = righe.value(3);
    bool qui = e.computer.isEmpty() || e.computer == QSysInfo::machineHostName();
    const QByteArray nostro = QSysInfo::machineUniqueId();
    if (!id.isEmpty() && !nostro.isEmpty()) qui = id == nostro;
    if (!numero || pid <= 0 || !qui) return e;
    e.tipo = Tipo::Qui;
    e.finito = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    return e;
}

// QLockFile takes a stale lock over while holding a second lock, "<lock>.rmlock", for an
// instant. One left by a copy killed meanwhile would stay for good (and, while younger than
// QLockFile's thirty seconds, stop every takeover): it goes once its process is gone, or
// once it is older than an instant can be.
void togliRimozioneInterrotta(const QString& percorso)
{
    using Tipo = EsameBlocco::Tipo;
    const EsameBlocco e = esaminaBlocco(percorso);
    const bool lasciato = (e.tipo == Tipo::Qui && e.finito) ||
                          ((e.tipo == Tipo::Qui || e.tipo == Tipo::Vuoto || e.tipo == Tipo::NonVerificabile) &&
                           e.etaMs > AttesaBloccoVuotoMs);
    if (lasciato) rimuoviFile(percorso);
}

// Whether this user may remove the lock file: the folder lets them create and remove
// entries and, when sticky, it or the file is theirs. Else false, with the errno in `errore`.
bool bloccoRimovibile(const QString& percorso, int& errore)
{
    const QString cartella = QFileInfo(percorso).path();
    if (!modificabile(cartella, errore)) return false;
    struct stat sc {}, sf {};
    const uid_t utente = ::geteuid();
    if (::stat(nativo(cartella).constData(), &sc) != 0 || ::lstat(nativo(percorso).constData(), &sf) != 0 ||
        !(sc.st_mode & S_ISVTX) || utente == 0 || sc.st_uid == utente || sf.st_uid == utente)
        return true;
    errore = EPERM;
    return false;
}

// QLockFile removes a stale lock through a descriptor opened for writing, so one that
// another user wrote (the program once run as the superuser) it never removes. It is
// removed here as QLockFile does it: under "<lock>.rmlock" (of two copies only one does),
// when what stands there now is still as stale as `e` was (past `sogliaMs`, or its process
// gone), never while its owner holds its file locks (a copy at work), by name, and only
// while the name still holds the file examined (a copy that stalled meanwhile, its
// ".rmlock" taken over, finds another copy's new lock there and leaves it). The errno of a
// removal that failed, else 0.
int togliBloccoAltrui(const QString& percorso, const EsameBlocco& e, qint64 sogliaMs)
{
    QLockFile rimozione(percorso + QStringLiteral(".rmlock"));
    if (!rimozione.tryLock(0)) return 0;
    const EsameBlocco ora = esaminaBlocco(percorso);
    if (ora.tipo != e.tipo || (ora.tipo == EsameBlocco::Tipo::Qui ? !ora.finito : ora.etaMs <= sogliaMs)) return 0;
    const QByteArray p = nativo(percorso);
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct flock f {};
    f.l_type = F_RDLCK;
    f.l_whence = SEEK_SET;
    struct stat aperto {}, ancora {};
    int errore = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_SETLK, &f) == 0 && ::fstat(fd, &aperto) == 0 &&
        ::lstat(p.constData(), &ancora) == 0 && aperto.st_dev == ancora.st_dev && aperto.st_ino == ancora.st_ino &&
        ::unlink(p.constData()) != 0)
        errore = errno;
    ::close(fd);
    return errore;
}

// Why the lock file cannot be made, for the refusal's message: QLockFile does not say, and
// errno once it returns may be any later call's. So the file is made here as QLockFile
// makes it (a new entry, then its few lines flushed to disk) and removed at once: the
// errno of the call that fails (ENOSPC for a full disk), 0 when none does (the cause has
// gone meanwhile) or when the name was taken meanwhile.
int motivoBloccoMancato(const QString& percorso)
{
    const QByteArray p = nativo(percorso);
    const int fd = ::open(p.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? 0 : errno;
    const QByteArray righe = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                             QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n';
    int errore = 0;
    for (qsizetype fatto = 0; errore == 0 && fatto < righe.size();) {
        const ssize_t n = ::write(fd, righe.constData() + fatto, static_cast<size_t>(righe.size() - fatto));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) errore = n < 0 ? errno : ENOSPC;
        else fatto += n;
    }
    if (errore == 0 && ::fsync(fd) != 0) errore = errno;
    ::close(fd);
    ::unlink(p.constData());
    return errore;
}

// For a lock this copy cannot check: the sentence that names it and says when it will be
// taken over, or, where this user may not remove it, that it must be removed.
QString testoBloccoNonVerificabile(const QString& percorso, const EsameBlocco& e, qint64 sogliaMs)
{
    const QString chi = e.computer.isEmpty() ? QStringLiteral(", che non è possibile verificare")
                                             : QStringLiteral(", scritto da un altro computer (") + e.computer + u')';
    int errore = 0;
    if (!bloccoRimovibile(percorso, errore))
        return QStringLiteral("Lo segnala il file ") + percorso + chi + QStringLiteral(" e non può essere eliminato") +
               perche(errore) +
               QStringLiteral(": se nessuna copia del programma sta aggiornando la cartella, farlo eliminare da chi ne "
                              "ha il permesso, poi riprovare.");
    QDateTime quando = e.scritto.toLocalTime().addMSecs(sogliaMs);
    const QTime ora = quando.time();
    if (ora.second() != 0 || ora.msec() != 0) quando = quando.addMSecs(60'000 - ora.second() * 1'000 - ora.msec());
    return QStringLiteral("Lo segnala il file ") + percorso + chi +
           QStringLiteral(": se nessuna copia del programma sta aggiornando la cartella, il file sarà ignorato dalle ") +
           quando.toString(QStringLiteral("HH:mm")) + QStringLiteral(" del ") +
           quando.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".");
}

// What follows the naming of a lock file this user may not read.
const QString ConsiglioIlleggibile = QStringLiteral(
    ": se nessuna copia del programma sta aggiornando la cartella, farlo eliminare da chi ne ha il permesso, poi riprovare.");

}  // namespace

QString AggiornamentoCartella::blocco(const QString& cartella)
{
    return giornale(cartella) + QStringLiteral(".lock");
}

bool AggiornamentoCartella::prendiBlocco()
{
    using Tipo = EsameBlocco::Tipo;
    const QString percorso = blocco_->fileName();
    const QString rimozione = percorso + QStringLiteral(".rmlock");
    // QLockFile reads what stands under either name, through a link too, and waits for
    // ever on a FIFO: anything there but a file of its own (a FIFO, a link, a folder) is
    // refused before it is read.
    for (const QString& nome : {percorso, rimozione}) {
        struct stat st {};
        if (::lstat(nativo(nome).constData(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT)
            return rifiuta(testoEstraneo(nome));
    }
    togliRimozioneInterrotta(rimozione);
    for (int volta = 0; volta < 3; ++volta) {
        // A lock of this computer is QLockFile's to judge: it takes one over when its
        // process is gone, never while it runs, however long an update takes.
        blocco_->setStaleLockTime(0);
        if (blocco_->tryLock(0)) return true;
        if (blocco_->error() != QLockFile::LockFailedError) break;
        // A ".rmlock" this user may not read stops every takeover, QLockFile's too, and is
        // never removed: it is named.
        if (const EsameBlocco r = esaminaBlocco(rimozione); r.tipo == Tipo::Illeggibile)
            return rifiuta(testoIlleggibile(rimozione, r.proprietario, r.errore) + ConsiglioIlleggibile);
        const EsameBlocco e = esaminaBlocco(percorso);
        qint64 soglia = 0;
        switch (e.tipo) {
        case Tipo::Assente: continue;  // released meanwhile
        case Tipo::Estraneo: return rifiuta(testoEstraneo(percorso));
        case Tipo::Qui:
            if (!e.finito) return occupata({});
            break;  // its process gone, yet QLockFile could not take it over
        case Tipo::Vuoto: soglia = AttesaBloccoVuotoMs; break;
        case Tipo::NonVerificabile: soglia = durataMassimaAggiornamentoMs(); break;
        case Tipo::Illeggibile:
            // Whether a copy at work holds it cannot be told: it is never removed.
            return rifiuta(testoIlleggibile(percorso, e.proprietario, e.errore) + ConsiglioIlleggibile);
        }
        if (e.tipo != Tipo::Qui && e.etaMs <= soglia)
            return occupata(e.tipo == Tipo::Vuoto ? QString() : testoBloccoNonVerificabile(percorso, e, soglia));
        // Older than that: QLockFile takes it over, under its ".rmlock", so that of two
        // copies doing so at once only one does.
        blocco_->setStaleLockTime(static_cast<int>(soglia));
        const bool preso = blocco_->tryLock(0);
        blocco_->setStaleLockTime(0);
        if (preso) return true;
        // Where QLockFile could not remove it (another user's file), it is removed here if
        // the folder lets this user, else named; so is one whose removal failed.
        int errore = 0;
        if (!bloccoRimovibile(percorso, errore) || (errore = togliBloccoAltrui(percorso, e, soglia)) != 0)
            return rifiuta(QStringLiteral("il file ") + percorso +
                           QStringLiteral(" è stato lasciato da una copia del programma che non è più in esecuzione e "
                                          "non può essere eliminato") +
                           perche(errore) + QStringLiteral(". Farlo eliminare da chi ne ha il permesso, poi riprovare."));
    }
    if (blocco_->error() == QLockFile::LockFailedError) return occupata({});
    if (esiste(percorso)) return rifiuta(testoEstraneo(percorso));
    const QString genitore = QFileInfo(percorso).path();
    int e = 0;
    return rifiuta(modificabile(genitore, e)
                       ? QStringLiteral("impossibile creare il file ") + percorso + perche(motivoBloccoMancato(percorso)) +
                             QStringLiteral(".")
                       : testoSolaLettura(genitore, e));
}

bool AggiornamentoCartella::occupata(const QString& nota)
{
    stato_ = Stato::Occupata;
    nota_ = nota;
    motivo_ = QStringLiteral("La cartella ") + cartella_ +
              QStringLiteral(" è in corso di aggiornamento da parte di un'altra copia del programma.");
    if (!nota.isEmpty()) motivo_ += u' ' + nota;
    return false;
}
