// Form28 "Sistema ridotto con matrice di riduzione": the listing, applying a matrix
// with its refusals and questions, and "AGGIORNA MATRICI" against a local server.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/archivio.h"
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
    QByteArray out(1 << 16, '\0');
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

}  // namespace
