// Form2: the progress window of the engine's long jobs (development, reductions,
// merging, reduced development, win percentages): a title, two counters, a progress
// bar and a stop button. While it is loaded the main window's seven top menus are
// disabled; its unload enables them again, however the job ended. It stays above the
// main window and the user cannot close it: only the job starter unloads it.
//
// A job starter loads it through the window registry (Forms::get<Form2>()), sets the
// bar's maximum (and the title or hidden counters when its job needs them), shows it,
// runs the engine job with a ProgressoForm2 and unloads it:
//
//   Form2& f = Forms::get<Form2>();
//   f.AXProgress1->setMaximum(...);
//   f.show(); f.repaint();
//   ProgressoForm2 progresso;
//   Risultato r = RiduciSistema(sistema, ..., progresso);
//   Forms::unload<Form2>();
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "common/forms.h"
#include "engine/sistema.h"

class QLabel;
class QProgressBar;
class QPushButton;

class Form2 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    Form2();
    ~Form2() override;
    void Unload() override;

    // Hides the two counters and their captions (jobs that have no such counts).
    void nascondiContatori();

    QLabel* Label1 = nullptr;        // "Calcolo in corso..." or the job's phase
    QLabel* Label2 = nullptr;        // "Combinazioni esaminate"
    QLabel* lblEsaminate = nullptr;  // examined
    QLabel* Label3 = nullptr;        // "Combinazioni accettate"
    QLabel* lblAccettate = nullptr;  // accepted or kept
    QProgressBar* AXProgress1 = nullptr;
    QPushButton* axButton1 = nullptr;  // stop

    // The stop button: asks, and on "Sì" sets Interrompi; the job notices it at its
    // next progress point.
    void axButton1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

// True while a long job is running, so the main window's commands, number boxes and
// close box do nothing: Form2 is visible, or it is loaded while a job reports to it
// unseen (the "Ultra" pre-pass keeps it hidden, yet lets events run at its progress
// points). Never loads it.
bool Form2Visibile();

// The progress of an engine job shown on Form2 (loaded on first use): the bar's value
// (kept within its range, since a job's count may pass the maximum), the two counters
// in plain decimal, then pending events run (the stop button among them); the answer
// is "go on" unless Interrompi is set.
//
// Jobs report every few microseconds of work; the window is repainted at most every
// IntervalloRidisegnoMs (and at the bar's end), while the values and the events (the
// stop button) are handled at every report.
class ProgressoForm2 : public Progresso {
public:
    static constexpr int IntervalloRidisegnoMs = 40;

    explicit ProgressoForm2(Sistema& s = sistema);
    ~ProgressoForm2() override;
    ProgressoForm2(const ProgressoForm2&) = delete;
    ProgressoForm2& operator=(const ProgressoForm2&) = delete;

    void massimo(int64_t max) override;
    void valore(int64_t v) override;
    void fase(const std::string& testo) override;
    bool avanza(int64_t valore, int64_t esaminate, int64_t accettate) override;

private:
    Sistema& s_;
    QElapsedTimer ultimoRidisegno_;
};
