/*
 * Shows the columns of the developed system as marks on a drawn game slip, five columns to a slip,
 * and prints those marks on real slips. Four calibration boxes hold the margins and grid steps in
 * millimetres; a change in one moves the 275 mark labels, while a change of slip number chooses
 * which of them are visible. The constructor builds the widgets, connects the handlers and then
 * loads the range and the stored calibration, so the load already runs through those handlers. The
 * print run reads the same boxes and the same columns, but places its marks with a formula of its
 * own and sends one job per slip. Closing by the button or by the window unloads the form, and the
 * next opening builds it again.
 */
#include "printing/form20.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "common/archivio.h"
#include "common/controlli.h"
#include "common/principale.h"
#include "common/tastiera.h"
#include "common/testo.h"
#include "common/twips.h"
#include "common/ui.h"
#include "conditions/casella_pulsante.h"
#include "conditions/frecce_spin.h"
#include "core/con_segno.h"
#include "engine/sistema.h"
#include "printing/printer_port.h"

namespace {

// The factory calibration, in millimetres.
constexpr double FabbricaSuperiore = 30.62, FabbricaSinistro = 11.1, FabbricaOrizzontale = 5.94,
                 FabbricaVerticale = 3.81;

QString testoSegno(double v) { return QString::fromStdString(conSegno(v)); }
QString testoSegno(Currency v) { return QString::fromStdString(conSegno(v)); }

// A whole number written as the navigation writes it: plain decimal digits.
QString testoIntero(double v) { return testoPiano(v); }

using controlli::etichetta;
using controlli::pulsante;

// The object name matters beyond lookup: the style sheet set in the constructor selects these
// boxes by it, so a renamed box loses its font. The parent owns the widget.
QLineEdit* casella(const char* nome, QRect r, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(r);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// As with the boxes, the name given here is what the style sheet's `QGroupBox#...` rules match.
// Geometry is relative to the parent frame, not to the dialog.
QGroupBox* cornice(const QString& titolo, const char* nome, QRect r, QWidget* parent)
{
    auto* g = new QGroupBox(titolo, parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setGeometry(r);
    return g;
}

// The number in cell k of row r of the slip grid (0 where the cell holds none).
int numeroDellaCasella(int r, int k)
{
    // Row 0 is half empty: its cells 6 to 10 hold numbers 1 to 5. From row 1 on every cell is
    // used, so row 1 cell 1 gives 6 and row 5 cell 10 gives 4 * 10 + 10 + 5 = 55.
    if (r == 0) return k >= 6 ? k - 5 : 0;
    return (r - 1) * 10 + k + 5;
}

}  // namespace

// The inverse of numeroDellaCasella, returning row then 1-based cell: 1 gives {0, 6}, 6 gives {1,
// 1}, 55 gives {5, 10}. It doesn't check its argument; the print run passes numbers from 1 to 55.
Form20::Casella Form20::CasellaDi(int n)
{
    if (n >= 1 && n <= 5) return {0, n + 5};
    return {((n - 6) / 10) + 1, ((n - 6) % 10) + 1};
}

// Top-left corner on paper, in millimetres, of the mark for number n in panel c (1 to 5). The
// offsets and the 6.35-row panel pitch belong to printing; the screen uses 6.5 and no offsets, so
// the two formulas aren't interchangeable. With the factory values, number 6 in panel 2 falls at x
// = 7.1 + 6.39 = 13.49 and y = 33.42 + 6.35 * 4.36 + 4.36 = 65.466.
QPointF Form20::PosizioneStampaMm(int n, int c, double T, double L, double H, double V)
{
    const double XL = L - 4, YT = T + 2.8, PH = H + 0.45, PV = V + 0.55;
    const Casella k = CasellaDi(n);
    return QPointF(XL + k.cella * PH, YT + (c - 1) * 6.35 * PV + k.riga * PV);
}

Form20::Form20()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QStringLiteral("Anteprima di stampa su schede"));
    setFixedSize(tw(11295), tw(9690));
    setStyleSheet(QStringLiteral(
        "QDialog#Form20 { background-color: rgb(255, 192, 128); }"
        "QGroupBox { background-color: rgb(255, 224, 192); border: 1px solid rgb(160, 110, 60); margin-top: 9px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"
        "QGroupBox#Frame1_1, QGroupBox#Frame1_0 { font-family: Verdana; font-size: 9pt; font-weight: bold;"
        " font-style: italic; }"
        "QGroupBox#Frame2, QGroupBox#Frame3, QGroupBox#Frame4, QGroupBox#Frame5 { font-style: normal;"
        " font-weight: normal; font-size: 7.5pt; }"
        "QGroupBox#Frame1_1 QLabel, QGroupBox#Frame1_1 QPushButton { font-family: Verdana; font-size: 7pt;"
        " font-style: normal; font-weight: normal; }"
        "QLineEdit#txtMSuperiore, QLineEdit#txtMSinistro, QLineEdit#txtPOrizzontale, QLineEdit#txtPVerticale"
        " { font-family: Verdana; font-size: 7.5pt; font-weight: bold; }"
        "QLineEdit#txtSchedeDa, QLineEdit#txtSchedeA { font-weight: bold; }"
        "QLabel#lblScheda { color: blue; font-family: Verdana; font-size: 9pt; font-weight: bold;"
        " border: 1px solid black; background: white; }"
        "QLabel#lblSchedeMax { color: blue; font-family: Verdana; font-size: 9pt; font-weight: bold; }"
        "QLabel#lblTitolo { font-family: Verdana; font-size: 7.5pt; background: transparent; }"
        "QPushButton#axButton1, QPushButton#axButton2 { color: blue; font-family: Verdana; font-size: 10.5pt;"
        " background-color: rgb(255, 192, 128); }"
        "QPushButton#axButton1:disabled { color: rgb(150, 120, 100); }"));

