// Form14 over the started main window: opening, the method boxes and the boxes' rules,
// and "Ok" with every method, the reset of the system and the error paths.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <set>

#include "common/pulsante_opzione.h"
#include "common/servizi.h"
#include "conditions/casella_pulsante.h"
#include "conditions/frecce_spin.h"
#include "mainwindow/ambiente.h"
#include "mainwindow/comandi_file.h"
#include "predictions/form14.h"
#include "predictions/genera_pronostico.h"
#include "support/archivio_generato.h"

namespace {

// The message texts are compared exactly, punctuation included, so a change of wording in the
// program must be repeated here.
const QString Successo = QStringLiteral("Pronostico impostato con successo.");
const QString Scarsita =
    QStringLiteral("Impossibile impostare la quantità di numeri selezionati. Procedere manualmente");
const QString MessaggioCondizioni =
    QStringLiteral("Ci sono delle condizioni attive, modificando il pronostico tali condizioni verranno disattivate.");

// Starts the main window for every test and gives the tests a known archive, a way to press "Ok"
// and independent rankings to compare with. The draws are kept both in the archive and in
// estrazioni, so that expected forecasts are computed from the same data the form reads.
class FinestraForm14 : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        // The base environment has to be set up before avvia() can start the main window in it.
        AmbientePrincipale::SetUp();
        w = &avvia();
    }

    // Fills the archive with `n` deterministic draws.
    void archivio(int n, uint32_t seme = 12345)
    {
        // Kept in step with the stored archive: perRitardo() and perPresenze() read this copy, so
        // a test that wrote to the archive directly would get wrong expectations.
        estrazioni = archivio_generato::estrazioni(n, seme);
        archivio_generato::memorizza(estrazioni);
    }

    // Loads the form if it is not open. A successful "Ok" unloads it, which leaves the returned
    // reference dangling, so a test must call this again before its next round.
    Form14& apri() { return Forms::get<Form14>(); }

    // Reads the forecast from the global system, whose array is counted from 1 up to ub()
    // included. With an upper bound of 0 the result is empty.
    std::vector<int> pronostico() const
    {
        std::vector<int> v;
        for (int i = 1; i <= sistema.NumeriPronostico.ub(); ++i) v.push_back(sistema.NumeriPronostico(i));
        return v;
    }

    // "Ok" answering the success message (and any further box in `altri` first).
    QStringList ok(Form14& f, int altri = 0)
    {
        // The answers are queued before the click because the boxes open while the click is being
        // handled. altri = 1 queues two answers, one for a preceding box and one for the success
        // message.
        ui::Copione c;
        for (int i = 0; i <= altri; ++i) c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        return c.messaggi();
    }

    // The numbers by delay over the whole archive, longest first, ties ascending.
    std::vector<int> perRitardo() const
    {
        // The delay is the number of draws walked back from the newest before the number is met: 0
        // if it is in the last draw, the size of the archive if it never came out.
        std::vector<std::pair<int, int>> v;
        for (int n = 1; n <= 55; ++n) {
            int d = 0;
            for (auto it = estrazioni.rbegin(); it != estrazioni.rend() && std::find(it->begin(), it->end(), n) == it->end();
                 ++it)
                ++d;
            v.push_back({-d, n});
        }
        std::sort(v.begin(), v.end());
        std::vector<int> r;
        for (auto [d, n] : v) r.push_back(n);
        return r;
    }
    // The numbers by presences in the 500 draws before draw U, most first, ties ascending.
    std::vector<int> perPresenze(int U) const
    {
        // For U = 1000 the window is draws 500 to 999, with draw U left out. The start is not
        // bounded, so U must be at least 501 and no more than one past the archive's size, or the
        // index leaves the vector.
        std::vector<std::pair<int, int>> v;
        for (int n = 1; n <= 55; ++n) {
            int c = 0;
            for (int p = U - 500; p <= U - 1; ++p) {
                const auto& e = estrazioni[static_cast<size_t>(p - 1)];
                c += std::find(e.begin(), e.end(), n) != e.end();
            }
            v.push_back({-c, n});
        }
        std::sort(v.begin(), v.end());
        std::vector<int> r;
        for (auto [c, n] : v) r.push_back(n);
        return r;
    }
    // Takes the first k numbers of a ranking that are not in salta. Skipped numbers do not use up
    // places, and the set drops the ranking's order, so callers compare contents only.
    static std::set<int> primi(const std::vector<int>& ordine, int k, const std::set<int>& salta = {})
    {
        std::set<int> r;
        for (int n : ordine)
            if (static_cast<int>(r.size()) < k && !salta.count(n)) r.insert(n);
        return r;
    }

    // Set by SetUp() and not owned by the fixture.
    frmOwnMnu* w = nullptr;
    pronostico::Estrazioni estrazioni;
};

}  // namespace

