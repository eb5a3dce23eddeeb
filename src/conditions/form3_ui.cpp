// Form3: the controls of the fifteen pages, their design values and the load.
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

#include "common/principale.h"
#include "common/pulsante_opzione.h"
#include "common/servizi.h"
#include "conditions/casella_pulsante.h"
#include "conditions/form3.h"
#include "conditions/form3_testi.h"
#include "conditions/frecce_spin.h"
#include "engine/sistema.h"

namespace {

// Captions of the tabs, in tab order (kind 15 before kind 14).
const char* const TitoliSchede[15] = {
    "Numeri Fissi", "Consecutività", "Interruzioni", "Colonne Filtro", "Sezioni",
    "Somma", "Pari e dispari", "Distanza", "Gruppi", "InterruzioniPD",
    " Posizione numeri", "SequelePD", " Punti su colonne", "Rit/Frq", "RECUPERO"};

// Sets no length limit or validator: callers that need a limit call setMaxLength, and what is
// typed has to be converted when it is read.
QLineEdit* casella(QWidget* parent, const char* nome, int larghezza = 44)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(nome);
    t->setFixedWidth(larghezza);
    return t;
}

QComboBox* combo(QWidget* parent, const char* nome, const QStringList& voci)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(nome);
    // Filling an empty combo makes Qt select its first item, so index 0 is current until carica
    // chooses.
    c->addItems(voci);
    c->setMinimumWidth(70);
    return c;
}

QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    // Push buttons inside a dialog are auto-default in Qt, so Enter in a text box could press one
    // of them. Turning this off keeps Enter from adding or deleting an entry.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* etichetta(QWidget* parent, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    return l;
}

// Both ends are included and entry i is da + i: in numeri(1, 5) index 4 is "5", in numeri(0, 6)
// index 6 is "6". If da is above a the list is empty.
QStringList numeri(int da, int a)
{
    QStringList l;
    for (int i = da; i <= a; ++i) l << QString::number(i);
    return l;
}

// A text box with its spin arrows at its right.
QWidget* conSpin(QLineEdit* box, FrecceSpin* spin)
{
    // Created without a parent: the layout moves box and arrows into this widget, and the caller's
    // layout takes the widget itself. Callers must therefore always place the result.
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(box);
    h->addWidget(spin);
    h->addStretch();
    return w;
}

QListWidget* lista(QWidget* parent, const char* nome)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(nome);
    // The list handlers in form3_liste.cpp work on one entry at a time and read only the first
    // selected item.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// The 55 number boxes of a page (box i is number i + 1), eleven to a row.
template <typename Caselle>
QGridLayout* grigliaNumeri(QWidget* w, Caselle& caselle, const char* nome)
{
    // The grid is returned without a parent, so the caller has to add it to a layout.
    auto* griglia = new QGridLayout;
    griglia->setSpacing(1);
    for (int i = 0; i < 55; ++i) {
        // The boxes must be of this class although the arrays hold QCheckBox pointers:
        // valoriProgetto casts them back to set their colours.
        auto* c = new CasellaPulsante(QString::number(i + 1), w);
        c->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
        c->setFixedSize(30, 26);
        caselle[static_cast<size_t>(i)] = c;
        // Number 23 is box 22 and lands in row 2, column 0, both counted from 0.
        griglia->addWidget(c, i / 11, i % 11);
    }
    return griglia;
}

// The right side of a list editor: the column of its five buttons ("aggiungi",
// "modifica", "elimina", "resetta", "azzera", in that order) and its list with the caption.
QListWidget* colonneEditorLista(QWidget* w, QHBoxLayout* h, const std::array<QPushButton**, 5>& bottoni,
                                const std::array<const char*, 5>& nomi, const char* nomeLista, int larghezza,
                                const QString& didascalia)
{
    // These captions, the button pointers and the object names are matched by position. "resetta"
    // is the button that empties the whole list after a question, "azzera" the one that only
    // restores the input controls.
    static const QString Testi[5] = {QStringLiteral("-> aggiungi ->"), QStringLiteral("-> modifica <-"),
                                     QStringLiteral("elimina <-"), QStringLiteral("resetta <-*"),
                                     QStringLiteral("azzera")};
    // The callers pass the addresses of their member pointers, so each button made here is stored
    // directly in the window's own Command member.
    auto* comandi = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        *bottoni[i] = bottone(w, nomi[i], Testi[i]);
        comandi->addWidget(*bottoni[i]);
    }
    comandi->addStretch();
    h->addLayout(comandi);

    auto* colLista = new QVBoxLayout;
    QListWidget* l = lista(w, nomeLista);
    l->setMinimumWidth(larghezza);
    colLista->addWidget(etichetta(w, didascalia));
    colLista->addWidget(l);
    // The list takes all the spare width; the button column keeps its natural size.
    h->addLayout(colLista, 1);
    return l;
}

}  // namespace

