/*
 * Moves columns between the shared sistema and the main window's list, and deletes them from both.
 * MostraColonne picks a set, copies it into the model with CaricaLista and records its kind in
 * mostrato; EliminaColonne later relies on that record to write the shortened rows back through
 * RicostruisciInsieme. The list is a copy, so a change in the model leaves the system as it was
 * until such a rebuild. Model and sets share one layout: rows count from 1, and row 0 and position
 * 0 of a row are not used.
 */
#include "mainwindow/listacolonne.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "common/cartella.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/testo.h"
#include "common/ui.h"
#include "common/principale.h"
#include "engine/accorpa.h"
#include "engine/memoria.h"
#include "engine/verifica.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"
#include "mainwindow/modello_colonne.h"
#include "common/progresso_form17.h"

namespace {

// Numbers a row of the list keeps (position 0 unused): five for a column, six for a
// merged row (whose seventh position is never shown).
int passoDi(InsiemeLista quale)
{
    return quale == InsiemeLista::Accorpate ? 7 : 6;
}

const QString TitoloLista = QStringLiteral("Errore");

}  // namespace

InsiemeLista InsiemeDaMostrare(const Sistema& s)
{
    // The order of the tests is the priority. A system without columns also ends at Condizionate,
    // and the list then simply gets zero rows.
    if (s.ColonneRidotte.colonne() > 0) return InsiemeLista::Ridotte;
    if (s.ColonneAccorpate.colonne() > 0) return InsiemeLista::Accorpate;
    return InsiemeLista::Condizionate;
}

void CaricaLista(ModelloColonne& m, const Sistema& s, InsiemeLista quale, Progresso* progresso)
{
    const int passo = passoDi(quale);
    const int16_t* origine = nullptr;
    int passoOrigine = 6;
    int32_t righe = 0;
    switch (quale) {
    case InsiemeLista::Nessuno:
        break;
    case InsiemeLista::Condizionate:
        origine = s.ColonneCondizionate.dati().data();
        // NumCondizionate, not the size of the array, tells how many conditioned columns are
        // valid, as the array can keep its room after the count has dropped. The clamp stops a
        // negative or too large count from leading to reads outside the array.
        righe = std::clamp<int32_t>(s.NumCondizionate, 0, std::max(0, s.ColonneCondizionate.colonne()));
        break;
    case InsiemeLista::Ridotte:
        origine = s.ColonneRidotte.dati().data();
        righe = std::max(0, s.ColonneRidotte.colonne());
        break;
    case InsiemeLista::Accorpate:
        origine = s.ColonneAccorpate.dati().data();
        passoOrigine = 8;
        righe = std::max(0, s.ColonneAccorpate.colonne());
        break;
    }

    // Filled by appending, so that each byte of the copy is written once.
    std::vector<int16_t> numeri;
    // One row more than shown, for the unused row 0: 3 columns of width 6 take (3 + 1) * 6 = 24
    // numbers. With the full size reserved the appends below do not reallocate, which would need
    // room for two copies at once. A copy that does not fit throws here, before the model is
    // touched.
    numeri.reserve(static_cast<size_t>(righe + 1) * static_cast<size_t>(passo));
    ConsigliaPagineGrandi(numeri.data(), numeri.capacity() * sizeof(int16_t));
    numeri.assign(static_cast<size_t>(passo), 0);
    if (progresso && righe > 1) progresso->massimo(righe - 1);
    // Blocks of 201 rows, the bar moving at the start of each.
    constexpr int32_t Blocco = 201;
    // With 500 rows the blocks start at 0, 201 and 402, so the bar gets the maximum 499 and then
    // the values 201 and 402.
    for (int32_t r = 0; r < righe; r += Blocco) {
        if (progresso && r > 0) progresso->avanza(r, 0, 0);
        const int32_t fine = std::min(righe, r + Blocco);
        // Equal widths let a whole block go in with one insert. The + 1 skips row 0 of the source:
        // the first full block takes rows 1 to 201, which are elements 6 to 1211.
        if (passo == passoOrigine) {
            numeri.insert(numeri.end(), origine + static_cast<size_t>(r + 1) * 6, origine + static_cast<size_t>(fine + 1) * 6);
        } else {
            for (int32_t c = r + 1; c <= fine; ++c) {
                const int16_t* riga = origine + static_cast<size_t>(c) * static_cast<size_t>(passoOrigine);
                // A merged row is 8 wide in the set and 7 wide here: a zero for position 0, then
                // positions 1 to 6, while position 7 is left behind.
                numeri.push_back(0);
                numeri.insert(numeri.end(), riga + 1, riga + passo);
            }
        }
    }
    m.imposta(std::move(numeri), passo, righe);
}

