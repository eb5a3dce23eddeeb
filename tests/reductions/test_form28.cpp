// Form28 "Sistema ridotto con matrice di riduzione": the listing, applying a matrix
// with its refusals and questions, and "AGGIORNA MATRICI" against a local server.
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ambiente_riduzioni.h"
#include "prove_aggiornamento.h"
#include "common/archivio.h"
#include "common/cartella.h"
#include "common/descrizione_errore.h"
#include "common/estrai_zip.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/forms.h"
#include "conditions/form3.h"
#include "reductions/form28.h"
#include "support/cartella_temporanea.h"
#include "support/file_prova.h"
#include "support/server_prova.h"

namespace {

using Col = test_colonne::Colonna;

const QByteArray Matrice7 = "7\r\n3\r\n3\r\n\"1 2 3 4 5\"\r\n\"1 2 3 6 7\"\r\n\"1 4 5 6 7\"\r\n";

class Form28Test : public AmbienteRiduzioni {
protected:
    void SetUp() override
    {
        AmbienteRiduzioni::SetUp();
        QDir().mkpath(CartellaMatrici());
        test_colonne::impostaPronostico(sistema, {3, 9, 14, 20, 31, 42, 50});
        principale_.lblNumeri = QStringLiteral("7");
    }

    static void matrice(const QString& nome, const QByteArray& dati)
    {
        scriviFile(QDir(CartellaMatrici()).filePath(nome), dati);
    }

    CartellaTemporanea cartella;  // a fresh application folder, archive open

    static QStringList voci(const Form28& f)
    {
        QStringList v;
        for (int i = 0; i < f.Combo1->count(); ++i) v << f.Combo1->itemText(i);
        return v;
    }
};

// Only regular files named "*.qvm" are listed, the extension in any case.
TEST_F(Form28Test, ElencaSoloFileQvm)
{
    matrice(QStringLiteral("b.qvm"), Matrice7);
    matrice(QStringLiteral("a.qvm"), "10\r\n14\r\n4\r\n\"1 2 3 4 5\"\r\n");
    matrice(QStringLiteral("C.QVM"), "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n");
    matrice(QStringLiteral("d.qvm.txt"), Matrice7);
    matrice(QStringLiteral("g.qv"), Matrice7);
    QDir(CartellaMatrici()).mkdir(QStringLiteral("e.qvm"));
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(CartellaMatrici()).filePath(QStringLiteral("f.qvm"))).constData(), 0600), 0);
    Form28& f = Forms::get<Form28>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sistema ridotto con matrice di riduzione"));
    EXPECT_EQ(voci(f), (QStringList{QStringLiteral("Sistema 8 numeri, 2 colonne, garanzia 3 punti"),
                                    QStringLiteral("Sistema 10 numeri, 14 colonne, garanzia 4 punti"),
                                    QStringLiteral("Sistema 7 numeri, 3 colonne, garanzia 3 punti")}));
    EXPECT_EQ(f.FileMatrici, (QStringList{QStringLiteral("C.QVM"), QStringLiteral("a.qvm"), QStringLiteral("b.qvm")}));
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
}

// A file with fewer than three lines ends the listing with a plain message; the items
// before it stay.
TEST_F(Form28Test, FileCortoFermaElenco)
{
    matrice(QStringLiteral("a.qvm"), Matrice7);
    matrice(QStringLiteral("b.qvm"), "7\r\n3\r\n");
    matrice(QStringLiteral("c.qvm"), Matrice7);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Form28& f = Forms::get<Form28>();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_TRUE(copione.mostrati()[0].testo.startsWith(QStringLiteral("Si è verificato l'errore seguente: ")));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Nessuna);
    EXPECT_EQ(f.FileMatrici, QStringList{QStringLiteral("a.qvm")});
}

// A file whose lines end with CR alone stops the listing with a message that names the
// line ends (it is not a file of fewer than three lines).
TEST_F(Form28Test, FileConFineRigaSoloCrFermaElenco)
{
    matrice(QStringLiteral("a.qvm"), Matrice7);
    QByteArray soloCr = Matrice7;
    soloCr.replace("\r\n", "\r");
    matrice(QStringLiteral("b.qvm"), soloCr);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Form28& f = Forms::get<Form28>();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo,
              QStringLiteral("Si è verificato l'errore seguente: riga 1: la riga termina con un CR senza LF nel file "
                             "b.qvm: le righe devono terminare con CR LF."));
    EXPECT_EQ(f.FileMatrici, QStringList{QStringLiteral("a.qvm")});
}

TEST_F(Form28Test, ApplicaMatrice)
{
    matrice(QStringLiteral("m.qvm"), Matrice7);
    sistemaIntegrale(9);
    test_colonne::impostaPronostico(sistema, {3, 9, 14, 20, 31, 42, 50});
    sistema.ColonneAccorpate.ridimensiona(3);
    sistema.SistemaSalvato = true;
    sistema.PercentualiCalcolate = true;
    Form28& f = Forms::get<Form28>();
    f.Combo1->setCurrentIndex(0);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton1->click();

    ASSERT_EQ(copione.messaggi(), QStringList{QStringLiteral("Sistema applicato correttamente!")});
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
    EXPECT_FALSE(Forms::loaded<Form28>());
    EXPECT_EQ(test_colonne::leggi(sistema.ColonneRidotte),
              (std::vector<Col>{{3, 9, 14, 20, 31}, {3, 9, 14, 42, 50}, {3, 20, 31, 42, 50}}));
    EXPECT_EQ(sistema.NumCondizionate, 21);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(sistema.TipoRiduzione, " Sistema con riduzione a matrice con garanzia 3");
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    EXPECT_EQ(form9Scaricata, 1);
    EXPECT_GE(principale_.listeSvuotate, 1);
    EXPECT_EQ(principale_.pannelli[2], QStringLiteral("Condizionate:  21"));
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  3"));
    EXPECT_EQ(principale_.pannelli[4], QStringLiteral("Costo Sistema (€): 4,50"));
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_FALSE(Forms::loaded<Form17>());
    EXPECT_FALSE(principale_.attesa);
}

TEST_F(Form28Test, NessunaSelezione)
{
    matrice(QStringLiteral("m.qvm"), Matrice7);
    Form28& f = Forms::get<Form28>();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton1->click();
    ASSERT_EQ(copione.messaggi(), QStringList{QStringLiteral("Devi selezionare una matrice dalla lista!")});
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
    EXPECT_TRUE(Forms::loaded<Form28>());
}

TEST_F(Form28Test, PronosticoDiAltraDimensioneChiude)
{
    matrice(QStringLiteral("m.qvm"), "10\r\n1\r\n4\r\n\"1 2 3 4 10\"\r\n");
    test_colonne::impostaPronostico(sistema, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    principale_.lblNumeri = QStringLiteral("9");
    sistema.TipoRiduzione = "Nessuna";
    Form28& f = Forms::get<Form28>();
    f.Combo1->setCurrentIndex(0);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton1->click();
    ASSERT_EQ(copione.messaggi(),
              QStringList{QStringLiteral("E' necessario impostare un pronostico di  10 numeri per utilizzare questo sistema!")});
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_FALSE(Forms::loaded<Form28>());
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
}

// With conditions active: No changes nothing and keeps the window; Yes switches them off.
TEST_F(Form28Test, CondizioniAttive)
{
    matrice(QStringLiteral("m.qvm"), Matrice7);
    sistema.CondizioneAttiva[6] = true;
    sistema.SistemaSalvato = true;
    Form28& f = Forms::get<Form28>();
    f.Combo1->setCurrentIndex(0);
    const QString domanda = QStringLiteral("Ci sono delle condizioni attive, per applicare questo sistema verranno "
                                           "disattive.\rProseguire?");
    {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::No);
        f.axButton1->click();
        ASSERT_EQ(copione.messaggi(), QStringList{domanda});
        EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Attenzione"));
        EXPECT_EQ(copione.mostrati()[0].pulsanti, ui::Pulsanti::SiNo);
        EXPECT_TRUE(sistema.CondizioneAttiva[6]);
        EXPECT_TRUE(sistema.SistemaSalvato);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_TRUE(Forms::loaded<Form28>());
    }
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Si).rispondi(ui::Risposta::Ok);
    f.axButton1->click();
    EXPECT_EQ(copione.messaggi(), (QStringList{domanda, QStringLiteral("Sistema applicato correttamente!")}));
    for (bool a : sistema.CondizioneAttiva) EXPECT_FALSE(a);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 3);
}

struct CasoMatriceCattiva {
    const char* nome;
    QByteArray dati;  // empty: the file is removed after the listing
};

class Form28Rifiuti : public Form28Test, public ::testing::WithParamInterface<CasoMatriceCattiva> {};

// A bad matrix is refused before any question: its message, the window open, the
// system, the conditions and the texts unchanged.
TEST_P(Form28Rifiuti, NullaCambia)
{
    const CasoMatriceCattiva c = GetParam();
    matrice(QStringLiteral("m.qvm"), c.dati.isEmpty() ? Matrice7 : c.dati);
    sistemaIntegrale(7);
    ridotteDalleCondizionate(sistema, 2);
    sistema.CondizioneAttiva[3] = true;
    sistema.TipoRiduzione = "N-1 (4 punti), al 100%";
    sistema.SistemaSalvato = true;
    principale_.pannelli[3] = QStringLiteral("Ridotte:  2");
    const Sistema prima = sistema;
    Form28& f = Forms::get<Form28>();
    if (c.dati.isEmpty()) QFile::remove(QDir(CartellaMatrici()).filePath(QStringLiteral("m.qvm")));
    f.Combo1->setCurrentIndex(0);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton1->click();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_TRUE(copione.mostrati()[0].testo.startsWith(QStringLiteral("Si è verificato l'errore seguente: ")));
    EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("Errore di I/O"));
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_TRUE(Forms::loaded<Form28>());
    EXPECT_EQ(sistema.ColonneRidotte, prima.ColonneRidotte);
    EXPECT_EQ(sistema.ColonneCondizionate, prima.ColonneCondizionate);
    EXPECT_EQ(sistema.NumCondizionate, prima.NumCondizionate);
    EXPECT_EQ(sistema.CondizioneAttiva, prima.CondizioneAttiva);
    EXPECT_EQ(sistema.TipoRiduzione, prima.TipoRiduzione);
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(principale_.pannelli[3], QStringLiteral("Ridotte:  2"));
    EXPECT_EQ(form9Scaricata, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , Form28Rifiuti,
    ::testing::Values(CasoMatriceCattiva{"UltimaRigaVuota", "7\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n\r\n"},
                      CasoMatriceCattiva{"QuattroPezzi", "7\r\n1\r\n2\r\n\"1 2 3 4\"\r\n"},
                      CasoMatriceCattiva{"Zero", "7\r\n1\r\n2\r\n\"0 2 3 4 5\"\r\n"},
                      CasoMatriceCattiva{"OltreN", "7\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n"},
                      CasoMatriceCattiva{"Negativo", "7\r\n1\r\n2\r\n\"1 2 3 4 -1\"\r\n"},
                      CasoMatriceCattiva{"Ripetuta", "7\r\n1\r\n2\r\n\"1 2 3 3 5\"\r\n"},
                      CasoMatriceCattiva{"Riga2", "7\r\nx\r\n2\r\n\"1 2 3 4 5\"\r\n"},
                      CasoMatriceCattiva{"Riga1", "abc\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n"},
                      CasoMatriceCattiva{"FileMancante", QByteArray()}),
    [](const ::testing::TestParamInfo<CasoMatriceCattiva>& i) { return std::string(i.param.nome); });

// --- "AGGIORNA MATRICI" --------------------------------------------------------------------

class AggiornaMatrici : public Form28Test {
protected:
    void SetUp() override
    {
        Form28Test::SetUp();
        scriviImpostazione(Impostazione::IndirizzoMatrici, server.indirizzo(QStringLiteral("/matrici.zip")).toString());
    }
    ServerProva server;
};

TEST_F(AggiornaMatrici, DueMatriciElencate)
{
    server.pubblica(QStringLiteral("/matrici.zip"),
                    zip({{"a.qvm", Matrice7}, {"b.qvm", "8\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n"}}));
    Form28& f = Forms::get<Form28>();
    EXPECT_EQ(f.Combo1->count(), 0);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    ASSERT_EQ(copione.messaggi(), QStringList{QStringLiteral("Aggiornamento completato")});
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
    EXPECT_EQ(voci(f), (QStringList{QStringLiteral("Sistema 7 numeri, 3 colonne, garanzia 3 punti"),
                                    QStringLiteral("Sistema 8 numeri, 1 colonne, garanzia 2 punti")}));
    EXPECT_TRUE(QFile::exists(ArchivioMatrici()));
}

