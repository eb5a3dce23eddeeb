#include "mainwindow/frmownmnu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include "archive/form16.h"
#include "checking/form9.h"
#include "common/cartella.h"
#include "common/archivio.h"
#include "common/form2.h"
#include "core/formato.h"
#include "common/forms.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "common/servizi.h"
#include "common/twips.h"
#include "engine/sistema.h"
#include "mainwindow/aggiornamento.h"
#include "mainwindow/avvio.h"
#include "mainwindow/comandi.h"
#include "mainwindow/comandi_file.h"
#include "mainwindow/listacolonne.h"
#include "mainwindow/modello_colonne.h"
#include "predictions/form14.h"

namespace {

// Background of the main window and of the progress window: RGB(201, 180, 97).
const char* const StileFinestra =
    "QWidget#centrale { background-color: rgb(201, 180, 97); }"
    "QWidget#centrale QLabel { color: white; }"
    "QGroupBox { color: white; font-weight: bold; border: 1px solid rgba(255,255,255,150);"
    "  border-radius: 4px; margin-top: 10px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"
    // The flat buttons take their colours here; frame, hover, pressed and focus looks
    // are the program's one flat-button look (common/pulsanti_piatti.h).
    "QPushButton[piatto=\"true\"] { background-color: rgb(224, 209, 150); color: rgb(60, 45, 0);"
    "  font-weight: bold; }"
    "QPushButton[piatto=\"true\"]:disabled { color: rgb(150, 135, 90); }"
    "QPushButton#axButton7, QPushButton#axButton8 { font-weight: normal; }"
    "QLineEdit#txtNoFocus { background: transparent; border: none; }"
    "QWidget#centrale QLabel#lblNumeri, QWidget#centrale QLabel#ListaCol { color: black; background: white;"
    "  border: 1px solid rgb(120, 100, 40); padding-right: 3px; }"
    "QTableView#MSFlexGrid1 { background: white; color: black; gridline-color: rgb(200,200,200); }";

QPushButton* bottonePiatto(QWidget* genitore, const char* nome, const char* testo, const char* suggerimento,
                           const QRect& dove)
{
    auto* b = new QPushButton(QString::fromUtf8(testo), genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setProperty("piatto", true);
    b->setFlat(true);
    // Reached with Tab, never taken by a click: a click leaves the focus where it was
    // (the column list keeps it for "Elimina colonne").
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(dove);
    return b;
}

QString testoStileCasella(bool giu)
{
    // White when up, yellow RGB(255, 255, 0) when down; the box that has the focus
    // shows it with a thicker dark frame, plain on either colour.
    return QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid rgb(120, 100, 40);"
                          " border-radius: 3px; }"
                          "QPushButton:focus { border: 2px solid rgb(0, 0, 128); }")
        .arg(giu ? QStringLiteral("rgb(255, 255, 0)") : QStringLiteral("rgb(255, 255, 255)"));
}

}  // namespace

void CasellaNumero::nextCheckState()
{
    // A long job lets events run at its progress points: a click then must not rebuild
    // the forecast under it.
    if (Form2Visibile()) return;
    QPushButton::nextCheckState();
}

frmOwnMnu::frmOwnMnu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmOwnMnu"));
    // Closing the main window unloads it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The archive parameters window, opened by "Elabora condizioni" and "Suggerisci".
    servizi::ApriParametriArchivio = [] { ApriForm16(); };
    creaControlli();
    // The window opens with the focus on txtNoFocus, as after a box click: no control
    // shows a focus frame until the user presses Tab, which starts at box 1.
    txtNoFocus->setFocus();
    creaMenu();
    PreparaComandiFile(*this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmOwnMnu::Timer1_Timer);
    // Centred on the screen.
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    RegistraPrincipale(this);
    servizi::AggiornaMenuCondizioni = [this] {
        for (const auto& v : TabellaMenuCondizioni()) {
            if (auto* a = findChild<QAction*>(QString::fromLatin1(v.nome)))
                a->setChecked(sistema.CondizioneAttiva[static_cast<size_t>(v.flag)]);
        }
    };
    ImpostaScrittorePannelli([this](int p, const std::string& t) { scriviPannello(p, QString::fromStdString(t)); });
    servizi::ScaricaForm9 = [] { Forms::unload<Form9>(); };
    servizi::PercentualiForm9 = &EtichetteForm9;
    servizi::ApriGeneratorePronostico = [] { ApriForm14(); };
}

