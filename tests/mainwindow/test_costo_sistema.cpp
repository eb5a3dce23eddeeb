// One system, one cost: a merged system whose rows are deleted from the column list, or
// which gets a column by hand, is played by the columns its rows stand for; a reduction
// stopped or ended by an error leaves the system playing what is left; a column added by
// hand is priced whatever the panels read; and every money figure of the program says
// so: the status bar, the share window and its report (header and box), the listing's
// header, the spoglio's amount spent and the system information window's OK.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "checking/form18.h"
#include "checking/form6.h"
#include "common/archivio.h"
#include "common/form2.h"
#include "common/form5.h"
#include "common/principale.h"
#include "conditions/form3.h"
#include "mainwindow/comandi.h"
#include "mainwindow/form11.h"
#include "mainwindow/form7.h"
#include "printing/anteprima_registro.h"
#include "printing/form21.h"
#include "printing/printer_port.h"
#include "reductions/form19.h"
#include "reductions/form26.h"
#include "reductions/form28.h"
#include "reductions/motore_riduzioni.h"
#include "shares/form23.h"
#include "shares/stampa_quote.h"
#include "supporto_comandi_file.h"
#include "support/testo_intero.h"

namespace {

// Every money figure of the system in memory, as the user meets it.
struct Figure {
    QString barra;            // status bar panel 4
    QString quota;            // share window, "Costo di una quota" for one share
    QString reportTestata;    // share report, the header's cost line
    QString reportQuota;      // share report, the box's "Costo di una quota: "
    QString tabulato;         // the listing's header cost line
    QString spesa;            // spoglio "Salva esito": the amount spent
    bool operator==(const Figure&) const = default;
};

void PrintTo(const Figure& f, std::ostream* os)
{
    *os << "barra " << f.barra.toStdString() << ", quota " << f.quota.toStdString() << ", report "
        << f.reportTestata.toStdString() << " / " << f.reportQuota.toStdString() << ", tabulato "
        << f.tabulato.toStdString() << ", spesa " << f.spesa.toStdString();
}

const QString Costo = QStringLiteral("Costo Sistema (€): ");
const QString NessunaQuota = QStringLiteral("(nessuna quota)");

// The text a recorded PrintOut at (x, y) wrote, the first one whose text begins so.
QString scritto(const AnteprimaRegistro& r, const QString& inizio)
{
    for (const QString& c : r.chiamate()) {
        if (!c.startsWith(QStringLiteral("PrintOut("))) continue;
        const QString t = c.mid(c.indexOf(u'"') + 1).chopped(2);
        if (t.startsWith(inizio)) return t.mid(inizio.size());
    }
    return QStringLiteral("(nessuna riga)");
}

class UnCosto : public FinestraConSistema {
protected:
    void SetUp() override
    {
        FinestraConSistema::SetUp();
        sistema.CostoColonna = Currency::daIntero(1);
    }

    void tasto(const char* chiave) { w->comandi->Toolbar1_ButtonClick(QString::fromLatin1(chiave)); }

    // The spoglio's "Salva esito" from an empty record, each message answered with OK:
    // the messages shown.
    static QStringList salvaEsito()
    {
        scriviVincite({});
        Form6& s = Forms::get<Form6>();
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(s.axButton3, Qt::LeftButton);
        Forms::unload<Form6>();
        return c.messaggi();
    }
    QAction* voce(const char* nome) { return w->findChild<QAction*>(QString::fromLatin1(nome)); }

    // Numbers 5 10 15 20 26 31, SVILUPPO, "Aggiungi colonna" 1 2 3 4 5, Accorpa: the
    // six columns of the forecast make one row, the column added by hand another.
    void sistemaAccorpato()
    {
        spunta({5, 10, 15, 20, 26, 31});
        {
            ui::Copione c;
            c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
            w->AvviaSviluppo();
        }
        ASSERT_EQ(sistema.NumCondizionate, 6);
        aggiungiColonna({"1", "2", "3", "4", "5"});
        ASSERT_EQ(sistema.NumCondizionate, 7);
        {
            ui::Copione c;
            c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
            tasto("accorpa");
        }
        ASSERT_EQ(sistema.ColonneAccorpate.colonne(), 2);
        ASSERT_EQ(w->testoPannello(3), "Accorpate:  2");
    }

    // "Aggiungi colonna" to the conditioned columns (or, with `ridotte`, to the reduced
    // ones), typed and confirmed with OK.
    void aggiungiColonna(const std::array<QString, 5>& testi, bool ridotte = false)
    {
        ui::Copione c;
        c.modale([=](QWidget& f) {
            auto& f7 = static_cast<Form7&>(f);
            for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[i], testi[i]);
            ASSERT_TRUE(f7.Option1->isChecked());
            if (ridotte) QTest::mouseClick(f7.Option2, Qt::LeftButton);
            ASSERT_EQ(f7.Option2->isChecked(), ridotte);
            QTest::mouseClick(f7.axButton1, Qt::LeftButton);
        });
        QTest::mouseClick(w->axButton[7], Qt::LeftButton);
        EXPECT_TRUE(c.messaggi().isEmpty());
        EXPECT_FALSE(Forms::loaded<Form7>());
    }

