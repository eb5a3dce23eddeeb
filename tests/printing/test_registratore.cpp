// The recording core: the four files and the page index, the states, the scale and its
// conversions, the stamp.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPicture>

#include <gtest/gtest.h>

#include "common/pagine_anteprima.h"
#include "core/casuale.h"
#include "supporto_anteprima.h"

namespace {

// Hidden and system files are listed too, so a leftover file can't escape the checks for an empty
// folder.
QStringList fileDellaCartella(const CartellaTemporanea& c)
{
    return QDir(c.percorso()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Records `quante` pages, page i with a line to (300 i, 4000) and its number, and reads
// back each page of both targets as getPage extracts it.
struct Documento {
    // Indexed [target - 1][page - 1], while the recorder's own calls count both from 1. registra
    // appends here, so use a new Documento for each recording.
    std::vector<QByteArray> pagine[2];
    QByteArray ultimaAllaFine[2];  // the page files right after EndDoc
    // Needs a recorder that has not been started. A failed ASSERT leaves only this function, not
    // the calling test, which is why the callers also check Pages() or the contents.
    void registra(PrinterPreview& p, int quante)
    {
        ASSERT_TRUE(p.StartDoc());
        p.ScaleMode(0, 0, 3000, 4000);
        for (int i = 1; i <= quante; ++i) {
            p.PrintOut(100, 100 * i, QStringLiteral("Pagina %1").arg(i));
            // The line ends on the bottom edge at x = 300 i, so its end identifies the page: on
            // the 3000-wide scale page 2 ends at one fifth of the width.
            p.DrawLine(0, 0, 300 * i, 4000);
            // No break after the last page, otherwise the document would count one more, empty
            // page.
            if (i < quante) p.NewPage();
        }
        p.EndDoc();
        // This has to come before the getPage loop, because getPage overwrites the same two page
        // files.
        for (int t = 1; t <= 2; ++t) ultimaAllaFine[t - 1] = contenuto(p.filePagina(t));
        for (int i = 1; i <= quante; ++i) {
            ASSERT_TRUE(p.getPage(i));
            for (int t = 1; t <= 2; ++t) pagine[t - 1].push_back(contenuto(p.filePagina(t)));
        }
    }
};

// The page drawn by Documento shows its own line: the bottom end of line i.
int lineaDellaPagina(PrinterPreview& p, const QByteArray& dati)
{
    QPicture figura;
    // 0 is no valid page number, so unreadable data fails the caller's comparison just as a
    // missing line does.
    if (!daDati(figura, dati)) return 0;
    // The image has the pixel size of target 1, so points from ConvertiInDispositivo(1, ...) can
    // be used on it directly. Data from target 2 would need its own size.
    const QImage im = disegnaFigura(figura, p.paginaDispositivo(1));
    for (int i = 1; i <= 10; ++i) {
        // Relies on the 3000 x 4000 scale set by registra, which stays in force after EndDoc.
        const QPoint fine = *p.ConvertiInDispositivo(1, {300 * i, 4000});
        // y = 4000 converts to the image height, one row past the last, so the window looks at two
        // rows just above the edge. Three pixels of slack on either side of x absorb rounding and
        // the slant of the line.
        if (!inchiostro(im, QRect(fine.x() - 3, im.height() - 3, 7, 2)).isEmpty()) return i;
    }
    return 0;
}

}  // namespace

TEST(RegistratoreFile, UnaPagina)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    Documento d;
    d.registra(p, 1);
    EXPECT_EQ(p.Pages(), 1);
    for (int t = 1; t <= 2; ++t) {
        const int64_t l1 = d.ultimaAllaFine[t - 1].size();
        ASSERT_GT(l1, 0);
        // The index holds byte positions counted from 1, plus a closing entry one past the end: a
        // single page of 500 bytes gives {1, 501}.
        EXPECT_EQ(p.indicePagine(t), (std::vector<int64_t>{1, l1 + 1})) << t;
        EXPECT_EQ(contenuto(p.fileDocumento(t)), d.ultimaAllaFine[t - 1]) << t;
    }
}

TEST(RegistratoreFile, TrePagineIndiceDocumentoEGetPage)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    Documento d;
    d.registra(p, 3);
    ASSERT_EQ(p.Pages(), 3);
    for (int t = 1; t <= 2; ++t) {
        const auto& pg = d.pagine[t - 1];
        const int64_t l1 = pg[0].size(), l2 = pg[1].size(), l3 = pg[2].size();
        // Page i runs from entry i - 1 up to entry i. Lengths 10, 20 and 30 would give {1, 11, 31,
        // 61}.
        EXPECT_EQ(p.indicePagine(t), (std::vector<int64_t>{1, 1 + l1, 1 + l1 + l2, 1 + l1 + l2 + l3})) << t;
        EXPECT_EQ(contenuto(p.fileDocumento(t)), pg[0] + pg[1] + pg[2]) << t;
        EXPECT_EQ(pg[2], d.ultimaAllaFine[t - 1]) << t;  // the last page as recorded
        for (const QByteArray& pagina : pg) {
            QPicture figura;
            // The pages are joined without separators, so a wrong offset would cut into a
            // neighbour; loading each piece alone shows that it is a complete picture.
            EXPECT_TRUE(daDati(figura, pagina)) << t;
        }
    }
    // Each extracted page is that page: its own line.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(lineaDellaPagina(p, d.pagine[0][static_cast<size_t>(i - 1)]), i);
    // registra left page 3 in the page files, so this goes back to an earlier page and must
    // replace both of them.
    ASSERT_TRUE(p.getPage(2));
    QPicture figura;
    EXPECT_TRUE(figura.load(p.filePagina(1)));
    EXPECT_EQ(contenuto(p.filePagina(1)), d.pagine[0][1]);
    EXPECT_EQ(contenuto(p.filePagina(2)), d.pagine[1][1]);
    // Out of range: refused, the page files untouched.
    EXPECT_FALSE(p.getPage(0));
    EXPECT_FALSE(p.getPage(4));
    // Still page 2, the last successful extraction.
    EXPECT_EQ(contenuto(p.filePagina(1)), d.pagine[0][1]);
}