// The download fails (the server answers an error, or nothing listens) and an archive
// of an earlier update lies there: nothing is unpacked, the list stays as it was.
TEST_F(AggiornaMatrici, DownloadFallitoArchivioVecchio)
{
    server.errore(QStringLiteral("/matrici.zip"), 503);
    for (const QString& indirizzo :
         {server.indirizzo(QStringLiteral("/matrici.zip")).toString(), QStringLiteral("http://127.0.0.1:1/matrici.zip")}) {
        SCOPED_TRACE(indirizzo.toStdString());
        scriviImpostazione(Impostazione::IndirizzoMatrici, indirizzo);
        matrice(QStringLiteral("a.qvm"), Matrice7);
        scriviFile(ArchivioMatrici(), zip({{"b.qvm", Matrice7}}));
        Form28& f = Forms::get<Form28>();
        const QStringList prima = voci(f);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        f.axButton3->click();
        ASSERT_EQ(copione.messaggi(), QStringList{QStringLiteral("Impossibile aggiornare le matrici.")});
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(voci(f), prima);
        EXPECT_FALSE(QFile::exists(QDir(CartellaMatrici()).filePath(QStringLiteral("b.qvm"))));
        Forms::unload<Form28>();
    }
}

// A download that is not a zip archive: EstraiZip's own message, the list refreshed,
// no "Aggiornamento completato".
TEST_F(AggiornaMatrici, ArchivioIllegibile)
{
    matrice(QStringLiteral("a.qvm"), Matrice7);
    server.pubblica(QStringLiteral("/matrici.zip"), "non uno zip");
    Form28& f = Forms::get<Form28>();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Impossibile effettuare unzip!")});
    EXPECT_EQ(f.FileMatrici, QStringList{QStringLiteral("a.qvm")});
}

// The files of the application folder and of the matrix folder: names and bytes.
QMap<QString, QByteArray> contenuti()
{
    QMap<QString, QByteArray> m;
    for (const QString& cartella : {QFileInfo(ArchivioMatrici()).path(), CartellaMatrici()}) {
        const QDir d(cartella);
        for (const QString& nome : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (nome != QLatin1String("archivio.db") && !nome.startsWith(QLatin1String("archivio.db-")))
                m.insert(d.filePath(nome), contenutoFile(d.filePath(nome)));
    }
    return m;
}

// The archive comes from the local TLS server; an earlier update left its archive and
// matrices. A download that is not whole (framed only by the close and cut with no TLS
// close_notify), has no body (204, an empty 200), is a zip of nothing usable, or is
// redirected to plain http keeps the earlier archive and the matrix folder as they
// were, and the window says the update failed.
TEST_F(Form28Test, AggiornamentoNonRiuscitoTieneArchivioEMatrici)
{
    ServerProva tls(ServerProva::Protocollo::Https);
    ServerProva chiaro;
    const QByteArray nuovo = zip({{"a.qvm", Matrice7}, {"b.qvm", "8\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n"}});
    chiaro.pubblica(QStringLiteral("/matrici.zip"), nuovo);
    const ParametriRichiesta originali = ParametriScaricamentoMatrici();
    ParametriScaricamentoMatrici().certificatiFidati = {tls.certificato()};
    scriviImpostazione(Impostazione::IndirizzoMatrici, tls.indirizzo(QStringLiteral("/matrici.zip")).toString());
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString messaggio;
    };
    const QString NonAggiornate = QStringLiteral("Impossibile aggiornare le matrici.");
    const std::vector<Caso> casi = {
        {"senza lunghezza, tagliata a metà", [&] { tls.taglia(QStringLiteral("/matrici.zip"), nuovo.left(nuovo.size() / 2)); },
         NonAggiornate},
        {"senza lunghezza, intera", [&] { tls.pubblicaSenzaLunghezza(QStringLiteral("/matrici.zip"), nuovo); },
         NonAggiornate},
        {"204", [&] { tls.grezza(QStringLiteral("/matrici.zip"), "HTTP/1.1 204 No Content\r\n\r\n"); }, NonAggiornate},
        {"200 vuota", [&] { tls.pubblica(QStringLiteral("/matrici.zip"), QByteArray()); }, NonAggiornate},
        {"200 che non è uno zip", [&] { tls.pubblica(QStringLiteral("/matrici.zip"), "<html>manutenzione</html>"); },
         QStringLiteral("Impossibile effettuare unzip!")},
        {"redirect verso http locale",
         [&] { tls.reindirizza(QStringLiteral("/matrici.zip"), chiaro.indirizzo(QStringLiteral("/matrici.zip")).toString()); },
         NonAggiornate},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        matrice(QStringLiteral("a.qvm"), Matrice7);
        const QByteArray vecchio = zip({{"a.qvm", Matrice7}});
        scriviFile(ArchivioMatrici(), vecchio);
        c.prepara();
        const QMap<QString, QByteArray> prima = contenuti();
        Form28& f = Forms::get<Form28>();
        const QStringList elencate = voci(f);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        f.axButton3->click();
        EXPECT_EQ(copione.messaggi(), QStringList{c.messaggio});
        EXPECT_EQ(contenuti(), prima);
        EXPECT_EQ(contenutoFile(ArchivioMatrici()), vecchio);
        EXPECT_EQ(voci(f), elencate);
        Forms::unload<Form28>();
    }
    EXPECT_EQ(chiaro.richiesteTotali(), 0);
    // The same server's whole archive is taken.
    tls.pubblica(QStringLiteral("/matrici.zip"), nuovo);
    Form28& f = Forms::get<Form28>();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Aggiornamento completato")});
    EXPECT_EQ(contenutoFile(ArchivioMatrici()), nuovo);
    EXPECT_EQ(f.Combo1->count(), 2);
    EXPECT_FALSE(QFile::exists(ArchivioMatrici() + QStringLiteral(".nuovo")));
    ParametriScaricamentoMatrici() = originali;
}

// --- An update interrupted ---------------------------------------------------------------------

// How two trees differ, briefly (they may hold thousands of files).
std::string differenza(const QMap<QString, QByteArray>& ora, const QMap<QString, QByteArray>& attesa)
{
    QStringList d;
    for (auto it = ora.begin(); it != ora.end() && d.size() < 5; ++it) {
        if (!attesa.contains(it.key())) d << QStringLiteral("in più: ") + it.key();
        else if (attesa.value(it.key()) != it.value()) d << QStringLiteral("diverso: ") + it.key();
    }
    for (auto it = attesa.begin(); it != attesa.end() && d.size() < 10; ++it) {
        if (!ora.contains(it.key())) d << QStringLiteral("manca: ") + it.key();
    }
    return QStringLiteral("%1 voci, attese %2; %3").arg(ora.size()).arg(attesa.size()).arg(d.join(QStringLiteral(", "))).toStdString();
}

// What an interrupted update may leave behind: hidden folders in the matrix folder, and in
// the application folder anything but the archive of the draws, the matrix folder and the
// archive of the matrices (a downloaded archive, folders of an unpacking or of a swap).
QStringList residui()
{
    QStringList r;
    const QDir matrici(CartellaMatrici());
    for (const QString& n : matrici.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.startsWith(u'.')) r << QStringLiteral("matrici/") + n;
    const QDir applicazione(cartellaApplicazione());
    for (const QString& n : applicazione.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (n != QLatin1String("matrici") && n != QFileInfo(ArchivioMatrici()).fileName() &&
            n != QLatin1String("archivio.db") && !n.startsWith(QLatin1String("archivio.db-")))
            r << n;
    return r;
}

const QByteArray MatriceUtente = "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n";

// The update of the matrices killed with SIGKILL in a child process of this test
// program, which runs it through the window on this test's application folder. Before
// it, an earlier update left its archive ("a.qvm" and ten more) and the user exported
// "mia.qvm" into the folder; the new archive brings another "a.qvm" and `nuoviFile` more.
class AggiornamentoInterrotto : public AggiornaMatrici {
protected:
    void prepara(int nuoviFile)
    {
        std::vector<std::pair<QByteArray, QByteArray>> vecchi{{"a.qvm", Matrice7}};
        for (int i = 0; i < 10; ++i) vecchi.emplace_back(QStringLiteral("o%1.qvm").arg(i, 2, 10, QLatin1Char('0')).toLatin1(), Matrice7);
        std::vector<std::pair<QByteArray, QByteArray>> nuovi{{"a.qvm", "7\r\n1\r\n2\r\n\"1 2 3 4 5\"\r\n"}};
        for (int i = 0; i < nuoviFile; ++i)
            nuovi.emplace_back(QStringLiteral("n%1.qvm").arg(i, 4, 10, QLatin1Char('0')).toLatin1(), Matrice7);
        vecchio = zip(vecchi);
        nuovo = zip(nuovi);
        server.pubblica(QStringLiteral("/matrici.zip"), nuovo);
        ripristina(vecchi);
        prima = albero(CartellaMatrici());
        dopo = prima;
        for (const auto& [nome, dati] : nuovi) dopo.insert(QString::fromLatin1(nome), dati);
    }

    // The state the earlier update and the user left.
    void ripristina(const std::vector<std::pair<QByteArray, QByteArray>>& vecchi)
    {
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
        for (const auto& [nome, dati] : vecchi) matrice(QString::fromLatin1(nome), dati);
        matrice(QStringLiteral("mia.qvm"), MatriceUtente);
        scriviFile(ArchivioMatrici(), vecchio);
        ASSERT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
    }
    void ripristina()
    {
        const QMap<QString, QByteArray> p = prima;
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
        for (auto it = p.begin(); it != p.end(); ++it) matrice(it.key(), it.value());
        scriviFile(ArchivioMatrici(), vecchio);
        for (const QString& r : residui()) {
            const QString percorso = QDir(cartellaApplicazione()).filePath(r);
            if (QFileInfo(percorso).isDir()) QDir(percorso).removeRecursively();
            else QFile::remove(percorso);
        }
        ASSERT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
    }

    // Runs the child; `uccidiQuando` is asked about every millisecond and, once it holds,
    // the child is killed (SIGKILL). `passo`: the step at which the child kills itself.
    Figlio aggiornaInUnFiglio(const QByteArray& passo, const std::function<bool()>& uccidiQuando = {})
    {
        QProcessEnvironment ambiente;
        if (!passo.isEmpty()) ambiente.insert(QStringLiteral("QV_FIGLIO_PASSO"), QString::fromLatin1(passo));
        return figlio(ambiente, uccidiQuando);
    }

    // What a child updating on a tmpfs of its own (mounted with `opzioni`) saw and left:
    // its messages, the matrix folder and the whole application folder afterwards.
    // `montato` is false, with the reason in `perche`, where no mount is allowed here.
    struct SuDiscoPiccolo {
        bool montato = true;
        QString perche;
        QStringList messaggi;
        QMap<QString, QByteArray> matrici, applicazione;
    };
    static SuDiscoPiccolo aggiornaSuDiscoPiccolo(const QString& opzioni, QProcessEnvironment ambiente = {})
    {
        SuDiscoPiccolo e;
        QTemporaryDir esiti;
        const QString file = esiti.filePath(QStringLiteral("esito"));
        ambiente.insert(QStringLiteral("QV_FIGLIO_DISCO"), opzioni);
        ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), file);
        const Figlio f = figlio(ambiente);
        EXPECT_EQ(f.codice, 0) << f.uscita.toStdString();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no outcome from the child: " << f.uscita.toStdString();
            return e;
        }
        QDataStream d(&in);
        d >> e.messaggi >> e.matrici >> e.applicazione;
        if (e.messaggi.size() == 1 && e.messaggi[0].startsWith(QLatin1String("<senza montaggio>"))) {
            e.montato = false;
            e.perche = e.messaggi[0];
        }
        return e;
    }

    // The next start: the window opens. The folder is the old one or the new one (the one
    // `nuova` names, when given), file by file (the user's matrix in both), the archive the
    // one it came from, nothing left behind; then the next update brings the new one and
    // leaves nothing behind.
    void verificaEAggiornaDiNuovo(std::optional<bool> nuova = std::nullopt)
    {
        Forms::unload<Form28>();
        {
            ui::Copione copione;
            Form28& f = Forms::get<Form28>();
            EXPECT_TRUE(copione.mostrati().empty());
            const QMap<QString, QByteArray> ora = albero(CartellaMatrici());
            if (nuova.has_value()) {
                EXPECT_TRUE(ora == (*nuova ? dopo : prima)) << differenza(ora, *nuova ? dopo : prima);
            }
            if (ora == prima) {
                EXPECT_EQ(contenutoFile(ArchivioMatrici()), vecchio);
            } else {
                EXPECT_TRUE(ora == dopo) << "né la vecchia: " << differenza(ora, prima)
                                         << "\\nné la nuova: " << differenza(ora, dopo);
                EXPECT_EQ(contenutoFile(ArchivioMatrici()), nuovo);
            }
            EXPECT_EQ(ora.value(QStringLiteral("mia.qvm")), MatriceUtente);
            EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_EQ(f.Combo1->count(), ora.size());
        }
        Form28& f = Forms::get<Form28>();
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        f.axButton3->click();
        EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Aggiornamento completato")});
        const QMap<QString, QByteArray> ora = albero(CartellaMatrici());
        EXPECT_TRUE(ora == dopo) << differenza(ora, dopo);
        EXPECT_EQ(contenutoFile(ArchivioMatrici()), nuovo);
        EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
        Forms::unload<Form28>();
    }

    QByteArray vecchio, nuovo;
    QMap<QString, QByteArray> prima, dopo;
};

