#include "common/estrai_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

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

// Unpacks; false on failure (the caller shows the message).
bool estrai(const QString& archivio, const QString& cartella, const LimitiZip& limiti)
{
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

    int64_t voci = 0;
    int64_t totale = 0;
    for (;;) {
        archive_entry* e = nullptr;
        const int esito = archive_read_next_header(lettura.get(), &e);
        if (esito == ARCHIVE_EOF) break;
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
        if (archive_write_header(scrittura.get(), e) < ARCHIVE_WARN) return false;

        if (!cartellaVoce) {
            const void* blocco = nullptr;
            size_t dimensione = 0;
            la_int64_t posizione = 0;
            for (;;) {
                const int r = archive_read_data_block(lettura.get(), &blocco, &dimensione, &posizione);
                if (r == ARCHIVE_EOF) break;
                if (r < ARCHIVE_WARN) return false;
                totale += static_cast<int64_t>(dimensione);
                if (totale > limiti.byteTotali) return false;
                if (archive_write_data_block(scrittura.get(), blocco, dimensione, posizione) < ARCHIVE_WARN)
                    return false;
            }
        }
        if (archive_write_finish_entry(scrittura.get()) < ARCHIVE_WARN) return false;
    }
    return archive_write_close(scrittura.get()) >= ARCHIVE_WARN;
}

namespace fs = std::filesystem;

QByteArray nativo(const QString& percorso) { return QFile::encodeName(percorso); }

// Whether something (a link too) stands under the name, and whether it is a folder (not
// a link to one).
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

bool rinomina(const QString& da, const QString& a)
{
    return std::rename(nativo(da).constData(), nativo(a).constData()) == 0;
}

void passo(const char* nome)
{
    if (PassoEstrazioneZip) PassoEstrazioneZip(nome);
}

// Where an update of a folder works: the folder (a link to a folder stands for the
// folder it names, which is the one updated), its parent, and the names of the old
// folder set aside and of the new ones being made beside it.
struct Posti {
    QString cartella;
    QString genitore;
    QString vecchia;
    QRegularExpression nuova;  // the names of the new folders, without the parent
    QString modelloNuova;      // the pattern of a new folder's path, for QTemporaryDir
};

Posti posti(const QString& cartella)
{
    Posti p;
    p.cartella = QDir::cleanPath(QDir(cartella).absolutePath());
    const QFileInfo info(p.cartella);
    if (info.isSymLink() && !info.symLinkTarget().isEmpty()) p.cartella = QDir::cleanPath(info.symLinkTarget());
    const QFileInfo reale(p.cartella);
    p.genitore = reale.path();
    const QString nome = reale.fileName();
    p.vecchia = p.genitore + QStringLiteral("/.") + nome + QStringLiteral("-vecchia");
    p.nuova = QRegularExpression(QStringLiteral("^\\.") + QRegularExpression::escape(nome) +
                                 QStringLiteral("-nuova-[A-Za-z0-9]{6}$"));
    p.modelloNuova = p.genitore + QStringLiteral("/.") + nome + QStringLiteral("-nuova-XXXXXX");
    return p;
}

// The real folders directly in `cartella` whose names match.
QStringList cartelleCome(const QString& cartella, const QRegularExpression& nome)
{
    QStringList r;
    const QDir d(cartella);
    for (const QString& n : d.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (nome.match(n).hasMatch() && cartellaVera(d.filePath(n))) r << d.filePath(n);
    return r;
}

// Puts `da` (anything but a folder) in as `a`: a hard link to the same file (a link stays
// a link, never followed); where hard links cannot be made, a copy of a file or a link.
bool collega(const fs::path& da, const fs::path& a)
{
    if (::linkat(AT_FDCWD, da.c_str(), AT_FDCWD, a.c_str(), 0) == 0) return true;
    std::error_code ec;
    const fs::file_status tipo = fs::symlink_status(da, ec);
    if (fs::is_symlink(tipo)) {
        fs::copy_symlink(da, a, ec);
        return !ec;
    }
    if (fs::is_regular_file(tipo)) return fs::copy_file(da, a, ec) && !ec;
    return false;
}

// Adds to `nuova` (the archive unpacked) what `vecchia` holds under the names the
// archive does not use, folder by folder. A folder against anything else (a file, a
// link) under one name fails: an entry is never written below a link, and a folder is
// never replaced by a file.
bool unisci(const fs::path& vecchia, const fs::path& nuova)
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
                if (!fs::create_directory(a, da, en) || !unisci(da, a)) return false;
            } else if (!collega(da, a)) {
                return false;
            }
            continue;
        }
        if (cartellaVecchia != fs::is_directory(sn)) return false;
        // Two folders: their items in turn. Otherwise the archive's file takes the name.
        if (cartellaVecchia && !unisci(da, a)) return false;
    }
    return !ec;
}

