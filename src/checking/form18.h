// Form18, "STATISTICHE SULLE VINCITE": the running win totals that "Salva esito" adds
// up, read at every opening: the winning columns of 5, 4, 3 and 2 points, the total
// won, the total spent (red) and the balance (red when below 0). It only reads.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class Form18 : public QDialog {
    Q_OBJECT
public:
    // The load: the totals of Vincite; an error is shown and the labels not yet
    // written keep their "0".
    Form18();

    QLabel* lblPunti5 = nullptr;
    QLabel* lblPunti4 = nullptr;
    QLabel* lblPunti3 = nullptr;
    QLabel* lblPunti2 = nullptr;
    QLabel* lblVincite = nullptr;
    QLabel* lblSpese = nullptr;
    QLabel* lblTotale = nullptr;
    QPushButton* axButton1 = nullptr;  // "Chiudi finestra"

protected:
    void reject() override;
};