// Killed by its parent while the archive of 4,000 matrices is unpacked, and as soon as
// the first new matrix shows in the folder.
TEST_F(AggiornamentoInterrotto, UccisoMentreScompattaOSposta)
{
    prepara(4000);
    const auto nascostaCon = [](const QString& nome) {
        for (const QString& base : {CartellaMatrici(), cartellaApplicazione()}) {
            const QDir d(base);
            for (const QString& n : d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                if (n.startsWith(u'.') && QFileInfo::exists(d.filePath(n) + u'/' + nome)) return true;
        }
        return false;
    };
    struct Caso {
        const char* nome;
        std::function<bool()> quando;
        bool ucciso;  // surely before the end
    };
    const std::vector<Caso> casi = {
        {"mentre scompatta", [&] { return nascostaCon(QStringLiteral("n2000.qvm")); }, true},
        {"alla prima matrice nuova nella cartella",
         [] { return QFileInfo::exists(QDir(CartellaMatrici()).filePath(QStringLiteral("n0000.qvm"))); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ripristina();
        const Figlio figlio = aggiornaInUnFiglio({}, c.quando);
        if (c.ucciso) {
            EXPECT_TRUE(figlio.ucciso) << figlio.uscita.toStdString();
        }
        if (figlio.ucciso) {
            EXPECT_EQ(figlio.fine, QProcess::CrashExit);
        } else {
            EXPECT_EQ(figlio.codice, 0) << figlio.uscita.toStdString();
        }
        verificaEAggiornaDiNuovo();
    }
}

// The child kills itself as each step of the update is done (its journal written, the
// archive downloaded, unpacked beside the folder, completed with the folder's other
// matrices, the old folder set aside, the new one in place, the archive in place, the old
// folder removed): up to the new folder in place the old one comes back, after it the
// new one stays.
TEST_F(AggiornamentoInterrotto, UccisoAOgniPasso)
{
    prepara(20);
    struct Caso {
        const char* passo;
        bool nuova;
    };
    for (const Caso c : {Caso{"giornale", false}, Caso{"scaricato", false}, Caso{"estratta", false},
                         Caso{"completa", false}, Caso{"vecchia-da-parte", false}, Caso{"nuova-al-suo-posto", true},
                         Caso{"archivio-al-suo-posto", true}, Caso{"vecchia-rimossa", true}}) {
        SCOPED_TRACE(c.passo);
        ripristina();
        const Figlio figlio = aggiornaInUnFiglio(c.passo);
        EXPECT_EQ(figlio.fine, QProcess::CrashExit) << figlio.uscita.toStdString();
        EXPECT_EQ(figlio.codice, SIGKILL);
        // The kill left something to clear.
        EXPECT_FALSE(residui().isEmpty());
        verificaEAggiornaDiNuovo(c.nuova);
    }
}

// --- The update acts only on what it made ---------------------------------------------------

// The application folder and everything below it but the archive of the draws, links
// listed and never followed: what a refused update, or a copy of the program that waits
// for another, must leave as it was.
QMap<QString, QByteArray> applicazione()
{
    QMap<QString, QByteArray> m = albero(cartellaApplicazione());
    for (auto it = m.begin(); it != m.end();) it = it.key().startsWith(QLatin1String("archivio.db")) ? m.erase(it) : std::next(it);
    return m;
}

QString rifiuto(const QString& motivo)
{
    return QStringLiteral("Impossibile aggiornare la cartella ") + CartellaMatrici() + QStringLiteral(": ") + motivo;
}

const QByteArray MatriceOtto = "8\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n";

// The matrix folder named through links to a folder outside the application folder.
class MatriciAltrove : public AggiornaMatrici {
protected:
    void SetUp() override
    {
        AggiornaMatrici::SetUp();
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        server.pubblica(QStringLiteral("/matrici.zip"), zip({{"a.qvm", Matrice7}, {"n.qvm", Matrice7}}));
    }
    QString fuori(const QString& nome) const { return esterna.filePath(nome); }
    QTemporaryDir esterna;
};

// The matrix folder named through a chain of links (matrici -> l2 -> reale), absolute or
// relative: the folder at its end is updated where it is, each link stays as it was,
// nothing is left beside any of them, and the next update does the same.
TEST_F(MatriciAltrove, CatenaDiCollegamenti)
{
    for (const bool relativi : {false, true}) {
        SCOPED_TRACE(relativi ? "relativi" : "assoluti");
        QFile::remove(CartellaMatrici());
        QFile::remove(fuori(QStringLiteral("l2")));
        ASSERT_TRUE(QDir(fuori(QStringLiteral("reale"))).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(fuori(QStringLiteral("reale"))));
        scriviFile(fuori(QStringLiteral("reale/a.qvm")), MatriceOtto);
        scriviFile(fuori(QStringLiteral("reale/mia.qvm")), MatriceUtente);
        const QByteArray versoReale = relativi ? QByteArray("reale") : QFile::encodeName(fuori(QStringLiteral("reale")));
        const QByteArray versoL2 = relativi
            ? QFile::encodeName(QDir(cartellaApplicazione()).relativeFilePath(fuori(QStringLiteral("l2"))))
            : QFile::encodeName(fuori(QStringLiteral("l2")));
        collegamento(versoReale, fuori(QStringLiteral("l2")));
        collegamento(versoL2, CartellaMatrici());
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            Form28& f = Forms::get<Form28>();
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            f.axButton3->click();
            EXPECT_EQ(testi(copione.messaggi()), testi(QStringList{QStringLiteral("Aggiornamento completato")}));
            EXPECT_EQ(destinazione(CartellaMatrici()), versoL2);
            EXPECT_EQ(destinazione(fuori(QStringLiteral("l2"))), versoReale);
            const QMap<QString, QByteArray> reale = albero(fuori(QStringLiteral("reale")));
            EXPECT_EQ(reale.keys(), (QStringList{QStringLiteral("a.qvm"), QStringLiteral("mia.qvm"), QStringLiteral("n.qvm")}));
            EXPECT_EQ(reale.value(QStringLiteral("a.qvm")), Matrice7);
            EXPECT_EQ(reale.value(QStringLiteral("mia.qvm")), MatriceUtente);
            EXPECT_EQ(QDir(esterna.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      (QStringList{QStringLiteral("l2"), QStringLiteral("reale")}));
            EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_EQ(f.FileMatrici, (QStringList{QStringLiteral("a.qvm"), QStringLiteral("mia.qvm"), QStringLiteral("n.qvm")}));
            Forms::unload<Form28>();
        }
    }
}

// A matrix folder that is a link to no folder (to a name that does not exist, at the end
// of a chain too, to a file, or round in a circle) refuses the update before anything
// changes, with a message that says why; nothing is downloaded.
TEST_F(MatriciAltrove, CollegamentiSenzaCartellaRifiutati)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<QString, QString>> link;  // link -> target, both in the outer folder
        QString motivo;
    };
    const QString manca = QStringLiteral("è un collegamento a una cartella che non esiste.");
    const std::vector<Caso> casi = {
        {"a una cartella che non esiste", {{QStringLiteral("matrici"), QStringLiteral("manca")}}, manca},
        {"catena verso una cartella che non esiste",
         {{QStringLiteral("matrici"), QStringLiteral("l2")}, {QStringLiteral("l2"), QStringLiteral("manca")}}, manca},
        {"a un file", {{QStringLiteral("matrici"), QStringLiteral("file.qvm")}}, QStringLiteral("non è una cartella.")},
        {"circolare",
         {{QStringLiteral("matrici"), QStringLiteral("giro1")}, {QStringLiteral("giro1"), QStringLiteral("giro2")},
          {QStringLiteral("giro2"), QStringLiteral("giro1")}},
         QStringLiteral("è un collegamento circolare.")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(CartellaMatrici());
        for (const QString& n : QDir(esterna.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::remove(fuori(n)));
        scriviFile(fuori(QStringLiteral("file.qvm")), Matrice7);
        scriviFile(ArchivioMatrici(), zip({{"a.qvm", MatriceOtto}}));
        for (const auto& [link, verso] : c.link)
            collegamento(QFile::encodeName(fuori(verso)), link == QLatin1String("matrici") ? CartellaMatrici() : fuori(link));
        const QMap<QString, QByteArray> app = applicazione();
        const QMap<QString, QByteArray> altrove = albero(esterna.path());
        const int richieste = server.richiesteTotali();
        Form28& f = Forms::get<Form28>();
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        f.axButton3->click();
        EXPECT_EQ(testi(copione.messaggi()), testi(QStringList{rifiuto(c.motivo)}));
        if (!copione.mostrati().empty()) {
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        }
        EXPECT_TRUE(applicazione() == app) << differenza(applicazione(), app);
        EXPECT_TRUE(albero(esterna.path()) == altrove) << differenza(albero(esterna.path()), altrove);
        EXPECT_EQ(server.richiesteTotali(), richieste);
        Forms::unload<Form28>();
    }
}

// Names of the user's beside the matrix folder and in it, some as an earlier version of
// the program named what it made (".matrici-vecchia", ".matrici-nuova-Ab12Cd", an
// unpacking folder ".estrazione-Xy12Ab", "quorvantel_matrici.zip.nuovo"), as folders with
// files or as files: opening the window and updating leave every one as it was.
TEST_F(AggiornaMatrici, NomiDellUtenteIntatti)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    const QString app = cartellaApplicazione();
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const std::vector<Caso> casi = {
        {"cartelle",
         [&] {
             ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/.matrici-vecchia/sub")));
             scriviFile(app + QStringLiteral("/.matrici-vecchia/mia.qvm"), MatriceUtente);
             scriviFile(app + QStringLiteral("/.matrici-vecchia/sub/x.qvm"), Matrice7);
             ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/.matrici-nuova-Ab12Cd")));
             scriviFile(app + QStringLiteral("/.matrici-nuova-Ab12Cd/n.qvm"), Matrice7);
             ASSERT_TRUE(QDir().mkpath(CartellaMatrici() + QStringLiteral("/.estrazione-Xy12Ab/sub")));
             scriviFile(CartellaMatrici() + QStringLiteral("/.estrazione-Xy12Ab/sub/n2.qvm"), Matrice7);
             scriviFile(ArchivioMatrici() + QStringLiteral(".nuovo"), "mio");
         }},
        {"file", [&] { scriviFile(app + QStringLiteral("/.matrici-vecchia"), "mio"); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& r : residui()) {
            const QString percorso = QDir(app).filePath(r);
            if (QFileInfo(percorso).isDir()) QDir(percorso).removeRecursively();
            else QFile::remove(percorso);
        }
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
        matrice(QStringLiteral("a.qvm"), MatriceOtto);
        c.prepara();
        const QMap<QString, QByteArray> prima = applicazione();
        QMap<QString, QByteArray> propri = prima;
        propri.remove(QStringLiteral("matrici"));
        propri.remove(QStringLiteral("matrici/a.qvm"));
        Form28& f = Forms::get<Form28>();
        QMap<QString, QByteArray> ora = applicazione();
        EXPECT_TRUE(ora == prima) << differenza(ora, prima);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        f.axButton3->click();
        EXPECT_EQ(testi(copione.messaggi()), testi(QStringList{QStringLiteral("Aggiornamento completato")}));
        ora = applicazione();
        for (auto it = propri.begin(); it != propri.end(); ++it)
            EXPECT_EQ(ora.value(it.key(), "<manca>"), it.value()) << it.key().toStdString();
        EXPECT_EQ(ora.value(QStringLiteral("matrici/b.qvm")), Matrice7);
        EXPECT_EQ(f.FileMatrici, (QStringList{QStringLiteral("a.qvm"), QStringLiteral("b.qvm")}));
        Forms::unload<Form28>();
    }
}

// The names of the update's own journal and lock taken by the user (a folder with a file
// in it, a file): opening the window leaves them, and the update is refused before
// anything changes, with a message that names them.
TEST_F(AggiornaMatrici, NomiDelGiornaleOccupatiRifiutati)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    matrice(QStringLiteral("a.qvm"), MatriceOtto);
    for (const QString& nome : {QStringLiteral(".matrici-aggiornamento"), QStringLiteral(".matrici-aggiornamento.lock")}) {
        for (const bool cartella : {true, false}) {
            SCOPED_TRACE((nome + (cartella ? QStringLiteral(" cartella") : QStringLiteral(" file"))).toStdString());
            const QString percorso = QDir(cartellaApplicazione()).filePath(nome);
            if (cartella) {
                ASSERT_TRUE(QDir().mkpath(percorso));
                scriviFile(percorso + QStringLiteral("/mio.txt"), "mio");
            } else {
                scriviFile(percorso, "mio\n");
            }
            const QMap<QString, QByteArray> prima = applicazione();
            const int richieste = server.richiesteTotali();
            const QString motivo =
                rifiuto(percorso + QStringLiteral(" non è stato creato dal programma. Spostarlo o rinominarlo, poi riprovare."));
            // The journal's name taken leaves what stands there unread as an interrupted
            // update, which the window's opening says; the lock's is said by the update.
            const bool giornale = nome == QLatin1String(".matrici-aggiornamento");
            Form28* f = nullptr;
            {
                ui::Copione apertura;
                if (giornale) apertura.rispondi(ui::Risposta::Ok);
                f = &Forms::get<Form28>();
                EXPECT_EQ(testi(apertura.messaggi()), giornale ? testi({motivo}) : "");
            }
            EXPECT_TRUE(applicazione() == prima) << differenza(applicazione(), prima);
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            f->axButton3->click();
            EXPECT_EQ(testi(copione.messaggi()), testi(QStringList{motivo}));
            EXPECT_TRUE(applicazione() == prima) << differenza(applicazione(), prima);
            EXPECT_EQ(server.richiesteTotali(), richieste);
            Forms::unload<Form28>();
            if (cartella) ASSERT_TRUE(QDir(percorso).removeRecursively());
            else ASSERT_TRUE(QFile::remove(percorso));
        }
    }
}

// While the update flushes the new content to disk (its other items already added), another
// copy of the program saves matrices into the folder as the export does (written aside,
// then renamed over the name): one over the user's own matrix, one over a matrix the
// archive brings, one under a new name. The update completes; the user's matrix and the
// new one are what was saved last, the archive's matrix is the archive's.
TEST_F(AggiornaMatrici, MatriceSalvataDuranteLAggiornamentoNonSiPerde)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"a.qvm", Matrice7}, {"b.qvm", Matrice7}}));
    matrice(QStringLiteral("a.qvm"), MatriceOtto);
    matrice(QStringLiteral("mia.qvm"), MatriceOtto);
    const auto salva = [](const QString& nome, const QByteArray& dati) {
        QSaveFile f(QDir(CartellaMatrici()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(dati), dati.size());
        ASSERT_TRUE(f.commit());
    };
    PassoEstrazioneZip = [&salva](const char* passo) {
        if (std::string_view(passo) != "completa") return;
        salva(QStringLiteral("mia.qvm"), MatriceUtente);
        salva(QStringLiteral("b.qvm"), MatriceUtente);
        salva(QStringLiteral("tardiva.qvm"), MatriceUtente);
    };
    Form28& f = Forms::get<Form28>();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    PassoEstrazioneZip = nullptr;
    EXPECT_EQ(testi(copione.messaggi()), "Aggiornamento completato");
    const QMap<QString, QByteArray> attese{{QStringLiteral("a.qvm"), Matrice7},
                                           {QStringLiteral("b.qvm"), Matrice7},
                                           {QStringLiteral("mia.qvm"), MatriceUtente},
                                           {QStringLiteral("tardiva.qvm"), MatriceUtente}};
    EXPECT_TRUE(albero(CartellaMatrici()) == attese) << differenza(albero(CartellaMatrici()), attese);
    EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
    Forms::unload<Form28>();
}

