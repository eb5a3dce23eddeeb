/*
 * Builds the dialog that sets up a forecast and carries it out on the main window. Four method
 * boxes exclude each other through their toggled handlers, and the two percentage boxes keep each
 * other at 100 in sum. Ok runs ImpostaPronostico, which bounds the inputs, empties the system in
 * memory and unticks the 55 numbers before handing over to one of three generators; these tick the
 * chosen numbers in the main window, so that order has to stay. The form lives in Forms, and the
 * ways of closing it end in Forms::unload.
 */
#include "predictions/form14.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "common/archivio.h"
#include "common/controlli.h"
#include "common/principale.h"
#include "common/pulsante_opzione.h"
#include "common/servizi.h"
#include "common/statistiche_archivio.h"
#include "common/tastiera.h"
#include "common/testo.h"
#include "common/twips.h"
#include "common/ui.h"
#include "conditions/casella_pulsante.h"
#include "conditions/form3.h"
#include "conditions/frecce_spin.h"
#include "core/casuale.h"
#include "engine/sistema.h"
#include "predictions/caselle.h"
#include "predictions/frmstatistiche.h"
#include "predictions/genera_pronostico.h"

namespace {

const QString MessaggioScarsita =
    QStringLiteral("Impossibile impostare la quantità di numeri selezionati. Procedere manualmente");

// The five coloured bands: top, height, colour.
struct Banda {
    int top, altezza;
    QColor colore;
};
// Each band but the last runs 15 twips past the top of the next (120 + 735 = 855 against 840), so
// no seam shows between them; the later band covers the overlap.
const Banda Bande[] = {
    {120, 735, QColor(0xC0, 0xFF, 0xFF)},  {840, 1695, QColor(0xC0, 0xFF, 0xC0)},
    {2520, 2535, QColor(0xFF, 0xFF, 0xC0)}, {5040, 1215, QColor(0xFF, 0xE0, 0xC0)},
    {6240, 1215, QColor(0xFF, 0x00, 0x00)},
};

QFont verdana(double punti = 9, bool grassetto = true)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

QLabel* etichetta(QWidget* w, const char* nome, const QString& testo, const QRect& dove, const QFont& f)
{
    QLabel* l = controlli::etichetta(testo, nome, dove, w);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

QLineEdit* casellaTesto(QWidget* w, const char* nome, const QString& testo, const QRect& dove, int massimo)
{
    auto* t = new QLineEdit(testo, w);
    t->setObjectName(QString::fromLatin1(nome));
    t->setGeometry(dove);
    t->setFont(verdana());
    t->setAlignment(Qt::AlignRight);
    // A massimo of 0 means no limit, as for Text5. The validator is a child of the box and goes
    // with it.
    if (massimo > 0) t->setValidator(new LunghezzaMassima(massimo, t));
    return t;
}

CasellaPulsante* metodo(QWidget* w, const char* nome, const QString& testo, const QRect& dove, const QColor& sfondo)
{
    auto* c = new CasellaPulsante(testo, w);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(dove);
    c->setFont(verdana());
    c->impostaSfondo(sfondo);
    return c;
}

QPushButton* pulsante(QWidget* w, const char* nome, const QString& testo, const QRect& dove)
{
    QPushButton* b = controlli::pulsante(testo, nome, dove, w);
    // The buttons take the focus, so a box being left is bounded before the click runs.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// An option button whose caption wraps onto two lines when it does not fit.
class OpzioneACapo : public PulsanteOpzione {
public:
    using PulsanteOpzione::PulsanteOpzione;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.state |= isChecked() || isDown() ? (QStyle::State_Sunken | QStyle::State_On)
                                             : (QStyle::State_Raised | QStyle::State_Off);
        // opt carries no text, so the style draws the button's face alone; the caption is drawn
        // afterwards, because it must wrap.
        p.drawControl(QStyle::CE_PushButton, opt);
        QFont f = font();
        f.setBold(f.bold() || isChecked());
        p.setFont(f);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// A spin arrow pair stepping `casella` by one within min..max.
void collegaSpin(FrecceSpin* spin, QLineEdit* casella, int minimo, int massimo)
{
    // The step is written first and corrected afterwards, so textChanged can fire twice: Text2 at
    // 0 goes to -1 and sends Text3 to 101, then returns to 0 and sends Text3 to 100. Each arrow
    // tests only its own end, so a typed value beyond the other end is merely moved by one;
    // ImpostaPronostico bounds it later.
    QObject::connect(spin, &FrecceSpin::giuCliccato, casella, [casella, minimo] {
        casella->setText(testoSemplice(valoreDi(casella->text()) - 1));
        if (valoreDi(casella->text()) < minimo) casella->setText(QString::number(minimo));
    });
    QObject::connect(spin, &FrecceSpin::suCliccato, casella, [casella, massimo] {
        casella->setText(testoSemplice(valoreDi(casella->text()) + 1));
        if (valoreDi(casella->text()) > massimo) casella->setText(QString::number(massimo));
    });
}

}  // namespace

Form14::Form14() : QDialog(principale().finestra())
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("IMPOSTAZIONE PRONOSTICO"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(6000), tw(9435));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC9, 0xB4, 0x61));
    setPalette(pal);
    setFont(verdana());

