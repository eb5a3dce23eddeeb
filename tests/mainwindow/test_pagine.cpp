// Deleting the print-preview page files: only regular files directly in the folder,
// named with a page prefix and the extension, case-sensitive; never a link's target.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mainwindow/avvio.h"
#include "printing/printer_port.h"
#include "printing/printerpreview.h"
#include "support/cartella_temporanea.h"

namespace {

void scrivi(const QString& percorso)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

TEST(PagineAnteprima, EliminaSoloLePagine)
{
    QTemporaryDir app, altrove;
    ASSERT_TRUE(app.isValid() && altrove.isValid());
    const QDir d(app.path());

    const QStringList vanno = {"~EMF1.emf", "~Pagina2.emf", "~EMFVideo3.emf", "~PaginaVideo4.emf"};
    const QStringList restano = {"other.emf", "~EMF5.txt", "~emf6.emf", "~EMF7.emf.bak", "x~EMF8.emf"};
    for (const QString& n : vanno + restano) scrivi(d.filePath(n));

    // A folder with a page name, a file inside it, and a link to a file elsewhere.
    ASSERT_TRUE(d.mkdir("~EMFd.emf"));
    scrivi(d.filePath("~EMFd.emf/~EMF9.emf"));
    const QString bersaglio = QDir(altrove.path()).filePath("~EMFbersaglio.emf");
    scrivi(bersaglio);
    ASSERT_TRUE(QFile::link(bersaglio, d.filePath("~EMFl.emf")));

    EXPECT_EQ(EliminaPagineAnteprima(app.path()), 4);

    for (const QString& n : vanno) EXPECT_FALSE(QFileInfo::exists(d.filePath(n))) << n.toStdString();
    for (const QString& n : restano) EXPECT_TRUE(QFileInfo::exists(d.filePath(n))) << n.toStdString();
    EXPECT_TRUE(QFileInfo(d.filePath("~EMFd.emf")).isDir());
    EXPECT_TRUE(QFileInfo::exists(d.filePath("~EMFd.emf/~EMF9.emf")));
    EXPECT_TRUE(QFileInfo::exists(bersaglio));
    EXPECT_TRUE(QFileInfo(d.filePath("~EMFl.emf")).isSymLink());
}

TEST(PagineAnteprima, CartellaSenzaPagineOMancante)
{
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    EXPECT_EQ(EliminaPagineAnteprima(app.path()), 0);
    EXPECT_EQ(EliminaPagineAnteprima(app.path() + "/non-esiste"), 0);
}

// The exit clean-up removes the files of a preview document left behind (the window
// never closed), whatever its state.
TEST(PagineAnteprima, LaPuliziaCancellaIFileDelRegistratore)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    PortaTemporanea porta(std::make_shared<PortaImmagini>(50));
    PrinterPreview finito, aperto;
    ASSERT_TRUE(finito.StartDoc());
    finito.NewPage();
    finito.EndDoc();
    ASSERT_TRUE(aperto.StartDoc());
    EXPECT_EQ(EliminaPagineAnteprima(cartella.percorso()), 6);
    EXPECT_TRUE(QDir(cartella.percorso()).entryList(QDir::Files).isEmpty());
}
