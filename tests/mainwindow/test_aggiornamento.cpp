// The update check against a local server: settings, update.txt, signature, version,
// the question, the install and the exit road; update.txt at load; Timer1.
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <vector>

#include "ambiente.h"
#include "support/file_prova.h"
#include "chiave_prova.h"
#include "common/form2.h"
#include "mainwindow/aggiornamento.h"
#include "support/server_prova.h"

namespace {

// A program build as the server offers it: some bytes, the version record, more bytes.
QByteArray programma(const QByteArray& versione)
{
    // The literal is split because the hex escape would otherwise take the E of "ELF" as another
    // digit. The NUL after the version closes the record; without it VersioneDaDati finds no
    // version.
    return QByteArray("\x7f" "ELF finto\0", 10) + MarcatoreVersione() + versione + '\0' + QByteArray(3000, 'z');
}

const QString Domanda = QStringLiteral("nuova versione disponibile di Quorvantel\r\nAggiornare adesso?");

// Runs the update check with a plain file standing for the installed program and a list in place
// of real launches, so a test can see what would be replaced and started.
class Aggiornamento : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        // ambienteAggiornamento() gives access to state that outlives the test, so a copy is kept
        // for TearDown to put back.
        originale_ = ambienteAggiornamento();
        // The lambda reads bersaglio at the time of the call, so a test can point it at another
        // path after SetUp.
        ambienteAggiornamento().eseguibile = [this] { return bersaglio; };
        ambienteAggiornamento().avvia = [this](const QString& p) {
            avviati << p;
            return true;
        };
        // Starting the program rewrites update.txt, so a test must call configura() after this, or
        // its local address would be lost.
        avvia();
        bersaglio = QDir(cartella()).filePath(QStringLiteral("programma"));
        scriviFile(bersaglio, "programma in uso");
    }
    void TearDown() override
    {
        // Put back first, because the replaced functions hold a pointer to this fixture, which is
        // about to go.
        ambienteAggiornamento() = originale_;
        AmbientePrincipale::TearDown();
    }

    QString file(const QString& nome) const { return QDir(cartella()).filePath(nome); }

    // The key in the settings and update.txt pointing at the local server.
    void configura()
    {
        scriviImpostazione(Impostazione::ChiavePubblicaAggiornamenti, chiave.pubblicaBase64());
        // The first line is the address to fetch, the second the file name; the download is then
        // kept in the same folder under that name plus ".upd".
        scriviFile(file("update.txt"), server.indirizzo("/Quorvantel.exe").toEncoded() + "\r\nQuorvantel.exe\r\n");
    }
    // The server offers `dati`, signed by `firma` (the key's signature by default).
    void offri(const QByteArray& dati, std::optional<QByteArray> firma = std::nullopt)
    {
        server.pubblica("/Quorvantel.exe", dati);
        // The signature covers the whole program, so one made for other bytes must be passed in
        // explicitly to get a mismatch.
        server.pubblica("/Quorvantel.exe.sig", firma ? *firma : chiave.firma(dati));
    }

    ChiaveProva chiave;
    ServerProva server;
    QString bersaglio;
    QStringList avviati;

private:
    AmbienteAggiornamento originale_;
};

TEST_F(Aggiornamento, ChiaveVuotaNessunaRichiesta)
{
    configura();
    scriviImpostazione(Impostazione::ChiavePubblicaAggiornamenti, QStringLiteral(""));
    offri(programma("0.0.1"));
    ControllaAggiornamenti();
    EXPECT_EQ(server.richiesteTotali(), 0);
    EXPECT_FALSE(QFileInfo::exists(file("Quorvantel.exe.upd")));
}