// Two copies of the program on one application folder: while the first (a child process,
// held just after it unpacked the archive) updates the matrices, the second opens the
// window, which changes nothing, and asks for an update: it says that the matrices are
// being updated and changes nothing. The first then completes with the whole new set.
TEST_F(AggiornamentoInterrotto, DueCopieInsieme)
{
    prepara(20);
    ripristina();
    QTemporaryDir segnali;
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("QV_FIGLIO_SOSTA"), QStringLiteral("estratta"));
    ambiente.insert(QStringLiteral("QV_FIGLIO_SEGNALI"), segnali.path());
    bool fermo = false;
    const Figlio primo = figlio(ambiente, [&] {
        if (fermo || !QFileInfo::exists(segnali.filePath(QStringLiteral("fermo")))) return false;
        fermo = true;
        const QMap<QString, QByteArray> durante = applicazione();
        {
            ui::Copione apertura;
            Form28& f = Forms::get<Form28>();
            EXPECT_TRUE(apertura.mostrati().empty());
            EXPECT_TRUE(applicazione() == durante) << differenza(applicazione(), durante);
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            f.axButton3->click();
            EXPECT_EQ(testi(copione.messaggi()), testi(QStringList{QStringLiteral("Le matrici sono in corso di aggiornamento da parte "
                                                                     "di un'altra copia del programma: riprovare al "
                                                                     "termine.")}));
            if (!copione.mostrati().empty()) {
                EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Informazione);
            }
            EXPECT_TRUE(applicazione() == durante) << differenza(applicazione(), durante);
            Forms::unload<Form28>();
        }
        scriviFile(segnali.filePath(QStringLiteral("riprendi")), "");
        return false;
    });
    EXPECT_TRUE(fermo);
    EXPECT_FALSE(primo.ucciso);
    EXPECT_EQ(primo.codice, 0) << primo.uscita.toStdString();
    const QMap<QString, QByteArray> ora = albero(CartellaMatrici());
    EXPECT_TRUE(ora == dopo) << differenza(ora, dopo);
    EXPECT_EQ(contenutoFile(ArchivioMatrici()), nuovo);
    EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
}

// The same with the matrix folder named through a chain of links outside the application
// folder (matrici -> l2 -> reale): the folder at the end of the chain comes back old or
// new, each link stays as it was and nothing is left beside the real folder.
TEST_F(AggiornamentoInterrotto, UccisoAOgniPassoConCatena)
{
    prepara(20);
    QTemporaryDir esterna;
    const QString reale = esterna.filePath(QStringLiteral("reale"));
    const QString l2 = esterna.filePath(QStringLiteral("l2"));
    struct Caso {
        const char* passo;
        bool nuova;
    };
    for (const Caso c : {Caso{"giornale", false}, Caso{"estratta", false}, Caso{"vecchia-da-parte", false},
                         Caso{"nuova-al-suo-posto", true}, Caso{"vecchia-rimossa", true}}) {
        SCOPED_TRACE(c.passo);
        if (QFileInfo(CartellaMatrici()).isSymLink()) ASSERT_TRUE(QFile::remove(CartellaMatrici()));
        else ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        QFile::remove(l2);
        ASSERT_TRUE(QDir(reale).removeRecursively());
        for (const QString& n : QDir(esterna.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QDir(esterna.filePath(n)).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(reale));
        for (auto it = prima.begin(); it != prima.end(); ++it) scriviFile(reale + u'/' + it.key(), it.value());
        ASSERT_TRUE(QFile::link(reale, l2));
        ASSERT_TRUE(QFile::link(l2, CartellaMatrici()));
        scriviFile(ArchivioMatrici(), vecchio);
        const Figlio figlio = aggiornaInUnFiglio(c.passo);
        EXPECT_EQ(figlio.fine, QProcess::CrashExit) << figlio.uscita.toStdString();
        verificaEAggiornaDiNuovo(c.nuova);
        EXPECT_EQ(QFileInfo(CartellaMatrici()).symLinkTarget(), l2);
        EXPECT_EQ(QFileInfo(l2).symLinkTarget(), reale);
        EXPECT_EQ(QDir(esterna.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("l2"), QStringLiteral("reale")}));
    }
}

// Killed once the old folder was set aside; before the next start the user made a new
// "matrici" of their own. The journal's old folder is not put back over it and nothing is
// removed: opening the window changes nothing and says why, with a message that says where
// the old matrices are, and the update is refused with the same.
TEST_F(AggiornamentoInterrotto, CartellaDellUtenteDopoLaMessaDaParte)
{
    prepara(5);
    ripristina();
    const Figlio figlio = aggiornaInUnFiglio("vecchia-da-parte");
    EXPECT_EQ(figlio.fine, QProcess::CrashExit) << figlio.uscita.toStdString();
    ASSERT_FALSE(QFileInfo::exists(CartellaMatrici()));
    ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    matrice(QStringLiteral("nuova.qvm"), MatriceUtente);
    // The lock the killed copy left goes with the first copy that takes it over.
    QMap<QString, QByteArray> lasciata = applicazione();
    lasciata.remove(QStringLiteral(".matrici-aggiornamento.lock"));
    QString vecchia;
    for (const QString& n : QDir(cartellaApplicazione()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.startsWith(QLatin1String(".matrici-vecchia-"))) vecchia = QDir(cartellaApplicazione()).filePath(n);
    ASSERT_FALSE(vecchia.isEmpty());
    EXPECT_TRUE(albero(vecchia) == prima) << differenza(albero(vecchia), prima);
    const QString motivo = QStringLiteral("Impossibile aggiornare la cartella ") + CartellaMatrici() +
                           QStringLiteral(": un aggiornamento interrotto non può essere concluso: la cartella ") +
                           CartellaMatrici() + QStringLiteral(" è stata messa da parte come ") + vecchia +
                           QStringLiteral(" e al suo posto c'è un'altra cartella.");
    {
        ui::Copione apertura;
        apertura.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>();
        EXPECT_EQ(apertura.messaggi().join(QStringLiteral(" | ")), motivo);
    }
    EXPECT_TRUE(applicazione() == lasciata) << differenza(applicazione(), lasciata);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Forms::get<Form28>().axButton3->click();
    EXPECT_EQ(copione.messaggi().join(QStringLiteral(" | ")), motivo);
    EXPECT_TRUE(applicazione() == lasciata) << differenza(applicazione(), lasciata);
}

// Killed once the archive was unpacked into the update's new folder; before the next start
// that folder's name was taken by a link to a folder of the user's. Nothing is removed
// through the link: opening the window leaves the user's folder and the matrices as they
// were and says why, with a message that names the link, and the update is refused so.
TEST_F(AggiornamentoInterrotto, LinkAlPostoDellaCartellaNuova)
{
    prepara(5);
    ripristina();
    const Figlio figlio = aggiornaInUnFiglio("estratta");
    EXPECT_EQ(figlio.fine, QProcess::CrashExit) << figlio.uscita.toStdString();
    QString nuova;
    for (const QString& n : QDir(cartellaApplicazione()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.startsWith(QLatin1String(".matrici-nuova-"))) nuova = QDir(cartellaApplicazione()).filePath(n);
    ASSERT_FALSE(nuova.isEmpty());
    ASSERT_TRUE(QDir(nuova).removeRecursively());
    QTemporaryDir utente;
    scriviFile(utente.filePath(QStringLiteral("cara.qvm")), MatriceUtente);
    ASSERT_TRUE(QFile::link(utente.path(), nuova));
    const QMap<QString, QByteArray> dellUtente = albero(utente.path());
    const QString motivo = rifiuto(QStringLiteral("un aggiornamento interrotto non può essere concluso: la cartella ") +
                                   nuova + QStringLiteral(" non può essere eliminata."));
    {
        ui::Copione apertura;
        apertura.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>();
        EXPECT_EQ(testi(apertura.messaggi()), testi({motivo}));
    }
    EXPECT_TRUE(albero(utente.path()) == dellUtente);
    EXPECT_TRUE(QFileInfo(nuova).isSymLink());
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Forms::get<Form28>().axButton3->click();
    EXPECT_EQ(testi(copione.messaggi()), testi({motivo}));
    EXPECT_TRUE(albero(utente.path()) == dellUtente);
    EXPECT_TRUE(albero(CartellaMatrici()) == prima) << differenza(albero(CartellaMatrici()), prima);
    EXPECT_EQ(contenutoFile(ArchivioMatrici()), vecchio);
}

// --- The journal and the lock belong to the folder they sit in ------------------------------

// Killed at a step of the update (before the old folder was set aside, between the two
// renames, before the archive took its name, before the old folder went); then the
// application folder was moved (mv) or copied (cp -a, as a backup restored elsewhere) and
// the program started there. Opening the window finishes or undoes the update inside that
// folder: the user's matrices back in "matrici", nothing hidden left, and the next update
// brings the whole new set. A copy leaves the folder it came from as it was, and that
// folder, opened again, recovers itself in turn.
TEST_F(AggiornamentoInterrotto, CartellaDellApplicazioneSpostataOCopiata)
{
    prepara(5);
    const QString originale = cartellaApplicazione();
    struct Caso {
        const char* passo;
        bool nuova;
    };
    for (const bool copia : {false, true}) {
        for (const Caso c : {Caso{"completa", false}, Caso{"vecchia-da-parte", false}, Caso{"nuova-al-suo-posto", true},
                             Caso{"archivio-al-suo-posto", true}}) {
            SCOPED_TRACE(std::string(copia ? "cp -a, " : "mv, ") + c.passo);
            qputenv("QUORVANTEL_HOME", QFile::encodeName(originale));
            ripristina();
            const Figlio figlio = aggiornaInUnFiglio(c.passo);
            EXPECT_EQ(figlio.fine, QProcess::CrashExit) << figlio.uscita.toStdString();
            QTemporaryDir altrove;
            const QString dove = altrove.filePath(QStringLiteral("quorvantel"));
            const QStringList argomenti = copia ? QStringList{QStringLiteral("-a"), originale, dove} : QStringList{originale, dove};
            ASSERT_EQ(QProcess::execute(copia ? QStringLiteral("cp") : QStringLiteral("mv"), argomenti), 0);
            const QMap<QString, QByteArray> lasciato = copia ? albero(originale) : QMap<QString, QByteArray>{};
            qputenv("QUORVANTEL_HOME", QFile::encodeName(dove));
            verificaEAggiornaDiNuovo(c.nuova);
            if (copia) {
                EXPECT_TRUE(albero(originale) == lasciato) << differenza(albero(originale), lasciato);
                qputenv("QUORVANTEL_HOME", QFile::encodeName(originale));
                verificaEAggiornaDiNuovo(c.nuova);
            } else {
                ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {dove, originale}), 0);
            }
        }
    }
    qputenv("QUORVANTEL_HOME", QFile::encodeName(originale));
}

