#include "reductions/form4.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <new>
#include <string>

#include "common/descrizione_errore.h"
#include "common/errore_riduzione.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/tastiera.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "reductions/esito_riduzione.h"
#include "reductions/garantisci_punti.h"
#include "reductions/motore_riduzioni.h"
#include "reductions/pulsante_piatto.h"
#include "common/pulsante_opzione.h"

namespace {

// Above this many conditioned columns "Ultra" asks before it starts.
constexpr int32_t SogliaDomandaUltra = 10000;

// What "Avvia" reads from the controls: after it the dialog is unloaded, so the run
// works from this copy only.
struct Scelta {
    int g = 4;
    int metodo = 1;
    LivelloCompressione livello = LivelloCompressione::Media;
    bool cento = true;
};

// The guarantee texts of TipoRiduzione: "N-1 (4 punti)", "N-2 (3 punti)", "N-3 (2 punti)".
std::string testoBase(int g)
{
    return "N-" + std::to_string(5 - g) + " (" + std::to_string(g) + " punti)";
}

void segnaNonCompletato(Sistema& s)
{
    s.TipoRiduzione = s.TipoRiduzione.substr(0, 13) + ", non completato";
}

void cedi()
{
    QCoreApplication::processEvents();
}

// The progress of the dialog's runs on Form2: ProgressoForm2, and a phase text shows
// the window when it is still hidden ("Ultra" keeps it hidden during its pre-pass).
class ProgressoForm4 : public ProgressoForm2 {
public:
    using ProgressoForm2::ProgressoForm2;
    void fase(const std::string& testo) override
    {
        ProgressoForm2::fase(testo);
        Form2& f = Forms::get<Form2>();
        if (!f.isVisible()) {
            ui::puntatoreNormale(f);
            f.setUpdatesEnabled(true);
            f.show();
            f.repaint();
        }
    }
};

// The first-fit run, with the hourglass on the main window and on Form2.
Risultato riduci(Sistema& s, int punti, int metodo, Progresso& p)
{
    principale().cursoreAttesa(true);
    ui::puntatoreClessidra(Forms::get<Form2>());
    return motoreRiduzioni().riduciSistema(s, punti, metodo, p);
}

bool interrotta(const Sistema& s, const Risultato& r)
{
    return s.Interrompi || r.esito == Esito::Interrotto;
}

bool fallita(const Risultato& r)
{
    return r.esito == Esito::Fallito || r.esito == Esito::MemoriaEsaurita;
}

// A pre-pass that failed: the engine emptied the reduced columns; the failure is
// shown and the guarantee named in TipoRiduzione was not reached.
void prepassaggioFallito(Sistema& s, const Risultato& r)
{
    Forms::unload<Form2>();
    principale().cursoreAttesa(false);
    MostraErroreRiduzione(s, r.descrizione);
    segnaNonCompletato(s);
}

// A completion that ended without covering every column: the engine has already
// marked TipoRiduzione ", non completato"; the columns so far stay.
void completamentoFallito(const Risultato& r, bool ultra)
{
    Forms::unload<Form2>();
    principale().cursoreAttesa(false);
    if (r.esito == Esito::MemoriaEsaurita)
        ui::msgBox(QStringLiteral("Memoria esaurita."), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Attenzione"));
    else if (ultra)
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + QString::fromStdString(r.descrizione));
    else
        ui::msgBox(QString::fromStdString(r.descrizione));
}

// Metodo 1, 2 and 3. Returns false when the outcome has already been shown (metodo 3
// through the guarantee completion).
bool eseguiMetodo123(Sistema& s, const Scelta& c)
{
    s.TipoRiduzione = testoBase(c.g);
    int p = c.g - 1;
    if (c.cento) {
        s.Garanzia100 = true;
        s.TipoRiduzione += ", al 100%";
    } else {
        s.Garanzia100 = false;
        s.TipoRiduzione += ", non al 100%";
        ++p;
    }
    int m = 0;
    if (c.metodo == 1) {
        m = 1;
    } else if (c.metodo == 2) {
        if (s.Garanzia100) {
            m = 2;
            ++p;
        }
    } else {
        s.Garanzia100 = false;
        m = 3;
        ++p;
        s.FinestraCompressione = 2;
    }
    if (s.FinestraCompressione == 0 && !s.Garanzia100) {
        if (c.metodo == 1) s.FinestraCompressione = 5;
        if (c.metodo == 2) s.FinestraCompressione = 19;
    }

    AzzeraStatoPrecedente(s);

    Form2& f2 = Forms::get<Form2>();
    ProgressoForm4 progresso(s);
    progresso.massimo(s.Garanzia100 && m == 1 ? 2 * static_cast<int64_t>(s.NumCondizionate) : s.NumCondizionate);
    f2.show();
    f2.repaint();
    s.Interrompi = false;

    const Risultato r = riduci(s, p, m, progresso);
    principale().cursoreAttesa(false);
    if (Form2* f = Forms::instance<Form2>()) ui::puntatoreNormale(*f);
    if (fallita(r)) {
        // Shown as the engine's own failure; the outcome then writes the panels.
        Forms::unload<Form2>();
        MostraErroreRiduzione(s, r.descrizione);
        return true;
    }

    if (m == 3) {
        Forms::unload<Form2>();
        cedi();
        if (!interrotta(s, r)) {
            const Risultato rg = ComandoGarantisciPunti(c.g, s);
            if (s.Interrompi || !rg.ok()) segnaNonCompletato(s);
            return false;
        }
    }
    return true;
}

// Metodo 4 with "Minima", "Media" or "Massima": the pre-pass of the level, then the
// three-phase cover completion.
void eseguiMetodo4(Sistema& s, const Scelta& c)
{
    const PrepassaggioMetodo4 pp = ParametriPrepassaggio(c.g, c.livello);
    s.TipoRiduzione = TestoGaranzia100(c.g);
    s.FinestraCompressione = pp.finestra;
    s.Garanzia100 = pp.garanzia100;

    AzzeraStatoPrecedente(s);
    s.Interrompi = false;

    Form2& f2 = Forms::get<Form2>();
    f2.nascondiContatori();
    ProgressoForm4 progresso(s);
    // "Massima" makes two passes over the conditioned columns.
    const int64_t n = s.NumCondizionate;
    progresso.massimo(pp.garanzia100 ? 2 * n : n);
    f2.AXProgress1->setValue(0);
    progresso.fase(TestoFase1di3);
    f2.show();
    f2.repaint();

    // The pre-pass gets a copy of its points: the engine's raising of them stays there.
    const Risultato r = riduci(s, pp.punti, pp.metodo, progresso);
    if (interrotta(s, r)) {
        Forms::unload<Form2>();
        return;
    }
    if (fallita(r)) {
        prepassaggioFallito(s, r);
        return;
    }
    if (Form2* f = Forms::instance<Form2>()) ui::puntatoreNormale(*f);
    const Risultato rc = motoreRiduzioni().completaCopertura(s, c.g, progresso, motoreRiduzioni().opzioni);
    if (fallita(rc)) completamentoFallito(rc, false);
}

// "Ultra": the pre-pass at g - 2 (which guarantees g - 1) with Form2 loaded but not
// shown, then the two-phase completion, which shows it.
void eseguiUltra(Sistema& s, int g)
{
    const PrepassaggioMetodo4 pp = ParametriPrepassaggio(g, LivelloCompressione::Ultra);
    s.TipoRiduzione = TestoGaranzia100(g);
    s.FinestraCompressione = pp.finestra;
    s.Garanzia100 = pp.garanzia100;

    AzzeraStatoPrecedente(s);
    s.Interrompi = false;

    Forms::get<Form2>().nascondiContatori();
    ProgressoForm4 progresso(s);
    const Risultato r = riduci(s, pp.punti, pp.metodo, progresso);
    if (interrotta(s, r)) {
        Forms::unload<Form2>();
        return;
    }
    if (fallita(r)) {
        prepassaggioFallito(s, r);
        return;
    }
    const Risultato rc = motoreRiduzioni().completaCoperturaUltra(s, g, progresso, motoreRiduzioni().opzioni);
    if (fallita(rc)) completamentoFallito(rc, true);
}

// Runs a job of the dialog. An unexpected failure (an exception out of a job) unloads
// Form2 and shows `prefisso` followed by its description (no icon, no title of its
// own); panel 4 then gives the cost of the columns the system plays as the failure left
// them. The caller decides what follows. Returns false after such a failure.
template <typename F>
bool sottoGestioneErrori(F&& corsa, const QString& prefisso = QString())
{
    QString descrizione;
    try {
        corsa();
        return true;
    } catch (const std::exception& e) {
        descrizione = descrizioneErrore(e);
    }
    Forms::unload<Form2>();
    principale().cursoreAttesa(false);
    ui::msgBox(prefisso + descrizione);
    ScriviCostoSistema(sistema);
    return false;
}

PulsanteOpzione* opzione(QWidget* genitore, const char* nome, const char* testo)
{
    auto* b = new PulsanteOpzione(QString::fromUtf8(testo), genitore);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

}  // namespace

Form4::Form4()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Impostazione tipo di riduzione"));