TEST_F(Aggiornamento, ChiaveNonValidaNessunaRichiesta)
{
    configura();
    offri(programma("0.0.1"));
    // One text is not base64 at all; the other two are, but four characters give only 3 bytes
    // where an Ed25519 public key has 32. The server has a good program and signature ready, so
    // only the key can hold the requests back.
    for (const char* k : {"non base64 !!", "AAAA", "QUJD"}) {
        scriviImpostazione(Impostazione::ChiavePubblicaAggiornamenti, QString::fromLatin1(k));
        ControllaAggiornamenti();
    }
    EXPECT_EQ(server.richiesteTotali(), 0);
}

TEST_F(Aggiornamento, SenzaUpdateTxtNessunaRichiesta)
{
    configura();
    offri(programma("0.0.1"));
    // An assert, since with the file still there the zero below would not be about its absence.
    ASSERT_TRUE(QFile::remove(file("update.txt")));
    ControllaAggiornamenti();
    EXPECT_EQ(server.richiesteTotali(), 0);
}

TEST_F(Aggiornamento, QuattroRigheTerminanoIlControllo)
{
    configura();
    offri(programma("0.0.1"));
    // Address and name are good here, so it is the fourth line that ends the check before any
    // request; the next test shows that three lines pass.
    scriviFile(file("update.txt"), server.indirizzo("/Quorvantel.exe").toEncoded() + "\r\nQuorvantel.exe\r\nterza\r\nquarta\r\n");
    ControllaAggiornamenti();
    EXPECT_EQ(server.richiesteTotali(), 0);
    // The file was closed: it can be replaced and read again.
    QFile f(file("update.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.close();
    EXPECT_TRUE(QFile::remove(file("update.txt")));
}

TEST_F(Aggiornamento, TreRigheSonoAccettate)
{
    configura();
    // The running version is offered, so the check downloads both files and ends without a
    // question to script.
    offri(programma(VersioneApplicazione().toLatin1()));
    scriviFile(file("update.txt"), server.indirizzo("/Quorvantel.exe").toEncoded() + "\r\nQuorvantel.exe\r\nterza\r\n");
    ControllaAggiornamenti();
    EXPECT_EQ(server.richieste("/Quorvantel.exe"), 1);
    EXPECT_EQ(server.richieste("/Quorvantel.exe.sig"), 1);
}

TEST_F(Aggiornamento, StessaVersioneNessunaDomandaCopiaTenuta)
{
    configura();
    const QByteArray dati = programma(VersioneApplicazione().toLatin1());
    offri(dati);
    ControllaAggiornamenti();  // an unscripted question would fail the test
    // The download stays beside update.txt with its signature even when there is nothing to
    // install, and the program in use is not touched.
    EXPECT_EQ(contenutoFile(file("Quorvantel.exe.upd")), dati);
    EXPECT_EQ(contenutoFile(file("Quorvantel.exe.upd.sig")), chiave.firma(dati));
    EXPECT_EQ(contenutoFile(bersaglio), "programma in uso");
}

TEST_F(Aggiornamento, VersionePiuVecchiaChiedeNoTieneTutto)
{
    configura();
    // An older version on the server still brings up the question: the check does not ask only for
    // higher numbers.
    const QByteArray dati = programma("0.0.1");
    offri(dati);
    ui::Copione c;
    c.rispondi(ui::Risposta::No);
    ControllaAggiornamenti();
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, Domanda);
    EXPECT_EQ(c.mostrati()[0].titolo, QStringLiteral("Quorvantel"));
    EXPECT_EQ(c.mostrati()[0].pulsanti, ui::Pulsanti::SiNo);
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Nessuna);
    EXPECT_EQ(contenutoFile(bersaglio), "programma in uso");
    EXPECT_EQ(contenutoFile(file("Quorvantel.exe.upd")), dati);
    EXPECT_TRUE(fine.empty());
    EXPECT_TRUE(avviati.isEmpty());
    // The exit road closes the archive, so an open one shows that the No never reached it.
    EXPECT_TRUE(archivioAperto());
}

