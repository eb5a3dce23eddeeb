// The look of the program's flat push buttons (the windows' "axButton"): a thin frame,
// a tint while the pointer is over the button, a darker background and the caption
// moved by a pixel while it is pressed, and a dotted frame while it has the focus. The
// application's style draws it, so a window only makes its button flat:
//   b->setFlat(true);
// Colours come from the button's palette: the frame, the tints and the focus frame
// are drawn in the caption's colour (ButtonText) over the background (Button), as a
// window sets them with setPalette or with a style sheet's `color` and
// `background-color`. A style sheet that draws its own border takes the drawing back,
// so the windows give their flat buttons colours and fonts only.
#pragma once

#include <QProxyStyle>

class StilePulsantiPiatti : public QProxyStyle {
    Q_OBJECT
public:
    void drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* p,
                       const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric metrica, const QStyleOption* opzione = nullptr,
                    const QWidget* w = nullptr) const override;
    void polish(QWidget* w) override;
    using QProxyStyle::polish;
};

// Makes StilePulsantiPiatti the application's style, over the platform's own; the
// program's main and the tests' main call it once, before any window is built.
void installaStilePulsantiPiatti();