    etichetta(this, "Label1", QStringLiteral("Numeri da pronosticare (5/55)"), twRect(1320, 360, 3375, 375), verdana());
    Text1 = casellaTesto(this, "Text1", QStringLiteral("20"), twRect(4560, 360, 612, 372), 2);
    UpDown1 = new FrecceSpin(QStringLiteral("UpDown1"), this);
    UpDown1->setGeometry(twRect(5160, 360, 255, 372));

    const QFont numeroBanda(QStringLiteral("MS Sans Serif"), 17);
    const int righeNumeri[] = {960, 3360, 5400, 6600};
    for (int i = 0; i < 4; ++i) {
        const QByteArray nome = "lblBanda" + QByteArray::number(i + 1);
        QFont f = numeroBanda;
        f.setBold(true);
        etichetta(this, nome.constData(), QString::number(i + 1), twRect(480, righeNumeri[i], 375, 495), f);
    }

    Check3 = metodo(this, "Check3", QStringLiteral("PRONOSTICO SU RIT E FREQ"), twRect(1080, 960, 4335, 495),
                    QColor(0xC0, 0xFF, 0xC0));
    etichetta(this, "Label3", QStringLiteral("Percentuale numeri in ritardo"), twRect(1080, 1560, 3495, 495), verdana());
    Text2 = casellaTesto(this, "Text2", QStringLiteral("50"), twRect(4560, 1560, 612, 372), 3);
    UpDown2 = new FrecceSpin(QStringLiteral("UpDown2"), this);
    UpDown2->setGeometry(twRect(5160, 1560, 255, 372));
    QFont comic(QStringLiteral("Comic Sans MS"));
    comic.setPointSizeF(10.5);
    etichetta(this, "Label5", QStringLiteral("%"), twRect(5415, 1560, 240, 372), comic);
    etichetta(this, "Label2", QStringLiteral("Percentuale numeri + frequenti"), twRect(1080, 2040, 3375, 495), verdana());
    Text3 = casellaTesto(this, "Text3", QStringLiteral("50"), twRect(4560, 2040, 612, 372), 3);
    UpDown3 = new FrecceSpin(QStringLiteral("UpDown3"), this);
    UpDown3->setGeometry(twRect(5160, 2040, 255, 372));
    etichetta(this, "Label6", QStringLiteral("%"), twRect(5415, 2040, 240, 372), comic);

