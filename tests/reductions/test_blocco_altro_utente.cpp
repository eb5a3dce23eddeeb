// "AGGIORNA MATRICI" run by an ordinary user while the update's lock is a file of another
// user's (the program once run as the superuser and killed during an update, an application
// folder shared by two accounts): a lock no one holds is taken over where the folder lets
// this user remove it, and named where it does not; a message never promises what the
// program will not do.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ambiente_riduzioni.h"
#include "common/archivio.h"
#include "common/cartella.h"
#include "common/forms.h"
#include "prove_aggiornamento.h"
#include "reductions/form28.h"
#include "support/cartella_temporanea.h"
#include "support/file_prova.h"
#include "support/server_prova.h"

namespace {

const QByteArray Matrice7 = "7\r\n3\r\n3\r\n\"1 2 3 4 5\"\r\n\"1 2 3 6 7\"\r\n\"1 4 5 6 7\"\r\n";
const QByteArray MatriceOtto = "8\r\n1\r\n2\r\n\"1 2 3 4 8\"\r\n";

// Gives a file or folder (the link itself) to `uid`:`gid` with the mode `modo`.
void assegna(const QString& percorso, uid_t uid, gid_t gid, mode_t modo)
{
    const QByteArray p = QFile::encodeName(percorso);
    ASSERT_EQ(::lchown(p.constData(), uid, gid), 0) << percorso.toStdString() << ": " << std::strerror(errno);
    ASSERT_EQ(::chmod(p.constData(), modo), 0) << percorso.toStdString() << ": " << std::strerror(errno);
}

struct Proprieta {
    uid_t uid = 0;
    mode_t modo = 0;
};
Proprieta proprieta(const QString& percorso)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0) return {};
    return {st.st_uid, st.st_mode & 07777};
}

class BloccoAltroUtente : public AmbienteRiduzioni {
protected:
    void SetUp() override
    {
        AmbienteRiduzioni::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "a lock of another user needs the superuser to make it and to run as another user";
        const std::string perche = altroUtente(uid, gid);
        if (!perche.empty()) GTEST_SKIP() << perche;
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
        scriviImpostazione(Impostazione::IndirizzoMatrici, server.indirizzo(QStringLiteral("/matrici.zip")).toString());
        server.pubblica(QStringLiteral("/matrici.zip"), zip({{"b.qvm", Matrice7}}));
        ASSERT_TRUE(esiti.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(esiti.path()).constData(), 0777), 0);
    }

    // The window opened and "AGGIORNA MATRICI" pressed in a child process of this test
    // program that runs as the user: the messages it showed (none is expected on opening).
    QStringList aggiornaComeUtente()
    {
        const QString file = esiti.filePath(QStringLiteral("esito"));
        QFile::remove(file);
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("QV_FIGLIO_CARTELLA"), cartellaApplicazione());
        ambiente.insert(QStringLiteral("QV_FIGLIO_UID"), QString::number(uid));
        ambiente.insert(QStringLiteral("QV_FIGLIO_GID"), QString::number(gid));
        ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), file);
        // What the child leaves in its temporary folder, made before it drops the rights.
        ambiente.insert(QStringLiteral("TMPDIR"), esiti.path());
        const EsitoFiglio f = eseguiFiglio(QStringLiteral("BloccoAltroUtenteFiglio.DISABLED_Aggiorna"), ambiente);
        EXPECT_TRUE(f.fine == QProcess::NormalExit && f.codice == 0) << f.uscita.toStdString();
        QStringList messaggi;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no outcome from the child";
            return {};
        }
        QDataStream d(&in);
        d >> messaggi;
        return messaggi;
    }

    CartellaTemporanea cartella;
    ServerProva server;
    QTemporaryDir esiti;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The application folder of the user's (owned by them, plainly or with the sticky bit) or
