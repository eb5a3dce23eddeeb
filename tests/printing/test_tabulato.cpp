// The listing: the header block, Form21's options and run, the win table, the slips
// (layout, columns of each slip, deferred pages) and Form22's choice.
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/pulsante_opzione.h"
#include "common/ui.h"
#include "printing/form21.h"
#include "printing/form22.h"
#include "printing/frmprintview.h"
#include "printing/intestazione_report.h"
#include "printing/tabulato.h"
#include "support/aspetto_piatto.h"
#include "supporto_tabulato.h"

namespace {

// Sets up a system in memory, prints it on the call recorder or the real preview, and checks the
// texts, their coordinates and their pages. Most tests go through genera, which sets the four
// options of Form21 and runs the whole listing; others call one section directly after avvia or
// StartDoc. Both the system and the main window's fields feed the result, so they must be filled
// before the run. The sections share a vertical position: each takes the y where it may start, and
// ProspettoVincite returns the y for what follows.
class Tabulato : public AmbienteTabulato {
protected:
    // Runs "Avvia la stampa" on the stand-in with the options given.
    AnteprimaRegistro genera(bool pronostico, bool condizioni, bool colonne, bool vincite)
    {
        AnteprimaRegistro r;
        Form21& f = Forms::get<Form21>();
        f.Check1->setChecked(pronostico);
        f.Check2->setChecked(condizioni);
        f.Check3->setChecked(colonne);
        f.Check4->setChecked(vincite);
        // Passing the recorder makes the run draw on it instead of opening the preview window. A
        // completed run unloads Form21, so f must not be used after this call.
        f.GeneraTabulato(&r);
        return r;
    }
};

}  // namespace

TEST(NomeSistema, UltimaParteDelPercorso)
{
    const struct { const char* file; const char* nome; } casi[] = {
        {"/h/u/prova.qvt", "prova.qvt"},
        {"C:\\sistemi\\prova.qvt", "prova.qvt"},
        {"/h/u/123456789012345678901", "123456789012345678901"},
        {"/h/u/1234567890123456789012", "123456789012345678..."},
        {"", ""},
        {"prova.qvt", ""},
        {"/h/u/", ""},
    };
    // The name is what follows the last slash or backslash, and a path without either gives an
    // empty name. Up to 21 characters stay whole; 22 are cut to the first 18 plus "...", which is
    // 21 again.
    for (const auto& c : casi) EXPECT_EQ(NomeSistemaReport(QString::fromUtf8(c.file)), QString::fromUtf8(c.nome)) << c.file;
}

