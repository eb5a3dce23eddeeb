/*
 * Builds the percentage window and runs its computation inside the constructor, so the form is
 * complete before anyone can show it. calcola puts Form2 on screen, calls the function held by
 * motorePercentuali on the global sistema, and copies the resulting texts into the labels by
 * index. The labels are then the sole store of the results: etichette reads them back for the
 * listing, and sistema.PercentualiCalcolate tells whether they count. ApriForm9 decides from the
 * stored outcome whether the window is shown or dropped.
 */
#include "checking/form9.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/form2.h"
#include "common/principale.h"
#include "common/ui.h"

namespace {

// The literals at the right give the same colours with red in the lowest byte: &H0061B4C9& is red
// C9, green B4, blue 61.
const QColor Sfondo(0xC9, 0xB4, 0x61);       // &H0061B4C9&
const QColor SfondoCategoria(0xD1, 0xCA, 0x45);  // &H0045CAD1&
const QColor Blu(0x00, 0x00, 0xFF);          // &H00FF0000&
const QColor Giallo(0xFF, 0xFF, 0x00);       // &H0000FFFF&

void colora(QWidget* w, QPalette::ColorRole ruolo, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(ruolo, c);
    w->setPalette(p);
    // A child widget does not paint its own Window colour unless it fills its background.
    if (ruolo == QPalette::Window) w->setAutoFillBackground(true);
}

QString indicizzato(const char* nome, int i)
{
    return QString::fromLatin1(nome) + QLatin1Char('_') + QString::number(i);
}

// The captions of the value labels; an index beyond the window's arrays is skipped.
template <size_t N>
void scrivi(std::array<QLabel*, N>& etichette, const std::array<std::string, 10>& testi)
{
    // The arrays have gaps, such as index 0, where no label was created; those pointers are null
    // and their texts are passed over.
    for (size_t i = 0; i < N && i < testi.size(); ++i)
        if (etichette[i]) etichette[i]->setText(QString::fromStdString(testi[i]));
}

}  // namespace

std::function<ValoriPercentuali(Sistema&, Progresso&)>& motorePercentuali()
{
    // Built at the first call and returned by reference, so assigning to the result replaces the
    // computation for windows loaded afterwards.
    static std::function<ValoriPercentuali(Sistema&, Progresso&)> motore = [](Sistema& s, Progresso& p) {
        return CalcolaPercentualiVincita(s, p);
    };
    return motore;
}

Form9::Form9()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Percentuali di vincita del sistema"));
    creaControlli();
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // Must come last: it writes into labels that creaControlli has created.
    calcola();
}

