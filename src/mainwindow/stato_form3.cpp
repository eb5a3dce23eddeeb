/*
 * Carries the contents of Form3 to and from a plain StatoForm3 value. LeggiStatoForm3 only reads
 * the widgets, while ApplicaStatoForm3 sets them one after another, so the form's own signal
 * handling can run in between. The two are not mirror images: reading takes more than applying
 * puts back, for example the texts of List1, the section fields and Combo8. A field added to the
 * state needs a decision on both sides.
 */
#include "mainwindow/stato_form3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstddef>

#include "conditions/form3.h"

using filesistema::StatoForm3;

namespace {

// The state keeps ticks as 0 or 1; when they are applied, any value other than 0 counts as ticked.
int valore(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

QStringList voci(const QListWidget* l)
{
    QStringList t;
    t.reserve(l->count());
    for (int i = 0; i < l->count(); ++i) t.append(l->item(i)->text());
    return t;
}

// Both arrays share the size N, so a form and a state with different numbers of boxes do not
// compile.
template <size_t N>
void leggiCaselle(const std::array<QCheckBox*, N>& c, std::array<int, N>& v)
{
    for (size_t i = 0; i < N; ++i) v[i] = valore(c[i]);
}

// The first `quanti` boxes, each through its own handling when its value changes.
template <size_t N>
void impostaCaselle(const std::array<QCheckBox*, N>& c, const std::array<int, N>& v, size_t quanti = N)
{
    // The test against N keeps a larger quanti inside the arrays. setChecked signals only a real
    // change, so a box that already has the wanted value sets nothing off.
    for (size_t i = 0; i < quanti && i < N; ++i) c[i]->setChecked(v[i] != 0);
}

void impostaCombo(QComboBox* c, int indice)
{
    // An index outside the entries, such as the -1 of a combo box without a choice, leaves the
    // current choice in place instead of clearing it.
    if (indice >= 0 && indice < c->count()) c->setCurrentIndex(indice);
}

void impostaVoci(QListWidget* l, const QStringList& t)
{
    // addItems appends, so without the clear the old entries would stay in front of the new ones.
    l->clear();
    l->addItems(t);
}

}  // namespace

StatoForm3 LeggiStatoForm3(const Form3& f)
{
    StatoForm3 s;
    s.List1 = voci(f.List1);
    // One flag for each row of List1, at the same position as its text; ApplicaStatoForm3 matches
    // them by position again.
    s.List1Selected.assign(static_cast<size_t>(f.List1->count()), false);
    for (int i = 0; i < f.List1->count(); ++i)
        s.List1Selected[static_cast<size_t>(i)] = f.List1->item(i)->checkState() == Qt::Checked;
    s.Combo1 = f.Combo1->currentIndex();
    s.Combo2 = f.Combo2->currentIndex();
    s.Combo3 = f.Combo3->currentIndex();
    leggiCaselle(f.Check1, s.Check1);
    s.Combo5 = f.Combo5->currentIndex();
    leggiCaselle(f.chkNumeriCF, s.chkNumeriCF);
    leggiCaselle(f.chkPuntiCF, s.chkPuntiCF);
    s.List2 = voci(f.List2);
    s.txtSezioneDa = f.txtSezioneDa->text();
    s.txtSezioneA = f.txtSezioneA->text();
    s.txtSezioneMin = f.txtSezioneMin->text();
    s.txtSezioneMax = f.txtSezioneMax->text();
    s.txtSezioneCMin = f.txtSezioneCMin->text();
    s.txtSezioneCMax = f.txtSezioneCMax->text();
    s.List3 = voci(f.List3);
    s.txtSomma = {f.txtSomma[0]->text(), f.txtSomma[1]->text()};
    s.txtPariMin = f.txtPariMin->text();
    s.txtPariMax = f.txtPariMax->text();
    s.txtPariCons = f.txtPariCons->text();
    s.txtDispariMin = f.txtDispariMin->text();
    s.txtDispariMax = f.txtDispariMax->text();
    s.txtDispariCons = f.txtDispariCons->text();
    s.txtDistanzaMin = f.txtDistanzaMin->text();
    s.txtDistanzaMax = f.txtDistanzaMax->text();
    s.Combo6 = f.Combo6->currentIndex();
    leggiCaselle(f.chkGruppiPari, s.chkGruppiPari);
    leggiCaselle(f.chkGruppiDispari, s.chkGruppiDispari);
    leggiCaselle(f.chkInterruzioniPD, s.chkInterruzioniPD);
    s.Combo7 = f.Combo7->currentIndex();
    leggiCaselle(f.Check18, s.Check18);
    s.txtPosizioni = f.txtPosizioni->text();
    s.Check20 = valore(f.Check20);
    for (size_t i = 0; i < 3; ++i) s.Command11[i] = f.Command11[i]->text();
    s.Combo8 = f.Combo8->currentIndex();
    leggiCaselle(f.Check2, s.Check2);
    s.List4 = voci(f.List4);
    s.txtNcolonne = f.txtNcolonne->text();
    s.Combo10 = f.Combo10->currentIndex();
    s.Combo9 = f.Combo9->currentIndex();
    s.txtRitardoMin = f.txtRitardoMin->text();
    s.txtRitardoMax = f.txtRitardoMax->text();
    s.txtUltimeEstrazioni = f.txtUltimeEstrazioni->text();
    s.txtFrequenzaMin = f.txtFrequenzaMin->text();
    s.txtFrequenzaMax = f.txtFrequenzaMax->text();
    leggiCaselle(f.chkAttivo, s.chkAttivo);
    return s;
}

// List1 must already hold its rows when this is called: the ticks go to the existing items by
// position, and the texts saved with them are not compared. With 10 rows and 8 flags, rows 8 and 9
// keep their ticks; flags beyond the last row are ignored.
void ApplicaStatoForm3(Form3& f, const StatoForm3& s, bool conRitardiFrequenze)
{
    // Item 9: each tick through List1's handling.
    for (int i = 0; i < f.List1->count() && static_cast<size_t>(i) < s.List1Selected.size(); ++i)
        f.List1->item(i)->setCheckState(s.List1Selected[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    // Items 10 and 11.
    impostaCombo(f.Combo1, s.Combo1);
    impostaCombo(f.Combo2, s.Combo2);
    impostaCombo(f.Combo3, s.Combo3);
    // Only the boxes at index 0 to 4 are set; a box beyond them would keep its present state.
    impostaCaselle(f.Check1, s.Check1, 5);
    impostaCombo(f.Combo5, s.Combo5);
    // Items 13 and 15: the list texts, unchanged.
    impostaVoci(f.List2, s.List2);
    impostaVoci(f.List3, s.List3);
    // Items 16 and 17.
    f.txtSomma[0]->setText(s.txtSomma[0]);
    f.txtSomma[1]->setText(s.txtSomma[1]);
    f.txtPariMin->setText(s.txtPariMin);
    f.txtPariMax->setText(s.txtPariMax);
    f.txtPariCons->setText(s.txtPariCons);
    f.txtDispariMin->setText(s.txtDispariMin);
    f.txtDispariMax->setText(s.txtDispariMax);
    f.txtDispariCons->setText(s.txtDispariCons);
    f.txtDistanzaMin->setText(s.txtDistanzaMin);
    f.txtDistanzaMax->setText(s.txtDistanzaMax);
    impostaCombo(f.Combo6, s.Combo6);
    impostaCaselle(f.chkGruppiPari, s.chkGruppiPari);
    impostaCaselle(f.chkGruppiDispari, s.chkGruppiDispari);
    // Limited to the first five boxes, as for Check1.
    impostaCaselle(f.chkInterruzioniPD, s.chkInterruzioniPD, 5);
    impostaCombo(f.Combo7, s.Combo7);
    // Item 18: the editor shows position 1.
    f.txtPosizioni->setText(QStringLiteral("1"));
    // These boxes are set after the position text, so handling that reads the position while they
    // change finds 1 there and not the saved position.
    impostaCaselle(f.Check18, s.Check18);
    f.Check20->setChecked(s.Check20 != 0);
    // Item 20.
    impostaVoci(f.List4, s.List4);
    // Items 21 and 23, and 24 when the file holds it.
    f.txtNcolonne->setText(s.txtNcolonne);
    impostaCombo(f.Combo10, s.Combo10);
    impostaCombo(f.Combo9, s.Combo9);
    // When this is false the five delay and frequency fields are not cleared: they keep what the
    // form shows at the time of the call.
    if (conRitardiFrequenze) {
        f.txtRitardoMin->setText(s.txtRitardoMin);
        f.txtRitardoMax->setText(s.txtRitardoMax);
        f.txtUltimeEstrazioni->setText(s.txtUltimeEstrazioni);
        f.txtFrequenzaMin->setText(s.txtFrequenzaMin);
        f.txtFrequenzaMax->setText(s.txtFrequenzaMax);
    }
    // Item 25.
    impostaCaselle(f.chkAttivo, s.chkAttivo);
}