    // The slip: a plain drawing of the game's slip, its cells at the factory grid.
    Image1 = etichetta(QString(), "Image1", twRect(240, 120, 5160, 10560), this);
    Image1->setFrameShape(QFrame::Box);
    {
        // Drawn once with the factory calibration and never redrawn. The arrows move the marks
        // over this fixed picture, which is how a calibration change becomes visible.
        QPixmap slip(Image1->size());
        slip.fill(QColor(255, 250, 235));
        QPainter p(&slip);
        const double pxmm = logicalDpiX() / 25.4;
        // The marks are children of the dialog, while this painter starts at the picture's own
        // corner. Subtracting that corner (about 4.23 mm across, 2.12 mm down) makes both grids
        // coincide at the factory values.
        const double ox = 240.0 / 1440.0 * 25.4, oy = 120.0 / 1440.0 * 25.4;  // Image1's corner, mm
        QFont f(QStringLiteral("Verdana"));
        // The floor of 6 pixels keeps the numbers from shrinking to nothing on a low-resolution
        // screen.
        f.setPixelSize(std::max(6, static_cast<int>(std::lround(1.6 * pxmm))));
        p.setFont(f);
        const double lato = LatoSegnoMm;
        for (int c = 1; c <= 5; ++c) {
            // Panels follow each other every 6.5 row steps, 24.765 mm at the factory step: six
            // rows and half a step of gap. PosizionaQuadrettatura uses the same pitch, and the two
            // must stay equal for marks to fall on cells.
            const double cimaPannello = FabbricaSuperiore + (c - 1) * 6.5 * FabbricaVerticale - oy;
            p.setPen(QColor(200, 60, 60));
            p.drawRect(QRectF((FabbricaSinistro - ox - 1) * pxmm, (cimaPannello - 0.5) * pxmm,
                              (9 * FabbricaOrizzontale + lato + 2) * pxmm, (6 * FabbricaVerticale + 1.5) * pxmm));
            for (int r = 0; r <= 5; ++r)
                for (int k = 1; k <= 10; ++k) {
                    const int n = numeroDellaCasella(r, k);
                    if (n == 0) continue;
                    // Cell 1 starts exactly at the left margin and row 0 half a step below the
                    // panel's top, again as in PosizionaQuadrettatura.
                    const QRectF cella((FabbricaSinistro + (k - 1) * FabbricaOrizzontale - ox) * pxmm,
                                       (cimaPannello + FabbricaVerticale / 2 + r * FabbricaVerticale) * pxmm,
                                       lato * pxmm, lato * pxmm);
                    p.setPen(QColor(200, 60, 60));
                    p.drawRect(cella);
                    p.setPen(QColor(150, 40, 40));
                    // The number goes to the left of its cell, ending about a twentieth of a side
                    // inside it, so a black mark over the cell leaves the number readable.
                    p.drawText(cella.translated(-lato * pxmm * 1.05, 0).adjusted(0, 0, lato * pxmm * 0.1, 0),
                               Qt::AlignRight | Qt::AlignVCenter, QString::number(n));
                }
        }
        Image1->setPixmap(slip);
    }
    lblTitolo = etichetta(QStringLiteral("Quorvantel - scheda n°"), "lblTitolo", twRect(720, 414, 3735, 255), this);
    // Wider, to the right, for the widest title: a slip number of nine digits and the
    // price of five panels of six numbers at the largest price, ten digits and four
    // decimals.
    lblTitolo->setMinimumWidth(controlli::larghezzaPer(
        lblTitolo, QString::fromUtf8("Quorvantel - scheda n° 000000000 - €. 0000000000.0000")));
    const int latoPx = tw(135);
    // One label for each number of each panel, created after Image1 so that they stack above the
    // picture. All start hidden; VisualizzaScheda shows them by index, which runs up to 274, so
    // NumeroSegni can't be less than 275.
    for (int i = 0; i < NumeroSegni; ++i) {
        auto* m = new QLabel(this);
        m->setObjectName(QStringLiteral("lblPannello1_%1").arg(i));
        m->setFixedSize(latoPx, latoPx);
        m->setStyleSheet(QStringLiteral("background: black;"));
        m->hide();
        lblPannello1[static_cast<size_t>(i)] = m;
    }

