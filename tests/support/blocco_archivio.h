// Another program holding the archive: a second connection to archivio.db with a write
// transaction open (BEGIN EXCLUSIVE), so every read and write of DbArchivio finds it
// locked until the object goes. While it lives, DbArchivio gives up on a lock at once
// instead of waiting for it, so a test never sits out the driver's busy timeout.
//
//   {
//       BloccoArchivio blocco(cartella.archivio());
//       EXPECT_THROW(aggiungiEstrazione(e), ErroreArchivio);   // SQLITE_BUSY
//   }
#pragma once

#include <QString>

class BloccoArchivio {
public:
    explicit BloccoArchivio(const QString& percorso);
    ~BloccoArchivio();
    BloccoArchivio(const BloccoArchivio&) = delete;
    BloccoArchivio& operator=(const BloccoArchivio&) = delete;

private:
    QString connessione_;
    int attesa_ = -1;  // DbArchivio's busy timeout before, ms (-1: it was not open)
};