// Flushes to disk what was written on the file system of `cartella`, so that after a
// power cut a folder renamed into place holds its files whole.
bool sincronizza(const QString& cartella)
{
#if defined(__linux__)
    const int fd = ::open(nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int esito = ::syncfs(fd);
    ::close(fd);
    return esito == 0;
#else
    ::sync();
    return true;
#endif
}

// Makes `nuova` the folder's next content: the folder's other items added, the folder's
// own permissions, everything on disk.
bool completa(const QString& cartella, const QString& nuova)
{
    const fs::path da(nativo(cartella).constData()), a(nativo(nuova).constData());
    if (!unisci(da, a)) return false;
    std::error_code ec;
    const fs::perms permessi = fs::status(da, ec).permissions();
    if (ec) return false;
    fs::permissions(a, permessi, ec);
    return !ec && sincronizza(nuova);
}

// The new folder, complete and on disk, takes the place of the old one; see the header
// for what a kill between the steps leaves.
bool scambia(const Posti& p, const QString& nuova, const QString& archivio, const QString& archivioDefinitivo)
{
    if (!rinomina(p.cartella, p.vecchia)) return false;
    passo("vecchia-da-parte");
    if (!rinomina(nuova, p.cartella)) {
        // The old folder back; should even that fail, RiprendiEstrazioneZip puts it back.
        rinomina(p.vecchia, p.cartella);
        return false;
    }
    passo("nuova-al-suo-posto");
    if (!archivioDefinitivo.isEmpty() && !rinomina(archivio, archivioDefinitivo)) QFile::remove(archivio);
    passo("archivio-al-suo-posto");
    QDir(p.vecchia).removeRecursively();
    return true;
}

}  // namespace

std::function<void(const char*)> PassoEstrazioneZip;

void RiprendiEstrazioneZip(const QString& cartella, const QString& archivio, const QString& archivioDefinitivo)
{
    const Posti p = posti(cartella);
    if (cartellaVera(p.vecchia)) {
        if (!esiste(p.cartella)) {
            // Set aside, the new folder not yet in place: the old one goes back.
            rinomina(p.vecchia, p.cartella);
        } else {
            // The new folder is in place: its archive follows it, the old folder goes.
            if (!archivio.isEmpty() && !archivioDefinitivo.isEmpty() && esiste(archivio))
                rinomina(archivio, archivioDefinitivo);
            QDir(p.vecchia).removeRecursively();
        }
    }
    for (const QString& nuova : cartelleCome(p.genitore, p.nuova)) QDir(nuova).removeRecursively();
    static const QRegularExpression estrazione(QStringLiteral("^\\.estrazione-[A-Za-z0-9]{6}$"));
    if (cartellaVera(p.cartella))
        for (const QString& resto : cartelleCome(p.cartella, estrazione)) QDir(resto).removeRecursively();
    if (!archivio.isEmpty()) QFile::remove(archivio);
}

bool EstraiZip(const QString& archivio, const QString& cartella)
{
    return EstraiZip(archivio, cartella, LimitiZip{}, QString());
}

bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti)
{
    return EstraiZip(archivio, cartella, limiti, QString());
}

bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti,
               const QString& archivioDefinitivo)
{
    const Posti p = posti(cartella);
    // What an interrupted update left goes first; an old folder that cannot be put back
    // stops this one.
    RiprendiEstrazioneZip(cartella);
    bool riuscito = !esiste(p.vecchia) && QDir().mkpath(p.cartella);
    if (riuscito) {
        const QFileInfo info(archivio);
        if (!info.exists()) return false;
        QTemporaryDir nuova(p.modelloNuova);
        riuscito = info.isFile() && nuova.isValid() && estrai(archivio, nuova.path(), limiti);
        if (riuscito) passo("estratta");
        riuscito = riuscito && completa(p.cartella, nuova.path());
        if (riuscito) passo("completa");
        riuscito = riuscito && scambia(p, nuova.path(), archivio, archivioDefinitivo);
        // In place under the folder's name: nothing left to remove.
        if (riuscito) nuova.setAutoRemove(false);
    }
    if (!riuscito)
        ui::msgBox(QStringLiteral("Impossibile effettuare unzip!"), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Quorvantel"));
    return riuscito;
}
