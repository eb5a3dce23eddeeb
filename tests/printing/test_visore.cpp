// The viewer in frmPrintView: navigation, go-to box, zoom and layout, printing a page or
// the whole report, closing.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "common/forms.h"
#include "common/twips.h"
#include "common/ui.h"
#include "printing/frmprintview.h"
#include "support/testo_intero.h"
#include "supporto_anteprima.h"

namespace {

// Records small reports, shows them in the preview window and checks what reaches the screen, the
// printer port and the document folder. Each page has its bar in a different place, so
// `paginaMostrata` can tell from a picture or a print job which page it is. `ShowReport` is modal:
// what the user does must be queued in a `ui::Copione` before the call and runs while the window
// is up. Once the window has closed, the preview control is gone with it, so later checks use the
// port, the folder or a fresh report.
constexpr int TwipsPx = TwipsPerPixel;

// Page p carries a black bar at a place of its own.
QPoint centroSegno(int p)
{
    // Page 1 has its bar centred at x = 600 and page 5 at 1800. Bars are 200 wide and 300 apart,
    // so they never overlap. Page 8, at 2700, is the last whose bar fits whole in the 3000 units
    // of the scale.
    return QPoint(300 + 300 * p, 2200);
}

// Used for recorded and deferred pages alike, so a test can compare them by the same bar.
void disegnaPagina(DisegnoAnteprima& p, int i)
{
    p.PrintOut(1200, 3900, QStringLiteral("Pagina %1").arg(i));
    const QPoint c = centroSegno(i);
    p.DrawRect(true, static_cast<int16_t>(c.x() - 100), static_cast<int16_t>(c.y() - 200),
               static_cast<int16_t>(c.x() + 100), static_cast<int16_t>(c.y() + 200));
}

// A report of `pagine` pages in a fresh frmPrintView, the last `differite` of them deferred.
PrinterPreview& registraReport(int pagine, int differite = 0)
{
    PrinterPreview& p = *Forms::get<frmPrintView>().PrinterPreview1;
    EXPECT_TRUE(p.StartDoc());
    p.ScaleMode(0, 0, 3000, 4000);
    p.FontName("verdana");
    p.FontSize(12);
    p.FillColor(0);
    const int registrate = pagine - differite;
    for (int i = 1; i <= registrate; ++i) {
        disegnaPagina(p, i);
        // Called between pages and not after the last one, which `EndDoc` closes.
        if (i < registrate) p.NewPage();
    }
    // The callback counts from 1 within the deferred pages: with 5 pages and 3 deferred, k = 1
    // draws page 3. It runs after this function has returned, hence `registrate` is captured by
    // value; `p` is the control itself.
    p.PagineDifferite(differite, [&p, registrate](int32_t k) { disegnaPagina(p, registrate + k); });
    p.EndDoc();
    return p;
}

// Which page's bar an image of a whole page shows (0: none or several).
int paginaMostrata(const QImage& im, const PrinterPreview& p, int pagine)
{
    int trovata = 0;
    const QSize d = p.paginaDispositivo(1);
    for (int i = 1; i <= pagine; ++i) {
        const QPoint c = *p.ConvertiInDispositivo(1, centroSegno(i));
        // From device pixels to the pixels of this image, which may have another size: at half the
        // width, x = 400 becomes 200. Multiplying before dividing keeps the integer quotient from
        // dropping to 0.
        const QPoint s(c.x() * im.width() / d.width(), c.y() * im.height() / d.height());
        if (scuro(im, s.x(), s.y())) {
            // A second dark bar means that pages were drawn over each other, so no page number is
            // given.
            if (trovata) return 0;
            trovata = i;
        }
    }
    return trovata;
}

void clic(QPushButton* b)
{
    // The assertion leaves just this helper: a null button is reported and not clicked, but the
    // calling test goes on.
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

void vaiA(PrinterPreview& p, const QString& testo)
{
    // Replaces what the box holds, then Return asks for the jump.
    p.txt_VaiA->setText(testo);
    QTest::keyClick(p.txt_VaiA, Qt::Key_Return);
}

QStringList fileNellaCartella(const AmbienteAnteprima& a)
{
    return QDir(a.cartella.percorso()).entryList(QDir::Files);
}

}  // namespace

TEST(Visore, ControlliEZoom)
{
    AmbienteAnteprima a;
    PrinterPreview& p = registraReport(1);
    const struct { QPushButton* b; const char* testo; const char* suggerimento; } pulsanti[] = {
        {p.btn_Begin, "<<", "Visualizza la prima pagina"},
        {p.btn_Prec, "<", "Visualizza la pagina precedente"},
        {p.btn_Succ, ">", "Visualizza la pagina successiva"},
        {p.btn_End, ">>", "Visualizza l'ultima pagina"},
        {p.btn_stampaPagina, "Stampa Pagina", "Stampa la pagina corrente"},
        {p.btn_stampa, "Stampa", "Stampa tutte le pagine"},
    };
    for (const auto& c : pulsanti) {
        EXPECT_EQ(c.b->text(), c.testo);
        EXPECT_EQ(c.b->toolTip(), c.suggerimento);
    }
    // Must stop the test on a mismatch, because the loop reads ten entries. The order matters
    // elsewhere too: the zoom test picks 200% and 20% by index 0 and 9.
    ASSERT_EQ(p.cmb_Zoom->count(), 10);
    const int percentuali[] = {200, 150, 120, 100, 80, 70, 50, 40, 30, 20};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.cmb_Zoom->itemText(i), QString::number(percentuali[i]) + "%");
        EXPECT_EQ(p.cmb_Zoom->itemData(i).toInt(), percentuali[i]);
    }
    EXPECT_EQ(Forms::get<frmPrintView>().windowTitle(), "Anteprima di stampa su tabulato");
    EXPECT_TRUE(Forms::get<frmPrintView>().windowState() & Qt::WindowMaximized);
}