// The menu entry and the service used by other modules must both open the same modal window,
// showing the number of draws in the archive and leaving nothing loaded once it closes.
TEST_F(FinestraForm14, CreaPronosticoLaApre)
{
    archivio(30);
    for (int via = 0; via < 2; ++via) {
        ui::Copione c;
        QString titolo, testo5;
        // The callback runs while the window is open. Title and text are copied out because the
        // form no longer exists when the checks below run.
        c.modale([&](QWidget& f) {
            titolo = f.windowTitle();
            testo5 = static_cast<Form14&>(f).Text5->text();
        });
        if (via == 0) {
            QAction* voce = w->findChild<QAction*>(QStringLiteral("GeneraPronostico"));
            ASSERT_NE(voce, nullptr);
            ASSERT_TRUE(voce->isEnabled());
            voce->trigger();
        } else {
            // Checked first because an unset service cannot be called.
            ASSERT_TRUE(servizi::ApriGeneratorePronostico);
            servizi::ApriGeneratorePronostico();
        }
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo, "Form14");
        EXPECT_EQ(titolo, "IMPOSTAZIONE PRONOSTICO");
        EXPECT_EQ(testo5, "30");
        // A static member, so it can still be read after the form is gone.
        EXPECT_EQ(Form14::UltimaEstrazioneArchivio, 30);
    }
    EXPECT_FALSE(Forms::loaded<Form14>());
}

// Clicks through the method boxes in one session. Each row starts from the state the previous one
// left, so rows cannot be moved or removed without working out the later ones again.
TEST_F(FinestraForm14, CaselleDeiMetodi)
{
    archivio(30);
    Form14& f = apri();
    struct Passo {
        CasellaPulsante* Form14::*casella;
        const char* testo1Prima;  // Text1 before the click
        // Afterwards: ticked boxes 1..4, Text2/Text3 enabled, Text4 enabled, T, rit/freq.
        std::array<bool, 4> spuntate;
        bool percentuali, statistico;
        const char* testo1;
        bool ritFreq;
    };
    // The second row clicks the box ticked by the first, which leaves no method chosen: the
    // percentages are enabled again, while the statistical boxes stay disabled. They are enabled
    // in the rows where Check2 ends up ticked.
    const Passo passi[] = {
        {&Form14::Check1, "20", {true, false, false, false}, false, false, "20", true},
        {&Form14::Check1, "20", {false, false, false, false}, true, false, "20", true},
        {&Form14::Check2, "20", {false, true, false, false}, true, true, "20", true},
        {&Form14::Check4, "20", {false, false, false, true}, true, false, "5", true},
        // Ticking CASUALE unticks the magic box, whose handler resets T and the sub-mode.
        {&Form14::Check1, "30", {true, false, false, false}, false, false, "5", true},
        {&Form14::Check3, "30", {false, false, true, false}, true, false, "30", true},
        {&Form14::Check4, "30", {false, false, false, true}, true, false, "5", true},
        // Unticking the magic box resets T too.
        {&Form14::Check4, "30", {false, false, false, false}, true, false, "5", true},
        // The sub-mode chosen stays.
        {&Form14::Check2, "20", {false, true, false, false}, true, true, "20", false},
    };
    int i = 0;
    for (const Passo& p : passi) {
        // Text1 is set to 20 or 30 before every click, so a reset to 5 can be told from a value
        // left alone.
        f.Text1->setText(QString::fromLatin1(p.testo1Prima));
        // In the last row another sub-mode is chosen just before the click, to show that ticking
        // the statistical method does not bring back the default one.
        if (p.statistico && i == 8) f.Option1[0]->setChecked(true);
        QTest::mouseClick(f.*p.casella, Qt::LeftButton);
        const std::array<bool, 4> spuntate{f.Check1->isChecked(), f.Check2->isChecked(), f.Check3->isChecked(),
                                           f.Check4->isChecked()};
        EXPECT_EQ(spuntate, p.spuntate) << i;
        EXPECT_EQ(f.Text2->isEnabled(), p.percentuali) << i;
        EXPECT_EQ(f.Text3->isEnabled(), p.percentuali) << i;
        // These four follow the statistical method together, whereas the third option stays
        // enabled throughout.
        for (QWidget* x : {static_cast<QWidget*>(f.Text4), static_cast<QWidget*>(f.Text5),
                           static_cast<QWidget*>(f.Option1[0]), static_cast<QWidget*>(f.Option1[1])})
            EXPECT_EQ(x->isEnabled(), p.statistico) << i;
        EXPECT_TRUE(f.Option1[2]->isEnabled());
        EXPECT_EQ(f.Text1->text(), QString::fromLatin1(p.testo1)) << i;
        EXPECT_EQ(f.Option1[2]->isChecked(), p.ritFreq) << i;
        ++i;
    }
}

