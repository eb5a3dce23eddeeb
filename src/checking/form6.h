// Form6, "Spoglio colonne vincenti": the winning column typed in five boxes, scored
// against every column of the system ("Avvia ricerca": counts per points, the prize
// total, the lines of Form8), the prizes of the four winning categories, storing the
// column as a draw ("memorizza") and adding the outcome to the win totals ("Salva
// esito"). "Chiudi finestra" hides it and keeps everything; the close box, "Nuovo" and
// the shutdown unload it together with Form8.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

#include "common/forms.h"
#include "core/currency.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Form6 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    // The load: the newest draw in the boxes ("memorizza" then disabled).
    Form6();

    std::array<QLineEdit*, 5> Text1{};
    QPushButton* axButton4 = nullptr;  // "resetta"
    QPushButton* axButton5 = nullptr;  // "memorizza"
    std::array<QLabel*, 8> lblPunti{};   // 2..7: 5..0 points
    QPushButton* axButton1 = nullptr;  // "Avvia ricerca"
    QProgressBar* ARProgressBar1 = nullptr;
    std::array<QLineEdit*, 6> txtCifre{};  // 2..5: prizes of 5..2 points
    QLabel* lblTotale = nullptr;
    QPushButton* axButton3 = nullptr;  // "Salva esito"
    std::array<QPushButton*, 3> axButton2{};  // "Colonne Vincenti", "Errori", "Chiudi finestra"

    // "Avvia ricerca".
    void CercaColonneVincenti();
    // "resetta", "memorizza", "Salva esito".
    void Resetta();
    void MemorizzaColonnaVincente();
    void SalvaEsito();
    // "Colonne Vincenti", "Errori", "Chiudi finestra".
    void axButton2_Click(int indice);

    // The prize total of the four categories from the prize boxes and the count labels,
    // into lblTotale.
    void CalcolaTotale();

    // The prize of one winning column in a box: its amount rounded to cents; nullopt
    // when the text is not an amount or the amount is below zero (it adds nothing to
    // the total, and "Salva esito" refuses it).
    static std::optional<Currency> Premio(const QString& testo);

    void Unload() override;

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void limita(int i);
    void scriviConteggi(const std::array<int64_t, 6>& c);
    void abilitaPulsanti(bool abilitati);
    bool scaricato_ = false;
};