// The order of the four calls matters. costruisci creates the controls that the others use without
// checking for null; the design values are written before collega runs, and carica completes the
// combo indexes and the engine's side last. The main window is the parent, so it also owns the
// dialog.
Form3::Form3() : QDialog(principale().finestra())
{
    setObjectName("Form3");
    setWindowTitle(QStringLiteral("Impostazione delle condizioni"));
    // The customize hint drops the default title bar buttons and the title hint brings back the
    // bar alone, so the window has a caption but no close button of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    costruisci();
    valoriProgetto();
    collega();
    carica();
}

Form3::~Form3() = default;

void Form3::costruisci()
{
    auto* v = new QVBoxLayout(this);
    // The dialog always has the size its layout asks for, and the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The tab control shows its tabs in three rows of five, as the editor always did.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    auto* righe = new QGridLayout;
    righe->setSpacing(0);
    schede_ = new QButtonGroup(this);
    // Exclusive, so exactly one page button stays pressed, as with real tabs.
    schede_->setExclusive(true);
    // The button's id in the group is the tab index, which lets the two connections below pass it
    // on unchanged. Tab 13 sits in row 2, column 3, counted from 0.
    for (int i = 0; i < 15; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(TitoliSchede[i]), this);
        b->setObjectName(QStringLiteral("SSTab1_scheda_%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        // Reached by the Tab key only: a mouse click changes the page without pulling the focus
        // onto the button.
        b->setFocusPolicy(Qt::TabFocus);
        b->setMinimumWidth(128);
        schede_->addButton(b, i);
        righe->addWidget(b, i / 5, i % 5);
    }
    v->addLayout(righe);

    // The pages must stand in the same order as TitoliSchede and KindDiScheda, since one index
    // reads all three. They have no parent yet; pagina puts each into its frame.
    QWidget* const pagine[15] = {
        paginaNumeriFissi(),  paginaConsecutivita(), paginaInterruzioni(), paginaColonneFiltro(),
        paginaSezioni(),      paginaSomma(),         paginaPariDispari(),  paginaDistanza(),
        paginaGruppi(),       paginaInterruzioniPD(), paginaPosizioni(),   paginaSequelePD(),
        paginaPuntiColonne(), paginaRitFrq(),        paginaRecupero()};
    // Kind of each tab (tab 13 holds kind 15, tab 14 kind 14).
    static constexpr int KindDiScheda[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
    // addTab numbers the tabs in the order of the calls, so this relies on the rows of TestiAiuto
    // being sorted by scheda.
    for (const auto& t : form3_testi::TestiAiuto) {
        QWidget* p = pagina(t.scheda, KindDiScheda[t.scheda], t.etichetta, pagine[t.scheda]);
        SSTab1->addTab(p, QString::fromUtf8(TitoliSchede[t.scheda]));
    }
    SSTab1->tabBar()->hide();
    // The page buttons stand for the hidden tab row: the tab control itself takes no
    // focus (it would hand it to the hidden row, where Tab goes no further).
    SSTab1->setFocusProxy(nullptr);
    SSTab1->setFocusPolicy(Qt::NoFocus);
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    v->addWidget(SSTab1);
    // idClicked comes only from a user's click, not from setChecked, so the connection that
    // follows cannot send the change back here in a loop.
    connect(schede_, &QButtonGroup::idClicked, SSTab1, &QTabWidget::setCurrentIndex);
    // Covers page changes made by the program, such as the return to tab 0 in valoriProgetto, so
    // that the pressed button follows the visible page.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (auto* b = schede_->button(i)) b->setChecked(true);
    });
    // The first page became current during addTab, before the connection above existed, and
    // setting index 0 again later emits nothing. Without this line no button would be pressed at
    // the start.
    schede_->button(0)->setChecked(true);
    tabSullaScelta(schede_);

    auto* bottoni = new QHBoxLayout;
    axButton1 = bottone(this, "axButton1", QStringLiteral("Accetta"));
    axButton2 = bottone(this, "axButton2", QStringLiteral("Resetta"));
    axButton3 = bottone(this, "axButton3", QStringLiteral("Suggerisci"));
    for (QPushButton* b : {axButton1, axButton2, axButton3}) {
        b->setMinimumSize(120, 30);
        bottoni->addWidget(b);
    }
    // After this the row is Accetta, stretch, Resetta, Suggerisci, so position 3 in the next line
    // falls between the last two. Swapping the two calls would place the gaps differently.
    bottoni->insertStretch(1);
    bottoni->insertStretch(3);
    v->addLayout(bottoni);
}

