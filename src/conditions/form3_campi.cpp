// Form3: typing rules and bounds of the text boxes, the spin arrows and the
// position selector of the page " Posizione numeri".
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/filtro_cifre.h"
#include "common/testo.h"
#include "conditions/form3.h"
#include "conditions/numero_decimale.h"
#include "engine/sistema.h"

namespace {

// Bounds and spin steps read a box through this leading-number value, while the Rit/Frq arrows and
// txtUltimeEstrazioni go through numeroDecimale, which can report that the text is no number.
double val(const QLineEdit* t) { return valoreDi(t->text()); }

// Writes a stepped value back without a needless fraction: 20.0 gives "20", 2.5 gives "2.5".
QString testo(double v)
{
    // The 1e15 limit keeps the cast inside the range of long long and within the whole numbers a
    // double holds exactly; larger values take the general format below.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

// Bound steps of the focus rules.
void seSopra(QLineEdit* t, int limite)
{
    // The text is rewritten only when the limit is passed, so a value within it, or equal to it,
    // stays as it was typed.
    if (val(t) > limite) t->setText(QString::number(limite));
}
void seSotto(QLineEdit* t, int limite)
{
    if (val(t) < limite) t->setText(QString::number(limite));
}

// Exactly one character is required, so "", "12" and " 3" all fail. txtPosizioni_Change relies on
// this before it turns the character into a row of CondPosizioni.
bool posizioneValida(const QString& t) { return t.size() == 1 && t[0] >= u'1' && t[0] <= u'5'; }

}  // namespace

// --- typing filter and focus loss ---------------------------------------------------------

Form3::Filtro Form3::filtroDi(QObject* o) const
{
    // The named boxes must be tested before the general QLineEdit cast below, which would
    // otherwise put them under the digits-only rule.
    if (o == txtRitardoMin || o == txtRitardoMax || o == txtFrequenzaMin || o == txtFrequenzaMax)
        return Filtro::Decimali;
    if (o == txtPosizioni) return Filtro::Posizione;
    if (o == txtNcolonne || o == txtUltimeEstrazioni || o == Text1) return Filtro::Nessuno;
    if (qobject_cast<QLineEdit*>(o)) return Filtro::Cifre;
    return Filtro::Nessuno;
}

// Returning true swallows the event and returning false lets the box handle it as usual. Objects
// that are not text boxes go to the QDialog filter.
bool Form3::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Filtro f = filtroDi(o);
        if (f == Filtro::Nessuno) return false;
        // Focus navigation is no typed character.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
        const QString t = k->text();
        if (f == Filtro::Decimali) {
            if (t == QStringLiteral(".")) {
                // insert() works at the cursor and replaces a selection, like a typed key;
                // returning true then keeps the original "." from being entered as well.
                box->insert(QStringLiteral(","));
                return true;
            }
            // Other characters pass, even letters: a text that is no number is dealt with later,
            // by the spin arrows or by CliccaAccetta.
            return false;
        }
        if (f == Filtro::Cifre) return tastoScartato(*k, Backspace::Ammesso);
        return tastoScartato(*k, Backspace::Ammesso, u'1', u'5');  // position box: only the five positions
    }
    if (e->type() == QEvent::FocusOut) {
        // Switching to another window or opening a popup or menu takes the focus only for a while.
        // Without this test a half-typed value would be corrected, and its partner box changed,
        // before the user had finished.
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason)
            perdeFuoco(o);
    }
    // The event is passed on even after the bounds were applied, because the box still has its own
    // focus-out work to do.
    return false;
}

// Picks the rule by comparing pointers. A box not named here, such as the Rit/Frq ones, leaves the
// chain without any change; a new box with bounds needs its own branch.
void Form3::perdeFuoco(QObject* o)
{
    if (o == txtSomma[0]) txtSomma_LostFocus(0);
    else if (o == txtSomma[1]) txtSomma_LostFocus(1);
    else if (o == txtPariMin) txtPariMin_LostFocus();
    else if (o == txtPariMax) txtPariMax_LostFocus();
    else if (o == txtPariCons) txtPariCons_LostFocus();
    else if (o == txtDispariMin) txtDispariMin_LostFocus();
    else if (o == txtDispariMax) txtDispariMax_LostFocus();
    else if (o == txtDispariCons) txtDispariCons_LostFocus();
    else if (o == txtDistanzaMin) txtDistanzaMin_LostFocus();
    else if (o == txtDistanzaMax) txtDistanzaMax_LostFocus();
    else if (o == txtSezioneDa) txtSezioneDa_LostFocus();
    else if (o == txtSezioneA) txtSezioneA_LostFocus();
    else if (o == txtSezioneMin) txtSezioneMin_LostFocus();
    else if (o == txtSezioneMax) txtSezioneMax_LostFocus();
    else if (o == txtSezioneCMin) txtSezioneCMin_LostFocus();
    else if (o == txtSezioneCMax) txtSezioneCMax_LostFocus();
    else if (o == txtNcolonne) txtNcolonne_LostFocus();
    else if (o == txtPosizioni) txtPosizioni_LostFocus();
}