    Frame1_1 = cornice(QStringLiteral("Opzioni di stampa"), "Frame1_1", twRect(6000, 120, 4932, 4692), this);
    Frame2 = cornice(QStringLiteral("Calibrazione quadrettatura"), "Frame2", twRect(120, 240, 4692, 3012), Frame1_1);
    Frame3 = cornice(QStringLiteral("Margini"), "Frame3", twRect(240, 240, 1932, 2412), Frame2);
    Frame4 = cornice(QStringLiteral("Passo quadrettatura"), "Frame4", twRect(2520, 240, 1932, 2412), Frame2);
    // Lays out four arrow buttons as a cross and hands them back through the references. The order
    // is up, left, right, down, for the names and for the members alike.
    const auto frecce = [](QGroupBox* f, const char* su, const char* sx, const char* dx, const char* giu,
                           QPushButton*& bSu, QPushButton*& bSx, QPushButton*& bDx, QPushButton*& bGiu) {
        bSu = pulsante(QStringLiteral("↑"), su, twRect(840, 240, 252, 252), f);
        bSx = pulsante(QStringLiteral("←"), sx, twRect(480, 480, 252, 252), f);
        bDx = pulsante(QStringLiteral("→"), dx, twRect(1200, 480, 252, 252), f);
        bGiu = pulsante(QStringLiteral("↓"), giu, twRect(840, 720, 252, 252), f);
    };
    frecce(Frame3, "Command3", "Command4", "Command5", "Command6", Command3, Command4, Command5, Command6);
    // This cross is numbered backwards from the other: Command10 is up, 9 left, 8 right and 7
    // down. The connections below depend on that pairing.
    frecce(Frame4, "Command10", "Command9", "Command8", "Command7", Command10, Command9, Command8, Command7);
    etichetta(QStringLiteral("Margine superiore"), "Label4", twRect(240, 1080, 1600, 240), Frame3);
    txtMSuperiore = casella("txtMSuperiore", twRect(240, 1320, 1332, 288), Frame3);
    etichetta(QStringLiteral("mm"), "Label11", twRect(1620, 1340, 300, 240), Frame3);
    etichetta(QStringLiteral("Margine sinistro"), "Label5", twRect(240, 1680, 1600, 240), Frame3);
    txtMSinistro = casella("txtMSinistro", twRect(240, 1920, 1332, 288), Frame3);
    etichetta(QStringLiteral("mm"), "Label12", twRect(1620, 1940, 300, 240), Frame3);
    etichetta(QStringLiteral("Passo orizzontale"), "Label6", twRect(240, 1080, 1600, 240), Frame4);
    txtPOrizzontale = casella("txtPOrizzontale", twRect(240, 1320, 1332, 288), Frame4);
    etichetta(QStringLiteral("mm"), "Label13", twRect(1620, 1340, 300, 240), Frame4);
    etichetta(QStringLiteral("Passo verticale"), "Label7", twRect(240, 1680, 1600, 240), Frame4);
    txtPVerticale = casella("txtPVerticale", twRect(240, 1920, 1332, 288), Frame4);
    etichetta(QStringLiteral("mm"), "Label14", twRect(1620, 1940, 300, 240), Frame4);
    // Read-only stops typing, not setText, so the values change through the arrows, the reset and
    // the load, and textChanged still fires for each of them.
    for (QLineEdit* e : {txtMSuperiore, txtMSinistro, txtPOrizzontale, txtPVerticale}) e->setReadOnly(true);
    Command12 = pulsante(QStringLiteral("salva posizionamento"), "Command12", twRect(240, 2640, 1932, 312), Frame2);
    Command11 =
        pulsante(QStringLiteral("posizionamento originale"), "Command11", twRect(2520, 2640, 1932, 312), Frame2);

