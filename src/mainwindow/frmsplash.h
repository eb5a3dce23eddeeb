// frmSplash: the splash window shown while the program starts, with the program's
// picture and its version in Label1.
#pragma once

#include <QDialog>

class QLabel;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    frmSplash();

    QLabel* Label1 = nullptr;  // the version
};