// The two percentages must add up to 100 however one of them is changed, and the arrows must stop
// at the limits of their box.
TEST_F(FinestraForm14, PercentualiEFrecce)
{
    archivio(30);
    Form14& f = apri();
    f.Text2->setText("30");
    EXPECT_EQ(f.Text3->text(), "70");
    // An empty box counts as 0: the other one becomes 100, and the emptied box is then rewritten
    // as "0".
    f.Text3->setText("");
    EXPECT_EQ(f.Text2->text(), "100");
    EXPECT_EQ(f.Text3->text(), "0");
    struct Caso {
        FrecceSpin* Form14::*spin;
        QLineEdit* Form14::*casella;
        const char* inizio;
        bool su;
        const char* dopoUno;
        const char* dopoDue;
    };
    // Every case starts one step from a limit, so the first click reaches it and the second must
    // change nothing: 54 goes to 55 and stays there, 6 goes to 5 and stays there.
    const Caso casi[] = {
        {&Form14::UpDown1, &Form14::Text1, "54", true, "55", "55"},
        {&Form14::UpDown1, &Form14::Text1, "6", false, "5", "5"},
        {&Form14::UpDown2, &Form14::Text2, "99", true, "100", "100"},
        {&Form14::UpDown2, &Form14::Text2, "1", false, "0", "0"},
        {&Form14::UpDown3, &Form14::Text3, "99", true, "100", "100"},
        {&Form14::UpDown3, &Form14::Text3, "1", false, "0", "0"},
    };
    for (const Caso& c : casi) {
        (f.*c.casella)->setText(QString::fromLatin1(c.inizio));
        QToolButton* freccia = c.su ? (f.*c.spin)->su() : (f.*c.spin)->giu();
        QTest::mouseClick(freccia, Qt::LeftButton);
        EXPECT_EQ((f.*c.casella)->text(), QString::fromLatin1(c.dopoUno)) << c.inizio;
        QTest::mouseClick(freccia, Qt::LeftButton);
        EXPECT_EQ((f.*c.casella)->text(), QString::fromLatin1(c.dopoDue)) << c.inizio;
    }
    // Stepping one percentage moves the other.
    f.Text2->setText("50");
    // One step up takes Text2 from 50 to 51, so Text3 has to drop to 49.
    QTest::mouseClick(f.UpDown2->su(), Qt::LeftButton);
    EXPECT_EQ(f.Text3->text(), "49");
}

