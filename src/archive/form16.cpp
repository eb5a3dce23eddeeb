/*
 * Analyses a range of archived draws and shows the outcome on ten pages laid out like the
 * condition settings, mostly as locked controls. The constructor builds the widgets, then
 * CalcolaParametriArchivio reads the range from sistema, stores the result in p_ and copies it to
 * the controls and back into sistema. After that the one live part is the position page, where a
 * change of txtPosizioni redraws its check boxes from p_. Two separate tab bars stand in for the
 * tab control's own and are kept in step with it by signals in both directions.
 */
#include "archive/form16.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/principale.h"
#include "common/statistiche_archivio.h"
#include "common/twips.h"
#include "common/ui.h"
#include "conditions/frecce_spin.h"
#include "engine/sistema.h"

namespace {

// The explanatory label of a page.
QLabel* spiegazione(QWidget* pagina, int k, const char* testo)
{
    // The texts are narrow literals with accented letters, so they are decoded as UTF-8
    // explicitly.
    auto* l = new QLabel(QString::fromUtf8(testo), pagina);
    // k only forms the object name and need not follow the order of the pages: the seventh page
    // uses 12.
    l->setObjectName(QStringLiteral("Label1_%1").arg(k));
    l->setWordWrap(true);
    return l;
}

// Fills a combo with the numbers da to a, so index i shows da + i. Code that sets these combos
// works with indices: index 2 shows "3" in a list from 1, but "2" in Combo10, which starts at 0.
QComboBox* elenco(QWidget* genitore, const char* nome, int da, int a)
{
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    for (int i = da; i <= a; ++i) c->addItem(QString::number(i));
    // Locked: it only shows (readable, unlike a disabled list).
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse is not enough to lock it: with focus, the keyboard could still change the
    // choice.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit* casella(QWidget* genitore, const QString& nome, const QString& testo)
{
    auto* t = new QLineEdit(testo, genitore);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignCenter);
    t->setFixedWidth(tw(600));
    return t;
}

// Creates one check box for each element of v and stores the pointers there, so the array must be
// a member that outlives this call. Object names count from 0 and captions from numeroDa. For
// Check18, with 9 to a row and captions from 1, i = 10 gives the name Check18_10, the caption "11"
// and the place row 1, column 1.
template <size_t N>
QWidget* caselle(QWidget* genitore, std::array<QCheckBox*, N>& v, const char* nome, int perRiga, int numeroDa)
{
    auto* w = new QWidget(genitore);
    auto* g = new QGridLayout(w);
    g->setSpacing(2);
    for (size_t i = 0; i < N; ++i) {
        auto* c = new QCheckBox(QString::number(static_cast<int>(i) + numeroDa), w);
        c->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(nome)).arg(i));
        c->setEnabled(false);  // display only
        v[i] = c;
        g->addWidget(c, static_cast<int>(i) / perRiga, static_cast<int>(i) % perRiga);
    }
    return w;
}

// Adding the control to the layout moves it under the new widget w, so the parent it was created
// with does not matter. The stretch at the end keeps label and control together at the left.
QWidget* conEtichetta(QWidget* genitore, const QString& testo, QWidget* controllo)
{
    auto* w = new QWidget(genitore);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(testo, w));
    h->addWidget(controllo);
    h->addStretch();
    return w;
}

QGroupBox* cornice(QWidget* genitore, const char* nome, const QString& titolo)
{
    auto* g = new QGroupBox(titolo, genitore);
    g->setObjectName(QString::fromLatin1(nome));
    return g;
}

}  // namespace

// The order counts: the controls must exist before the calculation fills them, and the size must
// be fixed before the window is centred. The range is taken from sistema during construction, so
// the caller sets it first.
Form16::Form16() : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("Parametri delle colonne in archivio"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    costruisci();
    setFixedSize(tw(10800), tw(6300));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    CalcolaParametriArchivio();
}

