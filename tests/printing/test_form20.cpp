// The betting-slip window: the grid, the preview's marks, the calibration and its
// storage, the range of slips, and the print run onto an image or PDF port.
#include <QFocusEvent>
#include <QLabel>
#include <QLocale>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>

#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "conditions/casella_pulsante.h"
#include "conditions/frecce_spin.h"
#include "engine/sistema.h"
#include "mainwindow/supporto_comandi.h"
#include "printing/form20.h"
#include "printing/printer_port.h"
#include "support/aspetto_piatto.h"
#include "support/cartella_temporanea.h"
#include "support/figlio.h"
#include "support/testo_intero.h"

namespace {

const QString TestoNessunSistema = QStringLiteral(
    "Nessun sistema sviluppato in memoria o numero di colonne insufficiente per la stampa su schede.");

TEST(GrigliaSchedina, Tabella)
{
    struct Caso { int n, riga, cella; };
    const Caso casi[] = {{1, 0, 6}, {5, 0, 10}, {6, 1, 1}, {15, 1, 10}, {16, 2, 1}, {46, 5, 1}, {55, 5, 10}};
    for (const auto& c : casi) {
        const auto k = Form20::CasellaDi(c.n);
        EXPECT_EQ(k.riga, c.riga) << c.n;
        EXPECT_EQ(k.cella, c.cella) << c.n;
    }
}

TEST(GrigliaSchedina, PosizioniDiStampaConLaCalibrazioneDiFabbrica)
{
    struct Caso { int n, c; double x, y; };
    const Caso casi[] = {{1, 1, 45.44, 33.42}, {6, 1, 13.49, 37.78}, {55, 5, 71.0, 165.964}};
    for (const auto& c : casi) {
        const QPointF p = Form20::PosizioneStampaMm(c.n, c.c, 30.62, 11.1, 5.94, 3.81);
        EXPECT_NEAR(p.x(), c.x, 1e-9) << c.n;
        EXPECT_NEAR(p.y(), c.y, 1e-9) << c.n;
    }
}

// The first `n` columns of the integral development of 1..10, as reduced columns.
void colonneRidotte(int n)
{
    int16_t c[5];
    int fatte = 0;
    for (c[0] = 1; c[0] <= 6 && fatte < n; ++c[0])
        for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= 7 && fatte < n; ++c[1])
            for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= 8 && fatte < n; ++c[2])
                for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= 9 && fatte < n; ++c[3])
                    for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= 10 && fatte < n; ++c[4], ++fatte)
                        sistema.ColonneRidotte.aggiungi(c, 5);
}

// The window shows the factory calibration: its four boxes in the leading-blank form, the
// first mark where those margins put it.
void calibrazioneDiFabbrica(Form20& f)
{
    EXPECT_EQ(f.txtMSuperiore->text(), " 30.62");
    EXPECT_EQ(f.txtMSinistro->text(), " 11.1");
    EXPECT_EQ(f.txtPOrizzontale->text(), " 5.94");
    EXPECT_EQ(f.txtPVerticale->text(), " 3.81");
    EXPECT_NEAR(f.posizioneSegnoMm(0).x(), 40.8, 1e-4);
    EXPECT_NEAR(f.posizioneSegnoMm(0).y(), 32.525, 1e-4);
}

class Schede : public ::testing::Test {
protected:
    void SetUp() override
    {
        sistema.inizializza();
        sistema.CostoColonna = Currency::daIntero(1);
        immagini = std::make_shared<PortaImmagini>(300);
        porta = std::make_unique<PortaTemporanea>(immagini);
    }
    void TearDown() override
    {
        Forms::unloadAll();
        porta.reset();
        sistema.inizializza();
    }