TEST_F(FinestraForm14, LimitiAllUscita)
{
    archivio(300);
    Form14& f = apri();
    // Sends the focus-out event straight to the box, so its bounding runs without a shown or
    // active window, and returns the text the handler left.
    const auto lascia = [](QLineEdit* t, const char* testo) {
        t->setText(QString::fromLatin1(testo));
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(t, &uscita);
        return t->text();
    };
    // The cut-off cannot go past the 300 draws of the archive.
    EXPECT_EQ(lascia(f.Text5, "5000"), "300");
    EXPECT_EQ(lascia(f.Text5, "3"), "100");  // 10, then Text4's 100
    // Setting the text without leaving the box does not bound it, so Text4 really holds 5 here.
    // Text5 then stops at its own minimum of 10 instead of being raised to 100.
    f.Text4->setText("5");
    EXPECT_EQ(lascia(f.Text5, "3"), "10");
    EXPECT_EQ(lascia(f.Text4, "5"), "10");
    EXPECT_EQ(lascia(f.Text4, "1000"), "1000");
    EXPECT_EQ(lascia(f.Text4, "1001"), "999");
    // Text that is not a number ends up at the lower limit.
    EXPECT_EQ(lascia(f.Text4, "abc"), "10");
}

// Clicking "Ok" while a box still has the focus must bound that box before the forecast is
// computed, so that the computation never sees the raw value 3.
TEST_F(FinestraForm14, OkLimitaLaCasellaLasciataPrimaDiPartire)
{
    archivio(300);
    Form14& f = apri();
    f.show();
    // The previous test sends the event by hand, while this one relies on a real change of focus,
    // which needs an active window.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Text5->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f.Text5);
    f.Text5->setText("3");
    QString testo5;
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        // pressed is emitted after the mouse press has moved the focus and before clicked starts
        // the work, so this captures the text between the two. It is copied out because a
        // successful "Ok" unloads the form.
        QObject::connect(f.axButton1, &QPushButton::pressed, [&] { testo5 = f.Text5->text(); });
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
    }
    // 3 is first raised to 10 and then to the 100 held by Text4.
    EXPECT_EQ(testo5, "100");
}

// The method by delays and frequencies, run through the form and compared with the fixture's own
// rankings over the 1000 draws.
TEST_F(FinestraForm14, RitardiEFrequenze)
{
    archivio(1000);
    struct Caso {
        const char* T;
        const char* P2;
        int nRit, nFreq;
    };
    // The delayed numbers get P2 percent of T and the frequent ones the rest: 70% of 20 gives 14
    // and 6, and 50% of 7 is 3.5, which goes up to 4 and leaves 3.
    for (const Caso c : {Caso{"20", "70", 14, 6}, Caso{"7", "50", 4, 3}, Caso{"20", "100", 20, 0}, Caso{"5", "50", 3, 2}}) {
        Form14& f = apri();
        f.Check3->setChecked(true);
        f.Text1->setText(QString::fromLatin1(c.T));
        f.Text2->setText(QString::fromLatin1(c.P2));
        EXPECT_EQ(ok(f), QStringList{Successo});
        // The delayed numbers are chosen first and then passed as the ones to skip, so a number
        // that ranks high in both lists counts once and the total stays T.
        const std::set<int> rit = primi(perRitardo(), c.nRit);
        std::set<int> attesi = rit;
        for (int n : primi(perPresenze(1000), c.nFreq, rit)) attesi.insert(n);
        const std::vector<int> p = pronostico();
        EXPECT_EQ(std::set<int>(p.begin(), p.end()), attesi) << c.T << " " << c.P2;
        EXPECT_EQ(static_cast<int>(p.size()), c.nRit + c.nFreq);
        EXPECT_FALSE(Forms::loaded<Form14>());
    }
    // "-10" gives Text3 "110": bounded, 0 delayed and 20 frequent numbers, not 55.
    Form14& f = apri();
    f.Check3->setChecked(true);
    f.Text2->setText("-10");
    EXPECT_EQ(f.Text3->text(), "110");
    ok(f);
    // Text1 was not touched, so the count is the form's initial 20.
    EXPECT_EQ(pronostico().size(), 20u);
}

// The numbers are random, so the test checks how many there are and that the main window's label
// agrees.
TEST_F(FinestraForm14, Casuale)
{
    archivio(30);
    struct Caso {
        const char* T;
        const char* testo1;
        size_t numeri;
    };
    // "3" and "ab" are raised to the minimum of 5 and "99" is cut to 55, while 12 is within the
    // limits and stays.
    for (const Caso c : {Caso{"3", "5", 5}, Caso{"ab", "5", 5}, Caso{"12", "12", 12}, Caso{"99", "55", 55}}) {
        Form14& f = apri();
        f.Check1->setChecked(true);
        f.Text1->setText(QString::fromLatin1(c.T));
        EXPECT_EQ(ok(f), QStringList{Successo});
        EXPECT_EQ(pronostico().size(), c.numeri) << c.T;
        EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), QString::number(c.numeri));
    }
}

