// Form25, "Nuova colonna": one draw typed by hand, its five numbers in any order and
// its day as day, month and two-digit year; "OK" appends it to the archive with the
// next id and closes. Shown modally by the archive browser's "Aggiungi".
#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

class Form25 : public QDialog {
    Q_OBJECT
public:
    Form25();

    std::array<QLineEdit*, 5> Numeri{};
    QLineEdit* txtDay = nullptr;
    QLineEdit* txtMonth = nullptr;
    QLineEdit* txtYear = nullptr;
    QPushButton* axButton1 = nullptr;  // "OK"
    QPushButton* axButton2 = nullptr;  // "Annulla"

    // The activation: today's day and month without a leading zero and the year's last
    // two digits, and the focus in Numeri(0).
    void Form_Activate();

public slots:
    // "OK" (SalvaNuovaEstrazione): checks the numbers (1..55, no repeats), then the
    // day (a two-digit year is 2000..2099; a day after today is refused); appends the
    // draw and closes. A bad entry gets its message and the window
    // stays open; a database failure gets "Si è verificato l'errore seguente: " and
    // the window closes.
    void SalvaNuovaEstrazione();

protected:
    void showEvent(QShowEvent* e) override;
};
