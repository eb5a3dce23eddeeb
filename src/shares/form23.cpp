#include "shares/form23.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "common/archivio.h"
#include "common/controlli.h"
#include "common/principale.h"
#include "common/quote.h"
#include "common/testo.h"
#include "common/twips.h"
#include "common/ui.h"
#include "core/formato.h"
#include "engine/sistema.h"
#include "shares/stampa_quote.h"

namespace {

const QString Attenzione = QStringLiteral("Attenzione");
const QString TitoloAggiunta = QStringLiteral("aggiungi quota");
const QString PrefissoErrore = QStringLiteral("Si è verificato l'errore seguente: ");

void mostraErrore(const QString& descrizione)
{
    ui::msgBox(PrefissoErrore + descrizione, ui::Pulsanti::Ok, ui::Icona::Critica, Attenzione);
}

// A participant buys a whole number of shares, at least one, written in digits alone:
// the addition and the grid both check it here before anything is stored, and refuse
// any other text with the message.
bool quoteAcquistateAccettate(const QString& testo)
{
    if (soloCifreDecimali(testo) && valoreDi(testo) >= 1) return true;
    ui::msgBox(QStringLiteral("Il numero di quote deve essere un numero intero maggiore di zero."),
               ui::Pulsanti::Ok, ui::Icona::Esclamazione, Attenzione);
    return false;
}

// A count above the shares that can still be given (the free ones, plus a row's own).
void mostraOltreLeLibere(int64_t massimo)
{
    ui::msgBox(QStringLiteral("Il numero di quote supera le quote disponibili: se ne possono assegnare al massimo %1.")
                   .arg(std::max<int64_t>(0, massimo)),
               ui::Pulsanti::Ok, ui::Icona::Esclamazione, Attenzione);
}

QVariant valoreCampo(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString));
}

using controlli::etichetta;

// The grid's editors take at most as many characters as their field stores.
class DelegatoQuote : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            switch (ModelloQuote::campoDellaColonna(i.column())) {
            case ModelloQuote::Nominativo: e->setMaxLength(LunghezzaNominativo); break;
            case ModelloQuote::Telefono: e->setMaxLength(LunghezzaTelefono); break;
            case ModelloQuote::Numeroquote: e->setMaxLength(LunghezzaNumeroQuote); break;
            default: break;
            }
        }
        return w;
    }
};

}  // namespace

// --- the grid's rows ----------------------------------------------------------------------------

ModelloQuote::ModelloQuote(QObject* parent) : QAbstractTableModel(parent) {}

ModelloQuote::Campo ModelloQuote::campoDellaColonna(int c)
{
    static constexpr Campo campi[] = {Nominativo, Telefono, Numeroquote, Percentuale};
    return (c >= 0 && c < 4) ? campi[c] : Nominativo;
}

void ModelloQuote::ricarica()
{
    beginResetModel();
    righe_.clear();
    try {
        QSqlQuery q = esegui(
            "SELECT rowid, quotesistema, nominativo, telefono, numeroquote, percentuale FROM quotesistema "
            "ORDER BY nominativo, rowid");
        static const char* const nomi[] = {"quotesistema", "nominativo", "telefono", "numeroquote", "percentuale"};
        while (q.next()) {
            Riga r;
            r.rowid = q.value(QStringLiteral("rowid")).toLongLong();
            for (int c = 0; c < NumeroCampi; ++c) {
                const QVariant v = q.value(QString::fromLatin1(nomi[c]));
                if (!v.isNull()) r.campi[static_cast<size_t>(c)] = v.toString();
            }
            righe_.push_back(std::move(r));
        }
    } catch (const ErroreArchivio&) {
        // Without the table the grid stays empty; the addition reports the failure.
        righe_.clear();
    }
    endResetModel();
}

int ModelloQuote::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(righe_.size()) + 1;
}

int ModelloQuote::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ModelloQuote::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (i.row() >= static_cast<int>(righe_.size())) return QString();
    return righe_[static_cast<size_t>(i.row())].testo(campoDellaColonna(i.column()));
}

QVariant ModelloQuote::headerData(int sezione, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return sezione < static_cast<int>(righe_.size()) ? QString() : QStringLiteral("*");
    static const char* const titoli[] = {"Nominativo", "Telefono", "Quote", "%"};
    return (sezione >= 0 && sezione < 4) ? QString::fromUtf8(titoli[sezione]) : QVariant();
}

