// "AGGIORNA MATRICI" interrupted where the matrix folder, or the application folder, is
// named through a link of any form (a target ending in "/" or "/.", holding "..",
// relative, a chain):
// the window's opening finishes or undoes the update in the folder the link leads to; a
// recovery it cannot make is said there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/archivio.h"
#include "common/cartella.h"
#include "common/forms.h"
#include "common/ui.h"
#include "prove_aggiornamento.h"
#include "reductions/form28.h"
#include "support/cartella_temporanea.h"
#include "support/file_prova.h"
#include "support/server_prova.h"

namespace {

const QByteArray Matrice7 = "7\r\n3\r\n3\r\n\"1 2 3 4 5\"\r\n\"1 2 3 6 7\"\r\n\"1 4 5 6 7\"\r\n";
const QByteArray MatriceOtto = "8\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n";
const QByteArray MatriceUtente = "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n";

// The hidden entries of a folder: what an update leaves beside the folder it works on.
std::string nascoste(const QString& cartella)
{
    QStringList r;
    for (const QString& n : QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (n.startsWith(u'.')) r << n;
    return r.join(QStringLiteral(", ")).toStdString();
}

// Empties a folder, links removed as links.
void svuota(const QString& cartella)
{
    const QDir d(cartella);
    for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo fi(d.filePath(n));
        if (fi.isSymLink() || !fi.isDir()) ASSERT_TRUE(QFile::remove(fi.filePath())) << n.toStdString();
        else ASSERT_TRUE(QDir(fi.filePath()).removeRecursively()) << n.toStdString();
    }
}

// An earlier update left its archive ("a.qvm", "o.qvm") and the user exported "mia.qvm"
// into the matrix folder; the server offers a new archive with another "a.qvm" and "n.qvm".
class AggiornamentoConCollegamenti : public AmbienteRiduzioni {
protected:
    void SetUp() override
    {
        AmbienteRiduzioni::SetUp();
        scriviImpostazione(Impostazione::IndirizzoMatrici, server.indirizzo(QStringLiteral("/matrici.zip")).toString());
        server.pubblica(QStringLiteral("/matrici.zip"), nuovo);
    }

    QString app() const { return cartella.percorso(); }
    // Which archive the matrices' archive is.
    std::string archivio() const
    {
        const QByteArray a = contenutoFile(ArchivioMatrici());
        return a == vecchio ? "vecchio" : a == nuovo ? "nuovo" : "altro";
    }
    QString fuori(const QString& nome) const { return esterna.filePath(nome); }

    // The matrix folder `reale` as the earlier update and the user left it, the earlier
    // archive beside it; nothing else in the application folder or outside.
    void ripristina(const QString& reale)
    {
        QFile::remove(CartellaMatrici());
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        ASSERT_TRUE(QDir(app() + QStringLiteral("/real")).removeRecursively());
        svuota(esterna.path());
        togliNascoste();
        ASSERT_TRUE(QDir().mkpath(reale));
        for (auto it = prima.begin(); it != prima.end(); ++it) scriviFile(reale + u'/' + it.key(), it.value());
        scriviFile(ArchivioMatrici(), vecchio);
    }

