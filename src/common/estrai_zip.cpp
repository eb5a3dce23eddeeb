#include "common/estrai_zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/descrizione_errore.h"
#include "common/scaricamento.h"
#include "common/ui.h"

namespace {

struct ChiudiLettura {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct ChiudiScrittura {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The entry's name, as stored in the archive.
QString nomeVoce(archive_entry* e)
{
    if (const char* u = archive_entry_pathname_utf8(e)) return QString::fromUtf8(u);
    if (const char* m = archive_entry_pathname(e)) return QFile::decodeName(m);
    return {};
}

// A name that stays below the folder once prefixed with it: not empty, relative
// (no leading separator, no drive letter), no ".." component. Both separators count.
bool nomeSicuro(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(u'/') || nome.startsWith(u'\\')) return false;
    if (nome.size() >= 2 && nome[1] == u':') return false;
    if (nome.contains(QChar(u'\0'))) return false;
    const QStringList parti = QString(nome).replace(u'\\', u'/').split(u'/');
    for (const QString& p : parti)
        if (p == QLatin1String("..")) return false;
    // A name made only of separators and "." names the folder itself.
    for (const QString& p : parti)
        if (!p.isEmpty() && p != QLatin1String(".")) return true;
    return false;
}

// What was unpacked, by its path below the folder: the bytes of a file (-1 for a
// folder) and the CRC-32 of the data read from the archive (which libarchive checks
// against the one the archive carries).
struct Estratto {
    int64_t byte = -1;
    uint32_t crc = 0;
};
using Estratti = QMap<QString, Estratto>;

// The errno that libarchive recorded for its last failure, 0 when it recorded none.
int codiceArchivio(archive* a)
{
    const int codice = archive_errno(a);
    return codice > 0 ? codice : 0;
}

// Unpacks; false on failure (the caller shows the message), with `errore` the errno of a
// failed write (0 when the failure is not one: a damaged archive, a cap passed). Every
// answer of the disk writer but ARCHIVE_OK fails: it reports a data write that failed
// (a full disk) as a mere warning and then gives the file its size with a hole. A
// warning while reading the data is the archive's CRC-32 or sizes not matching it.
bool scompatta(const QString& archivio, const QString& cartella, const LimitiZip& limiti, Estratti& estratti,
               int& errore)
{
    errore = 0;
    std::unique_ptr<archive, ChiudiLettura> lettura(archive_read_new());
    std::unique_ptr<archive, ChiudiScrittura> scrittura(archive_write_disk_new());
    if (!lettura || !scrittura) return false;
    archive_read_support_format_zip(lettura.get());
    // The prefixed names are absolute, so SECURE_NOABSOLUTEPATHS cannot be used: the
    // name check above is the guard against absolute names.
    archive_write_disk_set_options(scrittura.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                        ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                        ARCHIVE_EXTRACT_SAFE_WRITES);
    if (archive_read_open_filename(lettura.get(), QFile::encodeName(archivio).constData(), 64 * 1024) != ARCHIVE_OK)
        return false;
    const auto fallita = [&errore, &scrittura] {
        errore = codiceArchivio(scrittura.get());
        return false;
    };

    int64_t voci = 0;
    int64_t totale = 0;
    for (;;) {
        archive_entry* e = nullptr;
        const int esito = archive_read_next_header(lettura.get(), &e);
        if (esito == ARCHIVE_EOF) break;
        // A warning is let through: a name that could not be converted comes out empty
        // and the entry is skipped below, as an unsafe name is.
        if (esito < ARCHIVE_WARN) return false;
        if (++voci > limiti.voci) return false;

        const auto tipo = archive_entry_filetype(e);
        const bool cartellaVoce = tipo == AE_IFDIR;
        if ((tipo != AE_IFREG && !cartellaVoce) || archive_entry_hardlink(e) || archive_entry_symlink(e)) continue;
        const QString nome = nomeVoce(e);
        if (!nomeSicuro(nome)) continue;
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limiti.byteTotali - totale) return false;

        archive_entry_copy_pathname(e, QFile::encodeName(cartella + u'/' + nome).constData());
        // Permission bits only, and always the user's own read and write.
        archive_entry_set_perm(e, (archive_entry_perm(e) & 0777) | (cartellaVoce ? 0700 : 0600));
        if (archive_write_header(scrittura.get(), e) != ARCHIVE_OK) return fallita();

        Estratto estratto;
        if (!cartellaVoce) {
            estratto.byte = 0;
            uLong crc = ::crc32(0L, Z_NULL, 0);
            const void* blocco = nullptr;
            size_t dimensione = 0;
            la_int64_t posizione = 0;
            for (;;) {
                const int r = archive_read_data_block(lettura.get(), &blocco, &dimensione, &posizione);
                if (r == ARCHIVE_EOF) break;
                if (r != ARCHIVE_OK) return false;
                // The file is checked as one run of bytes: a block elsewhere (a hole) fails.
                if (posizione != estratto.byte) return false;
                totale += static_cast<int64_t>(dimensione);
                estratto.byte += static_cast<int64_t>(dimensione);
                if (totale > limiti.byteTotali) return false;
                if (archive_write_data_block(scrittura.get(), blocco, dimensione, posizione) != ARCHIVE_OK)
                    return fallita();
                crc = ::crc32_z(crc, static_cast<const Bytef*>(blocco), dimensione);
            }
            estratto.crc = static_cast<uint32_t>(crc);
        }
        if (archive_write_finish_entry(scrittura.get()) != ARCHIVE_OK) return fallita();
        estratti.insert(QDir::cleanPath(nome), estratto);
    }
    return archive_write_close(scrittura.get()) == ARCHIVE_OK || fallita();
}

namespace fs = std::filesystem;

QByteArray nativo(const QString& percorso) { return QFile::encodeName(percorso); }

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

void passo(const char* nome)
{
    if (PassoEstrazioneZip) PassoEstrazioneZip(nome);
}

// Flushes a folder's entries (a rename, a new name) to disk. False, with errno set, when
// the disk did not take them (an input/output error: the rename may not be on disk).
bool sincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int esito = ::fsync(fd);
    const int codice = errno;
    ::close(fd);
    errno = codice;
    return esito == 0;
}