TEST_F(Aggiornamento, SenzaRecordDiVersioneEOfferta)
{
    configura();
    // With no marker in the data the version read is empty, which differs from the program's own,
    // so the file is offered as an update.
    offri(QByteArray(500, 'q'));
    ui::Copione c;
    c.rispondi(ui::Risposta::No);
    ControllaAggiornamenti();
    EXPECT_EQ(c.messaggi(), QStringList{Domanda});
}

TEST_F(Aggiornamento, FirmaNonValidaNessunaDomanda)
{
    configura();
    const QByteArray dati = programma("0.0.1");
    const ChiaveProva altra;
    struct Caso {
        const char* nome;
        std::optional<QByteArray> firma;  // nullopt: no signature on the server
    };
    QByteArray guasta = chiave.firma(dati);
    // Flips a single bit and keeps the length at 64, so only the cryptographic check can refuse
    // it.
    guasta[10] = static_cast<char>(guasta[10] ^ 1);
    // Every case serves the same program and spoils just the signature: right length but wrong
    // data, key or bit, then one byte short, one byte long, and none at all.
    const Caso casi[] = {
        {"firma di altri dati", chiave.firma(programma("0.0.2"))},
        {"firma di un'altra chiave", altra.firma(dati)},
        {"firma alterata", guasta},
        {"63 byte", chiave.firma(dati).left(63)},
        {"65 byte", chiave.firma(dati) + 'x'},
        {"firma mancante", std::nullopt},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case starts without a local copy, because a pair left by an earlier run is taken
        // into account when a download fails.
        QFile::remove(file("Quorvantel.exe.upd"));
        QFile::remove(file("Quorvantel.exe.upd.sig"));
        server.pubblica("/Quorvantel.exe", dati);
        // The server keeps what the previous case published, so the missing signature has to be
        // removed, not just left unpublished.
        if (caso.firma)
            server.pubblica("/Quorvantel.exe.sig", *caso.firma);
        else
            server.rimuovi("/Quorvantel.exe.sig");
        ControllaAggiornamenti();  // no question
        EXPECT_EQ(contenutoFile(bersaglio), "programma in uso");
    }
}

TEST_F(Aggiornamento, DownloadFallitoConCopiaPrecedenteVerificata)
{
    configura();
    const QByteArray dati = programma("0.0.1");
    // A valid pair from an earlier run: with both downloads failing, this is what the question is
    // about.
    scriviFile(file("Quorvantel.exe.upd"), dati);
    scriviFile(file("Quorvantel.exe.upd.sig"), chiave.firma(dati));
    server.errore("/Quorvantel.exe", 500);
    server.errore("/Quorvantel.exe.sig", 404);
    ui::Copione c;
    c.rispondi(ui::Risposta::No);
    ControllaAggiornamenti();
    EXPECT_EQ(c.messaggi(), QStringList{Domanda});
    // Both files are requested once: the failure of one does not stop the other from being asked
    // for, and neither is tried again.
    EXPECT_EQ(server.richiesteTotali(), 2);
    EXPECT_EQ(contenutoFile(file("Quorvantel.exe.upd")), dati);
}

