// Small pieces shared by the text boxes of the forecast windows: the plain text of a
// computed value written back into a box, a length limit that holds for typing only
// (a value written by the program is never cut), and a box's focus-leave handler.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <functional>

// The plain text of a number: no leading blank, a minus sign when negative, the decimal
// comma of the Italian settings, at most 15 significant digits ("70", "92,5").
QString testoSemplice(double v);

// Limits what the user types into a box to `massimo` characters.
class LunghezzaMassima : public QValidator {
public:
    LunghezzaMassima(int massimo, QObject* parent) : QValidator(parent), massimo_(massimo) {}
    State validate(QString& testo, int&) const override
    {
        return testo.size() <= massimo_ ? Acceptable : Invalid;
    }

private:
    int massimo_;
};

// Runs `azione` whenever `casella` loses the focus to another control (not when its
// window loses the activation or a popup opens).
void allUscita(QLineEdit* casella, std::function<void()> azione);
