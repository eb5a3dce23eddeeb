#include "common/tastiera.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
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
        // to do so. A toggle (a number box drawn as a button) is ticked with Space or a
        // click, as a check box: its Return goes on to the window.
        if (!b || !b->hasFocus() || b->autoDefault() || b->isDefault() || b->isCheckable() || !b->isEnabled())
            return false;
        b->click();
        return true;
    }
};

// Return that reached the dialog itself: no control on the way took it.
class Predefinito : public QObject {
public:
    Predefinito(QDialog* finestra, QPushButton* ok) : QObject(finestra), finestra_(finestra), ok_(ok) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != finestra_ || e->type() != QEvent::KeyPress || !ok_) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!ok_->isVisible() || !ok_->isEnabled()) return true;
        // Leaving the control runs its checks, which may show a message or change the
        // window: the button is pressed only if it is still there to press.
        const QPointer<QPushButton> ok = ok_;
        ok->setFocus(Qt::OtherFocusReason);
        if (ok && ok->isVisible() && ok->isEnabled()) ok->click();
        return true;
    }

private:
    QDialog* finestra_;
    QPointer<QPushButton> ok_;
};

}  // namespace

void pulsantePredefinito(QDialog* finestra, QPushButton* ok)
{
    ok->setDefault(true);
    finestra->installEventFilter(new Predefinito(finestra, ok));
}

void installaTastiera()
{
    static Tastiera* filtro = nullptr;
    if (filtro) return;
    filtro = new Tastiera(qApp);
    qApp->installEventFilter(filtro);
}
