#include "common/rimozione_sicura.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/cartella_disco.h"

namespace aggiornamento_cartella {

namespace {

// Empties the open folder `fd`: links and files are unlinked (a link is removed as a link,
// what it names is never touched), folders emptied and removed in turn; a folder on
// another device than `dispositivo` (a file system mounted there) is left, and so fails.
bool svuota(int fd, dev_t dispositivo)
{
    const int copia = ::dup(fd);
    if (copia < 0) return false;
    DIR* d = ::fdopendir(copia);
    if (!d) {
        ::close(copia);
        return false;
    }
    std::vector<std::string> nomi;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") nomi.push_back(n);
    }
    ::closedir(d);
    bool ok = true;
    for (const std::string& n : nomi) {
        struct stat st {};
        if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            ok = ::unlinkat(fd, n.c_str(), 0) == 0 && ok;
            continue;
        }
        if (st.st_dev != dispositivo) {
            ok = false;
            continue;
        }
        const int sotto = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sotto < 0) {
            ok = false;
            continue;
        }
        const bool vuota = svuota(sotto, dispositivo);
        ::close(sotto);
        ok = vuota && ::unlinkat(fd, n.c_str(), AT_REMOVEDIR) == 0 && ok;
    }
    return ok;
}

}  // namespace

// Removes the folder `percorso` with everything in it, never through a link. Nothing
// there: true. A link or a file there is not a folder of ours: left, false.
bool rimuoviCartella(const QString& percorso)
{
    const QByteArray p = nativo(percorso);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return false;
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool vuota = svuota(fd, st.st_dev);
    ::close(fd);
    return vuota && ::rmdir(p.constData()) == 0;
}

// Removes the file (or the link itself) `percorso`; nothing there: true; a folder: false.
bool rimuoviFile(const QString& percorso)
{
    const QByteArray p = nativo(percorso);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return errno == ENOENT;
    return !S_ISDIR(st.st_mode) && ::unlink(p.constData()) == 0;
}

}  // namespace aggiornamento_cartella
