/*
 * Builds the listing's options window and turns its ticks into a recorded print preview. A click
 * on axButton1 reaches GeneraTabulato, which has the header block drawn first, then carries a
 * running height y from the conditions to the win table to the slips, and last ends the document
 * and shows it. Both ways out, a finished listing and reject, set the dialog result and then
 * unload the form through Forms.
 */
#include "printing/form21.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>

#include "common/principale.h"
#include "common/tastiera.h"
#include "common/twips.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "engine/sistema.h"
#include "printing/intestazione_report.h"
#include "printing/tabulato.h"

namespace {

constexpr Qt::WindowFlags FinestraFissa = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QFont verdana(double punti)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(punti);
    f.setBold(true);
    return f;
}

QCheckBox* opzione(const char* nome, const QString& testo, int y, QWidget* frame)
{
    auto* c = new QCheckBox(testo, frame);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(twRect(360, y, 3900, 300));
    c->setFont(verdana(7.5));
    c->setChecked(true);
    return c;
}

QPushButton* pulsante(const char* nome, const QString& testo, QRect posto, double punti, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(posto);
    b->setFont(verdana(punti));
    // Push buttons in a QDialog are auto-default, so the focused one would take over Enter; with
    // this off, focus alone does not change the default button.
    b->setAutoDefault(false);
    return b;
}

// Runs one section; a failure inside it leaves the rest of that section undrawn.
template <class F>
void sezione(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

Form21::Form21() : QDialog(principale().finestra(), FinestraFissa)
{
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("Stampa tabulato"));
    setFixedSize(tw(5070), tw(3165));

    Frame1 = new QGroupBox(QStringLiteral("Opzioni di stampa"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(360, 120, 4452, 1932));
    Frame1->setFont(verdana(7.5));
    Check1 = opzione("Check1", QStringLiteral("Stampa pronostico"), 360, Frame1);
    Check2 = opzione("Check2", QStringLiteral("Stampa condizioni"), 720, Frame1);
    Check3 = opzione("Check3", QStringLiteral("Stampa colonne"), 1080, Frame1);
    Check4 = opzione("Check4", QStringLiteral("Stampa prospetto vincite"), 1440, Frame1);
    // The win table prints the win-percentage window's results: none, no table.
    if (!sistema.PercentualiCalcolate) {
        // Unticked as well as disabled: GeneraTabulato looks at isChecked alone, and a disabled
        // box that kept its tick would still run the section.
        Check4->setChecked(false);
        Check4->setEnabled(false);
    }

    axButton1 = pulsante("axButton1", QStringLiteral("Avvia la stampa"), twRect(360, 2520, 2052, 372), 7.5, this);
    axButton2 = pulsante("axButton2", QStringLiteral("Chiudi finestra"), twRect(2760, 2520, 2052, 372), 7.5, this);
    axButton1->setFlat(true);
    axButton2->setFlat(true);
    pulsantePredefinito(this, axButton1);
    // The lambda drops the signal's bool and leaves su null, which picks the preview of
    // frmPrintView.
    connect(axButton1, &QPushButton::clicked, this, [this] { GeneraTabulato(); });
    connect(axButton2, &QPushButton::clicked, this, &Form21::reject);
}

void Form21::GeneraTabulato(DisegnoAnteprima* su)
{
    const bool pronostico = Check1->isChecked(), condizioni = Check2->isChecked(), colonne = Check3->isChecked(),
               vincite = Check4->isChecked();
    DisegnoAnteprima* p = su;
    if (su) {
        if (!IntestazioneReport(*su, *this, pronostico)) return;
    } else {
        p = IntestazioneReport(*this, pronostico);
        if (!p) return;
    }

    // The header's boxes end at 1250, so the sections start 50 below them. The conditions and the
    // win table each return the height where the next section begins; when one throws, the
    // assignment does not happen and y stays where that section began.
    int32_t y = 1300;
    // The conditions editor is read only when it is loaded: loading it would empty
    // the condition tables the section prints.
    if (condizioni) sezione([&] { y = SezioneCondizioni(*p, y, Forms::instance<Form3>()); });
    if (vincite) sezione([&] { y = ProspettoVincite(*p, y); });
    if (colonne) sezione([&] { SezioneSchedine(*p, y); });

    // The header block put the hourglass on this window; it is taken off before ShowReport, which
    // returns only when the preview has been closed.
    ui::puntatoreNormale(*this);
    p->EndDoc();
    p->ShowReport();
    done(QDialog::Accepted);
    Forms::unload<Form21>();
}

void Form21::reject()
{
    done(QDialog::Rejected);
    Forms::unload<Form21>();
}

int MostraForm21()
{
    // On screen already: brought to the front, not replaced by a fresh one.
    if (ui::portaDavanti(Forms::instance<Form21>())) return QDialog::Rejected;
    // Drops a form that is loaded but not on screen, so that get builds a new one with the default
    // ticks.
    Forms::unload<Form21>();
    return ui::mostraModale(Forms::get<Form21>());
}
