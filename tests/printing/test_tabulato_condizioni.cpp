// The listing's conditions section: the heading, the fixed order of the blocks, their
// lines and frames, the page breaks, and the conditions editor read only when loaded.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "conditions/form3.h"
#include "printing/form21.h"
#include "printing/tabulato.h"
#include "supporto_tabulato.h"

namespace {

// Prints the conditions section on a recording printer and checks texts, frames and page breaks by
// their coordinates. A test sets flags and values in the shared `sistema`, with or without an
// editor; `sezione` then starts a document, prints from y = 1300 and returns the recording, while
// `y` receives the position where printing would go on. Loading the editor clears the flags, so a
// test that needs both must load it first. The expected heights follow from rows 70 apart: a
// block's title, its rows, then the space around the bottom of the frame.
class Condizioni : public AmbienteTabulato {
protected:
    // The section on a started document; `y` receives what it hands back.
    AnteprimaRegistro sezione(int32_t& y, const Form3* editor)
    {
        AnteprimaRegistro r;
        avvia(r);
        y = SezioneCondizioni(r, 1300, editor);
        return r;
    }
    // The editor loaded (which clears the flags), then the flags set.
    Form3& editorCon(std::initializer_list<int> flag)
    {
        Form3& f = Forms::get<Form3>();
        attiva(flag);
        return f;
    }
    // Adds flags and clears none, so those set earlier in the same test stay on. The numbers are
    // used directly as indexes.
    static void attiva(std::initializer_list<int> flag)
    {
        for (int k : flag) sistema.CondizioneAttiva[static_cast<size_t>(k)] = true;
    }
};

}  // namespace

TEST_F(Condizioni, SoloIlRiquadroDelTitolo)
{
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, nullptr);
    // With no flag set the heading box is all there is: it ends at 1380 and the next block would
    // start 40 below, at 1420.
    EXPECT_EQ(y, 1420);
    const auto t = scritto(r, "Condizioni");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->x, 110);
    EXPECT_EQ(t->y, 1320);
    EXPECT_TRUE(r.chiamate().contains("DrawRect(false, 100, 1300, 2200, 1380)"));
}

TEST_F(Condizioni, Somma)
{
    attiva({6});
    sistema.CondSomma(1) = 50;
    sistema.CondSomma(2) = 200;
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, nullptr);
    EXPECT_EQ(y, 1640);
    EXPECT_EQ(scritto(r, "SOMMA")->y, 1420);
    // The search gives just the beginning of the line; the record found holds the whole text,
    // compared below.
    const auto v = scritto(r, "Valore minimo");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->testo, "Valore minimo:  50  -  valore massimo:  200");
    EXPECT_EQ(v->y, 1490);
    // The frame starts at the heading box, not at the block: top 1300, and bottom 1600, 40 above
    // the returned 1640.
    EXPECT_TRUE(r.chiamate().contains("DrawRect(false, 100, 1300, 2200, 1600)"));
}

TEST_F(Condizioni, IPrimiCinqueBlocchiEIlSesto)
{
    editorCon({6, 7, 8, 9, 10, 11});
    sistema.CondPosizioni(2, 56) = 1;
    sistema.CondPosizioni(2, 7) = 1;
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, Forms::instance<Form3>());
    EXPECT_EQ(scritto(r, "POSIZIONE NUMERI")->y, 2640);
    // Blocks in their fixed order, not the flag order.
    QStringList titoli;
    for (const Scritto& s : scritti(r))
        if (s.x == 120 && s.testo == s.testo.toUpper() && !s.testo.startsWith(' ')) titoli << s.testo;
    EXPECT_EQ(titoli, (QStringList{"SOMMA", "PARI E DISPARI", "DISTANZA", "GRUPPI PARI E GRUPPI DISPARI",
                                   "INTERRUZIONI PD", "POSIZIONE NUMERI"}));
    EXPECT_EQ(scritto(r, " 2° posizione:")->y, 2710);
    EXPECT_EQ(y, 2910);
}

