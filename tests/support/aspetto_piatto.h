// The look of a flat push button, read off the screen: the button grabbed with its
// window's background at rest, under the pointer, pressed and with the focus, and the
// checks that every flat button of the program passes (a frame, a hover and a pressed
// look of its own, a focus frame).
#pragma once

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

struct AspettiPulsante {
    QImage riposo, sopra, premuto, fuoco;
};

// The button as the window shows it (the window's own background under it).
inline QImage comeMostrato(QPushButton& b)
{
    QWidget* w = b.window();
    return w->grab(QRect(b.mapTo(w, QPoint(0, 0)), b.size())).toImage().convertToFormat(QImage::Format_RGB32);
}

inline AspettiPulsante aspetti(QPushButton& b)
{
    QWidget* w = b.window();
    w->show();
    AspettiPulsante a;
    a.riposo = comeMostrato(b);
    b.setAttribute(Qt::WA_UnderMouse, true);
    a.sopra = comeMostrato(b);
    b.setAttribute(Qt::WA_UnderMouse, false);
    b.setDown(true);
    a.premuto = comeMostrato(b);
    b.setDown(false);
    QApplication::setActiveWindow(w);
    b.setFocus(Qt::TabFocusReason);
    a.fuoco = comeMostrato(b);
    b.clearFocus();
    return a;
}

inline int distanza(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixel of the left edge and the background just inside it, half-way down
// (clear of a centred caption).
inline QRgb bordo(const QImage& im) { return im.pixel(0, im.height() / 2); }
inline QRgb fondo(const QImage& im) { return im.pixel(2, im.height() / 2); }

// A frame around the button, and rest, hover and pressed each with a background of its
// own; the focus shows.
inline void verificaPulsantePiatto(QPushButton& b)
{
    SCOPED_TRACE(b.objectName().toStdString() + " \"" + b.text().toStdString() + "\"");
    ASSERT_TRUE(b.isFlat());
    const AspettiPulsante a = aspetti(b);
    EXPECT_GT(distanza(bordo(a.riposo), fondo(a.riposo)), 60) << "no frame";
    EXPECT_GT(distanza(fondo(a.sopra), fondo(a.riposo)), 15) << "no hover look";
    EXPECT_GT(distanza(fondo(a.premuto), fondo(a.sopra)), 15) << "pressed looks as hovered";
    EXPECT_NE(a.fuoco, a.riposo) << "no focus frame";
}
