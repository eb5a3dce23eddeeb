/*
 * Turns failures of the database, of files and of C++ exceptions into Italian text for the user. A
 * database error is reduced to SQLite's primary code, and Qt's error type decides only when there
 * is no such code. A file error goes the other way round from general to precise: errno is tried
 * first, Qt's category second. Two overloads depend on state left by the failing call (errno, or
 * the connection's last system error), so they must run before another call replaces it.
 */
#include "common/descrizione_errore.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cerrno>
#include <new>

namespace {

// SQLite's primary result codes (sqlite3.h), the ones that say something to the user.
enum CodiceSqlite {
    // The values have to equal SQLite's own, since they are compared with the masked native code.
    // Codes left out, such as 1 or 12, reach the default branch, which shows the number.
    SqlitePerm = 3,
    SqliteAbort = 4,
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteNoMem = 7,
    SqliteReadOnly = 8,
    SqliteInterrupt = 9,
    SqliteIoErr = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCantOpen = 14,
    SqliteTooBig = 18,
    SqliteConstraint = 19,
    SqliteMismatch = 20,
    SqliteAuth = 23,
    SqliteNotADb = 26,
};

// The texts that a database failure and a file failure share.
const QString InUso = QStringLiteral("L'archivio è in uso da un altro programma");
// The shared texts have no full stop: the database overloads append one, while the file overload
// returns them bare so they can be put inside a longer message.
const QString SpazioEsaurito = QStringLiteral("Spazio su disco esaurito");
const QString PermessoNegato = QStringLiteral("Permesso negato");
const QString ErroreIO = QStringLiteral("Errore di I/O sul disco");
const QString MemoriaEsaurita = QStringLiteral("Memoria esaurita");
const QString TroppoGrande = QStringLiteral("File troppo grande");

// The errno of the system call whose failure SQLite last recorded on the connection
// `db` (sqlite3_system_errno); 0 when none, or when `db` is not SQLite's.
int erroreSistemaSqlite(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked before the cast below, because another driver's handle would hold a
    // different pointer type.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return 0;
    // constData() gives the address of the pointer stored in the variant, hence the pointer to
    // pointer and the extra dereference.
    sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
    return s ? sqlite3_system_errno(s) : 0;
}

}  // namespace

// The primary code lies in the low byte of an extended one: 2067 (a unique constraint) & 0xFF
// gives 19, SqliteConstraint. A native code that is empty, not a number, zero or negative gives
// -1.
int codiceSqlite(const QSqlError& e)
{
    bool ok = false;
    const int codice = e.nativeErrorCode().toInt(&ok);
    return ok && codice > 0 ? codice & 0xFF : -1;
}

QString descrizioneErrore(const QSqlError& e)
{
    // Only -1 leaves this switch; every other code returns here, so the error type is never
    // consulted for it.
    switch (const int codice = codiceSqlite(e)) {
    case -1: break;
    case SqliteBusy:
    case SqliteLocked: return InUso + u'.';
    case SqliteReadOnly: return QStringLiteral("L'archivio è in sola lettura.");
    case SqliteIoErr: return ErroreIO + u'.';
    case SqliteCorrupt: return QStringLiteral("Il file dell'archivio è danneggiato.");
    case SqliteNotADb: return QStringLiteral("Il file non è un archivio o è danneggiato.");
    case SqliteFull: return SpazioEsaurito + u'.';
    case SqliteCantOpen: return QStringLiteral("Impossibile aprire il file dell'archivio.");
    case SqlitePerm:
    case SqliteAuth: return PermessoNegato + u'.';
    case SqliteNoMem: return MemoriaEsaurita + u'.';
    case SqliteConstraint:
    case SqliteMismatch: return QStringLiteral("Dati rifiutati dai controlli dell'archivio.");
    case SqliteTooBig: return QStringLiteral("Dato troppo grande per l'archivio.");
    case SqliteAbort:
    case SqliteInterrupt: return QStringLiteral("Operazione sull'archivio interrotta.");
    default: return QStringLiteral("Errore dell'archivio (codice %1).").arg(codice);
    }
    // No code of SQLite's: a failure of Qt's driver.
    switch (e.type()) {
    case QSqlError::ConnectionError: return QStringLiteral("Impossibile collegarsi all'archivio.");
    case QSqlError::TransactionError: return QStringLiteral("Transazione dell'archivio non riuscita.");
    default: return QStringLiteral("Errore dell'archivio.");
    }
}

