// Option buttons and check box drawn in graphical style: a push button that stays
// down while it is selected (ticked). They keep the behaviour of an option button
// (exclusive among the options of one container) and of a check box.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

class PulsanteOpzione : public QRadioButton {
    Q_OBJECT
public:
    explicit PulsanteOpzione(const QString& testo, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

class CasellaGrafica : public QCheckBox {
    Q_OBJECT
public:
    explicit CasellaGrafica(const QString& testo, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};