Qt::ItemFlags ModelloQuote::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    // The percentage follows the count: it is not typed.
    if (campoDellaColonna(i.column()) == Percentuale) return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

int64_t ModelloQuote::quoteVendute() const
{
    int64_t vendute = 0;
    for (const Riga& r : righe_) vendute += QuoteDellaRiga(r.campi[Numeroquote]);
    return vendute;
}

bool ModelloQuote::setData(const QModelIndex& i, const QVariant& valore, int role)
{
    if (!i.isValid() || role != Qt::EditRole) return false;
    const Campo c = campoDellaColonna(i.column());
    if (c == Percentuale) return false;
    const QString testo = valore.toString();
    const int r = i.row();
    const bool esistente = r < static_cast<int>(righe_.size());
    // A stored cell confirmed unchanged is no edit (a row stored before the check keeps
    // its count); an empty cell on the empty last line adds nothing.
    if (esistente && righe_[static_cast<size_t>(r)].campi[c] == testo) return true;
    if (!esistente && testo.isEmpty()) return false;

    // A new row, or a count, needs the number of shares every row holds.
    const std::optional<int32_t> n = numeroQuote ? numeroQuote() : std::nullopt;
    if ((!esistente || c == Numeroquote) && !n) {
        ui::msgBox(QStringLiteral("Indicare prima il numero di quote in cui dividere il sistema: un numero intero "
                                  "maggiore di zero."),
                   ui::Pulsanti::Ok, ui::Icona::Esclamazione, Attenzione);
        return false;
    }
    std::optional<QString> percentuale;
    if (c == Numeroquote) {
        if (!quoteAcquistateAccettate(testo)) return false;
        // Fewer shares never sell more than exist; more may take at most the free
        // shares, plus the shares the row holds already.
        const int64_t proprie = esistente ? QuoteDellaRiga(righe_[static_cast<size_t>(r)].campi[Numeroquote]) : 0;
        const int64_t nuove = QuoteDellaRiga(testo);
        const int64_t massimo = *n - (quoteVendute() - proprie);
        if (nuove > proprie && nuove > massimo) {
            mostraOltreLeLibere(massimo);
            return false;
        }
        percentuale = PercentualeQuota(nuove, *n);
    }
    try {
        if (esistente) {
            Riga& riga = righe_[static_cast<size_t>(r)];
            const QVariantList p{testo, riga.rowid};
            switch (c) {
            case Nominativo: esegui("UPDATE quotesistema SET nominativo = ? WHERE rowid = ?", p); break;
            case Telefono: esegui("UPDATE quotesistema SET telefono = ? WHERE rowid = ?", p); break;
            case Numeroquote:
                // The count and its percentage together.
                esegui("UPDATE quotesistema SET numeroquote = ?, percentuale = ? WHERE rowid = ?",
                       {testo, *percentuale, riga.rowid});
                riga.campi[Percentuale] = percentuale;
                break;
            default: return false;
            }
            riga.campi[c] = testo;
            emit dataChanged(index(r, 0), index(r, 3));
            return true;
        }
        // The empty last line: a new row holding what was typed, the number of shares
        // and, with a count, its percentage.
        Riga nuova;
        nuova.campi[Quotesistema] = QString::number(*n);
        nuova.campi[c] = testo;
        nuova.campi[Percentuale] = percentuale;
        QSqlQuery q = esegui(
            "INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
            "VALUES (?, ?, ?, ?, ?)",
            {valoreCampo(nuova.campi[0]), valoreCampo(nuova.campi[1]), valoreCampo(nuova.campi[2]),
             valoreCampo(nuova.campi[3]), valoreCampo(nuova.campi[4])});
        nuova.rowid = q.lastInsertId().toLongLong();
        beginInsertRows(QModelIndex(), r + 1, r + 1);
        righe_.push_back(std::move(nuova));
        endInsertRows();
        emit dataChanged(index(r, 0), index(r, 3));
        emit headerDataChanged(Qt::Vertical, r, r + 1);
        return true;
    } catch (const ErroreArchivio& e) {
        mostraErrore(e.descrizione());
        return false;
    }
}

