// What the editing commands do to a saved system: every change clears the saved flag
// (so the exit asks), every refused or cancelled road leaves it; a guarantee the
// edited columns no longer give is no longer claimed; panel 4 prices the system as
// it stands after a column is added.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "common/form5.h"
#include "engine/riduzione.h"
#include "engine/verifica.h"
#include "mainwindow/form7.h"
#include "supporto_comandi_file.h"

namespace {

class Modifiche : public FinestraConSistema {
public:
    // Public: the rows of the table below drive the window through them.
    void clic(int r) { clicRighe(r); }
    QAction* voce(const char* nome) { return w->findChild<QAction*>(QString::fromLatin1(nome)); }

    // "Aggiungi colonna": types the five numbers into the chosen set and presses OK, or
    // presses "Annulla" when `annulla`.
    void aggiungi(const std::array<const char*, 5>& testi, bool ridotte, bool annulla = false)
    {
        ui::Copione c;
        c.modale([=](QWidget& f) {
            auto& f7 = static_cast<Form7&>(f);
            for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[i], QString::fromLatin1(testi[i]));
            if (ridotte) f7.Option2->setChecked(true);
            QTest::mouseClick(annulla ? f7.axButton2 : f7.axButton1, Qt::LeftButton);
            // A refused column keeps the window open: the user gives up.
            if (f7.isVisible()) QTest::mouseClick(f7.axButton2, Qt::LeftButton);
        });
        bool rifiutata = false;
        for (const char* t : testi) rifiutata = rifiutata || QString::fromLatin1(t).toInt() < 1;
        if (rifiutata) c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(w->axButton[7], Qt::LeftButton);
    }
    void visualizza() { QTest::mouseClick(w->axButton[4], Qt::LeftButton); }
    void elimina() { QTest::mouseClick(w->axButton[8], Qt::LeftButton); }
    void eliminaInsieme(ui::Risposta r)
    {
        ui::Copione c;
        c.rispondi(r);
        elimina();
    }
    // A command that ends with the outcome window: closed with its OK.
    void conEsito(const char* nome)
    {
        ui::Copione c;
        c.modale([](QWidget& f) { QTest::mouseClick(static_cast<Form5&>(f).axButton1, Qt::LeftButton); });
        voce(nome)->trigger();
    }
    // A command whose message box the script answers with OK.
    void conMessaggio(const char* nome)
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        voce(nome)->trigger();
    }
    QString costo(int64_t n)
    {
        return QStringLiteral("Costo Sistema (€): ") + formattaQ(sistema.CostoColonna * n, "##,##0.00");
    }

    // The forecast 1..n ticked and its integral development, without its last `togli`
    // columns, as the development command leaves it.
    void sviluppoDi(int n, int togli)
    {
        for (int i = 1; i <= n; ++i) w->selezionaNumero(i, true);
        InsiemeColonne s;
        int16_t c[5];
        for (c[0] = 1; c[0] <= n; ++c[0])
            for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= n; ++c[1])
                for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= n; ++c[2])
                    for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= n; ++c[3])
                        for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= n; ++c[4]) s.aggiungi(c, 5);
        s.ridimensiona(s.colonne() - togli);
        const int32_t m = s.colonne();
        sistema.ColonneCondizionate = std::move(s);
        sistema.NumCondizionate = m;
        w->scriviPannello(2, QStringLiteral("Condizionate:  ") + formattaQ(m, "##,##0"));
        w->scriviPannello(4, costo(m));
    }

    // The forecast 1..10 developed (252 columns) and reduced "N-1 (4 punti), al 100%"
    // as the toolbar's "n-1" does.
    void ridottoN1()
    {
        sviluppoDi(10, 0);
        sistema.Garanzia100 = true;
        ProgressoMuto p;
        ASSERT_TRUE(RiduciSistema(sistema, 3, 1, p).ok());
        sistema.TipoRiduzione = "N-1 (4 punti), al 100%";
        w->scriviPannello(3, QStringLiteral("Ridotte:  ") + formattaQ(sistema.ColonneRidotte.colonne(), "##,##0"));
        w->scriviPannello(4, costo(sistema.ColonneRidotte.colonne()));
        ASSERT_EQ(scoperte(sistema), 0);
    }
    static int64_t scoperte(const Sistema& s)
    {
        return ContaNonCoperte(s.ColonneCondizionate, s.NumCondizionate, s.ColonneRidotte, 4).nonCoperte;
    }

    // Saves, reads the file back and checks that its reduction text agrees with the
    // checker run on the file's own columns; returns that text.
    std::string salvaERileggi(const QString& nome)
    {
        const QString p = percorso(nome);
        EXPECT_TRUE(SalvaSistema(p));
        const filesistema::EsitoLettura r = filesistema::LeggiFileSistema(p);
        EXPECT_TRUE(r.ok) << r.errore.motivo.toStdString();
        const filesistema::FileSistema& v = r.valore;
        const int64_t n = ContaNonCoperte(v.ColonneCondizionate, v.ColonneCondizionate.colonne(), v.ColonneRidotte, 4)
                              .nonCoperte;
        const std::string t = v.TipoRiduzione.toStdString();
        if (t.ends_with(", al 100%")) {
            EXPECT_EQ(n, 0) << nome.toStdString();
        }
        if (n > 0) {
            EXPECT_FALSE(t.ends_with(", al 100%")) << nome.toStdString();
        }
        return t;
    }
};

