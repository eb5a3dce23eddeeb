// Form14, "IMPOSTAZIONE PRONOSTICO": the forecast generator. The user sets how many
// numbers to forecast (T, 5..55) and a method: delays and frequencies, statistical
// (three sub-modes), random or "COMBINAZIONE MAGICA!!". "Ok" clears the system in
// memory as a new system does (the file name stays), ticks the chosen numbers in the
// main window's number boxes, whose own handling rebuilds the forecast, and closes.
// Loaded afresh at every opening; the archive size it reads at load outlives it.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "common/forms.h"

class CasellaPulsante;
class FrecceSpin;
class PulsanteOpzione;
class QLabel;
class QLineEdit;
class QPushButton;

class Form14 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    Form14();

    QLineEdit* Text1 = nullptr;  // T
    QLineEdit* Text2 = nullptr;  // percentage of delayed numbers
    QLineEdit* Text3 = nullptr;  // percentage of frequent numbers
    QLineEdit* Text4 = nullptr;  // N, draws examined (10..999)
    QLineEdit* Text5 = nullptr;  // U, the last draw examined
    CasellaPulsante* Check1 = nullptr;  // "CASUALE"
    CasellaPulsante* Check2 = nullptr;  // "PRONOSTICO STATISTICO"
    CasellaPulsante* Check3 = nullptr;  // "PRONOSTICO SU RIT E FREQ"
    CasellaPulsante* Check4 = nullptr;  // "COMBINAZIONE MAGICA!!"
    std::array<PulsanteOpzione*, 3> Option1{};  // "posizioni ritardo", "omogeneo", "rit/freq"
    FrecceSpin* UpDown1 = nullptr;
    FrecceSpin* UpDown2 = nullptr;
    FrecceSpin* UpDown3 = nullptr;
    QPushButton* Command1 = nullptr;   // opens the backtest window
    QPushButton* axButton1 = nullptr;  // "Ok"
    QPushButton* axButton2 = nullptr;  // "Annulla"

    // The archive's number of draws, taken as the id of the latest draw; set by every
    // load, kept while the window is closed (0 before the first load).
    static inline int32_t UltimaEstrazioneArchivio = 0;

public slots:
    // "Ok": clears the system in memory and the main window, chooses the numbers by the
    // ticked method and reports "Pronostico impostato con successo.", then unloads the
    // window. A failure shows the archive error message and leaves the window open; with
    // no method ticked it asks for one and changes nothing.
    void ImpostaPronostico();
    // The statistical forecast with the window's T, N, U and modes, ticking its picks in
    // the main window; a shortfall is reported by its own message.
    void GeneraPronostico();

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Text4_LostFocus();
    void Text5_LostFocus();
    // Method 1: false when the delay ranking or the presences cannot be made (the
    // archive message was shown).
    bool PronosticoRitardiFrequenze(int T, int nRit, int nFreq);
    void PronosticoCasuale(int T);
};

// "Crea pronostico" and "Imposta un pronostico": Form14 afresh, modal, unloaded when
// it closes.
void ApriForm14();
