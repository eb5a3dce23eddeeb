#include "conditions/casella_pulsante.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CasellaPulsante::CasellaPulsante(const QString& testo, QWidget* parent) : QCheckBox(testo, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CasellaPulsante::impostaSfondo(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Button, c);
    p.setColor(QPalette::Inactive, QPalette::Button, c);
    p.setColor(QPalette::Disabled, QPalette::Button, c);
    setPalette(p);
}

void CasellaPulsante::impostaColoreTesto(const QColor& c)
{
    QPalette p = palette();
    // A disabled box keeps the greyed caption of the platform.
    p.setColor(QPalette::Active, QPalette::ButtonText, c);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, c);
    setPalette(p);
}

QSize CasellaPulsante::sizeHint() const
{
    // Room for the bold caption of the ticked state.
    QFont grassetto = font();
    grassetto.setBold(true);
    const QFontMetrics fm(grassetto);
    const int w = fm.horizontalAdvance(text()) + 14;
    const int h = fm.height() + 10;
    return {qMax(w, 28), qMax(h, 22)};
}

QSize CasellaPulsante::minimumSizeHint() const { return sizeHint(); }

void CasellaPulsante::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = text();
    opt.features = QStyleOptionButton::None;
    if (isChecked() || isDown())
        opt.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        opt.state |= QStyle::State_Raised | QStyle::State_Off;
    // The sunken look alone is faint in several styles: a ticked box ("attiva" above
    // all) also has its caption in bold.
    if (isChecked()) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        opt.fontMetrics = QFontMetrics(f);
    }
    p.drawControl(QStyle::CE_PushButton, opt);
}

bool CasellaPulsante::hitButton(const QPoint& pos) const { return rect().contains(pos); }