// Three separate indexes meet here: the tab for name and text, the kind for the activation box,
// the label for Label1. Tab 13 has kind 15 and label 14, so it fills chkAttivo[14] and Label1[14];
// tab 8 has kind 9 and label 12, so it fills chkAttivo[8] and Label1[12].
QWidget* Form3::pagina(int tab, int kind, int label, QWidget* contenuto)
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("Scheda_%1").arg(tab));
    auto* v = new QVBoxLayout(p);
    v->addWidget(contenuto, 1);
    auto* basso = new QHBoxLayout;
    auto* aiuto = new QLabel(p);
    aiuto->setObjectName(QStringLiteral("Label1_%1").arg(label));
    // Looked up by tab, not by label; the two differ on four pages.
    aiuto->setText(QString::fromUtf8(form3_testi::TestiAiuto[tab].testo));
    aiuto->setWordWrap(true);
    aiuto->setFrameShape(QFrame::StyledPanel);
    aiuto->setMargin(6);
    aiuto->setMinimumHeight(64);
    aiuto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1[label] = aiuto;
    basso->addWidget(aiuto, 1);
    auto* attiva = new CasellaPulsante(QStringLiteral("attiva"), p);
    attiva->setObjectName(QStringLiteral("chkAttivo_%1").arg(kind - 1));
    attiva->setMinimumSize(90, 40);
    // Stored by kind, from 0. Code that has a tab index must go through the kind first, because
    // the last two tabs are swapped.
    chkAttivo[kind - 1] = attiva;
    basso->addWidget(attiva, 0, Qt::AlignBottom);
    v->addLayout(basso);
    return p;
}

QWidget* Form3::paginaNumeriFissi()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    List1 = new QListWidget(w);
    List1->setObjectName("List1");
    List1->setFixedWidth(120);
    // Text1 lies inside the list's area, under it: only the target of the focus moves.
    Text1 = new QLineEdit(List1);
    Text1->setObjectName("Text1");
    // Placed by hand because it belongs to no layout. As a child of the list it moves with it, and
    // lower() puts it behind the list's viewport, which covers it.
    Text1->setGeometry(4, 4, 40, 20);
    Text1->lower();
    // Hidden under the list, it is no stop of Tab; the program still moves the focus there.
    Text1->setFocusPolicy(Qt::NoFocus);
    h->addStretch();
    h->addWidget(List1);
    h->addStretch();
    return w;
}

QWidget* Form3::paginaConsecutivita()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* f1 = new QGroupBox(QStringLiteral("INTERVALLO"), w);
    auto* g1 = new QGridLayout(f1);
    // The entries start at 1, so the value is the index plus 1: the load's index 0 here and index
    // 4 in Combo2 show 1 and 5.
    Combo1 = combo(f1, "Combo1", numeri(1, 6));
    Combo2 = combo(f1, "Combo2", numeri(1, 5));
    g1->addWidget(etichetta(f1, QStringLiteral("Minimo")), 0, 0);
    g1->addWidget(Combo1, 1, 0);
    g1->addWidget(etichetta(f1, QStringLiteral("Massimo")), 0, 1);
    g1->addWidget(Combo2, 1, 1);
    auto* f2 = new QGroupBox(QStringLiteral("MODALITA'"), w);
    auto* g2 = new QGridLayout(f2);
    // The position carries the meaning: 0 is "Gruppo", 1 is "Totale", and the load picks 1. New
    // entries belong at the end.
    Combo3 = combo(f2, "Combo3", {QStringLiteral("Gruppo"), QStringLiteral("Totale")});
    g2->addWidget(etichetta(f2, QStringLiteral("Tipo")), 0, 0);
    g2->addWidget(Combo3, 1, 0);
    h->addStretch();
    h->addWidget(f1, 0, Qt::AlignVCenter);
    h->addSpacing(24);
    h->addWidget(f2, 0, Qt::AlignVCenter);
    h->addStretch();
    return w;
}

// Interruptions and parity interruptions share one layout: six presence boxes "0".."5"
// and the combo of the longest run.
QWidget* Form3::paginaPresenzeEMassimo(std::array<QCheckBox*, 6>& caselle, const char* nomeCaselle,
                                      QComboBox*& casella, const char* nomeCombo, const QString& didascalia)
{
    // The array and the combo come in by reference, so each of the two pages fills its own members
    // and no control is shared between them.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addStretch();
    auto* h = new QHBoxLayout;
    h->addWidget(etichetta(w, QStringLiteral("Presenze")));
    for (int i = 0; i < 6; ++i) {
        // Box i stands for a count of i, so index and caption must stay equal.
        caselle[i] = new QCheckBox(QString::number(i), w);
        caselle[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nomeCaselle)).arg(i));
        h->addWidget(caselle[i]);
    }
    h->addStretch();
    v->addLayout(h);
    v->addSpacing(16);
    auto* h2 = new QHBoxLayout;
    // Index plus 1 is the length of the run; the load selects index 4, that is 5.
    casella = combo(w, nomeCombo, numeri(1, 5));
    h2->addWidget(etichetta(w, didascalia));
    h2->addWidget(casella);
    h2->addStretch();
    v->addLayout(h2);
    v->addStretch();
    return w;
}

