/*
 * Resolves the folder first, then appends names to it; an empty QUORVANTEL_HOME counts as unset,
 * and a relative one starts from the current directory.
 */
#include "common/cartella.h"

#include <QCoreApplication>
#include <QDir>

QString cartellaApplicazione()
{
    const QString home = qEnvironmentVariable("QUORVANTEL_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString fileApplicazione(const QString& nome)
{
    return cartellaApplicazione() + QLatin1Char('/') + nome;
}
