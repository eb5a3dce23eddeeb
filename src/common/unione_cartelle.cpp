#include "common/unione_cartelle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/cartella_disco.h"

namespace aggiornamento_cartella {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

// Before the old folder set aside goes: what was put in it after `completa` added its
// items to the new content (a matrix another copy of the program exported meanwhile)
// joins the folder now in place; with the archive's entries known, so does a file saved
// again under a name the folder already had. False when it cannot (a folder against a
// file): the old folder is then kept.
bool aggiungiArrivate(const QString& vecchia, const QString& cartella, const Estratti* archivio)
{
    int errore = 0;
    const fs::path da(nativo(vecchia).constData()), a(nativo(cartella).constData());
    if (archivio && !sostituisciRiscritte(da, a, *archivio)) return false;
    return unisci(da, a, errore);
}

}  // namespace aggiornamento_cartella
