// Italian descriptions of the failures of the archive database and of files, for the
// messages that follow "Si è verificato l'errore seguente: ". SQLite, Qt and the C
// library describe a failure in English ("database is locked", "Unknown error"); these
// functions say what went wrong from the failure's code instead.
//
//   throw ErroreArchivio(descrizioneErrore(q.lastError()));   // "L'archivio è in uso da un altro programma."
//   errno = 0;                                                 // no stale code from earlier calls
//   if (!f.flush()) descrizione = descrizioneErrore(f);        // "Spazio su disco esaurito"
//
// A database failure is a sentence, with its period, like the archive's other
// descriptions (the start-up message goes on after it). A file failure is a phrase
// without one, so that it also reads inside another text ("impossibile scrivere il
// file x.qvt (Spazio su disco esaurito)").
#pragma once

#include <QFileDevice>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <exception>

// The failure of a query or of the connection, from SQLite's result code (extended
// codes count by their primary code), else from the kind of the error.
QString descrizioneErrore(const QSqlError& e);

// The same for a failure on the connection `db`: a write that the file-size limit
// refused (the errno that SQLite recorded, EFBIG) is "File troppo grande." instead of
// an input/output error or a failed transaction.
QString descrizioneErrore(const QSqlError& e, const QSqlDatabase& db);

// SQLite's primary result code of the failure (SQLITE_BUSY is 5...), -1 when the error
// carries none.
int codiceSqlite(const QSqlError& e);

// The failure of a file operation: from `codice`, the errno the failing call left (0
// when none is known), when it names the cause; else from Qt's kind of error.
QString descrizioneErrore(QFileDevice::FileError tipo, int codice);

// An exception that ended a piece of work: running out of memory is "Memoria
// esaurita."; any other exception is the program's own (an archive failure, a refused
// value) and its text, already Italian, stands as it is.
QString descrizioneErrore(const std::exception& e);

// The same for a file whose last call failed, with the errno of that moment: call it
// right after the failing call, before anything else can change errno.
QString descrizioneErrore(const QFileDevice& f);
