// The flat push buttons ("axButton") of the reduction windows: flat, with a thin frame
// so that they do not read as plain labels, never the dialog's default button.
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
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(dark); border-radius: 3px;"
                                    " padding: 5px 14px; }"
                                    "QPushButton:hover { background: palette(midlight); }"
                                    "QPushButton:pressed { background: palette(mid); }"));
    return b;
}
