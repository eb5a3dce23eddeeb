/*
 * Lays out a job's three counts and two ratios and takes the window out of the registry once the
 * user has seen them. It calculates nothing: the figures start at zero and callers overwrite the
 * public labels. The button and Esc both end in axButton1_Click, which finishes the dialog and
 * then unloads it, so the next use starts from a new window.
 */
#include "common/form5.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/forms.h"
#include "common/principale.h"

namespace {

// With valore true the label is a sunken, right-aligned figure, otherwise plain text. The ratios
// pass false and are centred afterwards.
QLabel* etichetta(QWidget* genitore, const char* nome, const char* testo, bool valore)
{
    auto* l = new QLabel(QString::fromUtf8(testo), genitore);
    l->setObjectName(QString::fromLatin1(nome));
    if (valore) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(120);
    }
    return l;
}

}  // namespace

Form5::Form5()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Esito dell'elaborazione"));

    label1 = etichetta(this, "label1", "Colonne integrali:", false);
    lblIntegrali = etichetta(this, "lblIntegrali", "0", true);
    Label2 = etichetta(this, "Label2", "Colonne condizionate:", false);
    lblCondizionate = etichetta(this, "lblCondizionate", "0", true);
    Label5 = etichetta(this, "Label5", "Colonne ridotte:", false);
    lblRidotte = etichetta(this, "lblRidotte", "0", true);

    Frame1 = new QGroupBox(QStringLiteral("Condizionate/Integrali"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblPerCondizionate = etichetta(Frame1, "lblPerCondizionate", "0:0", false);
    lblPerCondizionate->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(Frame1))->addWidget(lblPerCondizionate);

    Frame2 = new QGroupBox(QStringLiteral("Ridotte/Condizionate"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    lblPercRidotte = etichetta(Frame2, "lblPercRidotte", "0:0", false);
    lblPercRidotte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(Frame2))->addWidget(lblPercRidotte);

    axButton1 = new QPushButton(QStringLiteral("OK"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setDefault(true);
    connect(axButton1, &QPushButton::clicked, this, &Form5::axButton1_Click);

    auto* g = new QGridLayout;
    g->addWidget(label1, 0, 0);
    g->addWidget(lblIntegrali, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(lblCondizionate, 1, 1);
    g->addWidget(Label5, 2, 0);
    g->addWidget(lblRidotte, 2, 1);
    auto* rapporti = new QHBoxLayout;
    rapporti->addWidget(Frame1);
    rapporti->addWidget(Frame2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(rapporti);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
    // Needs the finished layouts for its size hint. Only the width has a floor: a hint of 300 x
    // 210 gives 340 x 210, while 365 x 210 stays. Longer text written later does not widen the
    // window.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// done() sets the result and ends a modal loop before the registry forgets the window. The object
// is deleted later, from the event loop, so unloading from its own button's handler is possible.
void Form5::axButton1_Click()
{
    done(QDialog::Accepted);
    Forms::unload<Form5>();
}

// The inherited reject() is not called, so the dialog's result is Accepted for Esc too.
void Form5::reject()
{
    // Without a control box the only way out is "OK"; Esc does the same.
    axButton1_Click();
}
