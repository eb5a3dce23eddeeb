// The common shape of the frequency window Form13 and the delay window Form15: a grid
// of the 55 numbers and their value, the ranked list, the choice of the last or the
// first N draws, and the buttons "RIELABORA", "Imposta un pronostico", "Visualizza
// parametri" and "Chiudi Finestra". Each window computes in its own way.
#pragma once

#include <QDialog>

#include <vector>

#include "common/forms.h"
#include "common/statistiche_archivio.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class FinestraStatistiche : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* Option2 = nullptr;  // "Esamina le ultime"
    QRadioButton* Option1 = nullptr;  // "Esamina le prime"
    QLineEdit* Text1 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* axButton1 = nullptr;  // "RIELABORA"
    QPushButton* Command1 = nullptr;   // "Imposta un pronostico"
    QPushButton* Command2 = nullptr;   // "Visualizza parametri"
    QPushButton* axButton4 = nullptr;  // "Chiudi Finestra"

    // The draws the window read last (Table), oldest first.
    const std::vector<statistiche::Numeri>& Table() const { return table_; }

    // Text1 losing the focus: a value below 1 or above the draws read becomes their count.
    void Text1_LostFocus();
    // "Imposta un pronostico": asks when an unsaved developed system is in memory.
    void Command1_Click();
    // "Visualizza parametri": the archive parameters over the same range.
    void Command2_Click();

protected:
    FinestraStatistiche(const char* nome, const QString& titolo, const QString& etichetta1, const QString& etichetta9,
                        const QString& etichetta2);
    bool eventFilter(QObject* o, QEvent* e) override;
    // N: the value of Text1 (0 when empty; saturated at the 32-bit maximum).
    int32_t valoreText1() const;
    statistiche::Ambito ambito() const;
    // Grid and list: row n-1 shows " n" and valori[n] (empty when 0 and `vuotoSeZero`).
    void mostra(const statistiche::Risultato& r, bool vuotoSeZero);

    std::vector<statistiche::Numeri> table_;
};
