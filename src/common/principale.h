// What the main window offers to the other subsystems: its four status-bar panels,
// the forecast size label, the column list, the 55 number boxes, the caption, the busy
// pointer and the seven top menus. The main window (mainwindow/) implements the
// interface and registers itself when it is created; lower layers reach it through
// `principale()` without depending on the main window's library.
#pragma once

#include <QString>

#include "core/currency.h"

class QWidget;
struct Sistema;

class ServiziPrincipale {
public:
    virtual ~ServiziPrincipale() = default;

    // Status-bar panels 1..4, always written and read whole. Other panel numbers are
    // ignored (writing) or read as empty text.
    virtual QString testoPannello(int pannello) const = 0;
    virtual void scriviPannello(int pannello, const QString& testo) = 0;

    // The label `lblNumeri`: the size of the forecast as decimal text.
    virtual QString testoNumeri() const = 0;
    // Its numeric value (0 when the text holds no number).
    int numeriScelti() const { return testoNumeri().toInt(); }

    // Empties the column list: `MSFlexGrid1` gets 0 rows, `ListaCol` shows "0".
    virtual void svuotaListaColonne() = 0;

    // The number boxes `chkPron`: box of number n (1..55) down or up. Setting a box to a
    // different value runs the forecast update exactly as a user's click does; setting
    // the value it already has runs nothing.
    virtual bool numeroSelezionato(int numero) const = 0;
    virtual void selezionaNumero(int numero, bool giu) = 0;

    // The main window's caption.
    virtual QString titolo() const = 0;
    virtual void impostaTitolo(const QString& testo) = 0;

    // Hourglass pointer on the main window (true) or the normal pointer (false).
    virtual void cursoreAttesa(bool attesa) = 0;

    // Enables or disables the seven top menus (File, Calcola, Condizioni, Riduzione,
    // Visualizza, Archivio, ?).
    virtual void abilitaMenu(bool abilitati) = 0;

    // The main window itself, as parent of the windows that stay above it.
    virtual QWidget* finestra() = 0;

    // The current system's file, the full path (empty for a system without a file):
    // the reports print its name.
    virtual QString fileSistema() const { return {}; }

    // Enables or disables the menu item `Salva` together with the toolbar's "salva".
    virtual void abilitaSalva(bool) {}
};

// The registered main window, or an inert stand-in (reads give empty texts, writes go
// nowhere) while no main window exists.
ServiziPrincipale& principale();
bool principaleCaricata();

// Called by the main window: when it is created (with itself) and when it is destroyed
// (with nullptr).
void RegistraPrincipale(ServiziPrincipale* p);

// The cost of the system as panel 4 and the reports show it, from the system itself:
// "Costo Sistema (€): " followed by CostoSistema (the price of one column, `prezzo` or
// CostoColonna, times the columns the system plays) formatted "##,##0.00"; the zero text
// "Costo Sistema (€):  0" when the system plays no column. Never throws: a cost beyond
// the currency (only a system of more columns than the whole development, with a price
// near the largest one admitted, PrezzoMassimo) reads "Costo Sistema (€): Overflow".
//
// The roads that report a count they have just made (a development, a reduction's
// outcome, deleting rows from the list) price even a count of 0 ("Costo Sistema (€):
// 0,00"): they pass CostoNullo::Importo. The zero text belongs to the roads that leave
// the system empty (load, new system, a stop, an error). The roads that leave the
// columns as they are and only price them again (Apri, after writing the panels the file
// holds; OK in Informazioni sistema) pass CostoNullo::ComeMostrato: a system playing no
// column keeps whichever of the two zero forms panel 4 shows, so that a file saved and
// opened again saves byte for byte and a confirmed price changes no text; any other text
// there becomes the zero text.
enum class CostoNullo { TestoZero, Importo, ComeMostrato };
QString TestoCostoSistema(const Sistema& s, Currency prezzo, CostoNullo nullo = CostoNullo::TestoZero);
QString TestoCostoSistema(const Sistema& s, CostoNullo nullo = CostoNullo::TestoZero);

// Writes panel 4 from TestoCostoSistema. Every command that changes the columns the
// system plays, or the price of a column, ends with it: the panel never holds a cost
// of its own.
void ScriviCostoSistema(const Sistema& s, CostoNullo nullo = CostoNullo::TestoZero);
