// Form10, "Errori commessi dal sistema": the winning column typed in the spoglio
// window checked against the active conditions. The frame "Pronostico" holds the
// forecast line, the frame "Condizioni errate" one line per broken condition. The
// check runs when the window is loaded, before it is shown; "Chiudi Finestra" and the
// close box unload it, so every opening checks afresh.
//
//   MostraErroriSistema({t0, t1, t2, t3, t4});   // the spoglio window's "Errori"
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "common/forms.h"

class QGroupBox;
class QListWidget;
class QPushButton;

class Form10 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    Form10();

    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* axButton1 = nullptr;  // "Chiudi Finestra"

    // The load's check of the winning column (numbers in box order): the Rit/Frq
    // boxes are the conditions editor's when it is loaded, its first texts otherwise
    // (the editor is never loaded from here: a fresh load would clear the conditions).
    void Controlla(const std::array<int16_t, 5>& numeri);

protected:
    void reject() override;
};

// The spoglio window's "Errori": the five box texts as whole numbers (an empty box is
// 0), an earlier Form10 unloaded, a fresh one loaded with the check, shown modally.
void MostraErroriSistema(const std::array<QString, 5>& testi);
