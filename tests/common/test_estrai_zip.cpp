// EstraiZip on zip archives built by the tests with libarchive.
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "support/file_prova.h"

#include "common/estrai_zip.h"
#include "common/ui.h"

namespace {

struct Voce {
    enum class Tipo { File, Cartella, Link, LinkFisico };
    std::string nome;
    QByteArray dati;
    Tipo tipo = Tipo::File;
    std::string destinazione;  // links
    int permessi = 0644;
};

Voce file(const char* nome, const QByteArray& dati, int permessi = 0644)
{
    return Voce{nome, dati, Voce::Tipo::File, {}, permessi};
}
Voce cartella(const char* nome) { return Voce{nome, {}, Voce::Tipo::Cartella, {}, 0755}; }
Voce link(const char* nome, const char* verso) { return Voce{nome, {}, Voce::Tipo::Link, verso, 0777}; }
Voce linkFisico(const char* nome, const char* verso) { return Voce{nome, {}, Voce::Tipo::LinkFisico, verso, 0644}; }

// `compressione`: the zip writer's option ("store", "deflate"), its default when null.
void creaZip(const QString& percorso, const std::vector<Voce>& voci, const char* compressione = nullptr)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (compressione) {
        ASSERT_EQ(archive_write_set_format_option(a, "zip", "compression", compressione), ARCHIVE_OK);
    }
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(percorso).constData()), ARCHIVE_OK);
    for (const Voce& v : voci) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, v.nome.c_str());
        switch (v.tipo) {
        case Voce::Tipo::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, v.dati.size());
            break;
        case Voce::Tipo::Cartella: archive_entry_set_filetype(e, AE_IFDIR); break;
        case Voce::Tipo::Link:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, v.destinazione.c_str());
            break;
        case Voce::Tipo::LinkFisico:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, v.destinazione.c_str());
            break;
        }
        archive_entry_set_perm(e, static_cast<mode_t>(v.permessi));
        archive_write_header(a, e);
        if (v.tipo == Voce::Tipo::File && !v.dati.isEmpty()) archive_write_data(a, v.dati.constData(), v.dati.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// Every path below `cartella`, relative, sorted (links listed, not followed).
QStringList albero(const QString& cartella)
{
    QStringList r;
    QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(cartella).relativeFilePath(it.next());
    r.sort();
    return r;
}

class EstraiZipTest : public ::testing::Test {
protected:
    QTemporaryDir radice;
    // The archive and the destination sit in radice; "fuori" is a sibling that no
    // entry may reach.
    QString zip() const { return radice.filePath(QStringLiteral("a.zip")); }
    QString dest() const { return radice.filePath(QStringLiteral("fuori/../dest")); }
    QString destPulita() const { return radice.filePath(QStringLiteral("dest")); }
    QString fuori() const { return radice.filePath(QStringLiteral("fuori")); }
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(fuori())); }
};

void verificaMessaggio(const ui::Copione& c)
{
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, QStringLiteral("Impossibile effettuare unzip!"));
    EXPECT_EQ(c.mostrati()[0].titolo, QStringLiteral("Quorvantel"));
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(c.mostrati()[0].pulsanti, ui::Pulsanti::Ok);
}

TEST_F(EstraiZipTest, FileECartelleSovrascrivendo)
{
    creaZip(zip(), {file("m1.qvm", "uno"),
                    cartella("sub/"),
                    file("sub/m2.qvm", "due", 04755),
                    file("altra/profonda/m3.qvm", "tre")});
    ASSERT_TRUE(QDir().mkpath(destPulita()));
    scriviFile(destPulita() + "/m1.qvm", "vecchio e più lungo");
    EXPECT_TRUE(EstraiZip(zip(), dest()));
    EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "uno");
    EXPECT_EQ(contenutoFile(destPulita() + "/sub/m2.qvm"), "due");
    EXPECT_EQ(contenutoFile(destPulita() + "/altra/profonda/m3.qvm"), "tre");
    // No set-id bits.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(destPulita() + "/sub/m2.qvm").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07000, 0u);
    EXPECT_EQ(albero(fuori()), QStringList());
}