frmOwnMnu::~frmOwnMnu()
{
    // The list's state watches MSFlexGrid1 and reads this window: it goes first, while
    // the window is still whole (the grid sends events while the children are deleted).
    delete findChild<ListaColonne*>(QStringLiteral("ListaColonne"), Qt::FindDirectChildrenOnly);
    ScaricaMenuDisegnato();
    ImpostaScrittorePannelli({});
    servizi::AggiornaMenuCondizioni = nullptr;
    servizi::ApriParametriArchivio = nullptr;
    servizi::ScaricaForm9 = nullptr;
    servizi::PercentualiForm9 = nullptr;
    servizi::ApriGeneratorePronostico = nullptr;
    if (&principale() == this) RegistraPrincipale(nullptr);
}

void frmOwnMnu::creaControlli()
{
    auto* centrale = new QWidget(this);
    centrale->setObjectName(QStringLiteral("centrale"));
    centrale->setStyleSheet(QString::fromLatin1(StileFinestra));
    centrale->setFixedSize(tw(15255), tw(8175) + 16);
    setCentralWidget(centrale);

    // Image1: the program's picture.
    auto* Image1 = new QLabel(centrale);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twRect(480, 480, 4095, 1935));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("<span style='font-size:30pt; font-weight:bold; font-style:italic;'>"
                                   "Quorvantel</span><br><span style='font-size:10pt;'>5 numeri su 55</span>"));
    Image1->setStyleSheet(QStringLiteral("QLabel { color: white; border: 2px solid rgba(255,255,255,160);"
                                         " border-radius: 8px; background-color: rgb(150, 128, 50); }"));

    lblVersion = new QLabel(centrale);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twRect(4680, 1560, 2400, 300));

    // Frame3: the number grid.
    auto* Frame3 = new QFrame(centrale);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(twRect(480, 2640, 6885, 3855));

    auto* Label1 = new QLabel(QStringLiteral("Pronostico"), Frame3);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f1 = Label1->font();
    f1.setPointSize(12);
    f1.setBold(true);
    f1.setItalic(true);
    Label1->setFont(f1);
    Label1->setGeometry(twRect(120, 120, 2400, 420));

    auto* Label2 = new QLabel(QStringLiteral("Numeri scelti"), Frame3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twRect(3720, 180, 2200, 300));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblNumeri = new QLabel(QStringLiteral("0"), Frame3);
    lblNumeri->setObjectName(QStringLiteral("lblNumeri"));
    lblNumeri->setGeometry(twRect(6000, 135, 615, 330));
    lblNumeri->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // txtNoFocus takes the focus after each box click; the boxes cover it.
    txtNoFocus = new QLineEdit(Frame3);
    txtNoFocus->setObjectName(QStringLiteral("txtNoFocus"));
    txtNoFocus->setGeometry(twRect(360, 3240, 372, 372));
    txtNoFocus->setReadOnly(true);
    // Only the program gives it the focus: Tab passes it by (the boxes hide it).
    txtNoFocus->setFocusPolicy(Qt::NoFocus);

    QFont fc = font();
    fc.setPointSize(12);
    fc.setBold(true);
    for (int i = 0; i < 55; ++i) {
        auto* c = new CasellaNumero(QString::number(i + 1), Frame3);
        c->setObjectName(QStringLiteral("chkPron_%1").arg(i));
        c->setCheckable(true);
        c->setFont(fc);
        // Reached with Tab, Space ticks or unticks it as a click; a click gives no focus.
        c->setFocusPolicy(Qt::TabFocus);
        // 600 twips apart; each box one pixel inside its cell so neighbours do not touch.
        c->setGeometry(tw(600 * (i % 11)) + 1, tw(600 + 600 * (i / 11)) + 1, tw(600) - 2, tw(600) - 2);
        c->setStyleSheet(testoStileCasella(false));
        chkPron[static_cast<size_t>(i)] = c;
        connect(c, &QAbstractButton::toggled, this, [this, i](bool) { AggiornaPronostico(i); });
    }
    txtNoFocus->lower();

    // Frame1 "Gestione sistema": buttons 1..6.
    auto* Frame1 = new QGroupBox(QStringLiteral("Gestione sistema"), centrale);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(7560, 600, 2175, 7095));
    struct Bottone {
        const char* nome;
        const char* testo;
        const char* suggerimento;
    };
    static const Bottone bottoni[8] = {
        {"axButton1", "SVILUPPO", "Avvia lo sviluppo del sistema"},
        {"axButton2", "CONDIZIONI", "Apre la finestra delle condizioni"},
        {"axButton3", "RIDUZIONE", "Riduce le colonne condizionate"},
        {"axButton4", "VISUALIZZA", "Visualizza le colonne del sistema"},
        {"axButton5", "STAMPA", "Stampa le colonne su tabulato/schedine"},
        {"axButton6", "SPOGLIO", "Apre la finestra di spoglio"},
        {"axButton7", "Aggiungi colonna", "Aggiunge una colonna a quelle del sistema"},
        {"axButton8", "Elimina colonne", "Elimina le colonne selezionate in lista"},
    };
    for (int k = 1; k <= 6; ++k) {
        const auto& b = bottoni[k - 1];
        axButton[static_cast<size_t>(k)] =
            bottonePiatto(Frame1, b.nome, b.testo, b.suggerimento, twRect(240, 720 + 1080 * (k - 1), 1695, 615));
    }

    // Frame2 "Visualizzazione colonne": the column list.
    auto* Frame2 = new QGroupBox(QStringLiteral("Visualizzazione colonne"), centrale);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twRect(10080, 600, 4815, 7095));

    auto* Label3 = new QLabel(QStringLiteral("Numero Colonne:"), Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twRect(150, 330, 1950, 270));

    ListaCol = new QLabel(QStringLiteral("0"), Frame2);
    ListaCol->setObjectName(QStringLiteral("ListaCol"));
    ListaCol->setGeometry(twRect(2160, 330, 1500, 270));
    ListaCol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    modelloColonne = new ModelloColonne(this);
    MSFlexGrid1 = new QTableView(Frame2);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setModel(modelloColonne);
    MSFlexGrid1->setGeometry(twRect(120, 690, 4575, 6255));
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(20);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont fg(QStringLiteral("Courier New"));
    fg.setStyleHint(QFont::Monospace);
    fg.setPointSizeF(11.25);
    MSFlexGrid1->setFont(fg);

    axButton[7] = bottonePiatto(centrale, bottoni[6].nome, bottoni[6].testo, bottoni[6].suggerimento,
                                twRect(10080, 7800, 1575, 375));
    axButton[8] = bottonePiatto(centrale, bottoni[7].nome, bottoni[7].testo, bottoni[7].suggerimento,
                                twRect(13320, 7800, 1575, 375));
    // The two buttons under the list keep their caption clear of the frame: each grows
    // to its caption when the font needs it, the first to the right, the second to the
    // left, so both stay aligned with the list's edges.
    for (int k : {7, 8}) {
        QPushButton* b = axButton[static_cast<size_t>(k)];
        b->ensurePolished();
        const int serve = b->fontMetrics().horizontalAdvance(b->text()) + 12;
        if (serve <= b->width()) continue;
        QRect r = b->geometry();
        if (k == 7) r.setWidth(serve);
        else r.setLeft(r.right() + 1 - serve);
        b->setGeometry(r);
    }

    // Tab walks the window as it reads: the grid row by row, the "Gestione sistema"
    // buttons top to bottom, then the column list and the two buttons under it.
    std::vector<QWidget*> ordine(chkPron.begin(), chkPron.end());
    for (int k = 1; k <= 6; ++k) ordine.push_back(axButton[static_cast<size_t>(k)]);
    ordine.insert(ordine.end(), {MSFlexGrid1, axButton[7], axButton[8]});
    for (size_t i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    // StatusBar1: four text panels, the fourth the widest.
    auto* StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const int larghezze[5] = {0, 3, 3, 3, 4};
    for (int p = 1; p <= 4; ++p) {
        auto* l = new QLabel(StatusBar1);
        l->setObjectName(QStringLiteral("Pannello%1").arg(p));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(120);
        l->setContentsMargins(4, 0, 4, 0);
        StatusBar1->addWidget(l, larghezze[p]);
        pannello[static_cast<size_t>(p)] = l;
    }
    setStatusBar(StatusBar1);
}

