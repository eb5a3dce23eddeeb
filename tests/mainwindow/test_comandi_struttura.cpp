// The command surface as the user sees it: the seven menus with their items,
// separators and cascades in order, the toolbar's keys, tooltips, icons and
// separators, the eight buttons; which entries wait for a window not built yet; the
// inert rule while the progress window is visible.
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "common/form2.h"
#include "common/form5.h"
#include "conditions/form3.h"
#include "mainwindow/form11.h"
#include "mainwindow/form24.h"
#include "mainwindow/modello_colonne.h"
#include "supporto_comandi.h"

namespace {

using Struttura = ComandiTest;

// A menu as "name|caption" lines; a separator is "name|-", a cascade "name|caption>".
QStringList righe(QMenu* m)
{
    QStringList r;
    for (QAction* a : m->actions()) {
        if (a->isSeparator())
            r << a->objectName() + QStringLiteral("|-");
        else if (a->menu())
            r << a->menu()->objectName() + QStringLiteral("|") + a->text() + QStringLiteral(">");
        else
            r << a->objectName() + QStringLiteral("|") + a->text();
    }
    return r;
}

}  // namespace

TEST_F(Struttura, MenuInOrdine)
{
    QStringList alto;
    for (QAction* a : w->menuBar()->actions()) alto << a->menu()->objectName() + "|" + a->text();
    EXPECT_EQ(alto, (QStringList{"MenuFile|&File", "Calcola|&Calcola", "Condizioni|&Condizioni", "Riduzione|&Riduzione",
                                 "Visualizza|&Visualizza", "Archivio|&Archivio", "Aiuto|&?"}));

    auto menu = [this](const char* n) { return righe(w->findChild<QMenu*>(n)); };
    EXPECT_EQ(menu("MenuFile"),
              (QStringList{"Nuovo|&Nuovo sistema", "Apri|&Apri sistema", "barra1|-", "Salva|&Salva",
                           "SalvaConNome|Salva &con nome...", "EsportaComeMatrice|Esporta come &matrice", "barra2|-",
                           "StampaTabulato|Stampa su &Tabulato", "StampaSchedine|Stampa su Sc&hedine", "barra3|-",
                           "Esci|&Esci"}));
    EXPECT_EQ(menu("Calcola"),
              (QStringList{"Sviluppo|&Sviluppo sistema condizionato", "barra4|-", "Accorpa|Accorpa",
                           "Disaccorpa|Disaccorpa", "barra5|-", "PercentualiVincita|Percentuali di vincita",
                           "barra7|-", "DividiQuote|Divisione in quote"}));
    EXPECT_EQ(menu("Condizioni"),
              (QStringList{"ApriCondizioni|&Visualizza", "barra15|-", "MnuNumeriFissi|Numeri Fissi",
                           "MnuConsecutivita|Consecutività", "MnuInterruzioni|Interruzioni",
                           "MnuColonneFiltro|Colonne Filtro", "MnuSezioni|Sezioni", "MnuSomma|Somma",
                           "MnuPariDispari|Pari e Dispari", "MnuDistanza|Distanza", "MnuGruppi|Gruppi",
                           "MnuInterruzioniPD|InterruzioniPD", "MnuPosizioneNumeri|PosizioniNumeri",
                           "MnuSequelePD|SequelePD", "MnuPuntiSuSestine|Punti su Sestine", "MnuRecupero|Recupero"}));
    EXPECT_EQ(menu("Riduzione"),
              (QStringList{"Garanzia4|N-1 (4 Punti)>", "Garanzia3|N-2 (3 Punti)>", "Garanzia2|N-3 (2 Punti)>",
                           "barra6|-", "Garantisci5|4 Punti al 100%", "Garantisci4|3 Punti al 100%",
                           "Garantisci3|2 Punti al 100%", "barra14|-", "RiduzioneOrtogonale|Riduzione ortogonale",
                           "barra16|-", "SviluppoRidotto|Sviluppo ridotto", "barra17|-",
                           "ApplicaMatriceRiduzione|Applica matrice di riduzione"}));
    for (const auto& [cascata, g] : {std::pair{"Garanzia4", 5}, std::pair{"Garanzia3", 4}, std::pair{"Garanzia2", 3}}) {
        const QString n = QString::number(g);
        EXPECT_EQ(menu(cascata), (QStringList{"Garanzia" + n + "al100|Garanzia di vincita al &100%",
                                              "Garanzia" + n + "al90|Garanzia di vincita al &90%",
                                              "Garanzia" + n + "al60|Garanzia di vincita al &60-90%"}))
            << cascata;
    }
    EXPECT_EQ(menu("Visualizza"), (QStringList{"Informazioni|Informazioni sistema", "barra8|-",
                                               "VisualizzaColonne|Visualizza colonne", "barra9|-",
                                               "Spoglio|Spoglio vincite"}));
    EXPECT_EQ(menu("Archivio"), (QStringList{"ColonneVincenti|Estrazioni", "StatisticheCondizioni|Elabora condizioni",
                                             "GeneraPronostico|Crea pronostico", "barra10|-",
                                             "Vincite|Statistiche Vincite", "AggiornaArchivio|Aggiorna archivio"}));
    EXPECT_EQ(menu("Aiuto"), (QStringList{"InformazioniProgramma|Informazioni sul programma"}));

    // No item has a keyboard shortcut; only the condition items carry a check mark.
    for (QAction* a : w->menuBar()->findChildren<QAction*>()) {
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }
    for (QMenu* m : w->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            EXPECT_EQ(a->isCheckable(), a->objectName().startsWith("Mnu")) << a->objectName().toStdString();
}

TEST_F(Struttura, ToolbarConChiaviSuggerimentiESeparatori)
{
    QToolBar* t = w->findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(t, nullptr);
    const QList<QAction*> azioni = t->actions();
    ASSERT_EQ(azioni.size(), 20);
    const std::vector<std::pair<QString, QString>> attese = {
        {"nuovo", "Crea un nuovo sistema"},
        {"apri", "Apre un sistema"},
        {"salva", "Salva il sistema"},
        {"stampa", "Stampa il sistema"},
        {"", ""},
        {"calcola", "Calcola il sistema"},
        {"accorpa", "Accorpa il sistema"},
        {"disaccorpa", "Disaccorpa il sistema"},
        {"n-1", "Riduci N-1"},
        {"n-2", "Riduci N-2"},
        {"n-3", "Riduci N-3"},
        {"percentuali", "Calcola prospetto vincite"},
        {"", ""},
        {"visualizza", "Visualizza le colonne del sistema"},
        {"quote", "Dividi in quote il sistema"},
        {"spoglio", "Effettua lo spoglio delle colonne vincenti"},
        {"archivio", "Apre l'archivio delle sestine vincenti"},
        {"", ""},
        {"help", "Visualizza l'help del programma"},
        {"esci", "Esce dal programma"},
    };
    for (int i = 0; i < 20; ++i) {
        QAction* a = azioni[i];
        const int posizione = i + 1;
        if (attese[static_cast<size_t>(i)].first.isEmpty()) {
            EXPECT_TRUE(a->isSeparator()) << "position " << posizione;
            continue;
        }
        EXPECT_FALSE(a->isSeparator()) << "position " << posizione;
        EXPECT_EQ(a->data().toString(), attese[static_cast<size_t>(i)].first) << "position " << posizione;
        EXPECT_EQ(a->toolTip(), attese[static_cast<size_t>(i)].second) << "position " << posizione;
        // An image and no caption.
        EXPECT_FALSE(a->icon().isNull()) << "position " << posizione;
        EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << "position " << posizione;
        EXPECT_TRUE(a->text().isEmpty()) << "position " << posizione;
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
}

TEST_F(Struttura, BottoniConLeLoroDidascalie)
{
    const std::vector<std::pair<QString, QString>> attesi = {
        {"SVILUPPO", "Avvia lo sviluppo del sistema"},
        {"CONDIZIONI", "Apre la finestra delle condizioni"},
        {"RIDUZIONE", "Riduce le colonne condizionate"},
        {"VISUALIZZA", "Visualizza le colonne del sistema"},
        {"STAMPA", "Stampa le colonne su tabulato/schedine"},
        {"SPOGLIO", "Apre la finestra di spoglio"},
        {"Aggiungi colonna", "Aggiunge una colonna a quelle del sistema"},
        {"Elimina colonne", "Elimina le colonne selezionate in lista"},
    };
    for (int i = 1; i <= 8; ++i) {
        auto* b = w->findChild<QPushButton*>(QStringLiteral("axButton%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->text(), attesi[static_cast<size_t>(i - 1)].first);
        EXPECT_EQ(b->toolTip(), attesi[static_cast<size_t>(i - 1)].second);
    }
}

// Entries whose window or routine another subsystem has not built yet are disabled,
// every other entry is enabled; the ones built here are enabled whatever else lands.
TEST_F(Struttura, VociInAttesaDisabilitateLeAltreAbilitate)
{
    int inAttesa = 0;
    for (const VoceComando& c : TabellaComandi()) {
        const bool attesa = comandoInAttesa(c.id);
        inAttesa += attesa ? 1 : 0;
        if (attesa) {
            // Listed with the owner that builds the target.
            EXPECT_STRNE(voceDestinazione(c.destinazione).proprietario, "") << c.nome;
        }
        if (QAction* a = w->comandi->azioneMenu(c.id)) {
            // Salva follows the saved state too: disabled after the load.
            const bool atteso = !attesa && c.id != Comando::Salva;
            EXPECT_EQ(a->isEnabled(), atteso) << c.nome;
        }
    }
    // Every window the commands open is built: none waits for its opener any more.
    EXPECT_EQ(inAttesa, 0);
    for (const VoceToolbar& t : TabellaToolbar()) {
        if (!*t.chiave) continue;
        QAction* a = w->comandi->azioneToolbar(QString::fromLatin1(t.chiave));
        ASSERT_NE(a, nullptr) << t.chiave;
        EXPECT_EQ(a->isEnabled(), !comandoInAttesa(t.comando) && t.comando != Comando::Salva) << t.chiave;
    }
    for (const VoceBottone& b : TabellaBottoni())
        EXPECT_EQ(w->axButton[static_cast<size_t>(b.indice)]->isEnabled(), !comandoInAttesa(b.comando)) << b.indice;

    for (const char* n : {"Esci", "Sviluppo", "Accorpa", "Disaccorpa", "ApriCondizioni", "MnuNumeriFissi", "MnuRecupero",
                          "MnuPuntiSuSestine", "Informazioni", "InformazioniProgramma"})
        EXPECT_TRUE(voce(n)->isEnabled()) << n;
    for (const char* k : {"calcola", "accorpa", "disaccorpa", "n-1", "n-2", "n-3", "help", "esci"})
        EXPECT_TRUE(w->comandi->azioneToolbar(QString::fromLatin1(k))->isEnabled()) << k;
    EXPECT_TRUE(w->axButton[1]->isEnabled());
    EXPECT_TRUE(w->axButton[2]->isEnabled());
}

TEST_F(Struttura, SalvaDelMenuEDellaToolbarInsieme)
{
    ComandiPrincipale& c = *w->comandi;
    QAction* menu = voce("Salva");
    QAction* tasto = c.azioneToolbar("salva");
    c.abilitaSalva(true);
    EXPECT_TRUE(c.salvaAbilitato());
    // A target not built keeps both disabled all the same.
    EXPECT_EQ(menu->isEnabled(), !comandoInAttesa(Comando::Salva));
    EXPECT_EQ(tasto->isEnabled(), menu->isEnabled());
    c.abilitaSalva(false);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(tasto->isEnabled());
    // A refresh of the entries keeps the saved state.
    c.aggiornaDisponibilita();
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(tasto->isEnabled());
}

TEST_F(Struttura, UnTargetRegistratoAccendeLeSueVoci)
{
    // "Elabora condizioni" reaches the archive parameters window through a hook.
    auto originale = servizi::ApriParametriArchivio;
    servizi::ApriParametriArchivio = nullptr;
    w->comandi->aggiornaDisponibilita();
    EXPECT_FALSE(voce("StatisticheCondizioni")->isEnabled());
    servizi::ApriParametriArchivio = [] {};
    // Registered after the window was built: the menu shows it at its next opening.
    Q_EMIT w->findChild<QMenu*>("Archivio")->aboutToShow();
    EXPECT_TRUE(voce("StatisticheCondizioni")->isEnabled());
    servizi::ApriParametriArchivio = originale;
}

// While the progress window is visible the eight buttons and every toolbar key do
// nothing at all: no message, no window, no change, also with a system that each of
// them would otherwise act on.
TEST_F(Struttura, InertiConForm2Visibile)
{
    scegli(1, 10);
    sviluppa();
    w->scriviPannello(3, "Ridotte:  0");
    // A current file, so that "salva" would write it.
    const QString file = cartella() + QStringLiteral("/inerte.qvt");
    w->CommonDialog1_FileName = file;
    w->comandi->abilitaSalva(true);
    Form2& f2 = Forms::get<Form2>();
    f2.show();
    const Istantanea prima = istantanea();

    // No script: any message box or modal window fails the test.
    for (int i = 1; i <= 8; ++i) {
        w->comandi->axButton_Click(i);
        QTest::mouseClick(w->axButton[static_cast<size_t>(i)], Qt::LeftButton);
    }
    for (const VoceToolbar& t : TabellaToolbar()) {
        if (!*t.chiave) continue;
        w->comandi->Toolbar1_ButtonClick(QString::fromLatin1(t.chiave));
        if (QAction* a = w->comandi->azioneToolbar(QString::fromLatin1(t.chiave))) a->trigger();
    }
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(fine.empty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(w->modelloColonne->rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema senza nome");
    EXPECT_FALSE(Forms::loaded<Form5>());
    EXPECT_FALSE(Forms::loaded<Form11>());
    EXPECT_FALSE(Forms::loaded<Form24>());
    EXPECT_TRUE(f2.isVisible());
    Forms::unload<Form2>();
}

TEST_F(Struttura, ChiaveSconosciutaNonFaNulla)
{
    scegli(1, 10);
    sviluppa();
    const Istantanea prima = istantanea();
    for (const char* k : {"", "N-1", "Esci", "salva ", "xyz"}) w->comandi->Toolbar1_ButtonClick(QString::fromLatin1(k));
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(fine.empty());
}

// The menu item, its button and its toolbar key run the same handler and guard.
TEST_F(Struttura, MenuBottoneETastoStessoGestore)
{
    auto conta = [this](auto&& azione) {
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        azione();
        return copione.messaggi();
    };
    // No forecast: CONDIZIONI refuses from the button and the menu alike.
    const QStringList a = conta([this] { QTest::mouseClick(w->axButton[2], Qt::LeftButton); });
    const QStringList b = conta([this] { voce("ApriCondizioni")->trigger(); });
    EXPECT_EQ(a, QStringList{"Impostare un pronostico."});
    EXPECT_EQ(b, a);
    // No conditioned columns: "n-1" from the toolbar refuses as its guard says.
    EXPECT_EQ(conta([this] { w->comandi->azioneToolbar("n-1")->trigger(); }),
              QStringList{"Nessuna colonna condizionata in memoria."});
    // "calcola" is SVILUPPO: without a forecast its own guard.
    EXPECT_EQ(conta([this] { tasto("calcola"); }), QStringList{"Impostare un pronostico"});
    EXPECT_EQ(conta([this] { QTest::mouseClick(w->axButton[1], Qt::LeftButton); }), QStringList{"Impostare un pronostico"});
    EXPECT_EQ(conta([this] { voce("Sviluppo")->trigger(); }), QStringList{"Impostare un pronostico"});
}

TEST_F(Struttura, EsciDallaToolbar)
{
    tasto("esci");
    EXPECT_EQ(fine, std::vector<int>{0});
}