QWidget* Form3::paginaInterruzioni()
{
    return paginaPresenzeEMassimo(Check1, "Check1", Combo5, "Combo5",
                                  QStringLiteral("Interruzioni massime consecutive"));
}

QWidget* Form3::paginaColonneFiltro()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    // The grid fills chkNumeriCF, which Command1_Click reads as number n at index n - 1.
    QGridLayout* griglia = grigliaNumeri(w, chkNumeriCF, "chkNumeriCF");
    auto* colGriglia = new QVBoxLayout;
    colGriglia->addLayout(griglia);
    auto* punti = new QHBoxLayout;
    punti->addWidget(etichetta(w, QStringLiteral("punti")));
    for (int i = 0; i < 6; ++i) {
        // Counts start at 0, so box i ends up in row i + 1 of the points table.
        chkPuntiCF[i] = new QCheckBox(QString::number(i), w);
        chkPuntiCF[i]->setObjectName(QStringLiteral("chkPuntiCF_%1").arg(i));
        punti->addWidget(chkPuntiCF[i]);
    }
    punti->addStretch();
    colGriglia->addLayout(punti);
    colGriglia->addStretch();
    h->addLayout(colGriglia);

    // The order of the addresses decides what each button says: Command4 becomes "resetta" and
    // Command5 "azzera", which is what their click handlers do.
    List2 = colonneEditorLista(w, h, {&Command1, &Command2, &Command3, &Command4, &Command5},
                               {"Command1", "Command2", "Command3", "Command4", "Command5"}, "List2", 210,
                               QStringLiteral("Colonne filtro attive"));
    return w;
}

QWidget* Form3::paginaSezioni()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* sinistra = new QVBoxLayout;
    // Builds one framed pair of boxes with their arrows and stores the four pointers through the
    // reference parameters. It captures w by value, and it is used only while the page is being
    // built.
    auto coppia = [w](const QString& titolo, const QString& e1, QLineEdit*& a, const char* na,
                      FrecceSpin*& sa, const char* nsa, const QString& e2, QLineEdit*& b,
                      const char* nb, FrecceSpin*& sb, const char* nsb) {
        auto* f = new QGroupBox(titolo, w);
        auto* g = new QGridLayout(f);
        a = casella(f, na);
        // Two characters are enough for the numbers up to 55.
        a->setMaxLength(2);
        sa = new FrecceSpin(QString::fromLatin1(nsa), f);
        b = casella(f, nb);
        b->setMaxLength(2);
        sb = new FrecceSpin(QString::fromLatin1(nsb), f);
        g->addWidget(new QLabel(e1, f), 0, 0);
        g->addWidget(conSpin(a, sa), 0, 1);
        g->addWidget(new QLabel(e2, f), 0, 2);
        g->addWidget(conSpin(b, sb), 0, 3);
        return f;
    };
    sinistra->addWidget(coppia(QStringLiteral("Intervallo"), QStringLiteral("da"), txtSezioneDa,
                               "txtSezioneDa", UpDown1, "UpDown1", QStringLiteral("a"), txtSezioneA,
                               "txtSezioneA", UpDown2, "UpDown2"));
    sinistra->addWidget(coppia(QStringLiteral("Presenze"), QStringLiteral("min"), txtSezioneMin,
                               "txtSezioneMin", UpDown3, "UpDown3", QStringLiteral("max"),
                               txtSezioneMax, "txtSezioneMax", UpDown4, "UpDown4"));
    // These two are the boxes whose values Command10_Click lowers by 1 when it stores them.
    sinistra->addWidget(coppia(QStringLiteral("Consecutivi"), QStringLiteral("min"), txtSezioneCMin,
                               "txtSezioneCMin", UpDown5, "UpDown5", QStringLiteral("max"),
                               txtSezioneCMax, "txtSezioneCMax", UpDown6, "UpDown6"));
    sinistra->addStretch();
    h->addLayout(sinistra);

    // Here the numbers run downwards: Command10 adds and Command6 restores the inputs. Sorting
    // them would give the buttons the wrong captions.
    List3 = colonneEditorLista(w, h, {&Command10, &Command9, &Command8, &Command7, &Command6},
                               {"Command10", "Command9", "Command8", "Command7", "Command6"}, "List3", 260,
                               QStringLiteral("Sezioni attive"));
    return w;
}

