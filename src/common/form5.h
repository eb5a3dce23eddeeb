// Form5: the outcome window "Esito dell'elaborazione", shown modally after a job with
// the integral, conditioned and reduced counts and two ratios. The caller writes every
// label; until then each keeps its design text. "OK" unloads it.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class Form5 : public QDialog {
    Q_OBJECT
public:
    Form5();

    QLabel* label1 = nullptr;           // "Colonne integrali:"
    QLabel* lblIntegrali = nullptr;
    QLabel* Label2 = nullptr;           // "Colonne condizionate:"
    QLabel* lblCondizionate = nullptr;
    QLabel* Label5 = nullptr;           // "Colonne ridotte:" (merging: "Colonne accorpate:")
    QLabel* lblRidotte = nullptr;
    QGroupBox* Frame1 = nullptr;        // "Condizionate/Integrali"
    QLabel* lblPerCondizionate = nullptr;
    QGroupBox* Frame2 = nullptr;        // "Ridotte/Condizionate"
    QLabel* lblPercRidotte = nullptr;
    QPushButton* axButton1 = nullptr;   // "OK"

    // "OK": unloads the window.
    void axButton1_Click();

protected:
    void reject() override;
};
