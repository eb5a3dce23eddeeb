// Quorvantel: opens the archive, shows the splash and the main window, and runs until
// one of the exit roads ends it.
#include <QApplication>

#include "mainwindow/avvio.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantel"));
    QApplication::setApplicationVersion(VersioneApplicazione());
    if (const int stato = Avvia()) return stato;
    return QApplication::exec();
}