    // The window loaded with a system of n reduced columns (no message expected).
    Form20& apri(int colonne)
    {
        colonneRidotte(colonne);
        return Forms::get<Form20>();
    }
    Form20& apriSenzaSistema()
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        Form20& f = Forms::get<Form20>();
        EXPECT_EQ(c.messaggi(), QStringList{TestoNessunSistema});
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
        return f;
    }

    static int segniVisibili(Form20& f)
    {
        int n = 0;
        for (QLabel* m : f.lblPannello1) n += m->isVisibleTo(&f) ? 1 : 0;
        return n;
    }
    static void esci(QLineEdit* e)
    {
        QFocusEvent fuori(QEvent::FocusOut);
        QCoreApplication::sendEvent(e, &fuori);
    }

    // Is the printed square of number n of column c of a slip image where the factory
    // calibration puts it? Its inside is black and the paper just outside it white.
    static bool quadratoStampato(const QImage& img, int n, int c, double dpi = 300)
    {
        const QPointF mm = Form20::PosizioneStampaMm(n, c, 30.62, 11.1, 5.94, 3.81);
        const double px = dpi / 25.4, lato = Form20::LatoSegnoMm;
        const auto nero = [&](double x, double y) {
            return img.pixelColor(static_cast<int>(std::lround(x * px)), static_cast<int>(std::lround(y * px))) ==
                   QColor(Qt::black);
        };
        return nero(mm.x() + 0.1, mm.y() + 0.1) && nero(mm.x() + lato - 0.1, mm.y() + lato - 0.1) &&
               !nero(mm.x() - 0.1, mm.y() - 0.1) && !nero(mm.x() + lato + 0.1, mm.y() + lato + 0.1);
    }

    CartellaTemporanea cartella;
    std::shared_ptr<PortaImmagini> immagini;
    std::unique_ptr<PortaTemporanea> porta;
};

TEST_F(Schede, AnteprimaConLaCalibrazioneDiFabbrica)
{
    Form20& f = apri(7);
    EXPECT_EQ(f.windowTitle(), "Anteprima di stampa su schede");
    calibrazioneDiFabbrica(f);
    EXPECT_NEAR(f.posizioneSegnoMm(274).x(), 64.56, 1e-4);
    EXPECT_NEAR(f.posizioneSegnoMm(274).y(), 150.635, 1e-4);
    // Placed at those millimetres on screen.
    const double px = f.logicalDpiX() / 25.4;
    EXPECT_EQ(f.lblPannello1[274]->pos(), QPoint(static_cast<int>(std::lround(64.56 * px)),
                                                 static_cast<int>(std::lround(150.635 * px))));
    // Slip 1: columns 1..5 of the system, five marks each; title with their price.
    EXPECT_EQ(segniVisibili(f), 25);
    EXPECT_TRUE(f.lblPannello1[0]->isVisibleTo(&f));  // number 1 of panel 1
    EXPECT_EQ(f.lblTitolo->text(), "Quorvantel - scheda n° 1 - €. 5");
    EXPECT_EQ(f.txtSchedeDa->text(), "1");
    EXPECT_EQ(f.txtSchedeA->text(), "2");
    EXPECT_EQ(f.lblSchedeMax->text(), "di 2");
    EXPECT_TRUE(f.Check1->isChecked());
}

TEST_F(Schede, PulsantiPiatti)
{
    Form20& f = apri(7);
    for (QPushButton* b : {f.axButton1, f.axButton2}) verificaPulsantePiatto(*b);
}

TEST_F(Schede, FrecceDellaCalibrazione)
{
    Form20& f = apri(5);
    const QPointF prima = f.posizioneSegnoMm(100), primaVicina = f.posizioneSegnoMm(101);
    QTest::mouseClick(f.Command3, Qt::LeftButton);  // margins: up
    EXPECT_EQ(f.txtMSuperiore->text(), " 30.52");
    EXPECT_NEAR(f.posizioneSegnoMm(100).y(), prima.y() - 0.1, 1e-4);
    QTest::mouseClick(f.Command9, Qt::LeftButton);  // steps: left
    EXPECT_EQ(f.txtPOrizzontale->text(), " 5.93");
    EXPECT_NEAR(f.posizioneSegnoMm(101).x() - f.posizioneSegnoMm(100).x(), 5.93, 1e-4);
    EXPECT_LT(f.posizioneSegnoMm(101).x() - f.posizioneSegnoMm(100).x(), primaVicina.x() - prima.x());
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    QTest::mouseClick(f.Command7, Qt::LeftButton);
    EXPECT_EQ(f.txtMSuperiore->text(), " 30.62");
    EXPECT_EQ(f.txtMSinistro->text(), " 11.2");
    EXPECT_EQ(f.txtPVerticale->text(), " 3.82");
}