TEST_F(Tabulato, AperturaEIntestazione)
{
    principale_.file = QStringLiteral("/h/u/prova.qvt");
    // The header prints the cost of the system itself, not what the status bar holds.
    principale_.costo = QStringLiteral("Costo Sistema (€):  0");
    principale_.numeri = QStringLiteral("7");
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(7));
    // 12,000 columns at 1.5 each (15,000 ten-thousandths) cost 18,000.00 and fill 12,000 / 5 =
    // 2,400 slips. The "Colonne integrali" line depends on the forecast instead: 7 numbers taken 5
    // at a time give 21.
    colonne(12000);
    sistema.CostoColonna = Currency::daDecimillesimi(15000);
    sistema.TipoRiduzione = "Nessuna";
    const AnteprimaRegistro r = genera(true, false, false, false);

    const QStringList c = r.chiamate();
    ASSERT_GE(c.size(), 5);
    // The order matters: the orientation is set before the document opens, and the scale before
    // anything is drawn, because every coordinate below is in its 3000 x 4000 units.
    EXPECT_EQ(c.mid(0, 5), (QStringList{"Orientation(1)", "StartDoc", "ScaleMode(0, 0, 3000, 4000)", "LineColor(0)",
                                        "FontName(\"verdana\")"}));
    const struct { int x, y; const char* testo; } attesi[] = {
        {100, 100, "Quorvantel"},
        {100, 200, "Elaboratore avanzato di sistemi Quorvantel."},
        {1200, 3900, "Pagina  1"},
        {110, 470, "Informazioni sul sistema"},
        {120, 600, "Nome del sistema: prova.qvt"},
        {120, 670, "Colonne integrali: 21"},
        {120, 740, "Colonne condizionate: 12.000"},
        {120, 810, "Colonne accorpate: 0"},
        {120, 880, "Colonne ridotte: 0"},
        {120, 960, "Tipo riduzione: Nessuna"},
        {120, 1030, "Numero Schedine: 2.400"},
        {120, 1100, "Costo Sistema (€): 18.000,00"},
        {1260, 470, "Pronostico: 7 numeri"},
        {1270, 560, " 1"},
        {1270, 980, " 7"},
    };
    for (const auto& a : attesi) {
        // scritto finds a text by its beginning, so the whole text is compared again below.
        const auto s = scritto(r, QString::fromUtf8(a.testo));
        ASSERT_TRUE(s) << a.testo;
        EXPECT_EQ(s->x, a.x) << a.testo;
        EXPECT_EQ(s->y, a.y) << a.testo;
        EXPECT_EQ(s->testo, QString::fromUtf8(a.testo));
    }
    EXPECT_TRUE(c.contains("DrawLine(100, 350, 2500, 350)"));
    EXPECT_TRUE(c.contains("DrawRect(false, 100, 450, 1200, 1250)"));
    EXPECT_TRUE(c.contains("DrawRect(false, 1250, 450, 2200, 1250)"));
    EXPECT_EQ(c.mid(c.size() - 2), (QStringList{"EndDoc", "ShowReport"}));
    EXPECT_EQ(r.Pages(), 1);
    // The run closed the window.
    EXPECT_FALSE(Forms::loaded<Form21>());
}

TEST_F(Tabulato, PronosticoDi55InSeiColonne)
{
    principale_.numeri = QStringLiteral("55");
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(55));
    const AnteprimaRegistro r = genera(true, false, false, false);
    // Numbers run down in tens, 70 units apart, and each further ten starts 100 units to the
    // right. Number 55 has five full columns before it, so x = 1270 + 500 = 1770, and it is fifth
    // in its own, so y = 560 + 280 = 840.
    for (int i = 1; i <= 55; ++i) {
        const auto s = scritti(r);
        const auto it = std::find_if(s.begin(), s.end(), [&](const Scritto& w) {
            // The limit on x keeps the search inside the forecast box, and comparing the whole
            // text keeps " 1" from matching " 10".
            return w.x >= 1270 && w.testo == QStringLiteral(" %1").arg(i);
        });
        ASSERT_NE(it, s.end()) << i;
        EXPECT_EQ(it->x, 1270 + 100 * ((i - 1) / 10)) << i;
        EXPECT_EQ(it->y, 560 + 70 * ((i - 1) % 10)) << i;
    }
    EXPECT_EQ(scritto(r, " 55")->x, 1770);
    EXPECT_EQ(scritto(r, "Colonne integrali: ")->testo, "Colonne integrali: 3.478.761");
}

TEST_F(Tabulato, PronosticoVuotoEQuattroNumeri)
{
    principale_.numeri = QStringLiteral("0");
    AnteprimaRegistro r = genera(true, false, false, false);
    EXPECT_EQ(scritto(r, "Pronostico:")->testo, "Pronostico: 0 numeri");
    // No text may fall in the area of the forecast numbers; the box title stays out of it, being
    // above and slightly to the left.
    for (const Scritto& s : scritti(r)) EXPECT_FALSE(s.x >= 1270 && s.y >= 560 && s.y < 1250) << s.testo.toStdString();

    principale_.numeri = QStringLiteral("4");
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(4));
    r = genera(true, false, false, false);
    // Four numbers cannot make a column of five, so the full development counts 0.
    EXPECT_EQ(scritto(r, "Colonne integrali:")->testo, "Colonne integrali: 0");
    // Forecast numbers are written with a leading space, so a search for texts starting with one
    // counts exactly these four.
    EXPECT_EQ(tuttiGliScritti(r, " ").size(), 4u);
}

