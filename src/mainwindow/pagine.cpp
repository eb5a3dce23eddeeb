/*
 * Deletes the regular files directly inside one folder whose names eNomeDiPagina accepts, and
 * returns how many went; an entry that cannot be examined or removed is skipped.
 */
#include <QFile>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/pagine_anteprima.h"
#include "mainwindow/avvio.h"

int EliminaPagineAnteprima(const QString& cartella)
{
    namespace fs = std::filesystem;
    int eliminati = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop does not start and the result is 0.
    fs::directory_iterator it(fs::path(QFile::encodeName(cartella).toStdString()), ec);
    for (const fs::directory_iterator fine; !ec && it != fine; it.increment(ec)) {
        std::error_code ecVoce;
        // The entry itself, not what a link points to: links are never followed.
        if (it->symlink_status(ecVoce).type() != fs::file_type::regular || ecVoce) continue;
        if (!eNomeDiPagina(it->path().filename().string())) continue;
        if (fs::remove(it->path(), ecVoce)) ++eliminati;
    }
    return eliminati;
}