QString descrizioneErrore(const QSqlError& e, const QSqlDatabase& db)
{
    // SQLite reports a write refused past the file-size limit as an input/output error
    // (at the commit Qt's driver passes on no code at all); only its errno tells why.
    const int codice = codiceSqlite(e);
    // Must come before the general texts: 778 (a failed write) masks to 10 and would read as a
    // disk I/O error, but with EFBIG on the connection it becomes "File troppo grande." A missing
    // code counts only for a failed transaction.
    if ((codice == SqliteIoErr || (codice == -1 && e.type() == QSqlError::TransactionError)) &&
        erroreSistemaSqlite(db) == EFBIG)
        return TroppoGrande + u'.';
    return descrizioneErrore(e);
}

QString descrizioneErrore(QFileDevice::FileError tipo, int codice)
{
    // A listed errno wins over `tipo`: WriteError with ENOSPC gives "Spazio su disco esaurito",
    // while WriteError with 0 or an unlisted errno falls through to "Errore di scrittura del
    // file".
    switch (codice) {
    case ENOSPC:
    case EDQUOT: return SpazioEsaurito;
    case EFBIG: return TroppoGrande;  // past the file-size limit (ulimit -f) or the file system's largest file
    case EACCES:
    case EPERM: return PermessoNegato;
    case EROFS: return QStringLiteral("Disco in sola lettura");
    case EIO: return ErroreIO;
    case ENOENT: return QStringLiteral("File o cartella inesistente");
    case ENOTDIR: return QStringLiteral("Percorso non valido");
    case EISDIR: return QStringLiteral("Il percorso indica una cartella");
    case ENAMETOOLONG: return QStringLiteral("Nome del file troppo lungo");
    case EMFILE:
    case ENFILE: return QStringLiteral("Troppi file aperti");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("File in uso da un altro programma");
    case ENOMEM: return MemoriaEsaurita;
    default: break;
    }
    switch (tipo) {
    case QFileDevice::ReadError: return QStringLiteral("Errore di lettura del file");
    case QFileDevice::OpenError: return QStringLiteral("Impossibile aprire il file");
    case QFileDevice::ResourceError: return QStringLiteral("Risorse del sistema esaurite");
    case QFileDevice::AbortError: return QStringLiteral("Operazione sul file annullata");
    case QFileDevice::TimeOutError: return QStringLiteral("Tempo scaduto durante l'accesso al file");
    case QFileDevice::RemoveError: return QStringLiteral("Impossibile eliminare il file");
    case QFileDevice::RenameError: return QStringLiteral("Impossibile rinominare il file");
    case QFileDevice::PositionError: return QStringLiteral("Errore di posizionamento nel file");
    case QFileDevice::ResizeError: return QStringLiteral("Impossibile cambiare la dimensione del file");
    case QFileDevice::PermissionsError: return QStringLiteral("Impossibile cambiare i permessi del file");
    case QFileDevice::CopyError: return QStringLiteral("Impossibile copiare il file");
    case QFileDevice::WriteError: return QStringLiteral("Errore di scrittura del file");
    default: return QStringLiteral("Errore di accesso al file");
    }
}

QString descrizioneErrore(const QFileDevice& f)
{
    // errno is copied before anything else is called, as a later call could overwrite it. The
    // caller likewise has to come here straight after the failed operation.
    const int codice = errno;
    return descrizioneErrore(f.error(), codice);
}

QString descrizioneErrore(const std::exception& e)
{
    // bad_alloc carries only a technical what(), so it gets the shared text; other exceptions show
    // their own message, read as UTF-8 and left without an added full stop.
    if (dynamic_cast<const std::bad_alloc*>(&e)) return MemoriaEsaurita + u'.';
    return QString::fromUtf8(e.what());
}
