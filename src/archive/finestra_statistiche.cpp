/*
 * Builds the window that two statistics views share and holds what they have in common: the
 * layout, the reading of the draw count and scope, and the display of a result. The derived
 * constructor does the rest: it connects axButton1, fills table_ and Text1, computes a
 * statistiche::Risultato and hands it to mostra. Command2_Click passes the chosen range on through
 * the global sistema, which the parameter window reads while it is being built, so the range has
 * to be written before that window opens.
 */
#include "archive/finestra_statistiche.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>
#include <limits>

#include "archive/form16.h"
#include "common/archivio.h"
#include "common/filtro_cifre.h"
#include "common/principale.h"
#include "common/pulsante_opzione.h"
#include "common/servizi.h"
#include "common/twips.h"
#include "common/ui.h"
#include "engine/sistema.h"

// Leaves the grid without rows and both Text1 and table_ empty. A derived class computes after
// this returns, since its result goes into the widgets made here.
FinestraStatistiche::FinestraStatistiche(const char* nome, const QString& titolo, const QString& etichetta1,
                                         const QString& etichetta9, const QString& etichetta2)
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titolo);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(tw(8400), tw(7200));

    const auto etichetta = [this](const char* n, const QString& t, const QRect& r) {
        auto* l = new QLabel(t, this);
        l->setObjectName(QString::fromLatin1(n));
        l->setGeometry(r);
        return l;
    };
    Label1 = etichetta("Label1", etichetta1, twRect(120, 120, 3600, 300));
    Label7 = etichetta("Label7", QStringLiteral("N°"), twRect(180, 480, 560, 270));
    Label9 = etichetta("Label9", etichetta9, twRect(740, 480, 700, 270));
    MSFlexGrid1 = new QTableWidget(0, 2, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->horizontalHeader()->setVisible(false);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(tw(255));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move within it.
    MSFlexGrid1->setTabKeyNavigation(false);
    MSFlexGrid1->setColumnWidth(0, tw(560));
    MSFlexGrid1->setColumnWidth(1, tw(560));
    MSFlexGrid1->setStyleSheet(QStringLiteral("QTableWidget { color: blue; background-color: #E0E0E0; }"));
    MSFlexGrid1->setGeometry(twRect(120, 780, 1440, 6240));

    Label2 = etichetta("Label2", etichetta2, twRect(1800, 480, 6400, 300));
    Label3 = etichetta("Label3", QString(), twRect(1800, 780, 6400, 3300));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFrameShape(QFrame::Box);

    Option2 = new QRadioButton(QStringLiteral("Esamina le ultime"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(twRect(1800, 4320, 2400, 300));
    // Checked before a derived constructor computes, so the first result is taken with the scope
    // of the last draws.
    Option2->setChecked(true);
    Option1 = new QRadioButton(QStringLiteral("Esamina le prime"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(twRect(1800, 4680, 2400, 300));
    gruppoOpzioni(this, {Option2, Option1});
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setGeometry(twRect(4320, 4440, 1000, 360));
    soloCifre(Text1, Backspace::Scartato);
    // This brings the field's FocusOut to eventFilter without a subclass of QLineEdit.
    Text1->installEventFilter(this);
    Label8 = etichetta("Label8", QStringLiteral("COLONNE"), twRect(5400, 4480, 1200, 300));

    const auto pulsante = [this](const char* n, const QString& t, const QRect& r) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(n));
        b->setGeometry(r);
        return b;
    };
    axButton1 = pulsante("axButton1", QStringLiteral("RIELABORA"), twRect(6600, 4380, 1600, 480));
    Command1 = pulsante("Command1", QStringLiteral("Imposta un pronostico"), twRect(1800, 5400, 3000, 480));
    Command2 = pulsante("Command2", QStringLiteral("Visualizza parametri"), twRect(5160, 5400, 3000, 480));
    axButton4 = pulsante("axButton4", QStringLiteral("Chiudi Finestra"), twRect(5160, 6480, 3000, 540));
    // The forecast generator lives above this library: the button waits for its opener.
    Command1->setEnabled(static_cast<bool>(servizi::ApriGeneratorePronostico));
    // Needs the fixed size set above: rect().center() is half of it, and taking it from the centre
    // of the screen gives the top left corner.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    connect(Command1, &QPushButton::clicked, this, &FinestraStatistiche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraStatistiche::Command2_Click);
    connect(axButton4, &QPushButton::clicked, this, &QDialog::close);
}

bool FinestraStatistiche::eventFilter(QObject* o, QEvent* e)
{
    // Switching to another window, opening a popup or going to the menu bar leaves the typed text
    // as it is; moving to another control corrects it. The event is then handed on to QDialog.
    if (o == Text1 && e->type() == QEvent::FocusOut) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason)
            Text1_LostFocus();
    }
    return QDialog::eventFilter(o, e);
}

