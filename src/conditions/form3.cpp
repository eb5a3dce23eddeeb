// Form3: activation, the click handlers of the check boxes and combo boxes, the
// fixed-number list, "Resetta", "Suggerisci" and the forecast defaults.
#include "conditions/form3.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "common/forms.h"
#include "common/servizi.h"
#include "common/statistiche_archivio.h"
#include "common/tastiera.h"
#include "common/ui.h"
#include "common/testo.h"
#include "conditions/casella_pulsante.h"
#include "conditions/frecce_spin.h"
#include "conditions/numero_decimale.h"
#include "engine/sistema.h"

namespace {

const QColor Giallo(255, 255, 0);
const QColor Blu(0, 0, 255);

double valore(const QString& t) { return valoreDi(t); }

// The numbers of the forecast as a mask, bit n = number n (values outside 1..55 ignored).
uint64_t mascheraPronostico()
{
    uint64_t m = 0;
    const auto& p = sistema.NumeriPronostico;
    for (int i = 1; i <= p.ub(); ++i) {
        const int n = p(i);
        if (n >= 1 && n <= 55) m |= uint64_t{1} << n;
    }
    return m;
}

}  // namespace

void Form3::collega()
{
    for (int i = 0; i < 55; ++i) {
        connect(Check18[i], &QCheckBox::toggled, this, [this, i] { Check18_Click(i); });
        connect(chkNumeriCF[i], &QCheckBox::toggled, this, [this, i] { chkNumeriCF_Click(i); });
    }
    for (int i = 0; i < 6; ++i) {
        connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
        connect(Check2[i], &QCheckBox::toggled, this, [this, i] { Check2_Click(i); });
        connect(chkInterruzioniPD[i], &QCheckBox::toggled, this, [this, i] { chkInterruzioniPD_Click(i); });
        connect(chkPuntiCF[i], &QCheckBox::toggled, this, [this, i] { chkPuntiCF_Click(i); });
    }
    for (int i = 0; i < 15; ++i)
        connect(chkAttivo[i], &QCheckBox::toggled, this, [this, i] { chkAttivo_Click(i); });
    connect(Check20, &QCheckBox::toggled, this, &Form3::Check20_Click);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form3::Combo1_Click);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &Form3::Combo2_Click);
    connect(List1, &QListWidget::itemChanged, this, &Form3::List1_Click);
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form3::axButton1_Click);
    connect(axButton2, &QPushButton::clicked, this, &Form3::axButton2_Click);
    connect(axButton3, &QPushButton::clicked, this, &Form3::axButton3_Click);

    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form3::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form3::Command5_Click);
    connect(Command10, &QPushButton::clicked, this, &Form3::Command10_Click);
    connect(Command9, &QPushButton::clicked, this, &Form3::Command9_Click);
    connect(Command8, &QPushButton::clicked, this, &Form3::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &Form3::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &Form3::Command6_Click);
    connect(Command15, &QPushButton::clicked, this, &Form3::Command15_Click);
    connect(Command14, &QPushButton::clicked, this, &Form3::Command14_Click);
    connect(Command13, &QPushButton::clicked, this, &Form3::Command13_Click);
    connect(Command12, &QPushButton::clicked, this, &Form3::Command12_Click);
    connect(Command16, &QPushButton::clicked, this, &Form3::Command16_Click);
    for (int i = 0; i < 3; ++i)
        connect(Command11[i], &QPushButton::clicked, this, [this, i] { Command11_Click(i); });

    connect(txtPosizioni, &QLineEdit::textChanged, this, &Form3::txtPosizioni_Change);

    // Spin arrows.
    auto spin = [this](FrecceSpin* s, void (Form3::*giu)(), void (Form3::*su)()) {
        connect(s, &FrecceSpin::giuCliccato, this, giu);
        connect(s, &FrecceSpin::suCliccato, this, su);
    };
    spin(UpDown1, &Form3::UpDown1_DownClick, &Form3::UpDown1_UpClick);
    spin(UpDown2, &Form3::UpDown2_DownClick, &Form3::UpDown2_UpClick);
    spin(UpDown3, &Form3::UpDown3_DownClick, &Form3::UpDown3_UpClick);
    spin(UpDown4, &Form3::UpDown4_DownClick, &Form3::UpDown4_UpClick);
    spin(UpDown5, &Form3::UpDown5_DownClick, &Form3::UpDown5_UpClick);
    spin(UpDown6, &Form3::UpDown6_DownClick, &Form3::UpDown6_UpClick);
    for (int i = 0; i < 2; ++i) {
        connect(UpDown7[i], &FrecceSpin::giuCliccato, this, [this, i] { UpDown7_DownClick(i); });
        connect(UpDown7[i], &FrecceSpin::suCliccato, this, [this, i] { UpDown7_UpClick(i); });
    }
    spin(UpDown8, &Form3::UpDown8_DownClick, &Form3::UpDown8_UpClick);
    spin(UpDown9, &Form3::UpDown9_DownClick, &Form3::UpDown9_UpClick);
    spin(UpDown10, &Form3::UpDown10_DownClick, &Form3::UpDown10_UpClick);
    spin(UpDown11, &Form3::UpDown11_DownClick, &Form3::UpDown11_UpClick);
    spin(UpDown12, &Form3::UpDown12_DownClick, &Form3::UpDown12_UpClick);
    spin(UpDown13, &Form3::UpDown13_DownClick, &Form3::UpDown13_UpClick);
    spin(UpDown14, &Form3::UpDown14_DownClick, &Form3::UpDown14_UpClick);
    spin(UpDown15, &Form3::UpDown15_DownClick, &Form3::UpDown15_UpClick);
    spin(UpDown16, &Form3::UpDown16_DownClick, &Form3::UpDown16_UpClick);
    spin(UpDownPariMin, &Form3::UpDownPariMin_DownClick, &Form3::UpDownPariMin_UpClick);
    spin(UpDownPariMax, &Form3::UpDownPariMax_DownClick, &Form3::UpDownPariMax_UpClick);
    spin(UpDownPariCons, &Form3::UpDownPariCons_DownClick, &Form3::UpDownPariCons_UpClick);
    spin(UpDownDisPariMin, &Form3::UpDownDisPariMin_DownClick, &Form3::UpDownDisPariMin_UpClick);
    spin(UpDownDispariMax, &Form3::UpDownDispariMax_DownClick, &Form3::UpDownDispariMax_UpClick);
    spin(UpDownDispariCons, &Form3::UpDownDispariCons_DownClick, &Form3::UpDownDispariCons_UpClick);

    // Typing rules and bounds of the text boxes.
    for (QLineEdit* t : findChildren<QLineEdit*>()) t->installEventFilter(this);
}

