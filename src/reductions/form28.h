// Form28 "Sistema ridotto con matrice di riduzione": the matrix window. It lists the
// reduction matrices (*.qvm) of the folder `matrici` of the application folder,
// applies the chosen one to the current forecast (its columns become the reduced
// columns, the integral development the conditioned columns) and refreshes the folder
// from the downloadable archive of matrices ("AGGIORNA MATRICI").
//
// The main window opens it modally from "Applica matrice di riduzione":
//
//   MostraForm28();   // returns when the window is gone
#pragma once

#include "common/scaricamento.h"
#include "reductions/dialogo_scaricabile.h"
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class Form28 : public DialogoScaricabile<Form28> {
    Q_OBJECT
public:
    Form28();

    // CaricaListaMatrici: one item per file of the folder whose name ends in ".qvm",
    // in any case (".QVM", ".Qvm"), "Sistema " + line 1 + " numeri, " + line 2 + " colonne, garanzia " +
    // line 3 + " punti"; nothing selected. A file that cannot be listed ends the
    // listing with a plain message; the items so far stay.
    void CaricaListaMatrici();
    // "Applica Matrice" (ApplicaMatrice).
    void ApplicaMatrice();
    // "AGGIORNA MATRICI" (AggiornaMatrici).
    void AggiornaMatrici();

    // The file name (without folder) of each item, by index.
    QStringList FileMatrici;

    QLabel* Label1 = nullptr;          // "Matrici di riduzione disponibili"
    QComboBox* Combo1 = nullptr;       // the matrices
    QPushButton* axButton1 = nullptr;  // "Applica Matrice"
    QPushButton* axButton3 = nullptr;  // "AGGIORNA MATRICI"
    QPushButton* axButton2 = nullptr;  // "Annulla"
};

// The folder of the matrices (the application folder's "matrici") and the archive the
// update downloads (the application folder's "quorvantel_matrici.zip").
QString CartellaMatrici();
QString ArchivioMatrici();
// Finishes or undoes an update of the matrix folder that was interrupted (the program
// killed during "AGGIORNA MATRICI") by the update's journal and clears what the journal
// names: the folder is then the old one with the old archive or the new one with the new
// archive. While another copy of the program updates the folder it does nothing. The
// window runs it as it opens (each update does the same under its lock). Returns why an
// interrupted update could not be finished or undone (the refusal's message), else empty.
QString RiprendiAggiornamentoMatrici();
// The same, then, under the update's lock and with nothing of an update left, makes the
// matrix folder when missing (a fresh application folder has none until an update). An
// interrupted update that set the folder aside gets it back instead of an empty one. Returns
// why an interrupted update could not be finished or undone, as RiprendiAggiornamentoMatrici.
QString CreaCartellaMatrici();
// The parameters of the archive's download: redirects to https only; tests add the
// certificate of their local server.
ParametriRichiesta& ParametriScaricamentoMatrici();

// Shows Form28 modally (loading and listing it afresh when it is not loaded).
int MostraForm28();
