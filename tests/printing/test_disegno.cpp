// The drawing members: font heights and text measures, what lands on the printer's page,
// the brush and colour rules across pages, deferred pages.
#include <QFontMetrics>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

#include "supporto_anteprima.h"

TEST(Misure, AltezzaCellaDaiPuntiEDallaRisoluzione)
{
    const struct { int punti, dpi, altezza; } casi[] = {
        {11, 300, 46}, {12, 300, 50}, {13, 300, 54}, {19, 300, 80}, {12, 600, 100},
        {19, 600, 158}, {12, 96, 16}, {13, 96, 18}, {0, 300, 0},
    };
    for (const auto& c : casi) EXPECT_EQ(altezzaCellaFont(c.punti, c.dpi), c.altezza) << c.punti << "pt " << c.dpi;
}

TEST(Misure, LeAltezzeSulleDueDestinazioni)
{
    AmbienteAnteprima a(std::make_shared<PortaImmagini>(300));
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    ASSERT_TRUE(p.FontName("verdana"));
    for (const auto& [punti, altezza] : {std::pair{11, 46}, {12, 50}, {13, 54}, {19, 80}}) {
        p.FontSize(static_cast<int16_t>(punti));
        EXPECT_EQ(p.altezzaFont(1), altezza) << punti;
        EXPECT_EQ(p.altezzaFont(2), altezzaCellaFont(punti, static_cast<int>(std::lround(p.dpiY(2)))));
        // The font drawn with has that cell height (ascent + descent), not that em.
        const QFontMetrics m(p.fontQt(1));
        EXPECT_NEAR(m.ascent() + m.descent(), altezza, 1) << punti;
    }
    EXPECT_EQ(p.FontSize(), 19);
}

TEST(Misure, FontNameSoloIlNomeCambia)
{
    AmbienteAnteprima a(std::make_shared<PortaImmagini>(300));
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    const int altezzaSistema = p.altezzaFont(1);
    const bool grassettoSistema = p.fontQt(1).bold();
    ASSERT_TRUE(p.FontName("verdana"));
    EXPECT_EQ(p.nomeFont(1), "verdana");
    EXPECT_EQ(p.altezzaFont(1), altezzaSistema);
    EXPECT_EQ(p.fontQt(1).bold(), grassettoSistema);
    p.FontSize(12);
    p.FontBold(false);
    EXPECT_FALSE(p.fontQt(1).bold());
    p.FontItalic(true);
    EXPECT_TRUE(p.fontQt(2).italic());
    EXPECT_EQ(p.altezzaFont(1), 50);  // each property changes its own field only
    EXPECT_EQ(p.nomeFont(2), "verdana");

    // 32 characters or more: refused, nothing changes.
    EXPECT_FALSE(p.FontName(QString(32, 'a')));
    EXPECT_EQ(p.FontName(), "verdana");
    EXPECT_EQ(p.nomeFont(1), "verdana");
    EXPECT_TRUE(p.FontName(QString(31, 'a')));
}

TEST(Misure, LarghezzaTestoConLaRegolaDellaMedia)
{
    EXPECT_EQ(larghezzaTestoPixel("AB", 7), 20);
    EXPECT_EQ(larghezzaTestoPixel("ab", 7), 14);
    EXPECT_EQ(larghezzaTestoPixel("", 7), 0);
    EXPECT_EQ(larghezzaTestoPixel("A", 7), 10);  // 10.5 to the even 10
    EXPECT_EQ(larghezzaTestoPixel("Z", 5), 8);   // 7.5 to the even 8
}

