/*
 * Shows the recorded pages of a concluded report in a viewer with a button bar, zoom and scroll
 * bars, and plays the same pictures on the current printer port. Both roads go through
 * caricaFigura(), which leaves the wanted page in figura_; ShowPage() then hands it to the page
 * widget, while PrintPage() plays it into a job of its own. A zoom choice sets the picture's size
 * in twips from the paper, shows the page and has disponi() work out the scroll ranges; moving a
 * bar only shifts the finished picture. Showing and printing do nothing until the document is
 * concluded.
 */
#include "printing/printerpreview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/twips.h"
#include "common/ui.h"
#include "core/valore.h"
#include "printing/printer_port.h"

namespace {

constexpr int AltezzaBarraTw = 600;      // FH
constexpr int LarghezzaVerticaleTw = 285;  // VW
constexpr int AltezzaOrizzontaleTw = 285;  // HH

// Layout is reckoned in twips and rounded to the nearest pixel only here, so rounding does not
// build up from step to step.
int px(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo, const QString& suggerimento)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(suggerimento);
    // Focus by Tab only: a click on a button leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The whole text is a number: optional blanks and sign, digits with "." as the point.
bool eNumero(const QString& testo)
{
    // Takes " +12 ", "3." and ".5"; refuses empty text, "1,5" and "1e3".
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)"));
    return numero.match(testo).hasMatch();
}

// One control of the bar: its design place (twips) and the longest text it shows.
struct PostoBarra {
    QWidget* controllo;
    QRect progetto;
    // Used only for measuring, never written to the control; when empty, the control needs just
    // its margin and normally keeps its design width.
    QString testo;
};

// Places the bar's controls in their order: each at least wide enough for its text
// whole (labels as wide as the text, buttons and boxes with room for their frame and
// margins), at its design place unless the one before it reaches there; then it moves
// right, keeping the design's distance from it (a few pixels at least).
void disponiBarra(std::initializer_list<PostoBarra> posti)
{
    constexpr int DistaccoMinimo = 4, MargineTesto = 12;
    // The real right edge and the design's right edge are followed apart: the first stops
    // overlaps, the second gives the gap to keep.
    int destra = 0, destraProgetto = 0;
    for (const PostoBarra& p : posti) {
        QWidget* c = p.controllo;
        const bool etichetta = qobject_cast<QLabel*>(c) != nullptr;
        const int larghezza = std::max(p.progetto.width(), c->fontMetrics().horizontalAdvance(p.testo) +
                                                               (etichetta ? 2 : MargineTesto));
        const int altezza = std::max(p.progetto.height(), etichetta ? c->sizeHint().height() : 0);
        // The gap is negative where the design overlaps: btn_Prec ends at 870 twips and txt_Pagina
        // starts at 840, so the minimum applies.
        const int distacco = std::max(DistaccoMinimo, p.progetto.x() - destraProgetto);
        // If the control before stands at its design place but is 20 pixels wider, this one moves
        // 20 pixels right as well, and the shift carries on down the bar until a wider free space
        // would absorb nothing more than its own gap.
        const int sinistra = std::max(p.progetto.x(), destra + distacco);
        c->setGeometry(sinistra, p.progetto.y(), larghezza, altezza);
        destra = sinistra + larghezza;
        destraProgetto = p.progetto.x() + p.progetto.width();
    }
}

}  // namespace

// --- the page picture -------------------------------------------------------------------

ImmaginePagina::ImmaginePagina(QWidget* genitore) : QWidget(genitore)
{
    // paintEvent() covers the whole widget with an image of its size, so Qt need not clear the
    // background first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImmaginePagina::mostra(const QPicture& figura, QSize pagina)
{
    figura_ = figura;
    pagina_ = pagina;
    haFigura_ = true;
    // Nothing is drawn yet: the mark makes immagine() play the picture at the next paint or
    // request.
    daRidisegnare_ = true;
    update();
}

const QImage& ImmaginePagina::immagine()
{
    // The picture is played again only for a new page or a new size; scrolling reuses the stored
    // image.
    if (daRidisegnare_ || immagine_.size() != size()) {
        // At least 1 x 1, because a painter cannot open on an empty image.
        immagine_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        // Played at the resolution the pages were recorded at (see risoluzioneFigure).
        const int dpm = static_cast<int>(std::lround(risoluzioneFigure() / 0.0254));
        immagine_.setDotsPerMeterX(dpm);
        immagine_.setDotsPerMeterY(dpm);
        immagine_.fill(palette().color(QPalette::Base));
        // Without a picture or with an empty page the plain background stays; the test also keeps
        // the scale from dividing by zero.
        if (haFigura_ && !pagina_.isEmpty()) {
            QPainter p(&immagine_);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            // The printable area is stretched over the whole picture.
            p.scale(static_cast<double>(width()) / pagina_.width(), static_cast<double>(height()) / pagina_.height());
            p.drawPicture(0, 0, figura_);
        }
        daRidisegnare_ = false;
    }
    return immagine_;
}

void ImmaginePagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, immagine());
}