TEST_F(Schede, CalibrazioneSalvataEOriginale)
{
    const Stampante originale = leggiStampante();
    {
        Form20& f = apri(5);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QTest::mouseClick(f.Command11, Qt::LeftButton);  // factory values back, nothing stored
        EXPECT_EQ(f.txtMSuperiore->text(), "30.62");
        QTest::mouseClick(f.axButton2, Qt::LeftButton);
    }
    EXPECT_FALSE(Forms::loaded<Form20>());
    EXPECT_EQ(leggiStampante().marginesuperiore, originale.marginesuperiore);

    Form20& f = Forms::get<Form20>();
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QTest::mouseClick(f.Command8, Qt::LeftButton);
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.Command12, Qt::LeftButton);
        ASSERT_EQ(c.messaggi(), QStringList{"Posizionamento quadrettatura salvato con successo."});
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Informazione);
        EXPECT_EQ(c.mostrati()[0].titolo, "Salva margini/passi");
    }
    EXPECT_DOUBLE_EQ(leggiStampante().marginesuperiore, 30.52);
    EXPECT_DOUBLE_EQ(leggiStampante().passoorizzontale, 5.95);
    Forms::unload<Form20>();
    Form20& g = Forms::get<Form20>();
    EXPECT_EQ(g.txtMSuperiore->text(), " 30.52");
}

TEST_F(Schede, CalibrazioneSenzaRecord)
{
    esegui("DELETE FROM Stampante");
    Form20& f = apri(5);  // the factory values, no message
    EXPECT_EQ(f.txtMSuperiore->text(), " 30.62");
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    QTest::mouseClick(f.Command12, Qt::LeftButton);
    ASSERT_EQ(c.messaggi().size(), 1);
    EXPECT_TRUE(c.messaggi()[0].startsWith("Si è verificato l'errore seguente: "));
    EXPECT_EQ(c.mostrati()[0].titolo, "Errore");
    EXPECT_EQ(f.txtMSuperiore->text(), " 30.72");
}

TEST_F(Schede, NessunSistema)
{
    Form20& f = apriSenzaSistema();
    EXPECT_FALSE(f.axButton1->isEnabled());
    EXPECT_FALSE(f.Command12->isEnabled());
    EXPECT_EQ(f.lblTitolo->text(), "Quorvantel - scheda n° 1 - €. 0");
    EXPECT_EQ(segniVisibili(f), 0);
}

