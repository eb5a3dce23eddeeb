/*
 * Gives a radio button and a check box the face and click area of a push button, while their
 * checking behaviour stays that of the Qt base class. Both classes delegate to the same two
 * helpers, one for size and one for painting, so they look alike.
 */
#include "reductions/pulsante_opzione.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QSize misura(const QAbstractButton& b)
{
    const QFontMetrics fm = b.fontMetrics();
    // A text 30 pixels wide gives 54 and is raised to 60; one of 50 gives 74.
    return {qMax(fm.horizontalAdvance(b.text()) + 24, 60), qMax(fm.height() + 12, 26)};
}

// Drawn as a push button, sunken while down.
void disegna(QAbstractButton& b)
{
    QStylePainter p(&b);
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.features = QStyleOptionButton::None;
    // Checked counts like pressed, so a chosen option stays sunken after the mouse is released.
    if (b.isChecked() || b.isDown())
        opt.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        opt.state |= QStyle::State_Raised | QStyle::State_Off;
    p.drawControl(QStyle::CE_PushButton, opt);
}

}  // namespace

PulsanteOpzione::PulsanteOpzione(const QString& testo, QWidget* parent) : QRadioButton(testo, parent) {}
QSize PulsanteOpzione::sizeHint() const { return misura(*this); }
QSize PulsanteOpzione::minimumSizeHint() const { return misura(*this); }
void PulsanteOpzione::paintEvent(QPaintEvent*) { disegna(*this); }
// The base class accepts clicks on the area its style assigns to indicator and label; the drawn
// face fills the whole rectangle.
bool PulsanteOpzione::hitButton(const QPoint& pos) const { return rect().contains(pos); }

CasellaGrafica::CasellaGrafica(const QString& testo, QWidget* parent) : QCheckBox(testo, parent) {}
QSize CasellaGrafica::sizeHint() const { return misura(*this); }
QSize CasellaGrafica::minimumSizeHint() const { return misura(*this); }
void CasellaGrafica::paintEvent(QPaintEvent*) { disegna(*this); }
bool CasellaGrafica::hitButton(const QPoint& pos) const { return rect().contains(pos); }