    Frame5 = cornice(QStringLiteral("N° schede da stampare"), "Frame5", twRect(120, 3360, 4692, 732), Frame1_1);
    etichetta(QStringLiteral("Da scheda n°"), "Label8", twRect(240, 258, 1200, 255), Frame5);
    txtSchedeDa = casella("txtSchedeDa", twRect(1440, 240, 972, 288), Frame5);
    UpDown1 = new FrecceSpin(QStringLiteral("UpDown1"), Frame5);
    UpDown1->setGeometry(twRect(2400, 240, 240, 288));
    etichetta(QStringLiteral("a"), "Label9", twRect(3000, 258, 200, 255), Frame5);
    txtSchedeA = casella("txtSchedeA", twRect(3240, 240, 972, 288), Frame5);
    UpDown2 = new FrecceSpin(QStringLiteral("UpDown2"), Frame5);
    UpDown2->setGeometry(twRect(4200, 240, 240, 288));

    Label10 = etichetta(QStringLiteral("Alimentazione schede:"), "Label10", twRect(120, 4320, 1800, 255), Frame1_1);
    Check1 = new CasellaPulsante(QStringLiteral("Schedina singola"), Frame1_1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twRect(1920, 4200, 2292, 372));
    Check1->impostaSfondo(QColor(224, 224, 224));
    QFont grassetto(QStringLiteral("Verdana"), 9);
    grassetto.setBold(true);
    Check1->setFont(grassetto);
    // Checked at the start: the print run then asks for a new slip before every job, as
    // single-sheet feeding needs.
    Check1->setChecked(true);

    Frame1_0 = cornice(QStringLiteral("Anteprima scheda n°"), "Frame1_0", twRect(6000, 4920, 4932, 972), this);
    Command1 = pulsante(QStringLiteral("<<"), "Command1", twRect(120, 480, 852, 252), Frame1_0);
    Command2 = pulsante(QStringLiteral(">>"), "Command2", twRect(1080, 480, 852, 252), Frame1_0);
    lblScheda = etichetta(QStringLiteral("1"), "lblScheda", twRect(2040, 480, 1212, 252), Frame1_0);
    lblScheda->setAlignment(Qt::AlignCenter);
    lblSchedeMax = etichetta(QStringLiteral("di"), "lblSchedeMax", twRect(3360, 480, 1452, 252), Frame1_0);

    axButton1 = pulsante(QStringLiteral("Avvia la stampa"), "axButton1", twRect(6000, 7080, 2295, 495), this, true);
    axButton1->setToolTip(QStringLiteral("Avvia la stampa delle schedine"));
    axButton2 = pulsante(QStringLiteral("Chiudi finestra"), "axButton2", twRect(8640, 7080, 2295, 495), this, true);
    axButton2->setToolTip(QStringLiteral("Chiude la finestra di anteprima di stampa"));