QWidget* Form3::paginaSomma()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    const char* const nomi[2] = {"txtSomma_0", "txtSomma_1"};
    const char* const spin[2] = {"UpDown7_0", "UpDown7_1"};
    const QString etichette[2] = {QStringLiteral("Somma globale minima"),
                                  QStringLiteral("Somma globale massima")};
    // Index 0 is the minimum and index 1 the maximum, in the boxes, the arrows and the captions
    // alike; valoriProgetto relies on the same order.
    for (int i = 0; i < 2; ++i) {
        txtSomma[i] = casella(w, nomi[i]);
        // Three characters leave room for the design maximum, 265.
        txtSomma[i]->setMaxLength(3);
        UpDown7[i] = new FrecceSpin(QString::fromLatin1(spin[i]), w);
        g->addWidget(etichetta(w, etichette[i]), i, 0);
        g->addWidget(conSpin(txtSomma[i], UpDown7[i]), i, 1);
    }
    v->addStretch();
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addLayout(g);
    h->addStretch();
    v->addLayout(h);
    v->addStretch();
    return w;
}

QWidget* Form3::paginaPariDispari()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    // Makes the same group for even and for odd numbers, so a change to the layout reaches both.
    // The arguments come in triples of minimum, maximum and longest run, each a box with its name
    // followed by its arrows with their name.
    auto gruppo = [w](const QString& titolo, QLineEdit*& mn, const char* nmn, FrecceSpin*& smn,
                      const char* nsmn, QLineEdit*& mx, const char* nmx, FrecceSpin*& smx,
                      const char* nsmx, QLineEdit*& cs, const char* ncs, FrecceSpin*& scs,
                      const char* nscs) {
        auto* f = new QGroupBox(titolo, w);
        auto* g = new QGridLayout(f);
        mn = casella(f, nmn);
        mx = casella(f, nmx);
        cs = casella(f, ncs);
        // The loop copies the pointers, so it has to come after all three boxes are created. One
        // character limits each value to a single digit.
        for (QLineEdit* t : {mn, mx, cs}) t->setMaxLength(1);
        smn = new FrecceSpin(QString::fromLatin1(nsmn), f);
        smx = new FrecceSpin(QString::fromLatin1(nsmx), f);
        scs = new FrecceSpin(QString::fromLatin1(nscs), f);
        g->addWidget(new QLabel(QStringLiteral("Presenze"), f), 0, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("min"), f), 1, 0);
        g->addWidget(conSpin(mn, smn), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("max"), f), 1, 2);
        g->addWidget(conSpin(mx, smx), 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Consecutivi max"), f), 2, 0, 1, 2);
        g->addWidget(conSpin(cs, scs), 2, 3);
        return f;
    };
    h->addWidget(gruppo(QStringLiteral("Numeri Pari"), txtPariMin, "txtPariMin", UpDownPariMin,
                        "UpDownPariMin", txtPariMax, "txtPariMax", UpDownPariMax, "UpDownPariMax",
                        txtPariCons, "txtPariCons", UpDownPariCons, "UpDownPariCons"),
                 0, Qt::AlignVCenter);
    // The arrows of the minimum are spelled UpDownDisPariMin, with a capital P, unlike the other
    // two; a search by object name must use that spelling.
    h->addWidget(gruppo(QStringLiteral("Numeri Dispari"), txtDispariMin, "txtDispariMin",
                        UpDownDisPariMin, "UpDownDisPariMin", txtDispariMax, "txtDispariMax",
                        UpDownDispariMax, "UpDownDispariMax", txtDispariCons, "txtDispariCons",
                        UpDownDispariCons, "UpDownDispariCons"),
                 0, Qt::AlignVCenter);
    return w;
}

QWidget* Form3::paginaDistanza()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* f = new QGroupBox(QStringLiteral("Distanza tra i numeri in colonna"), w);
    auto* g = new QGridLayout(f);
    txtDistanzaMin = casella(f, "txtDistanzaMin");
    txtDistanzaMax = casella(f, "txtDistanzaMax");
    txtDistanzaMin->setMaxLength(2);
    txtDistanzaMax->setMaxLength(2);
    UpDown8 = new FrecceSpin(QStringLiteral("UpDown8"), f);
    UpDown9 = new FrecceSpin(QStringLiteral("UpDown9"), f);
    // Index 0 is "Unità" and index 1 "Segni"; the load selects 0.
    Combo6 = combo(f, "Combo6", {QStringLiteral("Unità"), QStringLiteral("Segni")});
    g->addWidget(new QLabel(QStringLiteral("min"), f), 0, 0);
    g->addWidget(conSpin(txtDistanzaMin, UpDown8), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("max"), f), 0, 2);
    g->addWidget(conSpin(txtDistanzaMax, UpDown9), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo"), f), 1, 0);
    // Spans the three remaining columns, so that the combo does not widen the column of the first
    // text box.
    g->addWidget(Combo6, 1, 1, 1, 3, Qt::AlignLeft);
    h->addStretch();
    h->addWidget(f, 0, Qt::AlignVCenter);
    h->addStretch();
    return w;
}

