// The system information window: the sentence, the active conditions, the tolerated
// errors, the price's spin arrows, and OK storing the price and recomputing the cost.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <string>

#include "common/archivio.h"
#include "conditions/form3.h"
#include "conditions/frecce_spin.h"
#include "mainwindow/form11.h"
#include "mainwindow/modello_colonne.h"
#include "supporto_comandi.h"
#include "support/testo_intero.h"
#include "testi_prezzo.h"

namespace {

// Opens the system information window from its menu item and compares what it shows and stores
// with the main window's panels, the shared `sistema` state and the archive. The tests go through
// apri(), which runs a callback while the window is open; texts needed later are copied out to
// locals of the test. The panel texts and the list decide the sentence shown. An accepted price
// goes to the archive and to sistema.CostoColonna, and panel 4 is recomputed from it; a closed
// window, a refused price or a failed write leaves all three as they were.
class InfoSistema : public ComandiTest {
protected:
    // Opens Form11 from its menu item and runs `azione` on it while it is open.
    void apri(std::function<void(Form11&)> azione)
    {
        ui::Copione copione;
        // The callback has to be in place before the menu item is triggered, since the trigger
        // does not return until the modal window is gone.
        copione.modale([&azione](QWidget& f) {
            auto* f11 = qobject_cast<Form11*>(&f);
            // A failed ASSERT leaves just this lambda, not the test: `azione` is skipped and the
            // test goes on with its locals unfilled.
            ASSERT_NE(f11, nullptr);
            azione(*f11);
        });
        voce("Informazioni")->trigger();
    }
    // Writes the three panel texts directly, so a sentence can be tested without a real forecast,
    // development or reduction behind it.
    void pannelli(const char* p1, const char* p2, const char* p3)
    {
        w->scriviPannello(1, p1);
        w->scriviPannello(2, p2);
        w->scriviPannello(3, p3);
    }
    void righeInLista(int n)
    {
        // The buffer has one row more than the count passed to the model: for n = 3 it holds 4 * 6
        // = 24 cells, all 1.
        std::vector<int16_t> v(static_cast<size_t>(n + 1) * 6, 1);
        w->modelloColonne->imposta(std::move(v), 6, n);
    }
};

// One row of the sentence table: the three panel texts and whether the list has rows, then the
// sentence expected. `nome` also becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct CasoFrase {
    const char* nome;
    const char* p1;
    const char* p2;
    const char* p3;
    bool lista;
    const char* frase;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoFrase. Without it a failure would print the struct's raw bytes.
void PrintTo(const CasoFrase& c, std::ostream* os) { *os << c.nome; }

class Frasi : public InfoSistema, public ::testing::WithParamInterface<CasoFrase> {};

}  // namespace

TEST_P(Frasi, LaPrimaCheVale)
{
    const CasoFrase& c = GetParam();
    pannelli(c.p1, c.p2, c.p3);
    if (c.lista) righeInLista(3);
    // Set in every case, although the reduced sentence is the one expected to quote it.
    sistema.TipoRiduzione = "N-2 (3 punti), al 100%";
    QString vista;
    apri([&vista](Form11& f) { vista = f.lbltiposistema->text(); });
    EXPECT_EQ(vista, QString::fromUtf8(c.frase));
}