    // Handlers.
    for (QLineEdit* e : {txtMSuperiore, txtMSinistro, txtPOrizzontale, txtPVerticale})
        connect(e, &QLineEdit::textChanged, this, &Form20::PosizionaQuadrettatura);
    // Up and left subtract, since a smaller margin or step moves the grid towards the top-left
    // corner. Margins go by 0.1 mm and steps by 0.01 mm because a step error adds up: the last row
    // of panel 5 lies 31.5 vertical steps below the margin, so 0.01 shifts it by 0.315 mm.
    connect(Command3, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtMSuperiore, -0.1); });
    connect(Command6, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtMSuperiore, 0.1); });
    connect(Command4, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtMSinistro, -0.1); });
    connect(Command5, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtMSinistro, 0.1); });
    connect(Command10, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtPVerticale, -0.01); });
    connect(Command7, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtPVerticale, 0.01); });
    connect(Command9, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtPOrizzontale, -0.01); });
    connect(Command8, &QPushButton::clicked, this, [this] { frecciaCalibrazione(txtPOrizzontale, 0.01); });
    connect(Command11, &QPushButton::clicked, this, &Form20::PosizionamentoOriginale);
    connect(Command12, &QPushButton::clicked, this, &Form20::SalvaPosizionamento);
    connect(Command1, &QPushButton::clicked, this, &Form20::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form20::Command2_Click);
    connect(UpDown1, &FrecceSpin::giuCliccato, this, &Form20::UpDown1_DownClick);
    connect(UpDown1, &FrecceSpin::suCliccato, this, &Form20::UpDown1_UpClick);
    connect(UpDown2, &FrecceSpin::giuCliccato, this, &Form20::UpDown2_DownClick);
    connect(UpDown2, &FrecceSpin::suCliccato, this, &Form20::UpDown2_UpClick);
    // Changing the start of the range also brings the preview to that slip, whether the text was
    // typed or set by the arrows or the range rules.
    connect(txtSchedeDa, &QLineEdit::textChanged, this, [this](const QString& t) { impostaScheda(t); });
    connect(txtSchedeA, &QLineEdit::textChanged, this,
            [this](const QString& t) { lblSchedeMax->setText(QStringLiteral("di ") + t); });
    // The range rules run when a box loses the focus rather than at each keystroke, so a
    // half-typed number isn't corrected under the user's hands.
    txtSchedeDa->installEventFilter(this);
    txtSchedeA->installEventFilter(this);
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form20::StampaSuSchede);
    // done() doesn't pass through reject(), so the unload has to be repeated here.
    connect(axButton2, &QPushButton::clicked, this, [this] {
        done(QDialog::Rejected);
        Forms::unload<Form20>();
    });

    // The load.
    CalcolaNumeroSchede();
    // With no slips the window still opens and can be looked at, but printing and saving the
    // calibration are disabled. The range then starts out as 1 to 0.
    if (sistema.NumeroSchede == 0) {
        ui::msgBox(QStringLiteral("Nessun sistema sviluppato in memoria o numero di colonne insufficiente per la "
                                  "stampa su schede."),
                   ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Attenzione"));
        axButton1->setEnabled(false);
        Command12->setEnabled(false);
    }
    // The preview label already reads "1", so impostaScheda finds nothing changed here and returns
    // without drawing. The explicit VisualizzaScheda call further down is what draws the first
    // slip.
    txtSchedeDa->setText(QStringLiteral("1"));
    txtSchedeA->setText(QString::number(sistema.NumeroSchede));
    impostaScheda(txtSchedeDa->text());
    lblSchedeMax->setText(QStringLiteral("di ") + txtSchedeA->text());
    // The stored calibration; a missing table or record gives the factory values.
    Stampante st{FabbricaSuperiore, FabbricaSinistro, FabbricaOrizzontale, FabbricaVerticale};
    try {
        st = leggiStampante();
    } catch (const ErroreArchivio&) {
    }
    // Each write runs PosizionaQuadrettatura at once, at first with the later boxes still empty.
    // The places are right only after the fourth, and the direct call below settles them.
    txtMSuperiore->setText(testoSegno(st.marginesuperiore));
    txtMSinistro->setText(testoSegno(st.marginesinistro));
    txtPOrizzontale->setText(testoSegno(st.passoorizzontale));
    txtPVerticale->setText(testoSegno(st.passoverticale));
    VisualizzaScheda();
    PosizionaQuadrettatura();

    // Without a primary screen the dialog keeps the position it would get by default.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// Rounds to the nearest pixel; at 96 dpi, 11.1 mm is 41.95 and becomes 42. The horizontal
// resolution serves both axes, as it does in the slip drawing, so marks and picture share one
// scale.
int Form20::pixelDaMm(double mm) const
{
    return static_cast<int>(std::lround(mm * logicalDpiX() / 25.4));
}

// Moves all the marks to the grid given by the four boxes, the hidden ones too, so that showing
// another slip needs no new placement.
void Form20::PosizionaQuadrettatura()
{
    const double T = valoreDi(txtMSuperiore->text()), L = valoreDi(txtMSinistro->text()),
                 H = valoreDi(txtPOrizzontale->text()), V = valoreDi(txtPVerticale->text());
    // Runs on across panels, rows and cells, skipping the five empty cells of row 0. That gives 55
    // indexes per panel in number order, which is the 55 * (panel - 1) + (n - 1) that
    // VisualizzaScheda relies on; number 55 of panel 5 gets 274.
    int i = 0;
    for (int c = 1; c <= 5; ++c)
        for (int r = 0; r <= 5; ++r)
            for (int k = (r == 0 ? 6 : 1); k <= 10; ++k, ++i) {
                // Single precision, as the places are kept.
                const float cima = static_cast<float>(T + V / 2 + (c - 1) * 6.5 * V + r * V);
                const float sinistra = static_cast<float>(L + (k - 1) * H);
                // The millimetres are stored before rounding; the label gets the rounded pixels,
                // in dialog coordinates. With the factory values the last mark stands at 11.1 + 9
                // * 5.94 = 64.56 mm across and 30.62 + 31.5 * 3.81 = 150.635 mm down.
                posizioni_[static_cast<size_t>(i)] = QPointF(sinistra, cima);
                lblPannello1[static_cast<size_t>(i)]->move(pixelDaMm(sinistra), pixelDaMm(cima));
            }
}

// Shows the marks of the slip whose number is in lblScheda and rewrites the title with its price.
// It doesn't move anything: the places come from PosizionaQuadrettatura.
void Form20::VisualizzaScheda()
{
    for (QLabel* m : lblPannello1) m->hide();
    const double s = valoreDi(lblScheda->text());
    const SorgenteColonne src = SorgenteSistema(sistema);
    int64_t contate = 0;
    std::array<int16_t, 6> numeri{};
    for (int i = 1; i <= 5; ++i) {
        // Slip s holds columns 5 * (s - 1) + 1 to 5 * s, so slip 3 shows 11 to 15. The arithmetic
        // stays in double because the slip number comes from typed text.
        const double jd = 5 * (s - 1) + i;
        // Tested before the conversion to int32_t, so a huge or non-finite value never reaches the
        // cast. It also ends a last slip that has fewer than five columns.
        if (!std::isfinite(jd) || jd < 1 || jd > src.n) break;
        const int32_t j = static_cast<int32_t>(std::nearbyint(jd));
        const int quanti = NumeriColonna(sistema, src, j, numeri);
        bool fuori = false;
        for (int p = 0; p < quanti && !fuori; ++p) {
            const int n = numeri[static_cast<size_t>(p)];
            if (p == 5 && n <= 0) continue;  // a merged row without a sixth number
            // The label index is computed from n, so a number outside 1 to 55 would reach another
            // panel's label or leave the array. Marks already shown for this panel stay, but the
            // panel isn't priced and the following ones aren't drawn.
            if (n < 1 || n > 55) {
                fuori = true;  // a damaged column: the slip ends here
                break;
            }
            lblPannello1[static_cast<size_t>(55 * (i - 1) + (n - 1))]->show();
        }
        if (fuori) break;
        // A six-number merged row is six columns on the slip, and priced so.
        contate += ColonneDelPannello(numeri, quanti);
    }
    Currency prezzo;
    try {
        // On overflow the price keeps its default value and the title is still written; the print
        // heading treats the same case differently and gives no text at all.
        prezzo = sistema.CostoColonna * contate;
    } catch (const std::overflow_error&) {
    }
    lblTitolo->setText(QStringLiteral("Quorvantel - scheda n° ") + lblScheda->text() + QStringLiteral(" - €.") +
                       testoSegno(prezzo));
}

// The single way to change the slip shown. Equal text returns early, which spares a redraw when
// several handlers report the same number.
void Form20::impostaScheda(const QString& testo)
{
    if (lblScheda->text() == testo) return;
    lblScheda->setText(testo);
    VisualizzaScheda();
}

// The box itself holds the value: the step starts from the text shown, and writing the result back
// fires textChanged, which moves the marks.
void Form20::frecciaCalibrazione(QLineEdit* box, double passo)
{
    box->setText(testoSegno(valoreDi(box->text()) + passo));
}

// Puts the factory values back in the boxes, and so moves the marks, without storing them; saving
// stays a separate press. The texts repeat the Fabbrica constants by hand, so a change to one set
// must be made in the other.
void Form20::PosizionamentoOriginale()
{
    txtMSuperiore->setText(QStringLiteral("30.62"));
    txtMSinistro->setText(QStringLiteral("11.1"));
    txtPOrizzontale->setText(QStringLiteral("5.94"));
    txtPVerticale->setText(QStringLiteral("3.81"));
    txtMSuperiore->setFocus();
}

// Stores the values shown. If the archive refuses, the error is reported and the boxes keep their
// values, so the user can try again without repeating the adjustment.
void Form20::SalvaPosizionamento()
{
    try {
        scriviStampante(Stampante{valoreDi(txtMSuperiore->text()), valoreDi(txtMSinistro->text()),
                                  valoreDi(txtPOrizzontale->text()), valoreDi(txtPVerticale->text())});
    } catch (const ErroreArchivio& e) {
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + e.descrizione(), ui::Pulsanti::Ok,
                   ui::Icona::Critica, QStringLiteral("Errore"));
        return;
    }
    txtMSuperiore->setFocus();
    ui::msgBox(QStringLiteral("Posizionamento quadrettatura salvato con successo."), ui::Pulsanti::Ok,
               ui::Icona::Informazione, QStringLiteral("Salva margini/passi"));
}

