/*
 * Scrolls a text box upwards inside a smaller parent widget, driven by a timer. The constructor
 * builds the window, starts the timer and loads the credits; each tick then changes top_, and
 * posiziona converts it to pixels and moves the box. The tick works on top_ and does not read the
 * box's position back, so pixel rounding does not add up.
 */
#include "mainwindow/form24.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "common/archivio.h"
#include "common/principale.h"
#include "common/twips.h"

namespace {

// Top, step and limit are in twips. From 600 down to -1900 takes 250 ticks and the next one
// returns to 600, so a round is 251 ticks of 60 ms, about 15 seconds.
constexpr int TopIniziale = 600;
constexpr int Passo = 10;
constexpr int Limite = -1900;
constexpr int IntervalloMs = 60;

}  // namespace

Form24::Form24()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Informazioni sul programma"));
    setFixedSize(tw(5625), tw(2415));
    setStyleSheet(QStringLiteral("QDialog#Form24 { background-color: rgb(201, 180, 97); }"));

    Label1 = new QLabel(QStringLiteral("Quorvantel"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(18);
    f.setBold(true);
    f.setItalic(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: yellow;"));
    Label1->move(tw(1680), tw(240));
    Label1->adjustSize();

    // The clipping area: only the part of the text inside it shows.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twRect(120, 840, 5292, 732));

    Text1 = new QTextEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // Disabled as well as read-only, so that mouse and keyboard cannot select or scroll the text.
    Text1->setEnabled(false);
    Text1->setFrameStyle(0);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont ft(QStringLiteral("Verdana"));
    ft.setPointSizeF(7.5);
    ft.setBold(true);
    Text1->setFont(ft);
    Text1->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: rgb(60, 45, 0); }"));
    // With its top at 600 only the first 132 twips lie inside the 732 of the clipping area.
    // Credits taller than 2412 twips are cut off, as the scroll bars are hidden.
    Text1->resize(tw(4332), tw(2412));

    axButton1 = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setAutoDefault(false);
    axButton1->setGeometry(twRect(1920, 1800, 1695, 375));
    connect(axButton1, &QPushButton::clicked, this, &Form24::axButton1_Click);

    // 1. The scrolling clock.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(IntervalloMs);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (tickDalTimer) Timer1_Timer();
    });
    Timer1->start();

    // 2. The credits of the archive; none (or an unreadable table) leaves the text empty.
    QString crediti;
    try {
        crediti = leggiCommento();
    } catch (const ErroreArchivio&) {
    }
    Text1->setPlainText(Text1->toPlainText() + crediti);
    // setAlignment acts on the paragraphs of the current selection, so the whole text is selected
    // first; moving the cursor to the start then drops the selection.
    Text1->selectAll();
    Text1->setAlignment(Qt::AlignHCenter);
    Text1->moveCursor(QTextCursor::Start);
    // Puts the text at its starting height at once; without it the box would sit at the top left
    // corner until the first tick.
    posiziona();

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Form24::posiziona()
{
    Text1->move(tw(480), tw(top_));
}

void Form24::Timer1_Timer()
{
    top_ -= Passo;
    if (top_ < Limite) top_ = TopIniziale;
    posiziona();
}

void Form24::Unload()
{
    Timer1->stop();
}

void Form24::axButton1_Click()
{
    done(QDialog::Accepted);
    Forms::unload<Form24>();
}

void Form24::reject()
{
    done(QDialog::Rejected);
    Forms::unload<Form24>();
}
