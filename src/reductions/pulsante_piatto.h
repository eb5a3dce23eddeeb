// The flat push buttons ("axButton") of the reduction windows: flat (the program's
// style gives them their frame), never the dialog's default button.
#pragma once

#include <QPushButton>
#include <QString>

inline QPushButton* PulsantePiatto(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    return b;
}
