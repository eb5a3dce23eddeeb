#include <QFile>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/pagine_anteprima.h"
#include "mainwindow/avvio.h"

namespace {

bool eNomeDiPagina(const std::string& nome)
{
    const std::string estensione = PagineAnteprima.estensione;
    if (nome.size() <= estensione.size() || nome.compare(nome.size() - estensione.size(), estensione.size(), estensione) != 0)
        return false;
    for (int t = 0; t < 2; ++t)
        for (const char* prefisso : {PagineAnteprima.documento[t], PagineAnteprima.pagina[t]})
            if (nome.rfind(prefisso, 0) == 0) return true;
    return false;
}

}  // namespace

int EliminaPagineAnteprima(const QString& cartella)
{
    namespace fs = std::filesystem;
    int eliminati = 0;
    std::error_code ec;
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
