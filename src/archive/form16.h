// Form16, "Parametri delle colonne in archivio": the ranges that the drawn columns of
// the stretch EstrazioneIniziale..EstrazioneFinale took for the condition kinds of the
// conditions editor, on ten display-only pages. Its load computes everything; "Imposta
// questi parametri" (ImpostaParametri) writes the ranges into the conditions editor and
// shows it for review. Shown modally by "Visualizza parametri" of the frequency and
// delay windows, "Elabora condizioni" and the editor's "Suggerisci"; a fresh window at
// each opening, unloaded when it closes.
#pragma once

#include <QDialog>

#include <array>

#include "archive/parametri_archivio.h"
#include "common/forms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTabWidget;
class FrecceSpin;

class Form16 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    Form16();

    QTabWidget* SSTab1 = nullptr;
    // The tabs of SSTab1's ten pages, five to a row: row r holds pages 5r to 5r + 4.
    static constexpr int SchedePerRiga = 5;
    std::array<QTabBar*, 2> righeSchede{};
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    std::array<QCheckBox*, 6> Check1{};
    QComboBox* Combo5 = nullptr;
    QListWidget* List3 = nullptr;
    std::array<QLineEdit*, 2> txtSomma{};
    QLineEdit* txtPariMin = nullptr;
    QLineEdit* txtPariMax = nullptr;
    QLineEdit* txtPariCons = nullptr;
    QLineEdit* txtDispariMin = nullptr;
    QLineEdit* txtDispariMax = nullptr;
    QLineEdit* txtDispariCons = nullptr;
    QLineEdit* txtDistanzaMin = nullptr;
    std::array<QCheckBox*, 4> chkGruppiPari{};
    std::array<QCheckBox*, 7> chkGruppiDispari{};
    std::array<QCheckBox*, 6> chkInterruzioniPD{};
    QComboBox* Combo7 = nullptr;
    std::array<QCheckBox*, 55> Check18{};
    QLineEdit* txtPosizioni = nullptr;
    FrecceSpin* UpDown10 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo10 = nullptr;
    QPushButton* axButton1 = nullptr;  // "Imposta questi parametri"
    QPushButton* axButton2 = nullptr;  // "Chiudi finestra"

    // The public variables the automatic conditions read: aSection, PosizioniN and the
    // four mean bounds (in `parametri`).
    const ParametriArchivio& parametri() const { return p_; }

    // The position viewer.
    void txtPosizioni_Change();
    void UpDown10_DownClick();
    void UpDown10_UpClick();

public slots:
    // "Imposta questi parametri": the automatic conditions.
    void ImpostaParametri();

private:
    void costruisci();
    void CalcolaParametriArchivio();
    ParametriArchivio p_;
};

// Opens Form16 afresh over EstrazioneIniziale..EstrazioneFinale, modal, unloaded when it
// closes (the entry servizi::ApriParametriArchivio).
void ApriForm16();
