/*
 * Stacks two small arrow buttons in one fixed-size widget and forwards their clicks as its own
 * signals.
 */
#include "conditions/frecce_spin.h"

#include <QToolButton>
#include <QVBoxLayout>

FrecceSpin::FrecceSpin(const QString& nome, QWidget* parent) : QWidget(parent)
{
    setObjectName(nome);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    su_ = new QToolButton(this);
    su_->setObjectName("su");
    su_->setArrowType(Qt::UpArrow);
    giu_ = new QToolButton(this);
    giu_->setObjectName("giu");
    giu_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {su_, giu_}) {
        b->setFixedSize(18, 12);
        // Clicking an arrow leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats clicked, so one press can emit several signals.
        b->setAutoRepeat(true);
        l->addWidget(b);
    }
    connect(su_, &QToolButton::clicked, this, &FrecceSpin::suCliccato);
    connect(giu_, &QToolButton::clicked, this, &FrecceSpin::giuCliccato);
    // Two 12-pixel buttons, without margins or spacing, fill exactly 24.
    setFixedSize(18, 24);
}