TEST(RegistratoreFile, QuattroNomiConUnTimbroPassanoLaPulizia)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    p.EndDoc();
    // Drops the four characters of "~EMF" in front and the four of ".emf" behind; what remains is
    // the stamp the four names must share.
    const QString timbro = QFileInfo(p.fileDocumento(1)).fileName().mid(4).chopped(4);
    const QStringList attesi = {"~EMF" + timbro + ".emf", "~Pagina" + timbro + ".emf",
                                "~EMFVideo" + timbro + ".emf", "~PaginaVideo" + timbro + ".emf"};
    // Same order as attesi: document then page file, first for target 1, then for target 2.
    const QStringList nomi = {p.fileDocumento(1), p.filePagina(1), p.fileDocumento(2), p.filePagina(2)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QFileInfo(nomi[i]).fileName(), attesi[i]);
        EXPECT_EQ(QFileInfo(nomi[i]).absolutePath(), QFileInfo(a.cartella.percorso()).absoluteFilePath());
        EXPECT_TRUE(eNomeDiPagina(QFileInfo(nomi[i]).fileName().toStdString())) << nomi[i].toStdString();
        EXPECT_TRUE(QFileInfo::exists(nomi[i]));
    }
    p.usercontrol_terminate();
    EXPECT_TRUE(fileDellaCartella(a.cartella).isEmpty());
}

TEST(RegistratoreFile, MaiAvviatoNonToccaFile)
{
    AmbienteAnteprima a;
    {
        // The inner block destroys the recorder before the folder is inspected, so its destructor
        // is covered as well.
        PrinterPreview p;
        p.NewPage();
        p.EndDoc();
        p.PrintOut(1, 1, "x");
        EXPECT_FALSE(p.getPage(1));
        p.usercontrol_terminate();
    }
    EXPECT_TRUE(fileDellaCartella(a.cartella).isEmpty());
}

