// Form22 "Scelta di stampa": the print choice between the listing ("TABULATO", Form21)
// and the betting slips ("SCHEDINE", Form20). "Avvia" closes the choice, lets the
// event loop run once, then opens the chosen window modally; "Annulla" and the close
// box close it and open nothing. The window unloads when it closes: every opening
// shows "TABULATO" selected.
//
//   MostraForm22();     // modal; returns when the choice (and the window it opened) is gone
#pragma once

#include <QDialog>

#include <functional>

class PulsanteOpzione;
class QPushButton;

class Form22 : public QDialog {
    Q_OBJECT
public:
    Form22();

    PulsanteOpzione* Option1 = nullptr;  // "TABULATO"
    PulsanteOpzione* Option2 = nullptr;  // "SCHEDINE"
    QPushButton* axButton1 = nullptr;    // "Avvia"
    QPushButton* axButton2 = nullptr;    // "Annulla"

    void Avvia();

public slots:
    void reject() override;
};

int MostraForm22();