void frmOwnMnu::creaMenu()
{
    auto menu = [this](const char* nome, const char* testo) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(testo));
        m->setObjectName(QString::fromLatin1(nome));
        m->menuAction()->setObjectName(QString::fromLatin1(nome) + QStringLiteral("_menu"));
        return m;
    };
    MenuFile = menu("MenuFile", "&File");
    Calcola = menu("Calcola", "&Calcola");
    Condizioni = menu("Condizioni", "&Condizioni");
    Riduzione = menu("Riduzione", "&Riduzione");
    Visualizza = menu("Visualizza", "&Visualizza");
    Archivio = menu("Archivio", "&Archivio");
    Aiuto = menu("Aiuto", "&?");

    // Every item, the toolbar and the command buttons come from the command table.
    comandi = new ComandiPrincipale(*this);
}

void frmOwnMnu::Carica()
{
    // The owner-drawn layer's pieces; the layer stays off.
    paintEffects = std::make_unique<PaintEffects>();
    Didascalie = DidascalieMenu();
    AssegnaIdentificativiMenu(*menuBar());

    impostaColonneLista();

    scriviPannello(1, QStringLiteral("colonne Integrali:  0"));
    scriviPannello(2, QStringLiteral("Condizionate:  0"));
    scriviPannello(3, QStringLiteral("Ridotte:  0"));
    scriviPannello(4, QStringLiteral("Costo Sistema (€):  0"));

    // The empty system.
    sistema.ColonneRidotte.svuota();
    sistema.ColonneCondizionate.svuota();
    sistema.ColonnaCorrente.fill(0);
    sistema.ColonneAccorpate.svuota();
    sistema.NumeriPronostico.ridimensiona(0);
    sistema.CondizioneAttiva.fill(false);
    sistema.CondNumeriFissi.ridimensiona(0);

    ResettaQuote();

    sistema.TipoRiduzione = "Nessuna";
    sistema.SistemaSalvato = true;
    comandi->abilitaSalva(false);

    lblVersion->setText(VersioneApplicazione());
    ScriviNoteAggiornamento();
    impostaTitolo(QStringLiteral("Quorvantel - sistema senza nome"));
}

