// A file-size limit on the program (the shell's `ulimit -f`): a save or an archive write
// past it fails as any other write, with the reason of the limit, the earlier file whole,
// and the program goes on with the system in memory. Each case runs in a child process
// of this test program, which sets the limit and starts the program as the executable
// does, the limit's signal (SIGXFSZ) at its default action until the start-up.
#include <QDir>
#include <QLineEdit>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#include "common/archivio.h"
#include "mainwindow/form11.h"
#include "support/figlio.h"
#include "support/file_prova.h"
#include "supporto_comandi.h"

namespace {

// The child: QV_FIGLIO_CARTELLA is the application folder, QV_FIGLIO_LIMITE the limit
// in bytes and QV_FIGLIO_PASSO what it does. "archivio": stores the price of one column
// through "Informazioni sistema"; "sistema": develops 1..16 and saves the system over
// QV_FIGLIO_VECCHIO with "Salva con nome", then with "Salva". Every message box text it was shown goes to its output, on a line
// of its own starting with "MOSTRATO " (line ends written as "\n"); each command is
// named first on a line starting with "COMANDO ".
class LimiteDimensioneFileFiglio : public ComandiTest {
protected:
    void SetUp() override
    {
        const QByteArray cartella = qgetenv("QV_FIGLIO_CARTELLA");
        ASSERT_FALSE(cartella.isEmpty());
        qputenv("QUORVANTEL_HOME", cartella);
        // As from a shell: the limit set before the program starts, the signal at its
        // default action (an ignored signal would come through the exec from the parent,
        // whose windows went through a start-up of their own).
        struct rlimit limite {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
        limite.rlim_cur = qgetenv("QV_FIGLIO_LIMITE").toULongLong();
        ASSERT_GT(limite.rlim_cur, 0u);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        std::signal(SIGXFSZ, SIG_DFL);
        // The start-up is the test's own.
        AmbientePrincipale::SetUp();
    }
    static void comando(const char* nome)
    {
        std::printf("COMANDO %s\n", nome);
        std::fflush(stdout);
    }
    static void riporta(const ui::Copione& c)
    {
        for (QString t : c.messaggi()) std::printf("MOSTRATO %s\n", qPrintable(t.replace(u'\n', QStringLiteral("\\n"))));
        std::fflush(stdout);
    }
};

TEST_F(LimiteDimensioneFileFiglio, DISABLED_Scrivi)
{
    const QByteArray passo = qgetenv("QV_FIGLIO_PASSO");
    comando("avvio");
    w = &avvia();
    if (passo == "archivio") {
        const Currency prima = sistema.CostoColonna;
        ui::Copione c;
        c.modale([](QWidget& f) {
            auto* f11 = qobject_cast<Form11*>(&f);
            ASSERT_NE(f11, nullptr);
            f11->Text1->setText(QStringLiteral("2"));
            ui::Copione messaggio;
            messaggio.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f11->axButton1, Qt::LeftButton);
            riporta(messaggio);
        });
        comando("Informazioni");
        voce("Informazioni")->trigger();
        EXPECT_EQ(sistema.CostoColonna, prima);
    } else if (passo == "sistema") {
        scegli(1, 16);
        sviluppa();
        ASSERT_EQ(sistema.NumCondizionate, 4368);
        ASSERT_FALSE(sistema.SistemaSalvato);
        ui::Copione c;
        c.scegliFile(qEnvironmentVariable("QV_FIGLIO_VECCHIO")).rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
        for (const char* nome : {"SalvaConNome", "Salva"}) {
            comando(nome);
            voce(nome)->trigger();
        }
        riporta(c);
        // The development still in memory, still to be saved.
        EXPECT_EQ(sistema.NumCondizionate, 4368);
        EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 4368);
        EXPECT_FALSE(sistema.SistemaSalvato);
    } else {
        FAIL() << "QV_FIGLIO_PASSO: " << passo.constData();
    }
}

struct CasoLimite {
    const char* nome;
    const char* passo;  // QV_FIGLIO_PASSO
    qint64 limite;
    const char* motivo;  // what follows "Si è verificato l'errore seguente: " ("%1": the file)
    int messaggi;        // how many times it is shown
    bool archivioIntatto;  // no write reaches the archive (else the start-up's does)
};

