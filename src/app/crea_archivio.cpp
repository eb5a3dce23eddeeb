// Build step: creates archivio.db in the given folder (the application folder of
// the build) from the schema resource when the folder has none. An existing
// archive is left as it is.
//   crea_archivio <folder>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "common/archivio.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: crea_archivio <folder>\n");
        return 2;
    }
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(cartella)) {
        std::fprintf(stderr, "crea_archivio: cannot create folder %s\n", argv[1]);
        return 1;
    }
    const QString percorso = QDir(cartella).filePath(NomeFileArchivio);
    if (QFileInfo::exists(percorso)) return 0;
    try {
        creaArchivio(percorso);
    } catch (const ErroreArchivio& e) {
        std::fprintf(stderr, "crea_archivio: %s\n", e.what());
        return 1;
    }
    std::printf("crea_archivio: created %s\n", qPrintable(QDir::toNativeSeparators(percorso)));
    return 0;
}
