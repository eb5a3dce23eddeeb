// Option buttons and check box drawn in graphical style: a push button that stays
// down while it is selected (ticked). They keep the behaviour of an option button
// and of a check box.
//
// Every set of options of a window is made one group with gruppoOpzioni:
//   gruppoOpzioni(this, {Option2, Option3, Option11});
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include <initializer_list>

class QAbstractButton;
class QButtonGroup;

// Makes `opzioni` an exclusive group of their own, owned by `proprietario`: selecting
// one clears the others, and a click on the selected one (a double click too) leaves it
// selected. Without it an option looks for its partners among every option below its
// parent, those of the frames inside it included, and a second click could clear it
// while an option of another set is selected. Tab stops at the selected option, as
// tabSullaScelta keeps it.
QButtonGroup* gruppoOpzioni(QObject* proprietario, std::initializer_list<QAbstractButton*> opzioni);

// Tab reaches the group at its selected option only; the arrow keys move the choice
// within the group. Kept as the selection changes.
void tabSullaScelta(QButtonGroup* gruppo);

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