void PrintTo(const CasoLimite& c, std::ostream* os) { *os << c.nome; }

class LimiteDimensioneFile : public ComandiTest, public ::testing::WithParamInterface<CasoLimite> {
protected:
    struct Figlio : EsitoFiglio {
        QStringList mostrati;
    };
    Figlio figlio(QProcessEnvironment ambiente)
    {
        ambiente.insert(QStringLiteral("QV_FIGLIO_CARTELLA"), cartella());
        Figlio esito;
        static_cast<EsitoFiglio&>(esito) =
            eseguiFiglio(QStringLiteral("LimiteDimensioneFileFiglio.DISABLED_Scrivi"), ambiente);
        for (const QByteArray& riga : esito.uscita.split('\n'))
            if (riga.startsWith("MOSTRATO ")) esito.mostrati << QString::fromUtf8(riga.mid(9));
        return esito;
    }
};

}  // namespace

TEST_P(LimiteDimensioneFile, ScritturaRifiutataSenzaUscire)
{
    const CasoLimite& k = GetParam();
    // The earlier file: a small system, saved with no limit.
    scegli(1, 6);
    sviluppa();
    const QString vecchio = cartella() + QStringLiteral("/s.qvt");
    {
        ui::Copione c;
        c.scegliFile(vecchio);
        voce("SalvaConNome")->trigger();
        ASSERT_TRUE(c.messaggi().isEmpty());
    }
    const QByteArray primo = contenutoFile(vecchio);
    ASSERT_GT(primo.size(), 0);
    const Currency costo = leggiCostoColonna();
    const QByteArray archivio = contenutoFile(percorsoArchivio());
    const QStringList cartellaPrima = QDir(cartella()).entryList(QDir::Files | QDir::Hidden);

    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("QV_FIGLIO_PASSO"), QString::fromLatin1(k.passo));
    ambiente.insert(QStringLiteral("QV_FIGLIO_LIMITE"), QString::number(k.limite));
    ambiente.insert(QStringLiteral("QV_FIGLIO_VECCHIO"), vecchio);
    const Figlio f = figlio(ambiente);

    // The program lived on, and said why the write failed.
    ASSERT_FALSE(f.fine == QProcess::CrashExit && f.codice == SIGXFSZ)
        << "ended by SIGXFSZ; its output:\n" << f.uscita.toStdString();
    ASSERT_EQ(f.fine, QProcess::NormalExit) << f.uscita.toStdString();
    EXPECT_EQ(f.codice, 0) << f.uscita.toStdString();
    QString testo = QStringLiteral("Si è verificato l'errore seguente: ") + QString::fromUtf8(k.motivo);
    if (testo.contains(QStringLiteral("%1"))) testo = testo.arg(vecchio);
    EXPECT_EQ(f.mostrati.join(u'\n').toStdString(), QStringList(k.messaggi, testo).join(u'\n').toStdString())
        << f.uscita.toStdString();
    // Every file as it was: the earlier system, the archive (no journal left beside it).
    EXPECT_EQ(contenutoFile(vecchio), primo);
    if (k.archivioIntatto) {
        EXPECT_EQ(contenutoFile(percorsoArchivio()), archivio);
    }
    EXPECT_EQ(QDir(cartella()).entryList(QDir::Files | QDir::Hidden), cartellaPrima);
    EXPECT_EQ(leggiCostoColonna(), costo);
}

// "archivio": a limit below what a write to the archive needs for its rollback journal
// (the start-up's own, emptying the share rows, fails without a word); "sistema": a
// limit above the archive's size and below the file of 4368 columns, which both
// "Salva con nome" and "Salva" refuse.
INSTANTIATE_TEST_SUITE_P(
    Tabella, LimiteDimensioneFile,
    ::testing::Values(CasoLimite{"CostoNellArchivio", "archivio", 4096, "File troppo grande.", 1, true},
                      CasoLimite{"SalvaConNomeESalva", "sistema", 64 * 1024,
                                 "impossibile scrivere il file %1 (File troppo grande)", 2, false}),
    [](const auto& info) { return std::string(info.param.nome); });
