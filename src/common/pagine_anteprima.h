// Names of the temporary print-preview page files. The preview records each document
// of a target (1 = printer, 2 = screen) in two files of the application folder: the
// document file and the page file, named prefix + stamp + extension. The exit deletes
// every file that carries one of these prefixes and the extension.
#pragma once

#include <string>

struct NomiPagineAnteprima {
    // Per target 1 and 2: prefix of the document file and of the page file.
    const char* documento[2];
    const char* pagina[2];
    const char* estensione;
};

inline constexpr NomiPagineAnteprima PagineAnteprima{
    {"~EMF", "~EMFVideo"},
    {"~Pagina", "~PaginaVideo"},
    ".emf",
};

// Is `nome` (a bare file name) one of the page files: a page prefix, anything, then the
// extension, case-sensitive?
inline bool eNomeDiPagina(const std::string& nome)
{
    const std::string estensione = PagineAnteprima.estensione;
    if (nome.size() <= estensione.size() || nome.compare(nome.size() - estensione.size(), estensione.size(), estensione) != 0)
        return false;
    for (int t = 0; t < 2; ++t)
        for (const char* prefisso : {PagineAnteprima.documento[t], PagineAnteprima.pagina[t]})
            if (nome.rfind(prefisso, 0) == 0) return true;
    return false;
}
