#include "common/cartella_disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace aggiornamento_cartella {

// Whether something (a link too) stands under the name; whether it is a folder (not a
// link to one); whether it is a regular file (a link to one too).
bool esiste(const QString& percorso)
{
    struct stat st {};
    return ::lstat(nativo(percorso).constData(), &st) == 0;
}
bool cartellaVera(const QString& percorso)
{
    struct stat st {};
    return ::lstat(nativo(percorso).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool fileRegolare(const QString& percorso)
{
    struct stat st {};
    return ::stat(nativo(percorso).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool rinomina(const QString& da, const QString& a)
{
    return std::rename(nativo(da).constData(), nativo(a).constData()) == 0;
}

namespace {

// Runs `flush` on the folder opened for reading; false, with errno set, when either failed.
bool suCartellaAperta(const QString& cartella, int (*flush)(int))
{
    const int fd = ::open(nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int esito = flush(fd);
    const int codice = errno;
    ::close(fd);
    errno = codice;
    return esito == 0;
}

}  // namespace

// Flushes a folder's entries (a rename, a new name) to disk. False, with errno set, when
// the disk did not take them (an input/output error: the rename may not be on disk).
bool sincronizzaCartella(const QString& cartella)
{
    return suCartellaAperta(cartella, ::fsync);
}

// Flushes to disk what was written on the file system of `cartella`, so that after a
// power cut a folder renamed into place holds its files whole.
bool sincronizza(const QString& cartella)
{
#if defined(__linux__)
    return suCartellaAperta(cartella, ::syncfs);
#else
    ::sync();
    return true;
#endif
}

namespace {

QString caso()
{
    static const char cifre[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString r;
    for (int i = 0; i < 8; ++i) r += QLatin1Char(cifre[QRandomGenerator::system()->bounded(62)]);
    return r;
}

}  // namespace

// A name in `cartella` not taken: "<cartella>/.<base>-<eight random letters or digits>".
QString nomeLibero(const QString& cartella, const QString& base)
{
    for (;;) {
        const QString p = cartella + QStringLiteral("/.") + base + u'-' + caso();
        if (!esiste(p)) return p;
    }
}

// `nome` inside the folder `cartella`.
QString dentro(const QString& cartella, const QString& nome)
{
    return cartella.endsWith(u'/') ? cartella + nome : cartella + u'/' + nome;
}

// The physical path of an existing folder; empty when it cannot be had.
QString percorsoReale(const QString& cartella)
{
    char reale[PATH_MAX];
    return ::realpath(nativo(cartella).constData(), reale) ? QFile::decodeName(reale) : QString();
}

// Where the name `percorso` leads: the links on the way followed (a chain too), the last
// name allowed to be missing (a folder set aside by an interrupted update leaves its links
// pointing at nothing). Where a name on the way is missing, the path is read as cleaned
// ("real/", "real/.", "real/../real" and "x/../real" lead to "real"), as it led while the
// missing folder stood there: a plain folder, whose ".." is the folder that holds it.
// Empty when it cannot be told (a circle, a folder on the way missing for good).
QString doveConduce(const QString& percorso)
{
    QString p = percorso;
    for (int salti = 0; salti < 40; ++salti) {
        struct stat st {};
        if (::lstat(nativo(p).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            char verso[PATH_MAX];
            const ssize_t n = ::readlink(nativo(p).constData(), verso, sizeof verso);
            if (n <= 0 || n >= static_cast<ssize_t>(sizeof verso)) return {};
            const QString t = QFile::decodeName(QByteArray(verso, static_cast<qsizetype>(n)));
            p = t.startsWith(u'/') ? t : dentro(QFileInfo(p).path(), t);
            continue;
        }
        // The folders on the way as the system finds them, links and ".." included.
        const QString nome = QFileInfo(p).fileName();
        const bool soloNome = !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..");
        const QString cartella = percorsoReale(soloNome ? QFileInfo(p).path() : p);
        if (!cartella.isEmpty()) return soloNome ? dentro(cartella, nome) : cartella;
        // A name on the way is missing: the path as cleaned, its last name followed in
        // turn where it is a link.
        const QString pulito = QDir::cleanPath(p);
        if (pulito == p) return {};
        p = pulito;
    }
    return {};
}

}  // namespace aggiornamento_cartella
