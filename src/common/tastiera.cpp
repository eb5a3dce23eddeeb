#include "common/tastiera.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class Tastiera : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* b = qobject_cast<QPushButton*>(o);
        // A button that presses itself on Return (a message box's, a default) is left
        // to do so; the program's own buttons are no default, so that Return in a box
        // of theirs presses nothing. A toggle (a number box drawn as a button) is ticked
        // with Space or a click, as a check box.
        if (!b || !b->hasFocus() || b->autoDefault() || b->isDefault() || b->isCheckable() || !b->isEnabled())
            return false;
        b->click();
        return true;
    }
};

}  // namespace

void installaTastiera()
{
    static Tastiera* filtro = nullptr;
    if (filtro) return;
    filtro = new Tastiera(qApp);
    qApp->installEventFilter(filtro);
}