// Flushes to disk what was written on the file system of `cartella`, so that after a
// power cut a folder renamed into place holds its files whole.
bool sincronizza(const QString& cartella)
{
#if defined(__linux__)
    const int fd = ::open(nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int esito = ::syncfs(fd);
    const int codice = errno;
    ::close(fd);
    errno = codice;
    return esito == 0;
#else
    ::sync();
    return true;
#endif
}

// --- Removing, never through a link ------------------------------------------------------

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

// --- Merging the folder's own items into the new folder ----------------------------------
// Puts `da` (anything but a folder) in as `a`: a hard link to the same file (a link stays
// a link, never followed); where hard links cannot be made, a copy of a file or a link.
// `errore`: on failure only, the errno of the last attempt (a full disk refuses both); a
// refused link that a copy makes good is no failure.
bool collega(const fs::path& da, const fs::path& a, int& errore)
{
    if (::linkat(AT_FDCWD, da.c_str(), AT_FDCWD, a.c_str(), 0) == 0) return true;
    const int collegamento = errno;
    std::error_code ec;
    const fs::file_status tipo = fs::symlink_status(da, ec);
    if (fs::is_symlink(tipo)) fs::copy_symlink(da, a, ec);
    else if (fs::is_regular_file(tipo)) fs::copy_file(da, a, ec);
    else ec.assign(collegamento, std::generic_category());
    if (ec) errore = ec.value();
    return !ec;
}

// Adds to `nuova` (the archive unpacked) what `vecchia` holds under the names the
// archive does not use, folder by folder. A folder against anything else (a file, a
// link) under one name fails: an entry is never written below a link, and a folder is
// never replaced by a file. `errore`: the errno of a link, copy or folder that could not be
// made (a full disk), else left as it was.
bool unisci(const fs::path& vecchia, const fs::path& nuova, int& errore)
{
    std::error_code ec;
    for (fs::directory_iterator it(vecchia, ec), fine; !ec && it != fine; it.increment(ec)) {
        const fs::path da = it->path();
        const fs::path a = nuova / da.filename();
        std::error_code ev, en;
        const fs::file_status sv = fs::symlink_status(da, ev);
        const fs::file_status sn = fs::symlink_status(a, en);
        if (sv.type() == fs::file_type::none || sv.type() == fs::file_type::not_found ||
            sn.type() == fs::file_type::none)
            return false;
        const bool cartellaVecchia = fs::is_directory(sv);
        if (sn.type() == fs::file_type::not_found) {
            if (cartellaVecchia) {
                if (!fs::create_directory(a, da, en)) {
                    errore = en.value();
                    return false;
                }
                if (!unisci(da, a, errore)) return false;
            } else if (!collega(da, a, errore)) {
                return false;
            }
            continue;
        }
        if (cartellaVecchia != fs::is_directory(sn)) return false;
        // Two folders: their items in turn. Otherwise the archive's file takes the name.
        if (cartellaVecchia && !unisci(da, a, errore)) return false;
    }
    return !ec;
}

// Makes `nuova` the folder's next content: the folder's other items added, the folder's
// own permissions, everything on disk. `errore`: the errno when an item could not be added
// (a full disk) or flushing to disk failed (a write the disk could not take after all),
// else 0.
bool completa(const QString& cartella, const QString& nuova, int& errore)
{
    errore = 0;
    const fs::path da(nativo(cartella).constData()), a(nativo(nuova).constData());
    if (!unisci(da, a, errore)) return false;
    std::error_code ec;
    const fs::perms permessi = fs::status(da, ec).permissions();
    if (ec) return false;
    fs::permissions(a, permessi, ec);
    if (ec) return false;
    if (sincronizza(nuova)) return true;
    errore = errno;
    return false;
}

// The files (and links) of `vecchia` that `completa` added to the new content and that were
// replaced in `vecchia` since, by another file under the same name (a matrix saved again
// by another copy of the program, written aside and renamed over it): the later one is
// renamed over the name in `cartella` (on the same file system; `vecchia` goes next). A
// name the archive brings (`archivio`, by path below the folder, `relativo` the path of
// `vecchia` there) is the archive's, whatever the folder held. False when one cannot be
// put in.
bool sostituisciRiscritte(const fs::path& vecchia, const fs::path& cartella, const Estratti& archivio,
                          const QString& relativo = {})
{
    std::error_code ec;
    for (fs::directory_iterator it(vecchia, ec), fine; !ec && it != fine; it.increment(ec)) {
        const fs::path da = it->path();
        const fs::path a = cartella / da.filename();
        const QString nome = relativo + QFile::decodeName(da.filename().c_str());
        struct stat sv {}, sn {};
        if (::lstat(da.c_str(), &sv) != 0 || ::lstat(a.c_str(), &sn) != 0) continue;
        if (S_ISDIR(sv.st_mode) || S_ISDIR(sn.st_mode)) {
            if (S_ISDIR(sv.st_mode) && S_ISDIR(sn.st_mode) &&
                !sostituisciRiscritte(da, a, archivio, nome + u'/'))
                return false;
            continue;
        }
        // The same file under both names (the hard link completa made): nothing was saved
        // since. Where hard links cannot be made every file is a copy, and the old folder's
        // takes the name: the same bytes.
        if (archivio.contains(nome) || (sv.st_dev == sn.st_dev && sv.st_ino == sn.st_ino)) continue;
        if (std::rename(da.c_str(), a.c_str()) != 0) return false;
    }
    return !ec;
}

// Before the old folder set aside goes: what was put in it after `completa` added its
// items to the new content (a matrix another copy of the program exported meanwhile)
// joins the folder now in place; with the archive's entries known, so does a file saved
// again under a name the folder already had. False when it cannot (a folder against a
// file): the old folder is then kept.
bool aggiungiArrivate(const QString& vecchia, const QString& cartella, const Estratti* archivio = nullptr)
{
    int errore = 0;
    const fs::path da(nativo(vecchia).constData()), a(nativo(cartella).constData());
    if (archivio && !sostituisciRiscritte(da, a, *archivio)) return false;
    return unisci(da, a, errore);
}

// Whether the folder holds every item unpacked as the archive has it, read back from the
// disk: a folder as a folder, a file as a regular file of its size and CRC-32 (a file the
// disk could not take whole reads back short, or as zeros). `errore`: the errno when
// reading failed, else 0.
bool contiene(const QString& cartella, const Estratti& estratti, int& errore)
{
    errore = 0;
    const int fd = ::open(nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errore = errno;
        return false;
    }
    std::vector<char> dati(256 * 1024);
    bool ok = true;
    for (auto it = estratti.begin(); ok && it != estratti.end(); ++it) {
        const QByteArray nome = nativo(it.key());
        if (it->byte < 0) {
            struct stat st {};
            ok = ::fstatat(fd, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            continue;
        }
        const int f = ::openat(fd, nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        ok = f >= 0 && ::fstat(f, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == it->byte;
        uLong crc = ::crc32(0L, Z_NULL, 0);
        int64_t letti = 0;
        while (ok) {
            const ssize_t n = ::read(f, dati.data(), dati.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                errore = errno;
                ok = false;
            }
            if (n <= 0) break;
            crc = ::crc32_z(crc, reinterpret_cast<const Bytef*>(dati.data()), static_cast<size_t>(n));
            letti += n;
        }
        ok = ok && letti == it->byte && static_cast<uint32_t>(crc) == it->crc;
        if (f >= 0) ::close(f);
    }
    ::close(fd);
    return ok;
}

// --- The set-up ---------------------------------------------------------------------------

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

// The first obstacle at or below the real folder `cartella` (links are not followed): a
// folder this user cannot change, or one that is a mount point. Empty when none.
QString ostacolo(const QString& cartella, dev_t dispositivo, int profondita = 0)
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

QString caso()
{
    static const char cifre[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString r;
    for (int i = 0; i < 8; ++i) r += QLatin1Char(cifre[QRandomGenerator::system()->bounded(62)]);
    return r;
}

// A name in `cartella` not taken: "<cartella>/.<base>-<eight random letters or digits>".
QString nomeLibero(const QString& cartella, const QString& base)
{
    for (;;) {
        const QString p = cartella + QStringLiteral("/.") + base + u'-' + caso();
        if (!esiste(p)) return p;
    }
}

// --- The journal ------------------------------------------------------------------------

const QByteArray IntestazioneGiornale = "Quorvantel: aggiornamento di una cartella, 2";
// The previous version's journal, with whole names: read to finish what it began.
const QByteArray IntestazioneGiornale1 = "Quorvantel: aggiornamento di una cartella, 1";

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
// pointing at nothing). Empty when it cannot be told (a circle, a folder on the way
// missing).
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
        const QString nome = QFileInfo(p).fileName();
        if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return percorsoReale(p);
        const QString cartella = percorsoReale(QFileInfo(p).path());
        return cartella.isEmpty() ? QString() : dentro(cartella, nome);
    }
    return {};
}

}  // namespace

// What an update records before it changes anything. In memory, whole names: the real
// folder it updates, the folder it makes and the name the old folder is set aside under
// (both beside the real folder), its working folder beside the final archive (empty when
// the archive is the caller's), the archive it unpacks and, for a download only, the
// archive's final name; and the name of the folder as the program names it.
//
// On disk every name is relative to the folder the journal sits in (its "base"), so that
// the journal covers that folder wherever it is moved or copied, and nothing else: the
// folder's name ("cartella", the name the journal bears), the real folder ("reale", a path
// below the base, or a whole name when the folder is a link to a folder elsewhere), the
// new, the old and the working folder by their names alone (siblings of the real folder,
// of the final archive), and the final archive by its name in the base. The caller's own
// archive is not recorded: no recovery touches it.
struct GiornaleAggiornamento {
    QString nome, cartella, nuova, vecchia, lavoro, archivio, definitivo;

    enum class Esito {
        Letto,
        Estraneo,  // not a journal of the program's
        Altrove,   // a journal of another folder than the one beside it
    };

    QByteArray testo(const QString& base) const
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
    Esito leggi(const QByteArray& dati, const QString& base, const QString& nomeCartella, const QString& dove)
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
        if (intera != dove) return Esito::Altrove;
        nome = nomeCartella;
        cartella = intera;
        nuova = dentro(QFileInfo(intera).path(), valori[2]);
        vecchia = dentro(QFileInfo(intera).path(), valori[3]);
        lavoro = nomeLavoro.isEmpty() ? QString() : dentro(base, nomeLavoro);
        definitivo = nomeLavoro.isEmpty() ? QString() : dentro(base, nomeArchivio);
        archivio = nomeLavoro.isEmpty() ? QString() : dentro(lavoro, nomeArchivio);
        return Esito::Letto;
    }

private:
    // A name alone: no folder, not "." or "..".
    static bool semplice(const QString& n)
    {
        return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(u'/');
    }
    // ".<base>-" followed by eight letters or digits, as nomeLibero makes it.
    static bool nomeDellAggiornamento(const QString& n, const QString& base)
    {
        static const QRegularExpression suffisso(QStringLiteral("-[A-Za-z0-9]{8}$"));
        return semplice(n) && n.startsWith(QStringLiteral(".") + base + u'-') && n.size() == base.size() + 10 &&
               suffisso.match(n).hasMatch();
    }

    // The previous version wrote whole names. They are honoured only as the folder the
    // journal sits in: the recorded folder bears the journal's name, and its new and old
    // folders and (for a download) the final archive and the working folder are its
    // siblings; rebased to the journal's folder, where the folder must not lead elsewhere.
    Esito leggiVersione1(const QByteArray& dati, const QString& base, const QString& nomeCartella, const QString& dove)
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
        if (nomeRegistrato != nomeCartella || dove != qui ||
            (!lavoro.isEmpty() && QFileInfo(definitivo).path() != QFileInfo(cartella).path()))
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
};

namespace {

enum class Lettura { Assente, Letto, Estraneo, Altrove, Incompiuto };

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

Lettura leggiGiornale(const QString& percorso, GiornaleAggiornamento& g, const QString& base, const QString& nome,
                      const QString& dove)
{
    const QByteArray p = nativo(percorso);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return errno == ENOENT ? Lettura::Assente : Lettura::Estraneo;
    if (!S_ISREG(st.st_mode) || st.st_size > 64 * 1024) return Lettura::Estraneo;
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Lettura::Estraneo;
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

// --- The lock -----------------------------------------------------------------------------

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
        NonVerificabile,  // written on another computer, or that cannot be read
    };
    Tipo tipo = Tipo::Assente;
    QDateTime scritto;  // when it was last written
    qint64 etaMs = 0;   // how long ago (or ahead, from a computer whose clock is ahead)
    QString computer;   // NonVerificabile: the computer it names
    bool finito = false;  // Qui: its process is gone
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
    e.tipo = Tipo::NonVerificabile;
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return e;
    char b[4096];
    ssize_t n = 0;
    do n = ::read(fd, b, sizeof b);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) return e;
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
// taken over.
QString testoBloccoNonVerificabile(const QString& percorso, const EsameBlocco& e, qint64 sogliaMs)
{
    QDateTime quando = e.scritto.toLocalTime().addMSecs(sogliaMs);
    const QTime ora = quando.time();
    if (ora.second() != 0 || ora.msec() != 0) quando = quando.addMSecs(60'000 - ora.second() * 1'000 - ora.msec());
    const QString chi = e.computer.isEmpty() ? QStringLiteral(", che non è possibile verificare")
                                             : QStringLiteral(", scritto da un altro computer (") + e.computer + u')';
    return QStringLiteral("Lo segnala il file ") + percorso + chi +
           QStringLiteral(": se nessuna copia del programma sta aggiornando la cartella, il file sarà ignorato dalle ") +
           quando.toString(QStringLiteral("HH:mm")) + QStringLiteral(" del ") +
           quando.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".");
}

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
// the update made: see the header. Empty when done (the journal removed), else what
// stopped it (the journal stays).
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

}  // namespace

