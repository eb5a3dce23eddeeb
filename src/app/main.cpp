// Quorvantel: builds, evaluates, prints and stores systems for the five-number
// lottery game, and keeps the archive of past draws.
#include <QApplication>

#include "common/avvio.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantel"));
    QApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    return eseguiApplicazione();
}