// --- window -----------------------------------------------------------------------------

void Form3::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) Form_Activate();
}

void Form3::closeEvent(QCloseEvent* e)
{
    // No close box: a close asked by the window system is refused; a close asked
    // in code (the window registry, a test script) goes through.
    // (QDialog's own handling would go through reject(), which does nothing here.)
    if (e->spontaneous())
        e->ignore();
    else
        e->accept();
}

void Form3::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Form3::Form_Activate()
{
    // "Suggerisci" ends in the archive parameters window: while the archive library
    // has not registered it, the button is in place but disabled (pressing it would
    // only unload the editor).
    axButton3->setEnabled(static_cast<bool>(servizi::ApriParametriArchivio));
    const uint64_t m = mascheraPronostico();
    for (auto* griglia : {&chkNumeriCF, &Check18}) {
        for (int i = 0; i < 55; ++i) {
            auto* c = static_cast<CasellaPulsante*>((*griglia)[i]);
            const bool nel = (m >> (i + 1)) & 1;
            c->setEnabled(nel);
            c->impostaColoreTesto(nel ? Blu : QColor(Qt::black));
        }
    }
}

void Form3::spostaFuoco()
{
    // Text1 takes the focus so that a clicked push-style box does not keep it. The
    // focus cannot move while the window (or the first page) is hidden: the step
    // is skipped then.
    if (isVisible() && Text1->isVisible()) Text1->setFocus();
}

void Form3::coloraCasella(QCheckBox* c)
{
    static_cast<CasellaPulsante*>(c)->impostaSfondo(
        c->isChecked() ? Giallo : QApplication::palette().color(QPalette::Button));
}

void Form3::Check18_Click(int index)
{
    coloraCasella(Check18[index]);
    spostaFuoco();
}

void Form3::chkNumeriCF_Click(int index)
{
    coloraCasella(chkNumeriCF[index]);
    spostaFuoco();
}