TEST_F(Tabulato, LaEtichettaNonVaOltreIlPronostico)
{
    // The label takes its count from the main window's text, while the numbers come from the
    // system's forecast. With 9 in one and 3 in the other, the label says 9 and the list stops at
    // 3.
    principale_.numeri = QStringLiteral("9");
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(3));
    const AnteprimaRegistro r = genera(true, false, false, false);
    EXPECT_EQ(scritto(r, "Pronostico:")->testo, "Pronostico: 9 numeri");
    EXPECT_TRUE(scritto(r, " 3"));
    EXPECT_FALSE(scritto(r, " 4"));
}

TEST_F(Tabulato, SenzaStampanteNienteDocumento)
{
    PortaTemporanea nessuna(PrinterPort::nessuna());
    Form21& f = Forms::get<Form21>();
    // Check2 starts out checked, so finding it still unchecked after the failed run shows that the
    // same window stayed open with the user's choices.
    f.Check2->setChecked(false);
    ui::Copione copione;
    // The answer is queued before the run, because the message box opens inside GeneraTabulato.
    copione.rispondi(ui::Risposta::Ok);
    f.GeneraTabulato();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo, "Nessuna stampante installata!!");
    EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_FALSE(Forms::loaded<frmPrintView>());
    ASSERT_TRUE(Forms::loaded<Form21>());
    EXPECT_FALSE(f.Check2->isChecked());
    EXPECT_TRUE(f.Check1->isChecked());
    // A run that could not start must leave no page files in the working folder either.
    EXPECT_TRUE(QDir(ambiente.cartella.percorso()).entryList(QDir::Files).filter(".emf").isEmpty());
}

TEST_F(Tabulato, TutteLeOpzioniSpente)
{
    const AnteprimaRegistro r = genera(false, false, false, false);
    EXPECT_EQ(r.Pages(), 1);
    EXPECT_FALSE(scritto(r, "Pronostico"));
    EXPECT_FALSE(scritto(r, "Condizioni"));
    EXPECT_FALSE(scritto(r, "SCHEDINE"));
    EXPECT_FALSE(scritto(r, "Prospetto"));
}

TEST_F(Tabulato, SenzaPercentualiNienteProspetto)
{
    sistema.PercentualiCalcolate = false;
    Form21& f = Forms::get<Form21>();
    // The win table option follows PercentualiCalcolate: without calculated percentages it is off
    // and cannot be switched on, while the other three options start checked.
    EXPECT_FALSE(f.Check4->isChecked());
    EXPECT_FALSE(f.Check4->isEnabled());
    for (QCheckBox* c : {f.Check1, f.Check2, f.Check3}) EXPECT_TRUE(c->isChecked());
    AnteprimaRegistro r;
    f.GeneraTabulato(&r);
    EXPECT_FALSE(scritto(r, "Prospetto vincite"));

    // Every opening starts afresh from the system in memory.
    sistema.PercentualiCalcolate = true;
    // The run above unloaded the window, so this is a new one that reads the flag again; f no
    // longer refers to a live window.
    Form21& g = Forms::get<Form21>();
    EXPECT_TRUE(g.Check4->isChecked());
    EXPECT_TRUE(g.Check4->isEnabled());
}