// The same with the matrix folder a link (to a folder elsewhere, named in full; to a
// folder inside the application folder, named relative to it), killed between the two
// renames, the application folder then moved: the folder the link leads to from the new
// place gets the user's matrices back, the link stays as it was, nothing hidden is left
// beside either, and the next update goes through.
TEST_F(AggiornamentoInterrotto, CollegamentoECartellaSpostata)
{
    prepara(5);
    const QString originale = cartellaApplicazione();
    QTemporaryDir esterna;
    const auto nascoste = [](const QString& cartella) {
        QStringList r;
        for (const QString& n : QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (n.startsWith(u'.')) r << n;
        return r.join(QStringLiteral(", ")).toStdString();
    };
    for (const bool dentro : {false, true}) {
        SCOPED_TRACE(dentro ? "a una cartella dentro, relativo" : "a una cartella altrove, assoluto");
        ripristina();
        const QString reale = dentro ? originale + QStringLiteral("/dati/reale") : esterna.filePath(QStringLiteral("reale"));
        const QByteArray verso = dentro ? QByteArray("dati/reale") : QFile::encodeName(reale);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(reale).path()));
        ASSERT_TRUE(QDir().rename(CartellaMatrici(), reale));
        collegamento(verso, CartellaMatrici());
        const Figlio figlio = aggiornaInUnFiglio("vecchia-da-parte");
        EXPECT_EQ(figlio.fine, QProcess::CrashExit) << figlio.uscita.toStdString();
        QTemporaryDir altrove;
        const QString dove = altrove.filePath(QStringLiteral("quorvantel"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {originale, dove}), 0);
        qputenv("QUORVANTEL_HOME", QFile::encodeName(dove));
        const QString realeOra = dentro ? dove + QStringLiteral("/dati/reale") : reale;
        {
            ui::Copione apertura;
            Forms::get<Form28>();
            EXPECT_TRUE(apertura.mostrati().empty());
        }
        EXPECT_TRUE(albero(realeOra) == prima) << differenza(albero(realeOra), prima);
        EXPECT_EQ(destinazione(CartellaMatrici()), verso);
        EXPECT_EQ(nascoste(QFileInfo(realeOra).path()), "");
        EXPECT_EQ(nascoste(dove), "");
        {
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            Forms::get<Form28>().axButton3->click();
            EXPECT_EQ(testi(copione.messaggi()), testi({QStringLiteral("Aggiornamento completato")}));
        }
        EXPECT_TRUE(albero(realeOra) == dopo) << differenza(albero(realeOra), dopo);
        EXPECT_EQ(nascoste(QFileInfo(realeOra).path()), "");
        EXPECT_EQ(nascoste(dove), "");
        Forms::unload<Form28>();
        ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {dove, originale}), 0);
        qputenv("QUORVANTEL_HOME", QFile::encodeName(originale));
        ASSERT_TRUE(QFile::remove(CartellaMatrici()));
        ASSERT_TRUE(QDir(dentro ? originale + QStringLiteral("/dati") : reale).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
    }
}

// A journal beside the matrix folder, made by hand, that names folders outside the
// application folder: a folder "X" with a matrix, its set-aside ".X-vecchia-ABCDEFGH" with
// the user's matrix, a working folder with a file. Opening the window and pressing the
// update touch none of them, nor anything in the application folder; nothing is
// downloaded; the opening and the update say that the journal is not the folder's, and name
// its set-aside folder where it stands (else advise to move the journal).
TEST_F(AggiornaMatrici, GiornaleCheNominaCartelleFuoriRifiutato)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    matrice(QStringLiteral("a.qvm"), MatriceOtto);
    QTemporaryDir esterna;
    const QString x = esterna.filePath(QStringLiteral("X"));
    const QString vecchia = esterna.filePath(QStringLiteral(".X-vecchia-ABCDEFGH"));
    const QString lavoro = esterna.filePath(QStringLiteral(".quorvantel_matrici.zip-ABCDEFGH"));
    for (const QString& d : {x, vecchia, lavoro}) ASSERT_TRUE(QDir().mkpath(d));
    scriviFile(x + QStringLiteral("/sua.qvm"), Matrice7);
    scriviFile(vecchia + QStringLiteral("/mia.qvm"), MatriceUtente);
    scriviFile(lavoro + QStringLiteral("/quorvantel_matrici.zip"), "suo");
    const QString app = cartellaApplicazione();
    const auto c = [](const QString& p) { return QFile::encodeName(p).toPercentEncoding(); };
    // What the refusal says after the journal's name: its old folder where that stands.
    const QString nominaVecchia =
        QStringLiteral(". L'aggiornamento interrotto ha messo da parte il contenuto precedente nella cartella ") + vecchia +
        u'.';
    const QString spostarlo = QStringLiteral(". Spostarlo o rinominarlo, poi riprovare.");
    struct Caso {
        const char* nome;
        QByteArray giornale;
        QString seguito;
    };
    const std::vector<Caso> casi = {
        {"cartella fuori, con i nomi interi",
         "Quorvantel: aggiornamento di una cartella, 1\ncartella " + c(x) + "\nnuova " +
             c(esterna.filePath(QStringLiteral(".X-nuova-ABCDEFGH"))) + "\nvecchia " + c(vecchia) + "\nlavoro \narchivio " +
             c(esterna.filePath(QStringLiteral("x.zip"))) + "\ndefinitivo \nfine\n",
         nominaVecchia},
        {"cartella di lavoro fuori, con i nomi interi",
         "Quorvantel: aggiornamento di una cartella, 1\ncartella " + c(CartellaMatrici()) + "\nnuova " +
             c(app + QStringLiteral("/.matrici-nuova-ABCDEFGH")) + "\nvecchia " +
             c(app + QStringLiteral("/.matrici-vecchia-ABCDEFGH")) + "\nlavoro " + c(lavoro) + "\narchivio " +
             c(lavoro + QStringLiteral("/quorvantel_matrici.zip")) + "\ndefinitivo " +
             c(esterna.filePath(QStringLiteral("quorvantel_matrici.zip"))) + "\nfine\n",
         spostarlo},
        {"cartella fuori, con i nomi relativi",
         "Quorvantel: aggiornamento di una cartella, 2\ncartella matrici\nreale " + c(x) +
             "\nnuova .X-nuova-ABCDEFGH\nvecchia .X-vecchia-ABCDEFGH\nlavoro \ndefinitivo \nfine\n",
         nominaVecchia},
    };
    const QString giornale = QDir(app).filePath(QStringLiteral(".matrici-aggiornamento"));
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        scriviFile(giornale, caso.giornale);
        const QMap<QString, QByteArray> fuori = albero(esterna.path());
        const QMap<QString, QByteArray> prima = applicazione();
        const int richieste = server.richiesteTotali();
        const QString motivo = rifiuto(giornale + QStringLiteral(" non riguarda la cartella ") + CartellaMatrici() + caso.seguito);
        {
            ui::Copione apertura;
            apertura.rispondi(ui::Risposta::Ok);
            Forms::get<Form28>();
            EXPECT_EQ(testi(apertura.messaggi()), testi({motivo}));
        }
        EXPECT_TRUE(albero(esterna.path()) == fuori) << differenza(albero(esterna.path()), fuori);
        EXPECT_TRUE(applicazione() == prima) << differenza(applicazione(), prima);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>().axButton3->click();
        EXPECT_EQ(testi(copione.messaggi()), testi({motivo}));
        EXPECT_TRUE(albero(esterna.path()) == fuori) << differenza(albero(esterna.path()), fuori);
        EXPECT_TRUE(applicazione() == prima) << differenza(applicazione(), prima);
        EXPECT_EQ(server.richiesteTotali(), richieste);
        Forms::unload<Form28>();
        ASSERT_TRUE(QFile::remove(giornale));
    }
}

// A journal as the previous version of the program wrote it (whole names), left by an
// update killed between its two renames: the old folder set aside, no matrix folder, the
// new content and the download beside it. Where the application folder is still where the
// journal says, and where it was moved since: opening the window puts the user's
// matrices back in "matrici" and leaves nothing hidden; the next update goes through.
TEST_F(AggiornaMatrici, GiornaleDellaVersionePrecedente)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    const QString app = cartellaApplicazione();
    const auto c = [](const QString& p) { return QFile::encodeName(p).toPercentEncoding(); };
    for (const QString& dove : {app, QStringLiteral("/dove/era/quorvantel")}) {
        SCOPED_TRACE(dove.toStdString());
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        const QString vecchia = app + QStringLiteral("/.matrici-vecchia-Ab12Cd34");
        const QString nuova = app + QStringLiteral("/.matrici-nuova-Ab12Cd34");
        const QString lavoro = app + QStringLiteral("/.quorvantel_matrici.zip-Ab12Cd34");
        for (const QString& d : {vecchia, nuova, lavoro}) ASSERT_TRUE(QDir().mkpath(d));
        scriviFile(vecchia + QStringLiteral("/a.qvm"), MatriceOtto);
        scriviFile(vecchia + QStringLiteral("/mia.qvm"), MatriceUtente);
        scriviFile(nuova + QStringLiteral("/a.qvm"), Matrice7);
        scriviFile(nuova + QStringLiteral("/mia.qvm"), MatriceUtente);
        scriviFile(lavoro + QStringLiteral("/quorvantel_matrici.zip"), zip({{"a.qvm", Matrice7}}));
        scriviFile(ArchivioMatrici(), zip({{"a.qvm", MatriceOtto}}));
        scriviFile(app + QStringLiteral("/.matrici-aggiornamento"),
                   "Quorvantel: aggiornamento di una cartella, 1\ncartella " + c(dove + QStringLiteral("/matrici")) +
                       "\nnuova " + c(dove + QStringLiteral("/.matrici-nuova-Ab12Cd34")) + "\nvecchia " +
                       c(dove + QStringLiteral("/.matrici-vecchia-Ab12Cd34")) + "\nlavoro " +
                       c(dove + QStringLiteral("/.quorvantel_matrici.zip-Ab12Cd34")) + "\narchivio " +
                       c(dove + QStringLiteral("/.quorvantel_matrici.zip-Ab12Cd34/quorvantel_matrici.zip")) +
                       "\ndefinitivo " + c(dove + QStringLiteral("/quorvantel_matrici.zip")) + "\nfine\n");
        {
            ui::Copione apertura;
            Form28& f = Forms::get<Form28>();
            EXPECT_TRUE(apertura.mostrati().empty());
            EXPECT_EQ(f.FileMatrici, (QStringList{QStringLiteral("a.qvm"), QStringLiteral("mia.qvm")}));
        }
        const QMap<QString, QByteArray> tornata = albero(CartellaMatrici());
        EXPECT_TRUE(tornata == (QMap<QString, QByteArray>{{QStringLiteral("a.qvm"), MatriceOtto},
                                                          {QStringLiteral("mia.qvm"), MatriceUtente}}))
            << differenza(tornata, {});
        EXPECT_EQ(contenutoFile(ArchivioMatrici()), zip({{"a.qvm", MatriceOtto}}));
        EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>().axButton3->click();
        EXPECT_EQ(testi(copione.messaggi()), testi({QStringLiteral("Aggiornamento completato")}));
        EXPECT_EQ(Forms::get<Form28>().FileMatrici,
                  (QStringList{QStringLiteral("a.qvm"), QStringLiteral("b.qvm"), QStringLiteral("mia.qvm")}));
        EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
        Forms::unload<Form28>();
    }
}