// Whichever sum box loses the focus, the minimum follows a lower maximum.
void Form3::txtSomma_LostFocus(int)
{
    // With a minimum of 120 and a maximum of 80, the minimum becomes 80.
    if (val(txtSomma[1]) < val(txtSomma[0])) txtSomma[0]->setText(txtSomma[1]->text());
}

// Only the upper limit is applied here. A minimum above the maximum stays until CliccaAccetta,
// which raises the maximum: 4 and 2 are committed as 4 and 4.
void Form3::txtPariMin_LostFocus() { seSopra(txtPariMin, 5); }
void Form3::txtPariMax_LostFocus() { seSopra(txtPariMax, 5); }
void Form3::txtPariCons_LostFocus()
{
    seSopra(txtPariCons, 5);
    seSotto(txtPariCons, 1);
}
void Form3::txtDispariMin_LostFocus() { seSopra(txtDispariMin, 5); }
void Form3::txtDispariMax_LostFocus() { seSopra(txtDispariMax, 5); }
void Form3::txtDispariCons_LostFocus()
{
    seSopra(txtDispariCons, 6);
    seSotto(txtDispariCons, 1);
}
// The distance pair is also put in order only by CliccaAccetta, which then stores each value plus
// one, so 0..84 becomes 1..85.
void Form3::txtDistanzaMin_LostFocus() { seSopra(txtDistanzaMin, 84); }
void Form3::txtDistanzaMax_LostFocus() { seSopra(txtDistanzaMax, 84); }

// In the interval pair the box that loses the focus gives way to its partner.
void Form3::txtSezioneDa_LostFocus()
{
    seSotto(txtSezioneDa, 1);
    seSopra(txtSezioneDa, 55);
    // With 30 here and 20 in txtSezioneA, this box falls back to 20; the partner is not touched.
    if (val(txtSezioneA) < val(txtSezioneDa)) txtSezioneDa->setText(txtSezioneA->text());
}

void Form3::txtSezioneA_LostFocus()
{
    seSopra(txtSezioneA, 55);
    seSotto(txtSezioneA, 0);
    // The mirror case: 20 typed here against a start of 30 becomes 30.
    if (val(txtSezioneA) < val(txtSezioneDa)) txtSezioneA->setText(txtSezioneDa->text());
}

// In the presence and consecutive pairs the box keeps its value and pulls its partner.
void Form3::txtSezioneMin_LostFocus()
{
    seSotto(txtSezioneMin, 0);
    seSopra(txtSezioneMin, 55);
    // The limits come first so that the partner receives a value already in range: 60 is cut to
    // 55, and a maximum of 4 then rises to 55.
    if (val(txtSezioneMax) < val(txtSezioneMin)) txtSezioneMax->setText(txtSezioneMin->text());
}

void Form3::txtSezioneMax_LostFocus()
{
    seSopra(txtSezioneMax, 55);
    seSotto(txtSezioneMax, 0);
    // A maximum of 1 against a minimum of 3 pulls the minimum down to 1.
    if (val(txtSezioneMax) < val(txtSezioneMin)) txtSezioneMin->setText(txtSezioneMax->text());
}

void Form3::txtSezioneCMin_LostFocus()
{
    seSotto(txtSezioneCMin, 0);
    seSopra(txtSezioneCMin, 55);
    if (val(txtSezioneCMax) < val(txtSezioneCMin)) txtSezioneCMax->setText(txtSezioneCMin->text());
}

void Form3::txtSezioneCMax_LostFocus()
{
    seSopra(txtSezioneCMax, 55);
    seSotto(txtSezioneCMax, 0);
    if (val(txtSezioneCMax) < val(txtSezioneCMin)) txtSezioneCMin->setText(txtSezioneCMax->text());
}

// No lower limit is applied here: when kind 13 is active, CliccaAccetta refuses a count below 1
// and lowers one that exceeds the draws in the archive.
void Form3::txtNcolonne_LostFocus() { seSopra(txtNcolonne, 100); }

// A position box left empty shows again the position whose grid is on show; the
// grid itself is not reloaded, so nothing of it is lost.
void Form3::txtPosizioni_LostFocus()
{
    if (posizioneValida(txtPosizioni->text())) return;
    // The signals are blocked so that writing the number does not set off a change of position,
    // which would load the stored row over marks not yet saved.
    const QSignalBlocker b(txtPosizioni);
    txtPosizioni->setText(QString::number(posizione_));
}

