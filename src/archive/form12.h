// Form12, "Archivio colonne vincenti": the archive browser. A read-only grid of every
// draw (id, numbers, even, odd, sum), the date of the newest draw, and the archive's
// commands: add a draw by hand (Form25), delete the selected draw, open the delay and
// frequency windows. Shown modally by the main window's "Estrazioni" and toolbar key
// "archivio"; unloaded when it closes.
#pragma once

#include <QDialog>

#include "common/forms.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class ModelloEstrazioni;

class Form12 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    Form12();

    QLabel* Label6 = nullptr;           // "Ultimo aggiornamento" + the newest date
    QLabel* DBGrid1Caption = nullptr;   // the grid's caption
    QTableView* DBGrid1 = nullptr;
    QGroupBox* Frame1 = nullptr;        // "Gestione archivio"
    QGroupBox* Frame2 = nullptr;        // "Statistiche "
    QPushButton* Command3 = nullptr;    // "Aggiungi"
    QPushButton* Command4 = nullptr;    // "Elimina"
    QPushButton* Command1 = nullptr;    // "Ritardi"
    QPushButton* Command2 = nullptr;    // "Frequenze"
    QPushButton* axButton3 = nullptr;   // "Chiudi Finestra"
    ModelloEstrazioni* modello = nullptr;

    // The activation: reads the archive again, selects the last row and shows the
    // newest date in Label6 (the design caption stays with no draws). Runs when the
    // window is shown and after each window it opened returns.
    void Form_Activate();

public slots:
    void Command3_Click();
    // "Elimina" (EliminaEstrazione): asks, then deletes the selected draw; later ids close up.
    void Command4_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void selezionaUltima();
    bool attivato_ = false;
};

// The menu item "Estrazioni" and the toolbar key "archivio": Form12 afresh, modal,
// unloaded when it closes.
void ApriForm12();