std::function<void(const char*)> PassoEstrazioneZip;

QString AggiornamentoCartella::giornale(const QString& cartella)
{
    const QFileInfo fi(QDir::cleanPath(QDir(cartella).absolutePath()));
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QStringLiteral("-aggiornamento");
}

QString AggiornamentoCartella::blocco(const QString& cartella)
{
    return giornale(cartella) + QStringLiteral(".lock");
}

AggiornamentoCartella::AggiornamentoCartella(const QString& cartella)
    : cartella_(QDir::cleanPath(QDir(cartella).absolutePath()))
{
    QDir().mkpath(QFileInfo(cartella_).path());
    blocco_ = std::make_unique<QLockFile>(blocco(cartella_));
    if (!prendiBlocco()) {
        blocco_.reset();
        return;
    }
    riprendi();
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
        const EsameBlocco e = esaminaBlocco(percorso);
        qint64 soglia = 0;
        switch (e.tipo) {
        case Tipo::Assente: continue;  // released meanwhile
        case Tipo::Estraneo: return rifiuta(testoEstraneo(percorso));
        case Tipo::Qui: return occupata({});
        case Tipo::Vuoto: soglia = AttesaBloccoVuotoMs; break;
        case Tipo::NonVerificabile: soglia = durataMassimaAggiornamentoMs(); break;
        }
        if (e.etaMs <= soglia)
            return occupata(e.tipo == Tipo::Vuoto ? QString() : testoBloccoNonVerificabile(percorso, e, soglia));
        // Older than that: QLockFile takes it over, under its ".rmlock", so that of two
        // copies doing so at once only one does.
        blocco_->setStaleLockTime(static_cast<int>(soglia));
        const bool preso = blocco_->tryLock(0);
        blocco_->setStaleLockTime(0);
        if (preso) return true;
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

AggiornamentoCartella::~AggiornamentoCartella()
{
    annulla();
}

bool AggiornamentoCartella::rifiuta(const QString& perche)
{
    stato_ = Stato::Rifiutata;
    motivo_ = QStringLiteral("Impossibile aggiornare la cartella ") + cartella_ + QStringLiteral(": ") + perche;
    return false;
}

void AggiornamentoCartella::riprendi()
{
    GiornaleAggiornamento g;
    const QString percorso = giornale(cartella_);
    const QString base = percorsoReale(QFileInfo(cartella_).path());
    if (base.isEmpty()) {
        rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
        return;
    }
    switch (leggiGiornale(percorso, g, base, QFileInfo(cartella_).fileName(), doveConduce(cartella_))) {
    case Lettura::Assente: return;
    case Lettura::Estraneo: rifiuta(testoEstraneo(percorso)); return;
    case Lettura::Altrove:
        rifiuta(percorso + QStringLiteral(" non riguarda la cartella ") + cartella_ +
                QStringLiteral(". Spostarlo o rinominarlo, poi riprovare."));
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

bool AggiornamentoCartella::prepara(const QString& archivioDefinitivo, const QString& archivio)
{
    if (stato_ != Stato::Pronta || giornale_) return false;
    const QByteArray n = nativo(cartella_);
    struct stat st {};
    if (::lstat(n.constData(), &st) != 0) {
        if (errno != ENOENT || !QDir().mkpath(cartella_) || ::lstat(n.constData(), &st) != 0)
            return rifiuta(QStringLiteral("non è possibile crearla."));
    }
    char reale[PATH_MAX];
    if (S_ISLNK(st.st_mode)) {
        if (!::realpath(n.constData(), reale)) {
            if (errno == ELOOP) return rifiuta(QStringLiteral("è un collegamento circolare."));
            return rifiuta(QStringLiteral("è un collegamento a una cartella che non esiste."));
        }
        if (::stat(n.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return rifiuta(QStringLiteral("non è una cartella."));
    } else if (!S_ISDIR(st.st_mode)) {
        return rifiuta(QStringLiteral("non è una cartella."));
    } else if (!::realpath(n.constData(), reale)) {
        return rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
    }
    GiornaleAggiornamento g;
    g.nome = QFileInfo(cartella_).fileName();
    g.cartella = QFile::decodeName(reale);
    const QString genitore = QFileInfo(g.cartella).path();
    // The journal's names are relative to the folder it sits in.
    const QString base = percorsoReale(QFileInfo(cartella_).path());
    if (base.isEmpty()) return rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
    const QString nome = QFileInfo(g.cartella).fileName();
    struct stat sg {}, sc {};
    if (nome.isEmpty() || ::stat(nativo(genitore).constData(), &sg) != 0 || ::lstat(reale, &sc) != 0)
        return rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
    // The folder is renamed and replaced: a mount point cannot be, and the folder that
    // holds it must let this user create and remove entries (and rename the folder).
    if (radiceDiMontaggio(g.cartella, sg.st_dev)) return rifiuta(testoMontaggio(g.cartella));
    int errore = 0;
    if (!modificabile(genitore, errore)) return rifiuta(testoSolaLettura(genitore, errore));
    const uid_t utente = ::geteuid();
    if ((sg.st_mode & S_ISVTX) && utente != 0 && sc.st_uid != utente && sg.st_uid != utente)
        return rifiuta(QStringLiteral("la cartella ") + g.cartella + QStringLiteral(" appartiene a un altro utente."));
    // Every folder in it is emptied once the new one is in place.
    const QString o = ostacolo(g.cartella, sc.st_dev);
    if (!o.isEmpty()) return rifiuta(o);

    const QString percorsoGiornale = giornale(cartella_);
    if (esiste(percorsoGiornale)) return rifiuta(testoEstraneo(percorsoGiornale));
    g.nuova = nomeLibero(genitore, nome + QStringLiteral("-nuova"));
    g.vecchia = nomeLibero(genitore, nome + QStringLiteral("-vecchia"));
    if (archivio.isEmpty()) {
        if (archivioDefinitivo.isEmpty()) return rifiuta(QStringLiteral("manca il nome dell'archivio."));
        g.definitivo = QDir::cleanPath(QDir(archivioDefinitivo).absolutePath());
        const QString cartellaArchivio = QFileInfo(g.definitivo).path();
        if (percorsoReale(cartellaArchivio) != base)
            return rifiuta(QStringLiteral("l'archivio ") + g.definitivo + QStringLiteral(" non si trova nella cartella ") +
                           QFileInfo(cartella_).path() + QStringLiteral("."));
        if (!modificabile(cartellaArchivio, errore)) return rifiuta(testoSolaLettura(cartellaArchivio, errore));
        g.lavoro = nomeLibero(cartellaArchivio, QFileInfo(g.definitivo).fileName());
        g.archivio = g.lavoro + u'/' + QFileInfo(g.definitivo).fileName();
    } else {
        g.archivio = QDir::cleanPath(QDir(archivio).absolutePath());
    }
    if (!scriviGiornale(percorsoGiornale, g.testo(base), errore))
        return rifiuta(QStringLiteral("non è possibile scrivere il file ") + percorsoGiornale + perche(errore) +
                       QStringLiteral("."));
    giornale_ = std::make_unique<GiornaleAggiornamento>(g);
    if (!g.lavoro.isEmpty() && ::mkdir(nativo(g.lavoro).constData(), 0700) != 0) {
        errore = errno;
        annulla();
        return rifiuta(QStringLiteral("non è possibile creare la cartella ") + g.lavoro + perche(errore) +
                       QStringLiteral("."));
    }
    if (!g.lavoro.isEmpty()) sincronizzaCartella(QFileInfo(g.lavoro).path());
    scaricato_ = g.archivio;
    passo("giornale");
    return true;
}

bool AggiornamentoCartella::estrai(const LimitiZip& limiti)
{
    if (!giornale_) return false;
    const GiornaleAggiornamento g = *giornale_;
    const QString genitore = QFileInfo(g.cartella).path();
    passo("scaricato");
    Estratti estratti;
    QString montaggio;  // the refusal when the swap finds a mount point
    // The errno of a write (or of reading back what was written) that failed, 0 if none.
    int errore = 0;
    bool ok = fileRegolare(g.archivio);
    if (ok && ::mkdir(nativo(g.nuova).constData(), 0700) != 0) {
        errore = errno;
        ok = false;
    }
    // What was written is compared with the archive before it replaces anything.
    ok = ok && scompatta(g.archivio, g.nuova, limiti, estratti, errore) && contiene(g.nuova, estratti, errore);
    if (ok) passo("estratta");
    ok = ok && completa(g.cartella, g.nuova, errore);
    if (ok) passo("completa");
    // Each rename is flushed to disk before the next step. A flush that fails (an
    // input/output error: the disk may not hold the rename, and may take nothing more) before
    // the new folder's place is on disk fails the update, with the old folder put back; after
    // it, the update is done and the journal stays, for the next start to finish the work.
    bool tieniGiornale = false;
    if (ok) {
        if (!rinomina(g.cartella, g.vecchia)) {
            if (errno == EBUSY || errno == EXDEV) montaggio = testoMontaggio(g.cartella);
            ok = false;
        } else if (!sincronizzaCartella(genitore)) {
            errore = errno;
            // The old folder back; should even that fail, the journal puts it back.
            rinomina(g.vecchia, g.cartella);
            sincronizzaCartella(genitore);
            ok = false;
        } else {
            passo("vecchia-da-parte");
            if (!rinomina(g.nuova, g.cartella)) {
                // The old folder back; should even that fail, the journal puts it back.
                rinomina(g.vecchia, g.cartella);
                ok = false;
            } else if (!sincronizzaCartella(genitore)) {
                errore = errno;
                // The new folder's place is not known to be on disk: the old folder back where
                // the disk still takes it, else the journal stays and the next start puts back
                // whichever folder the disk holds.
                tieniGiornale = !rinomina(g.cartella, g.nuova) || !rinomina(g.vecchia, g.cartella) ||
                                !sincronizzaCartella(genitore);
                ok = false;
            } else {
                passo("nuova-al-suo-posto");
            }
        }
    }
    if (ok) {
        // The rest is tidying: should a flush fail, the journal finishes it at the next start.
        tieniGiornale = !archivioAlSuoPosto(g);
        passo("archivio-al-suo-posto");
        if (!tieniGiornale) {
            if (aggiungiArrivate(g.vecchia, g.cartella, &estratti)) rimuoviCartella(g.vecchia);
            passo("vecchia-rimossa");
        }
    }
    // What is left of the update goes (should something stay, the journal stays with it
    // and the next update finishes the work).
    if (tieniGiornale) giornale_.reset();
    else annulla();
    if (!ok) {
        if (montaggio.isEmpty()) {
            // A write that failed says why, as the file's other messages do: "(Spazio su
            // disco esaurito)".
            ui::msgBox(QStringLiteral("Impossibile effettuare unzip!") + perche(errore), ui::Pulsanti::Ok,
                       ui::Icona::Critica, QStringLiteral("Quorvantel"));
        } else {
            rifiuta(montaggio);
            ui::msgBox(motivo_, ui::Pulsanti::Ok, ui::Icona::Critica);
        }
    }
    return ok;
}

void AggiornamentoCartella::annulla()
{
    if (!giornale_) return;
    concludi(*giornale_, giornale(cartella_));
    giornale_.reset();
}

void RiprendiEstrazioneZip(const QString& cartella)
{
    AggiornamentoCartella a(cartella);
}

bool EstraiZip(const QString& archivio, const QString& cartella)
{
    return EstraiZip(archivio, cartella, LimitiZip{});
}

bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti)
{
    AggiornamentoCartella a(cartella);
    if (!a.prepara(QString(), archivio)) {
        ui::msgBox(a.motivo(), ui::Pulsanti::Ok, ui::Icona::Critica);
        return false;
    }
    if (!QFileInfo::exists(archivio)) {
        a.annulla();
        return false;
    }
    return a.estrai(limiti);
}
