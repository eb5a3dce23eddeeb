// The menu Riduzione's three dialogs on the real main window, and a reduced system
// exported as a matrix and applied to another forecast through the matrix window.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "common/cartella.h"
#include "common/estrai_zip.h"
#include "reductions/form26.h"
#include "reductions/form28.h"
#include "engine/supporto_colonne.h"
#include "support/file_prova.h"
#include "supporto_comandi.h"

namespace {

class ComandiMatrici : public ComandiTest {
protected:
    // A reduced system over 1..7 of two columns, to export as a matrix.
    void dueColonneRidotte()
    {
        scegli(1, 7);
        sistema.ColonneRidotte.svuota();
        for (const auto& c : {std::array<int16_t, 5>{1, 2, 3, 4, 5}, std::array<int16_t, 5>{3, 4, 5, 6, 7}})
            sistema.ColonneRidotte.aggiungi(c.data(), 5);
    }

    // "Esporta come matrice" with `file` chosen in its dialog: the messages shown.
    std::string esportaCome(const QString& file)
    {
        ui::Copione copione;
        copione.scegliFile(file);
        voce("EsportaComeMatrice")->trigger();
        return copione.messaggi().join(QStringLiteral(" | ")).toStdString();
    }

    // Opens the matrix window through its menu item and hands it to `guarda` while it is
    // shown.
    void guardaFinestraMatrici(const std::function<void(Form28&)>& guarda)
    {
        ui::Copione copione;
        bool vista = false;
        copione.modale([&guarda, &vista](QWidget& f) {
            auto* d = qobject_cast<Form28*>(&f);
            ASSERT_NE(d, nullptr);
            guarda(*d);
            vista = true;
        });
        voce("ApplicaMatriceRiduzione")->trigger();
        EXPECT_TRUE(vista);
    }
};

TEST_F(ComandiMatrici, LeTreVociAprononoLeLoroFinestre)
{
    scegli(1, 7);
    sviluppa();
    struct Caso {
        const char* voce;
        const char* finestra;
    };
    for (const Caso c : {Caso{"RiduzioneOrtogonale", "Form26"}, Caso{"SviluppoRidotto", "Form19"},
                         Caso{"ApplicaMatriceRiduzione", "Form28"}}) {
        SCOPED_TRACE(c.voce);
        ASSERT_TRUE(voce(c.voce)->isEnabled());
        ui::Copione copione;
        copione.modale([](QWidget& f) { f.findChild<QPushButton*>(QStringLiteral("axButton2"))->click(); });
        voce(c.voce)->trigger();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo, QString::fromLatin1(c.finestra));
    }
    EXPECT_TRUE(voce("EsportaComeMatrice")->isEnabled());
}

// "Sviluppo ridotto" over 1..7, "Esporta come matrice" into the matrix folder, then a
// forecast of 14..20 and "Applica Matrice": the same columns over the new numbers.
TEST_F(ComandiMatrici, EsportaEApplica)
{
    scegli(1, 7);
    ASSERT_NO_FATAL_FAILURE(sviluppoRidotto());
    EXPECT_EQ(w->testoPannello(2), QStringLiteral("Condizionate:  21"));
    EXPECT_EQ(w->testoPannello(3), QStringLiteral("Ridotte:  3"));
    ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    const QString file = QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm"));
    {
        ui::Copione copione;
        copione.scegliFile(file);
        voce("EsportaComeMatrice")->trigger();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("7\r\n3\r\n2\r\n\"1 2 3 4 5\"\r\n\"1 2 3 6 7\"\r\n\"1 4 5 6 7\"\r\n"));

    for (int n = 1; n <= 7; ++n) w->selezionaNumero(n, false);
    scegli(14, 20);
    {
        ui::Copione copione;
        copione.modale([](QWidget& f) {
            auto* d = qobject_cast<Form28*>(&f);
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->Combo1->count(), 1);
            EXPECT_EQ(d->Combo1->itemText(0), QStringLiteral("Sistema 7 numeri, 3 colonne, garanzia 2 punti"));
            d->Combo1->setCurrentIndex(0);
            d->axButton1->click();
        });
        copione.rispondi(ui::Risposta::Ok);
        voce("ApplicaMatriceRiduzione")->trigger();
        EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Sistema applicato correttamente!")});
    }
    EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte),
              (std::vector<test_colonne::Colonna>{{14, 15, 16, 17, 18}, {14, 15, 16, 19, 20}, {14, 17, 18, 19, 20}}));
    EXPECT_EQ(sistema.TipoRiduzione, " Sistema con riduzione a matrice con garanzia 2");
    EXPECT_EQ(w->testoPannello(2), QStringLiteral("Condizionate:  21"));
    EXPECT_EQ(w->testoPannello(3), QStringLiteral("Ridotte:  3"));
    EXPECT_FALSE(sistema.SistemaSalvato);
}