void frmOwnMnu::Timer1_Timer()
{
    // A long job lets events run, and a modal window runs its own loop: an accepted
    // update's exit road would close windows under them. The check waits for the
    // next tick.
    if (Form2Visibile() || QApplication::activeModalWidget()) return;
    // Stopped first: the check's own event loops must not tick it again.
    Timer1->stop();
    ControllaAggiornamenti();
}

void frmOwnMnu::PreparaMenu()
{
    if (stileMenu_) return;
    if (!paintEffects) paintEffects = std::make_unique<PaintEffects>();
    stileMenu_ = std::make_unique<StileMenuDisegnato>(Didascalie, *paintEffects);
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) {
        // A menu without a style of its own follows the application's: nothing to keep.
        QStyle* precedente = m->style() == QApplication::style() ? nullptr : m->style();
        stiliPrecedenti_.emplace_back(m, precedente);
        m->setStyle(stileMenu_.get());
    }
}

void frmOwnMnu::ScaricaMenuDisegnato()
{
    for (auto& [menu, stile] : stiliPrecedenti_)
        if (menu) menu->setStyle(stile.data());
    stiliPrecedenti_.clear();
    stileMenu_.reset();
    paintEffects.reset();
}

void frmOwnMnu::impostaColonneLista()
{
    // Column 0 1600 twips. Column 1 would be 2800, which with the vertical scroll bar
    // is a few pixels more than the list holds: it takes what is left instead (its
    // fifteen characters need far less), so the list never scrolls sideways and a
    // click on a row does not shift the columns.
    MSFlexGrid1->setColumnWidth(0, tw(1600));
}

void frmOwnMnu::coloraCasella(int casella)
{
    CasellaNumero* c = chkPron[static_cast<size_t>(casella)];
    c->setStyleSheet(testoStileCasella(c->isChecked()));
}

// --- ServiziPrincipale ---------------------------------------------------------------

QString frmOwnMnu::testoPannello(int p) const
{
    if (p < 1 || p > 4) return {};
    return pannello[static_cast<size_t>(p)]->text();
}

void frmOwnMnu::scriviPannello(int p, const QString& testo)
{
    if (p < 1 || p > 4) return;
    pannello[static_cast<size_t>(p)]->setText(testo);
}

QString frmOwnMnu::testoNumeri() const
{
    return lblNumeri->text();
}

void frmOwnMnu::svuotaListaColonne()
{
    modelloColonne->svuota();
    ListaCol->setText(QStringLiteral("0"));
}

bool frmOwnMnu::numeroSelezionato(int numero) const
{
    if (numero < 1 || numero > 55) return false;
    return chkPron[static_cast<size_t>(numero - 1)]->isChecked();
}

void frmOwnMnu::selezionaNumero(int numero, bool giu)
{
    if (numero < 1 || numero > 55) return;
    chkPron[static_cast<size_t>(numero - 1)]->setChecked(giu);
}

QString frmOwnMnu::titolo() const
{
    return windowTitle();
}

void frmOwnMnu::impostaTitolo(const QString& testo)
{
    setWindowTitle(testo);
}