TEST(Misure, TextWidthETextHeightInUnitaLogiche)
{
    AmbienteAnteprima a(std::make_shared<PortaImmagini>(300));
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    p.FontName("verdana");
    p.FontSize(12);
    const QFontMetrics m(p.fontQt(1));
    // StartDoc's scale: one unit a printer pixel.
    EXPECT_EQ(p.TextWidth("ab"), 2 * m.averageCharWidth());
    EXPECT_EQ(p.TextWidth(""), 0);
    EXPECT_EQ(p.TextHeight(), m.height() + m.leading());
    // Twice as many units as pixels: the logical width doubles.
    p.ScaleMode(0, 0, static_cast<int16_t>(2 * p.paginaDispositivo(1).width()),
                static_cast<int16_t>(2 * p.paginaDispositivo(1).height()));
    EXPECT_EQ(p.TextWidth("ab"), 4 * m.averageCharWidth());
    p.EndDoc();
    EXPECT_EQ(p.TextWidth("ab"), 0);
    EXPECT_EQ(p.TextHeight("ab"), 0);
}

// The width a text really takes: its glyphs' advances in the printer's font, in logical
// units rounded up, where TextWidth counts every small letter alike.
TEST(Misure, LarghezzaDisegnataDaiGlifi)
{
    AmbienteAnteprima a(std::make_shared<PortaImmagini>(300));
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    p.FontName("verdana");
    p.FontSize(11);
    const QFontMetricsF m(p.fontQt(1));
    EXPECT_EQ(p.TextWidth("iiiiiiii"), p.TextWidth("mmmmmmmm"));
    EXPECT_LT(2 * p.LarghezzaDisegnata("iiiiiiii"), p.LarghezzaDisegnata("mmmmmmmm"));
    const QString tipo = QStringLiteral("Tipo riduzione: N-1 (4 punti), non completato");
    EXPECT_EQ(p.LarghezzaDisegnata(tipo), static_cast<int32_t>(std::ceil(m.horizontalAdvance(tipo))));
    EXPECT_EQ(p.LarghezzaDisegnata(""), 0);
    // On 3000 units across the page: the same text in those units.
    const double pixelPerUnita = p.paginaDispositivo(1).width() / 3000.0;
    p.ScaleMode(0, 0, 3000, 4000);
    EXPECT_NEAR(p.LarghezzaDisegnata(tipo), m.horizontalAdvance(tipo) / pixelPerUnita, 1.0);
    p.EndDoc();
    EXPECT_EQ(p.LarghezzaDisegnata(tipo), 0);
}

// --- pixels -------------------------------------------------------------------------------

class Pixel : public ::testing::Test {
protected:
    AmbienteAnteprima a{std::make_shared<PortaImmagini>(100)};
    PrinterPreview p;
    void SetUp() override
    {
        ASSERT_TRUE(p.StartDoc());
        ASSERT_TRUE(p.ScaleMode(0, 0, 3000, 4000));
    }
    QPoint dev(int x, int y) { return *p.ConvertiInDispositivo(1, {x, y}); }
};

TEST_F(Pixel, RettangoloSuiSuoiPixel)
{
    p.DrawRect(false, 1000, 1000, 2000, 2000);
    p.EndDoc();
    const QImage im = immagineDiPagina(p, 1);
    ASSERT_FALSE(im.isNull());
    const QPoint a1 = dev(1000, 1000), a2 = dev(2000, 2000);
    const int ym = (a1.y() + a2.y()) / 2, xm = (a1.x() + a2.x()) / 2;
    EXPECT_TRUE(scuro(im, a1.x(), ym));
    EXPECT_FALSE(scuro(im, a1.x() - 1, ym));
    EXPECT_FALSE(scuro(im, a1.x() + 1, ym));  // hollow inside
    EXPECT_TRUE(scuro(im, a2.x() - 1, ym));   // right edge: the last pixel inside
    EXPECT_FALSE(scuro(im, a2.x(), ym));
    EXPECT_TRUE(scuro(im, xm, a1.y()));
    EXPECT_FALSE(scuro(im, xm, a1.y() - 1));
    EXPECT_TRUE(scuro(im, xm, a2.y() - 1));
    EXPECT_FALSE(scuro(im, xm, a2.y()));
}