// The form must produce the same choice as a direct call to GeneraScelta with the same inputs, for
// all three sub-modes. No method box is touched, because the statistical one is already ticked
// when the form opens.
TEST_F(FinestraForm14, StatisticoComeIlCalcolo)
{
    archivio(400);
    const std::vector<std::pair<int, const char*>> modi = {{0, "8"}, {1, "11"}, {2, "20"}};
    for (auto [modo, T] : modi) {
        Form14& g = apri();
        // The position of the option button is also the value of the SottoModo passed to the
        // calculation below.
        g.Option1[static_cast<size_t>(modo)]->setChecked(true);
        g.Text1->setText(QString::fromLatin1(T));
        g.Text4->setText("50");
        // Text5 is the cut-off and Text4 the span of the statistics. 350 lies inside the 400
        // draws, so ignoring the cut-off could change the result.
        g.Text5->setText("350");
        EXPECT_EQ(ok(g), QStringList{Successo});
        // A separate system, so the expected calculation does not write into the global one that
        // the form has just filled.
        Sistema s;
        const auto sc = pronostico::GeneraScelta(s, estrazioni, 350, 50, QString::fromLatin1(T).toInt(),
                                                 static_cast<pronostico::SottoModo>(modo), false);
        const std::vector<int> p = pronostico();
        EXPECT_EQ(std::set<int>(p.begin(), p.end()), std::set<int>(sc.ordine().begin(), sc.ordine().end()));
        // The table has one row for each of the 55 numbers, whatever the size of the choice.
        EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Pronostico").toInt(), 55);
    }
    // "COMBINAZIONE MAGICA!!": five numbers.
    Form14& m = apri();
    // Ticking this box resets T to 5, which is where the five numbers come from.
    m.Check4->setChecked(true);
    ok(m);
    EXPECT_EQ(pronostico().size(), 5u);
}

// "Ok" clears the whole system in memory, as a new system does, keeping the file name;
// with no method box ticked (a click on the ticked box unticks it) it asks for a method
// and changes nothing, the window staying open.
TEST_F(FinestraForm14, NessunMetodoSvuotaEAzzera)
{
    archivio(30);
    w->selezionaNumero(4, true);
    w->selezionaNumero(9, true);
    // A system with reduced and merged columns, shares and a file.
    const int16_t col[6] = {0, 1, 2, 3, 4, 5};
    // Every part of the system is given a value different from that of a new one, so the first
    // half can show that nothing changed and the second that everything was cleared.
    sistema.ColonneRidotte.aggiungi(col, 5);
    sistema.ColonneAccorpate.aggiungi(col, 5);
    sistema.NumCondizionate = 1;
    sistema.ColonneCondizionate.aggiungi(col, 5);
    sistema.TipoRiduzione = "N-1 (4 punti), al 100%";
    // Both flags are set to the opposite of what a reset leaves.
    sistema.SistemaSalvato = true;
    sistema.SviluppoNonAggiornato = false;
    esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
           "VALUES ('10', 'Rossi', '', '2', '20,00')");
    w->CommonDialog1_FileName = QStringLiteral("/tmp/sistema.qvt");
    AbilitaSalva(true);
    w->scriviPannello(3, QStringLiteral("Ridotte:  1"));

    Form14& f = apri();
    f.show();
    // Below the minimum on purpose: the refused "Ok" must leave even this text as typed, and the
    // accepted one must raise it to 5.
    f.Text1->setText(QStringLiteral("3"));
    // This box is ticked when the form opens, so a click leaves no method chosen.
    QTest::mouseClick(f.Check2, Qt::LeftButton);
    ASSERT_FALSE(f.Check2->isChecked());
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo, "Selezionare un metodo per generare il pronostico.");
        EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Esclamazione);
    }
    // Has to hold before f is used again, because the reference is valid only while the window
    // stays loaded.
    ASSERT_TRUE(Forms::loaded<Form14>());
    EXPECT_EQ(f.Text1->text(), "3");
    EXPECT_EQ(pronostico(), (std::vector<int>{4, 9}));
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "2");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  1");
    EXPECT_EQ(sistema.NumCondizionate, 1);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 1);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 1);
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema").toInt(), 1);
    EXPECT_TRUE(SalvaAbilitato());
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.SviluppoNonAggiornato);

    // With a method ticked again "Ok" sets the forecast and clears the rest.
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    // One message is expected even though the system held columns and shares: the warning belongs
    // to active conditions, and none is set here.
    EXPECT_EQ(ok(f), QStringList{Successo});
    EXPECT_FALSE(Forms::loaded<Form14>());
    // The selection of 4 and 9 is replaced, and the 3 typed above has become 5.
    EXPECT_EQ(pronostico().size(), 5u);
    EXPECT_EQ(w->findChild<QLabel*>("lblNumeri")->text(), "5");
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  0");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(w->testoPannello(4), "Costo Sistema (€):  0");
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema senza nome");
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 0);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema").toInt(), 0);
    // The path is kept even though the title now shows an unnamed system and saving is disabled.
    EXPECT_EQ(w->CommonDialog1_FileName, "/tmp/sistema.qvt");
    EXPECT_FALSE(SalvaAbilitato());
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_TRUE(sistema.SviluppoNonAggiornato);
    EXPECT_FALSE(sistema.PercentualiCalcolate);
}

