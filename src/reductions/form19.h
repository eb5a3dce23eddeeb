// Form19 "Sviluppo ridotto": the reduced-development dialog. The user picks the
// guarantee ("Garanzia 2", "Garanzia 3", "Garanzia 4") and "Non al 100%"; "OK" packs
// every t-number combination of the forecast (t = index + 2, one less when "Non al
// 100%" is ticked) into five-number reduced columns and makes the conditioned columns
// the whole integral development, under the progress window; "Annulla" unloads it.
//
// The main window opens it modally from "Sviluppo ridotto" once it has refused a
// forecast of fewer than five numbers and switched any active condition off:
//
//   MostraForm19();   // returns when the dialog is gone (after the outcome window)
#pragma once

#include "reductions/dialogo_scaricabile.h"

#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

class Form19 : public DialogoScaricabile<Form19> {
    Q_OBJECT
public:
    Form19();

    // The reduction type text for item i (0..2) of Combo1 and "Non al 100%":
    // "N-" + (3 - i) + " (" + (i + 2) + " punti)" + ", non al 100%" or ", al 100%".
    static std::string TestoTipoRiduzione(int i, bool nonAl100);
    // The combination size t = i + 2 - k of the current choice (k = 1 when ticked).
    int dimensione() const;

    // "OK" (AvviaSviluppoRidotto): the run and its outcome.
    void AvviaSviluppoRidotto();

    QComboBox* Combo1 = nullptr;       // "Garanzia 2", "Garanzia 3", "Garanzia 4"
    QCheckBox* Check1 = nullptr;       // "Non al 100%"
    QPushButton* axButton1 = nullptr;  // "OK"
    QPushButton* axButton2 = nullptr;  // "Annulla"
};

// Shows Form19 modally (loading it afresh when it is not loaded); returns when it has
// been unloaded.
int MostraForm19();