void ImmaginePagina::resizeEvent(QResizeEvent*)
{
    daRidisegnare_ = true;
}

// --- the control ------------------------------------------------------------------------

PrinterPreview::PrinterPreview(QWidget* genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("PrinterPreview1"));
    resize(tw(8280), tw(4830));

    frame_bottoni = new QFrame(this);
    frame_bottoni->setObjectName(QStringLiteral("frame_bottoni"));
    frame_bottoni->setGeometry(twRect(0, 0, 8025, AltezzaBarraTw));

    btn_Begin = pulsante(frame_bottoni, "btn_Begin", QStringLiteral("<<"), QStringLiteral("Visualizza la prima pagina"));
    btn_Prec = pulsante(frame_bottoni, "btn_Prec", QStringLiteral("<"), QStringLiteral("Visualizza la pagina precedente"));
    txt_Pagina = new QLabel(QStringLiteral("1/1"), frame_bottoni);
    txt_Pagina->setObjectName(QStringLiteral("txt_Pagina"));
    txt_Pagina->setAlignment(Qt::AlignCenter);
    btn_Succ = pulsante(frame_bottoni, "btn_Succ", QStringLiteral(">"), QStringLiteral("Visualizza la pagina successiva"));
    btn_End = pulsante(frame_bottoni, "btn_End", QStringLiteral(">>"), QStringLiteral("Visualizza l'ultima pagina"));
    lblZoom = new QLabel(QStringLiteral("Zoom"), frame_bottoni);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    cmb_Zoom = new QComboBox(frame_bottoni);
    cmb_Zoom->setObjectName(QStringLiteral("cmb_Zoom"));
    cmb_Zoom->setEditable(true);
    // Typing in the box changes nothing: only a choice from the list zooms.
    cmb_Zoom->setInsertPolicy(QComboBox::NoInsert);
    // The order matters: ShowReport() picks the entry at index 3, which is 100%. The number stored
    // with each entry, not its text, is what the zoom reads.
    for (int percento : {200, 150, 120, 100, 80, 70, 50, 40, 30, 20})
        cmb_Zoom->addItem(QStringLiteral("%1%").arg(percento), percento);
    // No entry is chosen at the start, so the first ShowReport() makes a real change of index.
    cmb_Zoom->setCurrentIndex(-1);
    cmb_Zoom->setEditText(QStringLiteral("Combo1"));
    lblVaiA = new QLabel(QStringLiteral("Vai a"), frame_bottoni);
    lblVaiA->setObjectName(QStringLiteral("lblVaiA"));
    txt_VaiA = new QLineEdit(QStringLiteral("1"), frame_bottoni);
    txt_VaiA->setObjectName(QStringLiteral("txt_VaiA"));
    txt_VaiA->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    // Lets eventFilter() see the box take the focus.
    txt_VaiA->installEventFilter(this);
    btn_stampaPagina = pulsante(frame_bottoni, "btn_stampaPagina", QStringLiteral("Stampa Pagina"),
                                QStringLiteral("Stampa la pagina corrente"));
    btn_stampa = pulsante(frame_bottoni, "btn_stampa", QStringLiteral("Stampa"), QStringLiteral("Stampa tutte le pagine"));
    // The counter holds up to "999999/999999", the go-to box six digits.
    disponiBarra({
        {btn_Begin, twRect(90, 180, 375, 330), btn_Begin->text()},
        {btn_Prec, twRect(495, 180, 375, 330), btn_Prec->text()},
        {txt_Pagina, twRect(840, 240, 732, 252), QStringLiteral("999999/999999")},
        {btn_Succ, twRect(1530, 180, 375, 330), btn_Succ->text()},
        {btn_End, twRect(1935, 180, 375, 330), btn_End->text()},
        {lblZoom, twRect(2430, 225, 405, 195), lblZoom->text()},
        {cmb_Zoom, twRect(2925, 180, 960, 315), QString()},
        {lblVaiA, twRect(4050, 270, 240, 195), lblVaiA->text()},
        {txt_VaiA, twRect(4365, 225, 735, 285), QStringLiteral("999999")},
        {btn_stampaPagina, twRect(5625, 180, 1320, 345), btn_stampaPagina->text()},
        {btn_stampa, twRect(7020, 180, 870, 345), btn_stampa->text()},
    });

    // The places given to the picture, the bars and the corner are only starting values; disponi()
    // sets them from the control's size.
    PCT = new ImmaginePagina(this);
    PCT->setObjectName(QStringLiteral("PCT"));
    PCT->setGeometry(twRect(180, 1170, 2040, 1635));
    VS = new QScrollBar(Qt::Vertical, this);
    VS->setObjectName(QStringLiteral("VS"));
    VS->setGeometry(twRect(4635, 1305, 285, 1185));
    HS = new QScrollBar(Qt::Horizontal, this);
    HS->setObjectName(QStringLiteral("HS"));
    HS->setGeometry(twRect(2430, 3330, 1500, 285));
    shape_Rettangolo = new QFrame(this);
    shape_Rettangolo->setObjectName(QStringLiteral("shape_Rettangolo"));
    shape_Rettangolo->setGeometry(twRect(3420, 2070, 465, 420));

    // Connected last, so filling the zoom list above cannot start a zoom while the control is half
    // built.
    connect(btn_Begin, &QPushButton::clicked, this, &PrinterPreview::btn_Begin_Click);
    connect(btn_Prec, &QPushButton::clicked, this, &PrinterPreview::btn_Prec_Click);
    connect(btn_Succ, &QPushButton::clicked, this, &PrinterPreview::btn_Succ_Click);
    connect(btn_End, &QPushButton::clicked, this, &PrinterPreview::btn_End_Click);
    connect(btn_stampaPagina, &QPushButton::clicked, this, &PrinterPreview::btn_stampaPagina_Click);
    connect(btn_stampa, &QPushButton::clicked, this, &PrinterPreview::btn_stampa_Click);
    // An index of -1 means that no entry is chosen and is passed over.
    connect(cmb_Zoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmb_Zoom_Click();
    });
    connect(txt_VaiA, &QLineEdit::returnPressed, this, &PrinterPreview::txt_VaiA_Invio);
    connect(HS, &QScrollBar::valueChanged, this, &PrinterPreview::posizionaFigura);
    connect(VS, &QScrollBar::valueChanged, this, &PrinterPreview::posizionaFigura);
}

