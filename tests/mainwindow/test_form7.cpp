// The add-column window: the check of the five boxes, the column stored ascending in
// the chosen set, the list and the panels.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "mainwindow/form7.h"
#include "supporto_comandi_file.h"

namespace {

class AggiungiColonna : public FinestraConSistema {
protected:
    // Presses "Aggiungi colonna", types the five texts, chooses the set and presses OK;
    // `dopo` runs while the window is still open after OK.
    void aggiungi(const std::array<QString, 5>& testi, bool ridotte, ui::Copione& c,
                  std::function<void(Form7&)> dopo = {}, bool messaggio = false)
    {
        c.modale([=](QWidget& f) {
            auto& f7 = static_cast<Form7&>(f);
            for (size_t i = 0; i < 5; ++i) QTest::keyClicks(f7.Text1[i], testi[i]);
            if (ridotte) f7.Option2->setChecked(true);
            QTest::mouseClick(f7.axButton1, Qt::LeftButton);
            if (dopo) dopo(f7);
        });
        if (messaggio) c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(w->axButton[7], Qt::LeftButton);
    }
    void aggiungi(const std::array<QString, 5>& testi, bool ridotte)
    {
        ui::Copione c;
        aggiungi(testi, ridotte, c);
        EXPECT_TRUE(c.messaggi().isEmpty());
    }
    QString costo(int64_t n)
    {
        return QStringLiteral("Costo Sistema (€): ") + formattaQ(sistema.CostoColonna * n, "##,##0.00");
    }
};

struct CasoCattivo {
    const char* nome;
    std::array<const char*, 5> testi;
    int casella;  // the first bad box
};

void PrintTo(const CasoCattivo& c, std::ostream* os) { *os << c.nome; }

class CaselleCattive : public AggiungiColonna, public ::testing::WithParamInterface<CasoCattivo> {};

}  // namespace

TEST_P(CaselleCattive, MessaggioFuocoENienteCambia)
{
    const CasoCattivo& k = GetParam();
    condizionate(3);
    MostraColonne();
    const Istantanea prima = Istantanea::di(*w);
    std::array<QString, 5> testi;
    for (size_t i = 0; i < 5; ++i) testi[i] = QString::fromUtf8(k.testi[i]);
    bool aperta = false;
    QWidget* fuoco = nullptr;
    QLineEdit* attesa = nullptr;
    ui::Copione c;
    aggiungi(testi, false, c, [&](Form7& f) {
        aperta = f.isVisible();
        fuoco = f.focusWidget();
        attesa = f.Text1[static_cast<size_t>(k.casella)];
    }, true);
    // The message comes while the window is open; the script answers it in order.
    ASSERT_EQ(c.messaggi(), QStringList{"Bisogna inserire 5 numeri da 1 a 55."});
    const ui::Mostrato& m = c.mostrati()[1];
    EXPECT_EQ(m.icona, ui::Icona::Critica);
    EXPECT_EQ(m.titolo, "Attenzione");
    EXPECT_TRUE(aperta);
    EXPECT_EQ(fuoco, attesa);
    prima.confronta(Istantanea::di(*w));
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, CaselleCattive,
    ::testing::Values(CasoCattivo{"Vuota", {"1", "2", "", "4", "5"}, 2},
                      CasoCattivo{"Zero", {"0", "2", "3", "4", "5"}, 0},
                      CasoCattivo{"Negativo", {"1", "2", "3", "-1", "5"}, 3},
                      CasoCattivo{"Oltre55", {"1", "2", "3", "4", "56"}, 4},
                      CasoCattivo{"Lettere", {"1", "ab", "3", "4", "5"}, 1},
                      CasoCattivo{"Ripetuto", {"7", "2", "9", "2", "5"}, 3},
                      CasoCattivo{"PrimaCattivaVince", {"1", "99", "3", "0", "5"}, 1}));

TEST_F(AggiungiColonna, NumeriMemorizzatiInOrdineCrescente)
{
    aggiungi({"9", "1", "5", "3", "7"}, false);
    EXPECT_FALSE(Forms::loaded<Form7>());
    ASSERT_EQ(sistema.NumCondizionate, 1);
    ASSERT_EQ(sistema.ColonneCondizionate.colonne(), 1);
    EXPECT_EQ(colonna(sistema.ColonneCondizionate, 1), (std::vector<int16_t>{1, 3, 5, 7, 9}));
    // The first conditioned column: two blanks; the price of one column.
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  1");
    EXPECT_EQ(w->testoPannello(4), costo(1));
}

