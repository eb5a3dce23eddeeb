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
    // Focus navigation and Delete are no typed characters.
    if (k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab || k.key() == Qt::Key_Delete) return false;
    for (const auto s : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo,
                         QKeySequence::Redo})
        if (k.matches(s)) return false;
    const bool controllo = k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (k.key() == Qt::Key_Backspace && !controllo) return b == Backspace::Scartato;
    const QString t = k.text();
    // Keys that type nothing (arrows, Home, End) keep working.
    if (t.isEmpty() && !controllo) return false;
    if (controllo) return true;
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
