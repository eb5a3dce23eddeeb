// Names of the temporary print-preview page files. The preview records each document
// of a target (1 = printer, 2 = screen) in two files of the application folder: the
// document file and the page file, named prefix + stamp + extension. The exit deletes
// every file that carries one of these prefixes and the extension.
#pragma once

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