    // The guarantee options, on the window.
    Option1 = opzione(this, "Option1", "Garanzia 5 punti");
    Option2 = opzione(this, "Option2", "Garanzia 4 punti");
    Option3 = opzione(this, "Option3", "Garanzia 3 punti");
    Option11 = opzione(this, "Option11", "Garanzia 2 punti");
    Option1->setVisible(false);
    Option2->setChecked(true);

    // The methods.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option4 = opzione(Frame1, "Option4", "metodo 1");
    Option5 = opzione(Frame1, "Option5", "metodo 2");
    Option6 = opzione(Frame1, "Option6", "metodo 3");
    Option7 = opzione(Frame1, "Option7", "metodo 4");
    Option4->setChecked(true);

    Check1 = new CasellaGrafica(QStringLiteral("100%"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);

    // The compression levels; the frame keeps its place while hidden.
    Frame2 = new QGroupBox(QStringLiteral("Compressione"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Option8 = opzione(Frame2, "Option8", "Minima");
    Option9 = opzione(Frame2, "Option9", "Media");
    Option10 = opzione(Frame2, "Option10", "Massima");
    Option12 = opzione(Frame2, "Option12", "Ultra");
    Option9->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Option12)}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    Option12->setVisible(false);
    Frame2->setVisible(false);
    // Each set of options is a group of its own: the guarantees on the window would
    // otherwise count the options of the frames below it as partners.
    gruppoOpzioni(this, {Option1, Option2, Option3, Option11});
    gruppoOpzioni(this, {Option4, Option5, Option6, Option7});
    gruppoOpzioni(this, {Option8, Option9, Option10, Option12});

    axButton1 = PulsantePiatto(this, "axButton1", QStringLiteral("Avvia"));
    axButton2 = PulsantePiatto(this, "axButton2", QStringLiteral("Annulla"));

    auto* metodi = new QVBoxLayout(Frame1);
    for (QWidget* w : {Option4, Option5, Option6, Option7}) metodi->addWidget(w);
    auto* livelli = new QVBoxLayout(Frame2);
    for (QWidget* w : {Option8, Option9, Option10, Option12}) livelli->addWidget(w);

    auto* destra = new QVBoxLayout;
    destra->addWidget(Check1);
    destra->addWidget(Frame2);
    destra->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(Frame1, 1, Qt::AlignTop);
    centro->addLayout(destra, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(axButton1);
    pulsanti->addWidget(axButton2);
    pulsanti->addStretch();

    auto* v = new QVBoxLayout(this);
    for (QWidget* w : {Option1, Option2, Option3, Option11}) v->addWidget(w);
    v->addSpacing(6);
    v->addLayout(centro);
    v->addSpacing(6);
    v->addLayout(pulsanti);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // The click handling runs also when code selects an option or sets the box.
    auto selezionata = [this](QRadioButton* b, void (Form4::*h)()) {
        connect(b, &QRadioButton::toggled, this, [this, h](bool su) {
            if (su) (this->*h)();
        });
    };
    selezionata(Option4, &Form4::Option4_Click);
    selezionata(Option5, &Form4::Option5_Click);
    selezionata(Option6, &Form4::Option6_Click);
    selezionata(Option7, &Form4::Option7_Click);
    int i = 0;
    for (QRadioButton* b : {Option8, Option9, Option10}) {
        connect(b, &QRadioButton::toggled, this, [this, i](bool su) {
            if (su) Livello_Click(i);
        });
        ++i;
    }
    connect(Check1, &QCheckBox::toggled, this, &Form4::Check1_Click);
    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form4::AvviaRiduzione);
    connect(axButton2, &QPushButton::clicked, this, [] { Forms::unload<Form4>(); });

    // Window load.
    sistema.FinestraCompressione = 0;
}

void Form4::ScegliGaranzia(int g)
{
    if (g == 4) Option2->setChecked(true);
    if (g == 3) Option3->setChecked(true);
    if (g == 2) Option11->setChecked(true);
}

void Form4::ScegliMetodo(int metodo)
{
    QRadioButton* b[] = {Option4, Option5, Option6, Option7};
    if (metodo >= 1 && metodo <= 4) b[metodo - 1]->setChecked(true);
}

void Form4::ScegliCompressione(LivelloCompressione livello)
{
    switch (livello) {
    case LivelloCompressione::Minima: Option8->setChecked(true); break;
    case LivelloCompressione::Media: Option9->setChecked(true); break;
    case LivelloCompressione::Massima: Option10->setChecked(true); break;
    case LivelloCompressione::Ultra: Option12->setChecked(true); break;
    }
}

void Form4::ImpostaCento(bool cento)
{
    Check1->setChecked(cento);
}

int Form4::garanzia() const
{
    if (Option3->isChecked()) return 3;
    if (Option11->isChecked()) return 2;
    return 4;
}

int Form4::metodo() const
{
    if (Option5->isChecked()) return 2;
    if (Option6->isChecked()) return 3;
    if (Option7->isChecked()) return 4;
    return 1;
}

LivelloCompressione Form4::livello() const
{
    if (Option8->isChecked()) return LivelloCompressione::Minima;
    if (Option10->isChecked()) return LivelloCompressione::Massima;
    if (Option12->isChecked()) return LivelloCompressione::Ultra;
    return LivelloCompressione::Media;
}

void Form4::MetodoConFinestra(int minima, int media, int massima)
{
    Option12->setVisible(false);
    Check1->setEnabled(true);
    if (Option8->isChecked()) sistema.FinestraCompressione = static_cast<int16_t>(minima);
    if (Option9->isChecked()) sistema.FinestraCompressione = static_cast<int16_t>(media);
    if (Option10->isChecked()) sistema.FinestraCompressione = static_cast<int16_t>(massima);
    if (Check1->isChecked()) Frame2->setVisible(false);
}

void Form4::Option4_Click()
{
    MetodoConFinestra(2, 5, 10);
}

void Form4::Option5_Click()
{
    MetodoConFinestra(40, 19, 2);
}

void Form4::Option6_Click()
{
    Option12->setVisible(false);
    if (Option6->isChecked()) {
        Check1->setChecked(true);
        Check1->setEnabled(false);
    }
    if (Check1->isChecked()) Frame2->setVisible(false);
}

void Form4::Option7_Click()
{
    // Ticking the box hides the frame (its own handling); showing the frame last
    // leaves it visible.
    Option12->setVisible(true);
    Check1->setChecked(true);
    Check1->setEnabled(false);
    Frame2->setVisible(true);
}

void Form4::Livello_Click(int livello)
{
    static constexpr int16_t metodo1[] = {2, 5, 10};
    static constexpr int16_t metodo2[] = {40, 19, 2};
    if (Option4->isChecked()) sistema.FinestraCompressione = metodo1[livello];
    else if (Option5->isChecked()) sistema.FinestraCompressione = metodo2[livello];
}

void Form4::Check1_Click()
{
    Frame2->setVisible(!Check1->isChecked());
}

void Form4::AvviaRiduzione()
{
    Scelta c;
    c.g = garanzia();
    c.metodo = metodo();
    c.livello = livello();
    c.cento = Check1->isChecked();
    Sistema& s = sistema;

    if (c.metodo == 4 && c.livello == LivelloCompressione::Ultra) {
        if (s.NumCondizionate > SogliaDomandaUltra &&
            ui::msgBox(QStringLiteral("L'elaborazione potrebbe richiedere del tempo.\rProcedere?"),
                       ui::Pulsanti::SiNo, ui::Icona::Domanda, QStringLiteral("Attenzione"), 2) != ui::Risposta::Si)
            return;
        // The Ultra run reports its own failures; the outcome follows in every case.
        RiduzioneCompressa2();
        sottoGestioneErrori([&] { MostraEsitoRiduzione(s); });
        return;
    }

    // From here the dialog is gone: the run works from the copy of the selection.
    Forms::unload<Form4>();
    sottoGestioneErrori([&] {
        if (c.metodo == 4) {
            eseguiMetodo4(s, c);
            MostraEsitoRiduzione(s);
        } else if (eseguiMetodo123(s, c)) {
            MostraEsitoRiduzione(s);
        }
    });
}

void Form4::RiduzioneCompressa2()
{
    const int g = garanzia();
    Forms::unload<Form4>();
    sottoGestioneErrori([g] { eseguiUltra(sistema, g); }, QStringLiteral("Si è verificato l'errore seguente: "));
}

void Form4::closeEvent(QCloseEvent* e)
{
    e->accept();
    Forms::unload<Form4>();
}

void Form4::reject()
{
    Forms::unload<Form4>();
}

int MostraForm4()
{
    return ui::mostraModale(Forms::get<Form4>());
}