    const char* nomiOpzioni[] = {"Option1_0", "Option1_1", "Option1_2"};
    const QString testiOpzioni[] = {QStringLiteral("posizioni ritardo"), QStringLiteral("omogeneo"), QStringLiteral("rit/freq")};
    const QRect postiOpzioni[] = {twRect(4440, 2760, 1095, 555), twRect(4440, 3360, 1095, 435), twRect(4440, 3870, 1095, 435)};
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    sans.setBold(true);
    for (size_t i = 0; i < 3; ++i) {
        Option1[i] = new OpzioneACapo(testiOpzioni[i], this);
        Option1[i]->setObjectName(QString::fromLatin1(nomiOpzioni[i]));
        Option1[i]->setGeometry(postiOpzioni[i]);
        Option1[i]->setFont(sans);
    }
    Option1[2]->setChecked(true);
    gruppoOpzioni(this, {Option1[0], Option1[1], Option1[2]});
    Check2 = metodo(this, "Check2", QStringLiteral("PRONOSTICO STATISTICO"), twRect(960, 3360, 3255, 495),
                    QColor(0xFF, 0xFF, 0xC0));
    // Ticked before the handlers are connected, so Check2_Click does not run here; the controls it
    // governs start enabled anyway.
    Check2->setChecked(true);
    etichetta(this, "Label4", QStringLiteral("Estrazioni da esaminare"), twRect(960, 4440, 1575, 495), verdana(8));
    Text4 = casellaTesto(this, "Text4", QStringLiteral("100"), twRect(2280, 4500, 495, 372), 3);
    etichetta(this, "Label7", QStringLiteral("Esamina fino all'estrazione"), twRect(3000, 4440, 1575, 495), verdana(8));
    Text5 = casellaTesto(this, "Text5", QStringLiteral("0"), twRect(4440, 4500, 1095, 372), 0);

    Check1 = metodo(this, "Check1", QStringLiteral("CASUALE"), twRect(960, 5400, 4455, 495), QColor(0xFF, 0xE0, 0xC0));
    Check4 = metodo(this, "Check4", QStringLiteral("COMBINAZIONE MAGICA!!"), twRect(960, 6600, 4455, 495),
                    QColor(0xFF, 0x00, 0x00));

    Command1 = pulsante(this, "Command1", QStringLiteral("Visualizza le statistiche per le tipologie di pronostico"),
                        twRect(240, 7680, 5535, 615));
    axButton1 = pulsante(this, "axButton1", QStringLiteral("Ok"), twRect(840, 8760, 1455, 375));
    axButton2 = pulsante(this, "axButton2", QStringLiteral("Annulla"), twRect(3720, 8760, 1575, 375));
    QFont piatto(QStringLiteral("MS Sans Serif"));
    piatto.setPointSizeF(9.75);
    piatto.setBold(true);
    for (QPushButton* b : {axButton1, axButton2}) {
        b->setFont(piatto);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #0000FF; background-color: #C9B461; }"));
    }

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // The handlers run on a change only, so the exclusions and the two percentages
    // settle by cascade.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    // Ticking Check3 over Check2 unticks Check2, whose handler then runs, finds its box unticked
    // and disables Text4, Text5 and the first two options without touching the other boxes; that
    // ends the cascade.
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::toggled, this, [this] { Check3_Click(); });
    connect(Check4, &QCheckBox::toggled, this, [this] { Check4_Click(); });
    // Typing 70 in Text2 sets Text3 to 30, whose handler sets Text2 to 70 again; the text is the
    // same, Qt sends no textChanged and the loop stops there.
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text3->setText(testoSemplice(100 - valoreDi(Text2->text()))); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text2->setText(testoSemplice(100 - valoreDi(Text3->text()))); });
    allUscita(Text4, [this] { Text4_LostFocus(); });
    allUscita(Text5, [this] { Text5_LostFocus(); });
    collegaSpin(UpDown1, Text1, 5, 55);
    collegaSpin(UpDown2, Text2, 0, 100);
    collegaSpin(UpDown3, Text3, 0, 100);
    connect(Command1, &QPushButton::clicked, this, [] { ApriStatistiche(); });
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form14::ImpostaPronostico);
    connect(axButton2, &QPushButton::clicked, this, [] { Forms::unload<Form14>(); });

    // Load: the delay window's computation over the whole archive, unseen; it gives the
    // archive size (its own message when it fails).
    int32_t dimensione = 0;
    // An empty result falls back to counting the draws, and an archive that cannot be read gives
    // 0, so the dialog still opens.
    if (const auto n = statistiche::ElaboraRitardiArchivio(sistema)) {
        dimensione = *n;
    } else {
        try {
            dimensione = numeroEstrazioni();
        } catch (const ErroreArchivio&) {
            dimensione = 0;
        }
    }
    // Text5 has only a focus-leave handler, so its lower bound of 10 is not applied to this value.
    // The same size is kept as the upper bound that Text5_LostFocus applies.
    Text5->setText(QString::number(dimensione));
    UltimaEstrazioneArchivio = dimensione;
}

