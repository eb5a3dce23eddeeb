// Form3: the three list editors (filter columns, sections, parity sequences).
// Item s of a list (from 0) and column s + 1 of the kind's tables hold the same
// entry; only these handlers and the window's load change them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/ui.h"
#include "common/testo.h"
#include "conditions/form3.h"
#include "engine/sistema.h"

namespace {

// Reads a text box as a 16-bit table value: scarto is added before the rounding, so "6" with
// scarto -1 is stored as 5. When interoPari16 yields no number, the sign of the sum picks the
// nearer 16-bit limit instead of letting the value wrap.
int16_t intero16(const QString& t, double scarto = 0)
{
    const double v = valoreDi(t) + scarto;
    if (const auto r = interoPari16(v)) return *r;
    return v < 0 ? INT16_MIN : INT16_MAX;
}

// The selected item of a single-selection list, or -1.
int selezionato(const QListWidget* l)
{
    const auto sel = l->selectedItems();
    // Asks for the selected item, not the current one: a list can have a current row with nothing
    // selected, and then no entry may be deleted.
    return sel.isEmpty() ? -1 : l->row(sel.first());
}

void rimuovi(QListWidget* l, int s)
{
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l->takeItem(s);
    // Removing a row makes Qt pick a neighbour as current. Clearing both selection and current
    // item means a second press of "elimina" finds nothing, instead of deleting the next entry.
    l->clearSelection();
    l->setCurrentItem(nullptr);
}

// Copies column k onto column k - 1 for k = s + 2 .. U (rows 1 .. righe).
template <typename T>
void scalaColonne(Tabella2D<T>& t, int s, int righe)
{
    // The columns must go upwards, each source being read before it is overwritten. With s = 1 and
    // 4 columns, 3 goes to 2 and 4 to 3; column 4 stays as a duplicate that the caller cuts off.
    // For the last entry the loop does nothing.
    for (int k = s + 2; k <= t.ub2(); ++k)
        for (int r = 1; r <= righe; ++r) t(r, k - 1) = t(r, k);
}

bool chiediConferma(const QString& testo)
{
    // Only an explicit yes counts; with any other answer the callers return before touching list
    // or tables.
    return ui::msgBox(testo, ui::Pulsanti::SiNo, ui::Icona::Domanda, QStringLiteral("Attenzione"), 2) ==
           ui::Risposta::Si;
}

}  // namespace

// --- filter columns ---------------------------------------------------------------------------

void Form3::Command1_Click()
{
    QString t;
    for (QCheckBox* c : chkNumeriCF)
        if (c->isChecked()) t += c->text() + u',';
    t += QStringLiteral("  Punti: ");
    for (QCheckBox* c : chkPuntiCF)
        if (c->isChecked()) t += c->text() + u',';
    List2->addItem(t);
    // Counted after the item is added, so c is both the new number of entries and the column that
    // belongs to the new item. The resizing below must keep the earlier columns.
    const int c = List2->count();
    auto& numeri = sistema.CondColonneFiltroNumeri;
    auto& punti = sistema.CondColonneFiltroPunti;
    numeri.ridimensionaConserva(c);
    punti.ridimensionaConserva(c);
    for (int n = 1; n <= 55; ++n) numeri(n, c) = chkNumeriCF[n - 1]->isChecked();
    // The points run from 0 but the table rows from 1: the box for 2 points goes to row 3.
    for (int h = 0; h <= 5; ++h) punti(h + 1, c) = chkPuntiCF[h]->isChecked();
}

void Form3::Command2_Click()
{
    // The changed entry does not keep its place: the selected one is removed and the new one goes
    // to the end. With nothing selected the deletion returns at once and this becomes a plain add.
    Command3_Click();
    Command1_Click();
}

void Form3::Command3_Click()
{
    const int s = selezionato(List2);
    if (s < 0) return;
    auto& numeri = sistema.CondColonneFiltroNumeri;
    auto& punti = sistema.CondColonneFiltroPunti;
    // Both tables must have the column before either is shifted, so they stay equally wide.
    // Otherwise they are left alone and only the list item goes.
    if (s + 1 <= numeri.ub2() && s + 1 <= punti.ub2()) {
        scalaColonne(numeri, s, 55);
        scalaColonne(punti, s, 6);
        numeri.ridimensionaConserva(numeri.ub2() - 1);
        punti.ridimensionaConserva(punti.ub2() - 1);
    }
    rimuovi(List2, s);
}

void Form3::Command4_Click()
{
    if (!chiediConferma(QStringLiteral("Si è sicuri di voler cancellare tutte le colonne filtro?"))) return;
    List2->clear();
    Command5_Click();
    // Zero columns match the empty list, so the next entry added gets column 1.
    sistema.CondColonneFiltroNumeri.ridimensiona(55, 0);
    sistema.CondColonneFiltroPunti.ridimensiona(6, 0);
}

void Form3::Command5_Click()
{
    // Clears only the input boxes; the entries already in the list and their columns stay.
    for (QCheckBox* c : chkNumeriCF) c->setChecked(false);
    for (QCheckBox* c : chkPuntiCF) c->setChecked(false);
    spostaFuoco();
}

// --- sections ---------------------------------------------------------------------------------