TEST_F(Pixel, TestoADestraESottoIlSuoPunto)
{
    p.FontName("verdana");
    p.FontSize(19);
    p.PrintOut(1000, 1000, "HgH");
    p.EndDoc();
    const QImage im = immagineDiPagina(p, 1);
    const QPoint punto = dev(1000, 1000);
    const QRect tutto = inchiostro(im, im.rect());
    ASSERT_FALSE(tutto.isEmpty());
    EXPECT_GE(tutto.left(), punto.x());
    EXPECT_GE(tutto.top(), punto.y());
    // Within the cell's height under the point.
    EXPECT_LE(tutto.bottom(), punto.y() + p.altezzaFont(1));
    EXPECT_LE(tutto.left(), punto.x() + 4);
}

TEST_F(Pixel, CelleNerePaginaDueBiancheLaPrima)
{
    p.FontName("verdana");
    p.FontSize(12);
    p.PrintOut(1000, 1000, "x");
    p.NewPage();
    p.PrintOut(1000, 1000, "x");
    p.EndDoc();
    const QPoint d = dev(1000, 1000);
    // The cell's first column, before the glyph's ink.
    const QImage uno = immagineDiPagina(p, 1), due = immagineDiPagina(p, 2);
    EXPECT_FALSE(scuro(uno, d.x(), d.y() + 1));
    EXPECT_TRUE(scuro(due, d.x(), d.y() + 1));
    EXPECT_FALSE(scuro(due, d.x() - 1, d.y() + 1));
}

TEST_F(Pixel, ColoriDelTestoEdelFondo)
{
    p.FontName("verdana");
    p.FontSize(12);
    p.PrintOut(1000, 1000, "x", coloreRGB(255, 255, 255), coloreRGB(0, 0, 255));
    EXPECT_EQ(p.backColor(), coloreRGB(0, 0, 255));  // the arguments stay written
    EXPECT_EQ(p.foreColor(), coloreRGB(255, 255, 255));
    p.NewPage();  // the new page takes the stored colours
    p.PrintOut(1000, 1000, "x");
    p.EndDoc();
    const QPoint d = dev(1000, 1000);
    for (int pagina : {1, 2}) EXPECT_EQ(immagineDiPagina(p, pagina).pixelColor(d.x(), d.y() + 1), QColor(0, 0, 255)) << pagina;
}

TEST_F(Pixel, PennelloVuotoSopravviveAFillColor)
{
    p.DrawRect(false, 100, 100, 200, 200);
    p.FillColor(coloreRGB(255, 0, 0));
    EXPECT_TRUE(p.pennelloVuoto(1));
    EXPECT_TRUE(p.pennelloVuoto(2));
    p.NewPage();
    EXPECT_TRUE(p.pennelloVuoto(1));  // the brush passes to the next page as it is
    p.DrawRect(true, 1000, 1000, 2000, 2000);
    EXPECT_FALSE(p.pennelloVuoto(1));
    p.EndDoc();
    const QImage im = immagineDiPagina(p, 2);
    const QPoint c = dev(1500, 1500);
    EXPECT_EQ(im.pixelColor(c), QColor(255, 0, 0));
}

TEST_F(Pixel, ColoriDelleFormeEdellaLinea)
{
    p.DrawLine(0, 500, 3000, 500, coloreRGB(0, 128, 0));
    EXPECT_EQ(p.LineColor(), coloreRGB(0, 128, 0));  // DrawLine's colour stays for the lines after
    p.DrawRect(true, 1000, 1000, 2000, 2000, std::nullopt, coloreRGB(0, 0, 255));
    EXPECT_EQ(p.FillColor(), 0u);                     // the shape's fill does not change FillColor
    p.ClearPage();
    EXPECT_EQ(p.LineColor(), coloreRGB(0, 128, 0));
    p.DrawCircle(true, 1500, 3000, 400, coloreRGB(255, 0, 0), coloreRGB(255, 255, 0));
    p.EndDoc();
    const QImage im = immagineDiPagina(p, 1);
    EXPECT_EQ(im.pixelColor(dev(1500, 500)), QColor(255, 255, 255));  // cleared
    EXPECT_EQ(im.pixelColor(dev(1500, 1500)), QColor(255, 255, 255));
    EXPECT_EQ(im.pixelColor(dev(1500, 3000)), QColor(255, 255, 0));
    // The diameter is 400 logical units across.
    const QRect cerchio = inchiostro(im, QRect(dev(1200, 2700), dev(1800, 3300)));
    EXPECT_NEAR(cerchio.width(), dev(1700, 0).x() - dev(1300, 0).x(), 2);
}