// --- range and navigation ------------------------------------------------------------------

void Form20::Command1_Click()
{
    const double mostrata = valoreDi(lblScheda->text());
    // Browsing stays within the chosen range, not the whole set: with a range of 3 to 7, going
    // back from slip 3 does nothing.
    if (mostrata > valoreDi(txtSchedeDa->text())) impostaScheda(testoIntero(mostrata - 1));
}

void Form20::Command2_Click()
{
    const double mostrata = valoreDi(lblScheda->text());
    if (mostrata < valoreDi(txtSchedeA->text())) impostaScheda(testoIntero(mostrata + 1));
}

void Form20::UpDown1_DownClick()
{
    const double da = valoreDi(txtSchedeDa->text());
    if (da > 1) txtSchedeDa->setText(testoIntero(da - 1));
}

// The limit is the number of slips in the set, not the end of the range, so the start can go past
// the end for a while; txtSchedeDa_LostFocus brings it back when the box loses the focus.
void Form20::UpDown1_UpClick()
{
    const double da = valoreDi(txtSchedeDa->text());
    if (da < sistema.NumeroSchede) txtSchedeDa->setText(testoIntero(da + 1));
}

void Form20::UpDown2_DownClick()
{
    const double a = valoreDi(txtSchedeA->text());
    // Here the start of the range is the lower limit, so this arrow can't turn the range around.
    if (a > valoreDi(txtSchedeDa->text())) txtSchedeA->setText(testoIntero(a - 1));
}

