// Form16's "Imposta questi parametri": the observed ranges become the conditions
// editor's settings, which the user reviews before the editor's commit applies them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "archive/form16.h"
#include "common/principale.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "engine/sistema.h"

// Fills a newly opened conditions editor page by page, then hands over to it. Most values are
// copied from this window's controls exactly as shown; the section table, the position table and
// the four mean bounds come from p_ instead, because they are needed as numbers.
void Form16::ImpostaParametri()
{
    // 1. A forecast of at least five numbers.
    if (CalcolaColonneIntegrali(sistema) == 0) {
        // The test comes before the editor is unloaded, so a refusal leaves the editor and this
        // window open as they were.
        ui::msgBox(QStringLiteral("Bisogna prima impostare un pronostico!"), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Attenzione"));
        return;
    }
    // 2. The editor afresh: every condition table emptied, every flag cleared.
    Forms::unload<Form3>();
    Form3& f = Forms::get<Form3>();
    const ParametriArchivio& p = p_;

    // 3. The pages, in order. Setting a control runs its own handling, as a click would.
    f.Combo1->setCurrentIndex(Combo1->currentIndex());
    f.Combo2->setCurrentIndex(Combo2->currentIndex());
    // Form16 has no Combo3 of its own to copy, so the second entry is chosen outright.
    f.Combo3->setCurrentIndex(1);
    // On each page chkAttivo is ticked after the page's controls hold their values, so that
    // whatever handling the tick sets off finds them filled. Indices 3, 11 and 13 are not touched
    // here.
    f.chkAttivo[1]->setChecked(true);

    for (size_t i = 0; i < 6; ++i) f.Check1[i]->setChecked(Check1[i]->isChecked());
    f.Combo5->setCurrentIndex(Combo5->currentIndex());
    f.chkAttivo[2]->setChecked(true);

    // Sized before it is written, because the fresh editor starts with its tables emptied. Both
    // indices count from 1. The list below is copied separately as text, so the table and the list
    // must be kept in step.
    sistema.CondSezioni.ridimensiona(6, 3);
    for (int k = 1; k <= 6; ++k)
        for (int s = 1; s <= 3; ++s)
            sistema.CondSezioni(k, s) = p.aSection[static_cast<size_t>(k)][static_cast<size_t>(s)];
    f.List3->clear();
    for (int i = 0; i < List3->count(); ++i) f.List3->addItem(List3->item(i)->text());
    f.chkAttivo[4]->setChecked(true);

    f.txtSomma[0]->setText(txtSomma[0]->text());
    f.txtSomma[1]->setText(txtSomma[1]->text());
    f.chkAttivo[5]->setChecked(true);

    f.txtPariMin->setText(txtPariMin->text());
    f.txtPariMax->setText(txtPariMax->text());
    f.txtPariCons->setText(txtPariCons->text());
    f.txtDispariMin->setText(txtDispariMin->text());
    f.txtDispariMax->setText(txtDispariMax->text());
    f.txtDispariCons->setText(txtDispariCons->text());
    f.chkAttivo[6]->setChecked(true);

    f.txtDistanzaMin->setText(txtDistanzaMin->text());
    // This window offers a minimum distance and no maximum, so the upper bound is a fixed 50.
    f.txtDistanzaMax->setText(QStringLiteral("50"));
    f.Combo6->setCurrentIndex(0);
    f.chkAttivo[7]->setChecked(true);

    for (size_t i = 0; i < 4; ++i) f.chkGruppiPari[i]->setChecked(chkGruppiPari[i]->isChecked());
    for (size_t i = 0; i < 6; ++i) f.chkGruppiDispari[i]->setChecked(chkGruppiDispari[i]->isChecked());
    f.chkAttivo[8]->setChecked(true);

    for (size_t i = 0; i < 5; ++i) f.chkInterruzioniPD[i]->setChecked(chkInterruzioniPD[i]->isChecked());
    f.Combo7->setCurrentIndex(Combo7->currentIndex());
    f.chkAttivo[9]->setChecked(true);

    for (int pos = 1; pos <= 5; ++pos) {
        for (int n = 1; n <= 55; ++n) {
            const int16_t v = p.PosizioniN[static_cast<size_t>(pos)][static_cast<size_t>(n)];
            sistema.CondPosizioni(pos, n) = v;
            // The table takes all five positions, while the boxes receive position 1 alone.
            // Numbers count from 1 and boxes from 0, so number 12 goes to Check18[11].
            if (pos == 1) f.Check18[static_cast<size_t>(n - 1)]->setChecked(v == 1);
        }
        sistema.CondPosizioni(pos, 56) = 1;
        f.Check20->setChecked(true);
    }
    f.chkAttivo[10]->setChecked(true);

    f.txtNcolonne->setText(Text2->text());
    f.Combo10->setCurrentIndex(Combo10->currentIndex());
    f.chkAttivo[12]->setChecked(true);

    // The forecast in the fixed-number list, nothing selected (the sums stay the archive's).
    f.List1->clear();
    // The smaller of the two values keeps k inside NumeriPronostico, whose last valid index is
    // ub().
    const int quanti = std::min(principale().numeriScelti(), sistema.NumeriPronostico.ub());
    for (int k = 1; k <= quanti; ++k) {
        auto* it = new QListWidgetItem(QString::number(sistema.NumeriPronostico(k)));
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Qt draws a check box for an item once it has a check state, so Unchecked is set
        // explicitly; the flag alone would show none.
        it->setCheckState(Qt::Unchecked);
        f.List1->addItem(it);
    }

    f.txtRitardoMin->setText(QString::number(p.nRitMedioMin));
    f.txtRitardoMax->setText(QString::number(p.nRitMedioMax));
    f.txtUltimeEstrazioni->setText(QStringLiteral("55"));
    f.txtFrequenzaMin->setText(QString::number(p.nFreqMedioMin));
    f.txtFrequenzaMax->setText(QString::number(p.nFreqMedioMax));
    f.chkAttivo[14]->setChecked(true);

    // 4.-6. This window goes; the message; the editor for review.
    Forms::unload<Form16>();
    // From here on neither this window's controls nor p, which refers to a member of this object,
    // may be used, because the window has just been unloaded.
    ui::msgBox(QStringLiteral("Condizioni impostate correttamente."), ui::Pulsanti::Ok, ui::Icona::Informazione,
               QStringLiteral("Condizioni"));
    ui::mostraModale(Forms::get<Form3>());
}
