// Start-up: the state of the system and of the main window after the load, and the
// failure road when the archive or its price record is missing.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <string>
#include <utility>

#include "ambiente.h"
#include "common/form2.h"
#include "common/form5.h"
#include "common/form17.h"
#include "mainwindow/frmsplash.h"
#include "mainwindow/modello_colonne.h"
#include "support/testo_intero.h"
#include "testi_prezzo.h"

namespace {

class Avvio : public AmbientePrincipale {
protected:
    // Ends a run started with avvia() as the program would, system and archive closed,
    // so that the next avvia() starts afresh.
    static void chiudi()
    {
        delete FinestraPrincipale();
        Forms::unloadAll();
        chiudiArchivio();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sistema.inizializza();
    }
};

}  // namespace

TEST_F(Avvio, StatoDopoIlCaricamento)
{
    // What an earlier run might have left: a share row, a price, a dirty system.
    apriArchivio();
    esegui("INSERT INTO quotesistema (nominativo) VALUES (?)", {QStringLiteral("Rossi")});
    scriviCostoColonna(Currency::daDecimillesimi(15000));
    chiudiArchivio();
    sistema.NumCondizionate = 9;
    sistema.CondizioneAttiva[3] = true;
    sistema.TipoRiduzione = "N-1 (4 punti), al 100%";
    sistema.SistemaSalvato = false;
    sistema.NumeriPronostico.ridimensiona(2);

    frmOwnMnu& w = avvia();

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Quorvantel - sistema senza nome");
    EXPECT_EQ(w.testoPannello(1), "colonne Integrali:  0");
    EXPECT_EQ(w.testoPannello(2), "Condizionate:  0");
    EXPECT_EQ(w.testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(w.testoPannello(4), "Costo Sistema (€):  0");
    EXPECT_EQ(w.findChild<QLabel*>("lblNumeri")->text(), "0");
    EXPECT_EQ(w.findChild<QLabel*>("ListaCol")->text(), "0");
    EXPECT_EQ(w.findChild<QTableView*>("MSFlexGrid1")->model()->rowCount(), 0);
    EXPECT_EQ(w.findChild<QLabel*>("lblVersion")->text(), VersioneApplicazione());

    EXPECT_EQ(sistema.CostoColonna, Currency::daDecimillesimi(15000));
    EXPECT_EQ(sistema.NumeriPronostico.ub(), 0);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 0);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(sistema.CondNumeriFissi.ub(), 0);
    for (bool f : sistema.CondizioneAttiva) EXPECT_FALSE(f);
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.SviluppoNonAggiornato);
    EXPECT_FALSE(sistema.Interrompi);

    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema").toInt(), 0);
    EXPECT_TRUE(archivioAperto());
    EXPECT_FALSE(Forms::loaded<frmSplash>());
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_TRUE(fine.empty());

    // The controls other subsystems find by name.
    for (int i = 0; i < 55; ++i) {
        auto* b = w.findChild<QPushButton*>(QStringLiteral("chkPron_%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->text(), QString::number(i + 1));
        EXPECT_TRUE(b->isCheckable());
        EXPECT_FALSE(b->isChecked());
    }
    const char* bottoni[8] = {"SVILUPPO", "CONDIZIONI", "RIDUZIONE", "VISUALIZZA",
                              "STAMPA", "SPOGLIO", "Aggiungi colonna", "Elimina colonne"};
    for (int k = 1; k <= 8; ++k) {
        auto* b = w.findChild<QPushButton*>(QStringLiteral("axButton%1").arg(k));
        ASSERT_NE(b, nullptr) << k;
        EXPECT_EQ(b->text(), bottoni[k - 1]);
    }
    EXPECT_NE(w.findChild<QWidget*>("StatusBar1"), nullptr);
    EXPECT_NE(w.findChild<QWidget*>("txtNoFocus"), nullptr);
    const char* menu[7][2] = {{"MenuFile", "&File"}, {"Calcola", "&Calcola"}, {"Condizioni", "&Condizioni"},
                              {"Riduzione", "&Riduzione"}, {"Visualizza", "&Visualizza"},
                              {"Archivio", "&Archivio"}, {"Aiuto", "&?"}};
    for (const auto& m : menu) {
        auto* q = w.findChild<QMenu*>(m[0]);
        ASSERT_NE(q, nullptr) << m[0];
        EXPECT_EQ(q->title(), m[1]);
        EXPECT_TRUE(q->menuAction()->isEnabled());
    }
    ASSERT_NE(w.findChild<QAction*>("Esci"), nullptr);
    EXPECT_EQ(w.findChild<QAction*>("Esci")->text(), "&Esci");
    ASSERT_NE(w.findChild<QAction*>("Sviluppo"), nullptr);
    EXPECT_EQ(w.findChild<QAction*>("Sviluppo")->text(), "&Sviluppo sistema condizionato");
}

TEST_F(Avvio, LoSplashMostraLaVersione)
{
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(VersioneApplicazione()).hasMatch())
        << VersioneApplicazione().toStdString();
    EXPECT_EQ(Forms::get<frmSplash>().Label1->text(), VersioneApplicazione());
}