// The copy comes from the local TLS server and a verified copy of an earlier run lies
// there. A download that is not whole (framed only by the close, cut with no TLS
// close_notify), has no body (204, an empty 200) or is redirected to plain http keeps
// the earlier copy, which still counts: the question is asked about it.
TEST_F(Aggiornamento, DownloadNonInteroTieneLaCopiaPrecedente)
{
    ServerProva tls(ServerProva::Protocollo::Https);
    // Serves only as the target of the redirect; its request count at the end shows whether the
    // redirect was followed.
    ServerProva chiaro;
    const QByteArray vecchia = programma("0.0.1"), nuova = programma("0.0.2");
    chiaro.pubblica("/Quorvantel.exe", nuova);
    // Accepts the local server's own certificate for this test; TearDown drops it with the rest of
    // the replaced environment.
    ambienteAggiornamento().rete.certificatiFidati = {tls.certificato()};
    scriviImpostazione(Impostazione::ChiavePubblicaAggiornamenti, chiave.pubblicaBase64());
    scriviFile(file("update.txt"), tls.indirizzo("/Quorvantel.exe").toEncoded() + "\r\nQuorvantel.exe\r\n");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    // Each prepara changes what the TLS server answers for the same program path, so it must run
    // inside the loop, just before the check.
    const std::vector<Caso> casi = {
        {"senza lunghezza, tagliata a metà", [&] { tls.taglia("/Quorvantel.exe", nuova.left(nuova.size() / 2)); }},
        {"senza lunghezza, intera", [&] { tls.pubblicaSenzaLunghezza("/Quorvantel.exe", nuova); }},
        {"204", [&] { tls.grezza("/Quorvantel.exe", "HTTP/1.1 204 No Content\r\n\r\n"); }},
        {"200 vuota", [&] { tls.pubblica("/Quorvantel.exe", QByteArray()); }},
        {"redirect verso http locale",
         [&] { tls.reindirizza("/Quorvantel.exe", chiaro.indirizzo("/Quorvantel.exe").toString()); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Written again in each round, so that every case begins with the old pair whole, whatever
        // the round before did to it.
        scriviFile(file("Quorvantel.exe.upd"), vecchia);
        scriviFile(file("Quorvantel.exe.upd.sig"), chiave.firma(vecchia));
        c.prepara();
        // The signature served is that of the old program. Had the bytes of nuova replaced the
        // copy, the two would no longer match and the scripted question would not appear.
        tls.pubblica("/Quorvantel.exe.sig", chiave.firma(vecchia));
        ui::Copione copione;
        copione.rispondi(ui::Risposta::No);
        ControllaAggiornamenti();
        EXPECT_EQ(copione.messaggi(), QStringList{Domanda});
        EXPECT_EQ(contenutoFile(file("Quorvantel.exe.upd")), vecchia);
    }
    // The redirect from https to plain http was refused before any request reached the second
    // server.
    EXPECT_EQ(chiaro.richiesteTotali(), 0);
}

TEST_F(Aggiornamento, SiInstallaEsceEAvvia)
{
    configura();
    const QByteArray dati = programma("9.8.7");
    offri(dati);
    ui::Copione c;
    c.rispondi(ui::Risposta::Si);
    ControllaAggiornamenti();
    EXPECT_EQ(c.messaggi(), QStringList{Domanda});
    EXPECT_EQ(contenutoFile(bersaglio), dati);
    // The mask leaves out Qt's "User" bits, which speak of the current user, and keeps owner,
    // group and others. What remains is mode 0755, so the installed file can be run.
    EXPECT_EQ(QFileInfo(bersaglio).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The exit road: clean-up (the archive closed) and the end, then the new program.
    EXPECT_FALSE(archivioAperto());
    // Exactly one end, with status 0; the base fixture records it instead of closing the test
    // process.
    EXPECT_EQ(fine, std::vector<int>{0});
    EXPECT_EQ(avviati, QStringList{bersaglio});
}

TEST_F(Aggiornamento, SiConSistemaNonSalvatoPassaPerLaDomandaDiSalvataggio)
{
    configura();
    offri(programma("9.8.7"));
    sistema.SistemaSalvato = false;
    int salvataggi = 0;
    // Stands in for the save dialog: it counts the calls and reports a successful save, which lets
    // the exit go on.
    FinestraPrincipale()->SalvaConNome = [&salvataggi] {
        ++salvataggi;
        return true;
    };
    ui::Copione c;
    // The answers are used in order: the first Yes installs, the second agrees to save.
    c.rispondi(ui::Risposta::Si).rispondi(ui::Risposta::Si);
    ControllaAggiornamenti();
    EXPECT_EQ(c.messaggi(), (QStringList{Domanda, QStringLiteral("Vuoi salvare il sistema in memoria?")}));
    EXPECT_EQ(salvataggi, 1);
    EXPECT_EQ(fine, std::vector<int>{0});
    EXPECT_EQ(avviati, QStringList{bersaglio});
}

// "Sì" to saving and the save dialog cancelled, or Esc on the save question: the
// program goes on with its system; the new version is in place for the next start,
// and not started now.
TEST_F(Aggiornamento, SiSenzaSalvataggioRestaAperto)
{
    configura();
    const QByteArray dati = programma("9.8.7");
    offri(dati);
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "dialogo annullato");
        // The first round has already installed the new bytes; without this reset the second would
        // pass its content check even if it installed nothing.
        scriviFile(bersaglio, "programma in uso");
        sistema.SistemaSalvato = false;
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        // Two ways of staying: Esc answers the save question itself, while the other branch says
        // Yes and then cancels the file dialog.
        if (esc)
            c.esc();
        else
            c.rispondi(ui::Risposta::Si).annullaFile();
        ControllaAggiornamenti();
        EXPECT_EQ(c.messaggi(), (QStringList{Domanda, QStringLiteral("Vuoi salvare il sistema in memoria?")}));
        // The program is replaced before the save question is asked, so staying open does not undo
        // the install.
        EXPECT_EQ(contenutoFile(bersaglio), dati);
        EXPECT_TRUE(fine.empty());
        EXPECT_TRUE(avviati.isEmpty());
        EXPECT_TRUE(archivioAperto());
        EXPECT_NE(FinestraPrincipale(), nullptr);
        EXPECT_FALSE(sistema.SistemaSalvato);
    }
}

TEST_F(Aggiornamento, SiSuDestinazioneNonScrivibile)
{
    configura();
    offri(programma("9.8.7"));
    // The folder "manca" does not exist, so writing the new program fails after the Yes; the
    // second scripted answer closes the error message.
    bersaglio = file("manca/programma");
    ui::Copione c;
    c.rispondi(ui::Risposta::Si).rispondi(ui::Risposta::Ok);
    ControllaAggiornamenti();
    ASSERT_EQ(c.mostrati().size(), 2u);
    EXPECT_EQ(c.mostrati()[1].testo, QStringLiteral("Si è verificato l'errore seguente: File o cartella inesistente"));
    EXPECT_EQ(c.mostrati()[1].icona, ui::Icona::Critica);
    EXPECT_FALSE(QFileInfo::exists(bersaglio));
    EXPECT_TRUE(fine.empty());
    EXPECT_TRUE(avviati.isEmpty());
    EXPECT_TRUE(archivioAperto());
    EXPECT_NE(FinestraPrincipale(), nullptr);
}

// --- update.txt at load --------------------------------------------------------------

class NoteAggiornamento : public AmbientePrincipale {
protected:
    QString note() const { return QDir(cartella()).filePath(QStringLiteral("update.txt")); }
    // Writes the host before the program starts, since update.txt is made during the start. The
    // archive is opened and closed here so that avvia() finds it closed.
    void impostaHost(const QString& host)
    {
        apriArchivio();
        scriviImpostazione(Impostazione::HostAggiornamenti, host);
        chiudiArchivio();
    }
};

TEST_F(NoteAggiornamento, RiscrittoAdOgniAvvio)
{
    // The old content is longer than the new, so a write that did not truncate the file would
    // leave a tail behind.
    scriviFile(note(), "vecchio contenuto più lungo di quello nuovo, da sostituire per intero\r\n");
    avvia();
    EXPECT_EQ(contenutoFile(note()), "https://download.quorvantel.example/Quorvantel.exe\r\nQuorvantel.exe\r\n");
}

TEST_F(NoteAggiornamento, HostDalleImpostazioni)
{
    impostaHost(QStringLiteral("aggiornamenti.esempio.example"));
    avvia();
    EXPECT_EQ(contenutoFile(note()), "https://aggiornamenti.esempio.example/Quorvantel.exe\r\nQuorvantel.exe\r\n");
}

TEST_F(NoteAggiornamento, HostInutilizzabileNessunFile)
{
    // None of these can stand alone as a host name in the address: a space is not allowed, a slash
    // begins a path, and "a:b@c" would make "a:b" the user part and "c" the host.
    for (const char* host : {"", "host con spazi", "host/percorso", "a:b@c"}) {
        SCOPED_TRACE(host);
        impostaHost(QString::fromLatin1(host));
        // Clears the place first, so a file found after the start could only have been written by
        // that start.
        QFile::remove(note());
        frmOwnMnu& w = avvia();
        EXPECT_FALSE(QFileInfo::exists(note()));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvantel - sistema senza nome"));
        // The loop starts the program once per host, so the window and the archive of this round
        // must go before the next one.
        delete &w;
        chiudiArchivio();
    }
}

TEST_F(NoteAggiornamento, PostoNonScrivibileAvvioNormale)
{
    // A folder where the file should be: it cannot be written.
    ASSERT_TRUE(QDir(cartella()).mkdir(QStringLiteral("update.txt")));
    // avvia() also expects status 0, so the failed write must not turn into a failed start.
    frmOwnMnu& w = avvia();
    EXPECT_TRUE(QFileInfo(note()).isDir());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvantel - sistema senza nome"));
}

// --- Timer1 --------------------------------------------------------------------------------

TEST_F(Aggiornamento, Timer1SpentoSenzaRichiesta)
{
    // The fixture starts the program without asking for a check: the timer has its 5 second
    // interval but does not run.
    EXPECT_FALSE(FinestraPrincipale()->Timer1->isActive());
    EXPECT_EQ(FinestraPrincipale()->Timer1->interval(), 5000);
}

TEST_F(NoteAggiornamento, Timer1AvviatoQuandoRichiesto)
{
    // Uses the fixture that has not started the program yet, because the option must be set before
    // Avvia.
    OpzioniAvvio o{0};
    o.controllaAggiornamenti = true;
    ASSERT_EQ(Avvia(o), 0);
    EXPECT_TRUE(FinestraPrincipale()->Timer1->isActive());
}

TEST_F(Aggiornamento, Timer1UnControlloPoiFermo)
{
    configura();
    offri(programma(VersioneApplicazione().toLatin1()));
    QTimer& t = *FinestraPrincipale()->Timer1;
    // Started so that the inactive state checked below is the work of the tick; the slot is then
    // called directly, with no wait for the interval.
    t.start();
    FinestraPrincipale()->Timer1_Timer();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(server.richiesteTotali(), 2);
}

TEST_F(Aggiornamento, Timer1AttendeConForm2OFinestraModale)
{
    configura();
    offri(programma(VersioneApplicazione().toLatin1()));
    QTimer& t = *FinestraPrincipale()->Timer1;
    // What is up during the first tick: the progress window, a modal window.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QObject>()>>> casi = {
        {"Form2",
         [] {
             Forms::get<Form2>().show();
             // Forms owns Form2, so there is nothing to hand back; the dialog below is returned
             // because it must live until the end of the block.
             return std::unique_ptr<QObject>();
         }},
        {"modale",
         [] {
             // The dialog has a parent and a unique_ptr. That works because the pointer deletes it
             // first, and a deleted child leaves its parent's list.
             auto d = std::make_unique<QDialog>(FinestraPrincipale());
             d->setModal(true);
             d->show();
             return std::unique_ptr<QObject>(std::move(d));
         }},
    };
    for (const auto& [nome, apri] : casi) {
        SCOPED_TRACE(nome);
        // The server's count runs on across the cases, so each one is measured from where it
        // starts.
        const int prima = server.richiesteTotali();
        t.start();
        {
            std::unique_ptr<QObject> finestra = apri();
            // Makes sure that something really is up; otherwise the tick would have no reason to
            // wait.
            ASSERT_TRUE(Form2Visibile() || QApplication::activeModalWidget());
            FinestraPrincipale()->Timer1_Timer();
            EXPECT_TRUE(t.isActive());
            EXPECT_EQ(server.richiesteTotali(), prima);
            // Takes down the progress window; the modal dialog goes with finestra when the block
            // closes.
            Forms::unload<Form2>();
        }
        // With nothing in the way, the tick that was put off does its work: two requests, program
        // and signature, and the timer stops.
        FinestraPrincipale()->Timer1_Timer();
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(server.richiesteTotali(), prima + 2);
    }
}