void Form3::Command10_Click()
{
    List3->addItem(QStringLiteral("Da ") + txtSezioneDa->text() + QStringLiteral(" a ") + txtSezioneA->text() +
                   QStringLiteral(", min ") + txtSezioneMin->text() + QStringLiteral(" max ") +
                   txtSezioneMax->text() + QStringLiteral(", c.min ") + txtSezioneCMin->text() +
                   QStringLiteral(" c.max ") + txtSezioneCMax->text());
    const int c = List3->count();
    auto& t = sistema.CondSezioni;
    t.ridimensionaConserva(c);
    // The list keeps the text as typed, while the table gets the converted numbers.
    t(1, c) = intero16(txtSezioneDa->text());
    t(2, c) = intero16(txtSezioneA->text());
    t(3, c) = intero16(txtSezioneMin->text());
    t(4, c) = intero16(txtSezioneMax->text());
    // The two limits on consecutive numbers are stored one lower than shown: "1" and "6" become 0
    // and 5. Code that shows them again must add the 1 back.
    t(5, c) = intero16(txtSezioneCMin->text(), -1);
    t(6, c) = intero16(txtSezioneCMax->text(), -1);
}

void Form3::Command9_Click()
{
    Command8_Click();
    Command10_Click();
}

void Form3::Command8_Click()
{
    const int s = selezionato(List3);
    if (s < 0) return;
    auto& t = sistema.CondSezioni;
    if (s + 1 <= t.ub2()) {
        // The six rows are the six values written by Command10_Click; a new row there needs a new
        // count here.
        scalaColonne(t, s, 6);
        t.ridimensionaConserva(t.ub2() - 1);
    }
    rimuovi(List3, s);
}

void Form3::Command7_Click()
{
    if (!chiediConferma(QStringLiteral("Si è sicuri di voler cancellare tutte le sezioni?"))) return;
    List3->clear();
    Command6_Click();
    sistema.CondSezioni.ridimensiona(6, 0);
}

void Form3::Command6_Click()
{
    txtSezioneDa->setText(QStringLiteral("1"));
    txtSezioneA->setText(QStringLiteral("55"));
    txtSezioneMin->setText(QStringLiteral("0"));
    txtSezioneMax->setText(QStringLiteral("6"));
    txtSezioneCMin->setText(QStringLiteral("1"));
    txtSezioneCMax->setText(QStringLiteral("6"));
    spostaFuoco();
}

// --- parity sequences -------------------------------------------------------------------------

// A sequence needs its first two signs; otherwise the message and false.
bool Form3::sequelaAccettabile()
{
    // The third sign is optional, but a gap is not: P, empty, D is refused.
    if (!Command11[0]->text().isEmpty() && !Command11[1]->text().isEmpty()) return true;
    ui::msgBox(QStringLiteral("La sequela deve essere di almeno 2 segni P/D a partire da sinistra"), ui::Pulsanti::Ok,
               ui::Icona::Critica, QStringLiteral("Attenzione"));
    return false;
}

void Form3::Command15_Click()
{
    if (!sequelaAccettabile()) return;
    QString t = Command11[0]->text() + Command11[1]->text() + Command11[2]->text();
    t += QStringLiteral(";  Passo: ") + Combo8->currentText() + QStringLiteral("; Presenze: ");
    for (QCheckBox* c : Check2)
        if (c->isChecked()) t += c->text() + u',';
    List4->addItem(t);
    const int c = List4->count();
    auto& seq = sistema.CondSequelePD;
    auto& pres = sistema.CondSequelePDPresenze;
    seq.ridimensionaConserva(c);
    pres.ridimensionaConserva(c);
    for (int k = 1; k <= 3; ++k) {
        const QString segno = Command11[k - 1]->text();
        // P is 1, D is 2 and an empty button 0, so P, D, empty is stored as 1, 2, 0.
        seq(k, c) = segno == u'P' ? 1 : segno == u'D' ? 2 : 0;
    }
    // The index itself is stored: 0 for "N", otherwise equal to the step shown.
    seq(4, c) = static_cast<int16_t>(Combo8->currentIndex());
    for (int p = 0; p <= 5; ++p) pres(p + 1, c) = Check2[p]->isChecked();
}

// Modify: the sequence is checked before the selected one is deleted, so a refused
// sequence deletes nothing.
void Form3::Command14_Click()
{
    if (!sequelaAccettabile()) return;
    // With nothing selected this returns and the sequence is simply added. Command15_Click then
    // repeats the check on the sign buttons.
    Command13_Click();
    Command15_Click();
}

void Form3::Command13_Click()
{
    const int s = selezionato(List4);
    if (s < 0) return;
    auto& seq = sistema.CondSequelePD;
    auto& pres = sistema.CondSequelePDPresenze;
    if (s + 1 <= seq.ub2() && s + 1 <= pres.ub2()) {
        // Four rows: three signs and the step. The presences have six, one for each count from 0
        // to 5.
        scalaColonne(seq, s, 4);
        scalaColonne(pres, s, 6);
        seq.ridimensionaConserva(seq.ub2() - 1);
        pres.ridimensionaConserva(pres.ub2() - 1);
    }
    rimuovi(List4, s);
}

void Form3::Command12_Click()
{
    if (!chiediConferma(QStringLiteral("Si è sicuri di voler cancellare tutte le sequelePD?"))) return;
    List4->clear();
    Command16_Click();
    sistema.CondSequelePD.ridimensiona(4, 0);
    sistema.CondSequelePDPresenze.ridimensiona(6, 0);
}

void Form3::Command16_Click()
{
    for (QPushButton* b : Command11) b->setText(QString());
    // Index 1 is step "1", the same choice the window's load makes.
    Combo8->setCurrentIndex(1);
    for (QCheckBox* c : Check2) c->setChecked(false);
}

void Form3::Command11_Click(int index)
{
    QPushButton* b = Command11[index];
    const QString t = b->text();
    // Each press moves one step round the cycle empty, P, D, empty. The stored sequences change
    // only when the button's text is added to the list.
    b->setText(t.isEmpty() ? QStringLiteral("P") : t == u'P' ? QStringLiteral("D") : QString());
    spostaFuoco();
}