TEST_F(Pixel, DrawText274ADestraAcapo)
{
    p.FontName("verdana");
    p.FontSize(12);
    const QString testo = "una parola dopo l'altra va a capo nel suo rettangolo";
    p.DrawText(500, 1000, 1000, 2000, testo, 274);
    p.EndDoc();
    const QImage im = immagineDiPagina(p, 1);
    const QRect zona(dev(500, 1000), dev(1000, 2000) - QPoint(1, 1));
    const QRect ink = inchiostro(im, zona.adjusted(-50, -5, 50, 5));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * p.altezzaFont(1));  // wrapped on three lines or more
    EXPECT_GE(ink.right(), zona.right() - 6);        // right-aligned
    EXPECT_LE(ink.right(), zona.right());
    EXPECT_GE(ink.top(), zona.top());                // from the top
}

TEST_F(Pixel, PosizioneCorrenteInUnitaLogiche)
{
    p.DrawLine(0, 0, 600, 800);
    EXPECT_NEAR(p.CurrentX(), 600, 4);  // to pixels and back
    EXPECT_NEAR(p.CurrentY(), 800, 4);
    p.CurrentX(1000);
    EXPECT_NEAR(p.CurrentX(), 1000, 4);
    EXPECT_NEAR(p.CurrentY(), 800, 4);
    p.NewPage();
    EXPECT_EQ(p.CurrentX(), 0);  // a new page has no current position
}

// --- deferred pages -------------------------------------------------------------------------

namespace {

// Page k of a run: its number, a bar whose place depends on it, a font change that
// must not leak into the next page.
void disegnaCorpo(DisegnoAnteprima& p, int numero)
{
    p.PrintOut(200, 200, QStringLiteral("Pagina %1").arg(numero));
    p.DrawRect(true, static_cast<int16_t>(100 + 300 * (numero % 8)), 1000, static_cast<int16_t>(300 + 300 * (numero % 8)),
               1400);
    p.FontBold(true);
    p.PrintOut(1200, 3900, QStringLiteral("Pagina %1").arg(p.Page()));
    p.FontBold(false);
}

void registraDocumento(PrinterPreview& p, bool differite, std::vector<int32_t>* pagineViste)
{
    ASSERT_TRUE(p.StartDoc());
    p.ScaleMode(0, 0, 3000, 4000);
    p.FontName("verdana");
    p.FontSize(12);
    p.FillColor(coloreRGB(0, 0, 200));
    disegnaCorpo(p, 1);
    p.NewPage();
    disegnaCorpo(p, 2);
    p.registraDifferiteSubito(!differite);
    p.PagineDifferite(5, [&p, pagineViste](int32_t k) {
        if (pagineViste) {
            pagineViste->push_back(p.Page());
            // Inside a deferred page these do nothing.
            p.NewPage();
            p.EndDoc();
            EXPECT_FALSE(p.StartDoc());
        }
        disegnaCorpo(p, 2 + k);
    });
    p.EndDoc();
}

}  // namespace

TEST(PagineDifferite, UgualiAllePagineRegistrate)
{
    AmbienteAnteprima a;
    PrinterPreview differite, registrate;
    std::vector<int32_t> viste;
    registraDocumento(differite, true, &viste);
    EXPECT_TRUE(viste.empty());  // nothing drawn yet
    EXPECT_EQ(differite.Pages(), 7);
    EXPECT_EQ(differite.pagineRegistrate(), 2);
    EXPECT_EQ(differite.indicePagine(1).size(), 3u);
    registraDocumento(registrate, false, nullptr);
    EXPECT_EQ(registrate.Pages(), 7);
    EXPECT_EQ(registrate.pagineRegistrate(), 7);

    const int32_t pageDopo = differite.Page();
    for (int pagina : {7, 3, 1, 5, 2, 6, 4}) {
        const QImage d = immagineDiPagina(differite, pagina), r = immagineDiPagina(registrate, pagina);
        ASSERT_FALSE(d.isNull()) << pagina;
        EXPECT_TRUE(d == r) << "page " << pagina;
    }
    EXPECT_EQ(viste, (std::vector<int32_t>{7, 3, 5, 6, 4}));
    EXPECT_EQ(differite.Page(), pageDopo);      // restored after each drawing
    EXPECT_EQ(differite.FontSize(), 12);
    EXPECT_FALSE(differite.FontBold());
    // The document file holds only the recorded pages.
    EXPECT_EQ(contenuto(differite.fileDocumento(1)).size(), differite.indicePagine(1).back() - 1);
}