// A fresh application folder has no matrix folder: "Esporta come matrice" makes it, so
// a matrix exported there is written and listed by the matrix window.
TEST_F(ComandiMatrici, EsportaInUnaCartellaApplicazioneNuova)
{
    ASSERT_FALSE(QFileInfo::exists(CartellaMatrici()));
    dueColonneRidotte();
    EXPECT_EQ(esportaCome(QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm"))), "");
    EXPECT_EQ(QDir(CartellaMatrici()).entryList(QDir::Files), QStringList{QStringLiteral("sette.qvm")});
    guardaFinestraMatrici(
        [](Form28& d) { EXPECT_EQ(d.FileMatrici, QStringList{QStringLiteral("sette.qvm")}); });
}

// "Esporta come matrice" opens its dialog in the matrix folder, which the matrix window
// lists, wherever the program was started from; the matrix chosen there is written there.
// A matrix folder that is no folder (a file, a link to nothing) is not offered as the
// name to save under: the dialog opens in the application folder.
TEST_F(ComandiMatrici, EsportaApreIlDialogoNellaCartellaMatrici)
{
    const QString altrove = QDir(cartellaApplicazione()).filePath(QStringLiteral("altrove/matrici"));
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString inizio;  // the dialog's starting folder
        QString scritto;  // where the matrix chosen in it lands
    };
    const QString matrici = CartellaMatrici(), applicazione = cartellaApplicazione();
    const std::vector<Caso> casi = {
        {"nessuna cartella matrici", [] {}, matrici, matrici},
        {"cartella con una matrice",
         [&] {
             ASSERT_TRUE(QDir().mkpath(matrici));
             scriviFile(QDir(matrici).filePath(QStringLiteral("mia.qvm")), "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n");
         },
         matrici, matrici},
        {"collegamento a una cartella",
         [&] {
             ASSERT_TRUE(QDir().mkpath(altrove));
             ASSERT_TRUE(QFile::link(altrove, matrici));
         },
         matrici, altrove},
        {"collegamento a una cartella che non esiste", [&] { ASSERT_TRUE(QFile::link(altrove, matrici)); },
         applicazione, applicazione},
        {"file", [&] { scriviFile(matrici, "mio"); }, applicazione, applicazione},
    };
    // The program started from another folder.
    QTemporaryDir avvio;
    ASSERT_TRUE(avvio.isValid());
    struct CartellaCorrente {
        QString prima = QDir::currentPath();
        ~CartellaCorrente() { QDir::setCurrent(prima); }
    } corrente;
    ASSERT_TRUE(QDir::setCurrent(avvio.path()));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(matrici);
        QDir(matrici).removeRecursively();
        QDir(QFileInfo(altrove).path()).removeRecursively();
        QFile::remove(QDir(applicazione).filePath(QStringLiteral("sette.qvm")));
        c.prepara();
        dueColonneRidotte();
        {
            ui::Copione copione;
            copione.scegliFile(QDir(c.inizio).filePath(QStringLiteral("sette.qvm")));
            voce("EsportaComeMatrice")->trigger();
            ASSERT_EQ(copione.mostrati().size(), 1u);
            EXPECT_EQ(copione.mostrati()[0].tipo, ui::Mostrato::Tipo::SalvaFile);
            EXPECT_EQ(copione.mostrati()[0].testo.toStdString(), c.inizio.toStdString());
            EXPECT_EQ(copione.messaggi(), QStringList{});
        }
        EXPECT_EQ(contenutoFile(QDir(c.scritto).filePath(QStringLiteral("sette.qvm"))),
                  "7\r\n2\r\n0\r\n\"1 2 3 4 5\"\r\n\"3 4 5 6 7\"\r\n");
    }
    EXPECT_EQ(QDir(avvio.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
}

// The export's dialog has a folder of its own: the system keeps its file. After an
// export into the matrix folder, "Salva con nome" opens on the system's own file in its
// own folder, and "Salva" rewrites that file without a dialog.
TEST_F(ComandiMatrici, EsportaLasciaIlFileDelSistema)
{
    const QString sistemi = QDir(cartellaApplicazione()).filePath(QStringLiteral("sistemi"));
    ASSERT_TRUE(QDir().mkpath(sistemi));
    const QString mio = QDir(sistemi).filePath(QStringLiteral("mio.qvt"));
    dueColonneRidotte();
    {
        ui::Copione copione;
        copione.scegliFile(mio);
        voce("SalvaConNome")->trigger();
    }
    ASSERT_TRUE(QFileInfo(mio).isFile());
    const QString titolo = w->titolo();
    {
        ui::Copione copione;
        copione.scegliFile(QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm")));
        voce("EsportaComeMatrice")->trigger();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].testo.toStdString(), CartellaMatrici().toStdString());
    }
    EXPECT_TRUE(QFileInfo(QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm"))).isFile());
    EXPECT_EQ(w->fileSistema(), mio);
    EXPECT_EQ(w->titolo(), titolo);
    {
        ui::Copione copione;
        copione.annullaFile();
        voce("SalvaConNome")->trigger();
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].tipo, ui::Mostrato::Tipo::SalvaFile);
        EXPECT_EQ(copione.mostrati()[0].filtro, QStringLiteral("Quorvantel files (*.qvt)"));
        EXPECT_EQ(copione.mostrati()[0].testo.toStdString(), mio.toStdString());
    }
    // A change, then "Salva": no dialog (no script), the system's own file rewritten.
    sistema.ColonneRidotte.aggiungi(std::array<int16_t, 5>{1, 2, 3, 4, 6}.data(), 5);
    sistema.SistemaSalvato = false;
    const QByteArray prima = contenutoFile(mio);
    voce("Salva")->trigger();
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_NE(contenutoFile(mio), prima);
    EXPECT_EQ(w->fileSistema(), mio);
    EXPECT_EQ(w->titolo(), titolo);
    EXPECT_EQ(QDir(sistemi).entryList(QDir::Files), QStringList{QStringLiteral("mio.qvt")});
}

// A matrix folder that is a link to a folder that does not exist, or a file: "Esporta come
// matrice" makes nothing through the link and leaves the name as it is; a matrix saved
// elsewhere is written.
TEST_F(ComandiMatrici, EsportaConMatriciCheNonECartella)
{
    dueColonneRidotte();
    const QString altrove = QDir(cartellaApplicazione()).filePath(QStringLiteral("altrove/matrici"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(altrove).path()));
    struct Caso {
        const char* nome;
        std::function<void()> prepara, verifica;
    };
    const std::vector<Caso> casi = {
        {"collegamento a una cartella che non esiste",
         [&] { ASSERT_TRUE(QFile::link(altrove, CartellaMatrici())); },
         [&] {
             EXPECT_EQ(QFileInfo(CartellaMatrici()).symLinkTarget(), altrove);
             EXPECT_FALSE(QFileInfo::exists(altrove));
         }},
        {"file", [] { scriviFile(CartellaMatrici(), "mio"); },
         [] { EXPECT_EQ(contenutoFile(CartellaMatrici()), "mio"); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(CartellaMatrici());
        c.prepara();
        const QString file = QDir(cartellaApplicazione()).filePath(QStringLiteral("sette.qvm"));
        QFile::remove(file);
        EXPECT_EQ(esportaCome(file), "");
        EXPECT_TRUE(QFileInfo(file).isFile());
        c.verifica();
    }
}

// An update of the matrices killed once the old folder was set aside (no matrix folder
// then): "Esporta come matrice" first brings the old folder back, so the user's matrices
// are where they were, the export lands beside them and nothing of the update is left.
TEST_F(ComandiMatrici, EsportaDopoUnAggiornamentoInterrotto)
{
    ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    const QByteArray mia = "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n";
    scriviFile(QDir(CartellaMatrici()).filePath(QStringLiteral("mia.qvm")), mia);
    // An archive with no entry: the update goes through every step.
    const QString archivio = QDir(cartellaApplicazione()).filePath(QStringLiteral("vuoto.zip"));
    scriviFile(archivio, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        PassoEstrazioneZip = [](const char* passo) {
            if (std::strcmp(passo, "vecchia-da-parte") == 0) ::_exit(0);
        };
        EstraiZip(archivio, CartellaMatrici());
        ::_exit(1);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    ASSERT_FALSE(QFileInfo::exists(CartellaMatrici()));

    dueColonneRidotte();
    EXPECT_EQ(esportaCome(QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm"))), "");
    EXPECT_EQ(QDir(CartellaMatrici()).entryList(QDir::Files),
              (QStringList{QStringLiteral("mia.qvm"), QStringLiteral("sette.qvm")}));
    EXPECT_EQ(contenutoFile(QDir(CartellaMatrici()).filePath(QStringLiteral("mia.qvm"))), mia);
    EXPECT_EQ(QDir(cartellaApplicazione()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .filter(QStringLiteral(".matrici"))
                  .join(QStringLiteral(", "))
                  .toStdString(),
              "");
}

// The same kill, and a new matrix folder made by the user meanwhile: the interrupted update
// cannot be finished or undone. "Esporta come matrice" says so, naming where the previous
// matrices were set aside, before its dialog; the export is written all the same and
// nothing of the update is touched.
TEST_F(ComandiMatrici, EsportaDiceCheUnAggiornamentoInterrottoNonSiConclude)
{
    ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    const QByteArray mia = "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n";
    scriviFile(QDir(CartellaMatrici()).filePath(QStringLiteral("mia.qvm")), mia);
    const QString archivio = QDir(cartellaApplicazione()).filePath(QStringLiteral("vuoto.zip"));
    scriviFile(archivio, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        PassoEstrazioneZip = [](const char* passo) {
            if (std::strcmp(passo, "vecchia-da-parte") == 0) ::_exit(0);
        };
        EstraiZip(archivio, CartellaMatrici());
        ::_exit(1);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    const QStringList vecchie = QDir(cartellaApplicazione())
                                    .entryList({QStringLiteral(".matrici-vecchia-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(vecchie.size(), 1);
    const QString vecchia = QDir(cartellaApplicazione()).filePath(vecchie[0]);

    dueColonneRidotte();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok).scegliFile(QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm")));
    voce("EsportaComeMatrice")->trigger();
    EXPECT_EQ(copione.messaggi().join(QStringLiteral(" | ")).toStdString(), ("Impossibile aggiornare la cartella " + CartellaMatrici() +
                         ": un aggiornamento interrotto non può essere concluso: la cartella " + CartellaMatrici() +
                         " è stata messa da parte come " + vecchia + " e al suo posto c'è un'altra cartella.")
                            .toStdString());
    EXPECT_EQ(QDir(CartellaMatrici()).entryList(QDir::Files), QStringList{QStringLiteral("sette.qvm")});
    EXPECT_EQ(contenutoFile(QDir(vecchia).filePath(QStringLiteral("mia.qvm"))), mia);
    EXPECT_TRUE(QFileInfo::exists(AggiornamentoCartella::giornale(CartellaMatrici())));
}

// A matrix exported under a name typed without its extension gets ".qvm": the matrix
// window lists it.
TEST_F(ComandiMatrici, EsportataSenzaEstensioneElencata)
{
    dueColonneRidotte();
    ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    {
        ui::Copione copione;
        copione.scegliFile(QDir(CartellaMatrici()).filePath(QStringLiteral("sette")));
        voce("EsportaComeMatrice")->trigger();
        EXPECT_EQ(copione.mostrati().size(), 1u);
    }
    EXPECT_EQ(QDir(CartellaMatrici()).entryList(QDir::Files), QStringList{QStringLiteral("sette.qvm")});
    guardaFinestraMatrici([](Form28& d) {
        ASSERT_EQ(d.Combo1->count(), 1);
        EXPECT_EQ(d.Combo1->itemText(0), QStringLiteral("Sistema 7 numeri, 2 colonne, garanzia 0 punti"));
        EXPECT_EQ(d.FileMatrici, QStringList{QStringLiteral("sette.qvm")});
    });
}

// A matrix exported under a name in capitals or mixed case ("OTTO.QVM", as a file
// dialog lists it) is listed by the matrix window and applied like any other.
TEST_F(ComandiMatrici, NomeMaiuscoloElencatoEApplicato)
{
    for (const char* nome : {"OTTO.QVM", "Sette.Qvm"}) {
        SCOPED_TRACE(nome);
        const QString cartella = CartellaMatrici();
        ASSERT_TRUE(QDir(cartella).removeRecursively() || !QDir(cartella).exists());
        ASSERT_TRUE(QDir().mkpath(cartella));
        dueColonneRidotte();
        {
            ui::Copione copione;
            copione.scegliFile(QDir(cartella).filePath(QString::fromLatin1(nome)));
            voce("EsportaComeMatrice")->trigger();
        }
        ASSERT_EQ(QDir(cartella).entryList(QDir::Files), QStringList{QString::fromLatin1(nome)});
        for (int n = 1; n <= 7; ++n) w->selezionaNumero(n, false);
        scegli(21, 27);
        ui::Copione copione;
        copione.modale([nome](QWidget& f) {
            auto* d = qobject_cast<Form28*>(&f);
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->Combo1->count(), 1);
            EXPECT_EQ(d->Combo1->itemText(0), QStringLiteral("Sistema 7 numeri, 2 colonne, garanzia 0 punti"));
            EXPECT_EQ(d->FileMatrici, QStringList{QString::fromLatin1(nome)});
            d->Combo1->setCurrentIndex(0);
            QTest::mouseClick(d->axButton1, Qt::LeftButton);
        });
        copione.rispondi(ui::Risposta::Ok);
        voce("ApplicaMatriceRiduzione")->trigger();
        EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Sistema applicato correttamente!")});
        EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte),
                  (std::vector<test_colonne::Colonna>{{21, 22, 23, 24, 25}, {23, 24, 25, 26, 27}}));
        for (int n = 21; n <= 27; ++n) w->selezionaNumero(n, false);
    }
}

}  // namespace