int32_t RicostruisciInsieme(const ModelloColonne& m, Sistema& s, InsiemeLista quale)
{
    const int32_t righe = m.rowCount();
    const std::vector<int16_t>& numeri = m.numeri();
    const size_t passo = static_cast<size_t>(m.passo());
    auto copia = [&](auto& insieme) {
        using Insieme = std::decay_t<decltype(insieme)>;
        constexpr size_t P = Insieme::Passo;
        insieme.svuota();
        insieme.ridimensiona(righe);
        int16_t* d = insieme.dati().data();
        // Only positions that both layouts have are copied, without position 0. With a model row 7
        // wide and a set row 8 wide, k is 7 and six numbers are copied.
        const size_t k = std::min(P, passo);
        for (int32_t c = 1; c <= righe; ++c)
            std::memcpy(d + static_cast<size_t>(c) * P + 1, numeri.data() + static_cast<size_t>(c) * passo + 1,
                        (k - 1) * sizeof(int16_t));
    };
    switch (quale) {
    case InsiemeLista::Nessuno:
        // With no set shown there is nothing to rebuild, and the system stays untouched.
        return 0;
    case InsiemeLista::Condizionate:
        copia(s.ColonneCondizionate);
        s.NumCondizionate = righe;
        break;
    case InsiemeLista::Ridotte:
        copia(s.ColonneRidotte);
        break;
    case InsiemeLista::Accorpate:
        copia(s.ColonneAccorpate);
        break;
    }
    return righe;
}

// --- the list's state ---------------------------------------------------------------------

ListaColonne::ListaColonne(frmOwnMnu& w) : QObject(&w), w_(w)
{
    // listaColonne() finds this object by this name among the window's direct children, so the two
    // strings must agree.
    setObjectName(QStringLiteral("ListaColonne"));
    // A selection is one range of rows, as the deletion takes it.
    w.MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    w.MSFlexGrid1->installEventFilter(this);
    impostaSelezioneAttiva(false);
}

// The mark is written only here after construction, so that it and the colour of the selected text
// cannot drift apart.
void ListaColonne::impostaSelezioneAttiva(bool attiva)
{
    attiva_ = attiva;
    QPalette p = w_.MSFlexGrid1->palette();
    p.setColor(QPalette::HighlightedText, attiva ? Qt::white : Qt::black);
    w_.MSFlexGrid1->setPalette(p);
}

bool ListaColonne::righeScelte(int32_t& prima, int32_t& ultima) const
{
    const QTableView* v = w_.MSFlexGrid1;
    const int32_t righe = v->model()->rowCount();
    int32_t a = -1, b = -1;
    if (const QItemSelectionModel* sel = v->selectionModel()) {
        for (const QItemSelectionRange& r : sel->selection()) {
            // The ranges may come in any order, so the lowest top and the highest bottom are kept.
            // With the contiguous selection mode no unselected row lies between them.
            if (a < 0 || r.top() < a) a = r.top();
            if (r.bottom() > b) b = r.bottom();
        }
        if (a < 0 && sel->currentIndex().isValid()) a = b = sel->currentIndex().row();
    }
    // A range that reaches past the last row is refused too; prima and ultima then keep the
    // caller's values.
    if (a < 0 || b >= righe) return false;
    prima = a;
    ultima = b;
    return true;
}

