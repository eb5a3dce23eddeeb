// One system, one cost: a merged system whose rows are deleted from the column list, or
// which gets a column by hand, is played by the columns its rows stand for, and every
// money figure of the program says so: the status bar, the share window and its report
// (header and box), the listing's header, the spoglio's amount spent and the system
// information window's OK.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "checking/form6.h"
#include "common/archivio.h"
#include "common/form5.h"
#include "mainwindow/comandi.h"
#include "mainwindow/form11.h"
#include "mainwindow/form7.h"
#include "printing/anteprima_registro.h"
#include "printing/form21.h"
#include "printing/printer_port.h"
#include "shares/form23.h"
#include "shares/stampa_quote.h"
#include "supporto_comandi_file.h"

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

    // "Aggiungi colonna" to the conditioned columns, typed and confirmed with OK.
    void aggiungiColonna(const std::array<QString, 5>& testi)
    {
        ui::Copione c;
        c.modale([=](QWidget& f) {
            auto& f7 = static_cast<Form7&>(f);
            for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[i], testi[i]);
            ASSERT_TRUE(f7.Option1->isChecked());
            QTest::mouseClick(f7.axButton1, Qt::LeftButton);
        });
        QTest::mouseClick(w->axButton[7], Qt::LeftButton);
        EXPECT_TRUE(c.messaggi().isEmpty());
        EXPECT_FALSE(Forms::loaded<Form7>());
    }

    Figure figure()
    {
        PortaTemporanea porta(std::make_shared<PortaImmagini>(100));
        Figure f;
        f.barra = w->testoPannello(4).startsWith(Costo) ? w->testoPannello(4).mid(Costo.size()) : w->testoPannello(4);

        // The share window, one share, and its report.
        {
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
            scriviVincite({});
            Form6& s = Forms::get<Form6>();
            ui::Copione c;
            c.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(s.axButton3, Qt::LeftButton);
            EXPECT_EQ(c.messaggi(), QStringList{"Salvataggio eseguito con successo."});
            f.spesa = formattaQ(leggiVincite().sommaspesa, "##,##0.00");
            Forms::unload<Form6>();
        }
        return f;
    }

    static Figure tutte(const char* cifra)
    {
        const QString c = QString::fromLatin1(cifra);
        return {c, c, c, c, c, c};
    }

    // Visualizza > Informazioni sistema, OK with the price as it is.
    void okInformazioni()
    {
        ui::Copione c;
        c.modale([](QWidget& f) { QTest::mouseClick(static_cast<Form11&>(f).axButton1, Qt::LeftButton); });
        voce("Informazioni")->trigger();
        EXPECT_TRUE(c.messaggi().isEmpty());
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
    EXPECT_EQ(w->testoPannello(4), Costo + "0,00");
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
    {
        ui::Copione c;
        c.modale([](QWidget& f) {
            auto& f11 = static_cast<Form11&>(f);
            f11.Text1->selectAll();
            QTest::keyClicks(f11.Text1, "1,5");
            QTest::mouseClick(f11.axButton1, Qt::LeftButton);
        });
        voce("Informazioni")->trigger();
    }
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