    // The six figures. `conQuote` false: the system plays no column, and the share
    // window refuses to open ("Bisogna prima sviluppare un sistema."): its three
    // figures read NessunaQuota.
    Figure figure(bool conQuote = true)
    {
        PortaTemporanea porta(std::make_shared<PortaImmagini>(100));
        Figure f;
        f.barra = w->testoPannello(4).startsWith(Costo) ? w->testoPannello(4).mid(Costo.size()) : w->testoPannello(4);

        // The share window, one share, and its report.
        if (!conQuote) {
            ui::Copione c;
            c.rispondi(ui::Risposta::Ok);
            voce("DividiQuote")->trigger();
            EXPECT_EQ(c.messaggi(), QStringList{"Bisogna prima sviluppare un sistema."});
            EXPECT_FALSE(Forms::loaded<Form23>());
            f.quota = f.reportTestata = f.reportQuota = NessunaQuota;
        } else {
            ui::Copione c;
            c.modale([&f](QWidget& finestra) {
                auto& q = *qobject_cast<Form23*>(&finestra);
                EXPECT_EQ(q.Text1->text(), "1");
                f.quota = q.lblCostoQuota->text();
                AnteprimaRegistro r;
                EXPECT_TRUE(StampaQuote(r, q));
                f.reportTestata = scritto(r, Costo);
                f.reportQuota = scritto(r, QStringLiteral("Costo di una quota: "));
                QTest::mouseClick(q.axButton5, Qt::LeftButton);
            });
            voce("DividiQuote")->trigger();
            EXPECT_TRUE(c.messaggi().isEmpty());
        }
        // The listing.
        {
            AnteprimaRegistro r;
            Forms::get<Form21>().GeneraTabulato(&r);
            f.tabulato = scritto(r, Costo);
            Forms::unload<Form21>();
        }
        // The spoglio's "Salva esito", from an empty record.
        {
            EXPECT_EQ(salvaEsito(), QStringList{"Salvataggio eseguito con successo."});
            f.spesa = formattaQ(leggiVincite().sommaspesa, "##,##0.00");
        }
        return f;
    }

    static Figure tutte(const char* cifra)
    {
        const QString c = QString::fromLatin1(cifra);
        return {c, c, c, c, c, c};
    }

    // The figures of `n` columns at the price of 1: "n,00" everywhere; for no column the
    // status bar and the listing show the zero text, there is no share, nothing spent.
    static Figure colonne(int64_t n)
    {
        if (n > 0) {
            const QString c = formattaQ(Currency::daIntero(n), "##,##0.00");
            return {c, c, c, c, c, c};
        }
        return {QStringLiteral(" 0"), NessunaQuota, NessunaQuota, NessunaQuota, QStringLiteral(" 0"),
                QStringLiteral("0,00")};
    }

    // Visualizza > Informazioni sistema, OK with the price as it is or, given `prezzo`,
    // with that price typed over it; taken without a message.
    void okInformazioni(const QString& prezzo = {})
    {
        ui::Copione c;
        c.modale([&prezzo](QWidget& f) {
            auto& f11 = static_cast<Form11&>(f);
            if (!prezzo.isEmpty()) {
                f11.Text1->selectAll();
                QTest::keyClicks(f11.Text1, prezzo);
            }
            QTest::mouseClick(f11.axButton1, Qt::LeftButton);
        });
        voce("Informazioni")->trigger();
        EXPECT_TRUE(c.messaggi().isEmpty());
    }

    // The 55 numbers developed with "SVILUPPO" and the largest price typed in the system
    // information window: the largest cost the program can make.
    void sviluppoCompletoAlPrezzoMassimo()
    {
        for (int n = 1; n <= 55; ++n) w->selezionaNumero(n, true);
        {
            ui::Copione c;
            c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
            QTest::mouseClick(w->axButton[1], Qt::LeftButton);  // SVILUPPO
        }
        ASSERT_EQ(sistema.NumCondizionate, 3478761);
        okInformazioni(QStringLiteral("265133823,1299"));
    }

    // The rows of the list as text.
    QStringList righeLista()
    {
        QStringList r;
        for (int i = 0; i < modello().rowCount(); ++i) r << testoRiga(i).trimmed();
        return r;
    }
};

}  // namespace

// Deleting the merged row "1 2 3 4 5" leaves the row of the six forecast numbers: the
// system plays its six columns, and every figure is 6,00.
TEST_F(UnCosto, EliminareUnaRigaAccorpataLasciaLeColonneDelleRigheRimaste)
{
    sistemaAccorpato();
    EXPECT_EQ(figure(), tutte("7,00"));

    QTest::mouseClick(w->axButton[4], Qt::LeftButton);  // VISUALIZZA
    ASSERT_EQ(righeLista(), (QStringList{"5  10 15 20 26 31", "1  2  3  4  5"}));
    clicRighe(1);
    QTest::mouseClick(w->axButton[8], Qt::LeftButton);  // Elimina colonne
    ASSERT_EQ(righeLista(), QStringList{"5  10 15 20 26 31"});

    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 1);
    EXPECT_EQ(sistema.NumCondizionate, 6);
    for (int32_t c = 1; c <= 6; ++c)
        EXPECT_NE(sistema.ColonneCondizionate(1, c), 1) << "la colonna 1 2 3 4 5 è rimasta";
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  6");
    EXPECT_EQ(w->testoPannello(3), "Accorpate:  1");
    EXPECT_EQ(figure(), tutte("6,00"));
    okInformazioni();
    EXPECT_EQ(figure(), tutte("6,00"));

    // Disaccorpa lists the six columns the row stood for, at the same cost.
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        voce("Disaccorpa")->trigger();
    }
    QTest::mouseClick(w->axButton[4], Qt::LeftButton);
    EXPECT_EQ(modello().rowCount(), 6);
    EXPECT_EQ(figure(), tutte("6,00"));
}

// Deleting every merged row leaves no column to play.
TEST_F(UnCosto, EliminareOgniRigaAccorpataLasciaIlSistemaSenzaColonne)
{
    sistemaAccorpato();
    QTest::mouseClick(w->axButton[4], Qt::LeftButton);
    clicRighe(0, 1);
    QTest::mouseClick(w->axButton[8], Qt::LeftButton);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  0");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    // The deletion prices the count it leaves, 0, as every deletion from the list does;
    // the reports print the cost of a system with no column.
    EXPECT_EQ(w->testoPannello(4), Costo + "0,00");
    Figure attese = colonne(0);
    attese.barra = QStringLiteral("0,00");
    EXPECT_EQ(figure(false), attese);
}

