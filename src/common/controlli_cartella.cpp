#include "common/controlli_cartella.h"

#include <QDir>
#include <QFileDevice>
#include <QStringList>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/cartella_disco.h"
#include "common/descrizione_errore.h"

namespace aggiornamento_cartella {

// Whether this user may create and remove entries in the folder (and list it).
bool modificabile(const QString& cartella, int& errore)
{
    if (::faccessat(AT_FDCWD, nativo(cartella).constData(), R_OK | W_OK | X_OK, AT_EACCESS) == 0) return true;
    errore = errno;
    return false;
}

// Whether the folder is the root of a file system mounted there: on another device than
// the folder that holds it, or so marked by the system (a bind mount of the same device).
bool radiceDiMontaggio(const QString& cartella, dev_t dispositivoGenitore)
{
    struct stat st {};
    if (::lstat(nativo(cartella).constData(), &st) != 0) return false;
    if (st.st_dev != dispositivoGenitore) return true;
#if defined(STATX_ATTR_MOUNT_ROOT)
    struct statx sx {};
    if (::statx(AT_FDCWD, nativo(cartella).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
#endif
    return false;
}

// Why a file or folder of the update could not be made or written, to follow the message's
// text: " (Spazio su disco esaurito)"; empty when the failing call left no errno.
QString perche(int errore)
{
    if (errore == 0) return {};
    return QStringLiteral(" (") + descrizioneErrore(QFileDevice::WriteError, errore) + u')';
}

QString testoSolaLettura(const QString& cartella, int errore)
{
    if (errore == EROFS)
        return QStringLiteral("la cartella ") + cartella + QStringLiteral(" si trova su un disco di sola lettura.");
    return QStringLiteral("non è possibile creare o eliminare file nella cartella ") + cartella + QStringLiteral(".");
}
QString testoMontaggio(const QString& cartella)
{
    return QStringLiteral("la cartella ") + cartella + QStringLiteral(" è un punto di montaggio e non può essere sostituita.");
}
QString testoEstraneo(const QString& percorso)
{
    return percorso + QStringLiteral(" non è stato creato dal programma. Spostarlo o rinominarlo, poi riprovare.");
}
QString testoIlleggibile(const QString& percorso, uid_t proprietario, int errore)
{
    QString t = QStringLiteral("il file ") + percorso;
    if (proprietario != ::geteuid()) {
        const passwd* utente = ::getpwuid(proprietario);
        t += QStringLiteral(", scritto da una copia del programma eseguita da un altro utente (") +
             (utente ? QString::fromLocal8Bit(utente->pw_name) : QString::number(proprietario)) + QStringLiteral("),");
    }
    return t + QStringLiteral(" non può essere letto") + perche(errore);
}

// The first obstacle at or below the real folder `cartella` (links are not followed): a
// folder this user cannot change, or one that is a mount point. Empty when none.
QString ostacolo(const QString& cartella, dev_t dispositivo, int profondita)
{
    int errore = 0;
    if (!modificabile(cartella, errore)) return testoSolaLettura(cartella, errore);
    if (profondita > 64) return {};
    const QDir d(cartella);
    for (const QString& n : d.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString sotto = d.filePath(n);
        if (!cartellaVera(sotto)) continue;
        if (radiceDiMontaggio(sotto, dispositivo)) return testoMontaggio(sotto);
        const QString o = ostacolo(sotto, dispositivo, profondita + 1);
        if (!o.isEmpty()) return o;
    }
    return {};
}

}  // namespace aggiornamento_cartella