QWidget* Form3::paginaGruppi()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* fp = new QGroupBox(QStringLiteral("Gruppi Pari di segni PD"), w);
    auto* hp = new QHBoxLayout(fp);
    for (int i = 0; i < 4; ++i) {
        chkGruppiPari[i] = new QCheckBox(QString::number(i), fp);
        chkGruppiPari[i]->setObjectName(QStringLiteral("chkGruppiPari_%1").arg(i));
        hp->addWidget(chkGruppiPari[i]);
    }
    hp->addStretch();
    auto* fd = new QGroupBox(QStringLiteral("Gruppi Dispari di segni PD"), w);
    auto* hd = new QHBoxLayout(fd);
    // Seven boxes, against four for the even groups: loops over the two arrays need their own
    // limits.
    for (int i = 0; i < 7; ++i) {
        chkGruppiDispari[i] = new QCheckBox(QString::number(i), fd);
        chkGruppiDispari[i]->setObjectName(QStringLiteral("chkGruppiDispari_%1").arg(i));
        hd->addWidget(chkGruppiDispari[i]);
    }
    // The last box exists but is not shown. It still takes part in loops over the array, and
    // valoriProgetto leaves it checked, so the user cannot change that state. An explicit hide
    // holds even when the page is shown later.
    chkGruppiDispari[6]->setVisible(false);
    hd->addStretch();
    v->addStretch();
    v->addWidget(fp);
    v->addWidget(fd);
    v->addStretch();
    return w;
}

QWidget* Form3::paginaInterruzioniPD()
{
    // The same layout as the interruptions page, but with its own boxes and its own combo.
    return paginaPresenzeEMassimo(chkInterruzioniPD, "chkInterruzioniPD", Combo7, "Combo7",
                                  QStringLiteral("InterruzioniPD massime consecutive"));
}

QWidget* Form3::paginaPosizioni()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    // There is a single grid for the positions: txtPosizioni tells which one it shows, and
    // posizione_ holds that number for the program. Grid, box and field therefore have to change
    // together.
    QGridLayout* griglia = grigliaNumeri(w, Check18, "Check18");
    auto* colGriglia = new QVBoxLayout;
    colGriglia->addLayout(griglia);
    colGriglia->addStretch();
    h->addLayout(colGriglia);
    h->addSpacing(24);

    auto* destra = new QVBoxLayout;
    txtPosizioni = casella(w, "txtPosizioni", 30);
    // One digit, since a position is a single figure; the arrows at its side belong to the same
    // box.
    txtPosizioni->setMaxLength(1);
    txtPosizioni->setAlignment(Qt::AlignCenter);
    UpDown10 = new FrecceSpin(QStringLiteral("UpDown10"), w);
    destra->addWidget(etichetta(w, QStringLiteral("Posizione in colonna")));
    destra->addWidget(conSpin(txtPosizioni, UpDown10));
    destra->addSpacing(16);
    destra->addWidget(etichetta(w, QStringLiteral("Stato")));
    Check20 = new QCheckBox(QStringLiteral("attivo"), w);
    Check20->setObjectName("Check20");
    destra->addWidget(Check20);
    destra->addStretch();
    h->addLayout(destra);
    h->addStretch();
    return w;
}

