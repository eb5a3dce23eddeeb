// Whether a control shows a text whole: the room its style leaves for the text
// (inside a button's frame, a box's frame and margins, a combo box's field beside
// its arrow, a label's frame, margin and indent) against the text's width in the control's font.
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
    if (const auto* l = qobject_cast<const QLabel*>(&c)) {
        // A label draws inside its margin, and a framed label without an indent keeps
        // half an "x" from the side its text is aligned to.
        int spazio = l->contentsRect().width() - 2 * l->margin();
        int rientro = l->indent();
        if (rientro < 0 && l->frameWidth() > 0) rientro = l->fontMetrics().horizontalAdvance(u'x') / 2 - l->margin();
        if (rientro > 0) {
            if (l->alignment() & (Qt::AlignLeft | Qt::AlignLeading)) spazio -= rientro;
            if (l->alignment() & (Qt::AlignRight | Qt::AlignTrailing)) spazio -= rientro;
        }
        return spazio;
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