void Form9::creaControlli()
{
    colora(this, QPalette::Window, Sfondo);

    auto statica = [this](QWidget* genitore, const char* testo) {
        auto* l = new QLabel(QString::fromUtf8(testo), genitore);
        // The number is the vector's size before the push, so names start at Label2_0 and follow
        // the order of creation.
        l->setObjectName(indicizzato("Label2", static_cast<int>(Label2.size())));
        Label2.push_back(l);
        return l;
    };
    auto valore = [](QWidget* genitore, const QString& nome, Qt::Alignment a) {
        // The "0" stays visible when the computation ends without results, because calcola then
        // leaves the labels alone.
        auto* l = new QLabel(QStringLiteral("0"), genitore);
        l->setObjectName(nome);
        l->setAlignment(a | Qt::AlignVCenter);
        l->setMinimumWidth(a == Qt::AlignRight ? 56 : 48);
        return l;
    };
    // One category: "Da" least "a" greatest "al" percentage "%".
    auto categoria = [&](QGroupBox* esterno, int f, int iMin, const char* titolo) {
        // f indexes the frame, the greatest count and the percentage, while iMin indexes the least
        // count, whose numbering differs in the right frame.
        auto* g = new QGroupBox(QString::fromUtf8(titolo), esterno);
        g->setObjectName(indicizzato("Frame1", f));
        colora(g, QPalette::Window, SfondoCategoria);
        Frame1[static_cast<size_t>(f)] = g;
        auto* riga = new QHBoxLayout(g);
        riga->addWidget(statica(g, "Da"));
        riga->addWidget(lblPuntiMin[static_cast<size_t>(iMin)] =
                            valore(g, indicizzato("lblPuntiMin", iMin), Qt::AlignHCenter));
        riga->addWidget(statica(g, "a"));
        riga->addWidget(lblPuntiMax[static_cast<size_t>(f)] = valore(g, indicizzato("lblPuntiMax", f), Qt::AlignHCenter));
        riga->addWidget(statica(g, "al"));
        QLabel* perc = valore(g, indicizzato("lblPerc", f), Qt::AlignRight);
        colora(perc, QPalette::WindowText, Blu);
        lblPerc[static_cast<size_t>(f)] = perc;
        riga->addWidget(perc);
        riga->addWidget(statica(g, "%"));
        return g;
    };

    Frame2 = new QGroupBox(QStringLiteral("Con 5 punti in pronostico"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sinistra = new QVBoxLayout(Frame2);
    const char* titoli[] = {"5 PUNTI", "4 PUNTI", "3 PUNTI", "2 PUNTI"};
    // Here both indexes are equal, and titoli starts at 0: f = 1 takes "5 PUNTI".
    for (int f = 1; f <= 4; ++f) sinistra->addWidget(categoria(Frame2, f, f, titoli[f - 1]));
    lblGaranzia = new QLabel(QString::fromUtf8(GaranziaNessuna), Frame2);
    lblGaranzia->setObjectName(QStringLiteral("lblGaranzia"));
    lblGaranzia->setAlignment(Qt::AlignCenter);
    QFont grassetto = lblGaranzia->font();
    grassetto.setBold(true);
    lblGaranzia->setFont(grassetto);
    colora(lblGaranzia, QPalette::WindowText, Giallo);
    sinistra->addWidget(lblGaranzia);

    Frame3 = new QGroupBox(QStringLiteral("Con minimo punti in pronostico"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* destra = new QVBoxLayout(Frame3);
    // The right frame has no five-point line. f = 7 uses lblPuntiMin 5 and titoli[1], "4 PUNTI"; f
    // = 9 uses lblPuntiMin 7 and titoli[3], "2 PUNTI".
    for (int f = 7; f <= 9; ++f) destra->addWidget(categoria(Frame3, f, f - 2, titoli[f - 6]));
    destra->addStretch();

    axButton1 = new QPushButton(QStringLiteral("CHIUDI"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setFlat(true);
    axButton1->setMinimumWidth(120);
    connect(axButton1, &QPushButton::clicked, this, &Form9::axButton1_Click);

    auto* cornici = new QHBoxLayout;
    cornici->addWidget(Frame2);
    cornici->addWidget(Frame3, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout(this);
    v->addLayout(cornici);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
}

void Form9::calcola()
{
    Form2& f2 = Forms::get<Form2>();
    f2.nascondiContatori();
    int64_t massimo = 0;
    // The bar's full length is the number of subsets of 5, 4, 3 and 2 numbers. A forecast of 10
    // numbers gives 252 + 210 + 120 + 45 = 627.
    for (int n : {5, 4, 3, 2}) massimo += CalcolaCombinazioniMassime(n);
    f2.AXProgress1->setMaximum(static_cast<int>(massimo));
    f2.show();
    // repaint draws at once, without waiting for the event loop, which does not get control back
    // before the computation is called.
    f2.repaint();
    ValoriPercentuali v;
    {
        // The inner block destroys progresso before Form2 is unloaded.
        ProgressoForm2 progresso;
        v = motorePercentuali()(sistema, progresso);
    }
    Forms::unload<Form2>();
    esito_ = v.risultato;
    // An interrupted run fills the labels too, with what it returned; after other outcomes they
    // keep their initial captions.
    if (esito_.esito == Esito::Completato || esito_.esito == Esito::Interrotto) {
        scrivi(lblPuntiMin, v.lblPuntiMin);
        scrivi(lblPuntiMax, v.lblPuntiMax);
        scrivi(lblPerc, v.lblPerc);
        lblGaranzia->setText(QString::fromStdString(v.lblGaranzia));
    }
    if (esito_.ok()) sistema.PercentualiCalcolate = true;
}

int32_t Form9::CalcolaCombinazioniMassime(int n) const
{
    // The leading :: is needed, since the plain name would find this member, which takes one
    // argument.
    return ::CalcolaCombinazioniMassime(sistema, n);
}

void Form9::Unload()
{
    // The flag vouches for captions that go away with the window, so it must not outlive them.
    sistema.PercentualiCalcolate = false;
}

void Form9::axButton1_Click()
{
    done(QDialog::Accepted);
}

void Form9::closeEvent(QCloseEvent* e)
{
    // QDialog's own handler would call reject, which in this form just hides the window; accepting
    // here and unloading makes the close box discard the results.
    e->accept();
    Forms::unload<Form9>();
}

void Form9::reject()
{
    // Esc hides the window as "CHIUDI" does.
    axButton1_Click();
}

servizi::EtichettePercentuali Form9::etichette() const
{
    servizi::EtichettePercentuali e;
    // The listing takes the left frame alone, so the right frame's entries 7 to 9 are not copied
    // and entry 0 keeps its default.
    for (size_t i = 1; i <= 4; ++i) {
        e.lblPuntiMin[i] = lblPuntiMin[i]->text();
        e.lblPuntiMax[i] = lblPuntiMax[i]->text();
        e.lblPerc[i] = lblPerc[i]->text();
    }
    e.lblGaranzia = lblGaranzia->text();
    return e;
}

void ApriForm9()
{
    Form9& f = Forms::get<Form9>();
    // Taken by value, because the description is still needed after the unload below has removed
    // the window.
    const Risultato r = f.esitoCalcolo();
    if (r.esito == Esito::MemoriaEsaurita || r.esito == Esito::Fallito) {
        // Unloading a failed window makes the next opening compute again instead of finding it
        // loaded with empty results. An interrupted run does not come here and is shown.
        Forms::unload<Form9>();
        ui::msgBox(QString::fromStdString(r.descrizione), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Attenzione"));
        return;
    }
    ui::mostraModale(f);
}

std::optional<servizi::EtichettePercentuali> EtichetteForm9()
{
    // instance can answer null where get would load the form, so asking for the captions does not
    // start a computation.
    const Form9* f = Forms::instance<Form9>();
    if (!f || !sistema.PercentualiCalcolate) return std::nullopt;
    return f->etichette();
}