// A column added by hand to a merged system becomes a merged row of its own: the system
// stays merged, the list and the slips play it, and every figure counts it.
TEST_F(UnCosto, UnaColonnaAggiuntaAUnSistemaAccorpatoDiventaUnaRigaAccorpata)
{
    sistemaAccorpato();
    QTest::mouseClick(w->axButton[4], Qt::LeftButton);  // the list shows the merged rows
    aggiungiColonna({"44", "40", "41", "42", "43"});

    ASSERT_EQ(sistema.ColonneAccorpate.colonne(), 3);
    EXPECT_EQ(sistema.ColonneAccorpate(1, 3), 40);
    EXPECT_EQ(sistema.ColonneAccorpate(5, 3), 44);
    EXPECT_EQ(sistema.ColonneAccorpate(6, 3), 0);
    EXPECT_EQ(sistema.NumCondizionate, 8);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  8");
    EXPECT_EQ(w->testoPannello(3), "Accorpate:  3");
    EXPECT_EQ(righeLista(), (QStringList{"5  10 15 20 26 31", "1  2  3  4  5", "40 41 42 43 44"}));
    EXPECT_EQ(w->ListaCol->text(), "3");
    CalcolaNumeroSchede(sistema);
    EXPECT_EQ(sistema.NumeroSchede, 1);
    EXPECT_EQ(figure(), tutte("8,00"));
    // OK in the system information window, changing nothing, changes no figure.
    okInformazioni();
    EXPECT_EQ(figure(), tutte("8,00"));
}

// A system file whose merged rows and conditioned columns disagree (as one saved after
// a deletion of merged rows by an earlier version) opens with the rows as they stand:
// the conditioned columns become the columns the rows stand for, panels and figures
// following them.
TEST_F(UnCosto, UnFileConRigheECondizionateDiscordiSiApreConLeRighe)
{
    sistemaAccorpato();
    // The state the earlier deletion left: the row "1 2 3 4 5" gone, its column kept.
    sistema.ColonneAccorpate.ridimensiona(1);
    w->scriviPannello(3, "Accorpate:  1");
    w->scriviPannello(4, Costo + "1,00");
    sistema.SistemaSalvato = true;  // Apri asks nothing
    const QString file = percorso("discorde.qvt");
    {
        ui::Copione c;
        c.scegliFile(file);
        voce("SalvaConNome")->trigger();
    }
    ASSERT_FALSE(contenuto(file).isEmpty());
    sistema.SistemaSalvato = true;
    {
        ui::Copione c;
        c.scegliFile(file);
        voce("Apri")->trigger();
        EXPECT_TRUE(c.messaggi().isEmpty());
    }
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 1);
    EXPECT_EQ(sistema.NumCondizionate, 6);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  6");
    EXPECT_EQ(w->testoPannello(3), "Accorpate:  1");
    EXPECT_EQ(figure(), tutte("6,00"));

    // A file that agrees opens as it was saved, panels verbatim.
    w->scriviPannello(4, Costo + "6,00");
    const QString buono = percorso("concorde.qvt");
    {
        ui::Copione c;
        c.scegliFile(buono);
        voce("SalvaConNome")->trigger();
    }
    const InsiemeColonne condizionate = sistema.ColonneCondizionate;
    {
        ui::Copione c;
        c.scegliFile(buono);
        voce("Apri")->trigger();
    }
    EXPECT_TRUE(sistema.ColonneCondizionate == condizionate);
    EXPECT_EQ(w->testoPannello(4), Costo + "6,00");
}

// The price of a column changed since the file was saved: the opened system is priced
// at today's price on the status bar and the listing too, as the share window and the
// spoglio price it; a file opened at the price it was saved with keeps its text.
TEST_F(UnCosto, UnFileApertoDopoUnCambioDiPrezzoCostaAlPrezzoDiOggi)
{
    sistemaAccorpato();
    const QString file = percorso("prezzo.qvt");
    {
        ui::Copione c;
        c.scegliFile(file);
        voce("SalvaConNome")->trigger();
    }
    const QByteArray salvato = contenuto(file);
    ASSERT_FALSE(salvato.isEmpty());

    // Visualizza > Informazioni sistema: the price typed as 1,5.
    okInformazioni(QStringLiteral("1,5"));
    ASSERT_EQ(w->testoPannello(4), Costo + "10,50");
    sistema.SistemaSalvato = true;
    {
        ui::Copione c;
        c.scegliFile(file);
        voce("Apri")->trigger();
        EXPECT_TRUE(c.messaggi().isEmpty());
    }
    EXPECT_EQ(figure(), tutte("10,50"));

    // Back at the price of the save: the file opens and saves again byte for byte.
    sistema.CostoColonna = Currency::daIntero(1);
    sistema.SistemaSalvato = true;
    {
        ui::Copione c;
        c.scegliFile(file);
        voce("Apri")->trigger();
    }
    EXPECT_EQ(w->testoPannello(4), Costo + "7,00");
    const QString copia = percorso("copia.qvt");
    {
        ui::Copione c;
        c.scegliFile(copia);
        voce("SalvaConNome")->trigger();
    }
    EXPECT_EQ(contenuto(copia), salvato);
}