// --- the version record -------------------------------------------------------------------

TEST(VersioneFile, RecordNeiDati)
{
    const QByteArray m = MarcatoreVersione();
    struct Caso {
        const char* nome;
        QByteArray dati;
        const char* atteso;
    };
    // The explicit lengths keep the NUL inside the data, where a plain literal would end before
    // it. A record needs three numbers of at most 65535, closed by a NUL. A bad one is skipped and
    // the search goes on, so "9..1" gives way to "4.5.6", and "02.003.0" comes back as "2.3.0".
    const Caso casi[] = {
        {"record", "abc" + m + QByteArray("2.3.17\0xyz", 10), "2.3.17"},
        {"marcatore nudo poi record", m + "x" + m + QByteArray("1.0.4\0", 6), "1.0.4"},
        {"nessun record", "solo byte qualsiasi", ""},
        {"lettera in mezzo", m + QByteArray("2.x.1\0", 6), ""},
        {"senza NUL finale", m + "2.3.17", ""},
        {"due parti", m + QByteArray("2.3\0", 4), ""},
        {"zeri iniziali", m + QByteArray("02.003.0\0", 9), "2.3.0"},
        {"oltre 65535", m + QByteArray("70000.1.1\0", 10), ""},
        {"troppe cifre", m + QByteArray("1.2.123456\0", 11), ""},
        {"primo valido", m + QByteArray("9..1\0", 5) + m + QByteArray("4.5.6\0", 6) + m + QByteArray("7.8.9\0", 6),
         "4.5.6"},
    };
    for (const auto& c : casi) EXPECT_EQ(VersioneDaDati(c.dati), QString::fromLatin1(c.atteso)) << c.nome;
}