TEST_F(Avvio, CostoSenzaRecord)
{
    apriArchivio();
    esegui("DELETE FROM costo");
    chiudiArchivio();

    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EXPECT_NE(Avvia(OpzioniAvvio{0}), 0);

    ASSERT_EQ(copione.mostrati().size(), 1u);
    const ui::Mostrato& m = copione.mostrati()[0];
    EXPECT_TRUE(m.testo.startsWith("Si è verificato l'errore seguente: ")) << m.testo.toStdString();
    EXPECT_TRUE(m.testo.endsWith(" Se l'errore non è risolvibile contattare il fornitore del programma."));
    EXPECT_GT(m.testo.size(), QStringLiteral("Si è verificato l'errore seguente:  Se l'errore non è risolvibile "
                                             "contattare il fornitore del programma.").size());
    EXPECT_EQ(m.titolo, "Quorvantel");
    EXPECT_EQ(m.icona, ui::Icona::Nessuna);
    EXPECT_EQ(m.pulsanti, ui::Pulsanti::Ok);

    EXPECT_EQ(FinestraPrincipale(), nullptr);
    EXPECT_FALSE(Forms::loaded<frmSplash>());
    EXPECT_FALSE(archivioAperto());
}

// A stored price whose cost for the whole development of the 55 numbers does not fit
// the currency (an archive written by hand or by an earlier version): the program says
// so at start and uses the price 1, writing nothing back; a system file opens and the
// development runs at that price; the next start says it again.
TEST_F(Avvio, UnPrezzoMemoratoTroppoGrandeNonSiUsa)
{
    const QString file = cartella() + QStringLiteral("/sette.qvt");
    {
        // A run at the price 1 saves a system of 7 numbers, 21 columns.
        frmOwnMnu& w = avvia();
        for (int n = 1; n <= 7; ++n) w.selezionaNumero(n, true);
        ui::Copione c;
        c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
        c.scegliFile(file);
        QTest::mouseClick(w.axButton[1], Qt::LeftButton);  // SVILUPPO
        w.findChild<QAction*>("SalvaConNome")->trigger();
        ASSERT_TRUE(QFileInfo::exists(file));
    }
    chiudi();
    const Currency memorizzato = Currency::daIntero(900000000000000);
    apriArchivio();
    scriviCostoColonna(memorizzato);
    chiudiArchivio();

    const QString avviso = QString::fromUtf8(
        "Il costo di una colonna memorizzato nell'archivio (900.000.000.000.000,00\u00A0€) non può essere usato.\n"
        "Il costo dello sviluppo completo dei 55 numeri (3.478.761 colonne) supererebbe l'importo massimo che il "
        "programma può calcolare: il costo di una colonna deve essere compreso tra 0 e "
        "265.133.823,1299\u00A0€.\n"
        "Viene usato il costo di 1\u00A0€: per cambiarlo utilizzare la voce 'Informazioni sistema' del menù "
        "'Visualizza'.");
    for (int giro = 1; giro <= 2; ++giro) {
        SCOPED_TRACE(giro);
        std::vector<ui::Mostrato> mostrati;
        frmOwnMnu* finestra = nullptr;
        {
            ui::Copione c;
            c.rispondi(ui::Risposta::Ok);
            finestra = &avvia();
            mostrati = c.mostrati();
        }
        frmOwnMnu& w = *finestra;
        EXPECT_EQ(mostrati.size(), 1u);
        if (!mostrati.empty()) {
            EXPECT_EQ(mostrati[0].testo.toStdString(), avviso.toStdString());
            EXPECT_EQ(mostrati[0].titolo, "Attenzione");
            EXPECT_EQ(mostrati[0].icona, ui::Icona::Esclamazione);
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(sistema.CostoColonna, Currency::daIntero(1));
        EXPECT_EQ(w.testoPannello(4), "Costo Sistema (€):  0");

        ui::Copione c;
        // Apri: the system costs its 21 columns at the price 1.
        c.scegliFile(file);
        w.findChild<QAction*>("Apri")->trigger();
        EXPECT_EQ(sistema.NumCondizionate, 21);
        EXPECT_EQ(w.testoPannello(4), "Costo Sistema (€): 21,00");
        // SVILUPPO of 12 numbers.
        for (int n = 8; n <= 12; ++n) w.selezionaNumero(n, true);
        c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
        QTest::mouseClick(w.axButton[1], Qt::LeftButton);
        EXPECT_EQ(sistema.NumCondizionate, 792);
        EXPECT_EQ(w.testoPannello(4), "Costo Sistema (€): 792,00");
        EXPECT_TRUE(c.messaggi().isEmpty());
        // Nothing written back.
        EXPECT_EQ(leggiCostoColonna(), memorizzato);
        sistema.SistemaSalvato = true;
        chiudi();
    }
}

// The stored prices at the ends of the range 0..PrezzoMassimo: both ends are used as
// stored, without a message; one ten-thousandth beyond either is not, nor is any price
// below zero, and the archive keeps it. The notice gives the reason (the whole
// development's cost, or a price below zero) and the range, each amount with its "€"
// on the same line of the box.
TEST_F(Avvio, UnPrezzoMemoratoAiLimitiDellIntervallo)
{
    const int64_t massimo = PrezzoMassimo.decimillesimi();
    const char* oltre = PrezzoOltreIlMassimo;
    const char* negativo = PrezzoNegativo;
    struct Caso {
        int64_t decimillesimi;
        const char* mostrato;  // the stored amount in the notice; nullptr: used without one
        const char* motivo;
    };
    const Caso casi[] = {
        {massimo, nullptr, nullptr},
        {0, nullptr, nullptr},
        {15000, nullptr, nullptr},
        {massimo + 1, "265.133.823,13", oltre},
        {-1, "-0,0001", negativo},
        {-50000, "-5,00", negativo},
        {-massimo, "-265.133.823,1299", negativo},
        {-massimo - 1, "-265.133.823,13", negativo},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.decimillesimi);
        const bool usato = !k.mostrato;
        const Currency memorizzato = Currency::daDecimillesimi(k.decimillesimi);
        apriArchivio();
        scriviCostoColonna(memorizzato);
        chiudiArchivio();
        {
            std::string aCapo;  // where the box shown parts an amount from its "€"
            ui::Copione c;
            if (!usato)
                c.rispondi(ui::Risposta::Ok, [&aCapo](QWidget& box) {
                    const QLabel* testo = etichettaDelMessaggio(box);
                    ASSERT_NE(testo, nullptr);
                    aCapo = euroACapo(*testo).toStdString();
                });
            frmOwnMnu& w = avvia();
            EXPECT_EQ(c.mostrati().size(), usato ? 0u : 1u);
            if (!usato) {
                EXPECT_EQ(c.messaggi().join(u'|').toStdString(),
                          std::string("Il costo di una colonna memorizzato nell'archivio (") + k.mostrato +
                              "\u00A0€) non può essere usato.\n" + k.motivo +
                              "\nViene usato il costo di 1\u00A0€: per cambiarlo utilizzare la voce 'Informazioni "
                              "sistema' del menù 'Visualizza'.");
                EXPECT_EQ(aCapo, "");
            }
            EXPECT_EQ(sistema.CostoColonna, usato ? memorizzato : Currency::daIntero(1));
            EXPECT_EQ(w.testoPannello(4), "Costo Sistema (€):  0");
        }
        EXPECT_EQ(leggiCostoColonna(), memorizzato);
        chiudi();
    }
}

// A price table made by hand, whose field holds no whole number of ten-thousandths (a
// text, no value, a real beyond the 64-bit range or with a fraction, a number below
// zero): at start the notice names what the archive holds and the price 1 stands in,
// the archive kept as it was; a number below zero is named as such. A whole number
// stored as a real is a price like any other.
TEST_F(Avvio, UnPrezzoMemoratoCheNonEUnNumero)
{
    const char* coda =
        "\nViene usato il costo di 1\u00A0€: per cambiarlo utilizzare la voce 'Informazioni sistema' del menù "
        "'Visualizza'.";
    const char* oltre = PrezzoOltreIlMassimo;
    const char* negativo = PrezzoNegativo;
    struct Caso {
        QVariant valore;        // bound into costocol as it is
        const char* tipo;       // typeof() of what is stored
        const char* mostrato;   // the figure in the notice; nullptr: used without a notice
        int64_t usato;          // the price in memory, ten-thousandths
        const char* motivo;     // the notice's reason
    };
    const Caso casi[] = {
        {QStringLiteral("abc"), "text", "(abc)", 10000, oltre},
        {QStringLiteral("15000"), "text", "(15000)", 10000, oltre},
        {QVariant(), "null", "(nessun valore)", 10000, oltre},
        {1e30, "real", "(100.000.000.000.000.000.000.000.000,00\u00A0€)", 10000, oltre},
        {-1e30, "real", "(-100.000.000.000.000.000.000.000.000,00\u00A0€)", 10000, negativo},
        {15000.5, "real", "(1,50005\u00A0€)", 10000, oltre},
        {-0.5, "real", "(-0,00005\u00A0€)", 10000, negativo},
        {qlonglong{-50000}, "integer", "(-5,00\u00A0€)", 10000, negativo},
        {QByteArray("\x00\xff", 2), "blob", "(dati non leggibili)", 10000, oltre},
        {25000.0, "real", nullptr, 25000, nullptr},
        {qlonglong{25000}, "integer", nullptr, 25000, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore.toString().toStdString() + " " + c.tipo);
        // The table as a hand-made archive may hold it: no type, no check.
        apriArchivio();
        esegui("DROP TABLE costo");
        esegui("CREATE TABLE costo (costocol)");
        esegui("INSERT INTO costo (costocol) VALUES (?)", {c.valore});
        ASSERT_EQ(valoreSingolo("SELECT typeof(costocol) FROM costo").toString(), QString::fromLatin1(c.tipo));
        const QString prima = valoreSingolo("SELECT quote(costocol) FROM costo").toString();
        chiudiArchivio();
        {
            ui::Copione k;
            if (c.mostrato) k.rispondi(ui::Risposta::Ok);
            frmOwnMnu& w = avvia();
            if (c.mostrato) {
                EXPECT_EQ(k.messaggi().join(u'|').toStdString(),
                          std::string("Il costo di una colonna memorizzato nell'archivio ") + c.mostrato +
                              " non può essere usato.\n" + c.motivo + coda);
                if (!k.mostrati().empty()) {
                    EXPECT_EQ(k.mostrati()[0].icona, ui::Icona::Esclamazione);
                }
            } else {
                EXPECT_TRUE(k.messaggi().isEmpty());
            }
            EXPECT_EQ(sistema.CostoColonna, Currency::daDecimillesimi(c.usato));
            EXPECT_EQ(w.testoPannello(4), "Costo Sistema (€):  0");
            EXPECT_TRUE(w.isVisible());
        }
        EXPECT_EQ(valoreSingolo("SELECT quote(costocol) FROM costo").toString(), prima);
        chiudi();
    }
}

// An archive whose table of the price is damaged: the start-up failure says so in
// Italian, between the message's fixed parts.
TEST_F(Avvio, ArchivioDanneggiatoDescrittoInItaliano)
{
    apriArchivio();
    const qint64 pagina = valoreSingolo("PRAGMA page_size").toLongLong();
    const qint64 radice = valoreSingolo("SELECT rootpage FROM sqlite_master WHERE name = 'costo'").toLongLong();
    chiudiArchivio();
    {
        QFile f(percorsoArchivio());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((radice - 1) * pagina));
        ASSERT_EQ(f.write(QByteArray(static_cast<qsizetype>(pagina), '\xff')), pagina);
    }

    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EXPECT_NE(Avvia(OpzioniAvvio{0}), 0);

    EXPECT_EQ(copione.messaggi(), QStringList{QStringLiteral("Si è verificato l'errore seguente: Il file dell'archivio è "
                                                             "danneggiato. Se l'errore non è risolvibile contattare il "
                                                             "fornitore del programma.")});
    EXPECT_EQ(FinestraPrincipale(), nullptr);
    EXPECT_FALSE(archivioAperto());
}

TEST_F(Avvio, ArchivioMancanteNonVieneCreato)
{
    QFile::remove(percorsoArchivio());

    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EXPECT_NE(Avvia(OpzioniAvvio{0}), 0);

    ASSERT_EQ(copione.messaggi().size(), 1);
    EXPECT_TRUE(copione.messaggi()[0].startsWith("Si è verificato l'errore seguente: "));
    EXPECT_FALSE(QFileInfo::exists(percorsoArchivio()));
    EXPECT_EQ(FinestraPrincipale(), nullptr);
}

TEST(ModelloColonne, TestoDellaRiga)
{
    const int16_t c[5] = {3, 7, 12, 25, 40};
    EXPECT_EQ(ModelloColonne::testoRiga(c, 5), " 3  7  12 25 40");
    const int16_t m[6] = {1, 0, 10, 0, 0, 55};
    EXPECT_EQ(ModelloColonne::testoRiga(m, 6), " 1  10 55");
}