// of the superuser's (sticky and open to all, or not writable by the user), holding the
// matrix folder and the archive of the user's. Under the lock's name, a file of the
// superuser's, readable by all or by the superuser only, that a copy killed while it held
// the lock left (its process gone) or that a kill left empty, three hours old: where the
// user may remove it the update takes it over and completes, leaving no lock behind;
// elsewhere it is refused at once with a message that names the file, promises nothing
// and changes nothing. A lock that cannot be read and is younger than the longest update
// is another copy's at work: the update says so and names the file, and says when it will
// be ignored only where the user could then remove it. One that another copy is taking
// over at the same time (its ".rmlock" held), or that a copy at work holds (its file locks
// taken), is left to that copy.
TEST_F(BloccoAltroUtente, PresoDoveLaCartellaLoConsenteAltrimentiNominato)
{
    const QString blocco = QDir(cartellaApplicazione()).filePath(QStringLiteral(".matrici-aggiornamento.lock"));
    const QString rimozione = blocco + QStringLiteral(".rmlock");
    const QString nuova = QDir(CartellaMatrici()).filePath(QStringLiteral("b.qvm"));
    const QString occupata = QStringLiteral("Le matrici sono in corso di aggiornamento da parte di un'altra copia del "
                                            "programma: riprovare al termine.");
    const QString rifiutata = QStringLiteral("Impossibile aggiornare la cartella ") + CartellaMatrici() +
                              QStringLiteral(": il file ") + blocco +
                              QStringLiteral(" è stato lasciato da una copia del programma che non è più in esecuzione e "
                                             "non può essere eliminato (Permesso negato). Farlo eliminare da chi ne ha il "
                                             "permesso, poi riprovare.");
    const QString nonEliminabile = occupata + QStringLiteral(" Lo segnala il file ") + blocco +
                                   QStringLiteral(", che non è possibile verificare e non può essere eliminato (Permesso "
                                                  "negato): se nessuna copia del programma sta aggiornando la cartella, "
                                                  "farlo eliminare da chi ne ha il permesso, poi riprovare.");
    const qint64 treOre = 3 * 3600;
    const qint64 dieciMinuti = 600;

    enum class Cartella { DellUtente, DellUtenteAppiccicosa, DellAmministratoreAppiccicosa, DellAmministratoreChiusa };
    enum class Esito { Preso, Rifiutato, Occupata, OccupataConPromessa, OccupataSenzaPromessa };
    struct Caso {
        std::string nome;
        Cartella cartella;
        bool morto;   // the lock of a killed copy, else empty
        mode_t modo;  // of the lock file
        qint64 eta;   // seconds
        Esito atteso;
        bool rimozioneTenuta = false;  // another copy is taking the lock over now (holds its ".rmlock")
        bool bloccoTenuto = false;     // a copy at work holds the lock file's locks, as QLockFile does
    };
    std::vector<Caso> casi;
    const std::vector<std::pair<const char*, Cartella>> cartelle = {
        {"cartella dell'utente", Cartella::DellUtente},
        {"cartella appiccicosa dell'utente", Cartella::DellUtenteAppiccicosa},
        {"cartella appiccicosa dell'amministratore", Cartella::DellAmministratoreAppiccicosa},
        {"cartella dell'amministratore non scrivibile", Cartella::DellAmministratoreChiusa}};
    for (const auto& [nomeCartella, c] : cartelle) {
        const bool dellUtente = c == Cartella::DellUtente || c == Cartella::DellUtenteAppiccicosa;
        for (const bool morto : {true, false})
            for (const mode_t modo : {mode_t{0644}, mode_t{0600}})
                casi.push_back({std::string(nomeCartella) + (morto ? ", blocco di una copia uccisa " : ", blocco vuoto ") +
                                    (modo == 0644 ? "leggibile" : "illeggibile") + ", di tre ore fa",
                                c, morto, modo, treOre, dellUtente ? Esito::Preso : Esito::Rifiutato});
    }
    casi.push_back({"cartella dell'utente, blocco illeggibile di tre ore fa che un'altra copia sta prendendo",
                    Cartella::DellUtente, true, 0600, treOre, Esito::Occupata, true});
    // Its process id says nothing here (a copy in another process namespace): its file locks do.
    casi.push_back({"cartella dell'utente, blocco leggibile di tre ore fa di una copia al lavoro", Cartella::DellUtente,
                    true, 0644, treOre, Esito::Occupata, false, true});
    casi.push_back({"cartella dell'utente, blocco illeggibile di dieci minuti fa", Cartella::DellUtente, true, 0600,
                    dieciMinuti, Esito::OccupataConPromessa});
    casi.push_back({"cartella appiccicosa dell'amministratore, blocco illeggibile di dieci minuti fa",
                    Cartella::DellAmministratoreAppiccicosa, true, 0600, dieciMinuti, Esito::OccupataSenzaPromessa});

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The application folder as the user left it: theirs, with their matrix.
        QFile::remove(blocco);
        QFile::remove(rimozione);
        QFile::remove(nuova);
        QFile::remove(ArchivioMatrici());
        scriviFile(QDir(CartellaMatrici()).filePath(QStringLiteral("a.qvm")), MatriceOtto);
        const QDir app(cartellaApplicazione());
        for (const QString& n : app.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            assegna(app.filePath(n), uid, gid, QFileInfo(app.filePath(n)).isDir() ? 0755 : 0644);
        assegna(QDir(CartellaMatrici()).filePath(QStringLiteral("a.qvm")), uid, gid, 0644);
        // The superuser's lock.
        if (c.morto) bloccoDiUnaCopiaUccisa(blocco);
        else scriviFile(blocco, {});
        assegna(blocco, 0, 0, c.modo);
        invecchia(blocco, c.eta);
        const QByteArray datiBlocco = contenutoFile(blocco);
        switch (c.cartella) {
        case Cartella::DellUtente: assegna(cartellaApplicazione(), uid, gid, 0755); break;
        case Cartella::DellUtenteAppiccicosa: assegna(cartellaApplicazione(), uid, gid, 01777); break;
        case Cartella::DellAmministratoreAppiccicosa: assegna(cartellaApplicazione(), 0, 0, 01777); break;
        case Cartella::DellAmministratoreChiusa: assegna(cartellaApplicazione(), 0, 0, 0755); break;
        }
        const int richieste = server.richiesteTotali();
        int tenuto = -1;
        if (c.bloccoTenuto) {
            tenuto = ::open(QFile::encodeName(blocco).constData(), O_RDWR | O_CLOEXEC);
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            ASSERT_TRUE(tenuto >= 0 && ::flock(tenuto, LOCK_EX | LOCK_NB) == 0 && ::fcntl(tenuto, F_SETLK, &f) == 0)
                << std::strerror(errno);
        }
        std::optional<QLockFile> rimozioneTenuta;
        if (c.rimozioneTenuta) {
            ASSERT_TRUE(rimozioneTenuta.emplace(rimozione).tryLock(0));
        }

        const QStringList messaggi = aggiornaComeUtente();

        rimozioneTenuta.reset();
        if (tenuto >= 0) ::close(tenuto);

        assegna(cartellaApplicazione(), 0, 0, 0700);
        switch (c.atteso) {
        case Esito::Preso:
            EXPECT_EQ(testi(messaggi), "Aggiornamento completato");
            EXPECT_EQ(contenutoFile(nuova), Matrice7);
            EXPECT_FALSE(QFileInfo::exists(blocco));
            EXPECT_FALSE(QFileInfo::exists(rimozione));
            continue;
        case Esito::Rifiutato: EXPECT_EQ(testi(messaggi), testi({rifiutata})); break;
        case Esito::Occupata: EXPECT_EQ(testi(messaggi), testi({occupata})); break;
        case Esito::OccupataSenzaPromessa: EXPECT_EQ(testi(messaggi), testi({nonEliminabile})); break;
        case Esito::OccupataConPromessa:
            ASSERT_EQ(messaggi.size(), 1) << testi(messaggi);
            EXPECT_TRUE(messaggi[0].startsWith(occupata + QStringLiteral(" Lo segnala il file ") + blocco))
                << testi(messaggi);
            EXPECT_TRUE(messaggi[0].contains(QStringLiteral(": se nessuna copia del programma sta aggiornando la "
                                                            "cartella, il file sarà ignorato dalle ")))
                << testi(messaggi);
            break;
        }
        if (c.atteso != Esito::OccupataConPromessa) {
            for (const QString& m : messaggi) EXPECT_FALSE(m.contains(QStringLiteral("sarà ignorato"))) << m.toStdString();
        }
        // Nothing changed: the lock is the superuser's as it was, nothing was downloaded.
        EXPECT_EQ(contenutoFile(blocco), datiBlocco);
        EXPECT_EQ(proprieta(blocco).uid, 0u);
        EXPECT_EQ(proprieta(blocco).modo, c.modo);
        EXPECT_FALSE(QFileInfo::exists(rimozione));
        EXPECT_FALSE(QFileInfo::exists(nuova));
        EXPECT_FALSE(QFileInfo::exists(ArchivioMatrici()));
        EXPECT_EQ(server.richiesteTotali(), richieste);
    }
}