TEST_F(Tabulato, ProspettoESchedineSenzaCondizioni)
{
    sistema.PercentualiCalcolate = true;
    // The rows of the win table are drawn when this flag is set; without it the section is just a
    // title and a frame.
    form9Caricata = true;
    colonne(75);  // 15 slips: three rows
    const AnteprimaRegistro r = genera(false, false, true, true);
    const QStringList c = r.chiamate();
    EXPECT_EQ(scritto(r, "Prospetto vincite")->y, 1320);
    EXPECT_TRUE(c.contains("DrawRect(false, 100, 1300, 1000, 1900)"));
    EXPECT_TRUE(c.contains("DrawLine(100, 1380, 1000, 1380)"));
    EXPECT_TRUE(c.contains("DrawText(100, 1490, 910, 1540, \"1-10/5 al..... 20,50%\", 274, 0, 16777215)"));
    EXPECT_TRUE(c.contains("DrawText(100, 1560, 910, 1610, \"2-20/4 al..... 40,50%\", 274, 0, 16777215)"));
    EXPECT_TRUE(c.contains("DrawText(100, 1630, 910, 1750, \"3-30/3 al..... 60,50%\", 274, 0, 16777215)"));
    EXPECT_TRUE(c.contains("DrawText(100, 1700, 910, 1820, \"4-40/2 al..... 80,50%\", 274, 0, 16777215)"));
    EXPECT_TRUE(c.contains("PrintOut(200, 1800, \"Garanzia minima:  1/5\")"));

    const auto titoli = tuttiGliScritti(r, "SCHEDINE DEL SISTEMA");
    ASSERT_EQ(titoli.size(), 2u);
    EXPECT_EQ(titoli[0].pagina, 1);
    // The frame of the table ends at 1900 and the slips title follows 100 units lower. The title
    // is then repeated at the top of page 2, at 120.
    EXPECT_EQ(titoli[0].y, 2000);
    EXPECT_EQ(titoli[1].pagina, 2);
    EXPECT_EQ(titoli[1].y, 120);
    const auto schede = tuttiGliScritti(r, "Scheda n°");
    ASSERT_EQ(schede.size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(schede[i].testo, QStringLiteral("Scheda n° %1").arg(i + 1));
        EXPECT_EQ(schede[i].x, static_cast<int>(100 + 550 * (i % 5)) + 20);
        // Five slips make a row, 550 units apart, and rows are 700 apart, the first 80 below the
        // title. From 2000 two rows fit, at 2080 and 2780, and the third opens page 2 at 200. The
        // eighth slip (i = 7) has its label at x = 100 + 2 x 550 + 20 = 1220, y = 2800.
        const int riga = i < 5 ? 2080 : i < 10 ? 2780 : 200;
        EXPECT_EQ(schede[i].y, riga + 20) << i;
        EXPECT_EQ(schede[i].pagina, i < 10 ? 1 : 2);
    }
    // Ten of the 15 slips are on the first page, and the remaining five need one deferred page.
    EXPECT_TRUE(c.contains("PagineDifferite(1)"));
    EXPECT_EQ(r.Pages(), 2);
    EXPECT_TRUE(r.chiamateDiPagina(2).contains("PrintOut(1200, 3900, \"Pagina  2\")"));
}

TEST_F(Tabulato, ProspettoSenzaForm9SoloCornice)
{
    AnteprimaRegistro r;
    avvia(r);
    // The section takes up 700 units even without its rows, so what follows it starts at the same
    // y in both cases.
    EXPECT_EQ(ProspettoVincite(r, 1300), 2000);
    EXPECT_TRUE(scritto(r, "Prospetto vincite"));
    EXPECT_TRUE(r.chiamate().contains("DrawRect(false, 100, 1300, 1000, 1900)"));
    EXPECT_FALSE(r.chiamate().join('\n').contains("DrawText"));
}