TEST(PagineDifferite, UnaPaginaGiaNeiFileNonSiRidisegna)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    std::vector<int32_t> viste;
    registraDocumento(p, true, &viste);
    ASSERT_TRUE(p.getPage(6));
    ASSERT_TRUE(p.getPage(6));
    EXPECT_EQ(viste, (std::vector<int32_t>{6}));
    EXPECT_FALSE(p.getPage(8));
}

TEST_F(Pixel, AllineamentoADestraSoloSullaSuaPagina)
{
    p.FontName("verdana");
    p.FontSize(19);
    p.Alignment(2 | 8);  // right, bottom: the point is the cell's bottom-right corner
    p.PrintOut(1500, 1500, "HHH");
    p.NewPage();
    EXPECT_EQ(p.Alignment(), 10);  // the property keeps its value...
    p.PrintOut(1500, 1500, "HHH");  // ...but the new page starts left-top
    p.EndDoc();
    const QPoint punto = dev(1500, 1500);
    const QRect uno = inchiostro(immagineDiPagina(p, 1), QRect(0, 0, 2000, 2000));
    EXPECT_LT(uno.right(), punto.x());
    EXPECT_LT(uno.bottom(), punto.y());
    const QRect due = inchiostro(immagineDiPagina(p, 2), QRect(0, 0, 2000, 2000));
    EXPECT_GE(due.left(), punto.x());
    EXPECT_GE(due.top(), punto.y());
}

TEST_F(Pixel, ScaleMode2MemorizzaMaNonCambiaLaConversione)
{
    const QPoint prima = dev(3000, 4000);
    EXPECT_FALSE(p.ScaleMode2(0, 0, 0, 400));
    ASSERT_TRUE(p.ScaleMode2(0, 0, 300, 400));
    EXPECT_EQ(p.ScaleRight(), 300);
    EXPECT_EQ(p.ScaleHeight(), 400);
    EXPECT_EQ(dev(3000, 4000), prima);
    // A new page applies the stored scale with ScaleMode again: 300 x 400 over the page.
    p.NewPage();
    EXPECT_EQ(dev(300, 400), QPoint(p.paginaDispositivo(1).width(), p.paginaDispositivo(1).height()));
}

TEST(Stretch, UnImmagineAllaStessaMisuraFisicaDelloSchermo)
{
    AmbienteAnteprima a(std::make_shared<PortaImmagini>(300));
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());  // one unit a printer pixel
    QImage rosso(20, 10, QImage::Format_RGB32);
    rosso.fill(Qt::red);
    p.Stretch(rosso, 100, 100, 0, 0, 20, 10);
    p.Stretch(rosso, 100, 500, 0, 0, 20, 10, 2, 1);
    p.EndDoc();
    const QImage im = immagineDiPagina(p, 1);
    const double rapporto = p.dpiX(1) / p.dpiX(2);
    auto larghezzaRossa = [&](int y) {
        int n = 0;
        for (int x = 0; x < im.width(); ++x) n += im.pixelColor(x, y) == QColor(Qt::red);
        return n;
    };
    EXPECT_NEAR(larghezzaRossa(110), 20 * rapporto, 1.5);
    EXPECT_NEAR(larghezzaRossa(510), 40 * rapporto, 1.5);
    EXPECT_EQ(im.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_NE(im.pixelColor(99, 100), QColor(Qt::red));
}
