// The entries of the command table that reach the file commands, the column list, the
// deletion and the add-column window: every menu item, toolbar key and button runs
// its command, and only once; Salva and the toolbar's "salva" follow the commands
// together.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>

#include "mainwindow/comandi.h"
#include "mainwindow/form7.h"
#include "supporto_comandi_file.h"

namespace {

// How an entry is reached: a menu item (objectName), a toolbar key or a button.
struct Voce {
    enum class Tipo { Menu, Toolbar, Bottone };
    Tipo tipo;
    const char* nome;  // item or key
    int bottone = 0;
};

// What each command does once, and shows once.
enum class Atteso { Nuovo, Apri, Salva, SalvaConNome, Esporta, Visualizza, Aggiungi, Elimina };

struct Caso {
    const char* nome;
    Voce voce;
    Atteso atteso;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

using StatoSalva = FinestraConSistema;

class VociFile : public FinestraConSistema, public ::testing::WithParamInterface<Caso> {
protected:
    // Clicks the entry as the user would: the menu item's or the toolbar button's
    // action, or the push button.
    void premi(const Voce& v)
    {
        switch (v.tipo) {
        case Voce::Tipo::Menu: {
            QAction* a = w->findChild<QAction*>(QString::fromLatin1(v.nome));
            ASSERT_NE(a, nullptr) << v.nome;
            ASSERT_TRUE(a->isEnabled()) << v.nome;
            a->trigger();
            break;
        }
        case Voce::Tipo::Toolbar: {
            QAction* a = w->comandi->azioneToolbar(QString::fromLatin1(v.nome));
            ASSERT_NE(a, nullptr) << v.nome;
            ASSERT_TRUE(a->isEnabled()) << v.nome;
            a->trigger();
            break;
        }
        case Voce::Tipo::Bottone:
            ASSERT_TRUE(w->axButton[static_cast<size_t>(v.bottone)]->isEnabled()) << v.bottone;
            QTest::mouseClick(w->axButton[static_cast<size_t>(v.bottone)], Qt::LeftButton);
            break;
        }
    }
};

}  // namespace

// Each command is arranged so that a second run would show a box the script does not
// answer, or would be counted: a double run fails the test.
TEST_P(VociFile, EseguonoIlLoroComandoUnaVolta)
{
    const Caso& k = GetParam();
    QSignalSpy azzeramenti(w->modelloColonne, &QAbstractItemModel::modelReset);
    ui::Copione c;
    int esportazioni = 0;
    int aperture = 0;
    switch (k.atteso) {
    case Atteso::Nuovo:
        spunta({3, 7});  // an unsaved change: New asks first
        azzeramenti.clear();
        c.rispondi(ui::Risposta::No);
        break;
    case Atteso::Apri:
        spunta({3});
        c.rispondi(ui::Risposta::No).annullaFile();  // still unsaved: a second run would ask again
        break;
    case Atteso::Salva:
        AbilitaSalva(true);
        w->CommonDialog1_FileName = percorso("manca/s.qvt");  // every run reports its failure
        c.rispondi(ui::Risposta::Ok);
        break;
    case Atteso::SalvaConNome:
        c.annullaFile();
        break;
    case Atteso::Esporta:
        EsportaMatrice = [&](const QString&) { ++esportazioni; };
        w->comandi->aggiornaDisponibilita();  // the export's writer is there now
        ridotte({{{1, 2, 3, 4, 5}}});
        c.scegliFile(percorso("m.qvm"));
        break;
    case Atteso::Visualizza:
        condizionate(4);
        break;
    case Atteso::Aggiungi:
        condizionate(4);
        c.modale([&aperture](QWidget& f) {
            ++aperture;
            auto& f7 = static_cast<Form7&>(f);
            for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[i], QString::number(10 * i + 5));
            QTest::mouseClick(f7.axButton1, Qt::LeftButton);
        });
        break;
    case Atteso::Elimina:
        condizionate(4);
        c.rispondi(ui::Risposta::No);
        break;
    }
    premi(k.voce);

