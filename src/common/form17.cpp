/*
 * Builds a frameless, non-modal progress window that the user cannot dismiss; the bar starts at 0
 * of 100 and nothing here advances it.
 */
#include "common/form17.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScreen>

#include "common/principale.h"

Form17::Form17()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form17"));
    setModal(false);
    setStyleSheet(QStringLiteral("QDialog#Form17 { border: 1px solid rgb(60, 60, 60); }"));

    Frame1 = new QGroupBox(QStringLiteral("Salvataggio in corso..."), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(9);
    f.setBold(true);
    Frame1->setFont(f);

    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    (new QHBoxLayout(Frame1))->addWidget(ProgressBar1);

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(8, 6, 8, 8);
    h->addWidget(Frame1);
    setFixedSize(420, 70);

    // Relies on the fixed size set just above: rect().center() is then (209, 34), half the window.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Form17::closeEvent(QCloseEvent* e)
{
    // Spontaneous closes come from the window system, such as Alt+F4; the program's own close() is
    // accepted.
    if (e->spontaneous())
        e->ignore();
    else
        e->accept();
}

// QDialog calls this on Esc; the empty body keeps the window open.
void Form17::reject()
{
}
