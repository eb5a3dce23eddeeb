// frmOwnMnu: the main window. The grid of 55 number boxes from which the forecast is
// rebuilt at every change, the forecast size, the eight command buttons, the column
// list, the seven top menus and the four status-bar panels that state what the system
// in memory holds. Other subsystems use it through ServiziPrincipale (common/principale.h).
#pragma once

#include <QMainWindow>
#include <QPushButton>

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/principale.h"
#include "mainwindow/menu_disegnato.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStyle;
class QTableView;
class QTimer;
class QWidget;
class ModelloColonne;
class ComandiPrincipale;

// A number box: a check box drawn as a push button. While the progress window of a
// long job is visible it ignores the user's clicks (mouse or keyboard) and keeps its
// state; values set by the program always go through.
class CasellaNumero : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void nextCheckState() override;
};

class frmOwnMnu : public QMainWindow, public ServiziPrincipale {
    Q_OBJECT
public:
    explicit frmOwnMnu(QWidget* parent = nullptr);
    ~frmOwnMnu() override;

    // Load steps 2, 4 to 8 and 10 to 12: the owner-drawn layer's pieces, column widths,
    // zero panel texts, the empty system in memory (the price of one column already
    // read), the empty shares table, the reduction type, the saved flag, the version
    // label, update.txt and the caption.
    void Carica();

    // The update timer (5000 ms): the start-up starts it when asked (OpzioniAvvio).
    // Its tick waits while the progress window or a modal window is up; otherwise it
    // stops the timer and runs the update check once.
    QTimer* Timer1 = nullptr;
    void Timer1_Timer();

    // The owner-drawn menus (mainwindow/menu_disegnato.h), never switched on: PreparaMenu
    // installs their style on every menu and keeps the previous one; ScaricaMenuDisegnato,
    // run by the unload, puts the previous style back and releases PaintEffects.
    void PreparaMenu();
    void ScaricaMenuDisegnato();
    TabellaDidascalie Didascalie;
    std::unique_ptr<PaintEffects> paintEffects;

    // The widths of the column list's two columns: the row numbers 1600 twips, the
    // numbers the rest of the list's width.
    void impostaColonneLista();

    // Rebuilds the forecast after box `casella` (0..54) changed value.
    void AggiornaPronostico(int casella);
    // The development command ("SVILUPPO", menu Sviluppo).
    void AvviaSviluppo();
    // The menu command Esci: save question, print pages, clean-up, close. False when
    // the user pressed Esc on the save question, or asked to save and the save did
    // not happen (dialog cancelled, write failed): the program then goes on, with the
    // system in memory still unsaved.
    bool Esci_Click();

    // Save-as of the system file commands: the exit runs it when the user wants the
    // system saved. True when the system was written; otherwise the exit stops.
    std::function<bool()> SalvaConNome;

    // --- ServiziPrincipale ---------------------------------------------------------
    QString testoPannello(int pannello) const override;
    void scriviPannello(int pannello, const QString& testo) override;
    QString testoNumeri() const override;
    void svuotaListaColonne() override;
    bool numeroSelezionato(int numero) const override;
    void selezionaNumero(int numero, bool giu) override;
    QString titolo() const override;
    void impostaTitolo(const QString& testo) override;
    void cursoreAttesa(bool attesa) override;
    void abilitaMenu(bool abilitati) override;
    QWidget* finestra() override { return this; }
    QString fileSistema() const override { return CommonDialog1_FileName; }
    void abilitaSalva(bool abilitato) override;

    // The file dialog's file name: the current system's file (empty for a system
    // without one), set by the file commands (mainwindow/comandi_file.h).
    QString CommonDialog1_FileName;
    // The folder of the system file last opened or saved here: where the system's
    // dialogs start once a new system has no file of its own.
    QString cartellaUltimoSistema;

    // --- controls (object names as in the layout) ------------------------------------
    std::array<CasellaNumero*, 55> chkPron{};
    std::array<QPushButton*, 9> axButton{};  // 1..8
    std::array<QLabel*, 5> pannello{};      // 1..4: the panels of StatusBar1
    QLabel* lblNumeri = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* ListaCol = nullptr;
    QLineEdit* txtNoFocus = nullptr;
    QTableView* MSFlexGrid1 = nullptr;
    ModelloColonne* modelloColonne = nullptr;
    QMenu* MenuFile = nullptr;
    QMenu* Calcola = nullptr;
    QMenu* Condizioni = nullptr;
    QMenu* Riduzione = nullptr;
    QMenu* Visualizza = nullptr;
    QMenu* Archivio = nullptr;
    QMenu* Aiuto = nullptr;
    QAction* Esci = nullptr;
    QAction* Sviluppo = nullptr;
    // Every menu item, the toolbar and the buttons' clicks (mainwindow/comandi.h).
    ComandiPrincipale* comandi = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void creaControlli();
    void creaMenu();
    void coloraCasella(int casella);
    // Steps 1 to 3 of the exit: save question, print pages, clean-up. False, with
    // nothing cleaned up, on Esc at the question or when the save the user asked for
    // did not happen.
    bool passiUscita();
    // The main window's unload and end of the application.
    void termina();

    bool terminata_ = false;
    std::unique_ptr<StileMenuDisegnato> stileMenu_;
    std::vector<std::pair<QPointer<QMenu>, QPointer<QStyle>>> stiliPrecedenti_;
};