TEST(RegistratoreFile, SmontatoDuranteLaRegistrazioneCancellaIFile)
{
    AmbienteAnteprima a;
    {
        PrinterPreview p;
        ASSERT_TRUE(p.StartDoc());
        p.PrintOut(1, 1, "x");
        p.NewPage();
        EXPECT_EQ(fileDellaCartella(a.cartella).size(), 2);  // the document files; page files come later
        p.getPage(1);  // not while recording: refused
        EXPECT_EQ(fileDellaCartella(a.cartella).size(), 2);
    }
    // Neither EndDoc nor usercontrol_terminate was called: the destructor alone has to remove the
    // files of an open recording.
    EXPECT_TRUE(fileDellaCartella(a.cartella).isEmpty());
}

TEST(RegistratoreFile, SenzaStampanteNessunDocumento)
{
    AmbienteAnteprima a(PrinterPort::nessuna());
    PrinterPreview p;
    EXPECT_FALSE(p.StartDoc());
    EXPECT_EQ(p.stato(), RegistratoreAnteprima::Stato::Inattivo);
    EXPECT_EQ(p.Pages(), 0);
    EXPECT_TRUE(fileDellaCartella(a.cartella).isEmpty());
}

TEST(Timbro, MeseDueVolteENumeroCasuale)
{
    const QDateTime t(QDate(2026, 7, 28), QTime(14, 5, 9));
    // Year, month, day, then the month again where an hour would be expected, minute, second, and
    // a number from 1 to 999: 41 / 999 scaled by 999 and truncated is 41, plus 1 is 42. The 1e-6
    // keeps float rounding from falling just below 41.
    EXPECT_EQ(timbroAnteprima(t, 41.0f / 999.0f + 1e-6f), "2026072807050942");
    // The number is not padded with zeros, so the stamp's length varies: 0 gives a single "1".
    EXPECT_EQ(timbroAnteprima(t, 0.0f), "202607280705091");
    // The largest float below 1 must still give 999, not 1000.
    EXPECT_EQ(timbroAnteprima(t, 0.99999994f), "20260728070509999");
    // The hour is not in the stamp.
    EXPECT_EQ(timbroAnteprima(QDateTime(QDate(2026, 7, 28), QTime(10, 5, 9)), 0.5f),
              timbroAnteprima(QDateTime(QDate(2026, 7, 28), QTime(11, 5, 9)), 0.5f));
}

TEST(Timbro, OrologioERisemeALogniStartDoc)
{
    AmbienteAnteprima a;
    // With both clocks fixed, the time part and the seed of the random part are the same for the
    // two recorders.
    RegistratoreAnteprima::oraAttuale = [] { return QDateTime(QDate(2026, 7, 28), QTime(14, 5, 9)); };
    casuale::orologio = [] { return 12345u; };
    QString nomi[2];
    for (QString& nome : nomi) {
        // Created inside the loop so that the first recorder is gone, with its files, before the
        // second takes the same file name.
        PrinterPreview p;
        casuale::Rnd();  // whatever the sequence did before, StartDoc reseeds it
        ASSERT_TRUE(p.StartDoc());
        nome = QFileInfo(p.fileDocumento(1)).fileName();
        p.EndDoc();
    }
    // Both hooks are static and outlive the recorders, so they are cleared here rather than left
    // to affect later tests.
    RegistratoreAnteprima::oraAttuale = nullptr;
    casuale::orologio = nullptr;
    EXPECT_TRUE(nomi[0].startsWith("~EMF20260728070509")) << nomi[0].toStdString();
    // Equal names prove the reseeding: without it, the second recorder would continue the random
    // sequence and very likely get another number.
    EXPECT_EQ(nomi[0], nomi[1]);
}

// --- states -------------------------------------------------------------------------------

