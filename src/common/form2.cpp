/*
 * Puts a long engine job's progress on screen and carries the user's wish to stop back to it. The
 * job reports through a ProgressoForm2, which fetches the single Form2 from the registry, writes
 * the bar and counters and then runs pending events, so a click on the button is handled inside
 * the job's own call. That click sets Interrompi on the global sistema, and avanza hands it to the
 * job as false. lavoriInCorso follows the reporters' lifetimes, so Form2Visibile knows of a job
 * even while the window is hidden.
 */
#include "common/form2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "common/forms.h"
#include "common/principale.h"
#include "common/ui.h"

namespace {

// Progress objects alive: a job is running (see Form2Visibile).
int lavoriInCorso = 0;

// The name must match a selector in Form2's style sheet, which gives the counters their black on
// white.
QLabel* contatore(QWidget* genitore, const char* nome)
{
    auto* l = new QLabel(QStringLiteral("0"), genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A fixed size: a new count repaints the label without laying out the window again.
    l->setFixedSize(120, 22);
    return l;
}

}  // namespace

namespace {

// The bar with its percentage in white, outlined in dark: the white text stays
// readable over the bar's light end and over the light empty part alike.
class BarraProgresso : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    // The style draws the bar without text, then the text goes on top as a path, because only a
    // path can be both outlined and filled.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionProgressBar opt;
        initStyleOption(&opt);
        opt.textVisible = false;
        style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
        if (!isTextVisible() || text().isEmpty()) return;
        QPainterPath percorso;
        const QFontMetrics fm(font());
        const QString t = text();
        // addText takes the baseline, not the top: with height 24, ascent 12 and descent 4 it is
        // (24 + 12 - 4) / 2 = 16, so the text spans 4 to 20 and sits in the middle.
        const QPointF base((width() - fm.horizontalAdvance(t)) / 2.0, (height() + fm.ascent() - fm.descent()) / 2.0);
        percorso.addText(base, font(), t);
        p.setRenderHint(QPainter::Antialiasing);
        // Stroke first, fill second: the pen straddles the outline, and the fill covers its inner
        // half. The other way round the dark line would eat into the letters.
        p.strokePath(percorso, QPen(QColor(60, 30, 0), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(percorso, Qt::white);
    }
};

}  // namespace

Form2::Form2()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    // Not modal, so the other windows still take input while events run; Form2Visibile is what
    // tells them to ignore it.
    setModal(false);
    setStyleSheet(QStringLiteral(
        "QDialog#Form2 { background-color: rgb(201, 180, 97); border: 1px solid rgb(60, 45, 0); }"
        // Its own labels only (">": direct children), not those of a box it opens.
        "QDialog#Form2 > QLabel { color: white; }"
        "QDialog#Form2 > QLabel#lblEsaminate, QDialog#Form2 > QLabel#lblAccettate { color: black;"
        "  background: white; padding: 1px 4px; }"
        "QProgressBar#AXProgress1 { border: 2px solid rgb(90, 70, 20); border-radius: 3px; color: white;"
        "  text-align: center; background: rgb(235, 225, 190); min-height: 20px; }"
        "QProgressBar#AXProgress1::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        "  stop:0 rgb(192, 0, 0), stop:1 rgb(255, 255, 255)); }"
        "QPushButton#axButton1 { color: yellow; background: transparent; padding: 4px 18px; font-weight: bold; }"));

    Label1 = new QLabel(QStringLiteral("Calcolo in corso..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    Label1->setFont(f);

    Label2 = new QLabel(QStringLiteral("Combinazioni esaminate"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lblEsaminate = contatore(this, "lblEsaminate");
    Label3 = new QLabel(QStringLiteral("Combinazioni accettate"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    lblAccettate = contatore(this, "lblAccettate");

    AXProgress1 = new BarraProgresso(this);
    AXProgress1->setObjectName(QStringLiteral("AXProgress1"));
    AXProgress1->setRange(0, 100);
    AXProgress1->setValue(0);

    axButton1 = new QPushButton(QStringLiteral("Interrompi"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setFlat(true);
    // Keeps Enter from pressing the button, so a stray key does not raise the stop question.
    axButton1->setAutoDefault(false);
    connect(axButton1, &QPushButton::clicked, this, &Form2::axButton1_Click);

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label2, 0, 0);
    griglia->addWidget(lblEsaminate, 0, 1);
    griglia->addWidget(Label3, 1, 0);
    griglia->addWidget(lblAccettate, 1, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    v->setSpacing(10);
    v->addWidget(Label1, 0, Qt::AlignHCenter);
    v->addLayout(griglia);
    v->addWidget(AXProgress1);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
    // Must come before the move below, which uses half this size: on a 1920 x 1080 area at the
    // origin, (959, 539) - (189, 94) puts the corner at (770, 445).
    setFixedSize(380, 190);

    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // Loading the window disables the main menus.
    principale().abilitaMenu(false);
}

// After a normal unload the registry no longer holds this object, so its delayed deletion leaves
// the menus alone; a newer Form2 may have disabled them by then.
Form2::~Form2()
{
    // Destroyed without an unload (with its parent): the menus come back all the same.
    if (Forms::instance<Form2>() == this) principale().abilitaMenu(true);
}

void Form2::Unload()
{
    // Unloading enables them again, after a completed, stopped or failed job alike.
    principale().abilitaMenu(true);
}

// Nothing shows them again on this instance; they return with the fresh window built after an
// unload.
void Form2::nascondiContatori()
{
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(lblEsaminate),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(lblAccettate)})
        w->hide();
}

// Runs from within avanza's processEvents during a job, so the job waits until the question is
// answered.
void Form2::axButton1_Click()
{
    if (ui::msgBox(QStringLiteral("Interrompere l'elaborazione?"), ui::Pulsanti::SiNo, ui::Icona::Domanda,
                   QStringLiteral("Attenzione"), 2) == ui::Risposta::Si)
        sistema.Interrompi = true;
}

void Form2::closeEvent(QCloseEvent* e)
{
    // The user cannot close it (the job starter unloads it).
    if (e->spontaneous())
        e->ignore();
    else
        e->accept();
}

// The inherited version would hide the window while the job went on.
void Form2::reject()
{
    // Esc does not close it.
}

bool Form2Visibile()
{
    const Form2* f = Forms::instance<Form2>();
    return f && (f->isVisible() || lavoriInCorso > 0);
}

// A count rather than a flag, so one reporter ending does not hide another still alive.
ProgressoForm2::ProgressoForm2(Sistema& s) : s_(s)
{
    ++lavoriInCorso;
}

// A maximum of 3000000000 becomes INT_MAX, and a negative one 0; a range of 0 to 0 makes Qt show a
// busy bar.
void ProgressoForm2::massimo(int64_t max)
{
    Forms::get<Form2>().AXProgress1->setMaximum(static_cast<int>(std::clamp<int64_t>(max, 0, INT_MAX)));
}

// QProgressBar ignores a value outside its range, so without the clamp an overshooting count would
// leave the bar where it was. No events run here.
void ProgressoForm2::valore(int64_t v)
{
    QProgressBar* b = Forms::get<Form2>().AXProgress1;
    b->setValue(static_cast<int>(std::clamp<int64_t>(v, b->minimum(), b->maximum())));
}

void ProgressoForm2::fase(const std::string& testo)
{
    Forms::get<Form2>().Label1->setText(QString::fromStdString(testo));
}

// The window may already be unloaded, so it is looked up without creating it. The last avanza may
// have left its updates off.
ProgressoForm2::~ProgressoForm2()
{
    --lavoriInCorso;
    // The window shows the last values whatever the job does next.
    if (Form2* f = Forms::instance<Form2>()) f->setUpdatesEnabled(true);
}

bool ProgressoForm2::avanza(int64_t valore, int64_t esaminate, int64_t accettate)
{
    Form2* f = &Forms::get<Form2>();
    QProgressBar* b = f->AXProgress1;
    const int v = static_cast<int>(std::clamp<int64_t>(valore, b->minimum(), b->maximum()));
    // The first report draws, then those at least 40 ms after the last drawing: reports at 0, 10,
    // 39 and 41 ms draw at 0 and 41.
    const bool ridisegna = !ultimoRidisegno_.isValid() ||
                           ultimoRidisegno_.elapsed() >= IntervalloRidisegnoMs || v == b->maximum();
    // Set before the values change, so that a skipped report stores them without painting.
    f->setUpdatesEnabled(ridisegna);
    b->setValue(v);
    f->lblEsaminate->setText(QString::number(esaminate));
    f->lblAccettate->setText(QString::number(accettate));
    if (ridisegna) ultimoRidisegno_.restart();
    // A handler run here may unload the window, so f and b must not be used afterwards. Interrompi
    // is read after the events, so a stop confirmed now counts in this same report.
    QCoreApplication::processEvents();
    return !s_.Interrompi;
}
