// Controls placed at a fixed rectangle of their window, named as the window's code and
// the tests find them:
//   controlli::etichetta("Quote libere:", "Label4", twRect(960, 1080, 1335, 255), Frame2);
//   controlli::pulsante("Chiudi finestra", "axButton5", twRect(...), this, true);   // flat
//   controlli::etichettaImporto(lblTotale);   // room for the widest money amount
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "common/testo.h"

namespace controlli {

inline QLabel* etichetta(const QString& testo, const char* nome, QRect r, QWidget* genitore)
{
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(r);
    return l;
}

// A push button that is never the dialog's default button; `piatto` for the flat
// buttons ("axButton").
inline QPushButton* pulsante(const QString& testo, const char* nome, QRect r, QWidget* genitore, bool piatto = false)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFlat(piatto);
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

// The width a label needs to show `testo` whole in its own font (its style sheet's
// included), with its frame, margin and indent: its size hint for that text.
inline int larghezzaPer(QLabel* l, const QString& testo)
{
    l->ensurePolished();
    const QString prima = l->text();
    l->setText(testo);
    const int larghezza = l->sizeHint().width();
    l->setText(prima);
    return larghezza;
}

// A label that shows money amounts (testoImporto, after `prefisso`): never narrower
// than the widest of them.
inline void etichettaImporto(QLabel* l, const QString& prefisso = {})
{
    l->setMinimumWidth(larghezzaPer(l, prefisso + testoImportoPiuLargo()));
}

}  // namespace controlli
