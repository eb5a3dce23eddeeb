/*
 * Shows the result of the winning column check in a fixed-size modal dialog. MostraErroriSistema
 * drives it: it converts the texts, discards any earlier dialog, has Controlla fill both lists
 * from the shared sistema, and only then shows the window.
 */
#include "conditions/form10.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/principale.h"
#include "common/ui.h"
#include "conditions/errori_sistema.h"
#include "conditions/form3.h"
#include "engine/sistema.h"

Form10::Form10()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Errori commessi dal sistema"));

    Frame1 = new QGroupBox(QStringLiteral("Pronostico"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    // One line high.
    List1->setFixedHeight(List1->fontMetrics().height() + 2 * List1->frameWidth() + 8);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (new QVBoxLayout(Frame1))->addWidget(List1);

    Frame2 = new QGroupBox(QStringLiteral("Condizioni errate"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    List2 = new QListWidget(Frame2);
    List2->setObjectName(QStringLiteral("List2"));
    // Sorting stays off so that the lines keep the sequence in which the check produced them.
    List2->setSortingEnabled(false);
    List2->setMinimumHeight(200);
    (new QVBoxLayout(Frame2))->addWidget(List2);

    axButton1 = new QPushButton(QStringLiteral("Chiudi Finestra"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press this
    // one and close the window.
    axButton1->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Frame2, 1);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
    // The height comes from the layout's size hint, so this has to follow the adding of the
    // widgets.
    setFixedSize(QSize(320, sizeHint().height()));

    connect(axButton1, &QPushButton::clicked, this, [] { Forms::unload<Form10>(); });

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Form10::Controlla(const std::array<int16_t, 5>& numeri)
{
    TestiRitFrq testi = TestiRitFrqIniziali();
    if (const Form3* f3 = Forms::instance<Form3>())
        testi = {f3->txtUltimeEstrazioni->text(), f3->txtRitardoMin->text(), f3->txtRitardoMax->text(),
                 f3->txtFrequenzaMin->text(), f3->txtFrequenzaMax->text()};
    // This also writes to sistema: the current column is replaced, and with kind 15 active its
    // bounds and the archive statistics are recomputed.
    const ErroriSistema e = ControllaColonnaVincente(sistema, numeri, testi);
    List1->clear();
    List2->clear();
    List1->addItem(e.pronostico);
    List2->addItems(e.condizioni);
}

void Form10::reject()
{
    // Escape and the close box arrive here. The modal state is ended with a result before the form
    // is unloaded.
    done(QDialog::Rejected);
    Forms::unload<Form10>();
}

void MostraErroriSistema(const std::array<QString, 5>& testi)
{
    const std::array<int16_t, 5> numeri = NumeriColonnaVincente(testi);
    // Unloading first makes the next call build a new dialog instead of returning the one already
    // loaded.
    Forms::unload<Form10>();
    Form10& f = Forms::get<Form10>();
    f.Controlla(numeri);
    ui::mostraModale(f);
}