TEST_F(Schede, IntervalloENavigazione)
{
    Form20& f = apri(11);  // 3 slips, the third holding column 11 alone
    f.txtSchedeDa->setText("0");
    esci(f.txtSchedeDa);
    EXPECT_EQ(f.txtSchedeDa->text(), "1");
    f.txtSchedeA->setText("9");
    esci(f.txtSchedeA);
    EXPECT_EQ(f.txtSchedeA->text(), "3");
    f.txtSchedeA->setText("2");
    f.txtSchedeDa->setText("4");
    EXPECT_EQ(f.lblScheda->text(), "4");  // the preview follows Da as typed
    esci(f.txtSchedeDa);
    EXPECT_EQ(f.txtSchedeDa->text(), "2");
    f.txtSchedeDa->setText("abc");
    esci(f.txtSchedeDa);
    EXPECT_EQ(f.txtSchedeDa->text(), "1");
    f.txtSchedeA->setText("3");

    // ">>" at A and "<<" at Da do nothing.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(f.lblScheda->text(), "1");
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_EQ(f.lblScheda->text(), "3");
    EXPECT_EQ(f.lblTitolo->text(), "Quorvantel - scheda n° 3 - €. 1");
    EXPECT_EQ(segniVisibili(f), 5);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_EQ(f.lblScheda->text(), "3");

    // The spins: Da bounded by the number of slips, not by A; A not below Da.
    f.txtSchedeA->setText("2");
    QTest::mouseClick(f.UpDown1->su(), Qt::LeftButton);
    QTest::mouseClick(f.UpDown1->su(), Qt::LeftButton);
    QTest::mouseClick(f.UpDown1->su(), Qt::LeftButton);
    EXPECT_EQ(f.txtSchedeDa->text(), "3");
    QTest::mouseClick(f.UpDown2->giu(), Qt::LeftButton);
    EXPECT_EQ(f.txtSchedeA->text(), "2");
    QTest::mouseClick(f.UpDown2->su(), Qt::LeftButton);
    QTest::mouseClick(f.UpDown2->su(), Qt::LeftButton);
    EXPECT_EQ(f.txtSchedeA->text(), "3");
    QTest::mouseClick(f.UpDown1->giu(), Qt::LeftButton);
    EXPECT_EQ(f.txtSchedeDa->text(), "2");
}

TEST_F(Schede, StampaDelleSchedineSullImmagine)
{
    Form20& f = apri(11);
    f.Check1->setChecked(false);  // no prompt
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(immagini->lavori().size(), 3u);
    // Column 1 of the system is 1 2 3 4 5: number 1 in panel 1 of slip 1.
    EXPECT_TRUE(quadratoStampato(immagini->lavori()[0], 1, 1));
    EXPECT_TRUE(quadratoStampato(immagini->lavori()[0], 5, 1));
    EXPECT_FALSE(quadratoStampato(immagini->lavori()[0], 6, 1));
    // Slip 3 holds column 11 alone: panel 2 stays blank.
    EXPECT_FALSE(quadratoStampato(immagini->lavori()[2], 1, 2));
    // The header's ink lies just right of and below (15, 5) mm.
    const QImage& img = immagini->lavori()[0];
    const double px = 300 / 25.4;
    bool inchiostro = false, primaDellOrigine = false;
    for (int y = 0; y < static_cast<int>(9 * px); ++y)
        for (int x = 0; x < static_cast<int>(60 * px); ++x)
            if (img.pixelColor(x, y).lightness() < 128) {
                if (x >= 15 * px && y >= 5 * px) inchiostro = true;
                else primaDellOrigine = true;
            }
    EXPECT_TRUE(inchiostro);
    EXPECT_FALSE(primaDellOrigine);
}

TEST_F(Schede, NumeriAiLoroPostiSullaStampa)
{
    // A five-column slip: 1 in column 1, 6 in column 1, 55 in column 5.
    const int16_t colonne[5][5] = {{1, 6, 20, 30, 40}, {2, 7, 21, 31, 41}, {3, 8, 22, 32, 42}, {4, 9, 23, 33, 43},
                                   {5, 10, 24, 34, 55}};
    for (const auto& c : colonne) sistema.ColonneRidotte.aggiungi(c, 5);
    Form20& f = Forms::get<Form20>();
    f.Check1->setChecked(false);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(immagini->lavori().size(), 1u);
    EXPECT_TRUE(quadratoStampato(immagini->lavori()[0], 1, 1));
    EXPECT_TRUE(quadratoStampato(immagini->lavori()[0], 6, 1));
    EXPECT_TRUE(quadratoStampato(immagini->lavori()[0], 55, 5));
}

