/*
 * Runs a long replay of past draws on the GUI thread, with the engine calling back into the window
 * for input, progress and results. A click on axButton2 enters AvviaCalcolo, which starts esegui
 * for the selected method; esegui hands backtest::Esegui its callbacks, one of which processes
 * pending events. Clicks made during a run are therefore handled inside that run, and they set
 * InterrompiCalcolo or daScaricare_ for it to notice. inEsecuzione_ marks that nested state: it
 * blocks a second start and delays the unloading until the loop has returned.
 */
#include "predictions/frmstatistiche.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "common/archivio.h"
#include "common/controlli.h"
#include "common/principale.h"
#include "common/statistiche_archivio.h"
#include "common/tastiera.h"
#include "common/testo.h"
#include "common/twips.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "predictions/caselle.h"

namespace {

QFont carattere(const char* nome, double punti, bool grassetto)
{
    QFont f(QString::fromLatin1(nome));
    // The bitmap face is drawn here by a wider stand-in: a smaller size keeps the
    // captions inside their places.
    f.setPointSizeF(qstrcmp(nome, "MS Sans Serif") == 0 ? punti * 0.8 : punti);
    f.setBold(grassetto);
    return f;
}

QLabel* etichetta(QWidget* w, const char* nome, const char* testo, const QRect& dove, double punti,
                  const char* famiglia = "MS Sans Serif")
{
    QLabel* l = controlli::etichetta(QString::fromUtf8(testo), nome, dove, w);
    l->setFont(carattere(famiglia, punti, true));
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

// A massimo of 0 leaves the box without a length validator; the boxes built that way are bounded
// by limitaAllUscita instead.
QLineEdit* casella(QWidget* w, const char* nome, const char* testo, const QRect& dove, const QFont& f, int massimo = 0)
{
    auto* t = new QLineEdit(QString::fromLatin1(testo), w);
    t->setObjectName(QString::fromLatin1(nome));
    t->setGeometry(dove);
    t->setFont(f);
    t->setAlignment(Qt::AlignRight);
    if (massimo > 0) t->setValidator(new LunghezzaMassima(massimo, t));
    return t;
}

QPushButton* pulsante(QWidget* w, const char* nome, const char* testo, const QRect& dove, const QFont& f)
{
    QPushButton* b = controlli::pulsante(QString::fromLatin1(testo), nome, dove, w, true);
    b->setFont(f);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: #FFFFC0; }"));
    return b;
}

// Bounds a box's value when it is left, the lower bound first.
void limitaAllUscita(QLineEdit* t, int minimo, const std::function<int()>& massimo)
{
    // The limit is asked for at every exit, so a count loaded after this connection still applies.
    // The text is read again for the second test, which lets the upper bound win if the two cross:
    // with a minimum of 10 and a maximum of 0, the box gets 10 and then 0.
    allUscita(t, [t, minimo, massimo] {
        if (valoreDi(t->text()) < minimo) t->setText(QString::number(minimo));
        const int m = massimo();
        if (valoreDi(t->text()) > m) t->setText(QString::number(m));
    });
}

}  // namespace

frmStatistiche::frmStatistiche() : QDialog(principale().finestra())
{
    setObjectName(QStringLiteral("frmStatistiche"));
    setWindowTitle(QStringLiteral("Statistiche successo pronostici"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(14565), tw(8925));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC9, 0xB4, 0x61));
    setPalette(pal);