// --- position selector -----------------------------------------------------------------------

void Form3::mostraGrigliaPosizione(int p)
{
    // Row p holds one position: columns 1..55 are the numbers, shown by the zero-based
    // Check18[0..54], and column 56 is Check20. memorizzaGrigliaPosizione must keep the same
    // layout.
    const auto& cp = sistema.CondPosizioni;
    for (int n = 1; n <= 55; ++n) Check18[n - 1]->setChecked(cp(p, n) != 0);
    Check20->setChecked(cp(p, 56) != 0);
}

void Form3::memorizzaGrigliaPosizione(int p)
{
    auto& cp = sistema.CondPosizioni;
    // The whole row is written, zeros included, so a mark the user removed is also removed from
    // the table.
    for (int n = 1; n <= 55; ++n) cp(p, n) = Check18[n - 1]->isChecked() ? 1 : 0;
    cp(p, 56) = Check20->isChecked() ? 1 : 0;
}

// Only the texts "1" .. "5" name a position; any other text leaves the grid of the
// position on show as it is.
void Form3::txtPosizioni_Change()
{
    const QString t = txtPosizioni->text();
    if (!posizioneValida(t)) return;
    // posizione_ must change together with the grid, because later saves write the check boxes
    // into the row it names.
    posizione_ = t[0].unicode() - u'0';
    mostraGrigliaPosizione(posizione_);
}

void Form3::UpDown10_DownClick()
{
    // The old grid is stored before the text changes, since txtPosizioni_Change overwrites the
    // check boxes with the new row. At position 1 the grid is stored but the position stays.
    const int p = posizione_;
    memorizzaGrigliaPosizione(p);
    if (p > 1) txtPosizioni->setText(QString::number(p - 1));
}

void Form3::UpDown10_UpClick()
{
    const int p = posizione_;
    memorizzaGrigliaPosizione(p);
    if (p < 5) txtPosizioni->setText(QString::number(p + 1));
}

// --- spin buttons ------------------------------------------------------------------------------

void Form3::spinGiu(QLineEdit* box, int passo, int minimo)
{
    // The limit is tested on the computed value: a sum box at 20 steps by 10 to 10 and ends at 15.
    // Only the lower limit is checked.
    const double v = val(box) - passo;
    box->setText(testo(v));
    if (v < minimo) box->setText(QString::number(minimo));
}

void Form3::spinSu(QLineEdit* box, int passo, int massimo)
{
    // Only the upper limit is checked: a sum box at 260 would reach 270 and ends at 265.
    const double v = val(box) + passo;
    box->setText(testo(v));
    if (v > massimo) box->setText(QString::number(massimo));
}

void Form3::spinDecimaleGiu(QLineEdit* box, double minimo, const QString& seNonNumero)
{
    // A text that is no number is replaced by seNonNumero and no step is taken, so the next click
    // starts from a valid value.
    const auto v = numeroDecimale(box->text());
    if (!v) {
        box->setText(seNonNumero);
        return;
    }
    const double nuovo = *v - 1;
    box->setText(testoDecimale(nuovo));
    // Fractions survive a step until the limit is met: 2,5 gives 1,5, while 0,5 would give -0,5
    // and becomes 0.
    if (nuovo < minimo) box->setText(testoDecimale(minimo));
}

void Form3::spinDecimaleSu(QLineEdit* box, double massimo, bool conMassimo, const QString& seNonNumero)
{
    const auto v = numeroDecimale(box->text());
    if (!v) {
        box->setText(seNonNumero);
        return;
    }
    const double nuovo = *v + 1;
    box->setText(testoDecimale(nuovo));
    // massimo counts only when conMassimo is true; callers without an upper limit pass a 0 that is
    // not used.
    if (conMassimo && nuovo > massimo) box->setText(testoDecimale(massimo));
}