TEST_F(AggiungiColonna, TreRidotteUnaDopoLAltra)
{
    sistema.TipoRiduzione = "Nessuna";
    sistema.SistemaSalvato = true;
    aggiungi({"1", "2", "3", "4", "5"}, true);
    aggiungi({"6", "7", "8", "9", "10"}, true);
    aggiungi({"55", "54", "53", "52", "51"}, true);
    ASSERT_EQ(sistema.ColonneRidotte.colonne(), 3);
    EXPECT_EQ(colonna(sistema.ColonneRidotte, 3), (std::vector<int16_t>{51, 52, 53, 54, 55}));
    EXPECT_EQ(w->testoPannello(3), "Ridotte: 3");
    EXPECT_EQ(w->testoPannello(4), costo(3));
    EXPECT_EQ(sistema.NumCondizionate, 0);
    // The reduction type stays; the saved flag goes.
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_FALSE(sistema.SistemaSalvato);
}

TEST_F(AggiungiColonna, ListaAggiornataSoloSeMostraLInsiemeScelto)
{
    condizionate(1000);
    MostraColonne();
    // Into the set the list shows: a row at the end, the count in plain decimal.
    aggiungi({"9", "1", "5", "3", "7"}, false);
    ASSERT_EQ(modello().rowCount(), 1001);
    EXPECT_EQ(numeroRiga(1000), "1001");
    EXPECT_EQ(testoRiga(1000), " 1  3  5  7  9 ");
    EXPECT_EQ(w->ListaCol->text(), "1001");
    EXPECT_EQ(sistema.NumCondizionate, 1001);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  1.001");
    // Into the other set: the list stays as it is.
    aggiungi({"1", "2", "3", "4", "5"}, true);
    EXPECT_EQ(modello().rowCount(), 1001);
    EXPECT_EQ(w->ListaCol->text(), "1001");
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
}

TEST_F(AggiungiColonna, ListaVuotaRestaVuota)
{
    condizionate(2);
    aggiungi({"1", "2", "3", "4", "5"}, false);
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");
    EXPECT_EQ(sistema.NumCondizionate, 3);
}

TEST_F(AggiungiColonna, DopoUnaCancellazioneDellInsiemeIntero)
{
    // The conditioned array keeps its room after a whole-set deletion: the new column
    // is the first one.
    condizionate(10);
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si);
        EliminaColonne();
    }
    ASSERT_EQ(sistema.NumCondizionate, 0);
    aggiungi({"10", "20", "30", "40", "50"}, false);
    ASSERT_EQ(sistema.NumCondizionate, 1);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 1);
    EXPECT_EQ(colonna(sistema.ColonneCondizionate, 1), (std::vector<int16_t>{10, 20, 30, 40, 50}));
}

TEST_F(AggiungiColonna, AnnullaEOgniAperturaRiparteDaCapo)
{
    ui::Copione c;
    c.modale([](QWidget& f) {
        auto& f7 = static_cast<Form7&>(f);
        QTest::keyClicks(f7.Text1[0], "12");
        f7.Option2->setChecked(true);
        QTest::mouseClick(f7.axButton2, Qt::LeftButton);
    });
    c.modale([](QWidget& f) {
        auto& f7 = static_cast<Form7&>(f);
        EXPECT_EQ(f7.windowTitle(), "Aggiungi colonna");
        EXPECT_TRUE(f7.Text1[0]->text().isEmpty());
        EXPECT_EQ(f7.Text1[0]->maxLength(), 2);
        EXPECT_TRUE(f7.Option1->isChecked());
        EXPECT_EQ(f7.Option1->text(), "Aggiungi alle condizionate");
        EXPECT_EQ(f7.Option2->text(), "Aggiungi alle ridotte");
    });
    QTest::mouseClick(w->axButton[7], Qt::LeftButton);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    QTest::mouseClick(w->axButton[7], Qt::LeftButton);
}
