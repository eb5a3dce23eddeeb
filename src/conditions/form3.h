// Form3, "Impostazione delle condizioni": the conditions editor. Fifteen pages of
// the tab control SSTab1, one per condition kind, hold the user's settings in
// their controls; "Accetta" (CliccaAccetta) commits them into the condition tables
// of the system in memory. The window is loaded once through the window registry
// (Forms::get<Form3>()) and afterwards only hidden and shown modally; other
// windows read and write its controls directly, by the public members below or
// by objectName (`chkAttivo_0` for chkAttivo(0)).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cstdint>

#include "conditions/frecce_spin.h"

class QButtonGroup;

class Form3 : public QDialog {
    Q_OBJECT

public:
    // The load of the window, over the main window: design values, combo indexes, the
    // engine's reset of the editor's tables and flags, the condition menu marks.
    Form3();
    ~Form3() override;

    // Runs "Accetta": commits the controls into the condition tables and hides the
    // window. Returns false when the commit was refused (a Rit/Frq box that is not
    // a number while Rit/Frq is active): then nothing was written and the window
    // stays as it is.
    bool CliccaAccetta();

    // Frequencies over the latest n draws into RitardiFrequenze(., 2),
    // ClassificaNumeri and ConteggiNumeri; writes the number of draws into Text1.
    // Shows the "ERRORE" message when n is outside 0..draws.
    void ElaboraFrequenzeUltime(int16_t n);

    // The window side of ImpostaCondizioniPronostico on this window.
    void ImpostaPronostico();

    // The position whose grid Check18/Check20 show (1..5).
    int posizioneMostrata() const { return posizione_; }

    // --- controls, with the names of the conditions editor --------------------------
    QTabWidget* SSTab1 = nullptr;
    std::array<QCheckBox*, 15> chkAttivo{};
    std::array<QLabel*, 15> Label1{};
    QPushButton* axButton1 = nullptr;  // "Accetta"
    QPushButton* axButton2 = nullptr;  // "Resetta"
    QPushButton* axButton3 = nullptr;  // "Suggerisci"

