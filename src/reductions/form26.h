// Form26 "Riduzione Ortogonale": the orthogonal-reduction dialog. The user picks the
// guarantee ("Garanzia 2" to "Garanzia 4"), the method ("Veloce" or "Accurata") and,
// with "Veloce" only, "Non al 100%"; "OK" reduces the conditioned columns under the
// progress window and shows the outcome; "Annulla" unloads it.
//
// The main window opens it modally from "Riduzione ortogonale" when conditioned
// columns exist:
//
//   MostraForm26();   // returns when the dialog is gone
//
// While the engine runs the dialog is hidden, not unloaded; when the user declines the
// long "Accurata" run it comes back with the choices as they were, still modal
// (ui::mostraModale shows it again).
#pragma once

#include "reductions/dialogo_scaricabile.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Form26 : public DialogoScaricabile<Form26> {
    Q_OBJECT
public:
    // Above this many conditioned columns "Accurata" asks before it starts.
    static constexpr int32_t SogliaDomandaAccurata = 300000;

    Form26();

    // The reduction type text for item i (0..2) and "Non al 100%": "N-" + (3 - i) +
    // " ortogonale (" + (i + 2) + " punti)" + ", non al 100%" or ", al 100%".
    static std::string TestoTipoRiduzione(int i, bool nonAl100);

    // "OK" (AvviaRiduzioneOrtogonale): the run and its outcome.
    void AvviaRiduzioneOrtogonale();

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;         // "Garanzia 2", "Garanzia 3", "Garanzia 4"
    QRadioButton* Option1_0 = nullptr;   // "Veloce"
    QRadioButton* Option1_1 = nullptr;   // "Accurata"
    QCheckBox* Check1 = nullptr;         // "Non al 100%"
    QPushButton* axButton1 = nullptr;    // "OK"
    QPushButton* axButton2 = nullptr;    // "Annulla"

private:
    // Option1 click: "Accurata" selected clears and disables "Non al 100%"; otherwise
    // the box is enabled, its value unchanged.
    void Option1_Click(int indice);
};

// Shows Form26 modally (loading it afresh when it is not loaded).
int MostraForm26();