TEST_F(EstraiZipTest, VociPericoloseSaltate)
{
    creaZip(zip(), {file("../evil", "x"),
                    file("/tmp/abs_quorvantel_prova", "x"),
                    file("a/../../x", "x"),
                    file("..\\win", "x"),
                    file("C:/win", "x"),
                    link("link", "../fuori"),
                    link("linkass", "/etc/passwd"),
                    linkFisico("fisico", "../fuori/preso"),
                    file("buono.qvm", "ok")});
    EXPECT_TRUE(EstraiZip(zip(), dest()));
    // The zip format keeps no hard links: libarchive stores that entry as an empty
    // file, which lands as one (no link to anything).
    EXPECT_EQ(albero(destPulita()), (QStringList{"buono.qvm", "fisico"}));
    EXPECT_FALSE(QFileInfo(destPulita() + "/fisico").isSymLink());
    EXPECT_EQ(contenutoFile(destPulita() + "/fisico"), QByteArray());
    EXPECT_EQ(contenutoFile(destPulita() + "/buono.qvm"), "ok");
    EXPECT_EQ(albero(fuori()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(radice.filePath("evil")));
    EXPECT_FALSE(QFileInfo::exists(radice.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/abs_quorvantel_prova")));
}

TEST_F(EstraiZipTest, LinkPiantatoSottoIlNomeVieneSostituito)
{
    const QString bersaglio = fuori() + "/bersaglio.txt";
    scriviFile(bersaglio, "intatto");
    ASSERT_TRUE(QDir().mkpath(destPulita()));
    ASSERT_TRUE(QFile::link(bersaglio, destPulita() + "/m1.qvm"));
    creaZip(zip(), {file("m1.qvm", "nuovo")});
    EXPECT_TRUE(EstraiZip(zip(), dest()));
    const QFileInfo info(destPulita() + "/m1.qvm");
    EXPECT_FALSE(info.isSymLink());
    EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "nuovo");
    EXPECT_EQ(contenutoFile(bersaglio), "intatto");
}

TEST_F(EstraiZipTest, CartellaCollegataNonVieneAttraversata)
{
    ASSERT_TRUE(QDir().mkpath(destPulita()));
    ASSERT_TRUE(QFile::link(fuori(), destPulita() + "/sub"));
    creaZip(zip(), {file("sub/m.qvm", "x")});
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(EstraiZip(zip(), dest()));
    verificaMessaggio(c);
    EXPECT_EQ(albero(fuori()), QStringList());
}

TEST_F(EstraiZipTest, ArchivioTroncatoOIllegibile)
{
    creaZip(zip(), {file("m1.qvm", QByteArray(5000, 'a')), file("m2.qvm", QByteArray(5000, 'b'))});
    QFile f(zip());
    ASSERT_TRUE(f.resize(f.size() / 2));
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(EstraiZip(zip(), dest()));
    verificaMessaggio(c);

    scriviFile(zip(), "questo non è uno zip");
    ui::Copione c2;
    c2.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(EstraiZip(zip(), dest()));
    verificaMessaggio(c2);
}

TEST_F(EstraiZipTest, ArchivioTroncatoLasciaLaCartellaComEra)
{
    ASSERT_TRUE(QDir().mkpath(destPulita()));
    scriviFile(destPulita() + "/m1.qvm", "vecchio");
    // Data that does not compress, so that the cut falls inside the second entry's data.
    QByteArray rumore(20000, '\0');
    uint32_t x = 12345;
    for (char& ch : rumore) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    creaZip(zip(), {file("m1.qvm", rumore), file("m2.qvm", rumore)});
    QFile f(zip());
    ASSERT_TRUE(f.resize(f.size() * 3 / 4));
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(EstraiZip(zip(), dest()));
    verificaMessaggio(c);
    EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "vecchio");
    EXPECT_EQ(albero(destPulita()), QStringList{"m1.qvm"});
}

TEST_F(EstraiZipTest, OltreILimiti)
{
    creaZip(zip(), {file("m1.qvm", QByteArray(600, 'a')), file("m2.qvm", QByteArray(600, 'b')), file("m3.qvm", "c")});
    struct Caso {
        const char* nome;
        LimitiZip limiti;
    };
    const Caso casi[] = {{"byte", {1000, 100}}, {"voci", {1'000'000, 2}}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(EstraiZip(zip(), dest(), caso.limiti));
        verificaMessaggio(c);
    }
    EXPECT_TRUE(EstraiZip(zip(), dest(), {1201, 3}));
}

// What an update may leave beside the folder: hidden entries of the folder that holds it.
QStringList nascosteAccanto(const QString& cartella)
{
    return QDir(QFileInfo(cartella).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

// An archive whose data does not match the CRC-32 it carries for it (a byte of a stored
// entry's data changed, or the checksum itself in the central directory): libarchive
// warns as the entry's data ends. The update fails and the folder stays as it was.
TEST_F(EstraiZipTest, DatiCheNonCorrispondonoAlCrcRifiutati)
{
    const QByteArray dati = "7\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n";
    struct Caso {
        const char* nome;
        const char* compressione;
        std::function<qsizetype(const QByteArray&)> dove;  // the byte to change
    };
    const std::vector<Caso> casi = {
        {"un byte dei dati", "store", [&dati](const QByteArray& z) { return z.indexOf(dati) + 5; }},
        {"il crc della directory centrale", "deflate",
         [](const QByteArray& z) { return z.indexOf(QByteArray("PK\x01\x02", 4)) + 16; }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(QDir(destPulita()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(destPulita()));
        scriviFile(destPulita() + "/m1.qvm", "vecchio");
        creaZip(zip(), {file("m1.qvm", dati), file("m2.qvm", dati)}, caso.compressione);
        QByteArray z = contenutoFile(zip());
        const qsizetype i = caso.dove(z);
        ASSERT_GE(i, 4);
        z[i] = static_cast<char>(z[i] ^ 0x01);
        scriviFile(zip(), z);
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(EstraiZip(zip(), dest()));
        verificaMessaggio(c);
        EXPECT_EQ(albero(destPulita()), QStringList{"m1.qvm"});
        EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "vecchio");
        EXPECT_EQ(nascosteAccanto(destPulita()), QStringList{});
    }
}

// The folder's own items (a file, a hidden one, a folder, a link to a file outside) stay
// as they were beside the archive's, the link still a link; a file of the same name is
// replaced; the folder keeps its permissions; nothing is left beside it.
TEST_F(EstraiZipTest, LeVociDellaCartellaRestano)
{
    ASSERT_TRUE(QDir().mkpath(destPulita() + "/mie"));
    scriviFile(destPulita() + "/m1.qvm", "vecchio");
    scriviFile(destPulita() + "/mia.qvm", "mia");
    scriviFile(destPulita() + "/.nascosta", "n");
    scriviFile(destPulita() + "/mie/x.qvm", "x");
    scriviFile(fuori() + "/bersaglio.qvm", "fuori");
    ASSERT_TRUE(QFile::link(fuori() + "/bersaglio.qvm", destPulita() + "/collegata.qvm"));
    ASSERT_EQ(::chmod(QFile::encodeName(destPulita()).constData(), 0750), 0);
    creaZip(zip(), {file("m1.qvm", "uno"), file("mie/y.qvm", "y")});
    EXPECT_TRUE(EstraiZip(zip(), dest()));
    EXPECT_EQ(albero(destPulita()),
              (QStringList{".nascosta", "collegata.qvm", "m1.qvm", "mia.qvm", "mie", "mie/x.qvm", "mie/y.qvm"}));
    EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "uno");
    EXPECT_EQ(contenutoFile(destPulita() + "/mia.qvm"), "mia");
    EXPECT_EQ(contenutoFile(destPulita() + "/.nascosta"), "n");
    EXPECT_EQ(contenutoFile(destPulita() + "/mie/x.qvm"), "x");
    EXPECT_EQ(contenutoFile(destPulita() + "/mie/y.qvm"), "y");
    EXPECT_EQ(QFileInfo(destPulita() + "/collegata.qvm").symLinkTarget(), fuori() + "/bersaglio.qvm");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(destPulita()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_EQ(albero(fuori()), QStringList{"bersaglio.qvm"});
    EXPECT_EQ(nascosteAccanto(destPulita()), QStringList());
}

// Archives a zip writer can make though no one would mean them so: a name given twice (the
// second entry is what the folder gets, as any unpacker leaves it), given once as "x" and
// once as "./x", a folder's entry after its files, a file of no bytes. Each is unpacked in
// full and the folder holds the last entry of each name.
TEST_F(EstraiZipTest, VociRipetuteOVuote)
{
    struct Caso {
        const char* nome;
        std::vector<Voce> voci;
        QMap<QString, QByteArray> attesi;  // path -> bytes, "<cartella>" for a folder
    };
    const std::vector<Caso> casi = {
        {"stesso nome due volte, il secondo più corto",
         {file("m.qvm", "il primo, più lungo"), file("m.qvm", "secondo")},
         {{"m.qvm", "secondo"}}},
        {"stesso nome due volte, il secondo più lungo",
         {file("m.qvm", "primo"), file("m.qvm", "il secondo, più lungo")},
         {{"m.qvm", "il secondo, più lungo"}}},
        {"stesso nome scritto in due modi", {file("m.qvm", "primo"), file("./m.qvm", "secondo")}, {{"m.qvm", "secondo"}}},
        {"stesso nome in una cartella", {file("sub/m.qvm", "primo"), file("sub//m.qvm", "secondo")},
         {{"sub", "<cartella>"}, {"sub/m.qvm", "secondo"}}},
        {"cartella dopo i suoi file", {file("sub/m.qvm", "m"), cartella("sub/")}, {{"sub", "<cartella>"}, {"sub/m.qvm", "m"}}},
        {"cartella due volte", {cartella("sub/"), file("sub/m.qvm", "m"), cartella("sub/")},
         {{"sub", "<cartella>"}, {"sub/m.qvm", "m"}}},
        {"file vuoto", {file("vuoto.qvm", ""), file("m.qvm", "m")}, {{"vuoto.qvm", ""}, {"m.qvm", "m"}}},
        {"file vuoto dopo uno pieno dello stesso nome", {file("m.qvm", "pieno"), file("m.qvm", "")}, {{"m.qvm", ""}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir(destPulita()).removeRecursively());
        QFile::remove(zip());
        creaZip(zip(), c.voci);
        ui::Copione copione;
        EXPECT_TRUE(EstraiZip(zip(), dest()));
        EXPECT_TRUE(copione.mostrati().empty()) << (copione.mostrati().empty() ? "" : copione.mostrati()[0].testo.toStdString());
        QMap<QString, QByteArray> ora;
        for (const QString& n : albero(destPulita())) {
            const QString p = destPulita() + u'/' + n;
            ora.insert(n, QFileInfo(p).isDir() ? QByteArray("<cartella>") : contenutoFile(p));
        }
        EXPECT_EQ(ora, c.attesi);
        EXPECT_EQ(nascosteAccanto(destPulita()), QStringList());
    }
}

// An archive that clashes with the folder (a file where the folder has a folder, a folder
// where it has a file) is refused after its first entry was read: the folder stays as it
// was, its first file too, and nothing is left beside it.
TEST_F(EstraiZipTest, UnConflittoLasciaLaCartellaComEra)
{
    struct Caso {
        const char* nome;
        bool sottoCartella;  // the folder's "sub" is a folder (else a file)
        std::vector<Voce> voci;
    };
    const std::vector<Caso> casi = {
        {"file sopra una cartella", true, {file("a.qvm", "nuovo"), file("sub", "file")}},
        {"cartella sopra un file", false, {file("a.qvm", "nuovo"), file("sub/m.qvm", "m")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir(destPulita()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(destPulita()));
        scriviFile(destPulita() + "/a.qvm", "vecchio");
        if (c.sottoCartella) {
            ASSERT_TRUE(QDir().mkpath(destPulita() + "/sub"));
            scriviFile(destPulita() + "/sub/m.qvm", "mia");
        } else {
            scriviFile(destPulita() + "/sub", "mio");
        }
        const QStringList prima = albero(destPulita());
        creaZip(zip(), c.voci);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(EstraiZip(zip(), dest()));
        verificaMessaggio(copione);
        EXPECT_EQ(albero(destPulita()), prima);
        EXPECT_EQ(contenutoFile(destPulita() + "/a.qvm"), "vecchio");
        EXPECT_EQ(nascosteAccanto(destPulita()), QStringList());
    }
}

// A folder that is a link to a folder elsewhere: that folder is brought up to date, the
// link stays, nothing is left beside either.
TEST_F(EstraiZipTest, CartellaCheEUnLink)
{
    const QString reale = radice.filePath(QStringLiteral("altrove/matrici"));
    ASSERT_TRUE(QDir().mkpath(reale));
    scriviFile(reale + "/mia.qvm", "mia");
    ASSERT_TRUE(QFile::link(reale, destPulita()));
    creaZip(zip(), {file("m1.qvm", "uno")});
    EXPECT_TRUE(EstraiZip(zip(), dest()));
    EXPECT_EQ(QFileInfo(destPulita()).symLinkTarget(), reale);
    EXPECT_EQ(albero(reale), (QStringList{"m1.qvm", "mia.qvm"}));
    EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "uno");
    EXPECT_EQ(nascosteAccanto(destPulita()), QStringList());
    EXPECT_EQ(nascosteAccanto(reale), QStringList());
}

// Something under the name of the update's journal that the program did not write: a
// link to a file of the user's, or a file that reads like a journal but names a folder
// where an update never puts one, or a file of the user's as the archive to put in place.
// The update is refused with a message that names it, and neither it nor what it names
// is touched.
TEST_F(EstraiZipTest, GiornaleNonDelProgrammaRifiutato)
{
    ASSERT_TRUE(QDir().mkpath(destPulita()));
    scriviFile(destPulita() + "/m1.qvm", "vecchio");
    const QString mia = radice.filePath(QStringLiteral("mia"));
    ASSERT_TRUE(QDir().mkpath(mia));
    scriviFile(mia + "/cara.txt", "non toccare");
    scriviFile(fuori() + "/testo.txt", "mio");
    creaZip(zip(), {file("m1.qvm", "nuovo")});
    const QString giornale = radice.filePath(QStringLiteral(".dest-aggiornamento"));
    const auto codifica = [](const QString& p) { return QFile::encodeName(p).toPercentEncoding(); };
    const QByteArray somigliante = "Quorvantel: aggiornamento di una cartella, 1\ncartella " + codifica(destPulita()) +
                                   "\nnuova " + codifica(mia) + "\nvecchia " + codifica(mia) + "\nlavoro \narchivio " +
                                   codifica(zip()) + "\ndefinitivo \nfine\n";
    // Names where an update puts its folders, but an archive of the user's to be put in
    // place under another name of the user's.
    const QByteArray conArchivioDellUtente =
        "Quorvantel: aggiornamento di una cartella, 1\ncartella " + codifica(destPulita()) + "\nnuova " +
        codifica(radice.filePath(QStringLiteral(".dest-nuova-Ab12Cd34"))) + "\nvecchia " +
        codifica(radice.filePath(QStringLiteral(".dest-vecchia-Ab12Cd34"))) + "\nlavoro \narchivio " +
        codifica(fuori() + "/testo.txt") + "\ndefinitivo " + codifica(fuori() + "/copia.txt") + "\nfine\n";
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const std::vector<Caso> casi = {
        {"link a un file", [&] { ASSERT_TRUE(QFile::link(fuori() + "/testo.txt", giornale)); }},
        {"somiglia a un giornale", [&] { scriviFile(giornale, somigliante); }},
        {"archivio dell'utente da mettere al suo posto", [&] { scriviFile(giornale, conArchivioDellUtente); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const QStringList prima = albero(radice.path());
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(EstraiZip(zip(), dest()));
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, QStringLiteral("Impossibile aggiornare la cartella ") + destPulita() +
                                                   QStringLiteral(": ") + giornale +
                                                   QStringLiteral(" non è stato creato dal programma. Spostarlo o "
                                                                  "rinominarlo, poi riprovare."));
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(albero(radice.path()), prima);
        EXPECT_EQ(contenutoFile(mia + "/cara.txt"), "non toccare");
        EXPECT_EQ(contenutoFile(fuori() + "/testo.txt"), "mio");
        EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "vecchio");
        // Without it the update goes through.
        ASSERT_TRUE(QFile::remove(giornale));
        EXPECT_TRUE(EstraiZip(zip(), dest()));
        EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "nuovo");
        scriviFile(destPulita() + "/m1.qvm", "vecchio");
    }
}

// Something put in the folder while the update runs, after the folder's items were added
// to its new content (as another copy of the program exporting a matrix would): a file,
// a folder with a file. It is in the folder afterwards, and nothing is left beside it.
TEST_F(EstraiZipTest, VociArrivateDuranteLAggiornamentoRestano)
{
    struct Caso {
        const char* nome;
        std::function<void()> scrivi;
        QStringList albero;
    };
    const std::vector<Caso> casi = {
        {"file", [this] { scriviFile(destPulita() + "/tardiva.qvm", "t"); }, {"m1.qvm", "tardiva.qvm"}},
        {"cartella",
         [this] {
             ASSERT_TRUE(QDir().mkpath(destPulita() + "/mie"));
             scriviFile(destPulita() + "/mie/t.qvm", "t");
         },
         {"m1.qvm", "mie", "mie/t.qvm"}},
    };
    creaZip(zip(), {file("m1.qvm", "uno")});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir(destPulita()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(destPulita()));
        scriviFile(destPulita() + "/m1.qvm", "vecchio");
        PassoEstrazioneZip = [&c](const char* passo) {
            if (std::string_view(passo) == "completa") c.scrivi();
        };
        EXPECT_TRUE(EstraiZip(zip(), dest()));
        PassoEstrazioneZip = nullptr;
        EXPECT_EQ(albero(destPulita()), c.albero);
        EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "uno");
        EXPECT_EQ(nascosteAccanto(destPulita()), QStringList());
    }
}

// Sets or clears the file's immutable flag; the errno when it cannot (no
// CAP_LINUX_IMMUTABLE, a file system without the flag).
int immutabile(const QString& percorso, bool si)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int attributi = 0;
    int errore = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &attributi) != 0) errore = errno;
    if (errore == 0) {
        attributi = si ? attributi | FS_IMMUTABLE_FL : attributi & ~FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &attributi) != 0) errore = errno;
    }
    ::close(fd);
    return errore;
}

