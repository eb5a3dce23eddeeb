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
#include <QMap>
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
#include <csignal>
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

    struct Messaggi {
        QStringList apertura, aggiornamento;
    };
    // The window opened and "AGGIORNA MATRICI" pressed in a child process of this test
    // program that runs as the user: the messages it showed on opening and on the update.
    Messaggi aggiornaComeUtente(bool messaggioAllApertura = false)
    {
        const QString file = esiti.filePath(QStringLiteral("esito"));
        QFile::remove(file);
        QProcessEnvironment ambiente;
        if (messaggioAllApertura) ambiente.insert(QStringLiteral("QV_FIGLIO_APERTURA"), QStringLiteral("1"));
        ambiente.insert(QStringLiteral("QV_FIGLIO_CARTELLA"), cartellaApplicazione());
        ambiente.insert(QStringLiteral("QV_FIGLIO_UID"), QString::number(uid));
        ambiente.insert(QStringLiteral("QV_FIGLIO_GID"), QString::number(gid));
        ambiente.insert(QStringLiteral("QV_FIGLIO_ESITO"), file);
        // What the child leaves in its temporary folder, made before it drops the rights.
        ambiente.insert(QStringLiteral("TMPDIR"), esiti.path());
        const EsitoFiglio f = eseguiFiglio(QStringLiteral("BloccoAltroUtenteFiglio.DISABLED_Aggiorna"), ambiente);
        EXPECT_TRUE(f.fine == QProcess::NormalExit && f.codice == 0) << f.uscita.toStdString();
        Messaggi messaggi;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no outcome from the child";
            return {};
        }
        QDataStream d(&in);
        d >> messaggi.apertura >> messaggi.aggiornamento;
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
// user may read it and remove it the update takes it over and completes, leaving no lock
// behind; where the user may read it and not remove it, the update is refused at once with
// a message that names the file, promises nothing and changes nothing. One the user cannot
// read may be a copy's at work however old it is: it is never removed, and the update is
// refused naming the file and whose it is, whatever the folder; so is the ".rmlock" of its
// takeover where a killed copy left one the user cannot read. One that a copy at work holds
// (its file locks taken) is left to that copy.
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
    const QString illeggibile = QStringLiteral("Impossibile aggiornare la cartella ") + CartellaMatrici() +
                                QStringLiteral(": il file ") + blocco +
                                QStringLiteral(", scritto da una copia del programma eseguita da un altro utente (root), "
                                               "non può essere letto (Permesso negato): se nessuna copia del programma "
                                               "sta aggiornando la cartella, farlo eliminare da chi ne ha il permesso, "
                                               "poi riprovare.");
    const qint64 treOre = 3 * 3600;
    const qint64 dieciMinuti = 600;

    enum class Cartella { DellUtente, DellUtenteAppiccicosa, DellAmministratoreAppiccicosa, DellAmministratoreChiusa };
    enum class Esito { Preso, Rifiutato, Occupata, Illeggibile, RimozioneIlleggibile };
    const QString rimozioneIlleggibile = QStringLiteral("Impossibile aggiornare la cartella ") + CartellaMatrici() +
                                         QStringLiteral(": il file ") + rimozione +
                                         QStringLiteral(", scritto da una copia del programma eseguita da un altro "
                                                        "utente (root), non può essere letto (Permesso negato): se "
                                                        "nessuna copia del programma sta aggiornando la cartella, farlo "
                                                        "eliminare da chi ne ha il permesso, poi riprovare.");
    struct Caso {
        std::string nome;
        Cartella cartella;
        bool morto;   // the lock of a killed copy, else empty
        mode_t modo;  // of the lock file
        qint64 eta;   // seconds
        Esito atteso;
        bool rimozioneTenuta = false;  // another copy is taking the lock over now (holds its ".rmlock")
        bool bloccoTenuto = false;     // a copy at work holds the lock file's locks, as QLockFile does
        bool rimozioneLasciata = false;  // a killed copy of the superuser's left its ".rmlock" (0600)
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
                                c, morto, modo, treOre,
                                modo == 0600 ? Esito::Illeggibile : dellUtente ? Esito::Preso : Esito::Rifiutato});
    }
    casi.push_back({"cartella dell'utente, blocco illeggibile di tre ore fa che un'altra copia sta prendendo",
                    Cartella::DellUtente, true, 0600, treOre, Esito::Illeggibile, true});
    // Its process id says nothing here (a copy in another process namespace): its file locks do.
    casi.push_back({"cartella dell'utente, blocco leggibile di tre ore fa di una copia al lavoro", Cartella::DellUtente,
                    true, 0644, treOre, Esito::Occupata, false, true});
    casi.push_back({"cartella dell'utente, blocco leggibile di tre ore fa, il suo .rmlock illeggibile lasciato",
                    Cartella::DellUtente, true, 0644, treOre, Esito::RimozioneIlleggibile, false, false, true});
    casi.push_back({"cartella dell'utente, blocco illeggibile di dieci minuti fa", Cartella::DellUtente, true, 0600,
                    dieciMinuti, Esito::Illeggibile});
    casi.push_back({"cartella appiccicosa dell'amministratore, blocco illeggibile di dieci minuti fa",
                    Cartella::DellAmministratoreAppiccicosa, true, 0600, dieciMinuti, Esito::Illeggibile});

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
        if (c.rimozioneLasciata) {
            bloccoDiUnaCopiaUccisa(rimozione);
            assegna(rimozione, 0, 0, 0600);
            invecchia(rimozione, c.eta);
        }
        const QByteArray datiRimozione = contenutoFile(rimozione);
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

        const Messaggi visti = aggiornaComeUtente();
        EXPECT_EQ(testi(visti.apertura), "");
        const QStringList& messaggi = visti.aggiornamento;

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
        case Esito::Illeggibile: EXPECT_EQ(testi(messaggi), testi({illeggibile})); break;
        case Esito::RimozioneIlleggibile: EXPECT_EQ(testi(messaggi), testi({rimozioneIlleggibile})); break;
        }
        for (const QString& m : messaggi) EXPECT_FALSE(m.contains(QStringLiteral("sarà ignorato"))) << m.toStdString();
        // Nothing changed: the lock is the superuser's as it was, nothing was downloaded.
        EXPECT_EQ(contenutoFile(blocco), datiBlocco);
        EXPECT_EQ(proprieta(blocco).uid, 0u);
        EXPECT_EQ(proprieta(blocco).modo, c.modo);
        EXPECT_EQ(contenutoFile(rimozione), datiRimozione);
        EXPECT_FALSE(QFileInfo::exists(nuova));
        EXPECT_FALSE(QFileInfo::exists(ArchivioMatrici()));
        EXPECT_EQ(server.richiesteTotali(), richieste);
    }
}