// The journal as a power cut can leave it while it is being written (on a file system
// where it cannot be made whole before it gets its name): empty, zeros, cut short in a
// line. The update that wrote it had changed nothing yet: opening the window removes it
// without a word, the matrices stay as they were and the update goes through.
TEST_F(AggiornaMatrici, GiornaleLasciatoAMetaRimosso)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    const QString giornale = QDir(cartellaApplicazione()).filePath(QStringLiteral(".matrici-aggiornamento"));
    const QByteArray intero = "Quorvantel: aggiornamento di una cartella, 2\ncartella matrici\nreale matrici\n"
                              "nuova .matrici-nuova-Ab12Cd34\nvecchia .matrici-vecchia-Ab12Cd34\nlavoro \ndefinitivo \nfine\n";
    struct Caso {
        const char* nome;
        QByteArray dati;
    };
    for (const Caso& c : {Caso{"vuoto", {}}, Caso{"di zeri", QByteArray(4096, '\0')},
                          Caso{"tagliato nell'intestazione", intero.left(20)},
                          Caso{"tagliato in una riga", intero.left(intero.indexOf("vecchia") + 12)},
                          Caso{"senza l'ultima riga", intero.left(intero.size() - 5)}}) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
        matrice(QStringLiteral("a.qvm"), MatriceOtto);
        scriviFile(giornale, c.dati);
        {
            ui::Copione apertura;
            Form28& f = Forms::get<Form28>();
            EXPECT_TRUE(apertura.mostrati().empty());
            EXPECT_EQ(f.FileMatrici, QStringList{QStringLiteral("a.qvm")});
        }
        EXPECT_FALSE(QFileInfo::exists(giornale));
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>().axButton3->click();
        EXPECT_EQ(testi(copione.messaggi()), testi({QStringLiteral("Aggiornamento completato")}));
        EXPECT_EQ(Forms::get<Form28>().FileMatrici, (QStringList{QStringLiteral("a.qvm"), QStringLiteral("b.qvm")}));
        EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
        Forms::unload<Form28>();
    }
}

// What a kill, a power cut or a copy of the program on another computer (the application
// folder on a disk shared by two) leaves as the update's lock, and the ".rmlock" beside it
// that a copy killed while taking a stale lock over leaves. A lock left empty (or with
// zeros) is taken over once a few seconds old; one that cannot be checked here (written on
// another computer, or on this one under another machine id) is taken over once older than
// the longest an update can last, and until then the update says that another copy holds
// it and names the file, changing nothing. Nothing of either lock is left afterwards.
TEST_F(AggiornaMatrici, BloccoLasciatoPresoOppureIndicato)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    const QString blocco = QDir(cartellaApplicazione()).filePath(QStringLiteral(".matrici-aggiornamento.lock"));
    const QString rimozione = blocco + QStringLiteral(".rmlock");
    // Far longer than any update lasts, and far shorter.
    const qint64 dueGiorni = 2 * 24 * 3600;
    const qint64 unMinuto = 60;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray qui = QSysInfo::machineHostName().toUtf8();
    const QString occupata = QStringLiteral("Le matrici sono in corso di aggiornamento da parte di un'altra copia del programma: "
                                            "riprovare al termine.");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        // Empty: the update goes through. Else the start of its one message; `nominato`: the
        // message names the lock and the computer in it.
        QString messaggio;
        bool nominato;
    };
    const std::vector<Caso> casi = {
        {"vuoto, di un minuto fa", [&] { scriviFile(blocco, {}); invecchia(blocco, 60); }, {}, false},
        {"di zeri, di un minuto fa", [&] { scriviFile(blocco, QByteArray(64, '\0')); invecchia(blocco, 60); }, {}, false},
        {"vuoto, appena creato", [&] { scriviFile(blocco, {}); }, occupata, false},
        {"di un altro computer, di un minuto fa",
         [&] { scriviFile(blocco, pid + "\nquorvantel\naltro-computer\n"); invecchia(blocco, unMinuto); }, occupata, true},
        {"di un altro computer, di due giorni fa",
         [&] { scriviFile(blocco, pid + "\nquorvantel\naltro-computer\n"); invecchia(blocco, dueGiorni); }, {}, false},
        {"di questo nome con un altro identificativo, di un minuto fa",
         [&] { scriviFile(blocco, pid + "\nquorvantel\n" + qui + "\naltro-identificativo\n"); invecchia(blocco, unMinuto); },
         occupata, true},
        {"di questo nome con un altro identificativo, di due giorni fa",
         [&] { scriviFile(blocco, pid + "\nquorvantel\n" + qui + "\naltro-identificativo\n"); invecchia(blocco, dueGiorni); },
         {}, false},
        {".rmlock di una copia uccisa, senza blocco", [&] { bloccoDiUnaCopiaUccisa(rimozione); }, {}, false},
        {".rmlock vuoto di dieci secondi fa, blocco di una copia uccisa",
         [&] {
             bloccoDiUnaCopiaUccisa(blocco);
             scriviFile(rimozione, {});
             invecchia(rimozione, 10);
         },
         {}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(blocco);
        QFile::remove(rimozione);
        matrice(QStringLiteral("a.qvm"), MatriceOtto);
        QFile::remove(QDir(CartellaMatrici()).filePath(QStringLiteral("b.qvm")));
        c.prepara();
        const QMap<QString, QByteArray> prima = applicazione();
        const int richieste = server.richiesteTotali();
        {
            ui::Copione apertura;
            Forms::get<Form28>();
            EXPECT_TRUE(apertura.mostrati().empty());
        }
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>().axButton3->click();
        if (c.messaggio.isEmpty()) {
            EXPECT_EQ(testi(copione.messaggi()), testi({QStringLiteral("Aggiornamento completato")}));
            EXPECT_EQ(contenutoFile(QDir(CartellaMatrici()).filePath(QStringLiteral("b.qvm"))), Matrice7);
            EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "");
        } else {
            ASSERT_EQ(copione.messaggi().size(), 1) << testi(copione.messaggi());
            const QString m = copione.messaggi()[0];
            EXPECT_TRUE(m.startsWith(c.messaggio)) << m.toStdString();
            EXPECT_EQ(m.contains(blocco), c.nominato) << m.toStdString();
            EXPECT_EQ(m.contains(QLatin1String("altro-computer")) || m.contains(QString::fromUtf8(qui)), c.nominato)
                << m.toStdString();
            EXPECT_TRUE(applicazione() == prima) << differenza(applicazione(), prima);
            EXPECT_EQ(server.richiesteTotali(), richieste);
        }
        Forms::unload<Form28>();
    }
}

// Watches the names that are FIFOs while it lives: it tries to open each for writing, without waiting, every
// few milliseconds, which succeeds only while someone has it open for reading (and waits
// there for a writer for ever). Such a reader is recorded and let go (it reads the end).
class GuardiaFifo {
public:
    explicit GuardiaFifo(const QStringList& nomi)
        : fifo_(soloFifo(nomi)), sonda_([this] {
              while (!fine_) {
                  for (const QString& f : fifo_) {
                      const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0) {
                          letta_ = true;
                          ::close(fd);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~GuardiaFifo()
    {
        fine_ = true;
        sonda_.join();
    }
    bool letta() const { return letta_; }

private:
    // Those of the names that are FIFOs now (links not followed).
    static QStringList soloFifo(const QStringList& nomi)
    {
        QStringList r;
        for (const QString& n : nomi) {
            struct stat st {};
            if (::lstat(QFile::encodeName(n).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) r << n;
        }
        return r;
    }
    QStringList fifo_;
    std::atomic<bool> fine_{false}, letta_{false};
    std::thread sonda_;
};

// What stands under the name of the update's lock, or of the ".rmlock" QLockFile takes a
// stale lock over under, is not a file the program could have written: a FIFO, a link to
// one, a folder of the user's with a file in it, a link to a file of the user's elsewhere.
// Opening the window says nothing, never waits on a FIFO; the update is refused at once with
// the message that names it, and the application folder, the FIFO, the folder, the links
// and what they lead to stay as they were.
TEST_F(AggiornaMatrici, NomiDelBloccoNonDelProgrammaRifiutati)
{
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    matrice(QStringLiteral("a.qvm"), MatriceOtto);
    const QString blocco = QDir(cartellaApplicazione()).filePath(QStringLiteral(".matrici-aggiornamento.lock"));
    const QString rimozione = blocco + QStringLiteral(".rmlock");
    QTemporaryDir fuori;
    ASSERT_TRUE(fuori.isValid());
    const QString fifoFuori = fuori.filePath(QStringLiteral("fifo"));
    const QString fileFuori = fuori.filePath(QStringLiteral("mio.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoFuori).constData(), 0600), 0) << std::strerror(errno);
    const auto fifo = [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0) << std::strerror(errno); };
    const auto bloccoVuotoVecchio = [&] {
        scriviFile(blocco, {});
        invecchia(blocco, 60);
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString nominato;  // the name the refusal gives
    };
    const std::vector<Caso> casi = {
        {"blocco FIFO", [&] { fifo(blocco); }, blocco},
        {"blocco link a una FIFO", [&] { collegamento(QFile::encodeName(fifoFuori), blocco); }, blocco},
        {".rmlock FIFO, blocco vuoto di un minuto fa", [&] { fifo(rimozione); bloccoVuotoVecchio(); }, rimozione},
        {".rmlock link a una FIFO, blocco vuoto di un minuto fa",
         [&] { collegamento(QFile::encodeName(fifoFuori), rimozione); bloccoVuotoVecchio(); }, rimozione},
        {".rmlock cartella dell'utente di un minuto fa, blocco vuoto di un minuto fa",
         [&] {
             ASSERT_TRUE(QDir().mkpath(rimozione));
             scriviFile(rimozione + QStringLiteral("/mio.txt"), "mio");
             invecchia(rimozione, 60);
             bloccoVuotoVecchio();
         },
         rimozione},
        {".rmlock link a un file dell'utente, blocco vuoto di un minuto fa",
         [&] {
             scriviFile(fileFuori, "1\nquorvantel\n");
             invecchia(fileFuori, 60);
             collegamento(QFile::encodeName(fileFuori), rimozione);
             bloccoVuotoVecchio();
         },
         rimozione},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& p : {blocco, rimozione}) {
            if (QFileInfo(p).isDir() && !QFileInfo(p).isSymLink()) ASSERT_TRUE(QDir(p).removeRecursively());
            else QFile::remove(p);
        }
        c.prepara();
        const QMap<QString, QByteArray> prima = applicazione();
        const QMap<QString, QByteArray> primaFuori = albero(fuori.path());
        const int richieste = server.richiesteTotali();
        GuardiaFifo guardia({fifoFuori, blocco, rimozione});
        {
            ui::Copione apertura;
            Forms::get<Form28>();
            EXPECT_TRUE(apertura.mostrati().empty()) << testi(apertura.messaggi());
        }
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>().axButton3->click();
        EXPECT_FALSE(guardia.letta()) << "a FIFO was opened and waited on";
        EXPECT_EQ(testi(copione.messaggi()),
                  testi({rifiuto(c.nominato + QStringLiteral(" non è stato creato dal programma. Spostarlo o rinominarlo, "
                                                             "poi riprovare."))}));
        EXPECT_TRUE(applicazione() == prima) << differenza(applicazione(), prima);
        EXPECT_TRUE(albero(fuori.path()) == primaFuori) << differenza(albero(fuori.path()), primaFuori);
        EXPECT_EQ(server.richiesteTotali(), richieste);
        Forms::unload<Form28>();
    }
}

// Reads what the child wrote to QV_FIGLIO_ESITO: the messages and the matrix folder.
std::pair<QStringList, QMap<QString, QByteArray>> esitoFiglio(const QString& file)
{
    std::pair<QStringList, QMap<QString, QByteArray>> r;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return r;
    QDataStream in(&f);
    in >> r.first >> r.second;
    return r;
}

// Changes the owner of a folder and of everything below it (links themselves).
void cambiaProprietario(const QString& cartella, uid_t uid, gid_t gid)
{
    ASSERT_EQ(::lchown(QFile::encodeName(cartella).constData(), uid, gid), 0);
    QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), uid, gid), 0);
}

// The program run as an ordinary user (the superuser's rights dropped in the child): a
// matrix folder, a folder in it or the application folder in which the user cannot create
// and remove files refuses the update before anything changes, and says which folder.
TEST_F(AggiornamentoInterrotto, CartelleDiSolaLetturaRifiutate)
{
    prepara(3);
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const std::string perche = altroUtente(uid, gid);
        if (!perche.empty()) GTEST_SKIP() << perche;
    }
    QTemporaryDir esiti;
    ASSERT_EQ(::chmod(QFile::encodeName(esiti.path()).constData(), 0777), 0);
    const QString sub = CartellaMatrici() + QStringLiteral("/sub");
    for (const QString& solaLettura : {CartellaMatrici(), sub, cartellaApplicazione()}) {
        SCOPED_TRACE(solaLettura.toStdString());
        ripristina();
        ASSERT_TRUE(QDir().mkpath(sub));
        scriviFile(sub + QStringLiteral("/x.qvm"), Matrice7);
        cambiaProprietario(cartellaApplicazione(), uid, gid);
        ASSERT_EQ(::chmod(QFile::encodeName(solaLettura).constData(), 0555), 0);
        const QMap<QString, QByteArray> app = applicazione();
        const int richieste = server.richiesteTotali();
        const QString file = esiti.filePath(QStringLiteral("esito"));
        QFile::remove(file);
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("QV_FIGLIO_UTENTE"), QStringLiteral("nobody"));
        ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), file);
        const Figlio f = figlio(ambiente);
        EXPECT_EQ(f.codice, 0) << f.uscita.toStdString();
        EXPECT_EQ(testi(esitoFiglio(file).first), testi(QStringList{rifiuto(QStringLiteral("non è possibile creare o eliminare file nella cartella ") +
                                      solaLettura + QStringLiteral("."))}));
        ASSERT_EQ(::chmod(QFile::encodeName(solaLettura).constData(), 0755), 0);
        cambiaProprietario(cartellaApplicazione(), ::geteuid(), ::getegid());
        EXPECT_TRUE(applicazione() == app) << differenza(applicazione(), app);
        EXPECT_EQ(server.richiesteTotali(), richieste);
        ASSERT_TRUE(QDir(sub).removeRecursively());
    }
}

