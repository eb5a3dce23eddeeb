// frmStatistiche, "Statistiche successo pronostici": the backtest of the forecast
// methods, opened modally by Form14's "Visualizza le statistiche per le tipologie di
// pronostico". The user picks a method, T, K, the draws to replay and the method's own
// inputs; "Avvia calcolo" runs the replay (yielding twice a step), listing every win in
// List1 and ending with the summary in lblrisultato. "Stop", "Chiudi" and the close box
// end a run after its current step. The forecast and the main window are never touched.
#pragma once

#include <QDialog>

#include <cstdint>

#include "common/forms.h"
#include "predictions/backtest.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class frmStatistiche : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    frmStatistiche();

    QComboBox* Combo1 = nullptr;
    QLineEdit* txtNumeri = nullptr;  // T
    QLineEdit* txtPunti = nullptr;   // K
    QLineEdit* Text5 = nullptr;      // P, the draws replayed
    QFrame* Frame1 = nullptr;
    QLineEdit* Text4 = nullptr;      // draws examined by the statistical methods
    QFrame* Frame2 = nullptr;
    QLineEdit* Text2 = nullptr;      // percentage of delayed numbers
    QLineEdit* Text3 = nullptr;      // percentage of frequent numbers
    QPushButton* axButton2 = nullptr;  // "Avvia calcolo" / "Stop"
    QListWidget* List1 = nullptr;
    QProgressBar* ARProgressBar1 = nullptr;
    QLabel* lblrisultato = nullptr;
    QPushButton* axButton1 = nullptr;  // "Chiudi"

    // Both outlive a closing of the window.
    static inline int32_t UltimaEstrazioneArchivio = 0;
    static inline bool InterrompiCalcolo = false;

    // The four backtests, one whole run each.
    void GeneraPronosticoStatistico() { esegui(backtest::Metodo::StatisticoMedie); }
    void GeneraPronosticoStatisticoPosizioni() { esegui(backtest::Metodo::StatisticoPosizioni); }
    void ElaboraPronosticoFreqRit() { esegui(backtest::Metodo::FreqRit); }
    void ElaboraPronosticoCasuale() { esegui(backtest::Metodo::Casuale); }

    bool inEsecuzione() const { return inEsecuzione_; }

public slots:
    void AvviaCalcolo();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void esegui(backtest::Metodo m);
    void chiudi();
    bool inEsecuzione_ = false;
    bool daScaricare_ = false;
};

// Form14's button: frmStatistiche afresh, modal, unloaded when it closes.
void ApriStatistiche();