TEST_F(Condizioni, GruppiEInterruzioniPDDallEditor)
{
    Form3& f = editorCon({9, 10});
    // With box 2 off, the values after it move left: 3 is printed at 400 + 2 * 70 = 540, where 2
    // would have stood.
    f.chkInterruzioniPD[2]->setChecked(false);
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, &f);
    // Odd groups 0 to 6 (box 6 too), even groups 0 to 3, 70 apart, no gaps.
    std::vector<std::pair<int, QString>> dispari, pari, pd;
    for (const Scritto& s : scritti(r)) {
        // The rows are told apart by y and the limits on x drop the labels to their left. The
        // first block has its title at 1420 and rows at 1490 and 1560; it takes 300, so the second
        // title falls at 1720 and its row at 1790.
        if (s.y == 1490 && s.x >= 700) pari.emplace_back(s.x, s.testo);
        if (s.y == 1560 && s.x >= 780) dispari.emplace_back(s.x, s.testo);
        if (s.y == 1790 && s.x >= 400) pd.emplace_back(s.x, s.testo);
    }
    ASSERT_EQ(dispari.size(), 7u);
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(dispari[static_cast<size_t>(i)], std::make_pair(780 + 70 * i, QStringLiteral(" %1").arg(i)));
    ASSERT_EQ(pari.size(), 4u);
    EXPECT_EQ(pari[3], std::make_pair(910, QStringLiteral(" 3")));
    // Interruptions PD: 0, 1, 3, 4, 5, then the maximum after the last value.
    ASSERT_EQ(pd.size(), 6u);
    EXPECT_EQ(pd[2], std::make_pair(540, QStringLiteral(" 3")));
    EXPECT_EQ(pd[5].first, 750);
    EXPECT_EQ(pd[5].second, "  -  consecutive max:  " + f.Combo7->currentText());
    EXPECT_EQ(y, 1420 + 300 + 200);
}

TEST_F(Condizioni, UnaPosizioneDi23NumeriAggiungeUnaRigaVuota)
{
    for (int numeri : {22, 23}) {
        // Starts each pass from a fresh table, so that the flags and numbers of the pass with 22
        // do not carry over.
        sistema.inizializza();
        attiva({11});
        sistema.CondPosizioni(1, 56) = 1;
        for (int n = 1; n <= numeri; ++n) sistema.CondPosizioni(1, n) = 1;
        int32_t y = 0;
        const AnteprimaRegistro r = sezione(y, nullptr);
        EXPECT_EQ(scritto(r, " 1° posizione:")->y, 1490);
        // One row at 1490 plus 200 gives 1690. The 23rd number costs a further row of 70, hence
        // 1760, and the frame follows it down from 1640 to 1710.
        EXPECT_EQ(y, numeri == 22 ? 1690 : 1760) << numeri;
        EXPECT_TRUE(r.chiamate().contains(QStringLiteral("DrawRect(false, 100, 1300, 2200, %1)").arg(y - 50))) << numeri;
    }
}

TEST_F(Condizioni, ElementoDiListaA3700StampaA3770)
{
    Form3& f = editorCon({7, 9, 12});
    // The two blocks before the list take 600, so its title is at 2020 and item n at 2020 + 70 *
    // n: item 25 is at 3770, the last row the page takes, and item 26 opens page 2.
    for (int i = 1; i <= 26; ++i) f.List4->addItem(QStringLiteral("PD;  Passo: N; Presenze: 1,"));
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, &f);
    const auto righe = tuttiGliScritti(r, "Sequela n°");
    ASSERT_EQ(righe.size(), 26u);
    EXPECT_EQ(righe[24].pagina, 1);
    EXPECT_EQ(righe[24].y, 3770);
    EXPECT_EQ(righe[25].pagina, 2);
    EXPECT_EQ(righe[25].y, 270);
    // The block's one frame on the page where it ends, from that page's heading box.
    EXPECT_TRUE(r.chiamateDiPagina(2).contains("DrawRect(false, 100, 100, 2200, 420)"));
    // On the new page the rows go on from 200: item 26 at 270, then the usual 200 to the end of
    // the block, 470, with the frame 50 above it.
    EXPECT_EQ(y, 470);
    // The continuation page's heading and footer.
    const QStringList p2 = r.chiamateDiPagina(2);
    EXPECT_TRUE(p2.contains("PrintOut(110, 120, \"Condizioni\")"));
    EXPECT_TRUE(p2.contains("PrintOut(1200, 3900, \"Pagina  2\")"));
    EXPECT_TRUE(p2.contains("DrawRect(false, 100, 100, 2200, 180)"));
}

// The 70 characters exceed the limit of 65 that holds for filter columns and sections; the
// sequence line has no such cut and must keep them all.
TEST_F(Condizioni, FiltriESezioniTagliatiASessantacinque)
{
    Form3& f = editorCon({4, 5, 12});
    const QString lungo = QString(70, u'x');
    f.List2->addItem(lungo);
    f.List3->addItem(lungo);
    f.List4->addItem(lungo);
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, &f);
    EXPECT_EQ(scritto(r, "Colonna filtro n°")->testo, "Colonna filtro n° 1:  " + QString(65, u'x'));
    EXPECT_EQ(scritto(r, "Sezione n°")->testo, "Sezione n° 1:  " + QString(65, u'x'));
    EXPECT_EQ(scritto(r, "Sequela n°")->testo, "Sequela n° 1:  " + lungo);
}

