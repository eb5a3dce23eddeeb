#include "common/filtro_cifre.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

bool tastoScartato(const QKeyEvent& k, Backspace b, QChar da, QChar a)
{
    // Focus navigation and Delete are no typed characters.
    if (k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab || k.key() == Qt::Key_Delete) return false;
    const bool controllo = k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (k.key() == Qt::Key_Backspace && !controllo) return b == Backspace::Scartato;
    const QString t = k.text();
    // Keys that type nothing (arrows, Home, End) keep working.
    if (t.isEmpty() && !controllo) return false;
    if (controllo) return true;
    const QChar c = t[0];
    return !(c >= da && c <= a);
}

namespace {

class FiltroCifre : public QObject {
public:
    FiltroCifre(QObject* genitore, Backspace b) : QObject(genitore), b_(b) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) return tastoScartato(*static_cast<QKeyEvent*>(e), b_);
        return QObject::eventFilter(o, e);
    }

private:
    Backspace b_;
};

}  // namespace

void soloCifre(QLineEdit* box, Backspace b)
{
    box->installEventFilter(new FiltroCifre(box, b));
}