// The matrix folder is a file system of its own (mounted there, in a mount namespace of
// the child): the update is refused before anything changes, and says why.
TEST_F(AggiornamentoInterrotto, PuntoDiMontaggioRifiutato)
{
    prepara(3);
    ripristina();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs the superuser";
    QTemporaryDir esiti;
    const QString file = esiti.filePath(QStringLiteral("esito"));
    const QMap<QString, QByteArray> app = applicazione();
    const int richieste = server.richiesteTotali();
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("QV_FIGLIO_MONTA"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), file);
    const Figlio f = figlio(ambiente);
    EXPECT_EQ(f.codice, 0) << f.uscita.toStdString();
    const auto [messaggi, matrici] = esitoFiglio(file);
    if (messaggi.size() == 1 && messaggi[0].startsWith(QLatin1String("<senza montaggio>")))
        GTEST_SKIP() << messaggi[0].toStdString();
    EXPECT_EQ(testi(messaggi), testi(QStringList{rifiuto(QStringLiteral("la cartella ") + CartellaMatrici() +
                                            QStringLiteral(" è un punto di montaggio e non può essere sostituita."))}));
    EXPECT_TRUE(matrici == (QMap<QString, QByteArray>{{QStringLiteral("mia.qvm"), MatriceUtente}}))
        << differenza(matrici, {{QStringLiteral("mia.qvm"), MatriceUtente}});
    EXPECT_TRUE(applicazione() == app) << differenza(applicazione(), app);
    EXPECT_EQ(server.richiesteTotali(), richieste);
}

// The application folder lies on a small file system (8 MB, mounted in a mount namespace
// of the child, the folder's content copied onto it with cp -a) that the 4,000 new
// matrices do not fit: the disk fills while the archive is unpacked. The update fails
// and says why; the old matrices (the user's among them) and the archive stay byte for
// byte, and nothing of the update is left behind.
TEST_F(AggiornamentoInterrotto, DiscoPienoDuranteLoScompattamento)
{
    prepara(4000);
    ripristina();
    const QMap<QString, QByteArray> app = applicazione();
    const SuDiscoPiccolo e = aggiornaSuDiscoPiccolo(QStringLiteral("size=8m"));
    if (!e.montato) GTEST_SKIP() << e.perche.toStdString();
    const QMap<QString, QByteArray>& appDopo = e.applicazione;
    EXPECT_EQ(testi(e.messaggi), "Impossibile effettuare unzip! (Spazio su disco esaurito)");
    EXPECT_TRUE(e.matrici == prima) << differenza(e.matrici, prima);
    EXPECT_EQ(e.matrici.value(QStringLiteral("mia.qvm")), MatriceUtente);
    // The whole application folder of the child's file system, hidden entries included:
    // the archive as it was, no working folder, journal or unpacked folder left.
    EXPECT_TRUE(appDopo == app) << differenza(appDopo, app);
    EXPECT_EQ(appDopo.value(QFileInfo(ArchivioMatrici()).fileName()), vecchio);
}

// The same small file system, whose room for entries (tmpfs's nr_inodes, which each name
// of a file takes, a hard link's too) holds the new archive unpacked but not the user's own
// 300 matrices put in beside it: the disk fills while the folder's other items are added
// to the new content, after the unpacking succeeded. The update fails and says why; the
// old matrices and the archive stay byte for byte, and nothing of the update is left.
TEST_F(AggiornamentoInterrotto, DiscoPienoMentreSiAggiungonoLeMatriciDellUtente)
{
    prepara(5);
    ripristina();
    for (int i = 0; i < 300; ++i) matrice(QStringLiteral("u%1.qvm").arg(i, 3, 10, QLatin1Char('0')), MatriceUtente);
    prima = albero(CartellaMatrici());
    QTemporaryDir esiti;
    const QMap<QString, QByteArray> app = applicazione();
    // The entries copied onto it (the folder itself, the archive of the draws and what
    // SQLite keeps beside it counted in full), and room for the update's own: its lock,
    // journal, working folder and download, the new folder and the six files unpacked.
    const qsizetype voci = albero(cartellaApplicazione()).size() + 4;
    QProcessEnvironment ambiente;
    const QString passi = esiti.filePath(QStringLiteral("passi"));
    ambiente.insert(QStringLiteral("QV_FIGLIO_PASSI"), passi);
    const SuDiscoPiccolo e =
        aggiornaSuDiscoPiccolo(QStringLiteral("size=8m,nr_inodes=%1").arg(voci + 40), ambiente);
    if (!e.montato) GTEST_SKIP() << e.perche.toStdString();
    const QStringList& messaggi = e.messaggi;
    const QMap<QString, QByteArray>& matrici = e.matrici;
    const QMap<QString, QByteArray>& appDopo = e.applicazione;
    // The archive was unpacked and checked in full; adding the user's items filled the disk.
    EXPECT_EQ(contenutoFile(passi), "giornale\nscaricato\nestratta\n");
    EXPECT_EQ(testi(messaggi), "Impossibile effettuare unzip! (Spazio su disco esaurito)");
    EXPECT_TRUE(matrici == prima) << differenza(matrici, prima);
    EXPECT_TRUE(appDopo == app) << differenza(appDopo, app);
    EXPECT_EQ(appDopo.value(QFileInfo(ArchivioMatrici()).fileName()), vecchio);
}

// The same small file system, full before the unpacking: so full that, in turn, the lock
// file, the journal, the working folder or the download into it cannot be made (no room
// for its data, or none for one more entry). The update is refused, or fails, with the
// message it has for that step followed by why, as the unpacking's does; the matrices,
// the archive and the whole application folder stay byte for byte, and nothing of the
// update (lock, journal, working folder) is left behind.
TEST_F(AggiornamentoInterrotto, DiscoPienoPrimaDelloScompattamento)
{
    prepara(4000);
    ripristina();
    const QMap<QString, QByteArray> app = applicazione();
    const QString spazio = QStringLiteral(" (Spazio su disco esaurito).");
    const QString lavoro = QDir(cartellaApplicazione()).filePath(QStringLiteral(".quorvantel_matrici.zip-XXXXXXXX"));
    // The archive needs more pages than the room left after the lock and the journal.
    const int pagineArchivio = static_cast<int>((nuovo.size() + 4095) / 4096);
    ASSERT_GT(pagineArchivio, 8);
    struct Caso {
        const char* nome;
        int pagine, voci;  // room left once the window is open
        QString messaggio;
        bool scaricato;    // the server was asked
    };
    const std::vector<Caso> casi = {
        {"il blocco, senza spazio per i dati", 0, 100,
         rifiuto(QStringLiteral("impossibile creare il file ") + AggiornamentoCartella::blocco(CartellaMatrici())) + spazio,
         false},
        {"il blocco, senza voci libere", 100, 0,
         rifiuto(QStringLiteral("impossibile creare il file ") + AggiornamentoCartella::blocco(CartellaMatrici())) + spazio,
         false},
        {"il giornale, senza spazio per i dati", 1, 100,
         rifiuto(QStringLiteral("non è possibile scrivere il file ") + AggiornamentoCartella::giornale(CartellaMatrici())) +
             spazio,
         false},
        {"il giornale, senza voci libere", 100, 1,
         rifiuto(QStringLiteral("non è possibile scrivere il file ") + AggiornamentoCartella::giornale(CartellaMatrici())) +
             spazio,
         false},
        {"la cartella di lavoro", 100, 2, rifiuto(QStringLiteral("non è possibile creare la cartella ") + lavoro) + spazio,
         false},
        // The file is made before the server is asked.
        {"lo scaricamento, senza voci libere", pagineArchivio + 100, 3,
         QStringLiteral("Impossibile aggiornare le matrici") + spazio, false},
        {"lo scaricamento, più grande dello spazio", 2 + pagineArchivio / 2, 100,
         QStringLiteral("Impossibile aggiornare le matrici") + spazio, true},
    };
    static const QRegularExpression casuale(QStringLiteral("(\\.quorvantel_matrici\\.zip-)[A-Za-z0-9]{8}"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const int richieste = server.richiesteTotali();
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("QV_FIGLIO_LIBERI"), QStringLiteral("%1,%2").arg(c.pagine).arg(c.voci));
        const SuDiscoPiccolo e = aggiornaSuDiscoPiccolo(QStringLiteral("size=64m"), ambiente);
        if (!e.montato) GTEST_SKIP() << e.perche.toStdString();
        QStringList messaggi = e.messaggi;
        for (QString& m : messaggi) m.replace(casuale, QStringLiteral("\\1XXXXXXXX"));
        EXPECT_EQ(testi(messaggi), testi(QStringList{c.messaggio}));
        EXPECT_TRUE(e.matrici == prima) << differenza(e.matrici, prima);
        EXPECT_TRUE(e.applicazione == app) << differenza(e.applicazione, app);
        EXPECT_EQ(e.applicazione.value(QFileInfo(ArchivioMatrici()).fileName()), vecchio);
        EXPECT_EQ(server.richiesteTotali() - richieste, c.scaricato ? 1 : 0);
    }
}

// The application folder on an ext4 whose disk stops taking writes (its image on a full
// tmpfs) from a step of the swap on: the next flush to disk of a rename then fails with an
// input/output error, and the file system turns read-only. Then a restart (the ext4
// mounted again, as the disk holds it) and the window's opening. Where the flush of the old
// folder set aside, or of the new one put in its place, fails, the update fails and says
// why, and the restart finds the old matrices (the user's among them) and the old archive
// byte for byte. Where the new folder's place reached the disk and a later flush fails (the
// archive's new name, the old folder's removal), the update is done: the restart finds the
// new matrices with the user's and the new archive. Nothing of the update is left.
TEST_F(AggiornamentoInterrotto, DiscoGuastoDopoUnoScambio)
{
    prepara(3);
    ripristina();
    const QMap<QString, QByteArray> app = applicazione();
    const QString guasto =
        QStringLiteral("Impossibile effettuare unzip! (") + descrizioneErrore(QFileDevice::WriteError, EIO) + u')';
    struct Caso {
        const char* passo;  // the disk takes nothing more after it
        QString messaggio;
        bool nuova;  // the new set after the restart
    };
    const std::vector<Caso> casi = {
        {"completa", guasto, false},  // the old folder set aside
        {"vecchia-da-parte", guasto, false},  // the new folder put in its place
        {"nuova-al-suo-posto", QStringLiteral("Aggiornamento completato"), true},  // the archive in its place
        {"archivio-al-suo-posto", QStringLiteral("Aggiornamento completato"), true},  // the old folder removed
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.passo);
        QTemporaryDir esiti;
        const QString file = esiti.filePath(QStringLiteral("esito"));
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("QV_FIGLIO_EXT4"), QString::fromLatin1(c.passo));
        ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), file);
        const Figlio f = figlio(ambiente);
        EXPECT_EQ(f.codice, 0) << f.uscita.toStdString();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << f.uscita.toStdString();
        QDataStream d(&in);
        QStringList messaggi;
        QMap<QString, QByteArray> matrici, appDopo;
        d >> messaggi >> matrici >> appDopo;
        if (messaggi.size() == 1 && messaggi[0].startsWith(QLatin1String("<senza montaggio>")))
            GTEST_SKIP() << messaggi[0].toStdString();
        appDopo.remove(QStringLiteral("lost+found"));
        EXPECT_EQ(testi(messaggi), testi({c.messaggio}));
        EXPECT_TRUE(matrici == (c.nuova ? dopo : prima)) << differenza(matrici, c.nuova ? dopo : prima);
        EXPECT_EQ(matrici.value(QStringLiteral("mia.qvm")), MatriceUtente);
        QMap<QString, QByteArray> attesa = app;
        attesa.remove(QStringLiteral("matrici"));
        for (auto it = appDopo.begin(); it != appDopo.end();)
            it = it.key().startsWith(QLatin1String("matrici/")) || it.key() == QLatin1String("matrici") ? appDopo.erase(it)
                                                                                                           : std::next(it);
        for (auto it = attesa.begin(); it != attesa.end();)
            it = it.key().startsWith(QLatin1String("matrici/")) ? attesa.erase(it) : std::next(it);
        attesa.insert(QFileInfo(ArchivioMatrici()).fileName(), c.nuova ? nuovo : vecchio);
        EXPECT_TRUE(appDopo == attesa) << differenza(appDopo, attesa);
    }
}