    const auto& m = c.mostrati();
    switch (k.atteso) {
    case Atteso::Nuovo:
        EXPECT_EQ(c.messaggi(), QStringList{"Vuoi salvare il sistema in memoria?"});
        EXPECT_EQ(azzeramenti.count(), 1);  // the list emptied once
        EXPECT_FALSE(w->numeroSelezionato(3));
        EXPECT_EQ(w->titolo(), "Quorvantel - sistema senza nome");
        break;
    case Atteso::Apri:
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].testo, "Vuoi salvare il sistema ?");
        EXPECT_EQ(m[1].tipo, ui::Mostrato::Tipo::ApriFile);
        EXPECT_EQ(m[1].filtro, "Quorvantel files (*.qvt)");
        break;
    case Atteso::Salva:
        ASSERT_EQ(m.size(), 1u);
        EXPECT_TRUE(m[0].testo.startsWith(QString::fromUtf8("Si è verificato l'errore seguente: ")));
        break;
    case Atteso::SalvaConNome:
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].tipo, ui::Mostrato::Tipo::SalvaFile);
        EXPECT_EQ(m[0].filtro, "Quorvantel files (*.qvt)");
        break;
    case Atteso::Esporta:
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].filtro, "Matrice Quorvantel (*.qvm)");
        EXPECT_EQ(esportazioni, 1);
        break;
    case Atteso::Visualizza:
        EXPECT_TRUE(m.empty());
        EXPECT_EQ(azzeramenti.count(), 2);  // emptied, then filled: one listing
        EXPECT_EQ(modello().rowCount(), 4);
        EXPECT_EQ(w->ListaCol->text(), "4");
        break;
    case Atteso::Aggiungi:
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].testo, "Form7");
        EXPECT_EQ(aperture, 1);
        EXPECT_EQ(sistema.NumCondizionate, 5);
        EXPECT_EQ(colonna(sistema.ColonneCondizionate, 5), (std::vector<int16_t>{5, 15, 25, 35, 45}));
        break;
    case Atteso::Elimina:
        EXPECT_EQ(c.messaggi(), QStringList{"Si vogliono eliminare le colonne condizionate dalla memoria?"});
        EXPECT_EQ(sistema.NumCondizionate, 4);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, VociFile,
    ::testing::Values(Caso{"MenuNuovo", {Voce::Tipo::Menu, "Nuovo"}, Atteso::Nuovo},
                      Caso{"TastoNuovo", {Voce::Tipo::Toolbar, "nuovo"}, Atteso::Nuovo},
                      Caso{"MenuApri", {Voce::Tipo::Menu, "Apri"}, Atteso::Apri},
                      Caso{"TastoApri", {Voce::Tipo::Toolbar, "apri"}, Atteso::Apri},
                      Caso{"MenuSalva", {Voce::Tipo::Menu, "Salva"}, Atteso::Salva},
                      Caso{"TastoSalva", {Voce::Tipo::Toolbar, "salva"}, Atteso::Salva},
                      Caso{"MenuSalvaConNome", {Voce::Tipo::Menu, "SalvaConNome"}, Atteso::SalvaConNome},
                      Caso{"MenuEsporta", {Voce::Tipo::Menu, "EsportaComeMatrice"}, Atteso::Esporta},
                      Caso{"MenuVisualizzaColonne", {Voce::Tipo::Menu, "VisualizzaColonne"}, Atteso::Visualizza},
                      Caso{"TastoVisualizza", {Voce::Tipo::Toolbar, "visualizza"}, Atteso::Visualizza},
                      Caso{"BottoneVisualizza", {Voce::Tipo::Bottone, "axButton4", 4}, Atteso::Visualizza},
                      Caso{"BottoneAggiungiColonna", {Voce::Tipo::Bottone, "axButton7", 7}, Atteso::Aggiungi},
                      Caso{"BottoneEliminaColonne", {Voce::Tipo::Bottone, "axButton8", 8}, Atteso::Elimina}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Salva and the toolbar's "salva" through the commands: both in the same state at
// every step, as the state table of the commands says.
TEST_F(StatoSalva, SalvaEIlTastoSalvaSeguonoIComandiInsieme)
{
    EsportaMatrice = [](const QString&) {};
    QAction* menu = w->findChild<QAction*>(QStringLiteral("Salva"));
    QAction* tasto = w->comandi->azioneToolbar(QStringLiteral("salva"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(tasto, nullptr);
    auto stato = [&](const char* passo, bool atteso) {
        SCOPED_TRACE(passo);
        EXPECT_EQ(menu->isEnabled(), atteso);
        EXPECT_EQ(tasto->isEnabled(), atteso);
        EXPECT_EQ(SalvaAbilitato(), atteso);
        // Opening the menu refreshes its entries: the state holds.
        Q_EMIT w->MenuFile->aboutToShow();
        EXPECT_EQ(menu->isEnabled(), atteso);
        EXPECT_EQ(tasto->isEnabled(), atteso);
    };
    const QString buono = percorso("s.qvt");
    const QString guasto = percorso("guasto.qvt");
    {
        QFile f(guasto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\r\n");
    }

    stato("start-up", false);
    {
        ui::Copione c;
        c.annullaFile();
        SalvaConNome_Click();
    }
    stato("save as cancelled", false);
    spunta({1, 2, 3, 4, 5});
    {
        ui::Copione c;
        c.scegliFile(buono);
        SalvaConNome_Click();
    }
    stato("save as", true);
    {
        ui::Copione c;
        Nuovo_Click();
    }
    stato("new", false);
    ridotte({{{1, 2, 3, 4, 5}}});
    {
        ui::Copione c;
        c.scegliFile(percorso("m.qvm"));
        EsportaComeMatrice_Click();
    }
    stato("export", true);
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::No);
        Nuovo_Click();
    }
    stato("new after export", false);
    {
        ui::Copione c;
        c.scegliFile(guasto).rispondi(ui::Risposta::Ok);
        ApriSistema();
    }
    stato("open refused", false);
    {
        ui::Copione c;
        c.scegliFile(buono);
        ApriSistema();
    }
    stato("open", true);
    Salva_Click();
    stato("save", true);
    {
        ui::Copione c;
        Nuovo_Click();
    }
    stato("new after open", false);
    {
        ui::Copione c;
        c.scegliFile(percorso("manca/s.qvt")).rispondi(ui::Risposta::Ok);
        SalvaConNome_Click();
    }
    stato("save as failed", true);
}