TEST_F(Condizioni, NcolonneVuotoLasciaFuoriLaRiga)
{
    Form3& f = editorCon({13});
    f.txtNcolonne->setText(QString());
    int32_t y = 0;
    AnteprimaRegistro r = sezione(y, &f);
    EXPECT_TRUE(scritto(r, "PUNTI SU colonne"));
    EXPECT_FALSE(scritto(r, "colonne considerate"));
    // The title at 1420 plus 200: the missing line leaves no empty row behind.
    EXPECT_EQ(y, 1620);
    f.txtNcolonne->setText(QStringLiteral("10"));
    // The second run starts a new document, so the recording is replaced and nothing of the first
    // one can satisfy the search.
    r = sezione(y, &f);
    EXPECT_EQ(scritto(r, "colonne considerate")->testo,
              "colonne considerate:  10  -  punteggio massimo:  " + f.Combo10->currentText());
}

TEST_F(Condizioni, IlBloccoRitardoFrequenzeNonEsceDallaPagina)
{
    Form3& f = editorCon({12, 15});
    // Item 27 is at 1490 + 26 * 70 = 3310, and 200 more gives 3510. The block's frame is 470 high,
    // as page 2 shows (200 to 670), so it moves whole instead of being split.
    for (int i = 1; i <= 27; ++i) f.List4->addItem(QStringLiteral("P"));
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, &f);
    // After the list y = 3510: the block would reach 3980.
    const auto t = scritto(r, "MEDIA RITARDO/FREQUENZE");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pagina, 2);
    EXPECT_EQ(t->y, 200);
    EXPECT_TRUE(r.chiamateDiPagina(2).contains("DrawRect(false, 100, 100, 2200, 670)"));
    EXPECT_EQ(y, 720);
}

TEST_F(Condizioni, SenzaEditorTitoliECorniciETabelleIntatte)
{
    // A precondition: with an editor already loaded, the same check at the end would prove
    // nothing.
    ASSERT_FALSE(Forms::loaded<Form3>());
    for (size_t k = 1; k <= 15; ++k) sistema.CondizioneAttiva[k] = true;
    sistema.CondSomma(1) = 40;
    sistema.CondSomma(2) = 210;
    // Copies taken before printing, to show that the section reads the tables without changing
    // them.
    const auto attive = sistema.CondizioneAttiva;
    const auto somma = sistema.CondSomma;
    int32_t y = 0;
    const AnteprimaRegistro r = sezione(y, nullptr);
    EXPECT_FALSE(Forms::loaded<Form3>());
    EXPECT_EQ(sistema.CondizioneAttiva, attive);
    EXPECT_TRUE(sistema.CondSomma == somma);
    for (const char* t : {"SOMMA", "DISTANZA", "SEQUELE PD", "PUNTI SU colonne", "NUMERI FISSI", "CONSECUTIVITA'",
                          "COLONNE FILTRO", "SEZIONI", "MEDIA RITARDO/FREQUENZE", "RECUPERO CONDIZIONI"})
        EXPECT_TRUE(scritto(r, QString::fromUtf8(t))) << t;
    // The sum limits are held in `sistema` and print without the editor; the distance and
    // wrong-conditions lines checked next are left out without it.
    EXPECT_TRUE(scritto(r, "Valore minimo:  40"));
    EXPECT_FALSE(scritto(r, "Distanza minima"));
    EXPECT_FALSE(scritto(r, "Numero condizioni errate"));
    EXPECT_TRUE(scritto(r, "Fisse:"));
}

TEST_F(Condizioni, ListingNonCaricaLEditor)
{
    for (size_t k = 1; k <= 15; ++k) sistema.CondizioneAttiva[k] = true;
    AnteprimaRegistro r;
    Form21& f = Forms::get<Form21>();
    f.GeneraTabulato(&r);
    EXPECT_FALSE(Forms::loaded<Form3>());
    // Loading the editor would have cleared this flag, so its survival is a second sign that the
    // listing did not load it.
    EXPECT_TRUE(sistema.CondizioneAttiva[1]);
    EXPECT_TRUE(scritto(r, "RECUPERO CONDIZIONI"));
}
