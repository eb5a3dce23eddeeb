// Whether a control shows a text whole: the room its style leaves for the text
// (inside a button's frame, a box's frame and margins, a combo box's field beside
// its arrow, a label's frame, margin and indent) against the text's width in the control's font;
// and where a word-wrapped label, a message box's text, breaks its lines.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStringList>
#include <QTextLayout>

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

// The lines in which a label shows its plain text in its font with `larghezza` pixels
// for the text: its paragraphs, each broken, when the label wraps, where the words
// fit, as the label lays it out.
inline QStringList righeMostrate(const QLabel& l, int larghezza)
{
    QStringList righe;
    for (const QString& paragrafo : l.text().split(u'\n')) {
        QTextLayout impaginazione(paragrafo, l.font());
        QTextOption opzione;
        opzione.setWrapMode(l.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        impaginazione.setTextOption(opzione);
        impaginazione.beginLayout();
        for (QTextLine riga = impaginazione.createLine(); riga.isValid(); riga = impaginazione.createLine()) {
            riga.setLineWidth(larghezza);
            righe << paragrafo.mid(riga.textStart(), riga.textLength());
        }
        impaginazione.endLayout();
    }
    return righe;
}

// The text of a message box (its label), or nullptr.
inline const QLabel* etichettaDelMessaggio(const QWidget& box)
{
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// Whether a label parts an amount from its "€" at a line's end, at its present width
// or at any narrower one down to half of it (a box is as wide as its screen and font
// make it): empty when it never does, else the first such width and its lines, the
// "€" at the start of one.
inline QString euroACapo(const QLabel& l)
{
    const int larghezza = spazioPerIlTesto(l);
    for (int w = larghezza; w >= larghezza / 2; --w) {
        const QStringList righe = righeMostrate(l, w);
        for (const QString& riga : righe) {
            if (riga.startsWith(u'€')) return QStringLiteral("%1 px: ").arg(w) + righe.join(u'|');
        }
    }
    return QString();
}