void frmOwnMnu::cursoreAttesa(bool attesa)
{
    if (attesa)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmOwnMnu::abilitaMenu(bool abilitati)
{
    for (QMenu* m : {MenuFile, Calcola, Condizioni, Riduzione, Visualizza, Archivio, Aiuto})
        m->menuAction()->setEnabled(abilitati);
}

// --- the forecast ------------------------------------------------------------------------

void frmOwnMnu::AggiornaPronostico(int casella)
{
    // 1. The editor's boxes of the active kinds 1..14 are cleared; kind 15 is not looked at.
    std::vector<int> attive;
    for (int k = 1; k <= 14; ++k)
        if (sistema.CondizioneAttiva[static_cast<size_t>(k)]) attive.push_back(k);
    if (!attive.empty()) {
        Form3* f3 = &Forms::get<Form3>();
        for (int k : attive) f3->chkAttivo[static_cast<size_t>(k - 1)]->setChecked(false);
        // 2. The conditions no longer match the forecast: all sixteen flags go.
        ui::msgBox(QStringLiteral("Ci sono delle condizioni attive, modificando il pronostico tali condizioni "
                                  "verranno disattivate."),
                   ui::Pulsanti::Ok, ui::Icona::Informazione, QStringLiteral("Attenzione"));
        sistema.CondizioneAttiva.fill(false);
        servizi::chiama(servizi::AggiornaMenuCondizioni);
    }

    // 3. Colour of the box that changed.
    coloraCasella(casella);

    // 4. The forecast: the numbers of the boxes that are down, ascending.
    int n = 0;
    for (auto* c : chkPron) n += c->isChecked() ? 1 : 0;
    sistema.NumeriPronostico.ridimensiona(n);
    int j = 0;
    for (int i = 0; i < 55; ++i)
        if (chkPron[static_cast<size_t>(i)]->isChecked()) sistema.NumeriPronostico(++j) = static_cast<int16_t>(i + 1);

    // 5.-7.
    sistema.SistemaSalvato = false;
    lblNumeri->setText(QString::number(n));
    const int64_t integrali = CalcolaColonneIntegrali(sistema);
    scriviPannello(1, QStringLiteral("colonne Integrali:  ") + QString::fromStdString(formatta(integrali, "##,##0")));

    // 8. The focus goes to txtNoFocus; a box the user reached with the keyboard keeps
    //    it, so that Tab and Space go on from there.
    if (!chkPron[static_cast<size_t>(casella)]->hasFocus()) txtNoFocus->setFocus();

    // 9. The editor's sum bounds and fixed-number candidates follow the forecast.
    ImpostaCondizioniPronostico();
}

// --- exit ------------------------------------------------------------------------------------

bool frmOwnMnu::passiUscita()
{
    // 1. The save question, only for a system with unsaved changes. After "Sì" a
    //    cancelled dialog or a failed write stops the exit: the user asked to save,
    //    and ending now would lose the system. Esc answers neither and stops it too.
    if (!sistema.SistemaSalvato) {
        const ui::Risposta r = ui::msgBox(QStringLiteral("Vuoi salvare il sistema in memoria?"),
                                          ui::Pulsanti::SiNoEscAnnulla, ui::Icona::Domanda,
                                          QStringLiteral("Attenzione"), 1);
        if (r == ui::Risposta::Annulla) return false;
        if (r == ui::Risposta::Si) {
            bool salvato = false;
            try {
                salvato = SalvaConNome && SalvaConNome();
            } catch (...) {
                salvato = false;
            }
            if (!salvato) return false;
        }
    }
    // 2. The temporary print pages.
    EliminaPagineAnteprima(cartellaApplicazione());
    // 3. The clean-up.
    ChiudiApplicazione();
    return true;
}

bool frmOwnMnu::Esci_Click()
{
    if (!passiUscita()) return false;
    // A close by the program: the close handling asks nothing and ends.
    close();
    return true;
}

void frmOwnMnu::closeEvent(QCloseEvent* e)
{
    if (e->spontaneous()) {
        // The user's close box. A running job lets events run at its progress points:
        // closing now would unload Form2 and close the archive under it. The user
        // stops the job first.
        if (Form2Visibile()) {
            e->ignore();
            return;
        }
        // A save the user asked for that did not happen keeps the program open.
        if (!passiUscita()) {
            e->ignore();
            return;
        }
    }
    e->accept();
    termina();
}

void frmOwnMnu::termina()
{
    if (terminata_) return;
    terminata_ = true;
    FineApplicazione(0);
}

void frmOwnMnu::abilitaSalva(bool abilitato)
{
    AbilitaSalva(abilitato);
}
