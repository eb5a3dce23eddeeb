#include "predictions/caselle.h"

#include <QEvent>

#include <cmath>

QString testoSemplice(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

class FiltroUscita : public QObject {
public:
    FiltroUscita(QObject* parent, std::function<void()> azione) : QObject(parent), azione_(std::move(azione)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) azione_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> azione_;
};

}  // namespace

void allUscita(QLineEdit* casella, std::function<void()> azione)
{
    casella->installEventFilter(new FiltroUscita(casella, std::move(azione)));
}