// A matrix of the user's that cannot be hard-linked (immutable: link() refuses it) is
// copied into the new content instead, and that succeeds; then the swap fails for a
// reason that is no write (the folder moved away just before it). The message is the
// plain one: the refused link, which the copy made good, is not given as the reason.
TEST_F(EstraiZipTest, UnCollegamentoSostituitoDaUnaCopiaNonEIlMotivoDiUnFallimentoSeguente)
{
    creaZip(zip(), {file("m1.qvm", "uno")});
    ASSERT_TRUE(QDir().mkpath(destPulita()));
    scriviFile(destPulita() + "/m1.qvm", "vecchio");
    const QString mia = destPulita() + "/mia.qvm";
    scriviFile(mia, "mia");
    if (const int e = immutabile(mia, true); e != 0)
        GTEST_SKIP() << "the immutable flag cannot be set here: " << std::strerror(e);
    const QStringList prima = albero(destPulita());
    const QString spostata = radice.filePath(QStringLiteral("spostata"));
    PassoEstrazioneZip = [&](const char* passo) {
        if (std::string_view(passo) == "completa") {
            ASSERT_TRUE(QDir().rename(destPulita(), spostata));
        }
    };
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    const bool estratto = EstraiZip(zip(), dest());
    PassoEstrazioneZip = nullptr;
    const QString dove = QFileInfo::exists(spostata + "/mia.qvm") ? spostata : destPulita();
    EXPECT_EQ(immutabile(dove + "/mia.qvm", false), 0);
    EXPECT_FALSE(estratto);
    verificaMessaggio(copione);
    ASSERT_TRUE(QDir().rename(spostata, destPulita()));
    EXPECT_EQ(albero(destPulita()), prima);
    EXPECT_EQ(contenutoFile(destPulita() + "/m1.qvm"), "vecchio");
    EXPECT_EQ(contenutoFile(mia), "mia");
    EXPECT_EQ(nascosteAccanto(destPulita()), QStringList());
}

