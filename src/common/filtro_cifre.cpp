#include "common/filtro_cifre.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <QLineEdit>
#include <QObject>

bool tastoScartato(const QKeyEvent& k, Backspace b, QChar da, QChar a)
{
    // A paste would type the clipboard's text unchecked.
    if (k.matches(QKeySequence::Paste)) return true;
    if (k.key() == Qt::Key_Backspace) return b == Backspace::Scartato;
    const QString t = k.text();
    // Keys that type nothing keep working: focus navigation, Delete, arrows, Home, End,
    // and Esc, Return and Enter, which the window acts on. Ctrl types nothing either:
    // the editing shortcuts work, the others reach the window.
    const bool altMeta = k.modifiers() & (Qt::AltModifier | Qt::MetaModifier);
    if (t.isEmpty() || !t[0].isPrint() || ((k.modifiers() & Qt::ControlModifier) && !altMeta)) return false;
    // A character with Alt or Meta is no typing of the box.
    if (altMeta) return true;
    const QChar c = t[0];
    return !(c >= da && c <= a);
}

bool filtraTastoCifre(QLineEdit& box, const QKeyEvent& k, Backspace b, QChar da, QChar a)
{
    if (k.matches(QKeySequence::Paste)) {
        const QString incollato = QGuiApplication::clipboard()->text();
        if (!incollato.isEmpty() &&
            std::all_of(incollato.begin(), incollato.end(), [da, a](QChar c) { return c >= da && c <= a; }))
            box.insert(incollato);
        return true;
    }
    return tastoScartato(k, b, da, a);
}

namespace {

class FiltroCifre : public QObject {
public:
    FiltroCifre(QObject* genitore, Backspace b) : QObject(genitore), b_(b) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            if (auto* box = qobject_cast<QLineEdit*>(o))
                return filtraTastoCifre(*box, *static_cast<QKeyEvent*>(e), b_);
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
