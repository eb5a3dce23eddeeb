// Form24, "Informazioni sul programma": the product's name and the credits text of the
// archive (commenti.commento3), scrolling upwards through a small clipping area and
// starting again from below. Every opening is a fresh load ("Chiudi finestra" and the
// close box unload it, which stops the scrolling).
#pragma once

#include <QDialog>

#include "common/forms.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QWidget;

class Form24 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    // The load: the timer starts (60 ms) and the credits are appended to Text1.
    Form24();
    void Unload() override;

    QLabel* Label1 = nullptr;
    QWidget* Picture1 = nullptr;  // the clipping area
    QTextEdit* Text1 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* axButton1 = nullptr;  // "Chiudi finestra"

    // One tick: the text moves up 10 twips; once its top is below -1900 twips it goes
    // back to 600.
    void Timer1_Timer();
    // Whether Timer1's timeouts run the tick. Tests switch it off and call the tick
    // themselves, so that the text moves only when they say, however slow the machine.
    static inline bool tickDalTimer = true;
    // "Chiudi finestra".
    void axButton1_Click();

    // The top of Text1 inside Picture1, in twips (kept exactly: 10 twips is less than
    // a pixel).
    int topTwips() const { return top_; }

protected:
    void reject() override;

private:
    void posiziona();
    int top_ = 600;
};