// The conditions are tried in order and the first that holds wins. SenzaPronostico has 12
// conditioned columns, 3 reduced ones and a filled list, yet zero integral columns decide.
// NonSviluppato likewise ignores its 3 reduced columns because the conditioned ones are 0. From
// there on the third panel decides, and the list picks between two wordings for the conditioned
// and merged systems.
INSTANTIATE_TEST_SUITE_P(
    Tabella, Frasi,
    ::testing::Values(
        CasoFrase{"SenzaPronostico", "colonne Integrali:  0", "Condizionate:  12", "Ridotte:  3", true,
                  "Sistema non ancora impostato. Bisogna per prima cosa impostare un pronostico."},
        CasoFrase{"NonSviluppato", "colonne Integrali:  21", "Condizionate:  0", "Ridotte:  3", false,
                  "Pronostico impostato correttamente, ma il sistema non è ancora stato sviluppato nè ridotto."},
        CasoFrase{"CondizionatoConLista", "colonne Integrali:  21", "Condizionate:  21", "Ridotte:  0", true,
                  "Sistema condizionato, senza riduzione, è possibile mandare in stampa il sistema."},
        CasoFrase{"CondizionatoSenzaLista", "colonne Integrali:  21", "Condizionate:  21", "Ridotte:  0", false,
                  "Sistema condizionato, senza riduzione, è possibile stampare il sistema oppure visualizzare le "
                  "colonne a video."},
        CasoFrase{"AccorpatoConLista", "colonne Integrali:  21", "Condizionate:  21", "Accorpate:  12", true,
                  "Sistema condizionato accorpato, sono presenti colonne e settine, è possibile mandare in stampa il "
                  "sistema o ridurlo ulteriormente."},
        CasoFrase{"AccorpatoSenzaLista", "colonne Integrali:  21", "Condizionate:  21", "Accorpate:  12", false,
                  "Sistema condizionato accorpato, sono presenti colonne e settine, è possibile stampare il sistema "
                  "oppure visualizzare le colonne a video."},
        // Compared whole and case-sensitive: one blank after "Ridotte:" is a reduced system.
        CasoFrase{"Ridotto", "colonne Integrali:  21", "Condizionate:  21", "Ridotte: 0", false,
                  "Sistema ridotto di tipo N-2 (3 punti), al 100%, è possibile mandare in stampa il sistema. Per "
                  "ottenere le percentuali di vincita del sistema utilizzare la voce corrispondente dal menù "
                  "'Calcola'."}),
    [](const ::testing::TestParamInfo<CasoFrase>& i) { return std::string(i.param.nome); });

TEST_F(InfoSistema, CondizioniAttiveEErrateAmmesse)
{
    scegli(1, 10);
    // The editor is loaded before the flags are set, because its load clears them.
    Form3& f3 = Forms::get<Form3>();
    // Eight flags give six rows, in the window's order and not in the order set here. Flag 14 has
    // no row of its own: it goes with the label of the tolerated errors.
    for (int k : {1, 4, 5, 12, 2, 13, 14, 15}) sistema.CondizioneAttiva[static_cast<size_t>(k)] = true;
    // The numbers in the rows come from these bounds: 3 for the fixed numbers, then the second
    // bound of each two-dimensional array, so (55, 2) reads "Colonne filtro: 2" and (6, 4) reads
    // "Sezioni: 4".
    sistema.CondNumeriFissi.ridimensiona(3);
    sistema.CondColonneFiltroNumeri.ridimensiona(55, 2);
    sistema.CondSezioni.ridimensiona(6, 4);
    sistema.CondSequelePD.ridimensiona(4, 1);
    f3.Combo9->setCurrentIndex(2);
    QStringList righe;
    QString label;
    apri([&](Form11& f) {
        for (int i = 0; i < f.List1->count(); ++i) righe << f.List1->item(i)->text();
        label = f.Label1->text();
    });
    EXPECT_EQ(righe, (QStringList{"Numeri fissi: 3", "Consecutività", "Colonne filtro: 2", "Sezioni: 4",
                                  "SequelePD: 1", "Punti su colonne"}));
    EXPECT_EQ(label, "Condizioni errate ammesse: 2");

    // Combo9 still stands at index 2, so the label has to change because of the cleared flags and
    // not because of the box.
    sistema.CondizioneAttiva.fill(false);
    sistema.CondizioneAttiva[11] = true;
    apri([&](Form11& f) {
        righe.clear();
        for (int i = 0; i < f.List1->count(); ++i) righe << f.List1->item(i)->text();
        label = f.Label1->text();
    });
    EXPECT_EQ(righe, QStringList{"Posizioni Numeri"});
    EXPECT_EQ(label, "Nessuna condizione errata ammessa.");
}