TEST(IntestazioneStampa, PrezziDelleSchede)
{
    sistema.inizializza();
    sistema.CostoColonna = Currency::daIntero(1);
    EXPECT_EQ(Form20::IntestazioneStampa(2, 5), "Quorvantel - scheda n° 2 - €. 5");
    EXPECT_EQ(Form20::IntestazioneStampa(3, 2), "Quorvantel - scheda n° 3 - €. 2");
    sistema.CostoColonna = Currency::daDecimillesimi(15000);
    EXPECT_EQ(Form20::IntestazioneStampa(1, 1), "Quorvantel - scheda n° 1 - €. 1.5");
    sistema.inizializza();
}

struct CasoLavori {
    const char* nome;
    int colonne;
    const char* da;
    const char* a;
    int lavori;
};

class LavoriDiStampa : public Schede, public ::testing::WithParamInterface<CasoLavori> {};

TEST_P(LavoriDiStampa, UnLavoroPerSchedina)
{
    const CasoLavori& c = GetParam();
    Form20& f = apri(c.colonne);
    f.txtSchedeDa->setText(QString::fromLatin1(c.da));
    f.txtSchedeA->setText(QString::fromLatin1(c.a));
    ui::Copione copione;
    for (int i = 0; i < c.lavori; ++i) copione.rispondi(ui::Risposta::Ok);  // "Schedina singola": a prompt a slip
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_EQ(static_cast<int>(immagini->lavori().size()), c.lavori);
    EXPECT_EQ(copione.messaggi().size(), c.lavori);
    for (const ui::Mostrato& m : copione.mostrati()) {
        EXPECT_EQ(m.testo, "Inserire una schedina nuova e premere invio.");
        EXPECT_EQ(m.pulsanti, ui::Pulsanti::OkAnnulla);
        EXPECT_EQ(m.titolo, "STAMPA SCHEDINE");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, LavoriDiStampa,
    ::testing::Values(CasoLavori{"Undici", 11, "1", "3", 3}, CasoLavori{"Dodici", 12, "1", "3", 3},
                      CasoLavori{"DieciConATre", 10, "1", "3", 2}, CasoLavori{"DaOltreA", 12, "3", "2", 0},
                      CasoLavori{"Miliardo", 12, "999999999", "999999999", 0},
                      CasoLavori{"SoloLaSeconda", 12, "2", "2", 1}, CasoLavori{"ALettere", 12, "1", "abc", 0}),
    [](const ::testing::TestParamInfo<CasoLavori>& i) { return std::string(i.param.nome); });

TEST_F(Schede, AnnullaPoiNoStampaAnnullaPoiSiFinisce)
{
    Form20& f = apri(12);
    ui::Copione c;
    c.rispondi(ui::Risposta::Annulla).rispondi(ui::Risposta::No)   // slip 1 printed
        .rispondi(ui::Risposta::Ok)                                 // slip 2 printed
        .rispondi(ui::Risposta::Annulla).rispondi(ui::Risposta::Si);  // slip 3: the run ends
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_EQ(immagini->lavori().size(), 2u);
    EXPECT_EQ(c.messaggi()[1], "Si vuole interrompere la stampa?");
    EXPECT_EQ(c.mostrati()[1].pulsanti, ui::Pulsanti::SiNo);
    EXPECT_EQ(c.mostrati()[1].icona, ui::Icona::Domanda);
}

TEST_F(Schede, SenzaStampante)
{
    PortaTemporanea nessuna(PrinterPort::nessuna());
    Form20& f = apri(12);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(c.messaggi().size(), 2);
    EXPECT_EQ(c.messaggi()[1], "Nessuna stampante installata!!");
    EXPECT_EQ(c.mostrati()[1].icona, ui::Icona::Critica);
    EXPECT_EQ(c.mostrati()[1].titolo, "Attenzione");
    EXPECT_TRUE(immagini->lavori().empty());
}

TEST_F(Schede, RigaAccorpataDiSeiNumeri)
{
    const int16_t sei[7] = {1, 2, 3, 4, 5, 6, 7};  // position 7 is ignored
    const int16_t cinque[7] = {11, 12, 13, 14, 15, 0, 0};
    sistema.ColonneAccorpate.aggiungi(sei, 7);
    sistema.ColonneAccorpate.aggiungi(cinque, 7);
    Form20& f = Forms::get<Form20>();
    EXPECT_EQ(segniVisibili(f), 11);
    EXPECT_TRUE(f.lblPannello1[5]->isVisibleTo(&f));         // 6 in panel 1
    EXPECT_FALSE(f.lblPannello1[6]->isVisibleTo(&f));        // 7 is not shown
    // The six-number row plays six columns, the five-number row one.
    EXPECT_EQ(f.lblTitolo->text(), "Quorvantel - scheda n° 1 - €. 7");
    f.Check1->setChecked(false);
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    ASSERT_EQ(immagini->lavori().size(), 1u);
    EXPECT_TRUE(quadratoStampato(immagini->lavori()[0], 6, 1));
    EXPECT_FALSE(quadratoStampato(immagini->lavori()[0], 7, 1));
}

// The slip's title shows the slip's price whole at the largest the program makes: five
// merged rows of six numbers (30 columns) at the largest price, on the first slip and on
// slip 695.752 of a system as long as the whole development.
TEST_F(Schede, IlTitoloSiVedeInteroAlPrezzoMassimo)
{
    sistema.CostoColonna = PrezzoMassimo;
    struct Caso {
        int64_t righeDiCinque;  // five-number rows before the last five rows
        int righeDiSei;         // of the last five rows, how many hold six numbers
        const char* scheda;
        const char* titolo;
    };
    const Caso casi[] = {
        {0, 5, "1", "Quorvantel - scheda n° 1 - €. 7954014693.897"},
        {0, 4, "1", "Quorvantel - scheda n° 1 - €. 6628345578.2475"},
        {3478755, 5, "695752", "Quorvantel - scheda n° 695752 - €. 7954014693.897"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo);
        sistema.ColonneAccorpate.svuota();
        const int16_t cinque[7] = {11, 12, 13, 14, 15, 0, 0};
        const int16_t sei[7] = {1, 2, 3, 4, 5, 6, 0};
        for (int64_t i = 0; i < c.righeDiCinque; ++i) sistema.ColonneAccorpate.aggiungi(cinque, 7);
        for (int i = 0; i < 5; ++i) sistema.ColonneAccorpate.aggiungi(i < c.righeDiSei ? sei : cinque, 7);
        Form20& f = Forms::get<Form20>();
        f.show();
        f.txtSchedeDa->setText(QString::fromLatin1(c.scheda));
        EXPECT_EQ(f.lblTitolo->text(), QString::fromUtf8(c.titolo));
        verificaTestoIntero(*f.lblTitolo, f.lblTitolo->text());
        EXPECT_TRUE(f.rect().contains(f.lblTitolo->geometry()));
        Forms::unload<Form20>();
    }
}

// --- from the main window -----------------------------------------------------------------------

class SchedeDallaPrincipale : public ComandiTest {};

TEST_F(SchedeDallaPrincipale, LaVoceApreLaFinestra)
{
    scegli(1, 7);
    sviluppa();
    ui::Copione c;
    QString aperta;
    c.modale([&aperta](QWidget& f) {
        aperta = f.objectName();
        QTest::mouseClick(qobject_cast<Form20*>(&f)->axButton2, Qt::LeftButton);
    });
    voce("StampaSchedine")->trigger();
    EXPECT_EQ(aperta, "Form20");
    EXPECT_FALSE(Forms::loaded<Form20>());
}

// On an Italian desktop (LANG=it_IT.UTF-8, the users' own, no other locale variable set):
// the child below, a run of this test program started so, opens "Stampa su Schedine" from
// the main window and finds what the C locale gives. Each box in the leading-blank form
// with its "."; the preview's marks on the slip's boxes; an arrow moves a margin by a
// tenth; "salva posizionamento" stores the margins as shown; the printed slips put every
// mark on its box.
TEST(SchedeSuUnDesktopItaliano, LaCalibrazioneEQuellaDelLocaleC)
{
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
                          "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
        ambiente.insert(QString::fromLatin1(v), QString());
    const EsitoFiglio f = eseguiFiglio(QStringLiteral("SchedeSuUnDesktopItalianoFiglio.DISABLED_Calibra"), ambiente);
    EXPECT_TRUE(f.fine == QProcess::NormalExit && f.codice == 0) << f.uscita.toStdString();
    EXPECT_TRUE(f.uscita.contains("[  PASSED  ] 1 test.")) << f.uscita.toStdString();
}

// The child of SchedeSuUnDesktopItaliano.
class SchedeSuUnDesktopItalianoFiglio : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        immagini = std::make_shared<PortaImmagini>(300);
        porta = std::make_unique<PortaTemporanea>(immagini);
    }
    void TearDown() override
    {
        porta.reset();
        ComandiTest::TearDown();
    }
    std::shared_ptr<PortaImmagini> immagini;
    std::unique_ptr<PortaTemporanea> porta;
};