    const QFont grande = carattere("MS Sans Serif", 12, true);
    const QFont verdana = carattere("Verdana", 9, true);
    etichetta(this, "Label1", "Tipologia di pronostico", twRect(240, 240, 3975, 375), 12);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(grande);
    Combo1->addItems({QStringLiteral("Statistico medie freq/rit"), QStringLiteral("Statistico posiz. ritardo num."),
                      QStringLiteral("Basato su freq e ritardi"), QStringLiteral("Casuale")});
    // Every method whole beside the arrow: the box is as wide as its longest item needs
    // (more than its design width in this font) and as tall as the style makes it, which
    // keeps it clear of the "da pronosticare" label under the box to its right.
    Combo1->setGeometry(QRect(QPoint(tw(240), tw(600)), Combo1->sizeHint().expandedTo(QSize(tw(3255), 0))));
    etichetta(this, "Label5", "Numeri", twRect(4200, 240, 1200, 375), 12);
    etichetta(this, "Label6", "da pronosticare", twRect(3720, 960, 1815, 375), 9.75);
    txtNumeri = casella(this, "txtNumeri", "30", twRect(4080, 600, 855, 375), grande);
    etichetta(this, "Label7", "punti min", twRect(5610, 960, 975, 375), 9.75);
    txtPunti = casella(this, "txtPunti", "4", twRect(5760, 600, 615, 375), grande);
    etichetta(this, "Label8", "Estraz. precedenti", twRect(6840, 240, 2400, 375), 12);
    etichetta(this, "Label4", "precedenti da verificare", twRect(6720, 960, 2535, 375), 9.75);
    Text5 = casella(this, "Text5", "500", twRect(7320, 600, 1215, 375), grande);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(9240, 120, 3015, 1335));
    etichetta(Frame1, "Label2", "Estrazioni per il calcolo", twRect(120, 120, 3015, 375), 12);
    Text4 = casella(Frame1, "Text4", "100", twRect(1200, 480, 735, 372), verdana, 3);
    etichetta(Frame1, "Label3", "per routine calcolo", twRect(360, 840, 2055, 375), 9.75);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twRect(9360, 120, 3015, 1335));
    etichetta(Frame2, "Label10", "% num ritardo", twRect(120, 240, 1695, 495), 9, "Verdana");
    Text2 = casella(Frame2, "Text2", "50", twRect(1920, 240, 612, 372), verdana, 3);
    etichetta(Frame2, "Label11", "% num frequenti", twRect(120, 720, 1800, 495), 9, "Verdana");
    Text3 = casella(Frame2, "Text3", "50", twRect(1920, 720, 612, 372), verdana, 3);
    // Filling the empty combo already made item 0 current, before its signal was connected, so
    // setCurrentIndex(0) below emits nothing. The frames, which overlap, must therefore start in
    // the state that fits item 0.
    Frame2->hide();

    axButton2 = pulsante(this, "axButton2", "Avvia calcolo", twRect(12240, 480, 1935, 615),
                         carattere("MS Sans Serif", 8.25, false));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twRect(240, 1440, 14055, 5760));
    List1->setFont(carattere("MS Sans Serif", 12, false));
    ARProgressBar1 = new QProgressBar(this);
    ARProgressBar1->setObjectName(QStringLiteral("ARProgressBar1"));
    ARProgressBar1->setGeometry(twRect(240, 7320, 14055, 495));
    ARProgressBar1->setFont(carattere("MS Sans Serif", 8.25, false));
    ARProgressBar1->setAlignment(Qt::AlignCenter);
    ARProgressBar1->setStyleSheet(
        QStringLiteral("QProgressBar { color: white; border: 1px solid #8C7832; background: #7A6A30; }"
                       "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 #FF0000, stop:1 #00C000); }"));
    ARProgressBar1->hide();
    // This label lies within the bar's rectangle, so the two take turns: the bar is shown while a
    // run lasts, when the label is empty, and hidden again at the end.
    lblrisultato = etichetta(this, "lblrisultato", "", twRect(240, 7420, 10935, 375), 9.75);
    axButton1 = pulsante(this, "axButton1", "Chiudi", twRect(6240, 7920, 2055, 615), carattere("MS Sans Serif", 9.75, true));

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // Items 0 and 1 need the number of draws to examine, item 2 the two percentages; item 3 takes
    // neither and hides both frames.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        Frame1->setVisible(i == 0 || i == 1);
        Frame2->setVisible(i == 2);
    });
    // Each box rewrites the other as its complement to 100. Typing 30 in Text2 puts 70 in Text3,
    // whose handler sets Text2 to 30 again; QLineEdit emits textChanged just for a changed text,
    // so the exchange ends there.
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text3->setText(testoSemplice(100 - valoreDi(Text2->text()))); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text2->setText(testoSemplice(100 - valoreDi(Text3->text()))); });
    limitaAllUscita(Text5, 10, [] { return UltimaEstrazioneArchivio; });
    limitaAllUscita(txtNumeri, 5, [] { return 55; });
    limitaAllUscita(txtPunti, 2, [] { return 6; });
    pulsantePredefinito(this, axButton2);
    connect(axButton2, &QPushButton::clicked, this, &frmStatistiche::AvviaCalcolo);
    connect(axButton1, &QPushButton::clicked, this, &frmStatistiche::chiudi);

    // Load: the first method, and the archive size (kept from an earlier opening when
    // the archive cannot be read).
    Combo1->setCurrentIndex(0);
    try {
        UltimaEstrazioneArchivio = numeroEstrazioni();
    } catch (const ErroreArchivio&) {
    }
}