TEST(Visore, BarraLeggibileConSeiCifrePerParte)
{
    // The listing of the whole integral of 55: 27,831 pages, shown at the middle one.
    AmbienteAnteprima a;
    // Just page 1 is recorded here; the other 27,830 are left to the callback, which keeps such a
    // long report affordable.
    PrinterPreview& p = registraReport(27831, 27830);
    p.ShowPage(1);
    vaiA(p, "13917");
    EXPECT_EQ(p.Page(), 13917);
    EXPECT_EQ(p.txt_Pagina->text(), "13917/27831");
    // The bar in its order, every control clear of the next, every text whole, the
    // counter for six digits a side and the go-to box for six digits.
    verificaInFila({p.btn_Begin, p.btn_Prec, p.txt_Pagina, p.btn_Succ, p.btn_End, p.lblZoom, p.cmb_Zoom, p.lblVaiA,
                    p.txt_VaiA, p.btn_stampaPagina, p.btn_stampa});
    // The counter appears twice: with the text it shows now and with the widest it must have room
    // for.
    const std::pair<QWidget*, const char*> testi[] = {
        {p.btn_Begin, "<<"},
        {p.btn_Prec, "<"},
        {p.txt_Pagina, "13917/27831"},
        {p.txt_Pagina, "999999/999999"},
        {p.btn_Succ, ">"},
        {p.btn_End, ">>"},
        {p.lblZoom, "Zoom"},
        {p.cmb_Zoom, "200%"},
        {p.lblVaiA, "Vai a"},
        {p.txt_VaiA, "999999"},
        {p.btn_stampaPagina, "Stampa Pagina"},
        {p.btn_stampa, "Stampa"},
    };
    for (const auto& [c, testo] : testi) verificaTestoIntero(*c, QString::fromUtf8(testo));
}

TEST(Visore, ShowReportSoloDopoEndDoc)
{
    AmbienteAnteprima a;
    PrinterPreview& p = *Forms::get<frmPrintView>().PrinterPreview1;
    p.ShowReport();  // idle: nothing is shown (an unscripted window would fail the test)
    ASSERT_TRUE(p.StartDoc());
    p.ShowReport();
    p.ShowPage(1);
    // The document is still open, so printing is refused as well, and the zoom reads 0 instead of
    // the 100% a report opens with.
    EXPECT_FALSE(p.PrintPage(1));
    EXPECT_EQ(p.Page(), 1);
    EXPECT_EQ(p.zoom(), 0);
}