// --- the window ---------------------------------------------------------------------------------

Form23::Form23()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Divisione in quote del sistema"));
    setFixedSize(tw(7560), tw(5235));
    // The window's own controls only: a style sheet reaches every widget below the
    // window, the message and input boxes it opens included, so each rule names the
    // controls by their place (">": a direct child) or their name, never by a kind
    // alone.
    setStyleSheet(QStringLiteral(
        "QDialog#Form23, QDialog#Form23 > QGroupBox, QDialog#Form23 > QGroupBox > QLabel,"
        " QDialog#Form23 > QGroupBox > QLineEdit, QDialog#Form23 > QPushButton,"
        " QDialog#Form23 > QWidget#Data1 > QToolButton"
        " { font-family: Verdana; font-size: 7.5pt; }"
        "QDialog#Form23, QDialog#Form23 > QGroupBox, QDialog#Form23 > QGroupBox > QLabel"
        " { background-color: rgb(201, 180, 97); }"
        "QDialog#Form23 > QGroupBox { font-weight: bold; border: 1px solid rgb(120, 100, 40); margin-top: 8px; }"
        "QDialog#Form23 > QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"
        "QDialog#Form23 > QPushButton { color: blue; font-weight: bold; background-color: rgb(201, 180, 97); }"
        "QDialog#Form23 > QPushButton:disabled { color: rgb(130, 120, 90); }"
        "QLineEdit#Text1, QLabel#lblCostoQuota, QLabel#lblQuoteLibere { font-weight: bold; }"
        "QTableView#DBGrid1 { font-family: Verdana; font-size: 9pt; gridline-color: black; background: white; }"
        // The cell's editor in the cell's own font.
        "QTableView#DBGrid1 QLineEdit { font-family: Verdana; font-size: 9pt; }"
        "QTableView#DBGrid1 QHeaderView::section { font-family: Verdana; font-size: 9pt; font-weight: bold; }"));

    Frame2 = new QGroupBox(QStringLiteral("Impostazione numero di quote"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twRect(240, 120, 4692, 1452));
    Label1 = etichetta(QStringLiteral("Numero di quote in cui dividere il sistema:"), "Label1",
                       twRect(240, 360, 3855, 255), Frame2);
    Text1 = new QLineEdit(QString::number(NumeroQuoteIniziale), Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twRect(3840, 360, 612, 288));
    Label2 = etichetta(QStringLiteral("Costo di una quota €."), "Label2", twRect(240, 720, 2055, 255), Frame2);
    lblCostoQuota = etichetta(QStringLiteral("0"), "lblCostoQuota", twRect(2280, 720, 1335, 255), Frame2);
    // Wider, to the right, when the share's largest figure needs it.
    controlli::etichettaImporto(lblCostoQuota);
    Label4 = etichetta(QStringLiteral("Quote libere:"), "Label4", twRect(960, 1080, 1335, 255), Frame2);
    lblQuoteLibere = etichetta(QStringLiteral("0"), "lblQuoteLibere", twRect(2280, 1080, 1335, 255), Frame2);

    using controlli::pulsante;
    axButton4 = pulsante(QStringLiteral("Resetta quote"), "axButton4", twRect(5040, 240, 1932, 372), this, true);
    axButton3 = pulsante(QStringLiteral("Stampa quote"), "axButton3", twRect(5040, 960, 1932, 372), this, true);
    axButton1 = pulsante(QStringLiteral("Aggiungi quota"), "axButton1", twRect(240, 1680, 1932, 372), this, true);
    axButton2 = pulsante(QStringLiteral("Elimina quota"), "axButton2", twRect(3000, 1680, 1932, 372), this, true);

    Frame1 = new QGroupBox(QStringLiteral("Visualizzazione quote vendute"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(240, 2160, 7212, 2532));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { font-family: 'MS Sans Serif'; font-size: 8.25pt; }"));
    modello = new ModelloQuote(this);
    DBGrid1 = new QTableView(Frame1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(twRect(120, 240, 6972, 2172));
    DBGrid1->setModel(modello);
    modello->numeroQuote = [this]() -> std::optional<int32_t> {
        if (numeroQuote_ > 0) return numeroQuote_;
        return std::nullopt;
    };
    // Tab leaves the grid for the next control; the arrows move within it.
    DBGrid1->setTabKeyNavigation(false);
    // A count changed or a row added on the grid: the free shares counted again.
    connect(modello, &QAbstractItemModel::dataChanged, this, &Form23::mostraQuoteLibere);
    connect(modello, &QAbstractItemModel::rowsInserted, this, &Form23::mostraQuoteLibere);
    DBGrid1->setItemDelegate(new DelegatoQuote(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setFixedWidth(16);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, tw(2400));
    DBGrid1->setColumnWidth(1, tw(1700));
    DBGrid1->setColumnWidth(2, tw(800));
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Data1 = new QWidget(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setGeometry(twRect(240, 4680, 972, 276));
    auto* hd = new QHBoxLayout(Data1);
    hd->setContentsMargins(0, 0, 0, 0);
    hd->setSpacing(0);
    const auto freccia = [this, hd](const QString& t, const char* nome) {
        auto* b = new QToolButton(Data1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(t);
        b->setAutoRaise(false);
        hd->addWidget(b);
        return b;
    };
    Data1Primo = freccia(QStringLiteral("|◀"), "Data1Primo");
    Data1Precedente = freccia(QStringLiteral("◀"), "Data1Precedente");
    Data1Successivo = freccia(QStringLiteral("▶"), "Data1Successivo");
    Data1Ultimo = freccia(QStringLiteral("▶|"), "Data1Ultimo");

    axButton5 = pulsante(QStringLiteral("Chiudi finestra"), "axButton5", twRect(2880, 4800, 1932, 372), this, true);

    connect(Text1, &QLineEdit::textChanged, this, &Form23::Text1_Change);
    connect(Text1, &QLineEdit::editingFinished, this, [this] { Text1_Conferma(); });
    connect(axButton1, &QPushButton::clicked, this, &Form23::AggiungiQuota);
    connect(axButton2, &QPushButton::clicked, this, &Form23::EliminaQuota);
    connect(axButton3, &QPushButton::clicked, this, &Form23::StampaQuote);
    connect(axButton4, &QPushButton::clicked, this, &Form23::ResettaQuote_Click);
    connect(axButton5, &QPushButton::clicked, this, &Form23::axButton5_Click);
    connect(Data1Primo, &QToolButton::clicked, this, [this] { spostaCorrente(0); });
    connect(Data1Precedente, &QToolButton::clicked, this, [this] {
        const auto c = DBGrid1->currentIndex();
        spostaCorrente(c.isValid() ? c.row() - 1 : 0);
    });
    connect(Data1Successivo, &QToolButton::clicked, this, [this] {
        const auto c = DBGrid1->currentIndex();
        spostaCorrente(c.isValid() ? c.row() + 1 : 0);
    });
    connect(Data1Ultimo, &QToolButton::clicked, this,
            [this] { spostaCorrente(static_cast<int>(modello->righe().size()) - 1); });

    // The load: the row set, then the cost of one share.
    modello->ricarica();
    numeroQuote_ = NumeroQuoteDi(Text1->text()).value_or(0);
    CalcolaQuota();

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Form23::spostaCorrente(int riga)
{
    const int n = static_cast<int>(modello->righe().size());
    if (n == 0) return;
    riga = std::clamp(riga, 0, n - 1);
    DBGrid1->setCurrentIndex(modello->index(riga, 0));
}

std::optional<ModelloQuote::Riga> Form23::rigaCorrente() const
{
    const QModelIndex c = DBGrid1->currentIndex();
    if (!c.isValid() || c.row() >= static_cast<int>(modello->righe().size())) return std::nullopt;
    return modello->righe()[static_cast<size_t>(c.row())];
}

std::optional<Currency> Form23::CostoQuota(Currency costoSistema, const QString& numeroQuote)
{
    const auto d = decimaleIniziale(numeroQuote.toStdString());
    if (!d || d->first <= 0) return Currency();  // no number of shares above 0
    // One share, divided by 1000 and rounded to the ten-thousandth, times 1000: a
    // multiple of 0,10, ties to the even multiple; nullopt for a share rounded beyond
    // the currency.
    return costoSistema.divisoArrotondato(d->first, d->second, 1000);
}

void Form23::CalcolaQuota()
{
    std::optional<Currency> quota = Currency();
    if (numeroQuote_ > 0) {
        const std::optional<Currency> costo = CostoSistemaEntro(sistema, sistema.CostoColonna);
        quota = costo ? CostoQuota(*costo, QString::number(numeroQuote_)) : std::nullopt;
    }
    lblCostoQuota->setText(testoImporto(quota));
}

void Form23::Text1_Change()
{
    // Without rows nothing else holds the number of shares: the number typed is it.
    // With rows a number typed counts only once it is taken (Text1_Conferma), and the
    // cost of one share, as the free shares, keeps following the number in force.
    if (modello->righe().empty()) {
        numeroQuote_ = NumeroQuoteDi(Text1->text()).value_or(0);
        mostraQuoteLibere();
    }
}

bool Form23::Text1_Conferma()
{
    if (inConferma_) return false;
    if (modello->righe().empty()) return numeroQuote_ > 0;
    const QString inVigore = QString::number(numeroQuote_);
    if (Text1->text() == inVigore) return true;
    inConferma_ = true;
    const auto ripristina = [this, &inVigore] {
        Text1->setText(inVigore);
        inConferma_ = false;
        return false;
    };
    const std::optional<int32_t> n = NumeroQuoteDi(Text1->text());
    if (!n) {
        ui::msgBox(QStringLiteral("Il numero di quote deve essere un numero intero maggiore di zero."),
                   ui::Pulsanti::Ok, ui::Icona::Esclamazione, Attenzione);
        return ripristina();
    }
    const int64_t vendute = modello->quoteVendute();
    if (*n < vendute) {
        ui::msgBox(QStringLiteral("Sono già state vendute %1 quote: il numero di quote non può essere minore.")
                       .arg(vendute),
                   ui::Pulsanti::Ok, ui::Icona::Esclamazione, Attenzione);
        return ripristina();
    }
    if (*n != numeroQuote_) {
        try {
            inTransazione([&] { ImpostaNumeroQuote(*n); });
        } catch (const ErroreArchivio& e) {
            mostraErrore(e.descrizione());
            return ripristina();
        }
        numeroQuote_ = *n;
        modello->ricarica();
        RefresQuoteDisponibili();
    }
    // The number as the rows hold it ("010" reads 10).
    Text1->setText(QString::number(numeroQuote_));
    inConferma_ = false;
    return true;
}

int64_t Form23::quoteLibere() const
{
    return static_cast<int64_t>(numeroQuote_) - modello->quoteVendute();
}

void Form23::mostraQuoteLibere()
{
    CalcolaQuota();
    const int64_t libere = quoteLibere();
    lblQuoteLibere->setText(QString::number(std::max<int64_t>(0, libere)));
    axButton1->setEnabled(numeroQuote_ > 0 && libere > 0);
    // Every share sold: the number of shares stays as it is. Rows that hold more than
    // it (written otherwise than by this window) leave it editable, to be raised.
    Text1->setReadOnly(!modello->righe().empty() && libere == 0);
}

void Form23::RefresQuoteDisponibili()
{
    mostraQuoteLibere();
    sistema.SistemaSalvato = false;
    // No row is current until the user picks one.
    DBGrid1->setCurrentIndex(QModelIndex());
    DBGrid1->clearSelection();
}

void Form23::Form_Activate()
{
    if (!modello->righe().empty() && !inConferma_) {
        // One division: the first row's number of shares, or the window's when no row
        // has one; the rows that differ are written again. Errors are ignored: the
        // window shows the rows as they are stored.
        std::optional<DivisioneUniformata> d;
        const int32_t ripiego = numeroQuote_ > 0 ? numeroQuote_ : NumeroQuoteIniziale;
        try {
            inTransazione([&] { d = UniformaQuote(ripiego); });
        } catch (const ErroreArchivio&) {
            d = std::nullopt;
        }
        const int32_t n = d ? d->numero : ripiego;
        // Read again and shown only when something changed: a number typed in Text1
        // and not yet confirmed stays there (the window was left for another and is
        // back), as does the grid's cell being edited.
        if (n != numeroQuote_ || (d && d->riscritte > 0)) {
            numeroQuote_ = n;
            modello->ricarica();
            Text1->setText(QString::number(numeroQuote_));
        }
    }
    RefresQuoteDisponibili();
}

void Form23::AggiungiQuota()
{
    // 1.-4. The participant, through three input boxes; an empty or cancelled answer
    // abandons the new row without a message; a count of shares that is not a whole
    // number of at least 1, or is above the free shares, is refused with one.
    if (!Text1_Conferma()) return;
    const int32_t n = numeroQuote_;
    const auto nome = ui::inputBox(QStringLiteral("Inserire il nominativo"), TitoloAggiunta);
    const QString nominativo = primiCaratteri(nome.value_or(QString()), LunghezzaNominativo);
    if (nominativo.isEmpty()) return;
    const auto tel = ui::inputBox(QStringLiteral("Inserire il numero telefonico"), TitoloAggiunta);
    const QString telefono = primiCaratteri(tel.value_or(QString()), LunghezzaTelefono);
    if (telefono.isEmpty()) return;
    const auto quote = ui::inputBox(QStringLiteral("Inserire il numero di quote acquistate"), TitoloAggiunta);
    const QString numeroquote = primiCaratteri(quote.value_or(QString()), LunghezzaNumeroQuote);
    if (numeroquote.isEmpty()) return;
    if (!quoteAcquistateAccettate(numeroquote)) return;
    const int64_t libere = quoteLibere();
    if (QuoteDellaRiga(numeroquote) > libere) {
        mostraOltreLeLibere(libere);
        return;
    }

    // 5.-6. The participant's part of the winnings, stored with bound values, then the
    // rows read again.
    try {
        esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
               "VALUES (?, ?, ?, ?, ?)",
               {QString::number(n), nominativo, telefono, numeroquote,
                PercentualeQuota(QuoteDellaRiga(numeroquote), n)});
    } catch (const ErroreArchivio& e) {
        mostraErrore(e.descrizione());
        return;
    }
    modello->ricarica();
    // 7.
    RefresQuoteDisponibili();
}

void Form23::EliminaQuota()
{
    if (!Text1_Conferma() && !modello->righe().empty()) return;
    if (const auto r = rigaCorrente()) {
        const auto risposta = ui::msgBox(QStringLiteral("Eliminare la quota relativa a ") +
                                             r->testo(ModelloQuote::Nominativo) + QStringLiteral("?"),
                                         ui::Pulsanti::SiNo, ui::Icona::Domanda, Attenzione, 1);
        if (risposta != ui::Risposta::Si) return;
        try {
            esegui("DELETE FROM quotesistema WHERE rowid = ?", {r->rowid});
        } catch (const ErroreArchivio&) {
            // Ignored, as every failure of the deletion: the recount shows what is stored.
        }
        modello->ricarica();
    }
    RefresQuoteDisponibili();
}

void Form23::ResettaQuote_Click()
{
    if (ui::msgBox(QStringLiteral("Resettare le quote?"), ui::Pulsanti::SiNo, ui::Icona::Domanda, Attenzione, 2) !=
        ui::Risposta::Si)
        return;
    ResettaQuote();
    modello->ricarica();
    // No row holds the number of shares any more: Text1's text is it.
    numeroQuote_ = NumeroQuoteDi(Text1->text()).value_or(0);
    mostraQuoteLibere();
    sistema.SistemaSalvato = false;
}

void Form23::StampaQuote()
{
    if (!Text1_Conferma() && !modello->righe().empty()) return;
    ::StampaQuote(*this);
}

void Form23::axButton5_Click()
{
    done(QDialog::Rejected);
    Forms::unload<Form23>();
}

void Form23::reject()
{
    // Esc abandons a number of shares typed and not yet confirmed: the rows' number is
    // put back first, so that Text1 losing the focus as the window closes finds nothing
    // to take or refuse.
    if (!modello->righe().empty() && numeroQuote_ > 0 && !inConferma_)
        Text1->setText(QString::number(numeroQuote_));
    QDialog::reject();
    Forms::unload<Form23>();
}

bool Form23::event(QEvent* e)
{
    // Back to the front after another window of the program closed (the report's
    // preview): the activation runs again.
    if (e->type() == QEvent::WindowActivate && isVisible()) Form_Activate();
    return QDialog::event(e);
}

void Form23::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

void MostraForm23()
{
    Forms::unload<Form23>();
    ui::mostraModale(Forms::get<Form23>());
}