// With no forecast ticked, a column added by hand is the whole system: it costs one
// column, also after OK in the system information window (whose panels 1 and 2 read
// "colonne Integrali:  0" and "Condizionate:  0" for a column added to the reduced
// ones), and after the system is saved and opened again, byte for byte the same.
TEST_F(UnCosto, UnaColonnaAggiuntaSenzaPronosticoCostaUnaColonnaSuOgniStrada)
{
    for (const bool ridotte : {false, true}) {
        SCOPED_TRACE(ridotte ? "alle ridotte" : "alle condizionate");
        ASSERT_EQ(w->testoPannello(1), "colonne Integrali:  0");
        aggiungiColonna({"1", "2", "3", "4", "5"}, ridotte);
        ASSERT_EQ(ColonneGiocate(sistema), 1);
        EXPECT_EQ(figure(), tutte("1,00"));
        okInformazioni();
        EXPECT_EQ(w->testoPannello(4), Costo + "1,00");
        EXPECT_EQ(figure(), tutte("1,00"));

        const QString file = percorso(ridotte ? "ridotta.qvt" : "condizionata.qvt");
        {
            ui::Copione c;
            c.scegliFile(file);
            voce("SalvaConNome")->trigger();
            EXPECT_TRUE(c.messaggi().isEmpty());
        }
        const QByteArray salvato = contenuto(file);
        ASSERT_FALSE(salvato.isEmpty());
        {
            ui::Copione c;
            c.scegliFile(file);
            voce("Apri")->trigger();
            EXPECT_TRUE(c.messaggi().isEmpty());
        }
        EXPECT_EQ(w->testoPannello(4), Costo + "1,00");
        EXPECT_EQ(figure(), tutte("1,00"));
        const QString copia = percorso("copia.qvt");
        {
            ui::Copione c;
            c.scegliFile(copia);
            voce("SalvaConNome")->trigger();
        }
        EXPECT_EQ(contenuto(copia), salvato);

        // A new system for the next round: nothing to play, the zero text.
        sistema.SistemaSalvato = true;
        voce("Nuovo")->trigger();
        EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
    }
}

// The whole development of the 55 numbers at the largest price the system information
// window takes: every figure is its cost. A column added by hand would make the cost
// leave the currency: refused with a message, the system and its figures unchanged.
TEST_F(UnCosto, SviluppoCompletoAlPrezzoMassimo)
{
    ASSERT_NO_FATAL_FAILURE(sviluppoCompletoAlPrezzoMassimo());
    ASSERT_EQ(sistema.CostoColonna, Currency::daDecimillesimi(2651338231299));
    const QString costo = Costo + "922.337.203.685.194,05";
    EXPECT_EQ(w->testoPannello(4), costo);

    for (const bool ridotte : {false, true}) {
        SCOPED_TRACE(ridotte ? "alle ridotte" : "alle condizionate");
        ui::Copione c;
        c.modale([=](QWidget& f) {
            auto& f7 = static_cast<Form7&>(f);
            for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[i], QString::number(i + 1));
            if (ridotte) QTest::mouseClick(f7.Option2, Qt::LeftButton);
            ui::Copione risposta;
            risposta.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f7.axButton1, Qt::LeftButton);
            EXPECT_EQ(risposta.messaggi(),
                      QStringList{QString::fromUtf8("Impossibile aggiungere la colonna: il costo del sistema "
                                                    "supererebbe l'importo massimo che il programma può calcolare.")});
            f7.close();
        });
        QTest::mouseClick(w->axButton[7], Qt::LeftButton);  // Aggiungi colonna
        EXPECT_EQ(sistema.NumCondizionate, 3478761);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(w->testoPannello(2), "Condizionate:  3.478.761");
        EXPECT_EQ(w->testoPannello(4), costo);
    }

    // More columns than the whole development (only a file written by hand holds so
    // many): the price is refused for the system in memory, and the cost text, which
    // the reports print too, says the cost does not fit instead of ending the program.
    sistema.NumCondizionate += 1;
    {
        ui::Copione c;
        c.modale([](QWidget& f) {
            auto& f11 = static_cast<Form11&>(f);
            ui::Copione risposta;
            risposta.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f11.axButton1, Qt::LeftButton);
            EXPECT_EQ(risposta.messaggi(),
                      QStringList{QString::fromUtf8("Costo non valido.\nIl costo del sistema in memoria supererebbe "
                                                    "l'importo massimo che il programma può calcolare.")});
            f11.close();
        });
        voce("Informazioni")->trigger();
    }
    EXPECT_EQ(w->testoPannello(4), costo);
    EXPECT_EQ(TestoCostoSistema(sistema), Costo + "Overflow");

    // The roads that price such a system go on without ending the program and show no
    // smaller number: the share window and its report say "Overflow" for the share, the
    // listing for the cost, and the spoglio's "Salva esito" is refused with the reason,
    // nothing added.
    PortaTemporanea porta(std::make_shared<PortaImmagini>(100));
    {
        ui::Copione c;
        c.modale([](QWidget& finestra) {
            auto& q = *qobject_cast<Form23*>(&finestra);
            EXPECT_EQ(q.Text1->text(), "1");
            EXPECT_EQ(q.lblCostoQuota->text(), "Overflow");
            AnteprimaRegistro r;
            EXPECT_TRUE(StampaQuote(r, q));
            EXPECT_EQ(scritto(r, Costo), "Overflow");
            EXPECT_EQ(scritto(r, QStringLiteral("Costo di una quota: ")), "Overflow");
            QTest::mouseClick(q.axButton5, Qt::LeftButton);
        });
        voce("DividiQuote")->trigger();
        EXPECT_TRUE(c.messaggi().isEmpty());
    }
    {
        // The header alone: the slips and columns of the whole development would take
        // minutes to list.
        Form21& f = Forms::get<Form21>();
        for (QCheckBox* x : {f.Check2, f.Check3, f.Check4}) x->setChecked(false);
        AnteprimaRegistro r;
        f.GeneraTabulato(&r);
        EXPECT_EQ(scritto(r, Costo), "Overflow");
        Forms::unload<Form21>();
    }
    EXPECT_EQ(salvaEsito(), QStringList{QString::fromUtf8("Si è verificato l'errore seguente: Overflow")});
    EXPECT_EQ(leggiVincite().sommaspesa, Currency());
}

