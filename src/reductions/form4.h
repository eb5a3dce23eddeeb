// Form4 "Impostazione tipo di riduzione": the reduction dialog. The user chooses the
// guarantee (4, 3 or 2 points), metodo 1 to 4, "100%" and a compression level;
// "Avvia" reduces the conditioned columns into the reduced columns under the progress
// window and shows the outcome; "Annulla" and the close box unload it.
//
// The main window opens it modally from "RIDUZIONE" and from the nine presets of its
// menu Riduzione (after its own checks: nothing while Form2 is visible, "Nessuna
// colonna condizionata in memoria." without conditioned columns):
//
//   Form4& f = Forms::get<Form4>();      // loads it in its design state
//   f.ScegliGaranzia(3);                 // a preset: the guarantee option,
//   f.ScegliMetodo(1);                   // "metodo 1",
//   f.ScegliCompressione(LivelloCompressione::Media);   // the level,
//   f.ImpostaCento(false);               // "100%" cleared
//   MostraForm4();                       // shown modally; returns when it is gone
//
// Setting an option or the check box from code (through these functions or on the
// controls themselves) runs the same handling as the user's click: the handlers are
// connected to the controls' `toggled`.
#pragma once

#include <QDialog>

#include "engine/completamento.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4();

    // --- the dialog's public interface (presets of the main window) ------------------
    // Selects the guarantee option of g points: 4 Option2, 3 Option3, 2 Option11.
    void ScegliGaranzia(int g);
    // Selects "metodo 1" to "metodo 4" (Option4 to Option7).
    void ScegliMetodo(int metodo);
    // Selects a compression level: Option8 "Minima", Option9 "Media", Option10
    // "Massima", Option12 "Ultra".
    void ScegliCompressione(LivelloCompressione livello);
    // Ticks or clears Check1 "100%".
    void ImpostaCento(bool cento);

    // The selection as "Avvia" reads it.
    int garanzia() const;  // 4, 3 or 2
    int metodo() const;    // 1 to 4
    LivelloCompressione livello() const;

    // "Avvia" (AvviaRiduzione): runs the chosen reduction and shows its outcome.
    void AvviaRiduzione();
    // The "Ultra" run without the question (preparation, pre-pass, two phases); the
    // caller writes the outcome. "Avvia" calls it for metodo 4 with "Ultra".
    void RiduzioneCompressa2();

    // --- controls (object names as in the layout) --------------------------------------
    QRadioButton* Option1 = nullptr;   // "Garanzia 5 punti" (never shown)
    QRadioButton* Option2 = nullptr;   // "Garanzia 4 punti"
    QRadioButton* Option3 = nullptr;   // "Garanzia 3 punti"
    QRadioButton* Option11 = nullptr;  // "Garanzia 2 punti"
    QGroupBox* Frame1 = nullptr;       // the methods
    QRadioButton* Option4 = nullptr;   // "metodo 1"
    QRadioButton* Option5 = nullptr;   // "metodo 2"
    QRadioButton* Option6 = nullptr;   // "metodo 3"
    QRadioButton* Option7 = nullptr;   // "metodo 4"
    QCheckBox* Check1 = nullptr;       // "100%"
    QGroupBox* Frame2 = nullptr;       // "Compressione"
    QRadioButton* Option8 = nullptr;   // "Minima"
    QRadioButton* Option9 = nullptr;   // "Media"
    QRadioButton* Option10 = nullptr;  // "Massima"
    QRadioButton* Option12 = nullptr;  // "Ultra"
    QPushButton* axButton1 = nullptr;  // "Avvia"
    QPushButton* axButton2 = nullptr;  // "Annulla"

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Option7_Click();
    void Livello_Click(int livello);  // Option8, Option9, Option10: 0, 1, 2
    void Check1_Click();
    // Metodo 1 and 2: their window sizes for "Minima", "Media", "Massima".
    void MetodoConFinestra(int minima, int media, int massima);
};

// Shows Form4 modally (loading it when it is not loaded) and returns when it has been
// unloaded or hidden; an "Avvia" returns after the outcome window has been closed.
int MostraForm4();