TEST_F(InfoSistema, FrecceDiMezzoEuroEntro0e5E10)
{
    // Opens the window with a starting text and clicks one arrow per element, true for up and
    // false for down, noting the text after each click. OK is not pressed, so no price is stored
    // between calls.
    auto passi = [this](const char* inizio, std::vector<bool> su) {
        QStringList visti;
        apri([&](Form11& f) {
            f.Text1->setText(QString::fromLatin1(inizio));
            for (bool s : su) {
                QTest::mouseClick(s ? f.UpDown1->su() : f.UpDown1->giu(), Qt::LeftButton);
                visti << f.Text1->text();
            }
        });
        return visti;
    };
    // From 9,5 one step reaches 10; the next would give 10,5 and is held at 10.
    EXPECT_EQ(passi("9,5", {true, true}), (QStringList{"10", "10"}));
    EXPECT_EQ(passi("1", {false, false}), (QStringList{"0,5", "0,5"}));
    EXPECT_EQ(passi("2,5", {true}), QStringList{"3"});
    // A result outside the range moves to its nearest end: 0,75 - 0,5 = 0,25 becomes 0,5, and the
    // step up then gives 1.
    EXPECT_EQ(passi("0,75", {false, true}), (QStringList{"0,5", "1"}));
    // Not a number: the arrows leave it alone.
    EXPECT_EQ(passi("abc", {true, false}), (QStringList{"abc", "abc"}));
    // Prices at the ends of the currency: the step would leave it, the range holds.
    EXPECT_EQ(passi("922337203685477,4", {true}), QStringList{"10"});
    // The amount is a 64-bit count of ten-thousandths, with its lower end at
    // -922337203685477,5808. Subtracting 0,5 here would pass that end, so the step must not wrap
    // round to a positive value.
    EXPECT_EQ(passi("-922337203685477,4", {false}), QStringList{"0,5"});
}

TEST_F(InfoSistema, OKMemorizzaIlPrezzoERicalcolaIlCosto)
{
    scegli(1, 10);
    sviluppa();
    for (int i = 0; i < 120; ++i) {
        // The last number runs from 5 to 9, so columns repeat; the cost depends on how many there
        // are, not on their contents.
        const int16_t c[5] = {1, 2, 3, 4, static_cast<int16_t>(5 + i % 5)};
        sistema.ColonneRidotte.aggiungi(c, 5);
    }
    // This text marks the system as reduced, so the cost uses the 120 reduced columns: 120 * 1,5 =
    // 180,00.
    w->scriviPannello(3, "Ridotte:  120");
    sistema.SistemaSalvato = true;
    QString mostrato;
    apri([&mostrato](Form11& f) {
        mostrato = f.Text1->text();
        f.Text1->setText("1,5");
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    });
    EXPECT_EQ(mostrato, "1");
    EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€): 180,00");
    EXPECT_EQ(sistema.CostoColonna, Currency::daDecimillesimi(15000));
    EXPECT_EQ(leggiCostoColonna(), Currency::daDecimillesimi(15000));
    // The price replaces the existing record; a second row would mean it had been inserted.
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM costo").toInt(), 1);
    EXPECT_FALSE(Forms::loaded<Form11>());
    // The next opening shows the new price.
    apri([&mostrato](Form11& f) { mostrato = f.Text1->text(); });
    EXPECT_EQ(mostrato, "1,5");
}

TEST_F(InfoSistema, CostoDiUnSistemaAccorpatoEDiUnoNonSviluppato)
{
    // A merged system is priced by its conditioned columns.
    scegli(1, 10);
    sviluppa();
    w->scriviPannello(3, "Accorpate:  12");
    apri([](Form11& f) {
        f.Text1->setText("2");
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    });
    // Ten numbers give 252 columns of five, and 252 * 2 = 504,00. The 12 in the third panel plays
    // no part.
    EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€): 504,00");

    // A forecast without development: nothing to play.
    sistema.ColonneCondizionate.svuota();
    sistema.NumCondizionate = 0;
    w->scriviPannello(2, "Condizionate:  0");
    w->scriviPannello(3, "Ridotte:  0");
    apri([](Form11& f) {
        f.Text1->setText("3");
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    });
    // Without columns the panel shows a plain 0 after two blanks, not "0,00", while the new price
    // is stored all the same.
    EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
    EXPECT_EQ(leggiCostoColonna(), Currency::daIntero(3));
}