// Every money label of every window at the largest figure it can meet shows the whole
// figure, within its room and its frame: the status bar's cost and the share window at
// the whole development at the largest price (one share and seven), the spoglio's total
// at the largest sum the currency holds, and the win statistics at the largest stored
// totals, the balance below zero included. A sum beyond the currency says "Overflow".
TEST_F(UnCosto, OgniImportoSiVedeInteroAllaCifraPiuGrande)
{
    ASSERT_NO_FATAL_FAILURE(sviluppoCompletoAlPrezzoMassimo());
    const Currency massimo = Currency::daDecimillesimi(INT64_MAX);

    // The label, found by name in the window as the user meets it.
    const auto intera = [](QWidget& finestra, const char* nome, const QString& atteso) {
        SCOPED_TRACE(finestra.objectName().toStdString() + "." + nome);
        auto* l = finestra.findChild<QLabel*>(QString::fromLatin1(nome));
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->text(), atteso);
        verificaTestoIntero(*l, l->text());
        EXPECT_LE(l->sizeHint().width(), l->width());
        // Inside the frame that holds it.
        EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry()))
            << l->geometry().x() << "+" << l->geometry().width() << " in " << l->parentWidget()->width();
    };
    struct Caso {
        const char* nome;
        std::function<void(QWidget&)> prepara;  // on the window, before the check
        const char* etichetta;
        const char* atteso;
    };
    const auto quote = [](const char* n) {
        return [n](QWidget& f) {
            auto& q = static_cast<Form23&>(f);
            q.Text1->selectAll();
            QTest::keyClicks(q.Text1, QString::fromLatin1(n));
        };
    };
    const std::vector<Caso> barra{
        {"costo", [](QWidget&) {}, "Pannello4", "Costo Sistema (€): 922.337.203.685.194,05"}};
    const std::vector<Caso> quota{{"una quota", quote("1"), "lblCostoQuota", "922.337.203.685.194,10"},
                                  {"sette quote", quote("7"), "lblCostoQuota", "131.762.457.669.313,40"}};
    for (const Caso& c : barra) {
        SCOPED_TRACE(c.nome);
        intera(*w, c.etichetta, QString::fromUtf8(c.atteso));
    }
    for (const Caso& c : quota) {
        SCOPED_TRACE(c.nome);
        ui::Copione k;
        k.modale([&](QWidget& f) {
            c.prepara(f);
            intera(f, c.etichetta, QString::fromUtf8(c.atteso));
            QTest::mouseClick(static_cast<Form23&>(f).axButton5, Qt::LeftButton);
        });
        voce("DividiQuote")->trigger();
        EXPECT_TRUE(k.messaggi().isEmpty());
    }

    // The spoglio of the whole development against 1 2 3 4 5: one five, 250 fours,
    // 12,250 threes, 196,000 twos.
    {
        Form6& s = Forms::get<Form6>();
        s.show();
        for (size_t i = 0; i < 5; ++i) s.Text1[i]->setText(QString::number(i + 1));
        s.CercaColonneVincenti();
        ASSERT_EQ(s.lblPunti[5]->text(), "196000");
        // Ai 5, Ai 4, Ai 3, Ai 2: 4705802059,61 a two fits, a cent more does not.
        const std::array<std::array<const char*, 4>, 4> premi{{{"922337203685477,5807", "0", "0", "0"},
                                                               {"0", "0", "0", "4705802059,61"},
                                                               {"0", "0", "0", "4705802059,62"},
                                                               {"922337203685477,5807", "0,01", "0", "0"}}};
        const char* totali[] = {"922.337.203.685.477,58", "922.337.203.683.560,00", "Overflow", "Overflow"};
        for (size_t k = 0; k < premi.size(); ++k) {
            for (size_t i = 0; i < 4; ++i) s.txtCifre[i + 2]->setText(QString::fromLatin1(premi[k][i]));
            intera(s, "lblTotale", QString::fromLatin1(totali[k]));
        }
        Forms::unload<Form6>();
    }

    // The win statistics at the largest totals.
    const std::vector<std::pair<Vincite, std::array<const char*, 3>>> statistiche{
        {{0, 0, 0, 0, massimo, massimo}, {"922.337.203.685.477,58", "922.337.203.685.477,58", "0,00"}},
        {{0, 0, 0, 0, Currency(), massimo}, {"0,00", "922.337.203.685.477,58", "-922.337.203.685.477,58"}},
    };
    for (const auto& [v, testi] : statistiche) {
        scriviVincite(v);
        ui::Copione k;
        k.modale([&, &testi = testi](QWidget& f) {
            const char* nomi[] = {"lblVincite", "lblSpese", "lblTotale"};
            for (size_t i = 0; i < 3; ++i) intera(f, nomi[i], QString::fromUtf8(testi[i]));
            f.close();
        });
        voce("Vincite")->trigger();
        EXPECT_TRUE(k.messaggi().isEmpty());
    }
}

