// Italian descriptions of database and file failures: every cause the messages name,
// extended SQLite codes, and the fallbacks when the code says nothing. The real
// failures (a locked archive, a full disk) are tested where the messages are shown.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <vector>

#include "common/descrizione_errore.h"

namespace {

struct CasoSql {
    const char* codice;  // SQLite's result code as Qt's driver reports it ("" for none)
    QSqlError::ErrorType tipo;
    const char* atteso;
};

TEST(DescrizioneErrore, ErroriDelDatabase)
{
    const std::vector<CasoSql> casi = {
        {"5", QSqlError::StatementError, "L'archivio è in uso da un altro programma."},
        {"6", QSqlError::StatementError, "L'archivio è in uso da un altro programma."},
        {"517", QSqlError::StatementError, "L'archivio è in uso da un altro programma."},  // SQLITE_BUSY_SNAPSHOT
        {"8", QSqlError::StatementError, "L'archivio è in sola lettura."},
        {"13", QSqlError::StatementError, "Spazio su disco esaurito."},
        {"10", QSqlError::StatementError, "Errore di I/O sul disco."},
        {"778", QSqlError::StatementError, "Errore di I/O sul disco."},  // SQLITE_IOERR_WRITE
        {"11", QSqlError::StatementError, "Il file dell'archivio è danneggiato."},
        {"26", QSqlError::ConnectionError, "Il file non è un archivio o è danneggiato."},
        {"14", QSqlError::ConnectionError, "Impossibile aprire il file dell'archivio."},
        {"3", QSqlError::StatementError, "Permesso negato."},
        {"19", QSqlError::StatementError, "Dati rifiutati dai controlli dell'archivio."},
        {"1", QSqlError::StatementError, "Errore dell'archivio (codice 1)."},
        {"", QSqlError::ConnectionError, "Impossibile collegarsi all'archivio."},
        {"", QSqlError::StatementError, "Errore dell'archivio."},
    };
    for (const CasoSql& c : casi) {
        const QSqlError e(QStringLiteral("driver text"), QStringLiteral("database is locked"), c.tipo,
                          QString::fromLatin1(c.codice));
        EXPECT_EQ(descrizioneErrore(e), QString::fromUtf8(c.atteso)) << c.codice;
    }
}

struct CasoFile {
    QFileDevice::FileError tipo;
    int codice;  // errno
    const char* atteso;
};

TEST(DescrizioneErrore, ErroriDeiFile)
{
    const std::vector<CasoFile> casi = {
        {QFileDevice::WriteError, ENOSPC, "Spazio su disco esaurito"},
        {QFileDevice::WriteError, EFBIG, "File troppo grande"},  // past the file-size limit
        {QFileDevice::ResourceError, ENOSPC, "Spazio su disco esaurito"},
        {QFileDevice::OpenError, EACCES, "Permesso negato"},
        {QFileDevice::OpenError, EROFS, "Disco in sola lettura"},
        {QFileDevice::ReadError, EIO, "Errore di I/O sul disco"},
        {QFileDevice::OpenError, ENOENT, "File o cartella inesistente"},
        // The code says nothing (none known, or one without a text): Qt's kind of error.
        {QFileDevice::WriteError, 0, "Errore di scrittura del file"},
        {QFileDevice::OpenError, EINVAL, "Impossibile aprire il file"},
        {QFileDevice::ReadError, 0, "Errore di lettura del file"},
        {QFileDevice::UnspecifiedError, 0, "Errore di accesso al file"},
    };
    for (const CasoFile& c : casi)
        EXPECT_EQ(descrizioneErrore(c.tipo, c.codice), QString::fromUtf8(c.atteso)) << c.tipo << " " << c.codice;
}

}  // namespace

// A job ended by an exception: running out of memory reads in Italian, the program's
// own failures keep their text.
TEST(DescrizioneErrore, Eccezioni)
{
    EXPECT_EQ(descrizioneErrore(std::bad_alloc()), QStringLiteral("Memoria esaurita."));
    EXPECT_EQ(descrizioneErrore(std::runtime_error("Valore non valido: è troppo grande.")),
              QString::fromUtf8("Valore non valido: è troppo grande."));
}
