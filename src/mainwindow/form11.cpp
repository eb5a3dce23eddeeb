/*
 * Builds a fixed-size dialog that describes the system in memory and lets the price of one column
 * be changed. The constructor fills the sentence, the condition list and the tolerated errors
 * once, while the price box is filled from `sistema` at every show. The arrows and OK read the box
 * through LeggiCosto, and TestoCosto turns amounts back into text. OK makes its checks first, then
 * writes the archive, the memory and the cost panel in that order, so a refusal or a failed write
 * leaves the price in memory as it was.
 */
#include "mainwindow/form11.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

#include "common/archivio.h"
#include "common/principale.h"
#include "common/tastiera.h"
#include "common/testo.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "conditions/frecce_spin.h"
#include "conditions/numero_decimale.h"
#include "core/formato.h"
#include "engine/sistema.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"
#include "mainwindow/modello_colonne.h"

namespace {

const QString Attenzione = QStringLiteral("Attenzione");
// Currency counts in ten-thousandths, so 5000 is 0,5.
const Currency MezzoEuro = Currency::daDecimillesimi(5000);
const Currency DieciEuro = Currency::daIntero(10);

// The lines of the active conditions 1..13.
QStringList righeCondizioni()
{
    const Sistema& s = sistema;
    auto attiva = [&s](int k) { return s.CondizioneAttiva[static_cast<size_t>(k)]; };
    QStringList r;
    // std::max keeps a negative upper bound from showing as a count: -1 gives "Numeri fissi: 0".
    // The other counted lines do the same.
    if (attiva(1)) r << QStringLiteral("Numeri fissi: ") + QString::number(std::max(0, s.CondNumeriFissi.ub()));
    if (attiva(2)) r << QStringLiteral("Consecutività");
    if (attiva(3)) r << QStringLiteral("Interruzioni");
    if (attiva(4))
        r << QStringLiteral("Colonne filtro: ") + QString::number(std::max(0, s.CondColonneFiltroNumeri.ub2()));
    if (attiva(5)) r << QStringLiteral("Sezioni: ") + QString::number(std::max(0, s.CondSezioni.ub2()));
    if (attiva(6)) r << QStringLiteral("Somma");
    if (attiva(7)) r << QStringLiteral("Pari e Dispari");
    if (attiva(8)) r << QStringLiteral("Distanza");
    if (attiva(9)) r << QStringLiteral("Gruppi");
    if (attiva(10)) r << QStringLiteral("InterruzioniPD");
    if (attiva(11)) r << QStringLiteral("Posizioni Numeri");
    if (attiva(12)) r << QStringLiteral("SequelePD: ") + QString::number(std::max(0, s.CondSequelePD.ub2()));
    if (attiva(13)) r << QStringLiteral("Punti su colonne");
    return r;
}

// False also when there is no main window or no model yet; FraseSistema then picks the wording
// that still offers to show the columns on screen.
bool listaConRighe()
{
    frmOwnMnu* w = FinestraPrincipale();
    return w && w->modelloColonne && w->modelloColonne->rowCount() > 0;
}

}  // namespace

