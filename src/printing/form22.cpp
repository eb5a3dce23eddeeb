/*
 * Asks which of two print windows to open and hands over to it. Avvia reads the choice, closes and
 * unloads this form, then opens Form21 or Form20; reject closes and unloads it with nothing
 * opened. Avvia runs inside the click handler, so the chosen window's modal run is nested in it
 * and control comes back only after that window ends.
 */
#include "printing/form22.h"

#include <QCoreApplication>
#include <QFont>
#include <QPushButton>

#include "common/forms.h"
#include "common/principale.h"
#include "common/pulsante_opzione.h"
#include "common/servizi.h"
#include "common/tastiera.h"
#include "common/twips.h"
#include "common/ui.h"
#include "printing/form20.h"
#include "printing/form21.h"

namespace {

QFont verdana(double punti)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(punti);
    f.setBold(true);
    return f;
}

}  // namespace

Form22::Form22()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("Scelta di stampa"));
    setFixedSize(tw(5190), tw(2280));

    Option1 = new PulsanteOpzione(QStringLiteral("TABULATO"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(twRect(240, 480, 2052, 492));
    Option1->setFont(verdana(9));
    Option1->setChecked(true);
    Option2 = new PulsanteOpzione(QStringLiteral("SCHEDINE"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(twRect(2880, 480, 2052, 492));
    Option2->setFont(verdana(9));
    gruppoOpzioni(this, {Option1, Option2});

    axButton1 = new QPushButton(QStringLiteral("Avvia"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setGeometry(twRect(600, 1680, 1572, 372));
    axButton2 = new QPushButton(QStringLiteral("Annulla"), this);
    axButton2->setObjectName(QStringLiteral("axButton2"));
    axButton2->setGeometry(twRect(3120, 1680, 1572, 372));
    // Auto-default is cleared on both, since in a QDialog a focused auto-default button takes over
    // Enter.
    for (QPushButton* b : {axButton1, axButton2}) {
        b->setFont(verdana(10.5));
        b->setFlat(true);
        b->setAutoDefault(false);
    }
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form22::Avvia);
    connect(axButton2, &QPushButton::clicked, this, &Form22::reject);
}

void Form22::Avvia()
{
    // Read before the unload, after which the option buttons must no longer be touched. Option1
    // alone decides: when it is not checked, the slips are chosen.
    const bool tabulato = Option1->isChecked();
    done(QDialog::Accepted);
    Forms::unload<Form22>();
    // The choice is gone from the screen before the chosen window opens.
    QCoreApplication::processEvents();
    if (tabulato)
        MostraForm21();
    else
        MostraForm20();
}

void Form22::reject()
{
    done(QDialog::Rejected);
    Forms::unload<Form22>();
}

int MostraForm22()
{
    // A form still loaded would keep its last selection; unloading it first makes get run the
    // constructor, which checks Option1.
    Forms::unload<Form22>();
    return ui::mostraModale(Forms::get<Form22>());
}
