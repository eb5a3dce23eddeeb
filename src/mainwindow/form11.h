// Form11, "Informazioni sul sistema in memoria": one sentence on what the system in
// memory is, the active conditions with the tolerated failed conditions, and the price
// of one column, the only place where it is changed. OK stores the price in the archive,
// sets CostoColonna and recomputes the cost panel; the close box stores nothing. Every
// opening is a fresh load (OK and the close box unload it).
#pragma once

#include <QDialog>

#include <optional>

#include "common/forms.h"
#include "core/currency.h"

class FrecceSpin;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Form11 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    // The load: the system sentence, the active conditions and the tolerated errors.
    Form11();

    QLabel* lbltiposistema = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    FrecceSpin* UpDown1 = nullptr;
    QPushButton* axButton1 = nullptr;  // "OK"

    // The activation: Text1 shows CostoColonna.
    void Form_Activate();
    // The spin arrows: 0,5 down (not below 0,5) and up (not above 10).
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    // OK: stores the price and recomputes panel 4, then unloads the window. A price that
    // is not a number, one below zero or whose cost for the whole development does not
    // fit the currency, or a failed write, is reported and nothing changes.
    void axButton1_Click();

    // The sentence that describes the system, from the status panels, the column list
    // and the reduction type.
    static QString FraseSistema();
    // The price typed in the style of the program ("1,5"); nullopt when it is no amount.
    static std::optional<Currency> LeggiCosto(const QString& testo);
    // An amount as the program writes it in Text1: "1", "1,5", "0,25".
    static QString TestoCosto(Currency c);
    // Why a price beyond 0..PrezzoMassimo is not taken (below zero, or the whole
    // development's cost), and which prices are: the sentence of OK's refusal and of
    // the start-up's notice of such a stored price.
    static QString TestoPrezzoNonAmmesso(bool negativo);

protected:
    void showEvent(QShowEvent* e) override;
    // The close box and Esc: close without storing anything.
    void reject() override;
};
