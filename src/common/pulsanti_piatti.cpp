#include "common/pulsanti_piatti.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace {

// A flat push button's option (nullptr for any other control).
const QStyleOptionButton* piatto(const QStyleOption* o)
{
    const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o);
    return b && (b->features & QStyleOptionButton::Flat) ? b : nullptr;
}

bool pulsantePiatto(const QWidget* w)
{
    const auto* b = qobject_cast<const QPushButton*>(w);
    return b && b->isFlat();
}

QColor conAlfa(QColor c, int alfa)
{
    c.setAlpha(alfa);
    return c;
}

void disegnaPiatto(const QStyleOptionButton& o, QPainter* p)
{
    const QColor testo = o.palette.color(QPalette::ButtonText);
    const bool attivo = o.state & QStyle::State_Enabled;
    const bool premuto = attivo && (o.state & (QStyle::State_Sunken | QStyle::State_On));
    const bool sopra = attivo && (o.state & QStyle::State_MouseOver);
    const QRectF r = QRectF(o.rect).adjusted(0.5, 0.5, -0.5, -0.5);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(o.palette.button());
    p->drawRoundedRect(r, 3, 3);
    // Under the pointer the background takes a little of the caption's colour, which
    // shows on any window colour; pressed, it darkens.
    if (premuto || sopra) {
        p->setBrush(premuto ? QColor(0, 0, 0, 64) : conAlfa(testo, 28));
        p->drawRoundedRect(r, 3, 3);
    }
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(conAlfa(testo, !attivo ? 80 : premuto || sopra ? 255 : 160), 1));
    p->drawRoundedRect(r, 3, 3);
    if (o.state & QStyle::State_HasFocus) {
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(testo, 1, Qt::DotLine));
        p->drawRect(o.rect.adjusted(3, 3, -4, -4));
    }
    p->restore();
}

}  // namespace

void StilePulsantiPiatti::drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* p,
                                      const QWidget* w) const
{
    if (elemento == CE_PushButtonBevel) {
        if (const QStyleOptionButton* b = piatto(opzione)) {
            disegnaPiatto(*b, p);
            return;
        }
    }
    QProxyStyle::drawControl(elemento, opzione, p, w);
}

void StilePulsantiPiatti::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* p,
                                        const QWidget* w) const
{
    // The flat button draws its own focus frame with its bevel.
    if (elemento == PE_FrameFocusRect && pulsantePiatto(w)) return;
    QProxyStyle::drawPrimitive(elemento, opzione, p, w);
}

int StilePulsantiPiatti::pixelMetric(PixelMetric metrica, const QStyleOption* opzione, const QWidget* w) const
{
    if ((metrica == PM_ButtonShiftHorizontal || metrica == PM_ButtonShiftVertical) && piatto(opzione)) return 1;
    return QProxyStyle::pixelMetric(metrica, opzione, w);
}

void StilePulsantiPiatti::polish(QWidget* w)
{
    QProxyStyle::polish(w);
    // The hover tint needs the hover state, which not every base style asks for.
    if (qobject_cast<QPushButton*>(w)) w->setAttribute(Qt::WA_Hover);
}

void installaStilePulsantiPiatti()
{
    QApplication::setStyle(new StilePulsantiPiatti);
}