void frmStatistiche::AvviaCalcolo()
{
    // The caption is the button's state. While a run is active this branch is reached from inside
    // it, through the events it processes, so it can raise the flag but has to return before the
    // run can see it.
    if (axButton2->text() == QStringLiteral("Stop")) {
        InterrompiCalcolo = true;
        axButton2->setText(QStringLiteral("Avvia calcolo"));
        ui::puntatoreNormale(*this);
        return;
    }
    // A start while a stopped run has not yet returned would run inside it.
    if (inEsecuzione_) return;
    axButton2->setText(QStringLiteral("Stop"));
    // The flag is static and chiudi leaves it set, so without this reset a run in a newly opened
    // window would see the old stop request.
    InterrompiCalcolo = false;
    ui::puntatoreClessidra(*this);
    List1->clear();
    lblrisultato->setText(QString());
    // Each case returns when its run is over, and by then the window may have been unloaded, so no
    // member may be used after the switch.
    switch (Combo1->currentIndex()) {
    case 0: GeneraPronosticoStatistico(); break;
    case 1: GeneraPronosticoStatisticoPosizioni(); break;
    case 2: ElaboraPronosticoFreqRit(); break;
    default: ElaboraPronosticoCasuale(); break;
    }
}

void frmStatistiche::esegui(backtest::Metodo m)
{
    inEsecuzione_ = true;
    const pronostico::Estrazioni v = statistiche::TutteLeEstrazioni().value_or(pronostico::Estrazioni{});
    backtest::Richiami r;
    // Each call reads the four boxes as they stand at that moment, so an edit made during a run
    // reaches the next reading; Text5 and Text4 are read once, as arguments of Esegui.
    r.leggi = [this] {
        return backtest::Letture{valoreDi(txtNumeri->text()), valoreDi(txtPunti->text()), valoreDi(Text2->text()),
                                 valoreDi(Text3->text())};
    };
    r.cedi = [] { QCoreApplication::processEvents(); };
    r.inizio = [this](int32_t primo, int32_t ultimo) {
        ARProgressBar1->setRange(primo, ultimo);
        ARProgressBar1->setValue(primo);
        ARProgressBar1->show();
    };
    r.progresso = [this](int32_t i) { ARProgressBar1->setValue(i); };
    r.interrompi = [] { return InterrompiCalcolo; };
    r.riga = [this](const QString& riga) { List1->addItem(riga); };
    const backtest::Esito e = backtest::Esegui(sistema, v, m, valoreDi(Text5->text()), valoreDi(Text4->text()), r);
    // After a stop, AvviaCalcolo has already put back the caption and the pointer, and
    // lblrisultato stays empty as cleared at the start.
    if (e.completato) {
        lblrisultato->setText(e.riepilogo);
        ui::puntatoreNormale(*this);
        axButton2->setText(QStringLiteral("Avvia calcolo"));
    }
    ARProgressBar1->hide();
    inEsecuzione_ = false;
    // A close asked during the run unloads the window now that its loop has returned.
    if (daScaricare_) Forms::unload<frmStatistiche>();
}

// The button, the close box and Esc all end here. During a run esegui is still on the stack and
// will use the widgets again, so the window is hidden and the unload left to it.
void frmStatistiche::chiudi()
{
    InterrompiCalcolo = true;
    if (inEsecuzione_) {
        daScaricare_ = true;
        hide();
        return;
    }
    Forms::unload<frmStatistiche>();
}

void frmStatistiche::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps Qt from closing the window by itself, which leaves chiudi to choose
    // between hiding and unloading.
    e->ignore();
    chiudi();
}

void frmStatistiche::reject()
{
    chiudi();
}

void ApriStatistiche()
{
    // An instance left from before is dropped first, so that Forms::get builds the window with its
    // default texts. After the modal call the instance may be gone already, since an idle chiudi
    // unloads it, hence the null test.
    Forms::unload<frmStatistiche>();
    ui::mostraModale(Forms::get<frmStatistiche>());
    // A run still on the stack unloads the window itself when it returns.
    if (frmStatistiche* f = Forms::instance<frmStatistiche>(); f && !f->inEsecuzione()) Forms::unload<frmStatistiche>();
}