    // kind 1
    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    // kind 2
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    // kind 3
    std::array<QCheckBox*, 6> Check1{};
    QComboBox* Combo5 = nullptr;
    // kind 4
    std::array<QCheckBox*, 55> chkNumeriCF{};
    std::array<QCheckBox*, 6> chkPuntiCF{};
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;  // -> aggiungi ->
    QPushButton* Command2 = nullptr;  // -> modifica <-
    QPushButton* Command3 = nullptr;  // elimina <-
    QPushButton* Command4 = nullptr;  // resetta <-*
    QPushButton* Command5 = nullptr;  // azzera
    // kind 5
    QLineEdit* txtSezioneDa = nullptr;
    QLineEdit* txtSezioneA = nullptr;
    QLineEdit* txtSezioneMin = nullptr;
    QLineEdit* txtSezioneMax = nullptr;
    QLineEdit* txtSezioneCMin = nullptr;
    QLineEdit* txtSezioneCMax = nullptr;
    FrecceSpin* UpDown1 = nullptr;
    FrecceSpin* UpDown2 = nullptr;
    FrecceSpin* UpDown3 = nullptr;
    FrecceSpin* UpDown4 = nullptr;
    FrecceSpin* UpDown5 = nullptr;
    FrecceSpin* UpDown6 = nullptr;
    QListWidget* List3 = nullptr;
    QPushButton* Command10 = nullptr;  // -> aggiungi ->
    QPushButton* Command9 = nullptr;   // -> modifica <-
    QPushButton* Command8 = nullptr;   // elimina <-
    QPushButton* Command7 = nullptr;   // resetta <-*
    QPushButton* Command6 = nullptr;   // azzera
    // kind 6
    std::array<QLineEdit*, 2> txtSomma{};
    std::array<FrecceSpin*, 2> UpDown7{};
    // kind 7
    QLineEdit* txtPariMin = nullptr;
    QLineEdit* txtPariMax = nullptr;
    QLineEdit* txtPariCons = nullptr;
    QLineEdit* txtDispariMin = nullptr;
    QLineEdit* txtDispariMax = nullptr;
    QLineEdit* txtDispariCons = nullptr;
    FrecceSpin* UpDownPariMin = nullptr;
    FrecceSpin* UpDownPariMax = nullptr;
    FrecceSpin* UpDownPariCons = nullptr;
    FrecceSpin* UpDownDisPariMin = nullptr;
    FrecceSpin* UpDownDispariMax = nullptr;
    FrecceSpin* UpDownDispariCons = nullptr;
    // kind 8
    QLineEdit* txtDistanzaMin = nullptr;
    QLineEdit* txtDistanzaMax = nullptr;
    FrecceSpin* UpDown8 = nullptr;
    FrecceSpin* UpDown9 = nullptr;
    QComboBox* Combo6 = nullptr;
    // kind 9
    std::array<QCheckBox*, 4> chkGruppiPari{};
    std::array<QCheckBox*, 7> chkGruppiDispari{};
    // kind 10
    std::array<QCheckBox*, 6> chkInterruzioniPD{};
    QComboBox* Combo7 = nullptr;
    // kind 11
    std::array<QCheckBox*, 55> Check18{};
    QLineEdit* txtPosizioni = nullptr;
    FrecceSpin* UpDown10 = nullptr;
    QCheckBox* Check20 = nullptr;
    // kind 12
    std::array<QPushButton*, 3> Command11{};
    QComboBox* Combo8 = nullptr;
    std::array<QCheckBox*, 6> Check2{};
    QListWidget* List4 = nullptr;
    QPushButton* Command15 = nullptr;  // -> aggiungi ->
    QPushButton* Command14 = nullptr;  // -> modifica <-
    QPushButton* Command13 = nullptr;  // elimina <-
    QPushButton* Command12 = nullptr;  // resetta <-*
    QPushButton* Command16 = nullptr;  // azzera
    // kind 13
    QLineEdit* txtNcolonne = nullptr;
    FrecceSpin* UpDown11 = nullptr;
    QComboBox* Combo10 = nullptr;
    // kind 14
    QComboBox* Combo9 = nullptr;
    // kind 15
    QLineEdit* txtRitardoMin = nullptr;
    QLineEdit* txtRitardoMax = nullptr;
    QLineEdit* txtUltimeEstrazioni = nullptr;
    QLineEdit* txtFrequenzaMin = nullptr;
    QLineEdit* txtFrequenzaMax = nullptr;
    FrecceSpin* UpDown12 = nullptr;
    FrecceSpin* UpDown13 = nullptr;
    FrecceSpin* UpDown14 = nullptr;
    FrecceSpin* UpDown15 = nullptr;
    FrecceSpin* UpDown16 = nullptr;

public slots:
    // --- window and check boxes ---------------------------------------------------------
    void Form_Activate();
    void Check18_Click(int index);
    void chkNumeriCF_Click(int index);
    void Check1_Click(int index);
    void Check2_Click(int index);
    void chkInterruzioniPD_Click(int index);
    void chkPuntiCF_Click(int index);
    void chkAttivo_Click(int index);
    void Check20_Click();
    void Combo1_Click();
    void Combo2_Click();
    void List1_Click();
    void axButton1_Click();  // Accetta
    void axButton2_Click();  // Resetta
    void axButton3_Click();  // Suggerisci

    // --- list editors -------------------------------------------------------------------
    void Command1_Click();   // filter columns: add
    void Command2_Click();   // modify
    void Command3_Click();   // delete
    void Command4_Click();   // reset
    void Command5_Click();   // clear
    void Command10_Click();  // sections: add
    void Command9_Click();   // modify
    void Command8_Click();   // delete
    void Command7_Click();   // reset
    void Command6_Click();   // clear
    void Command15_Click();  // parity sequences: add
    void Command14_Click();  // modify
    void Command13_Click();  // delete
    void Command12_Click();  // reset
    void Command16_Click();  // clear
    void Command11_Click(int index);  // sign buttons

    // --- bounds applied when a box loses the focus --------------------------------------------
    void txtSomma_LostFocus(int index);
    void txtPariMin_LostFocus();
    void txtPariMax_LostFocus();
    void txtPariCons_LostFocus();
    void txtDispariMin_LostFocus();
    void txtDispariMax_LostFocus();
    void txtDispariCons_LostFocus();
    void txtDistanzaMin_LostFocus();
    void txtDistanzaMax_LostFocus();
    void txtSezioneDa_LostFocus();
    void txtSezioneA_LostFocus();
    void txtSezioneMin_LostFocus();
    void txtSezioneMax_LostFocus();
    void txtSezioneCMin_LostFocus();
    void txtSezioneCMax_LostFocus();
    void txtNcolonne_LostFocus();
    void txtPosizioni_LostFocus();

