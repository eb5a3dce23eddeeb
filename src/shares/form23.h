// Form23, "Divisione in quote del sistema": the cost of the system in memory divided
// into equal shares, and the participants who bought them, one row each of table
// quotesistema, shown in an editable grid ordered by name. The window adds a participant
// through three input boxes, deletes one, deletes them all and prints the share report.
// The rows belong to the system in memory (the system file carries them), so every
// change here marks the system as unsaved. Every opening is a fresh load: closing
// unloads it.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/forms.h"
#include "core/currency.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The rows of quotesistema as the grid shows them: a snapshot read in the order of the
// name, each row keyed by its rowid (the table has no key of its own, and two identical
// rows must stay two rows), plus the empty last line on which the user adds a row.
// An edit is stored at once, with bound values; one the archive refuses is reported and
// the cell keeps what was stored.
class ModelloQuote : public QAbstractTableModel {
    Q_OBJECT
public:
    // The fields, in the table's order.
    enum Campo { Quotesistema, Nominativo, Telefono, Numeroquote, Percentuale, NumeroCampi };
    struct Riga {
        qint64 rowid = 0;
        std::array<std::optional<QString>, NumeroCampi> campi;
        QString testo(Campo c) const { return campi[c].value_or(QString()); }
    };

    explicit ModelloQuote(QObject* parent = nullptr);

    // Reads the rows again ("SELECT ... ORDER BY nominativo"); a failure leaves no row.
    void ricarica();
    const std::vector<Riga>& righe() const { return righe_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valore, int role = Qt::EditRole) override;

    // The field shown in grid column c (Nominativo, Telefono, Numeroquote, Percentuale).
    static Campo campoDellaColonna(int c);

    // The shares every row holds together: the sum of each row's bought shares.
    int64_t quoteVendute() const;

    // The window's number of shares, the one every row holds (nullopt while it has
    // none): a row started on the empty line takes it, and a count typed in the grid
    // may be at most the shares it leaves free plus the row's own count.
    std::function<std::optional<int32_t>()> numeroQuote;

private:
    std::vector<Riga> righe_;
};

class Form23 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    // The load: the row set, then the cost of one share.
    Form23();

    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;  // the number of shares
    QLabel* Label2 = nullptr;
    QLabel* lblCostoQuota = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblQuoteLibere = nullptr;
    QPushButton* axButton4 = nullptr;  // "Resetta quote"
    QPushButton* axButton3 = nullptr;  // "Stampa quote"
    QPushButton* axButton1 = nullptr;  // "Aggiungi quota"
    QPushButton* axButton2 = nullptr;  // "Elimina quota"
    QGroupBox* Frame1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Data1 = nullptr;           // the record-navigation bar
    QToolButton* Data1Primo = nullptr;
    QToolButton* Data1Precedente = nullptr;
    QToolButton* Data1Successivo = nullptr;
    QToolButton* Data1Ultimo = nullptr;
    QPushButton* axButton5 = nullptr;  // "Chiudi finestra"
    ModelloQuote* modello = nullptr;

    // The cost of one share: the cost of the system (CostoSistemaEntro, as the status bar
    // shows it) divided by the number of shares in force, rounded half to even to a
    // multiple of 0,10 (exactly, in integers), into lblCostoQuota; 0,00 while there is
    // no number of shares, "Overflow" when the cost or the share does not fit the
    // currency. A number typed in Text1 changes it once it is taken, as it
    // changes the rows and the free shares.
    void CalcolaQuota();
    // The free shares (the number of shares less every row's bought shares, never
    // shown below 0), the addition off when none is free and Text1 locked when every
    // share is sold, the system unsaved, and no current row afterwards.
    void RefresQuoteDisponibili();
    // On show and whenever the window becomes active again: the rows made one division
    // (their number of shares: the first row's valid one, else the window's) and, when
    // that changed anything, read again with Text1 showing the number (otherwise a
    // number typed and not yet confirmed stays); then the free shares.
    void Form_Activate();
    // While no row exists the number typed is the number of shares at once; with rows
    // it is taken when the user leaves Text1 or presses Return (Text1_Conferma).
    void Text1_Change();
    // Takes the number typed in Text1 as the number of shares of every row, each row's
    // percentage following; one that is not a whole number of 1 or more, or is below
    // the shares sold, is refused with a message and Text1 shows the number in force
    // again. True when Text1 holds the number in force afterwards. Every command runs it
    // first, so a number typed and not yet confirmed is never left behind.
    bool Text1_Conferma();
    void AggiungiQuota();   // axButton1
    void EliminaQuota();    // axButton2
    void StampaQuote();     // axButton3
    void ResettaQuote_Click();  // axButton4
    void axButton5_Click();     // "Chiudi finestra": unload

    // The row the grid points at (nullopt when none is current: after a load, an
    // addition or a recount, until the user picks one).
    std::optional<ModelloQuote::Riga> rigaCorrente() const;

    // The cost of one share for the given system cost and text of the share count: 0
    // when the text holds no number above 0, nullopt when the share rounded to 0,10
    // leaves the currency.
    static std::optional<Currency> CostoQuota(Currency costoSistema, const QString& numeroQuote);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void spostaCorrente(int riga);
    // The free shares: the number of shares less the shares sold (below 0 only for
    // rows written otherwise than by this window).
    int64_t quoteLibere() const;
    // The cost of one share, and the free shares into lblQuoteLibere (0 at least), the
    // addition off when none is free or there is no number of shares, Text1 locked when
    // every share is sold.
    void mostraQuoteLibere();

    // The number of shares in force: every row holds it; 0 while Text1 holds no whole
    // number of 1 or more and no row exists.
    int32_t numeroQuote_ = 0;
    // Text1_Conferma is under way (its message box may take the focus from Text1).
    bool inConferma_ = false;
};

// Opens the share window modally, from a fresh load (the command table's opener).
void MostraForm23();