Form11::Form11()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Informazioni sul sistema in memoria"));

    auto* Frame1 = new QGroupBox(QStringLiteral("Tipo di sistema"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lbltiposistema = new QLabel(Frame1);
    lbltiposistema->setObjectName(QStringLiteral("lbltiposistema"));
    lbltiposistema->setWordWrap(true);
    lbltiposistema->setMinimumHeight(48);
    (new QVBoxLayout(Frame1))->addWidget(lbltiposistema);

    auto* Frame2 = new QGroupBox(QStringLiteral("Condizioni attive"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumHeight(120);
    Label1 = new QLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* v2 = new QVBoxLayout(Frame2);
    v2->addWidget(List1);
    v2->addWidget(Label1);

    auto* Frame3 = new QGroupBox(QStringLiteral("Costo di una colonna"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Text1 = new QLineEdit(QStringLiteral("1"), Frame3);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setMaximumWidth(90);
    UpDown1 = new FrecceSpin(QStringLiteral("UpDown1"), Frame3);
    auto* euro = new QLabel(QStringLiteral("€"), Frame3);
    euro->setObjectName(QStringLiteral("Label2"));
    auto* h3 = new QHBoxLayout(Frame3);
    h3->addWidget(Text1);
    h3->addWidget(UpDown1);
    h3->addWidget(euro);
    h3->addStretch();

    axButton1 = new QPushButton(QStringLiteral("OK"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Frame2);
    v->addWidget(Frame3);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
    // The size is frozen before the sentence and the conditions are filled in, so it does not
    // follow their length: a long list scrolls, and the sentence has to fit the height reserved
    // for its label.
    setFixedSize(QSize(420, sizeHint().height()));

    connect(UpDown1, &FrecceSpin::giuCliccato, this, &Form11::UpDown1_DownClick);
    connect(UpDown1, &FrecceSpin::suCliccato, this, &Form11::UpDown1_UpClick);
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form11::axButton1_Click);

    // The load.
    lbltiposistema->setText(FraseSistema());
    List1->addItems(righeCondizioni());
    if (sistema.CondizioneAttiva[14]) {
        // The editor's choice; when the editor is not loaded, the committed value (loading
        // it here would clear the very flags this window describes).
        const Form3* f3 = Forms::instance<Form3>();
        // The index itself is shown as the number, so the entries of Combo9 must stay in order
        // from 0: the entry at index 2 reads as 2 tolerated errors.
        const int errate = f3 ? f3->Combo9->currentIndex() : sistema.ErrateAmmesse;
        Label1->setText(QStringLiteral("Condizioni errate ammesse: ") + QString::number(errate));
    } else
        Label1->setText(QStringLiteral("Nessuna condizione errata ammessa."));

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// The tests run from the earliest stage of the work to the last, and the first match wins. They
// compare the text of the status panels, so the wording and the two spaces before the 0 must stay
// equal to what the code that writes the panels uses. Form7, for example, writes "Ridotte: 12"
// with one space after adding a reduced column; that matches neither test on panel 3 and so gives
// the sentence of a reduced system.
QString Form11::FraseSistema()
{
    ServiziPrincipale& w = principale();
    if (w.testoPannello(1) == QStringLiteral("colonne Integrali:  0"))
        return QStringLiteral("Sistema non ancora impostato. Bisogna per prima cosa impostare un pronostico.");
    if (w.testoPannello(2) == QStringLiteral("Condizionate:  0"))
        return QStringLiteral(
            "Pronostico impostato correttamente, ma il sistema non è ancora stato sviluppato nè ridotto.");
    const QString p3 = w.testoPannello(3);
    if (p3 == QStringLiteral("Ridotte:  0")) {
        return listaConRighe()
                   ? QStringLiteral("Sistema condizionato, senza riduzione, è possibile mandare in stampa il sistema.")
                   : QStringLiteral("Sistema condizionato, senza riduzione, è possibile stampare il sistema oppure "
                                    "visualizzare le colonne a video.");
    }
    // Only the ten characters of "Accorpate:" are compared, because what follows them varies with
    // the system.
    if (p3.left(10) == QStringLiteral("Accorpate:")) {
        return listaConRighe()
                   ? QStringLiteral("Sistema condizionato accorpato, sono presenti colonne e settine, è possibile "
                                    "mandare in stampa il sistema o ridurlo ulteriormente.")
                   : QStringLiteral("Sistema condizionato accorpato, sono presenti colonne e settine, è possibile "
                                    "stampare il sistema oppure visualizzare le colonne a video.");
    }
    // Reached by any other text of panel 3, so a new kind of text there needs its own test above.
    return QStringLiteral("Sistema ridotto di tipo ") + QString::fromStdString(sistema.TipoRiduzione) +
           QStringLiteral(", è possibile mandare in stampa il sistema. Per ottenere le percentuali di vincita del "
                          "sistema utilizzare la voce corrispondente dal menù 'Calcola'.");
}

// Both a text that is no number and a number too large for Currency, for which daDouble throws,
// come back as nullopt. The range is not checked here: "-1" is returned as an amount, and it is OK
// that refuses it.
std::optional<Currency> Form11::LeggiCosto(const QString& testo)
{
    const std::optional<double> v = numeroDecimale(testo);
    if (!v) return std::nullopt;
    try {
        return Currency::daDouble(*v);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// Splits the ten-thousandths into whole units and four decimals, then drops the trailing zeros.
// 12500 gives 1 and "2500", cut to "25", hence "1,25"; 10000 gives 1 and "0000", which is cut to
// nothing, hence "1" without a comma.
QString Form11::TestoCosto(Currency c)
{
    const int64_t v = c.decimillesimi();
    const bool negativo = v < 0;
    // The sign is removed in unsigned arithmetic because the lowest int64_t has no positive
    // counterpart, and negating it as signed would overflow.
    const uint64_t a = negativo ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    QString t = QString::number(a / 10000);
    // The padding to four digits keeps the zeros after the comma: 500 becomes "0500" and then
    // "0,05", where a bare "500" would end as "0,5".
    QString decimali = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (decimali.endsWith(u'0')) decimali.chop(1);
    if (!decimali.isEmpty()) t += u',' + decimali;
    return negativo ? u'-' + t : t;
}

void Form11::Form_Activate()
{
    Text1->setText(TestoCosto(sistema.CostoColonna));
}

// Filling the box here and not in the constructor makes it take the price current when the window
// appears; a text typed before and not confirmed is replaced.
void Form11::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// Changes only the box; `sistema` keeps its price until OK. From 3 it goes to 2,5 and from 0,8 to
// 0,5, but a typed 0,2 rises to 0,5, since everything below 1 ends there. A text that is no amount
// is left as typed.
void Form11::UpDown1_DownClick()
{
    const std::optional<Currency> v = LeggiCosto(Text1->text());
    if (!v) return;
    // Below 1 the step would go under 0,5 (and, for a price near the currency's lowest,
    // out of the currency): the box shows 0,5.
    Text1->setText(TestoCosto(*v < MezzoEuro + MezzoEuro ? MezzoEuro : *v - MezzoEuro));
}

// The mirror of the down arrow: 9,7 goes to 10, and a typed 12 falls back to 10. The limit of 10
// belongs to the arrow alone; a higher price typed by hand is judged by OK against its own range.
void Form11::UpDown1_UpClick()
{
    const std::optional<Currency> v = LeggiCosto(Text1->text());
    if (!v) return;
    // Above 9,5 the step would go over 10 (and, for a price near the currency's highest,
    // out of the currency): the box shows 10.
    Text1->setText(TestoCosto(*v > DieciEuro - MezzoEuro ? DieciEuro : *v + MezzoEuro));
}

// Both sentences end with the same permitted range, built once from PrezzoMassimo; only the reason
// before it changes. The number pattern shows up to four decimals, as many as Currency holds.
QString Form11::TestoPrezzoNonAmmesso(bool negativo)
{
    // The amount and its "€" joined by a no-break space: a wrapped box never leaves
    // "€." alone on its last line.
    const QString intervallo =
        QStringLiteral("tra 0 e ") + formattaQ(PrezzoMassimo, "##,##0.####") + QStringLiteral("\u00A0€.");
    if (negativo)
        return QStringLiteral("Il costo di una colonna non può essere negativo: deve essere compreso ") + intervallo;
    return QStringLiteral("Il costo dello sviluppo completo dei 55 numeri (") +
           formattaQ(ColonneSviluppoCompleto, "##,##0") +
           QStringLiteral(" colonne) supererebbe l'importo massimo che il programma può calcolare: il costo di una "
                          "colonna deve essere compreso ") +
           intervallo;
}

void Form11::axButton1_Click()
{
    // 1. The price typed.
    const std::optional<Currency> p = LeggiCosto(Text1->text());
    // Each refusal returns before anything is written and leaves the window open with the typed
    // text, so the user can correct it.
    if (!p) {
        ui::msgBox(QStringLiteral("Costo non valido."), ui::Pulsanti::Ok, ui::Icona::Critica, Attenzione);
        return;
    }

    // 4. (checked first, so that a price out of range changes nothing) A price is not
    //    below zero, and every system the program makes must be priced at it: the whole
    //    development, and the system in memory, which may hold more (columns added by
    //    hand to a whole development, or a file written by hand).
    if (!PrezzoAmmesso(*p)) {
        ui::msgBox(QStringLiteral("Costo non valido.\n") + TestoPrezzoNonAmmesso(*p < Currency()), ui::Pulsanti::Ok,
                   ui::Icona::Critica, Attenzione);
        return;
    }
    if (!CostoSistemaEntro(sistema, *p)) {
        ui::msgBox(QStringLiteral("Costo non valido.\nIl costo del sistema in memoria supererebbe l'importo massimo "
                                  "che il programma può calcolare."),
                   ui::Pulsanti::Ok, ui::Icona::Critica, Attenzione);
        return;
    }

    // 2. The one record of the archive's price table.
    try {
        // The archive is written before the memory: if the write throws, CostoColonna still holds
        // the old price and the cost panel has not been touched.
        scriviCostoColonna(*p);
    } catch (const ErroreArchivio& e) {
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + e.descrizione(), ui::Pulsanti::Ok,
                   ui::Icona::Critica, Attenzione);
        return;
    }

    // 3.-5.
    sistema.CostoColonna = *p;
    // The cost of the columns the system plays; when it plays none, the zero form the
    // panel shows stays (a price changes nothing in a cost of 0).
    ScriviCostoSistema(sistema, CostoNullo::ComeMostrato);
    // The result is set while the window is still loaded, and the unload comes last because no
    // member may be used after it.
    done(QDialog::Accepted);
    Forms::unload<Form11>();
}

// Qt brings both Esc and the close box of a visible dialog here, so this one override is enough to
// unload the window on either path.
void Form11::reject()
{
    done(QDialog::Rejected);
    Forms::unload<Form11>();
}