// With a condition active, "Ok" shows a warning before the success message. Comparing the whole
// list proves that the warning comes once, although the forecast changes number by number.
TEST_F(FinestraForm14, CondizioniAttiveUnSoloMessaggio)
{
    archivio(30);
    w->selezionaNumero(4, true);
    sistema.CondizioneAttiva[3] = true;
    Form14& f = apri();
    f.Check1->setChecked(true);
    const QStringList m = ok(f, 1);
    EXPECT_EQ(m, (QStringList{MessaggioCondizioni, Successo}));
    // Exactly the 20 numbers of the method: the 4 selected beforehand is not added to them.
    EXPECT_EQ(pronostico().size(), 20u);
}

TEST_F(FinestraForm14, ArchivioVuoto)
{
    // The load's delay computation reports the empty archive.
    const auto carica = [this]() -> Form14& {
        // Opening the form already shows an error box, so its answer has to be queued before
        // apri(). This script ends with the lambda, leaving the later "Ok" to one of its own.
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        Form14& f = apri();
        EXPECT_EQ(c.messaggi(), QStringList{statistiche::MessaggioErroreArchivio});
        return f;
    };
    // Selected so that an empty forecast after "Ok" shows that the old one was cleared, not merely
    // that nothing was added.
    w->selezionaNumero(7, true);
    {
        // Method 1: one error, nothing ticked, the window stays.
        Form14& f = carica();
        EXPECT_EQ(f.Text5->text(), "0");
        f.Check3->setChecked(true);
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo, statistiche::MessaggioErroreArchivio);
        EXPECT_EQ(c.mostrati()[0].titolo, "ERRORE");
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_TRUE(Forms::loaded<Form14>());
        EXPECT_TRUE(pronostico().empty());
        // The error path must also put the normal cursor back.
        EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
        // The window stays open after the error, so it is closed by hand; otherwise the next
        // carica() would get the form already loaded, without the error box it expects.
        Forms::unload<Form14>();
    }
    {
        // Method 2: the shortfall, nothing ticked, then the success message.
        Form14& f = carica();
        // Check2 is ticked on opening, so the statistical method runs. It goes on without draws,
        // and two boxes need an answer.
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        ASSERT_EQ(c.mostrati().size(), 2u);
        EXPECT_EQ(c.mostrati()[0].testo, Scarsita);
        EXPECT_EQ(c.mostrati()[0].titolo, "Quorvantel");
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Nessuna);
        EXPECT_EQ(c.mostrati()[1].testo, Successo);
        EXPECT_TRUE(pronostico().empty());
        // Even without draws the statistics write their row for every number; it is the choice
        // that comes out empty.
        EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Pronostico").toInt(), 55);
    }
}