TEST(Visore, NavigazioneCinquePagine)
{
    AmbienteAnteprima a;
    PrinterPreview& p = registraReport(5);
    ui::Copione copione;
    copione.modale([&](QWidget& w) {
        EXPECT_EQ(&w, &Forms::get<frmPrintView>());
        EXPECT_EQ(p.txt_Pagina->text(), "1/5");
        EXPECT_EQ(p.cmb_Zoom->currentText(), "100%");
        EXPECT_EQ(paginaMostrata(p.PCT->immagine(), p, 5), 1);
        // Each step starts from the page the one before left. The first and the sixth press a
        // button at the end of its range, where page and counter must stay as they are.
        const struct { QPushButton* b; const char* contatore; int pagina; } passi[] = {
            {p.btn_Prec, "1/5", 1}, {p.btn_Succ, "2/5", 2}, {p.btn_Succ, "3/5", 3}, {p.btn_Prec, "2/5", 2},
            {p.btn_End, "5/5", 5},  {p.btn_Succ, "5/5", 5}, {p.btn_Begin, "1/5", 1},
        };
        for (const auto& s : passi) {
            clic(s.b);
            EXPECT_EQ(p.txt_Pagina->text(), s.contatore) << s.b->text().toStdString();
            EXPECT_EQ(p.Page(), s.pagina);
            EXPECT_EQ(paginaMostrata(p.PCT->immagine(), p, 5), s.pagina);
        }
    });
    p.ShowReport();
    // Shows that the window did come up: had the script not run, none of the checks inside it
    // would have been made.
    EXPECT_EQ(copione.rimanenti(), 0);
}

TEST(Visore, UnaPagina)
{
    AmbienteAnteprima a;
    PrinterPreview& p = registraReport(1);
    ui::Copione copione;
    copione.modale([&](QWidget&) {
        for (QPushButton* b : {p.btn_Prec, p.btn_Succ, p.btn_Begin, p.btn_End}) {
            clic(b);
            EXPECT_EQ(p.txt_Pagina->text(), "1/1");
            EXPECT_EQ(p.Page(), 1);
        }
    });
    p.ShowReport();
}

TEST(Visore, VaiA)
{
    AmbienteAnteprima a;
    PrinterPreview& p = registraReport(5);
    ui::Copione copione;
    copione.modale([&](QWidget&) {
        // The cases run in order, since a rejected text leaves the page of the case before: "abc"
        // stays on 5, "3x" and the empty text on 4. Numbers out of range go to the nearest page
        // and the box is rewritten ("9" becomes "5"). Halves round to the even number: 2.5 gives 2
        // and 3.5 gives 4.
        const struct { const char* testo; const char* dopo; int pagina; } casi[] = {
            {"3", "3", 3}, {"0", "1", 1}, {"9", "5", 5}, {"abc", "abc", 5}, {"2.5", "2.5", 2}, {" 4 ", " 4 ", 4},
            {"3x", "3x", 4}, {"", "", 4}, {"-7", "1", 1}, {"3.5", "3.5", 4},
        };
        for (const auto& c : casi) {
            vaiA(p, c.testo);
            EXPECT_EQ(p.txt_VaiA->text(), c.dopo) << c.testo;
            EXPECT_EQ(p.Page(), c.pagina) << c.testo;
            EXPECT_EQ(p.txt_Pagina->text(), QStringLiteral("%1/5").arg(c.pagina)) << c.testo;
        }
        // Taking the focus selects the whole text.
        p.txt_VaiA->setText("123");
        // The focus goes elsewhere first, so that the box really receives it anew; without a
        // change of focus there would be no event to select the text.
        p.btn_stampa->setFocus();
        p.txt_VaiA->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(p.txt_VaiA->selectedText(), "123");
    });
    p.ShowReport();
}

