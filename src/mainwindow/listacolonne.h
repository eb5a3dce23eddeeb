// The main window's column list: "VISUALIZZA" (MostraColonne) fills MSFlexGrid1 with a
// snapshot of the columns of the system, "Elimina colonne" (EliminaColonne) deletes the
// rows selected in it and rebuilds the set that the list shows from the rows that
// remain, or, with no selection to take into account, deletes a whole column set after
// a question.
//
// The list is a model over a flat copy of the set (ModelloColonne): the 3,478,761 rows
// of a full development cost no strings. It remembers which set it shows, so that a
// deletion rebuilds that set, and whether it has had the focus since the last deletion
// by selection (the "selection mark"): before that, a selection is not taken into
// account and the next press takes the whole-set road.
#pragma once

#include <QObject>

#include <cstdint>

#include "engine/sistema.h"

class frmOwnMnu;
class ModelloColonne;

// The set a list shows.
enum class InsiemeLista { Nessuno, Condizionate, Ridotte, Accorpate };

// The set the system lists: the reduced columns when there are any, else the merged
// rows when there are any, else the conditioned columns.
InsiemeLista InsiemeDaMostrare(const Sistema& s);

// Fills `m` with a copy of set `quale` of `s`: columns 1..NumCondizionate of the
// conditioned set, every reduced column, or positions 1..6 of every merged row.
// `progresso` (may be null) gets the maximum rows - 1 (when there is more than one
// row) and the row reached every 201 rows. Throws std::bad_alloc when the copy does
// not fit in memory (the model then keeps what it had).
void CaricaLista(ModelloColonne& m, const Sistema& s, InsiemeLista quale, Progresso* progresso = nullptr);

// Set `quale` of `s` rebuilt from the rows of `m`, in order; returns their number R.
// The conditioned set also gets NumCondizionate = R; merged rows get position 7 empty.
int32_t RicostruisciInsieme(const ModelloColonne& m, Sistema& s, InsiemeLista quale);

// The state of the main window's list: which set it shows and the selection mark.
// A child of the main window (objectName "ListaColonne"); it watches MSFlexGrid1's focus.
class ListaColonne : public QObject {
    Q_OBJECT
public:
    explicit ListaColonne(frmOwnMnu& w);

    // The set the rows of the list were taken from (meaningful while it has rows).
    InsiemeLista mostrato = InsiemeLista::Nessuno;

    // The selection mark: true once the list has had the focus, false at start and
    // after each deletion by selection. It is also the list's colour for selected
    // text: white when true, black when false.
    bool selezioneAttiva() const { return attiva_; }
    void impostaSelezioneAttiva(bool attiva);

    // The rows of the list that a deletion by selection removes (from 0, first <= last):
    // the range selected, else the current row. False when the list has neither.
    bool righeScelte(int32_t& prima, int32_t& ultima) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmOwnMnu& w_;
    bool attiva_ = false;
};

// The list state of the started main window (null without one).
ListaColonne* listaColonne();

// "VISUALIZZA" and "Visualizza colonne": fills the list with the set the system lists,
// "ListaCol" then shows the number of rows as "##,##0". Nothing while a long job's
// progress window is visible.
void MostraColonne();

// "Elimina colonne". Nothing while a long job's progress window is visible.
void EliminaColonne();
