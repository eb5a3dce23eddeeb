/*
 * Formats computed values for text boxes and runs an action when a box loses the focus to another
 * control.
 */
#include "predictions/caselle.h"

#include <QEvent>
#include <QFocusEvent>

#include <cmath>

QString testoSemplice(double v)
{
    // Whole values below 1e15 fit qint64 and print without an exponent; the rest take up to 15
    // digits, 92.5 giving 92,5.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

class FiltroUscita : public QObject {
public:
    FiltroUscita(QObject* parent, std::function<void()> azione) : QObject(parent), azione_(std::move(azione)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The focus going to another control of the program, not to another window or
        // a popup menu.
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) azione_();
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> azione_;
};

}  // namespace

void allUscita(QLineEdit* casella, std::function<void()> azione)
{
    // The filter is a child of the box, so Qt deletes it with the box.
    casella->installEventFilter(new FiltroUscita(casella, std::move(azione)));
}
