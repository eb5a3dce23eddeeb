// What the tests of the matrix update share: the archives they serve, the trees they
// compare, a file aged, the lock file of a copy of the program killed while it held it, and
// the update run in a child process of the test program that a test kills.
//
//   const Figlio f = figlio(ambiente);   // AggiornaMatriciFiglio.DISABLED_Aggiorna on this
//                                        // test's application folder (QV_FIGLIO_PASSO...)
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/cartella.h"
#include "support/figlio.h"
#include "support/file_prova.h"

// A zip archive of the files named, each 0644.
inline QByteArray zip(const std::vector<std::pair<QByteArray, QByteArray>>& file)
{
    qsizetype spazio = 4096;
    for (const auto& [nome, dati] : file) spazio += 256 + 2 * nome.size() + dati.size();
    QByteArray out(spazio, '\0');
    size_t usati = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &usati);
    for (const auto& [nome, dati] : file) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, nome.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, dati.size());
        archive_write_header(a, e);
        archive_write_data(a, dati.constData(), static_cast<size_t>(dati.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(static_cast<qsizetype>(usati));
    return out;
}

// Sets a file's times `secondi` seconds in the past (in the future when negative).
inline void invecchia(const QString& percorso, qint64 secondi)
{
    const time_t t = ::time(nullptr) - static_cast<time_t>(secondi);
    const utimbuf tempi{t, t};
    ASSERT_EQ(::utime(QFile::encodeName(percorso).constData(), &tempi), 0) << std::strerror(errno);
}

// A QLockFile taken under `percorso` by a child process that is then killed: the lock
// file of a copy of the program stopped with it held.
inline void bloccoDiUnaCopiaUccisa(const QString& percorso)
{
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        QLockFile blocco(percorso);
        if (!blocco.tryLock(0)) ::_exit(1);
        std::raise(SIGKILL);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << stato;
    ASSERT_TRUE(QFileInfo(percorso).isFile());
}

// Everything below a folder, hidden entries included: relative path -> the file's bytes,
// "<cartella>" for a folder, "<link> " and the target for a link (never followed).
inline QMap<QString, QByteArray> albero(const QString& cartella)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi = it.fileInfo();
        const QString relativo = QDir(cartella).relativeFilePath(p);
        if (fi.isSymLink()) m.insert(relativo, "<link> " + QFile::encodeName(fi.symLinkTarget()));
        else if (fi.isDir()) m.insert(relativo, "<cartella>");
        // A FIFO or a device is listed, never opened (opening a FIFO waits for a writer).
        else if (!fi.isFile()) m.insert(relativo, "<speciale>");
        else m.insert(relativo, contenutoFile(p));
    }
    return m;
}

using Figlio = EsitoFiglio;

// The update of the matrices run through the window by a child process of this test
// program (AggiornaMatriciFiglio.DISABLED_Aggiorna) on this test's application folder,
// with its own environment variables; see eseguiFiglio.
inline Figlio figlio(const QProcessEnvironment& altre, const std::function<bool()>& uccidiQuando = {})
{
    QProcessEnvironment ambiente = altre;
    ambiente.insert(QStringLiteral("QV_FIGLIO_CARTELLA"), cartellaApplicazione());
    return eseguiFiglio(QStringLiteral("AggiornaMatriciFiglio.DISABLED_Aggiorna"), ambiente, uccidiQuando);
}

// Messages as one text, so that a failure shows them readably.
inline std::string testi(const QStringList& messaggi)
{
    return messaggi.join(QStringLiteral(" | ")).toStdString();
}

// The target a link holds, as written.
inline QByteArray destinazione(const QString& link)
{
    char b[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), b, sizeof b);
    return n < 0 ? QByteArray("<non è un link>") : QByteArray(b, static_cast<qsizetype>(n));
}

// Makes the link `link` holding `verso` as written.
inline void collegamento(const QByteArray& verso, const QString& link)
{
    ASSERT_EQ(::symlink(verso.constData(), QFile::encodeName(link).constData()), 0) << std::strerror(errno);
}

// The user "nobody", as whom a test run by the superuser runs its child (`uid`, `gid`).
// Empty when it can be used, else why not: no such user, or a folder on the way to the
// application folder that it cannot cross.
inline std::string altroUtente(uid_t& uid, gid_t& gid)
{
    const passwd* utente = ::getpwnam("nobody");
    if (!utente) return "no user 'nobody' to run as";
    uid = utente->pw_uid;
    gid = utente->pw_gid;
    for (QString p = QFileInfo(cartellaApplicazione()).path(); p != QLatin1String("/"); p = QFileInfo(p).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return p.toStdString() + " cannot be crossed by another user";
    }
    return {};
}