TEST(RegistratoreStati, PrimaDelloStartDocNienteViene)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    p.FontName("verdana");
    p.FontSize(12);
    p.foreColor(255);
    p.backColor(0xFFFFFF);
    p.LineColor(255);
    p.FillColor(255);
    EXPECT_FALSE(p.ScaleMode(0, 0, 3000, 4000));
    EXPECT_EQ(p.FontName(), "");
    EXPECT_EQ(p.FontSize(), 0);
    EXPECT_EQ(p.foreColor(), 0u);
    EXPECT_EQ(p.backColor(), 0u);
    EXPECT_EQ(p.LineColor(), 0u);
    EXPECT_EQ(p.FillColor(), 0u);
    EXPECT_EQ(p.ScaleRight(), 0);
    EXPECT_EQ(p.Page(), 0);
    EXPECT_EQ(p.TextWidth("AB"), 0);
    EXPECT_EQ(p.TextHeight(), 0);
    // Not kept for the document either.
    ASSERT_TRUE(p.StartDoc());
    EXPECT_EQ(p.FontName(), "");
    // FontName() reports what was set, here nothing, while nomeFont(1) reports the font target 1
    // actually uses. Both are checked, so an early setting can't slip through unseen.
    EXPECT_NE(p.nomeFont(1).toLower(), "verdana");
}

TEST(RegistratoreStati, DopoEndDocIlDocumentoResta)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    Documento d;
    d.registra(p, 2);
    // Copies taken before the late calls, for comparison afterwards.
    const QByteArray documento = contenuto(p.fileDocumento(1));
    const auto indice = p.indicePagine(1);
    p.PrintOut(10, 10, "dopo");
    p.DrawRect(true, 0, 0, 100, 100);
    p.NewPage();
    p.FontSize(30);
    p.EndDoc();
    EXPECT_FALSE(p.ScaleMode(0, 0, 10, 10));
    // Font properties read as zero again once the document is closed, whereas the scale below
    // keeps its last values.
    EXPECT_EQ(p.FontSize(), 0);
    EXPECT_EQ(p.Pages(), 2);
    EXPECT_EQ(p.ScaleRight(), 3000);
    EXPECT_EQ(p.indicePagine(1), indice);
    EXPECT_EQ(contenuto(p.fileDocumento(1)), documento);
}

TEST(RegistratoreStati, SecondoStartDocNonFaNiente)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    const QString nome = p.fileDocumento(1);
    p.NewPage();
    EXPECT_FALSE(p.StartDoc());
    EXPECT_EQ(p.fileDocumento(1), nome);
    EXPECT_EQ(p.Page(), 2);
    // One finished page gives two entries: its start and the start of the page now being recorded.
    EXPECT_EQ(p.indicePagine(1).size(), 2u);
    p.EndDoc();
    // A closed recorder can't be started again; a further document needs a new one.
    EXPECT_FALSE(p.StartDoc());
    EXPECT_EQ(p.stato(), RegistratoreAnteprima::Stato::Concluso);
}

TEST(RegistratoreStati, OrientationSoloPrimaDelloStartDoc)
{
    auto porta = std::make_shared<PortaImmagini>(100);
    AmbienteAnteprima a(porta);
    PrinterPreview p;
    // Before StartDoc the value goes straight to the printer port.
    p.Orientation(2);
    EXPECT_EQ(porta->orientamento(), 2);
    EXPECT_EQ(p.Orientation(), 2);
    p.Orientation(1);
    EXPECT_EQ(porta->orientamento(), 1);
    ASSERT_TRUE(p.StartDoc());
    EXPECT_EQ(p.paginaDispositivo(1), porta->areaStampabilePixel());
    // While recording, the page size is already fixed, so the change reaches neither the port nor
    // the property.
    p.Orientation(2);
    EXPECT_EQ(porta->orientamento(), 1);
    EXPECT_EQ(p.Orientation(), 1);

    // Read after StartDoc: the printer's orientation, whatever was written before.
    PrinterPreview q;
    q.Orientation(7);  // refused by the printer, stored all the same
    EXPECT_EQ(q.Orientation(), 7);
    ASSERT_TRUE(q.StartDoc());
    // The 1 comes from the port, where the first recorder's last accepted write left it; the
    // stored 7 is no longer consulted.
    EXPECT_EQ(q.Orientation(), 1);
}

// --- scale --------------------------------------------------------------------------------