void Form16::costruisci()
{
    auto* v = new QVBoxLayout(this);
    // The rows of tabs stand right over the pages.
    auto* schede = new QVBoxLayout;
    schede->setSpacing(0);
    // schede holds the tab control now and receives the two tab rows at its top later. With no
    // spacing the rows touch the page below.
    v->addLayout(schede);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    schede->addWidget(SSTab1);
    // Adds a page with its explanation on top and returns the page and its layout for the caller
    // to fill. The order of these calls sets the page index, and with it the tab row and column
    // worked out further down.
    const auto pagina = [this](const QString& titolo, int k, const char* testo) {
        auto* p = new QWidget(SSTab1);
        auto* l = new QVBoxLayout(p);
        l->addWidget(spiegazione(p, k, testo));
        SSTab1->addTab(p, titolo);
        return std::pair{p, l};
    };

    {  // Consecutività
        auto [p, l] = pagina(QStringLiteral("Consecutività"), 1,
                             "Questa scheda serve per impostare la consecutività minima e massima per i numeri presenti "
                             "nelle colonne del sistema. E' possibile scegliere se la condizione deve essere applicata a "
                             "gruppi di numeri o all'intera colonna. Per attivare questa scheda utilizzare la casella "
                             "'attiva'.");
        auto* f1 = cornice(p, "Frame1", QStringLiteral("INTERVALLO"));
        auto* g = new QGridLayout(f1);
        // Both lists run from 1 to 6, so the indices 0 to 5 are valid for them.
        Combo1 = elenco(f1, "Combo1", 1, 6);
        Combo2 = elenco(f1, "Combo2", 1, 6);
        g->addWidget(new QLabel(QStringLiteral("Minimo"), f1), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Massimo"), f1), 0, 1);
        g->addWidget(Combo1, 1, 0);
        g->addWidget(Combo2, 1, 1);
        auto* f2 = cornice(p, "Frame2", QStringLiteral("MODALITA'"));
        auto* h = new QHBoxLayout(f2);
        h->addWidget(new QLabel(QStringLiteral("Totale"), f2));
        l->addWidget(f1);
        l->addWidget(f2);
        l->addStretch();
    }
    // The two pages of presences and the longest run: Interruzioni and InterruzioniPD.
    const auto presenze = [&](const QString& titolo, int k, const char* testo, std::array<QCheckBox*, 6>& v,
                              const char* nome, QComboBox*& combo, const char* nomeCombo, const QString& didascalia) {
        // v and combo are references to members: the helper creates the widgets and leaves the
        // pointers in the form. The six boxes are captioned 0 to 5 in one row, and the combo
        // offers 1 to 5.
        auto [p, l] = pagina(titolo, k, testo);
        l->addWidget(new QLabel(QStringLiteral("Presenze"), p));
        l->addWidget(caselle(p, v, nome, 6, 0));
        combo = elenco(p, nomeCombo, 1, 5);
        l->addWidget(conEtichetta(p, didascalia, combo));
        l->addStretch();
    };
    presenze(QStringLiteral("Interruzioni"), 2,
             "Questa scheda serve per impostare il numero di interruzioni possibili in ogni colonna. Le interruzioni "
             "sono costituite da coppie di numeri non consecutivi. Per attivare questa scheda utilizzare la casella "
             "'attiva'.",
             Check1, "Check1", Combo5, "Combo5", QStringLiteral("Interruzioni massime consecutive"));
    {  // Sezioni
        auto [p, l] = pagina(QStringLiteral("Sezioni"), 4,
                             "Questa scheda serve per impostare le sezioni del sistema. Per impostare una sezione "
                             "definire l'intervallo numerico minimo e massimo, quindi inserire le presenze minime e "
                             "massime dei numeri che ogni colonna dovrà rispettare in ogni sezione. Premere 'aggiungi' "
                             "per creare la sezione. Per attivare questa scheda utilizzare la casella 'attiva'.");
        l->addWidget(new QLabel(QStringLiteral("Sezioni consigliate"), p));
        List3 = new QListWidget(p);
        List3->setObjectName(QStringLiteral("List3"));
        l->addWidget(List3);
    }
    {  // Somma
        auto [p, l] = pagina(QStringLiteral("Somma"), 5,
                             "Questa scheda serve per impostare l'intervallo in cui dovrà variare la somma globale dei "
                             "numeri presenti in ogni colonna.  Per attivare questa scheda utilizzare la casella "
                             "'attiva'.");
        // The starting texts are reversed, a minimum of 265 above a maximum of 15. They are
        // replaced when the calculation succeeds and stay on show when it fails.
        txtSomma[0] = casella(p, QStringLiteral("txtSomma_0"), QStringLiteral("265"));
        txtSomma[1] = casella(p, QStringLiteral("txtSomma_1"), QStringLiteral("15"));
        l->addWidget(conEtichetta(p, QStringLiteral("Somma globale minima"), txtSomma[0]));
        l->addWidget(conEtichetta(p, QStringLiteral("Somma globale massima"), txtSomma[1]));
        l->addStretch();
    }
    {  // Pari e Dispari
        auto [p, l] = pagina(QStringLiteral("Pari e Dispari"), 6,
                             "Questa scheda serve per impostare il numero di pari e dispari possibili su ogni colonna. "
                             "E' possibile impostare anche la consecutività sia per i pari che per i dispari.  Per "
                             "attivare questa scheda utilizzare la casella 'attiva'.");
        // Lays three existing boxes out in a titled frame. They are created with the page as
        // parent and pass to the frame when they join its grid.
        const auto gruppo = [p](const char* nome, const QString& titolo, QLineEdit* a, QLineEdit* b, QLineEdit* c) {
            auto* f = cornice(p, nome, titolo);
            auto* g = new QGridLayout(f);
            g->addWidget(new QLabel(QStringLiteral("Presenze"), f), 0, 0, 1, 2);
            g->addWidget(new QLabel(QStringLiteral("min"), f), 1, 0);
            g->addWidget(a, 1, 1);
            g->addWidget(new QLabel(QStringLiteral("max"), f), 2, 0);
            g->addWidget(b, 2, 1);
            g->addWidget(new QLabel(QStringLiteral("Consecutivi max"), f), 3, 0);
            g->addWidget(c, 3, 1);
            return f;
        };
        // As with the sum, the minimum starts above the maximum, 5 against 0, until a calculation
        // succeeds.
        txtPariMin = casella(p, QStringLiteral("txtPariMin"), QStringLiteral("5"));
        txtPariMax = casella(p, QStringLiteral("txtPariMax"), QStringLiteral("0"));
        txtPariCons = casella(p, QStringLiteral("txtPariCons"), QStringLiteral("0"));
        txtDispariMin = casella(p, QStringLiteral("txtDispariMin"), QStringLiteral("5"));
        txtDispariMax = casella(p, QStringLiteral("txtDispariMax"), QStringLiteral("0"));
        txtDispariCons = casella(p, QStringLiteral("txtDispariCons"), QStringLiteral("0"));
        auto* h = new QHBoxLayout;
        h->addWidget(gruppo("Frame7_0", QStringLiteral("Numeri Pari"), txtPariMin, txtPariMax, txtPariCons));
        h->addWidget(gruppo("Frame7_1", QStringLiteral("Numeri Dispari"), txtDispariMin, txtDispariMax, txtDispariCons));
        l->addLayout(h);
        l->addStretch();
    }
    {  // Distanza
        auto [p, l] = pagina(QStringLiteral("Distanza"), 7,
                             "Questa scheda serve per impostare la distanza minima e massima tra i numeri presenti nelle "
                             "colonne. La distanza può essere calcolata in base ai segni o in base alle unità. Per "
                             "attivare questa scheda utilizzare la casella 'attiva'.");
        auto* f = cornice(p, "Frame7_2", QStringLiteral("Distanza media minima"));
        auto* h = new QHBoxLayout(f);
        txtDistanzaMin = casella(f, QStringLiteral("txtDistanzaMin"), QStringLiteral("0"));
        h->addWidget(new QLabel(QStringLiteral("min"), f));
        h->addWidget(txtDistanzaMin);
        h->addWidget(new QLabel(QStringLiteral("Unità"), f));
        h->addStretch();
        l->addWidget(f);
        l->addStretch();
    }
    {  // Gruppi
        auto [p, l] = pagina(QStringLiteral("Gruppi"), 12,
                             "Questa scheda serve per impostare il numero di gruppi pari e dispari costituiti da "
                             "combinazioni consecutive di segni pari(P) o dispari(D).  Per attivare questa scheda "
                             "utilizzare la casella 'attiva'.");
        auto* fp = cornice(p, "Frame10_0", QStringLiteral("Gruppi Pari di segni PD"));
        (new QVBoxLayout(fp))->addWidget(caselle(fp, chkGruppiPari, "chkGruppiPari", 7, 0));
        auto* fd = cornice(p, "Frame10_1", QStringLiteral("Gruppi Dispari di segni PD"));
        (new QVBoxLayout(fd))->addWidget(caselle(fd, chkGruppiDispari, "chkGruppiDispari", 7, 0));
        // Hidden, not removed: the box keeps its place in the array, so the loop that copies the
        // results can still set index 6.
        chkGruppiDispari[6]->setVisible(false);
        l->addWidget(fp);
        l->addWidget(fd);
        l->addStretch();
    }
    presenze(QStringLiteral("InterruzioniPD"), 9,
             "Questa scheda serve per impostare il numero di interruzioniPD possibili in ogni colonna. Le "
             "interruzioniPD sono costituite da numeri pari e dispari consecutivi. Per attivare questa scheda "
             "utilizzare la casella 'attiva'.",
             chkInterruzioniPD, "chkInterruzioniPD", Combo7, "Combo7",
             QStringLiteral("InterruzioniPD massime consecutive"));
    // Hidden for the same reason as the last box of chkGruppiDispari: index 5 is still written
    // when the results are copied.
    chkInterruzioniPD[5]->setVisible(false);
    {  // Posizioni Numeri
        auto [p, l] = pagina(QStringLiteral(" Posizioni Numeri"), 10,
                             "Questa scheda serve per impostare l'intervallo numerico per ogni posizione in colonna.  "
                             "Per attivare questa scheda utilizzare la casella 'attiva'.");
        auto* f = cornice(p, "Frame8", QString());
        (new QVBoxLayout(f))->addWidget(caselle(f, Check18, "Check18", 9, 1));
        txtPosizioni = new QLineEdit(QStringLiteral("1"), p);
        txtPosizioni->setObjectName(QStringLiteral("txtPosizioni"));
        // A single character is enough, since the positions shown go from 1 to 5. Other characters
        // can be typed; txtPosizioni_Change sorts them out.
        txtPosizioni->setMaxLength(1);
        txtPosizioni->setFixedWidth(tw(450));
        txtPosizioni->setAlignment(Qt::AlignCenter);
        UpDown10 = new FrecceSpin(QStringLiteral("UpDown10"), p);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Posizione in colonna"), p));
        h->addWidget(txtPosizioni);
        h->addWidget(UpDown10);
        h->addStretch();
        l->addWidget(f);
        l->addLayout(h);
        l->addStretch();
        // Connected after the starting "1" is in place, so building the page triggers no refresh.
        // The signal also fires when the arrows set the text, which is how their clicks reach the
        // check boxes.
        connect(txtPosizioni, &QLineEdit::textChanged, this, [this] { txtPosizioni_Change(); });
        connect(UpDown10, &FrecceSpin::giuCliccato, this, [this] { UpDown10_DownClick(); });
        connect(UpDown10, &FrecceSpin::suCliccato, this, [this] { UpDown10_UpClick(); });
    }
    {  // Punti su colonne
        auto [p, l] = pagina(QStringLiteral(" Punti su colonne"), 8,
                             "Questa scheda serve per impostare il numero massimo di segni in comune con le colonne "
                             "presenti in archivio.  Per attivare questa scheda utilizzare la casella 'attiva'.");
        auto* f0 = cornice(p, "Frame12_0", QStringLiteral("N° sestine considerate"));
        Text2 = casella(f0, QStringLiteral("Text2"), QStringLiteral("10"));
        (new QHBoxLayout(f0))->addWidget(Text2);
        auto* f1 = cornice(p, "Frame12_1", QStringLiteral("Punti massimi nelle sestine"));
        // The one locked list that starts at 0, so here index and number shown are the same.
        Combo10 = elenco(f1, "Combo10", 0, 6);
        (new QHBoxLayout(f1))->addWidget(Combo10);
        l->addWidget(f0);
        l->addWidget(f1);
        l->addStretch();
    }
    SSTab1->setCurrentIndex(0);

    // Ten pages, five tabs to a row: two tab bars over the pages take the place of the
    // tab control's own single row. Each row ends with a hidden blank tab, current
    // while the page shown is in the other row, so one tab of the two stands selected.
    // The tab control itself takes no focus: it would hand it to its hidden row, where
    // Tab goes no further.
    SSTab1->tabBar()->hide();
    SSTab1->setFocusProxy(nullptr);
    SSTab1->setFocusPolicy(Qt::NoFocus);
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Row r takes pages r * SchedePerRiga onwards and copies their titles, so the pages must all
    // have been added by now. The blank tab comes last, at index SchedePerRiga.
    for (int r = 0; r < 2; ++r) {
        auto* riga = new QTabBar(this);
        riga->setObjectName(QStringLiteral("SSTab1_riga_%1").arg(r));
        riga->setExpanding(true);
        riga->setDrawBase(false);
        for (int i = 0; i < SchedePerRiga; ++i) riga->addTab(SSTab1->tabText(r * SchedePerRiga + i));
        riga->addTab(QString());
        riga->setTabVisible(SchedePerRiga, false);
        riga->setTabEnabled(SchedePerRiga, false);
        // Inserting at 0 and then at 1 puts the rows in order above the tab control, which moves
        // down.
        schede->insertWidget(r, riga);
        // The test leaves out the blank tab. Without it, row 0 going blank at index 5 would ask
        // for page 5, the first page of the other row. The connection follows the addTab calls
        // because the first tab added becomes current at once, and in row 1 that would switch the
        // page.
        connect(riga, &QTabBar::currentChanged, this, [this, r](int i) {
            if (i < SchedePerRiga) SSTab1->setCurrentIndex(r * SchedePerRiga + i);
        });
        righeSchede[static_cast<size_t>(r)] = riga;
    }
    // Sets both rows for page k. For k = 7 with five to a row, 7 / 5 = 1 and 7 % 5 = 2: row 0 goes
    // to its blank tab and row 1 to its third tab.
    const auto selezionaScheda = [this](int k) {
        for (int r = 0; r < 2; ++r)
            righeSchede[static_cast<size_t>(r)]->setCurrentIndex(k / SchedePerRiga == r ? k % SchedePerRiga
                                                                                       : SchedePerRiga);
    };
    // Closes the circle between rows and pages without looping: a click on a row changes the page,
    // the page sets both rows, the row clicked already has its index and so emits nothing, and the
    // other lands on its blank tab, which is ignored.
    connect(SSTab1, &QTabWidget::currentChanged, this, selezionaScheda);
    // Called by hand once, because the page index is already 0 and no signal will come. Without it
    // row 1 would keep its first tab selected next to that of row 0.
    selezionaScheda(SSTab1->currentIndex());

    auto* b = new QHBoxLayout;
    axButton1 = new QPushButton(QStringLiteral("Imposta questi parametri"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton2 = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    axButton2->setObjectName(QStringLiteral("axButton2"));
    b->addWidget(axButton1);
    b->addStretch();
    b->addWidget(axButton2);
    v->addLayout(b);
    connect(axButton1, &QPushButton::clicked, this, &Form16::ImpostaParametri);
    connect(axButton2, &QPushButton::clicked, this, &QDialog::close);
}

// Resets the combos, runs the calculation and copies p_ to the controls if it succeeded. On
// failure the starting values stay and a message gives the reason.
void Form16::CalcolaParametriArchivio()
{
    principale().cursoreAttesa(true);
    // Start values of the combos; text and check boxes keep their design values.
    Combo2->setCurrentIndex(0);
    // Index 5 shows 6 as the minimum while Combo2 starts at 1 as the maximum, reversed like the
    // sum and the even and odd boxes.
    Combo1->setCurrentIndex(5);
    Combo5->setCurrentIndex(0);
    Combo10->setCurrentIndex(0);
    // Index -1 selects nothing, so this combo stays blank unless the calculation succeeds.
    Combo7->setCurrentIndex(-1);

    sistema.ColonnaCorrente = {};  // created anew; the last draw examined goes there
    const auto tutte = statistiche::TutteLeEstrazioni();
    // The leading :: calls the free function; without it the name would mean this method. An
    // unreadable archive is passed as an empty list, and the limits are the ones Command2_Click
    // left in sistema.
    p_ = ::CalcolaParametriArchivio(tutte.value_or(std::vector<statistiche::Numeri>{}), sistema.EstrazioneIniziale,
                                    sistema.EstrazioneFinale);
    // Replaces the reason given for an empty list, so that the message speaks of the failed read.
    if (!tutte) p_.errore = QStringLiteral("Impossibile leggere l'archivio delle estrazioni.");
    if (p_.riuscito) {
        // The Combo fields of p_ are list indices, not the numbers shown: 2 makes Combo1 show "3".
        Combo1->setCurrentIndex(p_.Combo1);
        Combo2->setCurrentIndex(p_.Combo2);
        Combo5->setCurrentIndex(p_.Combo5);
        Combo7->setCurrentIndex(p_.Combo7);
        Combo10->setCurrentIndex(p_.Combo10);
        for (size_t i = 0; i < 6; ++i) Check1[i]->setChecked(p_.Check1[i]);
        for (size_t i = 0; i < 4; ++i) chkGruppiPari[i]->setChecked(p_.chkGruppiPari[i]);
        for (size_t i = 0; i < 7; ++i) chkGruppiDispari[i]->setChecked(p_.chkGruppiDispari[i]);
        for (size_t i = 0; i < 6; ++i) chkInterruzioniPD[i]->setChecked(p_.chkInterruzioniPD[i]);
        txtSomma[0]->setText(QString::number(p_.sommaMin));
        txtSomma[1]->setText(QString::number(p_.sommaMax));
        txtPariMin->setText(QString::number(p_.pariMin));
        txtPariMax->setText(QString::number(p_.pariMax));
        txtPariCons->setText(QString::number(p_.pariCons));
        txtDispariMin->setText(QString::number(p_.dispariMin));
        txtDispariMax->setText(QString::number(p_.dispariMax));
        txtDispariCons->setText(QString::number(p_.dispariCons));
        // Shares the results with the rest of the program through sistema. A failed calculation
        // does not get here.
        ScriviStatisticheCondivise(sistema, p_);
        // Called directly because the text of txtPosizioni has not changed, so no signal would
        // redraw the boxes from the new p_.
        txtPosizioni_Change();
        for (const QString& r : p_.righeSezioni()) List3->addItem(r);
        txtDistanzaMin->setText(QString::number(p_.distanzaMedia));
    }
    // The wait cursor goes before the message box opens, so it does not hang over a dialog waiting
    // for an answer.
    principale().cursoreAttesa(false);
    if (!p_.riuscito)
        ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + p_.errore + u'\r' +
                       QStringLiteral("Controllare che l'archivio sia presente nella cartella di installazione del "
                                      "programma e che contenga almeno 1 sestina vincente."),
                   ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Attenzione"));
}

// Ticks the numbers recorded for the position typed. "3" ticks each n whose PosizioniN[3][n] is 1;
// an empty field, "0" or "8" gives v = 0 and clears all 55 boxes.
void Form16::txtPosizioni_Change()
{
    const QString t = txtPosizioni->text();
    // Comparing characters before digitValue keeps v within 0 to 5 and turns away letters and
    // digits of other scripts.
    const int v = !t.isEmpty() && t[0] >= u'1' && t[0] <= u'5' ? t[0].digitValue() : 0;
    // PosizioniN is indexed by the number, from 1, and Check18 from 0. The test v > 0 comes first,
    // so row 0 is not consulted.
    for (size_t n = 1; n <= 55; ++n) Check18[n - 1]->setChecked(v > 0 && p_.PosizioniN[static_cast<size_t>(v)][n] == 1);
}

void Form16::UpDown10_DownClick()
{
    // An empty field or a character that is not a digit converts to 0, which the test below leaves
    // alone.
    const int v = txtPosizioni->text().left(1).toInt();
    // "3" becomes "2" and "1" stays. The min brings values beyond the range back to its top: "9"
    // counts as 6 and becomes "5".
    if (v > 1) txtPosizioni->setText(QString::number(std::min(v, 6) - 1));
}

void Form16::UpDown10_UpClick()
{
    const int v = txtPosizioni->text().left(1).toInt();
    // "4" becomes "5", where it stops. An empty field counts as 0 and becomes "1"; "9" is not
    // below 5 and stays.
    if (v < 5) txtPosizioni->setText(QString::number(std::max(v, 0) + 1));
}

// The calculation belongs to the constructor, so unloading an earlier instance is what makes a
// newly set range take effect. A window already on screen keeps the results it was built with.
void ApriForm16()
{
    // On screen already: brought to the front, neither replaced nor unloaded.
    if (ui::portaDavanti(Forms::instance<Form16>())) return;
    Forms::unload<Form16>();
    ui::mostraModale(Forms::get<Form16>());
    Forms::unload<Form16>();
}