int32_t FinestraStatistiche::valoreText1() const
{
    bool ok = false;
    // Parsed in 64 bits so that a value too big for int32_t can still be read and then clamped:
    // "3000000000" gives 2147483647. Text that does not parse, such as a number of 25 digits,
    // gives the same maximum, and an empty field gives 0.
    const qlonglong v = Text1->text().toLongLong(&ok);
    if (!ok) return Text1->text().isEmpty() ? 0 : std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp<qlonglong>(v, 0, std::numeric_limits<int32_t>::max()));
}

statistiche::Ambito FinestraStatistiche::ambito() const
{
    return Option1->isChecked() ? statistiche::Ambito::Prime : statistiche::Ambito::Ultime;
}

void FinestraStatistiche::Text1_LostFocus()
{
    const auto righe = static_cast<int32_t>(table_.size());
    const int32_t v = valoreText1();
    // With 120 draws read, "0", an empty field and "500" become "120", while "30" stays. With
    // table_ empty the result is "0" whatever was typed.
    if (v < 1 || v > righe) Text1->setText(QString::number(righe));
}

void FinestraStatistiche::mostra(const statistiche::Risultato& r, bool vuotoSeZero)
{
    MSFlexGrid1->clearContents();
    // Removing the rows takes the old selection and current cell away with them.
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setRowCount(55);
    for (int n = 1; n <= 55; ++n) {
        MSFlexGrid1->setItem(n - 1, 0, new QTableWidgetItem(u' ' + QString::number(n)));
        // valore is indexed by the number itself, 1 to 55, while grid rows start at 0: hence n for
        // the value and n - 1 for the row.
        const int16_t v = r.valore[static_cast<size_t>(n)];
        MSFlexGrid1->setItem(n - 1, 1, new QTableWidgetItem(vuotoSeZero && v == 0 ? QString() : QString::number(v)));
    }
    MSFlexGrid1->setCurrentCell(0, 1);
    Label3->setText(r.elenco);
}

void FinestraStatistiche::Command1_Click()
{
    // Without an opener the click does nothing. The question comes up when conditioned columns
    // exist and are unsaved, and an answer other than Si leaves them alone.
    if (!servizi::ApriGeneratorePronostico) return;
    if (sistema.NumCondizionate > 0 && !sistema.SistemaSalvato &&
        ui::msgBox(QStringLiteral("Attenzione modificando il pronostico le colonne in memoria verranno perse, continuare?"),
                   ui::Pulsanti::SiNo, ui::Icona::Domanda, QStringLiteral("ATTENZIONE"), 2) != ui::Risposta::Si)
        return;
    servizi::ApriGeneratorePronostico();
}

void FinestraStatistiche::Command2_Click()
{
    // In 32 bits, N kept within 1..D, then narrowed to the 16-bit ids.
    int64_t d = 0;
    try {
        // Counted from the archive at the click, not taken from table_, which dates from the last
        // read. A failure leaves d at 0.
        d = numeroEstrazioni();
    } catch (const ErroreArchivio&) {
    }
    // std::clamp requires an upper bound not below the lower one, hence max(d, 1) when there are
    // no draws.
    const int64_t n = std::clamp<int64_t>(valoreText1(), 1, std::max<int64_t>(d, 1));
    // With 200 draws and N = 30, the last ones are 171 to 200 and the first ones 1 to 30. With d =
    // 0 the ranges are 0 to 0 and 1 to 1.
    const int64_t iniziale = ambito() == statistiche::Ambito::Ultime ? d - n + 1 : 1;
    const int64_t finale = ambito() == statistiche::Ambito::Ultime ? d : n;
    // Saturates where a bare cast would wrap: 40000 becomes 32767.
    const auto a16 = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); };
    sistema.EstrazioneIniziale = a16(iniziale);
    sistema.EstrazioneFinale = a16(finale);
    ui::puntatoreClessidra(*this);
    ApriForm16();
    ui::puntatoreNormale(*this);
}
