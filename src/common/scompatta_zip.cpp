#include "common/scompatta_zip.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "common/cartella_disco.h"

namespace aggiornamento_cartella {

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

// The errno that libarchive recorded for its last failure, 0 when it recorded none.
int codiceArchivio(archive* a)
{
    const int codice = archive_errno(a);
    return codice > 0 ? codice : 0;
}

}  // namespace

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

}  // namespace aggiornamento_cartella