TEST(VersioneFile, IlProprioEseguibile)
{
    EXPECT_FALSE(VersioneApplicazione().isEmpty());
    // The running test executable carries a version record of its own, so reading it from disk
    // must give the same version as the one in memory.
    EXPECT_EQ(VersioneFile(QCoreApplication::applicationFilePath()), VersioneApplicazione());
    EXPECT_EQ(VersioneFile(QStringLiteral("/percorso/che/non/esiste")), QString());
}

TEST(FirmaValida, SoloFirmaEChiaveGiuste)
{
    const ChiaveProva k;
    // The settings hold the key as base64, but FirmaValida takes the 32 raw bytes.
    const QByteArray chiave = QByteArray::fromBase64(k.pubblicaBase64().toLatin1());
    const QByteArray dati = "dati firmati";
    EXPECT_TRUE(FirmaValida(dati, k.firma(dati), chiave));
    EXPECT_FALSE(FirmaValida(dati + "!", k.firma(dati), chiave));
    EXPECT_FALSE(FirmaValida(dati, k.firma(dati), chiave.left(31)));
    EXPECT_FALSE(FirmaValida(dati, k.firma(dati).left(63), chiave));
    // The length is right at 64 bytes, so this is refused for its content, unlike the cut key and
    // signature above.
    EXPECT_FALSE(FirmaValida(dati, QByteArray(64, '\0'), chiave));
}

}  // namespace