PrinterPreview::~PrinterPreview()
{
    usercontrol_terminate();
}

void PrinterPreview::aggiornaContatore()
{
    txt_Pagina->setText(QStringLiteral("%1/%2").arg(Page()).arg(Pages()));
}

bool PrinterPreview::caricaFigura(int32_t pagina)
{
    // getPage() must come first: whatever the page number, the picture is then read from
    // filePagina(1).
    if (!getPage(pagina)) return false;
    // The loaded picture is used again only if the files still hold the same page.
    if (paginaFigura_ == pagina && paginaNeiFile() == pagina) return true;
    // Read into a local picture, so a failed load leaves figura_ as it was; the 0 below forces a
    // fresh load next time. Callers may use figura_ as the wanted page only when this method
    // returns true.
    QPicture f;
    if (!f.load(filePagina(1))) {
        paginaFigura_ = 0;
        return false;
    }
    figura_ = f;
    paginaFigura_ = pagina;
    return true;
}

void PrinterPreview::ShowReport()
{
    if (stato() != Stato::Concluso) return;
    impostaPagina(1);
    // Setting the index it already has sends no signal, so the second time a report is shown the
    // zoom is run directly. Either way the first page is drawn at 100%.
    if (cmb_Zoom->currentIndex() != 3)
        cmb_Zoom->setCurrentIndex(3);
    else
        cmb_Zoom_Click();
    aggiornaContatore();
    ui::mostraModale(*window());
}