TEST_F(Tabulato, ProspettoInterruzioneDiPagina)
{
    form9Caricata = true;
    {
        AnteprimaRegistro r;
        avvia(r);
        // 3200 is the lowest start that still fits: the frame ends at 3800 and the next section
        // would begin at 3900.
        EXPECT_EQ(ProspettoVincite(r, 3200), 3900);
        EXPECT_EQ(r.Pages(), 1);
        EXPECT_TRUE(r.chiamate().contains("DrawRect(false, 100, 3200, 1000, 3800)"));
    }
    {
        AnteprimaRegistro r;
        avvia(r);
        // One unit lower moves the whole table to a new page, where it starts at 100 and returns
        // 100 + 700 = 800.
        EXPECT_EQ(ProspettoVincite(r, 3201), 800);
        EXPECT_EQ(r.Pages(), 2);
        const QStringList c = r.chiamate();
        const qsizetype nuova = c.indexOf("NewPage");
        ASSERT_GE(nuova, 0);
        // The text and background colours are set again straight after the page break, before
        // anything is drawn on the new page.
        EXPECT_EQ(c.mid(nuova, 3), (QStringList{"NewPage", "foreColor(0)", "backColor(16777215)"}));
        const QStringList p2 = r.chiamateDiPagina(2);
        EXPECT_TRUE(p2.contains("PrintOut(1200, 3900, \"Pagina  2\")"));
        EXPECT_EQ(scritto(r, "Prospetto vincite")->y, 120);
    }
}

TEST_F(Tabulato, InizioDelleSchedineVicinoAlFondo)
{
    colonne(5);
    // The title stays on the page as long as a row of slips fits under it: from 3220 the row
    // starts at 3300, the lowest place allowed. From 3221 on, title and slips both go to page 2,
    // at 120 and 200.
    const struct { int32_t y; int titoloPagina, titoloY, schedaPagina, schedaY; } casi[] = {
        {3220, 1, 3220, 1, 3300},
        {3221, 2, 120, 2, 200},
        {3300, 2, 120, 2, 200},
        {3301, 2, 120, 2, 200},
        {3900, 2, 120, 2, 200},
    };
    for (const auto& c : casi) {
        AnteprimaRegistro r;
        avvia(r);
        SezioneSchedine(r, c.y);
        const auto titoli = tuttiGliScritti(r, "SCHEDINE DEL SISTEMA");
        ASSERT_EQ(titoli.size(), 1u) << c.y;
        EXPECT_EQ(titoli[0].pagina, c.titoloPagina) << c.y;
        EXPECT_EQ(titoli[0].y, c.titoloY) << c.y;
        const auto s = scritto(r, "Scheda n° 1");
        ASSERT_TRUE(s) << c.y;
        EXPECT_EQ(s->pagina, c.schedaPagina) << c.y;
        // The label of a slip is written 20 units below the top of the slip.
        EXPECT_EQ(s->y, c.schedaY + 20) << c.y;
    }
}

TEST_F(Tabulato, NessunaColonnaSoloIlTitolo)
{
    AnteprimaRegistro r;
    avvia(r);
    SezioneSchedine(r, 1300);
    // With no columns the title is still printed, but no slip and no further page.
    EXPECT_EQ(scritto(r, "SCHEDINE DEL SISTEMA")->y, 1300);
    EXPECT_FALSE(scritto(r, "Scheda"));
    EXPECT_EQ(r.Pages(), 1);
}

namespace {

// The first numbers of the columns drawn on slip n (for systems of up to 51 columns
// the first number is the column).
std::vector<int> colonneDellaScheda(int32_t n)
{
    AnteprimaRegistro r;
    r.StartDoc();
    StampaScheda(r, n, 1000, 500);
    std::vector<int> v;
    // The slip is drawn at y = 500, so the texts on that line are the first numbers of its
    // columns, from left to right.
    for (const Scritto& s : scritti(r))
        if (s.y == 500) v.push_back(s.testo.trimmed().toInt());
    return v;
}

}  // namespace

