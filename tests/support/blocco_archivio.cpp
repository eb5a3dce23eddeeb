/*
 * Takes an exclusive SQLite lock through a uniquely named second connection, then zeroes
 * DbArchivio's wait; the destructor releases the lock before restoring that wait.
 */
#include "support/blocco_archivio.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

#include "common/archivio.h"

BloccoArchivio::BloccoArchivio(const QString& percorso)
    : connessione_(QStringLiteral("altro-programma-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione_);
    db.setDatabaseName(percorso);
    if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")))
        throw std::runtime_error("cannot lock the archive");
    if (archivioAperto()) {
        // Read before the zeroing below, or the destructor would restore 0.
        attesa_ = valoreSingolo("PRAGMA busy_timeout").toInt();
        esegui("PRAGMA busy_timeout = 0");
    }
}

BloccoArchivio::~BloccoArchivio()
{
    {
        // This handle must die with the inner block, because removeDatabase expects no live copy;
        // false avoids reopening the connection.
        QSqlDatabase db = QSqlDatabase::database(connessione_, false);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione_);
    // The connection's own wait again.
    // (A pragma takes no bound value; the number is the one read before.)
    if (attesa_ >= 0 && archivioAperto())
        QSqlQuery(DbArchivio()).exec(QStringLiteral("PRAGMA busy_timeout = ") + QString::number(attesa_));
}
