// Form28 "Sistema ridotto con matrice di riduzione": the listing, applying a matrix
// with its refusals and questions, and "AGGIORNA MATRICI" against a local server.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/archivio.h"
#include "common/cartella.h"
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

QByteArray zip(const std::vector<std::pair<QByteArray, QByteArray>>& file)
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

// Everything below a folder, hidden entries included: relative path -> the file's bytes,
// "<cartella>" for a folder, "<link> " and the target for a link (never followed).
QMap<QString, QByteArray> albero(const QString& cartella)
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
        else m.insert(relativo, contenutoFile(p));
    }
    return m;
}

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

    struct Figlio {
        bool ucciso = false;  // by the parent
        QProcess::ExitStatus fine = QProcess::NormalExit;
        int codice = 0;
        QByteArray uscita;
    };
    // Runs the child; `uccidiQuando` is asked about every millisecond and, once it holds,
    // the child is killed (SIGKILL). `passo`: the step at which the child kills itself.
    Figlio aggiornaInUnFiglio(const QByteArray& passo, const std::function<bool()>& uccidiQuando = {})
    {
        Figlio esito;
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QV_FIGLIO_CARTELLA"), cartellaApplicazione());
        if (!passo.isEmpty()) ambiente.insert(QStringLiteral("QV_FIGLIO_PASSO"), QString::fromLatin1(passo));
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--gtest_filter=AggiornaMatriciFiglio.DISABLED_Aggiorna"),
                        QStringLiteral("--gtest_also_run_disabled_tests")});
        QEventLoop ciclo;
        QTimer sonda;
        sonda.setTimerType(Qt::PreciseTimer);
        sonda.setInterval(1);
        QObject::connect(&sonda, &QTimer::timeout, &ciclo, [&] {
            if (uccidiQuando && p.state() == QProcess::Running && uccidiQuando()) {
                p.kill();
                esito.ucciso = true;
                sonda.stop();
            }
        });
        QObject::connect(&p, &QProcess::finished, &ciclo, &QEventLoop::quit);
        QTimer::singleShot(240'000, &ciclo, &QEventLoop::quit);
        p.start();
        if (!p.waitForStarted()) {
            ADD_FAILURE() << "the child did not start";
            return esito;
        }
        sonda.start();
        ciclo.exec();
        if (p.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "the child did not end";
            p.kill();
            p.waitForFinished();
        }
        esito.fine = p.exitStatus();
        esito.codice = p.exitCode();
        esito.uscita = p.readAll();
        return esito;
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

// The child kills itself as each step of the swap is done (the archive unpacked beside
// the folder, completed with the folder's other matrices, the old folder set aside, the
// new one in place, the archive in place): up to the new folder in place the old one
// comes back, after it the new one stays.
TEST_F(AggiornamentoInterrotto, UccisoAOgniPasso)
{
    prepara(20);
    struct Caso {
        const char* passo;
        bool nuova;
    };
    for (const Caso c : {Caso{"estratta", false}, Caso{"completa", false}, Caso{"vecchia-da-parte", false},
                         Caso{"nuova-al-suo-posto", true}, Caso{"archivio-al-suo-posto", true}}) {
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

// What an update killed while unpacking left with an earlier version of the program: a
// hidden unpacking folder inside the matrix folder and the downloaded archive. Opening
// the window clears them; the update leaves nothing behind either.
TEST_F(AggiornaMatrici, ResiduiDiUnaVersionePrecedente)
{
    matrice(QStringLiteral("a.qvm"), Matrice7);
    const QString estrazione = QDir(CartellaMatrici()).filePath(QStringLiteral(".estrazione-Xy12Ab"));
    ASSERT_TRUE(QDir().mkpath(estrazione + QStringLiteral("/sub")));
    scriviFile(estrazione + QStringLiteral("/n1.qvm"), Matrice7);
    scriviFile(estrazione + QStringLiteral("/sub/n2.qvm"), Matrice7);
    scriviFile(ArchivioMatrici() + QStringLiteral(".nuovo"), zip({{"n1.qvm", Matrice7}}).left(100));
    // A hidden folder of the user's own is no leftover.
    const QString propria = QDir(CartellaMatrici()).filePath(QStringLiteral(".estrazione-mia"));
    ASSERT_TRUE(QDir().mkpath(propria));
    server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
    Form28& f = Forms::get<Form28>();
    EXPECT_FALSE(QFileInfo::exists(estrazione));
    EXPECT_FALSE(QFileInfo::exists(ArchivioMatrici() + QStringLiteral(".nuovo")));
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Aggiornamento completato")});
    EXPECT_EQ(residui().join(QStringLiteral(", ")).toStdString(), "matrici/.estrazione-mia");
    EXPECT_EQ(f.FileMatrici, (QStringList{QStringLiteral("a.qvm"), QStringLiteral("b.qvm")}));
}

// Run only as the child of AggiornamentoInterrotto: the update through the window on the
// parent's application folder, killed by the parent or by itself at the step
// QV_FIGLIO_PASSO names.
class AggiornaMatriciFiglio : public AmbienteRiduzioni {};

TEST_F(AggiornaMatriciFiglio, DISABLED_Aggiorna)
{
    const QByteArray cartella = qgetenv("QV_FIGLIO_CARTELLA");
    ASSERT_FALSE(cartella.isEmpty());
    qputenv("QUORVANTEL_HOME", cartella);
    apriArchivio();
    static const QByteArray passo = qgetenv("QV_FIGLIO_PASSO");
    if (!passo.isEmpty())
        PassoEstrazioneZip = [](const char* p) {
            if (passo == p) std::raise(SIGKILL);
        };
    Form28& f = Forms::get<Form28>();
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    f.axButton3->click();
    EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Aggiornamento completato")});
}

}  // namespace