// Run only as the child of the tests above: the update through the window on the
// parent's application folder (QV_FIGLIO_CARTELLA). Besides:
// - QV_FIGLIO_PASSO: the step at which it kills itself;
// - QV_FIGLIO_SOSTA and QV_FIGLIO_SEGNALI: at that step it creates the file "fermo" in the
//   folder of the signals and waits until "riprendi" shows there;
// - QV_FIGLIO_UTENTE: run as that user (the superuser's rights dropped first);
// - QV_FIGLIO_MONTA: in a mount namespace of its own, a new file system mounted on the
//   matrix folder, which holds the user's matrix "mia.qvm";
// - QV_FIGLIO_DISCO: in a mount namespace of its own, a tmpfs with these options mounted
//   on the application folder, with the folder's content copied onto it;
// - QV_FIGLIO_LIBERI: with QV_FIGLIO_DISCO, "<pages>,<entries>": once the window is open,
//   the file system is made as small as what it holds plus that much room (pages of data
//   and entries, each file's name and each folder taking one), so that the disk is full
//   at a chosen point of the update;
// - QV_FIGLIO_EXT4: in a mount namespace of its own, an ext4 file system mounted on the
//   application folder (with the folder's content copied onto it), on a loop device whose
//   image lies, sparse, on a tmpfs. The update runs in a child of its own, which makes that
//   tmpfs full at the step so named (QV_FIGLIO_PIENO, the tmpfs QV_FIGLIO_SOTTO), so that
//   every later write of the ext4's journal fails: the next flush to disk of a folder gives
//   an input/output error, and the ext4 turns read-only. Then, as at the next start, the
//   ext4 is mounted again (what reached the disk) and the window opened, which shows nothing;
// - QV_FIGLIO_PASSI: the name of each step done is added to that file, a line each;
// - QV_FIGLIO_ESITO: the messages shown, the matrix folder's content after the update and
//   the application folder's are written to that file (else the update must end with
//   "Aggiornamento completato").
class AggiornaMatriciFiglio : public AmbienteRiduzioni {};

TEST_F(AggiornaMatriciFiglio, DISABLED_Aggiorna)
{
    const QByteArray cartella = qgetenv("QV_FIGLIO_CARTELLA");
    ASSERT_FALSE(cartella.isEmpty());
    qputenv("QUORVANTEL_HOME", cartella);
    const QString esito = qEnvironmentVariable("QV_FIGLIO_ESITO");
    const auto scriviEsito = [&esito](const QStringList& messaggi) {
        QFile file(esito);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out << messaggi << albero(CartellaMatrici()) << applicazione();
    };
    if (qEnvironmentVariableIsSet("QV_FIGLIO_MONTA")) {
        // Where mounting is not allowed, the parent is told so.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("quorvantel", QFile::encodeName(CartellaMatrici()).constData(), "tmpfs", 0, "size=8m") != 0) {
            scriviEsito({QStringLiteral("<senza montaggio> ") + QString::fromLocal8Bit(std::strerror(errno))});
            return;
        }
        scriviFile(QDir(CartellaMatrici()).filePath(QStringLiteral("mia.qvm")), MatriceUtente);
    }
    if (qEnvironmentVariableIsSet("QV_FIGLIO_DISCO")) {
        // A small file system of its own mounted on the application folder, which gets the
        // folder's content through a descriptor opened before (the folder below the mount).
        const int sotto = ::open(cartella.constData(), O_RDONLY | O_DIRECTORY);
        if (sotto < 0 || ::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("quorvantel", cartella.constData(), "tmpfs", 0, qgetenv("QV_FIGLIO_DISCO").constData()) != 0) {
            scriviEsito({QStringLiteral("<senza montaggio> ") + QString::fromLocal8Bit(std::strerror(errno))});
            return;
        }
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("/proc/self/fd/%1/.").arg(sotto),
                                                           QString::fromLocal8Bit(cartella)}),
                  0);
        ::close(sotto);
    }
    // QV_FIGLIO_EXT4: the tmpfs under the image, and the loop device.
    QByteArray sottoImmagine, immagine;
    const auto montaExt4 = [&cartella, &immagine] {
        return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop,errors=remount-ro"),
                                                           QString::fromLocal8Bit(immagine), QString::fromLocal8Bit(cartella)}) == 0;
    };
    if (qEnvironmentVariableIsSet("QV_FIGLIO_EXT4")) {
        const int sotto = ::open(cartella.constData(), O_RDONLY | O_DIRECTORY);
        char modello[] = "/tmp/quorvantel-disco-XXXXXX";
        sottoImmagine = ::mkdtemp(modello);
        immagine = sottoImmagine + "/immagine";
        bool ok = sotto >= 0 && !sottoImmagine.isEmpty() && ::unshare(CLONE_NEWNS) == 0 &&
                  ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  ::mount("quorvantel", sottoImmagine.constData(), "tmpfs", 0, "size=64m") == 0;
        QString perche = QString::fromLocal8Bit(std::strerror(errno));
        // The journal is left unwritten (sparse), so that its later blocks need room on the tmpfs.
        if (ok) {
            const int fd = ::open(immagine.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ok = fd >= 0 && ::ftruncate(fd, 32 << 20) == 0;
            perche = QString::fromLocal8Bit(std::strerror(errno));
            if (fd >= 0) ::close(fd);
        }
        if (ok && QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-E"),
                                                                  QStringLiteral("lazy_itable_init=1,lazy_journal_init=1"),
                                                                  QString::fromLocal8Bit(immagine)}) != 0) {
            ok = false;
            perche = QStringLiteral("mkfs.ext4");
        }
        if (ok && !montaExt4()) {
            ok = false;
            perche = QStringLiteral("no loop device");
        }
        if (!ok) {
            ::umount(sottoImmagine.constData());
            ::rmdir(sottoImmagine.constData());
            scriviEsito({QStringLiteral("<senza montaggio> ") + perche});
            return;
        }
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("/proc/self/fd/%1/.").arg(sotto),
                                                           QString::fromLocal8Bit(cartella)}),
                  0);
        ::close(sotto);
        ::sync();
        // The update, in a process of its own (that ends, as a program does before its next
        // start), in this mount namespace; it makes the tmpfs full at the step named.
        QTemporaryDir esitoAggiornamento;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("QV_FIGLIO_EXT4"));
        ambiente.insert(QStringLiteral("QV_FIGLIO_PIENO"), qEnvironmentVariable("QV_FIGLIO_EXT4"));
        ambiente.insert(QStringLiteral("QV_FIGLIO_SOTTO"), QString::fromLocal8Bit(sottoImmagine));
        ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), esitoAggiornamento.filePath(QStringLiteral("esito")));
        QProcess aggiornamento;
        aggiornamento.setProcessEnvironment(ambiente);
        aggiornamento.setProcessChannelMode(QProcess::ForwardedChannels);
        aggiornamento.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--gtest_filter=AggiornaMatriciFiglio.DISABLED_Aggiorna"),
                             QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(aggiornamento.waitForFinished(120'000));
        ASSERT_EQ(aggiornamento.exitCode(), 0);
        QStringList messaggi;
        {
            QFile in(esitoAggiornamento.filePath(QStringLiteral("esito")));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QDataStream d(&in);
            d >> messaggi;
        }
        // The next start: the ext4 as the disk holds it (the tmpfs given room again), and the
        // window opened, which shows nothing.
        ASSERT_EQ(::umount(cartella.constData()), 0) << std::strerror(errno);
        ASSERT_EQ(::mount("quorvantel", sottoImmagine.constData(), "tmpfs", MS_REMOUNT, "size=64m"), 0);
        ASSERT_TRUE(montaExt4());
        apriArchivio();
        {
            ui::Copione copione;
            Forms::get<Form28>();
            EXPECT_TRUE(copione.mostrati().empty()) << testi(copione.messaggi());
            Forms::unload<Form28>();
        }
        scriviEsito(messaggi);
        chiudiArchivio();
        ASSERT_EQ(::umount(cartella.constData()), 0) << std::strerror(errno);
        ASSERT_EQ(::umount(sottoImmagine.constData()), 0) << std::strerror(errno);
        ::rmdir(sottoImmagine.constData());
        return;
    }
    if (qEnvironmentVariableIsSet("QV_FIGLIO_UTENTE") && ::geteuid() == 0) {
        const passwd* utente = ::getpwnam(qgetenv("QV_FIGLIO_UTENTE").constData());
        ASSERT_NE(utente, nullptr);
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(utente->pw_gid), 0);
        ASSERT_EQ(::setuid(utente->pw_uid), 0);
        // The leak checker inspects the process from a helper: keep it allowed.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    apriArchivio();
    static const QByteArray passo = qgetenv("QV_FIGLIO_PASSO");
    static const QByteArray sosta = qgetenv("QV_FIGLIO_SOSTA");
    static const QString segnali = qEnvironmentVariable("QV_FIGLIO_SEGNALI");
    static const QString passi = qEnvironmentVariable("QV_FIGLIO_PASSI");
    static const QByteArray pieno = qgetenv("QV_FIGLIO_PIENO");
    static const QByteArray sottoPieno = qgetenv("QV_FIGLIO_SOTTO");
    PassoEstrazioneZip = [](const char* p) {
        if (!pieno.isEmpty() && pieno == p) {
            // The tmpfs as small as what it holds: no room for one more page.
            struct statvfs sv {};
            if (::statvfs(sottoPieno.constData(), &sv) == 0) {
                const QByteArray opzioni = "size=" + QByteArray::number(qulonglong(sv.f_blocks - sv.f_bfree) * sv.f_bsize);
                ::mount("quorvantel", sottoPieno.constData(), "tmpfs", MS_REMOUNT, opzioni.constData());
            }
        }
        if (!passi.isEmpty()) {
            QFile f(passi);
            if (f.open(QIODevice::Append)) f.write(QByteArray(p) + '\n');
        }
        if (passo == p) std::raise(SIGKILL);
        if (sosta == p) {
            scriviFile(segnali + QStringLiteral("/fermo"), "");
            for (int i = 0; i < 6000 && !QFileInfo::exists(segnali + QStringLiteral("/riprendi")); ++i) ::usleep(10'000);
        }
    };
    Form28& f = Forms::get<Form28>();
    if (qEnvironmentVariableIsSet("QV_FIGLIO_LIBERI")) {
        // tmpfs takes a smaller size and count of entries on a remount, down to what it holds.
        const QList<QByteArray> liberi = qgetenv("QV_FIGLIO_LIBERI").split(',');
        ASSERT_EQ(liberi.size(), 2);
        struct statvfs sv {};
        ASSERT_EQ(::statvfs(cartella.constData(), &sv), 0);
        const unsigned long long pagine = sv.f_blocks - sv.f_bfree + liberi[0].toULongLong();
        const unsigned long long voci = sv.f_files - sv.f_ffree + liberi[1].toULongLong();
        const QByteArray opzioni = "size=" + QByteArray::number(pagine * sv.f_bsize) + ",nr_inodes=" + QByteArray::number(voci);
        ASSERT_EQ(::mount("quorvantel", cartella.constData(), "tmpfs", MS_REMOUNT, opzioni.constData()), 0)
            << opzioni.constData() << ": " << std::strerror(errno);
        ASSERT_EQ(::statvfs(cartella.constData(), &sv), 0);
        ASSERT_EQ(sv.f_bfree, liberi[0].toULongLong());
        ASSERT_EQ(sv.f_ffree, liberi[1].toULongLong());
    }
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    PassoEstrazioneZip = nullptr;
    if (esito.isEmpty()) EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Aggiornamento completato")});
    else scriviEsito(copione.messaggi());
}

}  // namespace