TEST_F(InfoSistema, ChiusuraEPrezzoNonValidoNonMemorizzanoNulla)
{
    scegli(1, 10);
    sviluppa();
    // Taken before the window opens, as the reference for both the closing and the refusals below.
    const QString costo = w->testoPannello(4);
    const Currency prima = sistema.CostoColonna;

    // The close box.
    apri([](Form11& f) {
        f.Text1->setText("3");
        f.close();
    });
    EXPECT_EQ(sistema.CostoColonna, prima);
    EXPECT_EQ(leggiCostoColonna(), prima);
    EXPECT_EQ(w->testoPannello(4), costo);

    // Not an amount: refused, the window stays open.
    for (const char* t : {"abc", "", "1.5", "1,5 euro", "9e99"}) {
        bool aperta = false;
        QStringList messaggi;
        apri([&](Form11& f) {
            f.Text1->setText(QString::fromLatin1(t));
            // A second script, inside the one held by apri(), answers the error box that opens on
            // top of Form11.
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            QTest::mouseClick(f.axButton1, Qt::LeftButton);
            messaggi = copione.messaggi();
            EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
            EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
            // Read inside the callback, while the window is still open if the price was refused.
            aperta = f.isVisible() && Forms::loaded<Form11>();
        });
        EXPECT_EQ(messaggi, QStringList{"Costo non valido."}) << t;
        EXPECT_TRUE(aperta) << t;
        EXPECT_EQ(sistema.CostoColonna, prima) << t;
        EXPECT_EQ(leggiCostoColonna(), prima) << t;
        EXPECT_EQ(w->testoPannello(4), costo) << t;
    }
}

