/*
 * Shows the archive of draws in a grid and runs the commands that change or analyse it.
 * Form_Activate is the hub: it reloads the model, selects the last row and refreshes the date
 * label, and it runs on showing the window and after each command that may have changed the data.
 * Archive errors are caught here and leave the window open with the rows it had. The windows for
 * adding, delays and frequencies open modally, so the reload after them sees their result.
 */
#include "archive/form12.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "archive/form13.h"
#include "archive/form15.h"
#include "archive/form25.h"
#include "archive/modello_estrazioni.h"
#include "common/archivio.h"
#include "common/principale.h"
#include "common/twips.h"
#include "common/ui.h"

namespace {

// Used as the starting text, as the prefix of the date and as the text to return to when the last
// draw is deleted, so the three cannot drift apart.
const QString DidascaliaLabel6 = QStringLiteral("Ultimo aggiornamento");

// The rectangle is relative to genitore, not to the window, which is why the buttons of Frame1 and
// Frame2 can use the same coordinates. The parent also owns the button and deletes it.
QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo, const QString& suggerimento,
                      const QRect& r)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(suggerimento);
    b->setGeometry(r);
    // The archive's command colour (&H0045CAD1&).
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: #D1CA45; }"));
    return b;
}

// "dd/mm/yyyy" of a stored day "yyyy-mm-dd".
QString dataMostrata(const QString& iso)
{
    // Characters 8-9 are the day, 5-6 the month and 0-3 the year. Length is the one thing tested:
    // text that is not 10 characters long comes back unchanged.
    return iso.size() == 10 ? iso.mid(8, 2) + u'/' + iso.mid(5, 2) + u'/' + iso.left(4) : iso;
}

}  // namespace