    // What an earlier case left hidden in the application folder.
    void togliNascoste()
    {
        for (const QString& n : QDir(app()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QFileInfo fi(app() + u'/' + n);
            if (!n.startsWith(u'.')) continue;
            if (fi.isDir() && !fi.isSymLink()) ASSERT_TRUE(QDir(fi.filePath()).removeRecursively());
            else ASSERT_TRUE(QFile::remove(fi.filePath()));
        }
    }

    CartellaTemporanea cartella;
    ServerProva server;
    QTemporaryDir esterna;
    const QByteArray vecchio = zip({{"a.qvm", MatriceOtto}, {"o.qvm", Matrice7}});
    const QByteArray nuovo = zip({{"a.qvm", Matrice7}, {"n.qvm", Matrice7}});
    const QMap<QString, QByteArray> prima{{QStringLiteral("a.qvm"), MatriceOtto},
                                          {QStringLiteral("mia.qvm"), MatriceUtente},
                                          {QStringLiteral("o.qvm"), Matrice7}};
    const QMap<QString, QByteArray> dopo{{QStringLiteral("a.qvm"), Matrice7},
                                         {QStringLiteral("mia.qvm"), MatriceUtente},
                                         {QStringLiteral("n.qvm"), Matrice7},
                                         {QStringLiteral("o.qvm"), Matrice7}};
};

// The matrix folder a link of each form a user makes (as a shell's completion writes it,
// "/disco/reale/"; "/."; relative "real/"; with "..", "real/../real/"; a chain whose last
// link so ends), the update
// killed in a child process between its two renames and after the new folder took its
// place. The window's opening, without a word, puts the user's matrices (the old set, or
// the new one) in the folder the link leads to and leaves nothing hidden beside it or in
// the application folder; the links stay as they were; the next update goes through.
TEST_F(AggiornamentoConCollegamenti, UccisoConOgniFormaDiCollegamento)
{
    struct Forma {
        const char* nome;
        QString reale;                                  // the folder at the end of the links
        std::vector<std::pair<QString, QByteArray>> link;  // link -> target, the matrix folder last
    };
    const QString esterno = fuori(QStringLiteral("real"));
    const QByteArray e = QFile::encodeName(esterno);
    const QString interno = app() + QStringLiteral("/real");
    const QString l2 = fuori(QStringLiteral("l2"));
    const std::vector<Forma> forme = {
        {"assoluto, con /", esterno, {{CartellaMatrici(), e + '/'}}},
        {"assoluto, con /.", esterno, {{CartellaMatrici(), e + "/."}}},
        {"relativo, real/", interno, {{CartellaMatrici(), "real/"}}},
        {"relativo, real/.", interno, {{CartellaMatrici(), "real/."}}},
        {"catena, l'ultimo con /", esterno, {{l2, e + '/'}, {CartellaMatrici(), QFile::encodeName(l2)}}},
        {"catena, l'ultimo relativo con /", esterno, {{l2, "real/"}, {CartellaMatrici(), QFile::encodeName(l2)}}},
        // A target that holds "..": read as cleaned, as it led before the kill.
        {"relativo, real/../real/", interno, {{CartellaMatrici(), "real/../real/"}}},
        {"assoluto, /disco/real/../real", esterno, {{CartellaMatrici(), e + "/../real"}}},
        {"relativo, ./real//./../real/.", interno, {{CartellaMatrici(), "./real//./../real/."}}},
        {"catena, l'ultimo relativo con ..", esterno, {{l2, "real/../real"}, {CartellaMatrici(), QFile::encodeName(l2)}}},
    };
    struct Passo {
        const char* nome;
        bool nuova;
    };
    for (const Forma& forma : forme) {
        for (const Passo passo : {Passo{"vecchia-da-parte", false}, Passo{"nuova-al-suo-posto", true}}) {
            SCOPED_TRACE(std::string(forma.nome) + ", " + passo.nome);
            ripristina(forma.reale);
            for (const auto& [link, verso] : forma.link) collegamento(verso, link);
            QProcessEnvironment ambiente;
            ambiente.insert(QStringLiteral("QV_FIGLIO_PASSO"), QString::fromLatin1(passo.nome));
            const Figlio f = figlio(ambiente);
            EXPECT_EQ(f.fine, QProcess::CrashExit) << f.uscita.toStdString();
            EXPECT_EQ(f.codice, SIGKILL);
            const QMap<QString, QByteArray>& attesa = passo.nuova ? dopo : prima;
            {
                ui::Copione apertura;
                Form28& finestra = Forms::get<Form28>();
                EXPECT_EQ(testi(apertura.messaggi()), "");
                EXPECT_EQ(testi(finestra.FileMatrici), testi(attesa.keys()));
            }
            EXPECT_TRUE(albero(forma.reale) == attesa) << testi(albero(forma.reale).keys());
            EXPECT_EQ(archivio(), passo.nuova ? "nuovo" : "vecchio");
            for (const auto& [link, verso] : forma.link) EXPECT_EQ(destinazione(link), verso);
            EXPECT_EQ(nascoste(QFileInfo(forma.reale).path()), "");
            EXPECT_EQ(nascoste(app()), "");
            {
                ui::Copione copione;
                copione.rispondi(ui::Risposta::Ok);
                Forms::get<Form28>().axButton3->click();
                EXPECT_EQ(testi(copione.messaggi()), "Aggiornamento completato");
            }
            EXPECT_TRUE(albero(forma.reale) == dopo) << testi(albero(forma.reale).keys());
            EXPECT_EQ(nascoste(QFileInfo(forma.reale).path()), "");
            EXPECT_EQ(nascoste(app()), "");
            Forms::unload<Form28>();
        }
    }
}

// The journal of the previous version of the program (whole names) where QUORVANTEL_HOME
// named the application folder through a link: that version wrote the matrix folder and
// its new and old folders by the folder's real name, the download and the archive by the
// link's. Killed between the two renames, and after the new folder took its place: the
// window's opening puts the old set back (or keeps the new one, the download taking the
// archive's name), nothing hidden is left, and the next update keeps the user's matrix.
TEST_F(AggiornamentoConCollegamenti, GiornaleDellaVersionePrecedenteConLaCartellaCollegata)
{
    const QString reale = app();
    const QString collegata = fuori(QStringLiteral("quorvantel"));
    ASSERT_TRUE(QFile::link(reale, collegata));
    qputenv("QUORVANTEL_HOME", QFile::encodeName(collegata));
    const auto c = [](const QString& p) { return QFile::encodeName(p).toPercentEncoding(); };
    const QString vecchia = reale + QStringLiteral("/.matrici-vecchia-Ab12Cd34");
    const QString nuova = reale + QStringLiteral("/.matrici-nuova-Ab12Cd34");
    const QString lavoro = collegata + QStringLiteral("/.quorvantel_matrici.zip-Ab12Cd34");
    const QByteArray giornale = "Quorvantel: aggiornamento di una cartella, 1\ncartella " +
                                c(reale + QStringLiteral("/matrici")) + "\nnuova " + c(nuova) + "\nvecchia " + c(vecchia) +
                                "\nlavoro " + c(lavoro) + "\narchivio " + c(lavoro + QStringLiteral("/quorvantel_matrici.zip")) +
                                "\ndefinitivo " + c(collegata + QStringLiteral("/quorvantel_matrici.zip")) + "\nfine\n";
    for (const bool alSuoPosto : {false, true}) {
        SCOPED_TRACE(alSuoPosto ? "la nuova al suo posto" : "tra le due rinomine");
        ASSERT_TRUE(QDir(CartellaMatrici()).removeRecursively());
        togliNascoste();
        ASSERT_TRUE(QDir().mkpath(vecchia));
        ASSERT_TRUE(QDir().mkpath(lavoro));
        const QString cartellaNuova = alSuoPosto ? CartellaMatrici() : nuova;
        ASSERT_TRUE(QDir().mkpath(cartellaNuova));
        for (auto it = prima.begin(); it != prima.end(); ++it) scriviFile(vecchia + u'/' + it.key(), it.value());
        for (auto it = dopo.begin(); it != dopo.end(); ++it) scriviFile(cartellaNuova + u'/' + it.key(), it.value());
        scriviFile(lavoro + QStringLiteral("/quorvantel_matrici.zip"), nuovo);
        scriviFile(ArchivioMatrici(), vecchio);
        scriviFile(reale + QStringLiteral("/.matrici-aggiornamento"), giornale);
        const QMap<QString, QByteArray>& attesa = alSuoPosto ? dopo : prima;
        {
            ui::Copione apertura;
            Form28& f = Forms::get<Form28>();
            EXPECT_EQ(testi(apertura.messaggi()), "");
            EXPECT_EQ(testi(f.FileMatrici), testi(attesa.keys()));
        }
        EXPECT_TRUE(albero(CartellaMatrici()) == attesa) << testi(albero(CartellaMatrici()).keys());
        EXPECT_EQ(archivio(), alSuoPosto ? "nuovo" : "vecchio");
        EXPECT_EQ(nascoste(reale), "");
        {
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            Forms::get<Form28>().axButton3->click();
            EXPECT_EQ(testi(copione.messaggi()), "Aggiornamento completato");
        }
        EXPECT_TRUE(albero(CartellaMatrici()) == dopo) << testi(albero(CartellaMatrici()).keys());
        EXPECT_EQ(nascoste(reale), "");
        Forms::unload<Form28>();
    }
}

// A recovery that cannot be made is said as the window opens, and nothing is touched:
// - the update killed between the two renames with the matrix folder a link, which the
//   user then pointed at another folder: the journal is not this folder's, and the
//   message names the folder where the update set the user's matrices aside (instead of
//   advising to move the journal, which would leave them there);
// - the same with a plain folder, the user having made a new "matrici" meanwhile.
// The update then says the same.
TEST_F(AggiornamentoConCollegamenti, RecuperoImpossibileDettoAllApertura)
{
    const QString reale = fuori(QStringLiteral("real"));
    const QString giornale = app() + QStringLiteral("/.matrici-aggiornamento");
    for (const bool conLink : {true, false}) {
        SCOPED_TRACE(conLink ? "collegamento rivolto altrove" : "nuova cartella dell'utente");
        const QString cartella = conLink ? reale : CartellaMatrici();
        ripristina(cartella);
        if (conLink) collegamento(QFile::encodeName(reale) + '/', CartellaMatrici());
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("QV_FIGLIO_PASSO"), QStringLiteral("vecchia-da-parte"));
        const Figlio f = figlio(ambiente);
        EXPECT_EQ(f.fine, QProcess::CrashExit) << f.uscita.toStdString();
        QString vecchia;
        const QDir accanto(QFileInfo(cartella).path());
        for (const QString& n : accanto.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (n.startsWith(QStringLiteral(".") + QFileInfo(cartella).fileName() + QStringLiteral("-vecchia-")))
                vecchia = accanto.filePath(n);
        ASSERT_FALSE(vecchia.isEmpty());
        // The user's own folder now stands where the matrices were.
        const QString altra = conLink ? fuori(QStringLiteral("altra")) : CartellaMatrici();
        ASSERT_TRUE(QDir().mkpath(altra));
        scriviFile(altra + QStringLiteral("/sua.qvm"), Matrice7);
        if (conLink) {
            ASSERT_TRUE(QFile::remove(CartellaMatrici()));
            collegamento(QFile::encodeName(altra), CartellaMatrici());
        }
        const QString motivo =
            QStringLiteral("Impossibile aggiornare la cartella ") + CartellaMatrici() + QStringLiteral(": ") +
            (conLink ? giornale + QStringLiteral(" non riguarda la cartella ") + CartellaMatrici() +
                                QStringLiteral(". L'aggiornamento interrotto ha messo da parte il contenuto precedente "
                                               "nella cartella ") +
                                vecchia + QStringLiteral(".")
                          : QStringLiteral("un aggiornamento interrotto non può essere concluso: la cartella ") +
                                CartellaMatrici() + QStringLiteral(" è stata messa da parte come ") + vecchia +
                                QStringLiteral(" e al suo posto c'è un'altra cartella."));
        const int richieste = server.richiesteTotali();
        {
            ui::Copione apertura;
            apertura.rispondi(ui::Risposta::Ok);
            Form28& finestra = Forms::get<Form28>();
            EXPECT_EQ(testi(apertura.messaggi()), motivo.toStdString());
            if (!apertura.mostrati().empty()) {
                EXPECT_EQ(apertura.mostrati()[0].icona, ui::Icona::Critica);
            }
            EXPECT_EQ(testi(finestra.FileMatrici), "sua.qvm");
        }
        EXPECT_TRUE(albero(vecchia) == prima) << testi(albero(vecchia).keys());
        EXPECT_TRUE(QFileInfo::exists(giornale));
        {
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            Forms::get<Form28>().axButton3->click();
            EXPECT_EQ(testi(copione.messaggi()), motivo.toStdString());
        }
        EXPECT_TRUE(albero(vecchia) == prima) << testi(albero(vecchia).keys());
        EXPECT_EQ(testi(albero(altra).keys()), "sua.qvm");
        EXPECT_EQ(server.richiesteTotali(), richieste);
        Forms::unload<Form28>();
    }
}

}  // namespace