void Form14::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    // The bands go over the window's background and under the bracket; the child controls are
    // painted after their parent and so stay on top.
    for (const Banda& b : Bande) p.fillRect(twRect(240, b.top, 5535, b.altezza), b.colore);
    // The bracket joining the sub-mode buttons.
    p.setPen(Qt::black);
    p.drawLine(tw(4320), tw(2640), tw(4560), tw(2640));
    p.drawLine(tw(4320), tw(2640), tw(4320), tw(4440));
    p.drawLine(tw(4320), tw(4440), tw(4560), tw(4440));
}

void Form14::closeEvent(QCloseEvent* e)
{
    e->accept();
    Forms::unload<Form14>();
}

void Form14::reject()
{
    // Esc reaches QDialog::reject, not closeEvent; left to the base class it would only hide the
    // dialog and the instance would stay in Forms.
    Forms::unload<Form14>();
}

void Form14::Check1_Click()
{
    if (Check1->isChecked()) {
        Check2->setChecked(false);
        Check3->setChecked(false);
        Check4->setChecked(false);
    }
    // Set on both ticking and unticking, so the percentages come back when Check1 is left for
    // another method.
    Text2->setEnabled(!Check1->isChecked());
    Text3->setEnabled(!Check1->isChecked());
}

void Form14::Check2_Click()
{
    if (Check2->isChecked()) {
        Check1->setChecked(false);
        Check3->setChecked(false);
        Check4->setChecked(false);
    }
    const bool su = Check2->isChecked();
    // Disabling stops the typing, not the reading: PronosticoRitardiFrequenze still takes its
    // cut-off from Text5, and GeneraPronostico run for Check4 reads both boxes.
    for (QWidget* w : {static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5), static_cast<QWidget*>(Option1[0]),
                       static_cast<QWidget*>(Option1[1])})
        w->setEnabled(su);
}

void Form14::Check3_Click()
{
    if (Check3->isChecked()) {
        Check1->setChecked(false);
        Check2->setChecked(false);
        Check4->setChecked(false);
    }
}

void Form14::Check4_Click()
{
    if (Check4->isChecked()) {
        Check2->setChecked(false);
        Check3->setChecked(false);
        Check1->setChecked(false);
    }
    // Done outside the test, hence on unticking too: going from Check4 to another method sets T to
    // 5 as well.
    Option1[2]->setChecked(true);
    Text1->setText(QStringLiteral("5"));
}

void Form14::Text4_LostFocus()
{
    if (valoreDi(Text4->text()) > 1000) Text4->setText(QStringLiteral("999"));
    if (valoreDi(Text4->text()) < 10) Text4->setText(QStringLiteral("10"));
}

void Form14::Text5_LostFocus()
{
    // The order decides: the archive size caps first, then the minimum of 10 applies, then the
    // window in Text4. With Text4 at 100, a typed 50 becomes 100; the last two tests may raise the
    // value above the size of a small archive.
    if (valoreDi(Text5->text()) > UltimaEstrazioneArchivio) Text5->setText(QString::number(UltimaEstrazioneArchivio));
    if (valoreDi(Text5->text()) < 10) Text5->setText(QStringLiteral("10"));
    if (valoreDi(Text4->text()) > valoreDi(Text5->text())) Text5->setText(Text4->text());
}