Form12::Form12() : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Archivio colonne vincenti"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(tw(10080), tw(6600));

    DBGrid1Caption = new QLabel(QStringLiteral("COLONNE ESTRATTE NEI CONCORSI PRECEDENTI"), this);
    DBGrid1Caption->setObjectName(QStringLiteral("DBGrid1Caption"));
    DBGrid1Caption->setAlignment(Qt::AlignCenter);
    DBGrid1Caption->setFrameShape(QFrame::Panel);
    DBGrid1Caption->setGeometry(twRect(120, 120, 6960, 330));

    modello = new ModelloEstrazioni(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modello);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move within it.
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(tw(270));
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->setGeometry(twRect(120, 450, 6960, 5970));
    // One width for each of the nine columns. They add up to 6540 against a grid 6960 wide, which
    // leaves 420 for the frame and the scroll bar. The model has to be set before this, because a
    // header without columns has nothing to resize.
    const int larghezze[9] = {1080, 600, 600, 600, 600, 600, 660, 960, 840};
    for (int c = 0; c < 9; ++c) DBGrid1->setColumnWidth(c, tw(larghezze[c]));

    Label6 = new QLabel(DidascaliaLabel6, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setGeometry(twRect(7260, 120, 2580, 690));

    Frame1 = new QGroupBox(QStringLiteral("Gestione archivio"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(7260, 960, 2580, 1620));
    Command3 = pulsante(Frame1, "Command3", QStringLiteral("Aggiungi"),
                        QStringLiteral("Aggiunge una colonna in archivio"), twRect(240, 330, 2100, 495));
    Command4 = pulsante(Frame1, "Command4", QStringLiteral("Elimina"), QStringLiteral("Elimina la colonna selezionata"),
                        twRect(240, 930, 2100, 495));

    Frame2 = new QGroupBox(QStringLiteral("Statistiche "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twRect(7260, 2760, 2580, 1620));
    Command1 = pulsante(Frame2, "Command1", QStringLiteral("Ritardi"),
                        QStringLiteral("Visualizza i numeri in ordine di ritardo"), twRect(240, 330, 2100, 495));
    Command2 = pulsante(Frame2, "Command2", QStringLiteral("Frequenze"),
                        QStringLiteral("Visualizza i numeri in ordine di frequenza"), twRect(240, 930, 2100, 495));

    axButton3 = new QPushButton(QStringLiteral("Chiudi Finestra"), this);
    axButton3->setObjectName(QStringLiteral("axButton3"));
    axButton3->setGeometry(twRect(7260, 5880, 2580, 540));

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    connect(Command3, &QPushButton::clicked, this, &Form12::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form12::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &Form12::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form12::Command2_Click);
    connect(axButton3, &QPushButton::clicked, this, &QDialog::close);

    // The load: the record set over every draw, on its last row.
    try {
        // Fills the grid before the window is shown; showEvent then reads the archive again.
        // Catching the error keeps it from leaving the constructor, so the window still opens.
        modello->ricarica();
        selezionaUltima();
    } catch (const ErroreArchivio&) {
    }
}

// A window can receive this event more than once, so Form_Activate must stand being repeated.
void Form12::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

void Form12::selezionaUltima()
{
    const int n = modello->rowCount();
    // With no rows, n - 1 would be -1 and there would be no index to select.
    if (n == 0) return;
    const QModelIndex i = modello->index(n - 1, 0);
    // Command4_Click takes the draw to delete from the current index, so it is set along with the
    // highlighted row.
    DBGrid1->setCurrentIndex(i);
    DBGrid1->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGrid1->scrollTo(i);
}

void Form12::Form_Activate()
{
    try {
        modello->ricarica();
    } catch (const ErroreArchivio&) {
        // Errors are ignored: the grid keeps what it showed.
    }
    // Runs after a failed reload too, on the rows still held. The test below guards back(), which
    // must not be called on an empty list.
    selezionaUltima();
    if (!modello->righe().empty())
        Label6->setText(DidascaliaLabel6 + u' ' + dataMostrata(modello->righe().back().estrazione));
}

void Form12::Command3_Click()
{
    // Unloading first makes get build a new form instead of returning one left from before. The
    // reload at the end runs whether or not a draw was added.
    Forms::unload<Form25>();
    ui::mostraModale(Forms::get<Form25>());
    Forms::unload<Form25>();
    Form_Activate();
}

void Form12::Command4_Click()
{
    const QModelIndex i = DBGrid1->currentIndex();
    // An empty grid has no valid current index, and the row is checked against the model before it
    // is used to index righe().
    if (!i.isValid() || i.row() >= modello->rowCount()) return;
    // Copied out before the question and the deletion, since the reload replaces the rows. The
    // message shows this id, not the row number.
    const int32_t id = modello->righe()[static_cast<size_t>(i.row())].id;
    const ui::Risposta r = ui::msgBox(QStringLiteral("Si è sicuri di volere eliminare la colonna n° ") + u' ' +
                                          QString::number(id) + QStringLiteral(" dall'archivio?"),
                                      ui::Pulsanti::SiNo, ui::Icona::Domanda, QStringLiteral("Attenzione"), 2);
    if (r != ui::Risposta::Si) return;
    try {
        eliminaEstrazione(id);
    } catch (const ErroreArchivio&) {
        return;  // rolled back: nothing changed, nothing said
    }
    // Reloads so that the grid and the next deletion work on the ids now in the archive. With no
    // draws left it does not touch the label, hence the reset after it.
    Form_Activate();
    // The only draw gone: the label goes back to its design caption.
    if (modello->righe().empty()) Label6->setText(DidascaliaLabel6);
}

void Form12::Command1_Click()
{
    ApriForm15();
    Form_Activate();
}

void Form12::Command2_Click()
{
    ApriForm13();
    Form_Activate();
}

// While the window is open, the delay and frequency forms find it through Forms::instance to set
// its pointer.
void ApriForm12()
{
    Forms::unload<Form12>();
    ui::mostraModale(Forms::get<Form12>());
    Forms::unload<Form12>();
}