// --- the saved flag ------------------------------------------------------------------

enum class Partenza { Condizionate, Ridotte, Accorpate };

struct CasoModifica {
    const char* nome;
    Partenza partenza;
    std::function<void(Modifiche&)> comando;
    bool cambia;  // the command changes what a save would write
};

void PrintTo(const CasoModifica& c, std::ostream* os) { *os << c.nome; }

class SalvatoDopo : public Modifiche, public ::testing::WithParamInterface<CasoModifica> {};

}  // namespace

TEST_P(SalvatoDopo, LaDomandaDUscitaSegueIlFlag)
{
    const CasoModifica& k = GetParam();
    // 55 of the 56 columns of 1..8: something to merge, not the whole forecast.
    sviluppoDi(8, 1);
    if (k.partenza == Partenza::Ridotte) ridotte({{{1, 2, 3, 4, 5}}, {{3, 4, 5, 6, 7}}});
    if (k.partenza == Partenza::Accorpate) accorpate({{{1, 2, 3, 4, 5, 6, 0}}});
    // As a save or an open leaves it.
    sistema.SistemaSalvato = true;

    k.comando(*this);
    EXPECT_EQ(sistema.SistemaSalvato, !k.cambia);

    ui::Copione c;
    if (k.cambia) c.rispondi(ui::Risposta::No);
    voce("Esci")->trigger();
    EXPECT_EQ(c.messaggi(), k.cambia ? QStringList{"Vuoi salvare il sistema in memoria?"} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, SalvatoDopo,
    ::testing::Values(
        CasoModifica{"AggiuntaAlleCondizionate", Partenza::Condizionate,
                     [](Modifiche& t) { t.aggiungi({"9", "1", "5", "3", "7"}, false); }, true},
        CasoModifica{"AggiuntaAlleRidotte", Partenza::Ridotte,
                     [](Modifiche& t) { t.aggiungi({"9", "1", "5", "3", "7"}, true); }, true},
        CasoModifica{"AggiuntaAnnullata", Partenza::Condizionate,
                     [](Modifiche& t) { t.aggiungi({"9", "1", "5", "3", "7"}, false, true); }, false},
        CasoModifica{"AggiuntaRifiutata", Partenza::Condizionate,
                     [](Modifiche& t) { t.aggiungi({"0", "1", "5", "3", "7"}, false); }, false},
        CasoModifica{"EliminaSelezione", Partenza::Condizionate,
                     [](Modifiche& t) {
                         t.visualizza();
                         t.clic(2);
                         t.elimina();
                     },
                     true},
        CasoModifica{"EliminaRidotteSi", Partenza::Ridotte,
                     [](Modifiche& t) { t.eliminaInsieme(ui::Risposta::Si); }, true},
        CasoModifica{"EliminaCondizionateSi", Partenza::Condizionate,
                     [](Modifiche& t) { t.eliminaInsieme(ui::Risposta::Si); }, true},
        CasoModifica{"EliminaRidotteNo", Partenza::Ridotte,
                     [](Modifiche& t) { t.eliminaInsieme(ui::Risposta::No); }, false},
        CasoModifica{"Completamento", Partenza::Ridotte, [](Modifiche& t) { t.conEsito("Garantisci5"); }, true},
        CasoModifica{"CompletamentoRifiutato", Partenza::Condizionate,
                     [](Modifiche& t) { t.conMessaggio("Garantisci5"); }, false},
        CasoModifica{"Accorpa", Partenza::Condizionate, [](Modifiche& t) { t.conEsito("Accorpa"); }, true},
        CasoModifica{"AccorpaRifiutato", Partenza::Ridotte, [](Modifiche& t) { t.conMessaggio("Accorpa"); }, false},
        CasoModifica{"Disaccorpa", Partenza::Accorpate, [](Modifiche& t) { t.conMessaggio("Disaccorpa"); }, true},
        CasoModifica{"DisaccorpaRifiutato", Partenza::Condizionate,
                     [](Modifiche& t) { t.conMessaggio("Disaccorpa"); }, false},
        CasoModifica{"CondizioneAccesa", Partenza::Condizionate,
                     [](Modifiche& t) { t.voce("MnuSomma")->trigger(); }, true},
        CasoModifica{"CondizioneSpenta", Partenza::Condizionate,
                     [](Modifiche& t) {
                         t.voce("MnuSomma")->trigger();
                         sistema.SistemaSalvato = true;
                         t.voce("MnuSomma")->trigger();
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A condition item refused for want of a forecast changes nothing.
TEST_F(Modifiche, CondizioneRifiutataLasciaIlFlag)
{
    spunta({1, 2, 3});
    sistema.SistemaSalvato = true;
    conMessaggio("MnuSomma");
    EXPECT_TRUE(sistema.SistemaSalvato);
}

// --- the guarantee after an edit --------------------------------------------------------

TEST_F(Modifiche, LaGaranziaSegueLeColonne)
{
    ridottoN1();
    const int32_t r = sistema.ColonneRidotte.colonne();
    ASSERT_GT(r, 5);
    EXPECT_EQ(salvaERileggi("intero.qvt"), "N-1 (4 punti), al 100%");

    // A column added to the reduced set keeps every column covered.
    aggiungi({"1", "2", "3", "4", "6"}, true);
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
    EXPECT_EQ(salvaERileggi("aggiunta.qvt"), "N-1 (4 punti), al 100%");

    // A conditioned column that no reduced column covers.
    aggiungi({"11", "12", "13", "14", "15"}, false);
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), non completato");
    EXPECT_GT(scoperte(sistema), 0);
    EXPECT_EQ(salvaERileggi("condizionata.qvt"), "N-1 (4 punti), non completato");

    // The whole reduced set deleted: no reduction.
    eliminaInsieme(ui::Risposta::Si);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_EQ(salvaERileggi("senza.qvt"), "Nessuna");
}

TEST_F(Modifiche, RigheRidotteEliminateTolgonoLaGaranzia)
{
    ridottoN1();
    const int32_t r = sistema.ColonneRidotte.colonne();
    visualizza();
    clicRighe(0, 4);
    elimina();
    ASSERT_EQ(sistema.ColonneRidotte.colonne(), r - 5);
    EXPECT_GT(scoperte(sistema), 0);
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), non completato");
    EXPECT_EQ(salvaERileggi("righe.qvt"), "N-1 (4 punti), non completato");
}

TEST_F(Modifiche, UnaRigaRidondanteEliminataLasciaLaGaranzia)
{
    ridottoN1();
    // A copy of the first reduced column, then deleted: the set is what it was.
    const std::array<int16_t, 5> prima{sistema.ColonneRidotte(1, 1), sistema.ColonneRidotte(2, 1),
                                       sistema.ColonneRidotte(3, 1), sistema.ColonneRidotte(4, 1),
                                       sistema.ColonneRidotte(5, 1)};
    sistema.ColonneRidotte.aggiungi(prima.data(), 5);
    visualizza();
    clicRighe(modello().rowCount() - 1);
    elimina();
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
}

// --- panel 4 after "Aggiungi colonna" ----------------------------------------------------

TEST_F(Modifiche, CostoDopoLAggiuntaSecondoIlSistema)
{
    // Conditioned only: priced on the conditioned columns.
    sviluppoDi(7, 0);
    aggiungi({"1", "2", "3", "4", "20"}, false);
    EXPECT_EQ(w->testoPannello(4), costo(22));

    // Reduced: a conditioned column added leaves the price on the reduced ones.
    ridotte({{{1, 2, 3, 4, 5}}, {{3, 4, 5, 6, 7}}});
    w->scriviPannello(4, costo(2));
    aggiungi({"1", "2", "3", "4", "21"}, false);
    EXPECT_EQ(sistema.NumCondizionate, 23);
    EXPECT_EQ(w->testoPannello(4), costo(2));
    aggiungi({"1", "2", "3", "4", "22"}, true);
    EXPECT_EQ(w->testoPannello(4), costo(3));

    // Merged: the column becomes a merged row of its own; priced on the columns the
    // rows stand for (6 + 1 + 1).
    sistema.ColonneRidotte.svuota();
    accorpate({{{1, 2, 3, 4, 5, 6, 0}}, {{1, 2, 3, 4, 7, 0, 0}}});
    aggiungi({"1", "2", "3", "4", "23"}, false);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 3);
    EXPECT_EQ(w->testoPannello(4), costo(8));
}