// The program run as the superuser (with sudo) on the user's application folder, killed
// during "AGGIORNA MATRICI" at each of its steps, then the program as the user. The superuser's journal (0600), which the user cannot read,
// is named as the file of a copy run by that user, never as a stranger's file nor advised
// away, together with the folder that holds the previous matrices, at the window's opening
// and on the update, and nothing changes; a journal of the user's own that they cannot read
// is named as such. The journal moved away all the same, the update still refuses while
// the matrices are set aside. The program run as the superuser again finishes the update,
// the user's matrix kept.
TEST_F(BloccoAltroUtente, AggiornamentoDelSuperutenteInterrottoNominatoAllUtente)
{
    const QByteArray MatriceUtente = "8\r\n2\r\n3\r\n\"1 2 3 4 5\"\r\n\"4 5 6 7 8\"\r\n";
    const QDir app(cartellaApplicazione());
    const QString giornale = app.filePath(QStringLiteral(".matrici-aggiornamento"));
    const QString matrici = CartellaMatrici();
    const auto nascoste = [&app] {
        QStringList r;
        for (const QString& n : app.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (n.startsWith(u'.')) r << n;
        return r;
    };
    for (const char* passo : {"giornale", "scaricato", "estratta", "completa", "vecchia-da-parte", "nuova-al-suo-posto",
                              "archivio-al-suo-posto", "vecchia-rimossa"}) {
        SCOPED_TRACE(passo);
        const bool traLeRinomine = std::strcmp(passo, "vecchia-da-parte") == 0;
        // From the first rename to the old folder's removal, the old set stands aside.
        const bool daParte = traLeRinomine || std::strcmp(passo, "nuova-al-suo-posto") == 0 ||
                             std::strcmp(passo, "archivio-al-suo-posto") == 0;
        // The application folder as the user left it: theirs, with their matrices.
        ASSERT_TRUE(QDir(matrici).removeRecursively());
        QFile::remove(ArchivioMatrici());
        for (const QString& n : nascoste()) {
            const QString p = app.filePath(n);
            ASSERT_TRUE(QFileInfo(p).isDir() ? QDir(p).removeRecursively() : QFile::remove(p)) << n.toStdString();
        }
        ASSERT_TRUE(QDir().mkpath(matrici));
        scriviFile(QDir(matrici).filePath(QStringLiteral("a.qvm")), MatriceOtto);
        scriviFile(QDir(matrici).filePath(QStringLiteral("mia.qvm")), MatriceUtente);
        assegna(cartellaApplicazione(), uid, gid, 0755);
        for (const QString& n : app.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            assegna(app.filePath(n), uid, gid, QFileInfo(app.filePath(n)).isDir() ? 0755 : 0644);
        for (const QString& n : {QStringLiteral("a.qvm"), QStringLiteral("mia.qvm")})
            assegna(QDir(matrici).filePath(n), uid, gid, 0644);

        // The superuser's program killed at that step.
        QProcessEnvironment ucciso;
        ucciso.insert(QStringLiteral("QV_FIGLIO_PASSO"), QString::fromLatin1(passo));
        const Figlio f = figlio(ucciso);
        ASSERT_EQ(f.fine, QProcess::CrashExit) << f.uscita.toStdString();
        ASSERT_EQ(f.codice, SIGKILL);
        ASSERT_EQ(proprieta(giornale).uid, 0u);
        ASSERT_EQ(proprieta(giornale).modo, 0600u);
        const QStringList vecchie =
            app.entryList({QStringLiteral(".matrici-vecchia-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_EQ(vecchie.size(), daParte ? 1 : 0) << vecchie.join(u' ').toStdString();
        const QString vecchia = daParte ? app.filePath(vecchie[0]) : QString();
        if (daParte) {
            ASSERT_EQ(contenutoFile(QDir(vecchia).filePath(QStringLiteral("mia.qvm"))), MatriceUtente);
        }
        // Said where the old set stands aside.
        const QString messaDaParte =
            daParte ? QStringLiteral(" L'aggiornamento interrotto ha messo da parte il contenuto precedente nella "
                                     "cartella ") +
                          vecchia + u'.'
                    : QString();
        ASSERT_EQ(QFileInfo::exists(matrici), !traLeRinomine);

        // The user's program: the journal named for what it is, with the old set's folder.
        // The killed copy's lock, which the user may read and remove, is taken over.
        const QString blocco = giornale + QStringLiteral(".lock");
        ASSERT_EQ(proprieta(blocco).uid, 0u);
        QMap<QString, QByteArray> prima = albero(cartellaApplicazione());
        prima.remove(QFileInfo(blocco).fileName());
        const int richieste = server.richiesteTotali();
        const QString atteso =
            QStringLiteral("Impossibile aggiornare la cartella ") + matrici + QStringLiteral(": il file ") + giornale +
            QStringLiteral(", scritto da una copia del programma eseguita da un altro utente (root), non può essere "
                           "letto (Permesso negato): è il giornale di un aggiornamento interrotto, che può concludere "
                           "solo il programma eseguito come quell'utente.") +
            messaDaParte + QStringLiteral(" Avviare il programma come quell'utente, poi riprovare.");
        const Messaggi visti = aggiornaComeUtente(true);
        EXPECT_EQ(testi(visti.apertura), testi({atteso}));
        EXPECT_EQ(testi(visti.aggiornamento), testi({atteso}));
        for (const QString& m : visti.apertura + visti.aggiornamento) {
            EXPECT_FALSE(m.contains(QStringLiteral("non è stato creato dal programma"))) << m.toStdString();
            EXPECT_FALSE(m.contains(QStringLiteral("Spostarlo"))) << m.toStdString();
        }
        EXPECT_TRUE(albero(cartellaApplicazione()) == prima) << testi(albero(cartellaApplicazione()).keys());
        EXPECT_EQ(server.richiesteTotali(), richieste);

        // The same journal made the user's, and unreadable by them too: named as a file
        // the program cannot read, never as a stranger's.
        assegna(giornale, uid, gid, 0);
        const Messaggi propri = aggiornaComeUtente(true);
        const QString attesoProprio =
            QStringLiteral("Impossibile aggiornare la cartella ") + matrici + QStringLiteral(": il file ") + giornale +
            QStringLiteral(" non può essere letto (Permesso negato): è il giornale di un aggiornamento interrotto, che il "
                           "programma non può concludere senza leggerlo.") +
            messaDaParte + QStringLiteral(" Renderlo leggibile, poi riprovare.");
        EXPECT_EQ(testi(propri.apertura), testi({attesoProprio}));
        EXPECT_EQ(testi(propri.aggiornamento), testi({attesoProprio}));
        assegna(giornale, 0, 0, 0600);

        // The journal moved away by hand while the old set stands aside: the update says so
        // rather than make a new set without it (or over the new set, which the next update
        // would make without the matrices the user put back there).
        if (daParte) {
            const QString altrove = esiti.filePath(QStringLiteral("giornale"));
            ASSERT_TRUE(QFile::rename(giornale, altrove));
            const Messaggi ancora = aggiornaComeUtente();
            EXPECT_EQ(testi(ancora.apertura), "");
            EXPECT_EQ(testi(ancora.aggiornamento),
                      testi({QStringLiteral("Impossibile aggiornare la cartella ") + matrici +
                             (traLeRinomine ? QStringLiteral(": non esiste.")
                                            : QStringLiteral(": il suo aggiornamento è stato interrotto.")) +
                             messaDaParte +
                             (traLeRinomine ? QStringLiteral(" Rimetterla al suo posto, poi riprovare.")
                                            : QStringLiteral(" Riportare da lì quello che serve, poi eliminarla e "
                                                             "riprovare."))}));
            EXPECT_EQ(QFileInfo::exists(matrici), !traLeRinomine);
            EXPECT_EQ(server.richiesteTotali(), richieste);
            ASSERT_TRUE(QFile::rename(altrove, giornale));
        }

        // The superuser's program again: the update finished, then made anew, the user's
        // matrix in the new set, nothing of the update left.
        const Figlio g = figlio({});
        EXPECT_TRUE(g.fine == QProcess::NormalExit && g.codice == 0) << g.uscita.toStdString();
        EXPECT_EQ(contenutoFile(QDir(matrici).filePath(QStringLiteral("mia.qvm"))), MatriceUtente);
        EXPECT_EQ(contenutoFile(QDir(matrici).filePath(QStringLiteral("a.qvm"))), MatriceOtto);
        EXPECT_EQ(contenutoFile(QDir(matrici).filePath(QStringLiteral("b.qvm"))), Matrice7);
        EXPECT_EQ(nascoste().join(u' ').toStdString(), "");
    }
}

// The child of BloccoAltroUtente: as the user QV_FIGLIO_UID:QV_FIGLIO_GID (the superuser's
// rights dropped for good), on the application folder QV_FIGLIO_CARTELLA, opens the matrix
// window (which shows one message where QV_FIGLIO_APERTURA is set, else none) and presses
// "AGGIORNA MATRICI", answering every message box with OK; the messages shown on opening and
// on the update go to the file QV_FIGLIO_ESITO.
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
    QStringList apertura;
    {
        ui::Copione copione;
        if (qEnvironmentVariableIsSet("QV_FIGLIO_APERTURA")) copione.rispondi(ui::Risposta::Ok);
        Forms::get<Form28>();
        apertura = copione.messaggi();
    }
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    Forms::get<Form28>().axButton3->click();
    QFile file(qEnvironmentVariable("QV_FIGLIO_ESITO"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out << apertura << copione.messaggi();
}

}  // namespace