TEST_F(SchedeSuUnDesktopItalianoFiglio, DISABLED_Calibra)
{
    // The desktop's locale is the one in force, as Qt set it from LANG at start.
    ASSERT_EQ(qgetenv("LANG"), "it_IT.UTF-8");
    ASSERT_TRUE(qgetenv("LC_ALL").isEmpty());
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("it_IT"));
    scegli(1, 7);
    sviluppa();
    ui::Copione c;
    c.modale([](QWidget& w) {
        Form20& f = *qobject_cast<Form20*>(&w);
        calibrazioneDiFabbrica(f);
        QTest::mouseClick(f.Command3, Qt::LeftButton);  // margins: up
        EXPECT_EQ(f.txtMSuperiore->text(), " 30.52");
        EXPECT_NEAR(f.posizioneSegnoMm(0).y(), 32.425, 1e-4);
        QTest::mouseClick(f.Command12, Qt::LeftButton);  // "salva posizionamento"
        f.Check1->setChecked(false);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);  // print
    });
    c.rispondi(ui::Risposta::Ok);
    voce("StampaSchedine")->trigger();
    EXPECT_EQ(c.messaggi(), QStringList{"Posizionamento quadrettatura salvato con successo."});
    const Stampante salvata = leggiStampante();
    EXPECT_DOUBLE_EQ(salvata.marginesuperiore, 30.52);
    EXPECT_DOUBLE_EQ(salvata.marginesinistro, 11.1);
    EXPECT_DOUBLE_EQ(salvata.passoorizzontale, 5.94);
    EXPECT_DOUBLE_EQ(salvata.passoverticale, 3.81);
    // The first slip: columns 1 2 3 4 5, 1 2 3 4 6, ... of the forecast 1..7, each mark
    // inked where the margins shown put it, and no ink where the truncated ones would.
    ASSERT_FALSE(immagini->lavori().empty());
    const QImage& img = immagini->lavori()[0];
    const double px = 300 / 25.4, lato = Form20::LatoSegnoMm;
    const auto nero = [&](QPointF mm) {
        return img.pixelColor(static_cast<int>(std::lround(mm.x() * px)), static_cast<int>(std::lround(mm.y() * px))) ==
               QColor(Qt::black);
    };
    for (const int n : {1, 2, 3, 4, 5}) {
        const QPointF giusto = Form20::PosizioneStampaMm(n, 1, 30.52, 11.1, 5.94, 3.81);
        const QPointF troncato = Form20::PosizioneStampaMm(n, 1, 30, 11, 5, 3);
        EXPECT_TRUE(nero(giusto + QPointF(lato / 2, lato / 2))) << n;
        EXPECT_FALSE(nero(troncato + QPointF(0.1, 0.1))) << n;
    }
}

}  // namespace