// The arrows bound only the box they step; comparing it with its partner is left to the focus
// rules or to CliccaAccetta.
void Form3::UpDown1_DownClick() { spinGiu(txtSezioneDa, 1, 1); }
void Form3::UpDown1_UpClick() { spinSu(txtSezioneDa, 1, 55); }
void Form3::UpDown2_DownClick() { spinGiu(txtSezioneA, 1, 1); }
void Form3::UpDown2_UpClick() { spinSu(txtSezioneA, 1, 55); }
void Form3::UpDown3_DownClick() { spinGiu(txtSezioneMin, 1, 0); }
void Form3::UpDown3_UpClick() { spinSu(txtSezioneMin, 1, 5); }
void Form3::UpDown4_DownClick() { spinGiu(txtSezioneMax, 1, 0); }
void Form3::UpDown4_UpClick() { spinSu(txtSezioneMax, 1, 5); }
void Form3::UpDown5_DownClick() { spinGiu(txtSezioneCMin, 1, 1); }
void Form3::UpDown5_UpClick() { spinSu(txtSezioneCMin, 1, 5); }
void Form3::UpDown6_DownClick() { spinGiu(txtSezioneCMax, 1, 1); }
void Form3::UpDown6_UpClick() { spinSu(txtSezioneCMax, 1, 5); }
// The limits are the smallest and largest sums of five different numbers from 1 to 55: 1+2+3+4+5 =
// 15 and 51+52+53+54+55 = 265.
void Form3::UpDown7_DownClick(int index) { spinGiu(txtSomma[index], 10, 15); }
void Form3::UpDown7_UpClick(int index) { spinSu(txtSomma[index], 10, 265); }
void Form3::UpDown8_DownClick() { spinGiu(txtDistanzaMin, 1, 0); }
void Form3::UpDown8_UpClick() { spinSu(txtDistanzaMin, 1, 84); }
void Form3::UpDown9_DownClick() { spinGiu(txtDistanzaMax, 1, 0); }
void Form3::UpDown9_UpClick() { spinSu(txtDistanzaMax, 1, 84); }

// txtNcolonne steps by ten inside 1..100 only.
void Form3::UpDown11_DownClick()
{
    // From 15 the clicks give 5 and then 1. At 1 or below the arrow does nothing, so it never
    // raises a smaller value.
    if (val(txtNcolonne) > 1) spinGiu(txtNcolonne, 10, 1);
}
void Form3::UpDown11_UpClick()
{
    // From 1 the arrow goes to 11, and from 95 it stops at 100; at 100 or above the box is left
    // alone.
    if (val(txtNcolonne) < 100) spinSu(txtNcolonne, 10, 100);
}

void Form3::UpDown12_DownClick() { spinDecimaleGiu(txtRitardoMin, 0, QStringLiteral("0")); }
void Form3::UpDown12_UpClick() { spinDecimaleSu(txtRitardoMin, 0, false, QStringLiteral("0")); }
void Form3::UpDown13_DownClick() { spinDecimaleGiu(txtRitardoMax, 0, QStringLiteral("0")); }
void Form3::UpDown13_UpClick() { spinDecimaleSu(txtRitardoMax, 0, false, QStringLiteral("0")); }
void Form3::UpDown14_DownClick() { spinDecimaleGiu(txtFrequenzaMin, 0, QStringLiteral("0")); }
void Form3::UpDown14_UpClick() { spinDecimaleSu(txtFrequenzaMin, 0, false, QStringLiteral("0")); }
void Form3::UpDown15_DownClick() { spinDecimaleGiu(txtFrequenzaMax, 0, QStringLiteral("0")); }
void Form3::UpDown15_UpClick() { spinDecimaleSu(txtFrequenzaMax, 0, false, QStringLiteral("0")); }
// This box alone has limits at both ends, 1 and 200. A text that is no number becomes the limit in
// the arrow's direction.
void Form3::UpDown16_DownClick() { spinDecimaleGiu(txtUltimeEstrazioni, 1, QStringLiteral("1")); }
void Form3::UpDown16_UpClick() { spinDecimaleSu(txtUltimeEstrazioni, 200, true, QStringLiteral("200")); }

void Form3::UpDownPariMin_DownClick() { spinGiu(txtPariMin, 1, 0); }
void Form3::UpDownPariMin_UpClick() { spinSu(txtPariMin, 1, 5); }
void Form3::UpDownPariMax_DownClick() { spinGiu(txtPariMax, 1, 0); }
void Form3::UpDownPariMax_UpClick() { spinSu(txtPariMax, 1, 5); }
// The longest run starts at 1, as in the focus rule, whereas the minimum and maximum counts may go
// down to 0.
void Form3::UpDownPariCons_DownClick() { spinGiu(txtPariCons, 1, 1); }
void Form3::UpDownPariCons_UpClick() { spinSu(txtPariCons, 1, 5); }
void Form3::UpDownDisPariMin_DownClick() { spinGiu(txtDispariMin, 1, 0); }
void Form3::UpDownDisPariMin_UpClick() { spinSu(txtDispariMin, 1, 5); }
void Form3::UpDownDispariMax_DownClick() { spinGiu(txtDispariMax, 1, 0); }
void Form3::UpDownDispariMax_UpClick() { spinSu(txtDispariMax, 1, 5); }
void Form3::UpDownDispariCons_DownClick() { spinGiu(txtDispariCons, 1, 1); }
void Form3::UpDownDispariCons_UpClick() { spinSu(txtDispariCons, 1, 5); }