void Form14::ImpostaPronostico()
{
    // The method boxes allow none ticked; without a method there is no forecast to set,
    // and the system in memory stays as it is.
    if (!Check1->isChecked() && !Check2->isChecked() && !Check3->isChecked() && !Check4->isChecked()) {
        ui::msgBox(QStringLiteral("Selezionare un metodo per generare il pronostico."), ui::Pulsanti::Ok,
                   ui::Icona::Esclamazione, QStringLiteral("Attenzione"));
        return;
    }
    // 1. T within 5..55 (above 55 the random method could never end).
    if (valoreDi(Text1->text()) < 5) Text1->setText(QStringLiteral("5"));
    // The correction goes into the box and not just into T, because GeneraPronostico reads Text1
    // again for itself.
    if (valoreDi(Text1->text()) > 55) Text1->setText(QStringLiteral("55"));
    const int T = static_cast<int>(valoreDi(Text1->text()));
    ServiziPrincipale& p = principale();
    const auto errore = [this] {
        ui::puntatoreNormale(*this);
        ui::msgBox(statistiche::MessaggioErroreArchivio, ui::Pulsanti::Ok, ui::Icona::Critica,
                   statistiche::TitoloErroreArchivio);
    };
    try {
        // 2.-3.
        Forms::unload<Form3>();
        // From here nothing is rolled back: on an exception the catch shows the message, and the
        // numbers and columns already cleared stay cleared.
        p.svuotaListaColonne();
        // 4.-5.
        casuale::Randomize();
        // Every way out below has to restore the pointer: errore, the early return after Check3
        // and the normal end each do so.
        ui::puntatoreClessidra(*this);
        // 6.-7. Each box that changes runs the main window's forecast update.
        for (int n = 1; n <= 55; ++n) p.selezionaNumero(n, false);
        // 8.-10. The system in memory starts empty as after a new system, keeping the
        //        file name: the columns of every set, the reduction, the shares and
        //        the win percentages go.
        sistema.SviluppoNonAggiornato = true;
        sistema.PercentualiCalcolate = false;
        sistema.SistemaSalvato = false;
        p.abilitaSalva(false);
        sistema.ColonneCondizionate.svuota();
        sistema.NumCondizionate = 0;
        sistema.ColonneRidotte.svuota();
        sistema.ColonneAccorpate.svuota();
        sistema.TipoRiduzione = "Nessuna";
        ResettaQuote();
        servizi::chiama(servizi::ScaricaForm9);
        // 11.-12.
        p.scriviPannello(1, QStringLiteral("colonne Integrali:  0"));
        p.scriviPannello(2, QStringLiteral("Condizionate:  0"));
        p.scriviPannello(3, QStringLiteral("Ridotte:  0"));
        // Comes after the emptying and ResettaQuote, since it works from sistema as it stands.
        ScriviCostoSistema(sistema);
        p.impostaTitolo(QStringLiteral("Quorvantel - sistema senza nome"));
        // 13. The percentages bounded to 0..100, or a negative one would take them all.
        const double p2 = std::clamp(valoreDi(Text2->text()), 0.0, 100.0);
        const double p3 = std::clamp(valoreDi(Text3->text()), 0.0, 100.0);
        // With T = 25 and 50 each, 12.5 is cut to 12 twice; PronosticoRitardiFrequenze gives the
        // missing number to nRit. Only that method uses these two counts.
        const int nRit = static_cast<int>(std::floor(static_cast<double>(T) / 100.0 * p2));
        const int nFreq = static_cast<int>(std::floor(static_cast<double>(T) / 100.0 * p3));
        // 14.
        if (Check3->isChecked()) {
            if (!PronosticoRitardiFrequenze(T, nRit, nFreq)) {
                // The failure has already been reported inside the call, so there is no second
                // message; the form stays open for another try.
                ui::puntatoreNormale(*this);
                return;
            }
        } else if (Check4->isChecked() || Check2->isChecked()) {
            GeneraPronostico();
        } else if (Check1->isChecked()) {
            // Needs T at most 55 and the numbers unticked above, or its loop could find too few
            // free numbers.
            PronosticoCasuale(T);
        }
    } catch (const std::exception&) {
        errore();
        return;
    }
    // 15.-16.
    ui::puntatoreNormale(*this);
    ui::msgBox(QStringLiteral("Pronostico impostato con successo."), ui::Pulsanti::Ok, ui::Icona::Esclamazione,
               QStringLiteral("FINE OPERAZIONE"));
    // Kept last, because the form's members must not be used once it is unloaded.
    Forms::unload<Form14>();
}

