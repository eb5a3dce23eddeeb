// Test support shared by every subsystem's tests.
//
// CartellaTemporanea: a fresh application folder for one test. It creates a
// temporary folder, points QUORVANTEL_HOME at it (restoring the previous value at
// the end) and, by default, creates archivio.db there from the schema (the same
// function the build uses) and opens it as DbArchivio (without a disk flush after
// every write: the archive is thrown away). At the end it unloads every
// window, closes the archive and deletes the folder.
//
//   TEST(Qualcosa, Funziona) {
//       CartellaTemporanea cartella;                 // fresh folder, archive open
//       aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5}));
//       EXPECT_EQ(numeroEstrazioni(), 1);
//   }
//   CartellaTemporanea vuota(CartellaTemporanea::Archivio::Nessuno);   // no archivio.db
//   CartellaTemporanea chiusa(CartellaTemporanea::Archivio::Creato);   // file there, not opened
//
// Or as a fixture: class MioTest : public TestConArchivio {}; every TEST_F gets its
// own folder with an open archive (member `cartella`).
//
// Message boxes, input boxes, file dialogs and modal windows in tests are answered
// by ui::Copione: see src/common/ui.h for the script API. The test main switches
// on the ui test mode, so any box a test did not script fails that test (it never
// blocks), and after every test it unloads all windows and closes the archive.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CartellaTemporanea {
public:
    enum class Archivio { Nessuno, Creato, Aperto };

    explicit CartellaTemporanea(Archivio archivio = Archivio::Aperto);
    ~CartellaTemporanea();
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

    // The folder (also cartellaApplicazione() while this object lives).
    QString percorso() const { return dir_.path(); }
    // A path inside the folder.
    QString file(const QString& nome) const { return dir_.filePath(nome); }
    // The path of archivio.db in the folder (whether or not it exists).
    QString archivio() const;

private:
    QTemporaryDir dir_;
    QByteArray precedente_;
    bool cera_ = false;
};

// A fixture whose every test runs in its own fresh folder with an open archive.
class TestConArchivio : public ::testing::Test {
protected:
    CartellaTemporanea cartella;
};
