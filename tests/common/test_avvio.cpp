// Start-up: the archive opens and the main window shows, or the failure message.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/cartella_temporanea.h"
#include "common/archivio.h"
#include "common/avvio.h"
#include "common/ui.h"

namespace {

QString messaggioAtteso(const QString& descrizione)
{
    return "Si è verificato l'errore seguente: " + descrizione +
           " Se l'errore non è risolvibile contattare il fornitore del programma.";
}

void verificaMessaggioDiFallimento(const ui::Copione& c, const QString& descrizione)
{
    ASSERT_EQ(c.mostrati().size(), 1u);
    const ui::Mostrato& m = c.mostrati()[0];
    EXPECT_EQ(m.tipo, ui::Mostrato::Tipo::Messaggio);
    EXPECT_EQ(m.testo, messaggioAtteso(descrizione));
    EXPECT_EQ(m.titolo, "Quorvantel");
    EXPECT_EQ(m.icona, ui::Icona::Nessuna);
    EXPECT_EQ(m.pulsanti, ui::Pulsanti::Ok);
}

TEST(Avvio, SenzaArchivioMessaggioEsattoNessunFile)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(apriArchivioAllAvvio());
    verificaMessaggioDiFallimento(
        c, "Impossibile trovare il file '" + QDir::toNativeSeparators(cartella.archivio()) + "'.");
    EXPECT_FALSE(QFile::exists(cartella.archivio()));
    EXPECT_TRUE(QDir(cartella.percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(archivioAperto());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->objectName() == "frmOwnMnu" && w->isVisible(); }));
}

TEST(Avvio, VersioneDiversaMessaggioEFileIntatto)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Aperto);
    esegui("PRAGMA user_version = 7");
    chiudiArchivio();
    const qint64 dimensione = QFileInfo(cartella.archivio()).size();
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(apriArchivioAllAvvio());
    verificaMessaggioDiFallimento(c, "Versione dell'archivio '" + QDir::toNativeSeparators(cartella.archivio()) +
                                         "' non riconosciuta (7 invece di 1).");
    EXPECT_FALSE(archivioAperto());
    EXPECT_EQ(QFileInfo(cartella.archivio()).size(), dimensione);
}

TEST(Avvio, FileIlleggibileMessaggio)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    QFile f(cartella.archivio());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(apriArchivioAllAvvio());
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_TRUE(c.mostrati()[0].testo.startsWith("Si è verificato l'errore seguente: "));
    EXPECT_TRUE(c.mostrati()[0].testo.endsWith(" Se l'errore non è risolvibile contattare il fornitore del programma."));
    EXPECT_FALSE(archivioAperto());
}

}  // namespace