// A system that plays no column after a road that prices the count it made, 0
// ("Costo Sistema (€): 0,00"): every column of a development rejected by the
// conditions, or every row of the list deleted. OK in the system information window
// leaves that text, the file holds it, and the file opens with it and saves again byte
// for byte; after a new system the zero text is back.
TEST_F(UnCosto, UnSistemaSenzaColonneSiSalvaSiRiapreESiSalvaUgualeByteAByte)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const std::vector<Caso> casi{
        {"sviluppo tutto rifiutato",
         [this] {
             spunta({1, 2, 3, 4, 5});  // one column, sum 15
             Form3& f3 = Forms::get<Form3>();
             f3.txtSomma[0]->setText("16");
             f3.txtSomma[1]->setText("20");
             QTest::mouseClick(f3.chkAttivo[5], Qt::LeftButton);
             ASSERT_TRUE(f3.chkAttivo[5]->isChecked());
             ui::Copione c;
             c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
             QTest::mouseClick(w->axButton[1], Qt::LeftButton);  // SVILUPPO
             ASSERT_TRUE(sistema.CondizioneAttiva[6]);
         }},
        {"ogni riga eliminata",
         [this] {
             spunta({5, 10, 15, 20, 26, 31});
             {
                 ui::Copione c;
                 c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
                 QTest::mouseClick(w->axButton[1], Qt::LeftButton);  // SVILUPPO
             }
             ASSERT_EQ(sistema.NumCondizionate, 6);
             QTest::mouseClick(w->axButton[4], Qt::LeftButton);  // VISUALIZZA
             clicRighe(0, 5);
             QTest::mouseClick(w->axButton[8], Qt::LeftButton);  // Elimina colonne
             ASSERT_EQ(modello().rowCount(), 0);
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        ASSERT_EQ(ColonneGiocate(sistema), 0);
        ASSERT_EQ(w->testoPannello(4), Costo + "0,00");

        const QString file = percorso("senza_colonne.qvt");
        {
            ui::Copione c;
            c.scegliFile(file);
            voce("SalvaConNome")->trigger();
            EXPECT_TRUE(c.messaggi().isEmpty());
        }
        const QByteArray salvato = contenuto(file);
        EXPECT_TRUE(salvato.contains("Costo Sistema (\x80): 0,00\"\r\n"));
        auto salvaCopia = [this, &salvato](const char* nome) {
            ui::Copione c;
            c.scegliFile(percorso(nome));
            voce("SalvaConNome")->trigger();
            EXPECT_EQ(contenuto(percorso(nome)), salvato) << nome;
        };
        // Apri, then OK in the system information window changing nothing: each save
        // writes the same bytes.
        {
            ui::Copione c;
            c.scegliFile(file);
            voce("Apri")->trigger();
            EXPECT_TRUE(c.messaggi().isEmpty());
        }
        EXPECT_EQ(w->testoPannello(4), Costo + "0,00");
        salvaCopia("dopo_apri.qvt");
        okInformazioni();
        EXPECT_EQ(w->testoPannello(4), Costo + "0,00");
        salvaCopia("dopo_ok.qvt");

        sistema.SistemaSalvato = true;
        voce("Nuovo")->trigger();
        EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
        okInformazioni();
        EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
    }
}

// --- the stop and error roads of the reductions ----------------------------------------------

namespace {

// What meets an engine job at its first progress point: the user stops it in the
// progress window ("Interrompi", confirmed with "Sì"), it runs out of memory, or it
// fails with an unexpected error.
enum class Guasto { Interrompi, Memoria, Errore };

class ProgressoGuasto : public Progresso {
public:
    ProgressoGuasto(Progresso& p, Guasto g, int& colpi) : p_(p), g_(g), colpi_(colpi) {}
    void massimo(int64_t m) override { p_.massimo(m); }
    void valore(int64_t v) override { p_.valore(v); }
    void fase(const std::string& t) override { p_.fase(t); }
    bool avanza(int64_t v, int64_t e, int64_t a) override
    {
        if (!colpito_) {
            colpito_ = true;
            ++colpi_;
            switch (g_) {
            case Guasto::Interrompi: {
                ui::Copione conferma;
                conferma.rispondi(ui::Risposta::Si);
                Forms::get<Form2>().axButton1->click();
                EXPECT_EQ(conferma.messaggi(), QStringList{"Interrompere l'elaborazione?"});
                break;
            }
            case Guasto::Memoria: throw std::bad_alloc();
            case Guasto::Errore: throw std::runtime_error("Errore di prova.");
            }
        }
        return p_.avanza(v, e, a);
    }

private:
    Progresso& p_;
    Guasto g_;
    int& colpi_;
    bool colpito_ = false;
};

// The job of the reductions' engine table that meets the fault.
enum class Lavoro {
    RiduciSistema,
    GarantisciPunti,
    CompletaCopertura,
    GeneraCombinazioni,
    SviluppaRidotto,
    OrtogonaleVeloce,
    OrtogonaleAccurata
};

// What the system plays after the road: the conditioned columns it had (no reduced
// column is left), the reduced columns left, or nothing.
enum class Resta { Condizionate, Ridotte, Niente };

class StradeDelCosto;

struct Strada {
    const char* nome;
    int numeri;        // the forecast 1..numeri, developed
    bool accorpato;    // a column 1 2 3 4 <numeri + 1> added by hand, then Accorpa
    void (*prima)(StradeDelCosto&);  // what the road needs before the job (may be null)
    Lavoro lavoro;
    Guasto guasto;
    // The user's road: what to do in the window the command opens (null: none), and the
    // command. Then, in order, 'O' a message box answered "OK", 'E' the outcome window
    // closed with "OK".
    void (*finestra)(QWidget&);
    void (*comando)(StradeDelCosto&);
    const char* poi;
    Resta resta;
};

void PrintTo(const Strada& s, std::ostream* os) { *os << s.nome; }

// The reduction dialog: the options named, then "Avvia".
template <size_t N>
void avvia(QWidget& f, const std::array<const char*, N>& clic)
{
    for (const char* nome : clic) {
        auto* b = f.findChild<QAbstractButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(b->isChecked()) << nome;
    }
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("axButton1")), Qt::LeftButton);
}

class StradeDelCosto : public UnCosto, public ::testing::WithParamInterface<Strada> {
public:
    void SetUp() override
    {
        UnCosto::SetUp();
        motore_ = motoreRiduzioni();
    }
    void TearDown() override
    {
        motoreRiduzioni() = motore_;
        UnCosto::TearDown();
    }

    void comandoTasto(const char* chiave) { tasto(chiave); }
    void comandoVoce(const char* nome) { voce(nome)->trigger(); }
    void riduzione() { QTest::mouseClick(w->axButton[3], Qt::LeftButton); }

    // "n-3" from the toolbar, the outcome closed: reduced columns to complete.
    void riduciN3()
    {
        ui::Copione c;
        c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
        tasto("n-3");
        ASSERT_GT(sistema.ColonneRidotte.colonne(), 0);
    }