void PrinterPreview::ShowPage(int32_t pagina)
{
    if (stato() != Stato::Concluso) return;
    // Loaded before the page number changes: if it fails, the current page and its picture both
    // stay.
    if (!caricaFigura(pagina)) return;
    impostaPagina(pagina);
    PCT->mostra(figura_, paginaDispositivo(1));
}

// Without an argument it prints the current page. In a report of five pages, 0 and 6 return false
// with no message; a missing printer or a failed job shows one. The current page number is not
// changed.
bool PrinterPreview::PrintPage(std::optional<int32_t> pagina)
{
    if (stato() != Stato::Concluso) return false;
    const int32_t p = pagina.value_or(Page());
    if (p < 1 || p > Pages()) return false;
    PrinterPort& porta = PrinterPort::corrente();
    if (!porta.presente()) {
        ui::msgBox(QStringLiteral("Nessuna stampante installata!!"), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Attenzione"));
        return false;
    }
    // A page that cannot be read back still gives its job, with an empty page.
    const bool letta = caricaFigura(p);
    QString errore;
    QPainter* pittore = porta.iniziaLavoro(&errore, risoluzioneFigure());
    if (!pittore) {
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + errore, ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Errore"));
        return false;
    }
    const QSize pagina1 = paginaDispositivo(1);
    // The size test keeps the scale below from dividing by zero.
    if (letta && !pagina1.isEmpty()) {
        // The scale comes from the device really opened: a page recorded 2000 pixels wide on a
        // device of 4000 is played at twice the size.
        const QPaintDevice* d = pittore->device();
        pittore->save();
        // The recorded printable area fills the job's printable area.
        pittore->scale(static_cast<double>(d->width()) / pagina1.width(),
                       static_cast<double>(d->height()) / pagina1.height());
        pittore->drawPicture(0, 0, figura_);
        pittore->restore();
    }
    // The job is ended even when nothing was drawn, so the port is free for the next page.
    if (!porta.fineLavoro()) {
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") +
                       QStringLiteral("il lavoro di stampa non è stato completato."),
                   ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Errore"));
        return false;
    }
    return true;
}

void PrinterPreview::PrintReport()
{
    if (stato() != Stato::Concluso) return;
    // Hidden first, with the pending events run, so the window is gone from the screen before the
    // loop keeps the program busy.
    window()->hide();
    QCoreApplication::processEvents();
    // Each page is a job of its own, and the first that fails stops the rest.
    for (int32_t p = 1; p <= Pages(); ++p) {
        ShowPage(p);
        // The page itself, so a page that could not be shown is not replaced by the last.
        if (!PrintPage(p)) break;
    }
    // Reached after a failed page too, so the window closes in both cases.
    if (chiudiFinestra)
        chiudiFinestra();
    else
        window()->close();
}

// --- viewer actions ---------------------------------------------------------------------

void PrinterPreview::btn_Begin_Click()
{
    ShowPage(1);
    txt_Pagina->setText(QStringLiteral("1/%1").arg(Pages()));
}

void PrinterPreview::btn_Prec_Click()
{
    // On the first page only the counter is refreshed.
    if (Page() != 1) ShowPage(Page() - 1);
    aggiornaContatore();
}

void PrinterPreview::btn_Succ_Click()
{
    if (Page() != Pages()) ShowPage(Page() + 1);
    aggiornaContatore();
}

void PrinterPreview::btn_End_Click()
{
    ShowPage(Pages());
    // One arg() call fills both marks: with five pages the text is "5/5".
    txt_Pagina->setText(QStringLiteral("%1/%1").arg(Pages()));
}

void PrinterPreview::btn_stampaPagina_Click()
{
    PrintPage();
}

void PrinterPreview::btn_stampa_Click()
{
    PrintReport();
}

void PrinterPreview::cmb_Zoom_Click()
{
    const int i = cmb_Zoom->currentIndex();
    if (i < 0) return;
    zoom_ = cmb_Zoom->itemData(i).toInt();
    const QSizeF carta = cartaTwips();
    // A zoom of 50 on paper 11906 twips wide gives 5953.
    larghezzaPctTw_ = static_cast<int>(std::lround(zoom_ * carta.width() / 100.0));
    altezzaPctTw_ = static_cast<int>(std::lround(zoom_ * carta.height() / 100.0));
    // Resized before the page is shown, because the picture is stretched to the widget's size when
    // drawn.
    PCT->resize(px(larghezzaPctTw_), px(altezzaPctTw_));
    // Page 0 means that none is current yet, so the first is shown.
    ShowPage(Page() == 0 ? 1 : Page());
    PCT->update();
    // Comes after the new picture size is stored, since the bars and their ranges depend on it.
    disponi();
}

void PrinterPreview::txt_VaiA_Invio()
{
    // Text that is not a number is left in the box and the page does not change.
    if (!eNumero(txt_VaiA->text())) return;
    const double v = valoreNumerico(txt_VaiA->text().trimmed().toStdString());
    // Values outside the report are brought to its ends and written back: with five pages, "0"
    // becomes "1" and "9" becomes "5". The box is then read again, so a huge number is already cut
    // down before it is made a 32-bit integer.
    if (v < 1)
        txt_VaiA->setText(QStringLiteral("1"));
    else if (v > Pages())
        txt_VaiA->setText(QString::number(Pages()));
    const auto pagina = interoPari32(valoreNumerico(txt_VaiA->text().trimmed().toStdString()));
    if (!pagina) return;
    ShowPage(*pagina);
    aggiornaContatore();
}

bool PrinterPreview::eventFilter(QObject* o, QEvent* e)
{
    // The go-to box selects its whole text when it takes the focus (after the click
    // that gave it the focus has placed the cursor).
    if (o == txt_VaiA && e->type() == QEvent::FocusIn) QTimer::singleShot(0, txt_VaiA, &QLineEdit::selectAll);
    // The event is only watched, so the box still handles its focus as usual.
    return QWidget::eventFilter(o, e);
}

void PrinterPreview::resizeEvent(QResizeEvent*)
{
    disponi();
}

void PrinterPreview::disponi()
{
    // Everything below is in twips, the unit of the stored picture size, and px() turns it into
    // pixels when a widget is placed.
    const int SW = width() * TwipsPerPixel, SH = height() * TwipsPerPixel;
    const int FH = AltezzaBarraTw, VW = LarghezzaVerticaleTw, HH = AltezzaOrizzontaleTw;
    const int PW = larghezzaPctTw_, PH = altezzaPctTw_;

    // The 200 is the 100 twips of border on both sides: a bar appears when the picture with its
    // borders fills or exceeds the room left by the other parts.
    HS->setVisible(SW - VW <= PW + 200);
    VS->setVisible(SH - FH - HH <= PH + 200);
    frame_bottoni->setGeometry(0, 0, px(SW), frame_bottoni->height());
    HS->setGeometry(0, px(SH - HH), px(SW - VW), px(HH));
    VS->setGeometry(px(SW - VW), px(FH), px(VW), px(SH - FH - HH));
    // Fills the corner where the two bars meet.
    shape_Rettangolo->setGeometry(VS->x(), HS->y(), px(VW), px(HH));

    // The picture's left edge is the start minus how far the bar has moved: the range
    // runs from the start (100 twips from the edge) down to where the picture's far edge
    // stands 100 twips from the other bar. Kept in int, so any paper and zoom fit.
    inizioH_ = 100;
    // With SW 9000, PW 12000 and VW 285, fineH is -3385 and the bar runs from 0 to 3485. At its
    // end the picture's right edge stands at 8615, which is 100 twips before the vertical bar.
    const int fineH = SW - (PW + 100 + VW);
    // A picture that fits would give a negative length, so the range becomes 0 and the picture
    // stays at its start.
    HS->setRange(0, std::max(0, inizioH_ - fineH));
    HS->setSingleStep(std::max(1, SW / 5));
    HS->setPageStep(std::max(1, SW / 4));
    // The vertical start lies below the button bar: 600 + 100 = 700 twips.
    inizioV_ = FH + 100;
    const int fineV = SH - (PH + 100 + HH);
    VS->setRange(0, std::max(0, inizioV_ - fineV));
    VS->setSingleStep(std::max(1, SH / 5));
    VS->setPageStep(std::max(1, SH / 4));
    // Called directly because the bars signal only a changed value, while the starts or the
    // picture size may change with the value still the same.
    posizionaFigura();
}

void PrinterPreview::posizionaFigura()
{
    // A bar at 0 leaves the picture at its start; a larger value moves it left or up, under the
    // edge of the control.
    PCT->move(px(inizioH_ - HS->value()), px(inizioV_ - VS->value()));
}