void Form20::UpDown2_UpClick()
{
    const double a = valoreDi(txtSchedeA->text());
    if (a < sistema.NumeroSchede) txtSchedeA->setText(testoIntero(a + 1));
}

void Form20::txtSchedeDa_LostFocus()
{
    // First raised to 1, then lowered to the end of the range, and the second rule wins: with an
    // end of 5, a start of 9 becomes 5; with an end of 0, the start becomes 0 too.
    if (valoreDi(txtSchedeDa->text()) < 1) txtSchedeDa->setText(QStringLiteral("1"));
    if (valoreDi(txtSchedeA->text()) < valoreDi(txtSchedeDa->text())) txtSchedeDa->setText(txtSchedeA->text());
}

void Form20::txtSchedeA_LostFocus()
{
    // The end is cut to the set before it is compared with the start, so the start follows the
    // corrected value. With 20 slips and a range of 30 to 50, the end becomes 20 and then the
    // start does too.
    if (valoreDi(txtSchedeA->text()) > sistema.NumeroSchede) txtSchedeA->setText(QString::number(sistema.NumeroSchede));
    // A range ending before it starts: the start comes down to the end, as the start's
    // own rule does.
    if (valoreDi(txtSchedeA->text()) < valoreDi(txtSchedeDa->text())) txtSchedeDa->setText(txtSchedeA->text());
}

// Applies the range rule of the box that lost the focus, then passes the event on, so that the box
// still does its own focus handling.
bool Form20::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == txtSchedeDa) txtSchedeDa_LostFocus();
        if (o == txtSchedeA) txtSchedeA_LostFocus();
    }
    return QDialog::eventFilter(o, e);
}

// --- the print run ----------------------------------------------------------------------------