    // A matrix of the forecast's size in the matrix folder.
    void matrice()
    {
        ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
        QFile f(QDir(CartellaMatrici()).filePath(QStringLiteral("dodici.qvm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12\r\n2\r\n2\r\n\"1 2 3 4 5\"\r\n\"6 7 8 9 10\"\r\n");
    }

protected:
    // The forecast 1..n developed (SVILUPPO, the outcome closed); merged when asked.
    void sistemaDi(int n, bool accorpato)
    {
        for (int k = 1; k <= n; ++k) w->selezionaNumero(k, true);
        {
            ui::Copione c;
            c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
            w->AvviaSviluppo();
        }
        if (!accorpato) return;
        aggiungiColonna({"1", "2", "3", "4", QString::number(n + 1)});
        ui::Copione c;
        c.modale([](QWidget& f) { QTest::mouseClick(qobject_cast<Form5*>(&f)->axButton1, Qt::LeftButton); });
        tasto("accorpa");
        ASSERT_GT(sistema.ColonneAccorpate.colonne(), 0);
    }

    // The job `l` meets the fault `g` at its first progress point.
    void guasta(Lavoro l, Guasto g)
    {
        MotoreRiduzioni& m = motoreRiduzioni();
        int& c = colpi;
        auto conGuasto = [g, &c](auto reale) {
            return [reale, g, &c](Sistema& s, int k, Progresso& p) {
                ProgressoGuasto q(p, g, c);
                return reale(s, k, q);
            };
        };
        switch (l) {
        case Lavoro::RiduciSistema:
            m.riduciSistema = [reale = m.riduciSistema, g, &c](Sistema& s, int punti, int metodo, Progresso& p) {
                ProgressoGuasto q(p, g, c);
                return reale(s, punti, metodo, q);
            };
            break;
        case Lavoro::CompletaCopertura:
            m.completaCopertura = [reale = m.completaCopertura, g, &c](Sistema& s, int k, Progresso& p,
                                                                       const OpzioniCompletamento& o) {
                ProgressoGuasto q(p, g, c);
                return reale(s, k, q, o);
            };
            break;
        case Lavoro::GarantisciPunti: m.garantisciPunti = conGuasto(m.garantisciPunti); break;
        case Lavoro::GeneraCombinazioni: m.generaCombinazioni = conGuasto(m.generaCombinazioni); break;
        case Lavoro::SviluppaRidotto: m.sviluppaRidotto = conGuasto(m.sviluppaRidotto); break;
        case Lavoro::OrtogonaleVeloce: m.riduzioneOrtogonaleVeloce = conGuasto(m.riduzioneOrtogonaleVeloce); break;
        case Lavoro::OrtogonaleAccurata:
            m.riduzioneOrtogonaleAccurata = conGuasto(m.riduzioneOrtogonaleAccurata);
            break;
        }
    }

    int colpi = 0;

private:
    MotoreRiduzioni motore_;
};

// The outcome window, closed with "OK".
void chiudiEsito(QWidget& f)
{
    auto* f5 = qobject_cast<Form5*>(&f);
    ASSERT_NE(f5, nullptr) << f.objectName().toStdString();
    QTest::mouseClick(f5->axButton1, Qt::LeftButton);
}

constexpr auto Metodo1 = std::array<const char*, 0>{};

// The reduced development at "Garanzia 3": its packing reports every 100 of the 220
// triples of twelve numbers.
void garanzia3(Form19& f)
{
    f.Combo1->setCurrentIndex(1);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
}

const Strada Strade[] = {
    // The toolbar's "n-1", on the system of ten numbers and on the same system merged.
    {"N1Interrotta", 10, false, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi, nullptr,
     [](StradeDelCosto& t) { t.comandoTasto("n-1"); }, "E", Resta::Condizionate},
    {"N1InterrottaSuUnSistemaAccorpato", 10, true, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi, nullptr,
     [](StradeDelCosto& t) { t.comandoTasto("n-1"); }, "E", Resta::Condizionate},
    {"N1SenzaMemoria", 10, false, nullptr, Lavoro::RiduciSistema, Guasto::Memoria, nullptr,
     [](StradeDelCosto& t) { t.comandoTasto("n-1"); }, "OE", Resta::Condizionate},
    // The reduction dialog (RIDUZIONE), each method.
    {"RiduzioneMetodo1Interrotta", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi,
     [](QWidget& f) { avvia(f, Metodo1); }, [](StradeDelCosto& t) { t.riduzione(); }, "E", Resta::Condizionate},
    {"RiduzioneMetodo1InterrottaSuUnSistemaAccorpato", 12, true, nullptr, Lavoro::RiduciSistema,
     Guasto::Interrompi, [](QWidget& f) { avvia(f, Metodo1); }, [](StradeDelCosto& t) { t.riduzione(); }, "E",
     Resta::Condizionate},
    {"RiduzioneMetodo2SenzaMemoria", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Memoria,
     [](QWidget& f) { avvia(f, std::array{"Option5"}); }, [](StradeDelCosto& t) { t.riduzione(); }, "OE",
     Resta::Condizionate},
    {"RiduzioneMetodo3Interrotta", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi,
     [](QWidget& f) { avvia(f, std::array{"Option6"}); }, [](StradeDelCosto& t) { t.riduzione(); }, "E",
     Resta::Condizionate},
    {"RiduzioneMetodo4InterrottaNelPrepassaggio", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi,
     [](QWidget& f) { avvia(f, std::array{"Option7", "Option9"}); }, [](StradeDelCosto& t) { t.riduzione(); },
     "E", Resta::Condizionate},
    {"RiduzioneMetodo4SenzaMemoriaNelPrepassaggio", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Memoria,
     [](QWidget& f) { avvia(f, std::array{"Option7", "Option10"}); }, [](StradeDelCosto& t) { t.riduzione(); },
     "OE", Resta::Condizionate},
    {"RiduzioneMetodo4SenzaMemoriaNelCompletamento", 12, false, nullptr, Lavoro::CompletaCopertura,
     Guasto::Memoria, [](QWidget& f) { avvia(f, std::array{"Option7", "Option8"}); },
     [](StradeDelCosto& t) { t.riduzione(); }, "OE", Resta::Ridotte},
    {"RiduzioneUltraInterrotta", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi,
     [](QWidget& f) { avvia(f, std::array{"Option7", "Option12"}); }, [](StradeDelCosto& t) { t.riduzione(); },
     "E", Resta::Condizionate},
    {"RiduzioneMetodo1ConUnErrore", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Errore,
     [](QWidget& f) { avvia(f, Metodo1); }, [](StradeDelCosto& t) { t.riduzione(); }, "O", Resta::Ridotte},
    // The presets of the menu Riduzione.
    {"PresetGaranzia4al90Interrotto", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Interrompi,
     [](QWidget& f) { avvia(f, Metodo1); }, [](StradeDelCosto& t) { t.comandoVoce("Garanzia4al90"); }, "E",
     Resta::Condizionate},
    {"PresetGaranzia3al100SenzaMemoria", 12, false, nullptr, Lavoro::RiduciSistema, Guasto::Memoria,
     [](QWidget& f) { avvia(f, Metodo1); }, [](StradeDelCosto& t) { t.comandoVoce("Garanzia3al100"); }, "OE",
     Resta::Condizionate},
    // The matrix, the guarantee completion, the orthogonal reduction, the reduced development.
    {"MatriceSenzaMemoria", 12, false, [](StradeDelCosto& t) { t.matrice(); }, Lavoro::GeneraCombinazioni,
     Guasto::Memoria,
     [](QWidget& f) {
         auto& d = static_cast<Form28&>(f);
         ASSERT_EQ(d.Combo1->count(), 1);
         d.Combo1->setCurrentIndex(0);
         QTest::mouseClick(d.axButton1, Qt::LeftButton);
     },
     [](StradeDelCosto& t) { t.comandoVoce("ApplicaMatriceRiduzione"); }, "O", Resta::Niente},
    {"CompletamentoInterrotto", 12, false, [](StradeDelCosto& t) { t.riduciN3(); }, Lavoro::GarantisciPunti,
     Guasto::Interrompi, nullptr, [](StradeDelCosto& t) { t.comandoVoce("Garantisci5"); }, "E", Resta::Ridotte},
    {"OrtogonaleInterrotta", 12, false, nullptr, Lavoro::OrtogonaleVeloce, Guasto::Interrompi,
     [](QWidget& f) { QTest::mouseClick(static_cast<Form26&>(f).axButton1, Qt::LeftButton); },
     [](StradeDelCosto& t) { t.comandoVoce("RiduzioneOrtogonale"); }, "", Resta::Niente},
    {"OrtogonaleVeloceConUnErrore", 12, false, nullptr, Lavoro::OrtogonaleVeloce, Guasto::Errore,
     [](QWidget& f) { QTest::mouseClick(static_cast<Form26&>(f).axButton1, Qt::LeftButton); },
     [](StradeDelCosto& t) { t.comandoVoce("RiduzioneOrtogonale"); }, "OE", Resta::Ridotte},
    {"OrtogonaleAccurataConUnErrore", 12, false, nullptr, Lavoro::OrtogonaleAccurata, Guasto::Errore,
     [](QWidget& f) {
         auto& d = static_cast<Form26&>(f);
         d.Option1_1->click();
         ASSERT_TRUE(d.Option1_1->isChecked());
         QTest::mouseClick(d.axButton1, Qt::LeftButton);
     },
     [](StradeDelCosto& t) { t.comandoVoce("RiduzioneOrtogonale"); }, "OE", Resta::Condizionate},
    {"SviluppoRidottoInterrotto", 12, false, nullptr, Lavoro::SviluppaRidotto, Guasto::Interrompi,
     [](QWidget& f) { garanzia3(static_cast<Form19&>(f)); },
     [](StradeDelCosto& t) { t.comandoVoce("SviluppoRidotto"); }, "", Resta::Niente},
    {"SviluppoRidottoConUnErrore", 12, false, nullptr, Lavoro::SviluppaRidotto, Guasto::Errore,
     [](QWidget& f) { garanzia3(static_cast<Form19&>(f)); },
     [](StradeDelCosto& t) { t.comandoVoce("SviluppoRidotto"); }, "O", Resta::Niente},
};

}  // namespace

// A reduction stopped by the user or ended by an error: the system plays what is left
// (the conditioned columns when no reduced column is), and all six money figures say
// so; the zero text only where nothing is left to play.
TEST_P(StradeDelCosto, OgniFiguraDiceIlCostoDiCioCheResta)
{
    const Strada& s = GetParam();
    sistemaDi(s.numeri, s.accorpato);
    const int32_t condizionate = sistema.NumCondizionate;
    const int n = s.numeri;
    ASSERT_EQ(condizionate, n * (n - 1) * (n - 2) * (n - 3) * (n - 4) / 120 + (s.accorpato ? 1 : 0));
    if (s.prima) s.prima(*this);
    guasta(s.lavoro, s.guasto);
    {
        ui::Copione c;
        if (s.finestra) c.modale(s.finestra);
        for (const char* p = s.poi; *p; ++p) {
            if (*p == 'O') c.rispondi(ui::Risposta::Ok);
            if (*p == 'E') c.modale(chiudiEsito);
        }
        s.comando(*this);
        EXPECT_EQ(c.rimanenti(), 0) << c.messaggi().join(" | ").toStdString();
    }
    ASSERT_EQ(colpi, 1) << "the job met no fault";
    EXPECT_FALSE(Forms::loaded<Form2>());

    switch (s.resta) {
    case Resta::Condizionate:
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(sistema.NumCondizionate, condizionate);
        EXPECT_EQ(figure(), colonne(condizionate));
        break;
    case Resta::Ridotte:
        ASSERT_GT(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(figure(), colonne(sistema.ColonneRidotte.colonne()));
        break;
    case Resta::Niente:
        EXPECT_EQ(sistema.NumCondizionate, 0);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
        EXPECT_EQ(figure(false), colonne(0));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Riduzioni, StradeDelCosto, ::testing::ValuesIn(Strade),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });
