/*
 * Both classes keep Qt's option and check box behaviour and replace only size, painting and click
 * area, sharing one helper for measuring and one for drawing. Both helpers use the bold font, so a
 * selected caption fits. Grouping makes the set exclusive, then has the buttons' focus policies
 * rewritten at once and again at each toggle.
 */
#include "common/pulsante_opzione.h"

#include <QButtonGroup>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QSize misura(const QAbstractButton& b)
{
    // Room for the bold caption of the selected state.
    QFont grassetto = b.font();
    grassetto.setBold(true);
    const QFontMetrics fm(grassetto);
    // A caption 30 pixels wide and 15 high gives 60 by 27: 30 + 24 falls below the minimum width,
    // 15 + 12 passes the minimum height.
    return {qMax(fm.horizontalAdvance(b.text()) + 24, 60), qMax(fm.height() + 12, 26)};
}

// Drawn as a push button, sunken while down; a selected one also has its caption in
// bold, since the sunken look alone is faint in several styles.
void disegna(QAbstractButton& b)
{
    QStylePainter p(&b);
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.features = QStyleOptionButton::None;
    if (b.isChecked() || b.isDown())
        opt.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        opt.state |= QStyle::State_Raised | QStyle::State_Off;
    if (b.isChecked()) {
        QFont f = b.font();
        f.setBold(true);
        p.setFont(f);
        // Keeps the option's metrics in step with the painter's bold font; initFrom took those of
        // the normal one.
        opt.fontMetrics = QFontMetrics(f);
    }
    p.drawControl(QStyle::CE_PushButton, opt);
}

}  // namespace

PulsanteOpzione::PulsanteOpzione(const QString& testo, QWidget* parent) : QRadioButton(testo, parent) {}
QSize PulsanteOpzione::sizeHint() const { return misura(*this); }
QSize PulsanteOpzione::minimumSizeHint() const { return misura(*this); }
void PulsanteOpzione::paintEvent(QPaintEvent*) { disegna(*this); }
bool PulsanteOpzione::hitButton(const QPoint& pos) const { return rect().contains(pos); }

CasellaGrafica::CasellaGrafica(const QString& testo, QWidget* parent) : QCheckBox(testo, parent) {}
QSize CasellaGrafica::sizeHint() const { return misura(*this); }
QSize CasellaGrafica::minimumSizeHint() const { return misura(*this); }
void CasellaGrafica::paintEvent(QPaintEvent*) { disegna(*this); }
bool CasellaGrafica::hitButton(const QPoint& pos) const { return rect().contains(pos); }

QButtonGroup* gruppoOpzioni(QObject* proprietario, std::initializer_list<QAbstractButton*> opzioni)
{
    auto* g = new QButtonGroup(proprietario);
    g->setExclusive(true);
    for (QAbstractButton* b : opzioni) g->addButton(b);
    // Must follow addButton: a button added later would keep its focus policy until the next
    // toggle.
    tabSullaScelta(g);
    return g;
}

void tabSullaScelta(QButtonGroup* gruppo)
{
    const auto aggiorna = [gruppo] {
        const QAbstractButton* scelta = gruppo->checkedButton();
        for (QAbstractButton* b : gruppo->buttons()) {
            // With nothing selected every button takes Tab, or the keyboard could not enter the
            // group; otherwise only the selected one does, and the others lose just that flag.
            const bool tab = !scelta || b == scelta;
            b->setFocusPolicy(tab ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                  : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
        }
    };
    aggiorna();
    QObject::connect(gruppo, &QButtonGroup::buttonToggled, gruppo, aggiorna);
}
