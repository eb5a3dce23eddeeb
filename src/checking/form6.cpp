/*
 * Counts how many columns of the system match a winning column and turns the counts into prize
 * money. CercaColonneVincenti() passes the five boxes and sistema to a Spoglio, shows the counts
 * in lblPunti and hands the winning rows to Form8's model. CalcolaTotale() and SalvaEsito() read
 * the counts back from those labels, so the label text is the shared state between them. The
 * search lets events run, so the window can be closed in the middle of it: scaricato_ and a
 * QPointer tell the search to stop.
 */
#include "checking/form6.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "checking/form8.h"
#include "common/archivio.h"
#include "common/controlli.h"
#include "common/descrizione_errore.h"
#include "common/principale.h"
#include "common/tastiera.h"
#include "common/testo.h"
#include "common/ui.h"
#include "conditions/form10.h"
#include "core/formato.h"
#include "core/importo.h"
#include "engine/sistema.h"
#include "engine/spoglio.h"

namespace {

const QString Attenzione = QStringLiteral("Attenzione");
const QString PrefissoErrore = QStringLiteral("Si è verificato l'errore seguente: ");
// The bar is repainted at most this often while the search reports.
constexpr int IntervalloRidisegnoMs = 40;

// A progress report turned into a function.
class ProgressoFunzione : public Progresso {
public:
    explicit ProgressoFunzione(std::function<bool(int64_t)> f) : f_(std::move(f)) {}
    // The result decides whether the search goes on: false asks it to stop. Only the current value
    // is passed to the function.
    bool avanza(int64_t valore, int64_t, int64_t) override { return f_(valore); }

private:
    std::function<bool(int64_t)> f_;
};

// The whole value of a count label (plain digits); nullopt when it holds none.
std::optional<int64_t> conteggio(const QLabel* l)
{
    bool ok = false;
    // toLongLong() rejects thousands separators, so a count label has to be written ungrouped or
    // its count is lost to the prize total.
    const qlonglong v = l->text().toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

// A box's number as the search and "memorizza" read it: the leading number, rounded.
int numeroCasella(const QLineEdit* t) { return intero16Di(t->text()).value_or(0); }

QPushButton* pulsante(const QString& testo, const QString& nome, const QString& suggerimento, QWidget* padre)
{
    auto* b = new QPushButton(testo, padre);
    b->setObjectName(nome);
    b->setToolTip(suggerimento);
    // Without this, Enter would press whichever button has the focus instead of being left to the
    // window's default button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Form6::Form6()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Spoglio colonne vincenti"));

    // The winning column and the counts.
    auto* Frame1 = new QGroupBox(QStringLiteral("Colonna vincente"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* numeri = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(QStringLiteral("Text1_%1").arg(i));
        t->setMaxLength(2);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedWidth(40);
        Text1[static_cast<size_t>(i)] = t;
        numeri->addWidget(t);
        // Connected before the load below, so numbers coming from the archive pass through
        // limita() as typed ones do.
        connect(t, &QLineEdit::textChanged, this, [this, i] { limita(i); });
    }
    axButton4 = pulsante(QStringLiteral("resetta"), QStringLiteral("axButton4"),
                         QStringLiteral("Cancella la colonna vincente inserita"), Frame1);
    axButton5 = pulsante(QStringLiteral("memorizza"), QStringLiteral("axButton5"),
                         QStringLiteral("Memorizza la colonna vincente"), Frame1);
    numeri->addWidget(axButton4);
    numeri->addWidget(axButton5);
    auto* conteggi = new QGridLayout;
    // Label index i stands for 7 - i points: 2 is five points, 7 is none. The six pairs fill two
    // blocks of three rows, so i = 6 has its caption in row 1, column 2 and its count in column 3.
    for (int i = 2; i <= 7; ++i) {
        auto* didascalia = new QLabel(QStringLiteral("Punti %1").arg(7 - i), Frame1);
        auto* l = new QLabel(QStringLiteral("0"), Frame1);
        l->setObjectName(QStringLiteral("lblPunti_%1").arg(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(80);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        lblPunti[static_cast<size_t>(i)] = l;
        conteggi->addWidget(didascalia, (i - 2) % 3, (i - 2) / 3 * 2);
        conteggi->addWidget(l, (i - 2) % 3, (i - 2) / 3 * 2 + 1);
    }
    axButton1 = pulsante(QStringLiteral("Avvia ricerca"), QStringLiteral("axButton1"),
                         QStringLiteral("Ricerca le colonne vincenti del sistema"), Frame1);
    ARProgressBar1 = new QProgressBar(Frame1);
    ARProgressBar1->setObjectName(QStringLiteral("ARProgressBar1"));
    ARProgressBar1->setTextVisible(false);
    ARProgressBar1->setRange(0, 0);
    ARProgressBar1->setValue(0);
    ARProgressBar1->hide();
    auto* v1 = new QVBoxLayout(Frame1);
    v1->addLayout(numeri);
    v1->addLayout(conteggi);
    v1->addWidget(axButton1, 0, Qt::AlignHCenter);
    v1->addWidget(ARProgressBar1);

    // The prizes.
    auto* Frame2 = new QGroupBox(QStringLiteral("Vincite in €"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* premi = new QGridLayout(Frame2);
    const char* progetto[] = {"1000000", "1000", "50", "2"};
    // Prize boxes share the index of their count label, 2 for five points down to 5 for two
    // points; sommaPremi() relies on this pairing.
    for (int i = 2; i <= 5; ++i) {
        auto* didascalia = new QLabel(QStringLiteral("Ai %1").arg(7 - i), Frame2);
        auto* t = new QLineEdit(QString::fromLatin1(progetto[i - 2]), Frame2);
        t->setObjectName(QStringLiteral("txtCifre_%1").arg(i));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->installEventFilter(this);
        txtCifre[static_cast<size_t>(i)] = t;
        premi->addWidget(didascalia, i - 2, 0);
        premi->addWidget(t, i - 2, 1);
        // The starting text is set before connecting, so CalcolaTotale() does not run while
        // lblTotale and the later boxes are still missing.
        connect(t, &QLineEdit::textChanged, this, &Form6::CalcolaTotale);
    }
    premi->addWidget(new QLabel(QStringLiteral("Totale"), Frame2), 4, 0);
    lblTotale = new QLabel(QStringLiteral("0,00"), Frame2);
    lblTotale->setObjectName(QStringLiteral("lblTotale"));
    lblTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotale->setFrameShape(QFrame::Panel);
    lblTotale->setFrameShadow(QFrame::Sunken);
    controlli::etichettaImporto(lblTotale);
    premi->addWidget(lblTotale, 4, 1);
    axButton3 = pulsante(QStringLiteral("Salva esito"), QStringLiteral("axButton3"),
                         QStringLiteral("Salva la cifra spesa e quella vinta"), Frame2);
    premi->addWidget(axButton3, 5, 0, 1, 2, Qt::AlignHCenter);

    const char* testi[] = {"Colonne Vincenti", "Errori", "Chiudi finestra"};
    const char* suggerimenti[] = {"Visualizza le sestine vincenti", "Visualizza gli errori del sistema",
                                  "Chiude la finestra di spoglio"};
    auto* sotto = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* b = pulsante(QString::fromUtf8(testi[i]), QStringLiteral("axButton2_%1").arg(i),
                           QString::fromUtf8(suggerimenti[i]), this);
        axButton2[static_cast<size_t>(i)] = b;
        sotto->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { axButton2_Click(i); });
    }

    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1, 3);
    alto->addWidget(Frame2, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addLayout(sotto);
    // Taken after all layouts are filled; the window gets at least 620 pixels of width.
    setFixedSize(sizeHint().expandedTo(QSize(620, 0)));

    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form6::CercaColonneVincenti);
    connect(axButton4, &QPushButton::clicked, this, &Form6::Resetta);
    connect(axButton5, &QPushButton::clicked, this, &Form6::MemorizzaColonnaVincente);
    connect(axButton3, &QPushButton::clicked, this, &Form6::SalvaEsito);

    // The load: the newest draw; an archive error leaves the boxes empty.
    try {
        if (const std::optional<Estrazione> e = ultimaEstrazione()) {
            for (int i = 0; i < 5; ++i)
                Text1[static_cast<size_t>(i)]->setText(QString::number(e->numeri[static_cast<size_t>(i)]));
            // The draw shown comes from the archive, so storing it again is blocked until
            // Resetta() enables the button.
            axButton5->setEnabled(false);
        }
    } catch (const std::exception&) {
    }

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// Keeps a box either empty or within 1..55: 60 becomes 55, 0 becomes 1, and text that is no number
// becomes 55. Empty is let through so that a box can be cleared and retyped.
void Form6::limita(int i)
{
    QLineEdit* t = Text1[static_cast<size_t>(i)];
    const QString testo = t->text();
    if (testo.isEmpty()) return;
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    // Writing the bound changes the text again, and this runs once more on it.
    if (!ok || v > 55)
        t->setText(QStringLiteral("55"));
    else if (v < 1)
        t->setText(QStringLiteral("1"));
}

// c is indexed by points, the labels the other way round: c[5] goes to label 2 and c[0] to label
// 7.
void Form6::scriviConteggi(const std::array<int64_t, 6>& c)
{
    for (int i = 2; i <= 7; ++i) lblPunti[static_cast<size_t>(i)]->setText(QString::number(c[static_cast<size_t>(7 - i)]));
}

// The number boxes, resetta and memorizza stay usable during a search, which has already copied
// its five numbers.
void Form6::abilitaPulsanti(bool abilitati)
{
    axButton1->setEnabled(abilitati);
    for (QPushButton* b : axButton2) b->setEnabled(abilitati);
    axButton3->setEnabled(abilitati);
}

void Form6::CercaColonneVincenti()
{
    // 1.-2.
    CalcolaNumeroSchede(sistema);
    std::array<int16_t, 5> numeri{};
    for (int i = 0; i < 5; ++i) {
        const int n = numeroCasella(Text1[static_cast<size_t>(i)]);
        // 0 stands for an empty box or one without a number. The first such box gets the focus and
        // nothing of the previous result has been touched yet.
        if (n == 0) {
            ui::msgBox(QStringLiteral("Bisogna inserire  i 5 numeri della colonna vincente!"), ui::Pulsanti::Ok,
                       ui::Icona::Critica, Attenzione);
            Text1[static_cast<size_t>(i)]->setFocus();
            return;
        }
        numeri[static_cast<size_t>(i)] = static_cast<int16_t>(n);
    }
    // Shared because Form8's model receives it together with the rows, so it can live on after
    // this method returns.
    auto sp = std::make_shared<spoglio::Spoglio>(sistema, numeri);
    const int32_t n = sp->sorgente().n;

    // 3.-6.
    abilitaPulsanti(false);
    // With no columns the range is 0..0, which Qt draws as a busy bar.
    ARProgressBar1->setRange(0, std::max(n, 0));
    ARProgressBar1->setValue(0);
    ARProgressBar1->show();
    for (int i = 2; i <= 7; ++i) {
        lblPunti[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
        // Painted at once, since the event loop does not get a turn before the search starts.
        lblPunti[static_cast<size_t>(i)]->repaint();
    }
    // Form8 may be destroyed while events run; the QPointer then turns null instead of dangling.
    QPointer<Form8> f8(&Forms::get<Form8>());
    f8->modello->svuota();

    // 7. The window may be closed while the search lets events run: from then on the
    // search touches nothing and ends at the next report.
    QPointer<Form6> io(this);
    // Covers both stages of closing: the object already destroyed (io is null) and Unload() called
    // while the object still exists. io is tested first, because scaricato_ cannot be read from a
    // destroyed window.
    auto vivo = [&io] { return io && !io->scaricato_; };
    QElapsedTimer ridisegno;
    ProgressoFunzione progresso([&](int64_t k) {
        if (!vivo()) return false;
        const bool ora = !ridisegno.isValid() || ridisegno.elapsed() >= IntervalloRidisegnoMs;
        // While updates are off the bar takes the new value without painting, which keeps frequent
        // reports cheap. They are switched on again once the search is over.
        ARProgressBar1->setUpdatesEnabled(ora);
        ARProgressBar1->setValue(static_cast<int>(k));
        if (ora) ridisegno.restart();
        QCoreApplication::processEvents();
        // processEvents() may just have closed the window, so the answer from the top of the
        // function no longer holds.
        return vivo();
    });
    // Asks whether to go on once the list of winning rows is full. The counts so far are shown
    // first, so the user decides with them in view. Yes empties Form8's model and continues; any
    // other answer ends the search.
    auto pieno = [&](const spoglio::Conteggi& c) {
        if (!vivo()) return false;
        scriviConteggi(c);
        const ui::Risposta r = ui::msgBox(
            QStringLiteral("Attenzione il numero di colonne vincenti non può essere memorizzato oltre. \r"
                           "Proseguendo l'elaborazione non sarà possibile visualizzare le colonne vincenti "
                           "fin'ora trovate.\rProseguire?"),
            ui::Pulsanti::SiNo, ui::Icona::Informazione, QStringLiteral("ATTENZIONE"), 1);
        // The message box lets events run too, so both windows are checked again before either is
        // used.
        if (!vivo() || !f8) return false;
        if (r == ui::Risposta::Si) f8->modello->svuota();
        return r == ui::Risposta::Si;
    };
    spoglio::EsitoSpoglio e = sp->esegui(progresso, CapacitaElencoVincenti, pieno);
    // From here on members are used directly, so this test has to stay ahead of them: after a
    // close, this may no longer exist.
    if (!vivo()) return;

    // 8.-11.
    sp->ordina(e.righe);
    if (f8) f8->modello->imposta(sp, std::move(e.righe));
    scriviConteggi(e.conteggi);
    ARProgressBar1->setUpdatesEnabled(true);
    ARProgressBar1->hide();
    // Has to follow scriviConteggi(), because the total is computed from the label texts.
    CalcolaTotale();
    abilitaPulsanti(true);
}

std::optional<Currency> Form6::Premio(const QString& testo)
{
    // The text formatted "#0.00" and read back: the amount rounded to cents. An
    // amount below zero is no prize.
    const std::optional<Currency> v = leggiImporto(testo.toStdString());
    if (!v || *v < Currency()) return std::nullopt;
    // Rounding comes before the multiplication: a prize of 2.004 counts as 2.00, so 1000 columns
    // win 2000 and not 2004.
    return leggiImporto(formatta(*v, "#0.00"));
}

namespace {

// The prize total: per category its prize times its count; a category that is no
// amount adds nothing. `totale` is nullopt when a product or the sum leaves the
// currency: there is no total then, not the part that fits. `errore` describes the
// first category that adds nothing or does not fit ("Tipo non corrispondente",
// "Overflow").
struct SommaPremi {
    std::optional<Currency> totale = Currency();
    QString errore;
};

// With prizes 1000000, 1000, 50 and 2 and counts 0, 1, 3 and 20 the sum is 0 + 1000 + 150 + 40 =
// 1190. An invalid category is skipped and the others are still added, so a caller that needs a
// complete total must check errore.
SommaPremi sommaPremi(const std::array<QLineEdit*, 6>& cifre, const std::array<QLabel*, 8>& punti)
{
    SommaPremi s;
    for (size_t i = 2; i <= 5; ++i) {
        const std::optional<Currency> p = Form6::Premio(cifre[i]->text());
        const std::optional<int64_t> c = conteggio(punti[i]);
        if (!p || !c) {
            if (s.errore.isEmpty()) s.errore = QStringLiteral("Tipo non corrispondente");
            continue;
        }
        if (!s.totale) continue;  // already beyond the currency
        const std::optional<Currency> prodotto = p->per(*c);
        // Both the product and the sum can overflow, and either one empties totale for good.
        s.totale = prodotto ? s.totale->piu(*prodotto) : std::nullopt;
        if (!s.totale && s.errore.isEmpty()) s.errore = QStringLiteral("Overflow");
    }
    return s;
}

}  // namespace

void Form6::CalcolaTotale()
{
    // Shows a partial total when a box holds no valid prize, for instance halfway through typing;
    // SalvaEsito() refuses that same case.
    lblTotale->setText(testoImporto(sommaPremi(txtCifre, lblPunti).totale));
}

void Form6::Resetta()
{
    // Each clear() triggers limita(), which leaves empty text alone. The counts and the total of
    // the last search stay on show.
    for (QLineEdit* t : Text1) t->clear();
    Text1[0]->setFocus();
    axButton5->setEnabled(true);
}

void Form6::MemorizzaColonnaVincente()
{
    std::array<int16_t, 5> numeri{};
    for (size_t i = 0; i < 5; ++i) {
        // An empty box ends the attempt silently, without a message.
        if (Text1[i]->text().isEmpty()) return;
        numeri[i] = static_cast<int16_t>(numeroCasella(Text1[i]));
    }
    // Sorting brings equal numbers together and the extremes to the ends, so checking neighbours,
    // the first and the last covers all five: 7, 3, 55, 3, 20 becomes 3, 3, 7, 20, 55 and is
    // refused.
    std::sort(numeri.begin(), numeri.end());
    // A draw holds five distinct numbers: a repeated one is never stored.
    if (std::adjacent_find(numeri.begin(), numeri.end()) != numeri.end() || numeri[0] < 1 || numeri[4] > 55) {
        ui::msgBox(QStringLiteral("Errore nell'inserimento dei numeri, verificare."), ui::Pulsanti::Ok,
                   ui::Icona::Critica, Attenzione);
        return;
    }
    try {
        // The new draw carries today's date in ISO form, not a date entered by the user.
        aggiungiEstrazione(Estrazione::nuova(QDate::currentDate().toString(Qt::ISODate), numeri));
    } catch (const std::exception& e) {
        ui::msgBox(PrefissoErrore + descrizioneErrore(e), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Errore"));
        return;
    }
    ui::msgBox(QStringLiteral("La colonna è stata memorizzata con successo."), ui::Pulsanti::Ok,
               ui::Icona::Esclamazione, QStringLiteral("FINESTRA INFORMATIVA"));
}

void Form6::SalvaEsito()
{
    const QString titolo = QStringLiteral("Salva esito");
    auto errore = [&titolo](const QString& descrizione) {
        ui::msgBox(PrefissoErrore + descrizione, ui::Pulsanti::Ok, ui::Icona::Critica, titolo);
    };
    Vincite d;
    // In the order of labels 2..5, so campi[i - 2] receives the count for 7 - i points.
    std::array<int64_t*, 4> campi{&d.cinque, &d.quattro, &d.tre, &d.due};
    for (size_t i = 2; i <= 5; ++i) {
        const std::optional<int64_t> c = conteggio(lblPunti[i]);
        if (!c) return errore(QStringLiteral("Tipo non corrispondente"));
        *campi[i - 2] = *c;
    }
    // A prize below zero is refused with its box named, before anything is added.
    for (size_t i = 2; i <= 5; ++i) {
        // Tested apart from sommaPremi(), where Premio() gives nullopt both for a negative amount
        // and for text that is no amount, so the box could not be named.
        const std::optional<Currency> v = leggiImporto(txtCifre[i]->text().toStdString());
        if (v && *v < Currency()) {
            ui::msgBox(QStringLiteral("Valore non valido nella casella Ai %1: la vincita non può essere negativa.")
                           .arg(7 - i),
                       ui::Pulsanti::Ok, ui::Icona::Critica, titolo);
            return;
        }
    }
    const SommaPremi vinta = sommaPremi(txtCifre, lblPunti);
    // An overflow always leaves a text in errore, so past this line totale holds a value and can
    // be dereferenced.
    if (!vinta.errore.isEmpty()) return errore(vinta.errore);
    d.sommavinta = *vinta.totale;
    // The amount spent: the cost of the system, the columns it plays at the column price,
    // as the status bar shows it.
    try {
        // Inside the try together with the write: if the cost cannot be worked out, nothing is
        // added to the totals.
        d.sommaspesa = CostoSistema(sistema);
        aggiungiVincite(d);
    } catch (const std::exception& e) {
        return errore(descrizioneErrore(e));
    }
    ui::msgBox(QStringLiteral("Salvataggio eseguito con successo."), ui::Pulsanti::Ok, ui::Icona::Informazione, titolo);
}

void Form6::axButton2_Click(int indice)
{
    switch (indice) {
    case 0: ui::mostraModale(Forms::get<Form8>()); break;
    case 1:
        // Passes the texts as they stand in the boxes, which may have changed since the last
        // search.
        MostraErroriSistema({Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text(), Text1[4]->text()});
        break;
    // Only hides the window, so its numbers, counts and prizes are kept; reject() unloads it
    // instead.
    case 2: hide(); break;
    default: break;
    }
}

bool Form6::eventFilter(QObject* o, QEvent* e)
{
    auto* t = qobject_cast<QLineEdit*>(o);
    // Slots 0 and 1 of txtCifre hold no box, so the search starts at 2. The cast gives null for
    // objects that are not line edits.
    if (t && std::find(txtCifre.begin() + 2, txtCifre.end(), t) != txtCifre.end()) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QStringLiteral(".")) {
            // A typed point becomes the decimal comma. insert() replaces a selection as typing
            // would, and returning true keeps the point itself from arriving as well.
            t->insert(QStringLiteral(","));
            return true;
        }
        // The amount plain while edited, grouped otherwise; a text that is no prize (not
        // an amount, or an amount below zero) stays as typed.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            if (const std::optional<Currency> v = leggiImporto(t->text().toStdString()); v && *v >= Currency())
                t->setText(formattaQ(*v, e->type() == QEvent::FocusIn ? "#0.00" : "##,##0.00"));
        }
    }
    // Focus events are passed on after the reformatting, so the box still handles them itself.
    return QDialog::eventFilter(o, e);
}

void Form6::Unload()
{
    // Set before Form8 is unloaded, so that a search still waiting further up the call stack finds
    // the window gone at its next vivo() test.
    scaricato_ = true;
    Forms::unload<Form8>();
}

void Form6::reject()
{
    // Can run from within the processEvents() of a search. The unload stays last, since no member
    // may be used after it.
    done(QDialog::Rejected);
    Forms::unload<Form6>();
}