TEST_F(Tabulato, ColonneDiOgniScheda)
{
    using V = std::vector<int>;
    // A slip takes five columns, but the last must not be left with a single one when there are
    // others: the slip before it then gives one up. So 6 columns split 4 + 2 and 11 split 5 + 4 +
    // 2, while 7 stay 5 + 2. A lone column is printed by itself, and a slip number past the end
    // draws nothing.
    const struct { int32_t colonne, scheda; V attese; } casi[] = {
        {6, 1, V{1, 2, 3, 4}},   {6, 2, V{5, 6}},        {7, 1, V{1, 2, 3, 4, 5}}, {7, 2, V{6, 7}},
        {11, 1, V{1, 2, 3, 4, 5}}, {11, 2, V{6, 7, 8, 9}}, {11, 3, V{10, 11}},        {1, 1, V{1}},
        {10, 2, V{6, 7, 8, 9, 10}}, {10, 3, V{}},         {0, 1, V{}},
    };
    for (const auto& c : casi) {
        // The system is emptied between cases so that columns do not add up, and the number of
        // slips is worked out again before drawing.
        sistema.inizializza();
        colonne(c.colonne);
        CalcolaNumeroSchede(sistema);
        EXPECT_EQ(colonneDellaScheda(c.scheda), c.attese) << c.colonne << " colonne, scheda " << c.scheda;
    }
}

TEST_F(Tabulato, PostiDeiNumeriDiUnaScheda)
{
    colonne(2);
    CalcolaNumeroSchede(sistema);
    AnteprimaRegistro r;
    r.StartDoc();
    StampaScheda(r, 1, 130, 2190);
    const auto s = scritti(r);
    ASSERT_EQ(s.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // Numbers are drawn column by column: five down at 70 units, then 90 to the right. The
        // sixth text is therefore the first number of the second column, at 220, 2190.
        EXPECT_EQ(s[i].x, 130 + 90 * static_cast<int>(i / 5));
        EXPECT_EQ(s[i].y, 2190 + 70 * static_cast<int>(i % 5));
    }
    EXPECT_EQ(s[0].testo, " 1");
    EXPECT_EQ(s[5].testo, " 2");
}

TEST_F(Tabulato, RigaAccorpataSeiNumeri)
{
    // Merged rows have seven places, and the unused ones hold 0, which is not drawn. Six numbers
    // plus five give the 11 texts expected.
    const int16_t riga[7] = {3, 8, 13, 21, 34, 55, 0};
    const int16_t cinque[7] = {1, 2, 3, 4, 5, 0, 0};
    sistema.ColonneAccorpate.aggiungi(riga, 7);
    sistema.ColonneAccorpate.aggiungi(cinque, 7);
    CalcolaNumeroSchede(sistema);
    AnteprimaRegistro r;
    r.StartDoc();
    StampaScheda(r, 1, 0, 0);
    const auto s = scritti(r);
    ASSERT_EQ(s.size(), 11u);
    // The sixth number continues the same column downwards, at 5 x 70 = 350, instead of starting a
    // new one.
    EXPECT_EQ(s[5].testo, " 55");
    EXPECT_EQ(s[5].x, 0);
    EXPECT_EQ(s[5].y, 350);
    EXPECT_EQ(s[10].x, 90);
    EXPECT_EQ(s[10].y, 280);
}

TEST_F(Tabulato, LUltimaSchedaDellIntegraleDi55)
{
    const int32_t n = 3478761;
    sistema.ColonneCondizionate.ridimensiona(n);
    sistema.NumCondizionate = n;
    // Only the last seven columns get a first number, as the two slips checked read no others.
    // Subtracting n - 50 keeps the values small enough for 16 bits, which the column index itself
    // is not.
    for (int32_t j = n - 6; j <= n; ++j) sistema.ColonneCondizionate(1, j) = static_cast<int16_t>(j - (n - 50));
    CalcolaNumeroSchede(sistema);
    // 3,478,761 / 5 leaves one column over, so there are 695,752 + 1 slips and the last one
    // borrows a column from the one before.
    ASSERT_EQ(sistema.NumeroSchede, 695753);
    // Columns n - 6 .. n carry 44 .. 50 as their first number: slip 695,752 keeps
    // columns 3,478,756 to 3,478,759, the last box holds 3,478,760 and 3,478,761.
    EXPECT_EQ(colonneDellaScheda(695752), (std::vector<int>{45, 46, 47, 48}));
    EXPECT_EQ(colonneDellaScheda(695753), (std::vector<int>{49, 50}));
}

