#include "common/estrai_zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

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

// Moves what `da` holds into `a`, folders first: every folder on the way must be a real
// folder of `a` (a link there is never followed), and a file is renamed over the name,
// which replaces a link planted there instead of writing through it.
bool sposta(const QString& da, const QString& a)
{
    QStringList voci;
    QDirIterator it(da, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) voci << it.next();
    voci.sort();  // a folder before what it holds
    const QDir origine(da);
    for (const QString& v : voci) {
        const QString relativo = origine.relativeFilePath(v);
        const QStringList parti = relativo.split(u'/');
        QString tratto = a;
        for (qsizetype i = 0; i + 1 < parti.size(); ++i) {
            tratto += u'/' + parti[i];
            const QFileInfo fi(tratto);
            if (fi.isSymLink() || !fi.isDir()) return false;
        }
        const QString finale = a + u'/' + relativo;
        const QFileInfo sorgente(v), meta(finale);
        if (sorgente.isDir()) {
            if (meta.isSymLink() || (meta.exists() && !meta.isDir())) return false;
            if (!meta.exists() && !QDir().mkdir(finale)) return false;
            continue;
        }
        if (meta.isDir() && !meta.isSymLink()) return false;
        if (std::rename(QFile::encodeName(v).constData(), QFile::encodeName(finale).constData()) != 0) return false;
    }
    return true;
}

}  // namespace

bool EstraiZip(const QString& archivio, const QString& cartella)
{
    return EstraiZip(archivio, cartella, LimitiZip{});
}

bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti)
{
    const QString destinazione = QDir::cleanPath(QDir(cartella).absolutePath());
    bool riuscito = QDir().mkpath(destinazione);
    if (riuscito) {
        const QFileInfo info(archivio);
        if (!info.exists()) return false;
        // Unpacked aside first and moved into place only when the whole archive was read:
        // a cut or refused archive leaves the folder as it was.
        QTemporaryDir appoggio(destinazione + QStringLiteral("/.estrazione-XXXXXX"));
        riuscito = info.isFile() && appoggio.isValid() && estrai(archivio, appoggio.path(), limiti) &&
                   sposta(appoggio.path(), destinazione);
    }
    if (!riuscito)
        ui::msgBox(QStringLiteral("Impossibile effettuare unzip!"), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Quorvantel"));
    return riuscito;
}