void Form20::StampaSuSchede()
{
    const QString titolo = QStringLiteral("STAMPA SCHEDINE");
    // Read once, so all the slips of a run use the same calibration even though message boxes
    // appear between them. The values on screen count, saved or not.
    const double T = valoreDi(txtMSuperiore->text()), L = valoreDi(txtMSinistro->text()),
                 H = valoreDi(txtPOrizzontale->text()), V = valoreDi(txtPVerticale->text());
    const SorgenteColonne src = SorgenteSistema(sistema);
    // Slips needed for n columns, rounded up: 12 columns give (12 + 4) / 5 = 3. Widening first
    // keeps the + 4 from overflowing.
    const int64_t ultimaScheda = (static_cast<int64_t>(src.n) + 4) / 5;
    PrinterPort& porta = PrinterPort::corrente();

    // From slip Da (at least 1) while the slip is within A and within the set: the same
    // jobs as counting every slip from 1, without walking a range typed far past the end.
    for (int64_t s = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(valoreDi(txtSchedeDa->text()))));; ++s) {
        if (s > valoreDi(txtSchedeA->text()) || s > ultimaScheda) return;
        if (s < valoreDi(txtSchedeDa->text())) continue;
        QPainter* p = nullptr;
        double pxX = 0, pxY = 0;
        for (int c = 1; c <= 5; ++c) {
            // With 12 columns, slip 3 prints 11 and 12; at c = 3 the index is 13, so the job is
            // closed with two panels and the run ends there.
            const int64_t j = 5 * (s - 1) + c;
            if (j > src.n) {
                // Past the set: the slip ends with the columns it has, and so does the run.
                if (p) porta.fineLavoro();
                return;
            }
            std::array<int16_t, 6> numeri{};
            const int quanti = NumeriColonna(sistema, src, static_cast<int32_t>(j), numeri);
            if (c == 1) {
                // The questions come before the job starts, so stopping here leaves nothing to
                // cancel. Cancelling the first and answering No to the second goes on and prints
                // this slip.
                if (Check1->isChecked()) {
                    if (ui::msgBox(QStringLiteral("Inserire una schedina nuova e premere invio."),
                                   ui::Pulsanti::OkAnnulla, ui::Icona::Informazione, titolo) == ui::Risposta::Annulla &&
                        ui::msgBox(QStringLiteral("Si vuole interrompere la stampa?"), ui::Pulsanti::SiNo,
                                   ui::Icona::Domanda, titolo) == ui::Risposta::Si)
                        return;
                }
                // Checked again for each slip, because the printer may have gone while the user
                // was feeding paper.
                if (!porta.presente()) {
                    ui::msgBox(QStringLiteral("Nessuna stampante installata!!"), ui::Pulsanti::Ok, ui::Icona::Critica,
                               QStringLiteral("Attenzione"));
                    return;
                }
                p = porta.iniziaLavoro();
                if (!p) return;  // a job that cannot start ends the run
                // Dots per millimetre, kept apart for the two axes since a printer may have
                // different resolutions across and down. At 600 dpi this is about 23.6.
                pxX = porta.dpiX() / 25.4;
                pxY = porta.dpiY() / 25.4;
                const auto intestazione = IntestazioneStampa(s, ColonneDellaSchedina(sistema, src, s));
                if (!intestazione) {
                    // The job is already open when the heading fails, so it must be cancelled
                    // before leaving.
                    porta.annullaLavoro();
                    return;
                }
                QFont f(QStringLiteral("Verdana"));
                f.setPointSizeF(8);
                p->setFont(f);
                p->setPen(Qt::black);
                // The rectangle is far larger than any slip so that it never wraps or cuts the
                // heading; its corner, 15 mm across and 5 mm down, is what places the text.
                p->drawText(QRectF(15 * pxX, 5 * pxY, 4000 * pxX, 100 * pxY), Qt::AlignLeft | Qt::AlignTop,
                            *intestazione);
            }
            for (int q = 0; q < quanti; ++q) {
                const int n = numeri[static_cast<size_t>(q)];
                if (n < 1 || n > 55) continue;  // an empty merged position, or a damaged number
                // The calibration gives the mark's corner in millimetres; the conversion to dots
                // comes last, so position and size scale alike on any printer.
                const QPointF mm = PosizioneStampaMm(n, c, T, L, H, V);
                p->fillRect(QRectF(mm.x() * pxX, mm.y() * pxY, LatoSegnoMm * pxX, LatoSegnoMm * pxY), Qt::black);
            }
        }
        // A job that doesn't close properly stops the run, so no further slips are fed after a
        // failure.
        if (!porta.fineLavoro()) return;
    }
}

// Heading for slip s, priced for `colonne` columns. The multiplication throws when the amount
// doesn't fit, and the empty result tells the print run to cancel the job and stop.
std::optional<QString> Form20::IntestazioneStampa(int64_t s, int64_t colonne)
{
    try {
        const Currency prezzo = sistema.CostoColonna * colonne;
        return QStringLiteral("Quorvantel - scheda n°") + testoSegno(static_cast<double>(s)) + QStringLiteral(" - €.") +
               testoSegno(prezzo);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// Esc and the title bar's close button both arrive here. The base call comes first, to end the
// modal dialog before the form is unloaded.
void Form20::reject()
{
    QDialog::reject();
    Forms::unload<Form20>();
}

void MostraForm20()
{
    // On screen already: brought to the front, not replaced by a fresh one.
    if (ui::portaDavanti(Forms::instance<Form20>())) return;
    // A form left over but not on screen is dropped first, so that the constructor runs again and
    // takes the slip count and the stored calibration as they are now.
    Forms::unload<Form20>();
    ui::mostraModale(Forms::get<Form20>());
}