void Form3::Check1_Click(int) { spostaFuoco(); }
void Form3::Check2_Click(int) { spostaFuoco(); }
void Form3::chkInterruzioniPD_Click(int) { spostaFuoco(); }
void Form3::chkPuntiCF_Click(int) { spostaFuoco(); }
void Form3::chkAttivo_Click(int) { spostaFuoco(); }
void Form3::Check20_Click() { spostaFuoco(); }

// The combo box just chosen gives way, so the minimum never exceeds the maximum.
void Form3::Combo1_Click()
{
    if (valore(Combo2->currentText()) < valore(Combo1->currentText()))
        Combo1->setCurrentText(Combo2->currentText());
}

void Form3::Combo2_Click()
{
    if (valore(Combo1->currentText()) > valore(Combo2->currentText()))
        Combo2->setCurrentText(Combo1->currentText());
}

// CondNumeriFissi from the ticked items, in list order, at most five: a sixth
// ticked item is unticked and the rebuild ends there.
void Form3::List1_Click()
{
    if (inList1Click_) return;
    inList1Click_ = true;
    auto& f = sistema.CondNumeriFissi;
    f.ridimensiona(5);
    int k = 0;
    bool troppi = false;
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* it = List1->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (k == 5) {
            it->setCheckState(Qt::Unchecked);
            troppi = true;
            break;
        }
        ++k;
        f(k) = intero16Di(it->text()).value_or(0);
    }
    if (!troppi) f.ridimensionaConserva(k);
    inList1Click_ = false;
}

// --- the three buttons ---------------------------------------------------------------------

void Form3::axButton1_Click() { CliccaAccetta(); }

// "Resetta": the editor is rebuilt in place exactly as an unload and a reload would
// leave it, then takes the forecast's defaults; it stays on show.
void Form3::axButton2_Click()
{
    if (ui::msgBox(QStringLiteral("Si è sicuri di voler resettare tutte le condizioni?"), ui::Pulsanti::SiNo,
                   ui::Icona::Domanda, QStringLiteral("Attenzione"), 2) != ui::Risposta::Si)
        return;
    valoriProgetto();
    carica();
    ImpostaPronostico();
    if (isVisible()) Form_Activate();
}

// "Suggerisci": the archive parameters over the latest n draws.
void Form3::axButton3_Click()
{
    if (!servizi::ApriParametriArchivio) return;  // not there yet: the button is disabled
    const auto r = statistiche::NumeroEstrazioni();
    if (!r) return;
    const int R = *r;
    const auto risposta = ui::inputBox(
        QStringLiteral("Numero ultime colonne da esaminare? (1-%1)").arg(R), QStringLiteral("Numero colonne"));
    if (!risposta) return;
    const auto n = numeroDecimale(*risposta);
    if (!n) return;
    const auto iniziale = interoPari16(static_cast<double>(R) - (*n - 1.0));
    if (!iniziale) return;
    int16_t e = *iniziale;
    if (e > R || e < 0) e = static_cast<int16_t>(R);
    sistema.EstrazioneIniziale = e;
    sistema.EstrazioneFinale = static_cast<int16_t>(R);

    // The editor is unloaded (this object goes when the event loop next runs) and
    // loaded again, unseen, with the forecast's defaults.
    Forms::unload<Form3>();
    QCoreApplication::processEvents();
    ImpostaCondizioniPronostico();
    ui::puntatoreClessidra(Forms::get<Form3>());
    servizi::chiama(servizi::ApriParametriArchivio);
    if (Form3* f = Forms::instance<Form3>()) ui::puntatoreNormale(*f);
}

// --- forecast defaults ---------------------------------------------------------------------

void Form3::ImpostaPronostico()
{
    const DefaultPronostico d = ImpostaCondizioniPronosticoEngine(sistema);
    txtSomma[0]->setText(QString::number(d.sommaMinima));
    txtSomma[1]->setText(QString::number(d.sommaMassima));
    List1->clear();
    const auto& p = sistema.NumeriPronostico;
    for (int i = 1; i <= p.ub(); ++i) {
        auto* it = new QListWidgetItem(QString::number(p(i)));
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        List1->addItem(it);
    }
}

void ImpostaCondizioniPronostico() { Forms::get<Form3>().ImpostaPronostico(); }