    // --- position selector --------------------------------------------------------------
    void txtPosizioni_Change();
    void UpDown10_DownClick();
    void UpDown10_UpClick();

    // --- spin buttons -------------------------------------------------------------------
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    void UpDown3_DownClick();
    void UpDown3_UpClick();
    void UpDown4_DownClick();
    void UpDown4_UpClick();
    void UpDown5_DownClick();
    void UpDown5_UpClick();
    void UpDown6_DownClick();
    void UpDown6_UpClick();
    void UpDown7_DownClick(int index);
    void UpDown7_UpClick(int index);
    void UpDown8_DownClick();
    void UpDown8_UpClick();
    void UpDown9_DownClick();
    void UpDown9_UpClick();
    void UpDown11_DownClick();
    void UpDown11_UpClick();
    void UpDown12_DownClick();
    void UpDown12_UpClick();
    void UpDown13_DownClick();
    void UpDown13_UpClick();
    void UpDown14_DownClick();
    void UpDown14_UpClick();
    void UpDown15_DownClick();
    void UpDown15_UpClick();
    void UpDown16_DownClick();
    void UpDown16_UpClick();
    void UpDownPariMin_DownClick();
    void UpDownPariMin_UpClick();
    void UpDownPariMax_DownClick();
    void UpDownPariMax_UpClick();
    void UpDownPariCons_DownClick();
    void UpDownPariCons_UpClick();
    void UpDownDisPariMin_DownClick();
    void UpDownDisPariMin_UpClick();
    void UpDownDispariMax_DownClick();
    void UpDownDispariMax_UpClick();
    void UpDownDispariCons_DownClick();
    void UpDownDispariCons_UpClick();

public:
    // Esc does nothing: only the three buttons lead out of the window.
    void reject() override {}

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    QWidget* paginaNumeriFissi();
    QWidget* paginaConsecutivita();
    QWidget* paginaInterruzioni();
    QWidget* paginaColonneFiltro();
    QWidget* paginaSezioni();
    QWidget* paginaSomma();
    QWidget* paginaPariDispari();
    QWidget* paginaDistanza();
    QWidget* paginaGruppi();
    QWidget* paginaInterruzioniPD();
    QWidget* paginaPresenzeEMassimo(std::array<QCheckBox*, 6>& caselle, const char* nomeCaselle,
                                    QComboBox*& casella, const char* nomeCombo, const QString& didascalia);
    QWidget* paginaPosizioni();
    QWidget* paginaSequelePD();
    QWidget* paginaPuntiColonne();
    QWidget* paginaRitFrq();
    QWidget* paginaRecupero();
    QWidget* pagina(int tab, int kind, int label, QWidget* contenuto);
    void collega();

    // The load: design values of every control, then the load's own steps.
    void valoriProgetto();
    void carica();

    bool sequelaAccettabile();
    void spostaFuoco();
    void coloraCasella(QCheckBox* c);
    void mostraGrigliaPosizione(int p);
    void memorizzaGrigliaPosizione(int p);

    // Typing rules: digits and Backspace only; "." becomes ","; "1".."5" only.
    enum class Filtro { Nessuno, Cifre, Decimali, Posizione };
    Filtro filtroDi(QObject* o) const;
    void perdeFuoco(QObject* o);

    // Spin steps on a box holding a leading-number value.
    void spinGiu(QLineEdit* box, int passo, int minimo);
    void spinSu(QLineEdit* box, int passo, int massimo);
    // Spin steps on a Rit/Frq box (a decimal number with a comma).
    void spinDecimaleGiu(QLineEdit* box, double minimo, const QString& seNonNumero);
    void spinDecimaleSu(QLineEdit* box, double massimo, bool conMassimo, const QString& seNonNumero);

    bool inList1Click_ = false;
    int posizione_ = 1;

    QButtonGroup* schede_ = nullptr;
};

// Puts the forecast-dependent defaults into the conditions editor, loading it
// first when it is not loaded: the two sum boxes get the sums of the five smallest
// and of the five largest forecast numbers, List1 is refilled with the forecast and
// CondNumeriFissi is emptied.
void ImpostaCondizioniPronostico();