TEST_F(Tabulato, DifferiteUgualiAllaSequenza)
{
    // Every page of the slips section, deferred or drawn in sequence, pixel for pixel.
    for (int32_t schede : {0, 1, 26, 51, 126}) {
        sistema.inizializza();
        // Five columns a slip give exactly the wanted number of slips. With 25 slips to a full
        // page, 26, 51 and 126 each go one past a whole number of pages.
        colonne(5 * schede);
        // The starts cover room for several rows, the last y at which the title fits, and two
        // further down where it has to move to the next page.
        for (int32_t y : {1420, 3220, 3250, 3301}) {
            PrinterPreview differite, sequenza;
            for (PrinterPreview* p : {&differite, &sequenza}) {
                ASSERT_TRUE(p->StartDoc());
                p->ScaleMode(0, 0, 3000, 4000);
                p->LineColor(0);
                p->FontName(QStringLiteral("verdana"));
                p->FontSize(11);
                // The last argument selects deferred pages for the first preview and drawing in
                // sequence for the second; everything else is identical.
                SezioneSchedine(*p, y, p == &differite);
                p->EndDoc();
            }
            // The page counts must agree first, since the loop reads the same page number from
            // both previews.
            ASSERT_EQ(differite.Pages(), sequenza.Pages()) << schede << " " << y;
            for (int32_t pagina = 1; pagina <= differite.Pages(); ++pagina) {
                const QImage a = immagineDiPagina(differite, pagina), b = immagineDiPagina(sequenza, pagina);
                // Two null images would compare equal, so a page that could not be rendered has to
                // stop the test here.
                ASSERT_FALSE(a.isNull());
                EXPECT_TRUE(a == b) << schede << " schede da y " << y << ", pagina " << pagina;
            }
        }
    }
}

TEST_F(Tabulato, DisposizioneDelleSchedine)
{
    // The first page takes rows of five while their top is not below 3300, and later pages hold 25
    // slips. From 1420 rows start at 1500, 2200 and 2900, so 15 of 26 slips fit and the other 11
    // need one page. From 2000 ten fit, and (695,753 - 10) / 25 rounds up to 27,830 pages. Between
    // 3221 and 3300 the title no longer fits, yet paginaNuova stays false; at 3301 it is true, and
    // a page is counted even with no slips.
    const struct { int32_t y, schede; bool titolo, nuova; int32_t prima, pagine; } casi[] = {
        {1300, 0, true, false, 0, 0},     {1420, 26, true, false, 15, 1}, {3220, 1, true, false, 1, 0},
        {3250, 1, false, false, 0, 1},    {3301, 0, false, true, 0, 1},   {3301, 126, false, true, 0, 6},
        {2000, 695753, true, false, 10, 27830},
    };
    for (const auto& c : casi) {
        const DisposizioneSchedine d = DisponiSchedine(c.y, c.schede);
        EXPECT_EQ(d.titoloQui, c.titolo) << c.y << " " << c.schede;
        EXPECT_EQ(d.paginaNuova, c.nuova) << c.y << " " << c.schede;
        EXPECT_EQ(d.sullaPrima, c.prima) << c.y << " " << c.schede;
        EXPECT_EQ(d.pagine, c.pagine) << c.y << " " << c.schede;
    }
}