bool ListaColonne::eventFilter(QObject* o, QEvent* e)
{
    // The event is only observed: the base filter returns false, so the table still handles its
    // own focus.
    if (o == w_.MSFlexGrid1 && e->type() == QEvent::FocusIn) impostaSelezioneAttiva(true);
    return QObject::eventFilter(o, e);
}

ListaColonne* listaColonne()
{
    frmOwnMnu* w = FinestraPrincipale();
    return w ? w->findChild<ListaColonne*>(QStringLiteral("ListaColonne"), Qt::FindDirectChildrenOnly) : nullptr;
}

// --- the commands -------------------------------------------------------------------------

void MostraColonne()
{
    if (Form2Visibile()) return;
    frmOwnMnu* w = FinestraPrincipale();
    ListaColonne* lista = listaColonne();
    if (!w || !lista) return;

    // 1.
    w->cursoreAttesa(true);
    ProgressoForm17 progresso(ApriForm17(QStringLiteral("Visualizzazione in corso...")));
    // 2.
    w->modelloColonne->svuota();
    lista->mostrato = InsiemeLista::Nessuno;
    w->MSFlexGrid1->hide();
    w->impostaColonneLista();
    // 3.-7.
    const InsiemeLista quale = InsiemeDaMostrare(sistema);
    try {
        CaricaLista(*w->modelloColonne, sistema, quale, &progresso);
    } catch (const std::bad_alloc&) {
        // 4.
        ui::msgBox(QStringLiteral("Impossibile visualizzare le colonne, memoria insufficiente."), ui::Pulsanti::Ok,
                   ui::Icona::Critica, TitoloLista);
        // The list is shown again but stays empty, since CaricaLista throws before it hands
        // anything to the model.
        w->cursoreAttesa(false);
        Forms::unload<Form17>();
        w->MSFlexGrid1->show();
        return;
    }
    // Set only once the rows are in the model, because a deletion writes the model's rows back
    // over the set named here.
    lista->mostrato = quale;
    // 8.
    w->MSFlexGrid1->show();
    w->ListaCol->setText(formattaQ(w->modelloColonne->rowCount(), "##,##0"));
    w->cursoreAttesa(false);
    Forms::unload<Form17>();
}