bool Form14::PronosticoRitardiFrequenze(int T, int nRit, int nFreq)
{
    ServiziPrincipale& p = principale();
    // 1. The remainder goes to the delayed numbers.
    if (T - (nRit + nFreq) > 0) nRit += T - (nRit + nFreq);
    // 2. The delay ranking over the whole archive (the delay window's own message when
    //    it cannot be made; then nothing is ticked).
    if (!statistiche::ElaboraRitardiArchivio(sistema)) return false;
    // The main window's ticks are the record of what is chosen: the frequency pass skips the
    // numbers ticked by the delay pass and goes further down the ranking, so with 13 and 12 asked
    // it adds 12 new ones. This relies on ImpostaPronostico having unticked everything first. The
    // obiettivo test keeps a target of 0 from ticking all that is left, since the count is
    // compared after a tick.
    const auto passata = [&p](int obiettivo, auto numeroDiRango) {
        int conteggio = 0;
        for (int k = 1; k <= 55 && obiettivo > 0; ++k) {
            const int n = numeroDiRango(k);
            if (n < 1 || n > 55 || p.numeroSelezionato(n)) continue;
            p.selezionaNumero(n, true);
            if (++conteggio == obiettivo) break;
        }
    };
    // 3. Delay pass.
    passata(nRit, [](int k) { return static_cast<int>(sistema.ClassificaNumeri(k, 2)); });
    // 4.-5. The presences of the 500 draws before the cut-off, then the frequency pass.
    const std::optional<pronostico::Estrazioni> v = statistiche::TutteLeEstrazioni();
    int32_t n = 500;
    const int64_t U = intero32Di(Text5->text()).value_or(0);
    // v is tested first, as the later operands dereference it. On this failure the numbers of the
    // delay pass stay ticked, and the false makes the caller leave without the success message.
    if (!v || !pronostico::Elabora2(sistema, *v, pronostico::Vista(*v, U), n)) {
        ui::puntatoreNormale(*this);
        ui::msgBox(statistiche::MessaggioErroreArchivio, ui::Pulsanti::Ok, ui::Icona::Critica,
                   statistiche::TitoloErroreArchivio);
        return false;
    }
    passata(nFreq, [](int k) { return static_cast<int>(sistema.ConteggiNumeri(k)); });
    return true;
}

void Form14::PronosticoCasuale(int T)
{
    ServiziPrincipale& p = principale();
    int conteggio = 0;
    while (conteggio < T) {
        // 55 times a Rnd of 0.1 is 5.5, cut to 5, so number 6; the min covers a product that
        // rounds up to 55. Only new numbers are counted, so a repeat just draws again.
        const int r = std::min(55, 1 + static_cast<int>(55.0f * casuale::Rnd()));
        if (!p.numeroSelezionato(r)) {
            p.selezionaNumero(r, true);
            ++conteggio;
        }
    }
}

void Form14::GeneraPronostico()
{
    const int T = static_cast<int>(valoreDi(Text1->text()));
    const int32_t N = intero32Di(Text4->text()).value_or(0);
    const int64_t U = intero32Di(Text5->text()).value_or(0);
    // Option1[2] is the remaining case and needs no test. Check4_Click ticks it, so that method
    // goes in with RitFreq.
    const pronostico::SottoModo modo = Option1[0]->isChecked()   ? pronostico::SottoModo::Posizioni
                                       : Option1[1]->isChecked() ? pronostico::SottoModo::Omogeneo
                                                                 : pronostico::SottoModo::RitFreq;
    // An archive that cannot be read becomes an empty list, so GeneraScelta runs with no draws
    // instead of the call being skipped.
    const pronostico::Estrazioni v = statistiche::TutteLeEstrazioni().value_or(pronostico::Estrazioni{});
    const pronostico::Scelta sc = pronostico::GeneraScelta(sistema, v, U, N, T, modo, Check4->isChecked());
    for (int n : sc.ordine()) principale().selezionaNumero(n, true);
    // Fewer than T choices are still ticked; the message asks the user to complete them by hand.
    if (sc.conteggio < T) ui::msgBox(MessaggioScarsita, ui::Pulsanti::Ok, ui::Icona::Nessuna);
}

void ApriForm14()
{
    // On screen already: brought to the front, neither replaced nor unloaded.
    if (ui::portaDavanti(Forms::instance<Form14>())) return;
    // Drops an instance no longer on screen, so the new form reads the archive size afresh.
    Forms::unload<Form14>();
    ui::mostraModale(Forms::get<Form14>());
    // The dialog has usually unloaded itself by now through Ok, Annulla or closing, so unload is
    // called here for a form already gone.
    Forms::unload<Form14>();
}