TEST_F(EstraiZipTest, ArchivioMancanteCreaSoloLaCartella)
{
    EXPECT_FALSE(QFileInfo::exists(destPulita()));
    EXPECT_FALSE(EstraiZip(zip(), dest()));
    EXPECT_TRUE(QFileInfo(destPulita()).isDir());
    EXPECT_EQ(albero(destPulita()), QStringList());
}

// The folder lies on a small file system of its own (4 MB, mounted in a mount namespace
// of a child process) that the archive's three large matrices do not fit: the disk fills
// while the second one is written. EstraiZip fails and says why; the folder keeps the
// user's matrix byte for byte and nothing else is on that file system.
TEST_F(EstraiZipTest, DiscoPienoLasciaLaCartellaComEra)
{
    QByteArray rumore(3 << 20, '\0');
    uint32_t x = 2024;
    for (char& ch : rumore) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    creaZip(zip(), {file("m1.qvm", rumore), file("m2.qvm", rumore), file("m3.qvm", rumore)});
    const QByteArray mia = "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n";
    const QString disco = radice.filePath(QStringLiteral("disco"));
    const QString esito = radice.filePath(QStringLiteral("esito"));
    ASSERT_TRUE(QDir().mkpath(disco));
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // What the child saw goes to `esito` (outside the mount): whether EstraiZip
        // succeeded, the messages, and every entry of the file system with its bytes.
        QFile f(esito);
        if (!f.open(QIODevice::WriteOnly)) ::_exit(2);
        QDataStream out(&f);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("quorvantel", QFile::encodeName(disco).constData(), "tmpfs", 0, "size=4m") != 0) {
            out << false << QStringList{QStringLiteral("<senza montaggio> ") + QString::fromLocal8Bit(std::strerror(errno))};
            f.close();
            ::_exit(0);
        }
        const QString cartella = disco + QStringLiteral("/matrici");
        QDir().mkpath(cartella);
        {
            QFile m(cartella + QStringLiteral("/mia.qvm"));
            if (!m.open(QIODevice::WriteOnly) || m.write(mia) != mia.size()) ::_exit(3);
        }
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        const bool estratto = EstraiZip(zip(), cartella);
        QMap<QString, QByteArray> voci;
        for (const QString& n : albero(disco)) {
            const QString p = QDir(disco).filePath(n);
            voci.insert(n, QFileInfo(p).isDir() ? QByteArray("<cartella>") : contenutoFile(p));
        }
        QStringList messaggi = c.messaggi();
        out << estratto << messaggi << voci;
        f.close();
        ::_exit(0);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    QFile f(esito);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDataStream in(&f);
    bool estratto = true;
    QStringList messaggi;
    QMap<QString, QByteArray> voci;
    in >> estratto >> messaggi;
    if (messaggi.size() == 1 && messaggi[0].startsWith(QLatin1String("<senza montaggio>")))
        GTEST_SKIP() << messaggi[0].toStdString();
    in >> voci;
    EXPECT_FALSE(estratto);
    EXPECT_EQ(messaggi.join(QStringLiteral(" | ")).toStdString(), "Impossibile effettuare unzip! (Spazio su disco esaurito)");
    EXPECT_EQ(voci.keys().join(QStringLiteral(", ")).toStdString(), "matrici, matrici/mia.qvm");
    EXPECT_EQ(voci.value(QStringLiteral("matrici/mia.qvm")), mia);
}

}  // namespace
