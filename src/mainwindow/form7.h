// Form7, "Aggiungi colonna": five boxes for the numbers of one column, appended by hand
// to the conditioned or to the reduced columns. Opened modal by the main window's
// "Aggiungi colonna" button; unloaded after every use, so each opening starts from its
// design state.
#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

class Form7 : public QDialog {
    Q_OBJECT
public:
    Form7();

    std::array<QLineEdit*, 5> Text1{};
    QRadioButton* Option1 = nullptr;  // "Aggiungi alle condizionate"
    QRadioButton* Option2 = nullptr;  // "Aggiungi alle ridotte"
    QPushButton* axButton1 = nullptr;  // "OK"
    QPushButton* axButton2 = nullptr;  // "Annulla"

public slots:
    // "OK": checks the five numbers (each a whole number 1..55, no repeats), appends the
    // column, numbers ascending, to the chosen set, the list and the panels, and closes
    // the window. In a merged system a column added to the conditioned columns also
    // becomes a merged row of its own (panel 3 counts it), so that the system stays
    // merged and plays it. A bad box gets "Bisogna inserire 5 numeri da 1 a 55." and the focus;
    // the window stays open and nothing changes.
    void AggiungiColonna();
    // "Annulla": closes the window.
    void axButton2_Click();
};

// The click of "Aggiungi colonna": Form7 afresh, modal, unloaded when it closes.
// Nothing while a long job's progress window is visible.
void ApriAggiungiColonna();
