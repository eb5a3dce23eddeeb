// Form17: the file-progress window, a frame whose caption names the running work
// ("Salvataggio in corso...", "Apertura file in corso...", "Aggiornamento in corso",
// "Visualizzazione in corso...") and one progress bar. Its callers do not let events
// run, so they repaint it themselves; it has no stop button and the user cannot close it.
#pragma once

#include <QDialog>

class QGroupBox;
class QProgressBar;

class Form17 : public QDialog {
    Q_OBJECT
public:
    Form17();

    QGroupBox* Frame1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};
