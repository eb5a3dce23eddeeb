// A spin button of the conditions editor: only a pair of arrows beside a text box.
// It holds no value of its own; the editor's handlers step the box's text. The up
// arrow is the child button "su", the down arrow the child button "giu".
#pragma once

#include <QWidget>

class QToolButton;

class FrecceSpin : public QWidget {
    Q_OBJECT
public:
    explicit FrecceSpin(const QString& nome, QWidget* parent = nullptr);

    QToolButton* su() const { return su_; }
    QToolButton* giu() const { return giu_; }

signals:
    void suCliccato();
    void giuCliccato();

private:
    QToolButton* su_;
    QToolButton* giu_;
};
