// Form9 "Percentuali di vincita del sistema": how well the reduced columns cover the
// possible draws. The left frame takes every conditioned column as a draw (least and
// greatest winning columns and percentage of draws won per category, and the minimum
// guarantee); the right frame takes every 4-, 3- and 2-number subset of the forecast.
//
// Loading it is the computation: the constructor runs CalcolaPercentualiVincita under
// the progress window Form2 (whose stop button ends it) and fills the labels finished.
// A complete run sets PercentualiCalcolate. "CHIUDI" only hides the window, which keeps
// its results: the next opening shows them without computing. The close box, or any
// other unload, clears PercentualiCalcolate and discards them.
//
// The main window opens it through ApriForm9() after its own guards (conditioned and
// reduced columns in memory).
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/forms.h"
#include "common/servizi.h"
#include "engine/percentuali.h"

class QGroupBox;
class QLabel;
class QPushButton;

class Form9 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    Form9();
    void Unload() override;

    // C(N, n) for n = 2..6, N the forecast's size; 0 for any other n.
    int32_t CalcolaCombinazioniMassime(int n) const;

    // "CHIUDI": hides the window; it stays loaded with its results.
    void axButton1_Click();

    // How the load's computation ended.
    const Risultato& esitoCalcolo() const { return esito_; }
    // The captions the listing prints (lblPuntiMin/Max/Perc 1..4, lblGaranzia).
    servizi::EtichettePercentuali etichette() const;

    // --- controls (object names: Frame1_7 for Frame1(7), lblPerc_7 for lblPerc(7)) ------
    QGroupBox* Frame2 = nullptr;  // "Con 5 punti in pronostico"
    QGroupBox* Frame3 = nullptr;  // "Con minimo punti in pronostico"
    std::array<QGroupBox*, 10> Frame1{};      // 1..4 left, 7..9 right
    std::array<QLabel*, 10> lblPuntiMin{};    // 1..7
    std::array<QLabel*, 10> lblPuntiMax{};    // 1..4, 7..9
    std::array<QLabel*, 10> lblPerc{};        // 1..4, 7..9
    std::vector<QLabel*> Label2;              // "Da", "a", "al", "%" of each line
    QLabel* lblGaranzia = nullptr;
    QPushButton* axButton1 = nullptr;  // "CHIUDI"

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void creaControlli();
    void calcola();

    Risultato esito_;
};

// The computation the window runs (tests put one with a memory cap or a stop here).
std::function<ValoriPercentuali(Sistema&, Progresso&)>& motorePercentuali();

// The opener of the main window's "Percentuali di vincita": loads the window (which
// computes) unless it is loaded and shows it modally. When the computation could not
// have its memory the window is unloaded and "Memoria esaurita." is shown.
void ApriForm9();

// The listing's view of the results: the captions while Form9 is loaded and
// PercentualiCalcolate is set, else nullopt.
std::optional<servizi::EtichettePercentuali> EtichetteForm9();