// The child of BloccoAltroUtente: as the user QV_FIGLIO_UID:QV_FIGLIO_GID (the superuser's
// rights dropped for good), on the application folder QV_FIGLIO_CARTELLA, opens the matrix
// window and presses "AGGIORNA MATRICI", answering every message box with OK; the messages
// shown go to the file QV_FIGLIO_ESITO.
class BloccoAltroUtenteFiglio : public AmbienteRiduzioni {};

TEST_F(BloccoAltroUtenteFiglio, DISABLED_Aggiorna)
{
    const QByteArray cartella = qgetenv("QV_FIGLIO_CARTELLA");
    ASSERT_FALSE(cartella.isEmpty());
    qputenv("QUORVANTEL_HOME", cartella);
    const auto uid = static_cast<uid_t>(qEnvironmentVariableIntValue("QV_FIGLIO_UID"));
    const auto gid = static_cast<gid_t>(qEnvironmentVariableIntValue("QV_FIGLIO_GID"));
    ASSERT_EQ(::setgroups(0, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::setresgid(gid, gid, gid), 0) << std::strerror(errno);
    ASSERT_EQ(::setresuid(uid, uid, uid), 0) << std::strerror(errno);
    // The leak checker inspects the process from a helper: keep it allowed.
    ::prctl(PR_SET_DUMPABLE, 1);
    apriArchivio();
    {
        ui::Copione apertura;
        Forms::get<Form28>();
        EXPECT_EQ(testi(apertura.messaggi()), "");
    }
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Forms::get<Form28>().axButton3->click();
    QFile file(qEnvironmentVariable("QV_FIGLIO_ESITO"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out << copione.messaggi();
}

}  // namespace