TEST(RegistratoreScala, ConversioniAllaScalaDeiReport)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    const QSize r = p.paginaDispositivo(1);
    // StartDoc's own scale: one unit a printer pixel.
    EXPECT_EQ(p.ScaleRight(), r.width());
    EXPECT_EQ(p.ScaleBottom(), r.height());
    ASSERT_TRUE(p.ScaleMode(0, 0, 3000, 4000));
    EXPECT_EQ(p.ScaleWidth(), 3000);
    EXPECT_EQ(p.ScaleHeight(), 4000);
    // The far corner maps to width and height, one past the last pixel, not to the last pixel
    // itself.
    EXPECT_EQ(p.ConvertiInDispositivo(1, {3000, 4000}), QPoint(r.width(), r.height()));
    EXPECT_EQ(p.ConvertiInDispositivo(2, {3000, 4000}), QPoint(p.paginaDispositivo(2).width(), p.paginaDispositivo(2).height()));
    for (int t = 1; t <= 2; ++t) EXPECT_EQ(p.ConvertiInDispositivo(t, {0, 0}), QPoint(0, 0));
    const QPoint m = *p.ConvertiInDispositivo(1, {1500, 2000});
    // An odd page size has no whole middle pixel, so the result may be half a pixel off, which is
    // 1 when doubled.
    EXPECT_LE(std::abs(2 * m.x() - r.width()), 1);
    EXPECT_LE(std::abs(2 * m.y() - r.height()), 1);
    EXPECT_EQ(p.ConvertiDaDispositivo(1, QPoint(r.width(), r.height())), QPoint(3000, 4000));

    // Two logical units a pixel: halves go to the even pixel.
    ASSERT_TRUE(p.ScaleMode(0, 0, static_cast<int16_t>(2 * r.width()), static_cast<int16_t>(2 * r.height())));
    // 0.5 goes to 0 and 1.5 to 2; rounding halves upwards would give 1 and 2. Below, 2.5 and 3.5
    // become 2 and 4, and -0.5 and -1.5 become 0 and -2.
    EXPECT_EQ(p.ConvertiInDispositivo(1, {1, 3}), QPoint(0, 2));
    EXPECT_EQ(p.ConvertiInDispositivo(1, {5, 7}), QPoint(2, 4));
    EXPECT_EQ(p.ConvertiInDispositivo(1, {-1, -3}), QPoint(0, -2));
}

TEST(RegistratoreScala, LimitiRifiutati)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    ASSERT_TRUE(p.ScaleMode(0, 0, 3000, 4000));
    // Three have an extent of zero in one direction. In the last two each bound fits in 16 bits
    // but the difference, 40000 or -40000, does not.
    const struct { int16_t l, t, r, b; } rifiutati[] = {
        {0, 0, 0, 4000}, {0, 0, 3000, 0}, {5, 5, 5, 9}, {-20000, 0, 20000, 4000}, {0, 20000, 3000, -20000}};
    for (const auto& c : rifiutati) {
        EXPECT_FALSE(p.ScaleMode(c.l, c.t, c.r, c.b)) << c.l << " " << c.t << " " << c.r << " " << c.b;
        // A refused call must leave the previous scale whole, both the bounds and the conversion.
        EXPECT_EQ(p.ScaleRight(), 3000);
        EXPECT_EQ(p.ConvertiInDispositivo(1, {3000, 4000}),
                  QPoint(p.paginaDispositivo(1).width(), p.paginaDispositivo(1).height()));
    }
    // Reversed bounds are a scale like any other: y grows upwards.
    EXPECT_TRUE(p.ScaleMode(0, 4000, 3000, 0));
    EXPECT_EQ(p.ConvertiInDispositivo(1, {0, 4000}), QPoint(0, 0));
    // Height is bottom minus top, 0 - 4000, so the sign carries the direction.
    EXPECT_EQ(p.ScaleHeight(), -4000);
}

TEST(RegistratoreScala, LaScalaPassaAllaPaginaNuova)
{
    AmbienteAnteprima a;
    PrinterPreview p;
    ASSERT_TRUE(p.StartDoc());
    ASSERT_TRUE(p.ScaleMode(0, 0, 3000, 4000));
    p.NewPage();
    // NewPage must not fall back to the one-unit-per-pixel scale that StartDoc sets.
    EXPECT_EQ(p.ScaleRight(), 3000);
    EXPECT_EQ(p.ConvertiInDispositivo(1, {3000, 4000}),
              QPoint(p.paginaDispositivo(1).width(), p.paginaDispositivo(1).height()));
}