QWidget* Form3::paginaSequelePD()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* f = new QGroupBox(QStringLiteral("Impostazione sequela"), w);
    auto* g = new QGridLayout(f);
    g->addWidget(new QLabel(QStringLiteral("Combinazione"), f), 0, 0);
    auto* segni = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The empty text is a state, "no sign", and not a missing caption. The object name is left
        // blank here because the next line sets the numbered one.
        Command11[i] = bottone(f, "", QString());
        Command11[i]->setObjectName(QStringLiteral("Command11_%1").arg(i));
        Command11[i]->setFixedSize(30, 28);
        segni->addWidget(Command11[i]);
    }
    segni->addStretch();
    g->addLayout(segni, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Passo"), f), 1, 0);
    // The order is part of the stored data: Command15_Click saves the index, so "N" must stay
    // first and each step at the index equal to its number.
    Combo8 = combo(f, "Combo8", {QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3")});
    g->addWidget(Combo8, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Presenze"), f), 2, 0);
    auto* presenze = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        Check2[i] = new QCheckBox(QString::number(i), f);
        Check2[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
        presenze->addWidget(Check2[i]);
    }
    g->addLayout(presenze, 2, 1);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(f);
    sinistra->addStretch();
    h->addLayout(sinistra);

    // Command16, not Command11, closes the list, because Command11 is the array of sign buttons.
    List4 = colonneEditorLista(w, h, {&Command15, &Command14, &Command13, &Command12, &Command16},
                               {"Command15", "Command14", "Command13", "Command12", "Command16"}, "List4", 220,
                               QStringLiteral("SequelePD attive"));
    return w;
}

QWidget* Form3::paginaPuntiColonne()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* f1 = new QGroupBox(QStringLiteral("Precedenti colonne da considerare"), w);
    auto* h1 = new QHBoxLayout(f1);
    txtNcolonne = casella(f1, "txtNcolonne", 50);
    // Four characters allow up to 9999 past columns; the design value is 10.
    txtNcolonne->setMaxLength(4);
    UpDown11 = new FrecceSpin(QStringLiteral("UpDown11"), f1);
    h1->addWidget(conSpin(txtNcolonne, UpDown11));
    auto* f2 = new QGroupBox(QStringLiteral("Punti massimi nelle colonne"), w);
    auto* h2 = new QHBoxLayout(f2);
    // The entries start at 0, so index and points are the same number. The load selects 6, the
    // highest.
    Combo10 = combo(f2, "Combo10", numeri(0, 6));
    h2->addWidget(Combo10);
    h2->addStretch();
    h->addStretch();
    h->addWidget(f1, 0, Qt::AlignVCenter);
    h->addSpacing(24);
    h->addWidget(f2, 0, Qt::AlignVCenter);
    h->addStretch();
    return w;
}

QWidget* Form3::paginaRitFrq()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* f1 = new QGroupBox(QStringLiteral("Ritardo medio colonna"), w);
    auto* g1 = new QGridLayout(f1);
    txtRitardoMin = casella(f1, "txtRitardoMin", 60);
    txtRitardoMax = casella(f1, "txtRitardoMax", 60);
    UpDown12 = new FrecceSpin(QStringLiteral("UpDown12"), f1);
    UpDown13 = new FrecceSpin(QStringLiteral("UpDown13"), f1);
    g1->addWidget(new QLabel(QStringLiteral("Min"), f1), 0, 0);
    g1->addWidget(conSpin(txtRitardoMin, UpDown12), 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Max"), f1), 1, 0);
    g1->addWidget(conSpin(txtRitardoMax, UpDown13), 1, 1);
    // The other group has three rows and this one two; the stretch in the empty third row takes
    // the extra height and keeps these two at the top.
    g1->setRowStretch(2, 1);
    auto* f2 = new QGroupBox(QStringLiteral("Frequenza media colonna"), w);
    auto* g2 = new QGridLayout(f2);
    txtUltimeEstrazioni = casella(f2, "txtUltimeEstrazioni", 60);
    txtFrequenzaMin = casella(f2, "txtFrequenzaMin", 60);
    txtFrequenzaMax = casella(f2, "txtFrequenzaMax", 60);
    // The arrows are not numbered in the order of the rows: UpDown16 serves the number of draws,
    // 14 the minimum and 15 the maximum.
    UpDown16 = new FrecceSpin(QStringLiteral("UpDown16"), f2);
    UpDown14 = new FrecceSpin(QStringLiteral("UpDown14"), f2);
    UpDown15 = new FrecceSpin(QStringLiteral("UpDown15"), f2);
    g2->addWidget(new QLabel(QStringLiteral("Numero ultime estrazioni"), f2), 0, 0);
    g2->addWidget(conSpin(txtUltimeEstrazioni, UpDown16), 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Min"), f2), 1, 0);
    g2->addWidget(conSpin(txtFrequenzaMin, UpDown14), 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("Max"), f2), 2, 0);
    g2->addWidget(conSpin(txtFrequenzaMax, UpDown15), 2, 1);
    h->addStretch();
    h->addWidget(f1, 0, Qt::AlignVCenter);
    h->addSpacing(24);
    h->addWidget(f2, 0, Qt::AlignVCenter);
    h->addStretch();
    return w;
}

QWidget* Form3::paginaRecupero()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    auto* f = new QGroupBox(QStringLiteral("Numero condizioni errate ammesse"), w);
    auto* g = new QHBoxLayout(f);
    // Index and number of errors coincide, and the load starts from 0, with no error allowed.
    Combo9 = combo(f, "Combo9", numeri(0, 6));
    g->addWidget(new QLabel(QStringLiteral("Errori"), f));
    g->addWidget(Combo9);
    g->addStretch();
    h->addStretch();
    h->addWidget(f, 0, Qt::AlignVCenter);
    h->addStretch();
    return w;
}

// Design values of every control: what a freshly loaded window shows before its
// load runs. The in-place reset of "Resetta" runs it again.
void Form3::valoriProgetto()
{
    // When another page was open, this also moves the pressed page button, through the
    // currentChanged connection made in costruisci.
    SSTab1->setCurrentIndex(0);
    for (QCheckBox* c : chkAttivo) c->setChecked(false);
    List1->clear();
    Text1->setText(QStringLiteral("Text1"));
    // The presence boxes start all checked, while the filter column boxes below start all clear:
    // here the user takes counts away, there they build an entry from nothing.
    for (QCheckBox* c : Check1) c->setChecked(true);
    for (QCheckBox* c : chkNumeriCF) c->setChecked(false);
    for (QCheckBox* c : chkPuntiCF) c->setChecked(false);
    // Empties only what is on screen. The columns behind this list, List3 and List4 are emptied by
    // carica, so an in-place reset has to run carica too, or items and columns no longer match.
    List2->clear();
    txtSezioneDa->setText(QStringLiteral("1"));
    txtSezioneA->setText(QStringLiteral("55"));
    txtSezioneMin->setText(QStringLiteral("0"));
    txtSezioneMax->setText(QStringLiteral("5"));
    txtSezioneCMin->setText(QStringLiteral("1"));
    txtSezioneCMax->setText(QStringLiteral("5"));
    List3->clear();
    txtSomma[0]->setText(QStringLiteral("15"));
    txtSomma[1]->setText(QStringLiteral("265"));
    txtPariMin->setText(QStringLiteral("0"));
    txtPariMax->setText(QStringLiteral("5"));
    txtPariCons->setText(QStringLiteral("5"));
    txtDispariMin->setText(QStringLiteral("0"));
    txtDispariMax->setText(QStringLiteral("5"));
    txtDispariCons->setText(QStringLiteral("5"));
    txtDistanzaMin->setText(QStringLiteral("0"));
    txtDistanzaMax->setText(QStringLiteral("50"));
    // Includes the hidden seventh box of the odd groups in the next line.
    for (QCheckBox* c : chkGruppiPari) c->setChecked(true);
    for (QCheckBox* c : chkGruppiDispari) c->setChecked(true);
    for (QCheckBox* c : chkInterruzioniPD) c->setChecked(true);
    // The position box shows position 1 again; its grid is the empty one.
    posizione_ = 1;
    {
        // Writing the text would otherwise announce a change of position while the grid still
        // holds the boxes of the old one. The braces end the block before the grid is cleared, so
        // the signals of txtPosizioni are back on afterwards.
        const QSignalBlocker b(txtPosizioni);
        txtPosizioni->setText(QStringLiteral("1"));
    }
    for (QCheckBox* c : Check18) c->setChecked(false);
    Check20->setChecked(false);
    // Empty text is the state without a sign, from which the first press of Command11_Click gives
    // P.
    for (QPushButton* b : Command11) b->setText(QString());
    for (QCheckBox* c : Check2) c->setChecked(false);
    List4->clear();
    txtNcolonne->setText(QStringLiteral("10"));
    txtRitardoMin->setText(QStringLiteral("0"));
    txtRitardoMax->setText(QStringLiteral("100"));
    txtUltimeEstrazioni->setText(QStringLiteral("90"));
    txtFrequenzaMin->setText(QStringLiteral("0"));
    txtFrequenzaMax->setText(QStringLiteral("90"));
    for (QCheckBox* c : chkNumeriCF) {
        // The cast is valid because grigliaNumeri puts only CasellaPulsante objects into this
        // array. Clearing the check marks does not restore colours, so background and text are set
        // back separately.
        static_cast<CasellaPulsante*>(c)->impostaSfondo(palette().color(QPalette::Button));
        static_cast<CasellaPulsante*>(c)->impostaColoreTesto(Qt::black);
    }
    // The grid of positions gets the same treatment, for the same reason.
    for (QCheckBox* c : Check18) {
        static_cast<CasellaPulsante*>(c)->impostaSfondo(palette().color(QPalette::Button));
        static_cast<CasellaPulsante*>(c)->impostaColoreTesto(Qt::black);
    }
    // Removes a cursor set on this window, which then uses its parent's cursor or the default one.
    unsetCursor();
}

// The load's own steps: combo indexes in their order, the engine's tables and
// flags of the editor emptied, the condition menu marks cleared.
void Form3::carica()
{
    // The combos are set here and not in valoriProgetto, so both functions are needed to bring
    // every control back. Index 4 is "5", since these entries start at 1.
    Combo2->setCurrentIndex(4);
    Combo1->setCurrentIndex(0);
    Combo3->setCurrentIndex(1);
    Combo5->setCurrentIndex(4);
    Combo6->setCurrentIndex(0);
    Combo7->setCurrentIndex(4);
    // Index 1 is step "1"; index 0 would be "N".
    Combo8->setCurrentIndex(1);
    Combo9->setCurrentIndex(0);
    Combo10->setCurrentIndex(6);
    // The lists were emptied by valoriProgetto, and this empties the engine's side. With both at
    // zero the rule of item s and column s + 1 holds again before the user adds anything.
    sistema.azzeraCondizioniEditor();
    // Comes last, so that the menu is refreshed from flags that are already cleared; called
    // earlier, it could still show the old conditions.
    servizi::chiama(servizi::AggiornaMenuCondizioni);
}
