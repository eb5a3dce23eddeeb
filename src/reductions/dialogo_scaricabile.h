// The base of the reduction windows that live from their opening to their closing:
// the close box and Esc unload the window T from the registry (the next opening
// loads it afresh, in its design state).
#pragma once

#include <QCloseEvent>
#include <QDialog>

#include "common/forms.h"

template <class T>
class DialogoScaricabile : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->accept();
        Forms::unload<T>();
    }
    void reject() override { Forms::unload<T>(); }
};
