/*
 * Shows the stored win totals once, at construction, with no refresh afterwards. The constructor
 * builds three frames through riquadro(), which also fills the label members, then reads the
 * totals with leggiVincite() and writes them into those labels. The widgets therefore have to
 * exist before the load. Both ways out, the button and reject(), end in Forms::unload, so the next
 * opening can build the window anew and read fresh totals.
 */
#include "checking/form18.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

#include "common/archivio.h"
#include "common/descrizione_errore.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/testo.h"
#include "common/ui.h"

namespace {

QLabel* etichetta(const char* nome, QWidget* padre)
{
    auto* l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    return l;
}

// A frame with a caption and a value label per row.
QGroupBox* riquadro(QWidget* padre, std::initializer_list<std::pair<const char*, QLabel**>> righe,
                    std::initializer_list<const char*> nomi)
{
    auto* g = new QGroupBox(padre);
    auto* l = new QGridLayout(g);
    int r = 0;
    auto nome = nomi.begin();
    // righe and nomi advance together, so nomi needs at least as many entries as righe. Each row
    // carries the address of a label member, and the new label is stored through it.
    for (const auto& [didascalia, etich] : righe) {
        l->addWidget(new QLabel(QString::fromUtf8(didascalia), g), r, 0);
        *etich = etichetta(*nome++, g);
        l->addWidget(*etich, r++, 1);
    }
    return g;
}

// Changes a copy of the label's palette and sets it back, so the other labels keep their colour.
void rosso(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    l->setPalette(p);
}

}  // namespace

Form18::Form18()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("STATISTICHE SULLE VINCITE"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(riquadro(this,
                          {{"Punti 5 totalizzati:", &lblPunti5},
                           {"Punti 4  totalizzati:", &lblPunti4},
                           {"Punti 3 totalizzati:", &lblPunti3},
                           {"Punti 2 totalizzati:", &lblPunti2}},
                          {"lblPunti5", "lblPunti4", "lblPunti3", "lblPunti2"}));
    v->addWidget(riquadro(this, {{"Vincita totalizzata:", &lblVincite}, {"Spese sostenute:", &lblSpese}},
                          {"lblVincite", "lblSpese"}));
    v->addWidget(riquadro(this, {{"TOTALE:", &lblTotale}}, {"lblTotale"}));
    axButton1 = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    // Keeps Enter from pressing the button merely because it has the focus.
    axButton1->setAutoDefault(false);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
    rosso(lblSpese);
    // The height comes from the layout, so this has to follow the last widget added.
    setFixedSize(QSize(340, sizeHint().height()));
    connect(axButton1, &QPushButton::clicked, this, [] { Forms::unload<Form18>(); });

    // The load.
    try {
        // Everything is read before the first label is written, so a failed read leaves all of
        // them untouched.
        const Vincite w = leggiVincite();
        lblPunti5->setText(formattaQ(w.cinque, "##,##0"));
        lblPunti4->setText(formattaQ(w.quattro, "##,##0"));
        lblPunti3->setText(formattaQ(w.tre, "##,##0"));
        lblPunti2->setText(formattaQ(w.due, "##,##0"));
        lblVincite->setText(testoImporto(w.sommavinta));
        lblSpese->setText(testoImporto(w.sommaspesa));
        // The balance, "Overflow" when it does not fit the currency; red when below zero,
        // which the two totals tell even then.
        lblTotale->setText(testoImporto(w.sommavinta.meno(w.sommaspesa)));
        if (w.sommavinta < w.sommaspesa) rosso(lblTotale);
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + descrizioneErrore(e));
    }

    // Uses the size fixed above; the available geometry leaves out the space taken by the taskbar.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Form18::reject()
{
    // Esc and the title bar's close button arrive here. The dialog is finished first and unloaded
    // last, so that nothing touches the window after the unload.
    done(QDialog::Rejected);
    Forms::unload<Form18>();
}