namespace {

// Works in stages: while there are reduced columns only those go, and a further call then removes
// the conditioned columns together with the merged rows. Any answer but Si leaves everything as it
// was.
void eliminaInsieme(frmOwnMnu& w)
{
    const QString domanda = sistema.ColonneRidotte.colonne() > 0
                                ? QStringLiteral("Si vogliono eliminare le colonne ridotte dalla memoria?")
                                : QStringLiteral("Si vogliono eliminare le colonne condizionate dalla memoria?");
    if (sistema.ColonneRidotte.colonne() <= 0) {
        // 1.1 The conditioned columns (and whatever was made from them).
        if (sistema.NumCondizionate < 1) return;
        if (ui::msgBox(domanda, ui::Pulsanti::SiNo, ui::Icona::Domanda, TitoloApplicazione, 2) != ui::Risposta::Si)
            return;
        sistema.ColonneRidotte.svuota();
        sistema.ColonneAccorpate.svuota();
        sistema.ColonnaCorrente.fill(0);
        // The conditioned array keeps its room; only its count drops.
        sistema.NumCondizionate = 0;
        sistema.NumEsaminate = 0;
        sistema.Interrompi = false;
        w.scriviPannello(2, QStringLiteral("Condizionate:  ") + formattaQ(0, "##,##0"));
    } else {
        // 1.2 The reduced columns alone.
        if (ui::msgBox(domanda, ui::Pulsanti::SiNo, ui::Icona::Domanda, TitoloApplicazione, 2) != ui::Risposta::Si)
            return;
        sistema.ColonneRidotte.svuota();
    }
    // Not the saved system any more; with no reduced column left there is no reduction.
    SistemaModificato(sistema);
    // 1.3 (merged rows that outlive the reduced columns make the system merged again)
    w.scriviPannello(3, sistema.ColonneAccorpate.colonne() > 0
                            ? QString::fromStdString(TestoPannelloAccorpate(sistema.ColonneAccorpate.colonne()))
                            : QStringLiteral("Ridotte:  0"));
    ScriviCostoSistema(sistema, CostoNullo::Importo);
    w.svuotaListaColonne();
}

void eliminaSelezione(frmOwnMnu& w, ListaColonne& lista, int32_t prima, int32_t ultima)
{
    // 1.-4. The rows go; the row numbers follow the rows that remain.
    w.cursoreAttesa(true);
    w.MSFlexGrid1->hide();
    // The rows leave the model first, because the rebuild takes what the model still holds as the
    // whole set. Removing rows 2 to 4 of 10 leaves 7, and r becomes 7.
    w.modelloColonne->eliminaRighe(prima, ultima);
    // 5.-6. The set the list shows, rebuilt from its rows.
    const int32_t r = RicostruisciInsieme(*w.modelloColonne, sistema, lista.mostrato);
    // A guarantee the remaining columns no longer give is no longer claimed.
    SistemaModificato(sistema);
    switch (lista.mostrato) {
    case InsiemeLista::Nessuno:
        break;
    case InsiemeLista::Condizionate:
        w.scriviPannello(2, QStringLiteral("Condizionate: ") + formattaQ(r, "##,##0"));
        break;
    case InsiemeLista::Ridotte:
        w.scriviPannello(3, QStringLiteral("Ridotte: ") + formattaQ(r, "##,##0"));
        break;
    // This step needs the merged set already rebuilt, since the conditioned columns are taken from
    // its rows.
    case InsiemeLista::Accorpate:
        // The rows that remain stand for the conditioned columns: the columns of the
        // rows deleted go with them, so that the system plays, and costs, what its list
        // shows. With no row left there is no conditioned column either.
        CondizionateDalleRighe(sistema.ColonneCondizionate, sistema.NumCondizionate, sistema.ColonneAccorpate);
        w.scriviPannello(2, QStringLiteral("Condizionate:  ") + formattaQ(sistema.NumCondizionate, "##,##0"));
        w.scriviPannello(3, r > 0 ? QStringLiteral("Accorpate:  ") + formattaQ(r, "##,##0") : QStringLiteral("Ridotte:  0"));
        break;
    }
    // 7.
    w.MSFlexGrid1->clearSelection();
    w.MSFlexGrid1->show();
    // Clearing the mark and moving the focus away at the end belong together: the mark comes back
    // only with a new FocusIn on the table, so until then another press asks about the whole set.
    lista.impostaSelezioneAttiva(false);
    w.cursoreAttesa(false);
    w.ListaCol->setText(formattaQ(r, "##,##0"));
    ScriviCostoSistema(sistema, CostoNullo::Importo);
    w.txtNoFocus->setFocus();
}

}  // namespace

void EliminaColonne()
{
    if (Form2Visibile()) return;
    frmOwnMnu* w = FinestraPrincipale();
    ListaColonne* lista = listaColonne();
    if (!w || !lista) return;

    int32_t prima = 0, ultima = 0;
    // The tests run from left to right, so righeScelte is asked only when the mark is set and a
    // filled list is shown. Failing one of them leads to the deletion of a whole set, not to doing
    // nothing.
    if (!lista->selezioneAttiva() || w->modelloColonne->rowCount() == 0 || lista->mostrato == InsiemeLista::Nessuno ||
        !lista->righeScelte(prima, ultima)) {
        eliminaInsieme(*w);
        return;
    }
    eliminaSelezione(*w, *lista, prima, ultima);
}
