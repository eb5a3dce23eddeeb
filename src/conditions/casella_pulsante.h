// A push-style check box: a check box drawn as a toggle button (sunken while
// ticked). Its background is the palette's Button role and its caption the
// ButtonText role, so the conditions editor can colour ticked number boxes yellow
// and their captions blue or black.
#pragma once

#include <QCheckBox>

class CasellaPulsante : public QCheckBox {
    Q_OBJECT
public:
    explicit CasellaPulsante(const QString& testo, QWidget* parent = nullptr);

    // Sets the background (Button role, every colour group) and the caption
    // colour (ButtonText role of the active and inactive groups).
    void impostaSfondo(const QColor& c);
    void impostaColoreTesto(const QColor& c);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};
