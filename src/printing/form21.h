// Form21 "Stampa tabulato": the listing's options and its start. "Avvia la stampa"
// (GeneraTabulato) records the listing in the print preview (header block, then the
// conditions, the win table and the slips as chosen), shows it, and closes the window
// once the preview has been closed; without a printer it says so and stays open.
// "Chiudi finestra" and the close box unload the window, so every opening starts from
// the defaults: all four options ticked, "Stampa prospetto vincite" cleared and
// disabled while no win percentages are computed for the system in memory.
//
//   MostraForm21();     // modal; returns when the window is gone
#pragma once

#include <QDialog>

#include "common/forms.h"

class DisegnoAnteprima;
class QCheckBox;
class QGroupBox;
class QPushButton;

class Form21 : public QDialog {
    Q_OBJECT
public:
    Form21();

    // The listing on frmPrintView's preview; `su` draws it on another preview (the
    // tests' call-logging stand-in) in its place.
    void GeneraTabulato(DisegnoAnteprima* su = nullptr);

    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;  // "Stampa pronostico"
    QCheckBox* Check2 = nullptr;  // "Stampa condizioni"
    QCheckBox* Check3 = nullptr;  // "Stampa colonne"
    QCheckBox* Check4 = nullptr;  // "Stampa prospetto vincite"
    QPushButton* axButton1 = nullptr;  // "Avvia la stampa"
    QPushButton* axButton2 = nullptr;  // "Chiudi finestra"

public slots:
    void reject() override;
};

// Shows Form21 modally (the main window's "Stampa su Tabulato", Form22's "TABULATO").
int MostraForm21();
