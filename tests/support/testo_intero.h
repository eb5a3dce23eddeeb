// Whether a control shows a text whole: the room its style leaves for the text
// (inside a button's frame, a box's frame and margins, a combo box's field beside
// its arrow) against the text's width in the control's font.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

inline int spazioPerIlTesto(const QWidget& c)
{
    QStyle* s = c.style();
    if (const auto* b = qobject_cast<const QPushButton*>(&c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        if (b->isFlat()) o.features |= QStyleOptionButton::Flat;
        return s->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(&c)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = s->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e);
        // A line edit keeps 2 pixels on each side of its text.
        return s->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - 4;
    }
    if (const auto* k = qobject_cast<const QComboBox*>(&c)) {
        QStyleOptionComboBox o;
        o.initFrom(k);
        o.editable = k->isEditable();
        o.frame = k->hasFrame();
        // The field's text keeps a pixel from each of its ends.
        return s->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, k).width() - 2;
    }
    return c.contentsRect().width();
}

// The text's width in the control's font against that room.
inline void verificaTestoIntero(const QWidget& c, const QString& testo)
{
    EXPECT_LE(c.fontMetrics().horizontalAdvance(testo), spazioPerIlTesto(c))
        << c.objectName().toStdString() << ": \"" << testo.toStdString() << "\" is cut";
}

// Side by side from left to right, none reaching the next.
inline void verificaInFila(std::initializer_list<const QWidget*> fila)
{
    const QWidget* prima = nullptr;
    for (const QWidget* c : fila) {
        if (prima) {
            EXPECT_GT(c->x(), prima->geometry().right())
                << c->objectName().toStdString() << " overlaps " << prima->objectName().toStdString();
        }
        prima = c;
    }
}