// A typed price is stored as typed when it is not below zero and the whole development
// of the 55 numbers (3,478,761 columns) costs an amount the currency holds at that
// price; any other is refused with its reason (below zero, or the whole development's
// cost) and the range, the window open, the archive, the price and panel 4 unchanged.
// The box shows the range's top with its "€" on the same line. SVILUPPO afterwards
// prices its columns at the price stored.
TEST_F(InfoSistema, UnPrezzoOltreLoSviluppoCompletoERifiutato)
{
    const char* oltre = PrezzoOltreIlMassimo;
    const char* negativo = PrezzoNegativo;
    struct Caso {
        const char* testo;
        std::optional<int64_t> preso;  // ten-thousandths stored; nullopt: refused
        const char* costo12;           // panel 4 after SVILUPPO of 12 numbers (792 columns)
        const char* motivo;            // the refusal's reason, after "Costo non valido.\n"
    };
    // The limit is tested one ten-thousandth apart: 265133823,1299 is stored and 265133823,13 is
    // refused. The same amounts with a minus sign are refused for being negative, whatever their
    // size, while 0 is accepted. Panel 4 rounds to cents: 792 * 0,0001 = 0,0792 shows as 0,08.
    // Refused prices leave the price at 1, hence 792,00.
    const Caso casi[] = {
        {"900000000000000,00", std::nullopt, "792,00", oltre},
        {"265133823,13", std::nullopt, "792,00", oltre},
        {"-265133823,13", std::nullopt, "792,00", negativo},
        {"265133823,1299", 2651338231299, "209.985.987.918,88", nullptr},
        {"-265133823,1299", std::nullopt, "792,00", negativo},
        {"-5", std::nullopt, "792,00", negativo},
        {"-0,0001", std::nullopt, "792,00", negativo},
        {"0", 0, "0,00", nullptr},
        {"0,0001", 1, "0,08", nullptr},
        {"1000000", 10000000000, "792.000.000,00", nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        sistema.SistemaSalvato = true;
        voce("Nuovo")->trigger();
        const Currency prima = Currency::daIntero(1);
        ASSERT_EQ(sistema.CostoColonna, prima);
        ASSERT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
        QStringList messaggi;
        std::string aCapo;  // where the box shown parts an amount from its "€"
        bool aperta = false;
        apri([&](Form11& f) {
            // Selecting everything makes the typed keys replace the old price. Real key events
            // also pass through the field's input handling, which setText would skip.
            f.Text1->selectAll();
            QTest::keyClicks(f.Text1, QString::fromLatin1(c.testo));
            ui::Copione copione;
            // An answer is scripted just for the refusals; an accepted price must raise no box at
            // all.
            if (!c.preso)
                copione.rispondi(ui::Risposta::Ok, [&aCapo](QWidget& box) {
                    // The label is examined while the box is open, because the line breaks depend
                    // on its actual layout.
                    const QLabel* testo = etichettaDelMessaggio(box);
                    ASSERT_NE(testo, nullptr);
                    aCapo = euroACapo(*testo).toStdString();
                });
            QTest::mouseClick(f.axButton1, Qt::LeftButton);
            messaggi = copione.messaggi();
            if (!messaggi.isEmpty()) {
                EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
                EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
            }
            // The order of the test matters: after an accepted price the form has been unloaded,
            // so `f` may be used only once loaded() has said yes.
            aperta = Forms::loaded<Form11>() && f.isVisible();
            if (aperta) f.close();
        });
        if (c.preso) {
            EXPECT_TRUE(messaggi.isEmpty());
            EXPECT_FALSE(aperta);
            EXPECT_EQ(sistema.CostoColonna, Currency::daDecimillesimi(*c.preso));
            EXPECT_EQ(leggiCostoColonna(), Currency::daDecimillesimi(*c.preso));
        } else {
            // Joining the messages makes a second, unexpected box fail the comparison too.
            EXPECT_EQ(messaggi.join(u'|').toStdString(), std::string("Costo non valido.\n") + c.motivo);
            EXPECT_EQ(aCapo, "");
            EXPECT_TRUE(aperta);
            EXPECT_EQ(sistema.CostoColonna, prima);
            EXPECT_EQ(leggiCostoColonna(), prima);
        }
        // Holds for stored and refused prices alike: with nothing developed, a new price does not
        // change the cost.
        EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");

        scegli(1, 12);
        sviluppa();
        EXPECT_EQ(sistema.NumCondizionate, 792);
        EXPECT_EQ(w->testoPannello(4), QStringLiteral("Costo Sistema (€): ") + QString::fromUtf8(c.costo12));

        // Back to the price 1 for the next case.
        scriviCostoColonna(prima);
        // The archive and `sistema` hold the price separately, so both are put back; the next case
        // starts by asserting this one.
        sistema.CostoColonna = prima;
    }
}

TEST_F(InfoSistema, ScritturaFallitaLasciaTuttoComEra)
{
    scegli(1, 10);
    sviluppa();
    const QString costo = w->testoPannello(4);
    const Currency prima = sistema.CostoColonna;
    // The record is gone: the write changes no row.
    esegui("DELETE FROM costo");
    QStringList messaggi;
    apri([&messaggi](Form11& f) {
        f.Text1->setText("2");
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        messaggi = copione.messaggi();
    });
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith("Si è verificato l'errore seguente: ")) << messaggi[0].toStdString();
    // The prefix must be followed by the error's own description, whose wording is left open.
    EXPECT_GT(messaggi[0].size(), QString("Si è verificato l'errore seguente: ").size());
    // The price in memory and the panel may change only after the archive has taken the value, so
    // a failed write leaves both alone.
    EXPECT_EQ(sistema.CostoColonna, prima);
    EXPECT_EQ(w->testoPannello(4), costo);
}

TEST_F(InfoSistema, ErrateAmmesseSenzaEditorCaricato)
{
    // No forecast was ever ticked: the editor is not loaded, and describing the system
    // must not load it (its load clears the flags).
    Forms::unload<Form3>();
    sistema.CondizioneAttiva[14] = true;
    sistema.CondizioneAttiva[6] = true;
    // With no editor loaded, the tolerated count has to come from this field.
    sistema.ErrateAmmesse = 4;
    QString label;
    QStringList righe;
    apri([&](Form11& f) {
        label = f.Label1->text();
        for (int i = 0; i < f.List1->count(); ++i) righe << f.List1->item(i)->text();
    });
    EXPECT_EQ(label, "Condizioni errate ammesse: 4");
    EXPECT_EQ(righe, QStringList{"Somma"});
    EXPECT_FALSE(Forms::loaded<Form3>());
    // Still set, which confirms from the flags' side that opening the window did not load the
    // editor.
    EXPECT_TRUE(sistema.CondizioneAttiva[14]);
}