TEST_F(Tabulato, AvviaSullAnteprimaVera)
{
    colonne(30);
    principale_.numeri = QStringLiteral("0");
    Form21& f = Forms::get<Form21>();
    int pagine = 0;
    ui::Copione copione;
    // The handler runs while the preview is open, inside the click below. The page count has to be
    // copied out here, because the window is gone once the click returns.
    copione.modale([&](QWidget& w) {
        auto* v = qobject_cast<frmPrintView*>(&w);
        ASSERT_NE(v, nullptr);
        pagine = v->PrinterPreview1->Pages();
        // By the time the preview is up, the form's cursor must be back to the arrow.
        EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    });
    QTest::mouseClick(f.axButton1, Qt::LeftButton);
    EXPECT_EQ(pagine, 1);
    // The preview has been closed, then the window.
    EXPECT_FALSE(Forms::loaded<frmPrintView>());
    EXPECT_FALSE(Forms::loaded<Form21>());
}

TEST_F(Tabulato, ChiudiFinestra)
{
    Form21& f = Forms::get<Form21>();
    QTest::mouseClick(f.axButton2, Qt::LeftButton);
    EXPECT_FALSE(Forms::loaded<Form21>());
}

TEST_F(Tabulato, Form22SceltaDiStampa)
{
    // "SCHEDINE": the slip window, not the listing.
    {
        ui::Copione copione;
        copione.modale([](QWidget& w) {
            auto* f = qobject_cast<Form22*>(&w);
            ASSERT_NE(f, nullptr);
            // The listing is the choice already selected, which is why the "TABULATO" case below
            // can confirm without touching the options.
            EXPECT_TRUE(f->Option1->isChecked());
            f->Option2->click();
            QTest::mouseClick(f->axButton1, Qt::LeftButton);
        });
        // Handlers are used up in the order they are queued, so this answer must sit between the
        // two windows, and only when the system holds no columns and the message will appear.
        if (sistema.ColonneRidotte.colonne() + sistema.ColonneAccorpate.colonne() + sistema.NumCondizionate == 0)
            copione.rispondi(ui::Risposta::Ok);  // the slip window's "no system" message
        copione.modale([](QWidget& w) { EXPECT_EQ(w.objectName(), "Form20"); });
        MostraForm22();
        // Two windows are shown when there are columns, three with the message, so the last one is
        // checked instead of a fixed position.
        ASSERT_GE(copione.mostrati().size(), 2u);
        EXPECT_EQ(copione.mostrati().back().testo, "Form20");
        EXPECT_FALSE(Forms::loaded<Form21>());
    }
    // "TABULATO": Form21.
    {
        ui::Copione copione;
        copione.modale([](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton); })
            .modale([](QWidget& w) { EXPECT_EQ(w.objectName(), "Form21"); });
        MostraForm22();
        ASSERT_EQ(copione.mostrati().size(), 2u);
        EXPECT_EQ(copione.mostrati()[1].testo, "Form21");
    }
    // "Annulla": nothing.
    {
        ui::Copione copione;
        copione.modale([](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("axButton2"), Qt::LeftButton); });
        MostraForm22();
        // Cancelling shows nothing after Form22 itself, and leaves neither window loaded.
        EXPECT_EQ(copione.mostrati().size(), 1u);
        EXPECT_FALSE(Forms::loaded<Form22>());
        EXPECT_FALSE(Forms::loaded<Form21>());
    }
}

TEST_F(Tabulato, PulsantiPiattiDiSceltaEOpzioni)
{
    // "Avvia", "Annulla", "Avvia la stampa", "Chiudi finestra": framed, with a hover,
    // a pressed and a focus look, every caption whole.
    Form22& s = Forms::get<Form22>();
    Form21& t = Forms::get<Form21>();
    for (QPushButton* b : {s.axButton1, s.axButton2, t.axButton1, t.axButton2}) {
        verificaPulsantePiatto(*b);
        // The caption must fit the button with 8 pixels to spare, measured in the button's own
        // font.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
    }
}