TEST(Visore, ZoomEDisposizione)
{
    AmbienteAnteprima a;
    PrinterPreview& p = registraReport(3);
    ui::Copione copione;
    copione.modale([&](QWidget& w) {
        // Small enough that the page at 200% overflows both ways and large enough that at 20% it
        // fits.
        w.resize(1000, 700);
        QCoreApplication::processEvents();
        ASSERT_EQ(p.size(), w.size());
        // Leaves page 1, so that a zoom change which fell back to the first page would be noticed.
        clic(p.btn_Succ);
        const QSize cento = p.PCT->size();
        const QSizeF carta = p.cartaTwips();
        EXPECT_NEAR(cento.width(), carta.width() / TwipsPx, 1);
        EXPECT_NEAR(cento.height(), carta.height() / TwipsPx, 1);

        p.cmb_Zoom->setCurrentIndex(0);  // "200%"
        EXPECT_EQ(p.zoom(), 200);
        EXPECT_NEAR(p.PCT->width(), 2 * cento.width(), 1);
        EXPECT_NEAR(p.PCT->height(), 2 * cento.height(), 1);
        EXPECT_EQ(p.Page(), 2);
        EXPECT_EQ(paginaMostrata(p.PCT->immagine(), p, 3), 2);

        // Both bars shown; at their start the picture stands 100 twips from the left
        // edge and 100 twips under the bar of buttons.
        EXPECT_TRUE(p.HS->isVisible());
        EXPECT_TRUE(p.VS->isVisible());
        // The 700 twips are the 600 of the button bar plus the margin of 100.
        EXPECT_EQ(p.PCT->pos(), QPoint(tw(100) + 1, tw(700) + 1));  // 6.67 and 46.67 pixels
        EXPECT_EQ(p.frame_bottoni->width(), p.width());
        // In Qt `right()` and `bottom()` are the last pixel inside, one less than position plus
        // size; hence the -1 here and the +1 in the checks on the far edges.
        EXPECT_EQ(p.VS->geometry().right(), p.width() - 1);
        EXPECT_EQ(p.HS->geometry().bottom(), p.height() - 1);
        EXPECT_EQ(p.shape_Rettangolo->pos(), QPoint(p.VS->x(), p.HS->y()));
        // At their end the far edges stand 100 twips from the bars.
        p.HS->setValue(p.HS->maximum());
        p.VS->setValue(p.VS->maximum());
        EXPECT_NEAR(p.PCT->geometry().right() + 1, p.VS->x() - 100.0 / TwipsPx, 1.5);
        EXPECT_NEAR(p.PCT->geometry().bottom() + 1, p.HS->y() - 100.0 / TwipsPx, 1.5);

        // 20%: everything fits, no bar, the picture back at its start.
        p.cmb_Zoom->setCurrentIndex(9);
        EXPECT_FALSE(p.HS->isVisible());
        EXPECT_FALSE(p.VS->isVisible());
        EXPECT_EQ(p.PCT->pos(), QPoint(tw(100) + 1, tw(700) + 1));

        // Typing in the zoom box changes nothing.
        p.cmb_Zoom->lineEdit()->setText("55%");
        QTest::keyClick(p.cmb_Zoom->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(p.zoom(), 20);
        // An editable combo box by default adds a typed text to its list on Return; the count
        // shows that this one does not.
        EXPECT_EQ(p.cmb_Zoom->count(), 10);
    });
    p.ShowReport();
}

TEST(Visore, ChiudereCancellaIFile)
{
    AmbienteAnteprima a;
    PrinterPreview& p = registraReport(2);
    // Four files for the whole document, not two a page: a report of five pages has four as well.
    EXPECT_EQ(fileNellaCartella(a).size(), 4);
    ui::Copione copione;
    copione.modale([&](QWidget& w) { w.close(); });
    p.ShowReport();
    EXPECT_FALSE(Forms::loaded<frmPrintView>());
    EXPECT_TRUE(fileNellaCartella(a).isEmpty());
}

// --- printing ------------------------------------------------------------------------------

TEST(Stampa, StampaPaginaUnLavoroFinestraAperta)
{
    // The test keeps its own share of the port, so the jobs can still be read after the window is
    // gone.
    auto porta = std::make_shared<PortaImmagini>(100);
    AmbienteAnteprima a(porta);
    PrinterPreview& p = registraReport(5);
    ui::Copione copione;
    copione.modale([&](QWidget& w) {
        vaiA(p, "3");
        clic(p.btn_stampaPagina);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(p.Page(), 3);
        EXPECT_EQ(p.txt_Pagina->text(), "3/5");
        ASSERT_EQ(porta->lavori().size(), 1u);
        const QImage& lavoro = porta->lavori()[0];
        EXPECT_EQ(lavoro.size(), porta->areaStampabilePixel());
        EXPECT_EQ(paginaMostrata(lavoro, p, 5), 3);
    });
    p.ShowReport();  // the window, and p with it, is gone afterwards
    EXPECT_EQ(porta->lavori().size(), 1u);
}

TEST(Stampa, StampaTuttoCinqueLavoriInOrdineEChiude)
{
    auto porta = std::make_shared<PortaImmagini>(100);
    AmbienteAnteprima a(porta);
    PrinterPreview& p = registraReport(5);
    // A guarded pointer: it turns null when the window is destroyed, which a plain pointer could
    // not show.
    QPointer<frmPrintView> finestra = &Forms::get<frmPrintView>();
    ui::Copione copione;
    copione.modale([&](QWidget&) { clic(p.btn_stampa); });
    p.ShowReport();
    EXPECT_FALSE(Forms::loaded<frmPrintView>());
    ASSERT_EQ(porta->lavori().size(), 5u);
    // The window is deleted by a deferred event, and no event loop is running at this point to
    // deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
    EXPECT_TRUE(fileNellaCartella(a).isEmpty());
    // The pages in order (the control is gone: measure on a fresh recording's scale).
    PrinterPreview& q = registraReport(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(paginaMostrata(porta->lavori()[static_cast<size_t>(i)], q, 5), i + 1) << i;
}

TEST(Stampa, SuPdfUnFilePerLavoro)
{
    // A folder apart from that of the document, so the PDF files do not count when the latter is
    // checked for being empty.
    CartellaTemporanea lavori(CartellaTemporanea::Archivio::Nessuno);
    auto porta = std::make_shared<PortaPdf>(lavori.percorso());
    AmbienteAnteprima a(porta);
    PrinterPreview& p = registraReport(3);
    ui::Copione copione;
    copione.modale([&](QWidget&) {
        clic(p.btn_stampaPagina);
        clic(p.btn_stampa);
    });
    p.ShowReport();
    // One job for the current page, then three for the whole report.
    ASSERT_EQ(porta->lavori().size(), 4u);
    for (const QString& f : porta->lavori()) EXPECT_TRUE(contenuto(f).startsWith("%PDF")) << f.toStdString();
    EXPECT_TRUE(porta->lavori()[0].endsWith("lavoro_001.pdf"));
    EXPECT_TRUE(fileNellaCartella(a).isEmpty());
}

TEST(Stampa, SenzaStampanteIlMessaggioENessunLavoro)
{
    auto porta = std::make_shared<PortaImmagini>(100);
    AmbienteAnteprima a(porta);
    PrinterPreview& p = registraReport(2);
    ui::Copione copione;
    copione.modale([&](QWidget& w) {
        // Takes the place of the port for the length of this callback, so both clicks find no
        // printer.
        PortaTemporanea nessuna(PrinterPort::nessuna());
        clic(p.btn_stampaPagina);
        EXPECT_TRUE(w.isVisible());
        clic(p.btn_stampa);  // stops at the first page, closes
    });
    // One answer for each click. The report has two pages, so a print run that went on after the
    // failure would ask for a third.
    copione.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
    p.ShowReport();
    ASSERT_EQ(copione.messaggi(), QStringList({"Nessuna stampante installata!!", "Nessuna stampante installata!!"}));
    // Entry 0 is the preview window itself; the messages follow it.
    EXPECT_EQ(copione.mostrati()[1].titolo, "Attenzione");
    EXPECT_EQ(copione.mostrati()[1].icona, ui::Icona::Critica);
    EXPECT_TRUE(porta->lavori().empty());
    EXPECT_FALSE(Forms::loaded<frmPrintView>());
}

TEST(Stampa, LavoroCheNonParteFermaLeAltrePagine)
{
    auto porta = std::make_shared<PortaImmagini>(100);
    AmbienteAnteprima a(porta);
    PrinterPreview& p = registraReport(3);
    ui::Copione copione;
    copione.modale([&](QWidget&) {
        // Set once the window is up, just before the click. One message for three pages shows that
        // the run ended at the first job.
        porta->simulaGuasto("carta esaurita");
        clic(p.btn_stampa);
    });
    copione.rispondi(ui::Risposta::Ok);
    p.ShowReport();
    ASSERT_EQ(copione.messaggi(), QStringList({"Si è verificato l'errore seguente: carta esaurita"}));
    EXPECT_EQ(copione.mostrati()[1].titolo, "Errore");
    EXPECT_EQ(copione.mostrati()[1].icona, ui::Icona::Critica);
    EXPECT_TRUE(porta->lavori().empty());
    EXPECT_TRUE(fileNellaCartella(a).isEmpty());
}

TEST(Stampa, ReportConPagineDifferiteSiVedeESiStampa)
{
    auto porta = std::make_shared<PortaImmagini>(100);
    AmbienteAnteprima a(porta);
    PrinterPreview& p = registraReport(5, 3);
    ASSERT_EQ(p.Pages(), 5);
    ui::Copione copione;
    copione.modale([&](QWidget&) {
        // Page 5 is asked for before page 4, so deferred pages must be drawn by their number and
        // not in sequence. Page 3 is never viewed and is first needed by the printing.
        clic(p.btn_End);
        EXPECT_EQ(p.txt_Pagina->text(), "5/5");
        EXPECT_EQ(paginaMostrata(p.PCT->immagine(), p, 5), 5);
        clic(p.btn_Prec);
        EXPECT_EQ(paginaMostrata(p.PCT->immagine(), p, 5), 4);
        clic(p.btn_stampa);
    });
    p.ShowReport();
    ASSERT_EQ(porta->lavori().size(), 5u);
    PrinterPreview& q = registraReport(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(paginaMostrata(porta->lavori()[static_cast<size_t>(i)], q, 5), i + 1) << i;
    EXPECT_EQ(fileNellaCartella(a).size(), 4);  // q's own document
}
