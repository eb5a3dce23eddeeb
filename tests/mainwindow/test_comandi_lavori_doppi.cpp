// Every command of the main window that runs an engine job and shows its outcome, asked
// for twice: two triggers queued together (clicks held back while the update check runs
// at start, then delivered at once), or a second trigger arriving while the outcome
// window of the first is up. One job runs, one outcome window is shown, and the system
// is what one request leaves.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/form2.h"
#include "engine/accorpa.h"
#include "reductions/form28.h"
#include "reductions/motore_riduzioni.h"
#include "support/file_prova.h"
#include "support/esecuzioni_ricorsive.h"
#include "supporto_comandi.h"

namespace {

// When the second request arrives.
enum class Momento {
    Insieme,       // queued together with the first
    DuranteEsito,  // while the first one's outcome window is up
};

// The system the command starts from: the forecast developed, then...
enum class Partenza {
    Sviluppato,  // as it is
    SenzaUltima,  // its last column deleted, so that merging finds rows to merge
    Ridotto,      // reduced "n-3", which the completions need
};

struct CasoLavoro {
    Comando comando;
    // The dialog the command opens first, started with its button axButton1 ("Avvia",
    // "OK"); null when the job starts at once.
    const char* dialogo;
    Partenza partenza;
};

const std::vector<CasoLavoro>& casiLavoro()
{
    using C = Comando;
    static const std::vector<CasoLavoro> casi = {
        {C::Sviluppo, nullptr, Partenza::Sviluppato},
        {C::Accorpa, nullptr, Partenza::SenzaUltima},
        {C::Garanzia5al100, "Form4", Partenza::Sviluppato},
        {C::Garanzia5al90, "Form4", Partenza::Sviluppato},
        {C::Garanzia5al60, "Form4", Partenza::Sviluppato},
        {C::Garanzia4al100, "Form4", Partenza::Sviluppato},
        {C::Garanzia4al90, "Form4", Partenza::Sviluppato},
        {C::Garanzia4al60, "Form4", Partenza::Sviluppato},
        {C::Garanzia3al100, "Form4", Partenza::Sviluppato},
        {C::Garanzia3al90, "Form4", Partenza::Sviluppato},
        {C::Garanzia3al60, "Form4", Partenza::Sviluppato},
        {C::Garantisci5, nullptr, Partenza::Ridotto},
        {C::Garantisci4, nullptr, Partenza::Ridotto},
        {C::Garantisci3, nullptr, Partenza::Ridotto},
        {C::RiduzioneOrtogonale, "Form26", Partenza::Sviluppato},
        {C::SviluppoRidotto, "Form19", Partenza::Sviluppato},
        {C::RIDUZIONE, "Form4", Partenza::Sviluppato},
        {C::RiduciN1, nullptr, Partenza::Sviluppato},
        {C::RiduciN2, nullptr, Partenza::Sviluppato},
        {C::RiduciN3, nullptr, Partenza::Sviluppato},
    };
    return casi;
}

// Counts the showings of the progress window: one per job started.
class ContaLavori : public QObject {
public:
    ContaLavori() { qApp->installEventFilter(this); }
    ~ContaLavori() override { qApp->removeEventFilter(this); }
    int conteggio = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && o->objectName() == QLatin1String("Form2")) ++conteggio;
        return false;
    }
};

class LavoriDoppi : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        scegli(1, 7);
    }

    // The same start for every run of a case.
    void prepara(const CasoLavoro& k)
    {
        sviluppa();
        // What a development leaves as it found it.
        sistema.Garanzia100 = false;
        sistema.PercentualiCalcolate = false;
        if (k.partenza == Partenza::SenzaUltima) {
            --sistema.NumCondizionate;
            sistema.ColonneCondizionate.ridimensiona(sistema.NumCondizionate);
        }
        if (k.partenza != Partenza::Ridotto) return;
        ui::Copione copione;
        std::optional<EsitoMostrato> esito;
        leggiEsito(copione, esito);
        tasto("n-3");
        ASSERT_TRUE(esito.has_value());
    }


    struct Esito {
        Istantanea prima, dopo;
        std::vector<ui::Mostrato> mostrati;
        int lavori = 0;
        int ricorsioni = 0;
        bool scaduto = false;
    };

    // Runs the command once (`doppia` false) or with a second request arriving at
    // `momento`: the dialog, if any, is started with its axButton1 and the outcome
    // window closed with its "OK". A watchdog ends a run that does not finish.
    Esito esegui(const CasoLavoro& k, bool doppia, Momento momento)
    {
        Esito e;
        prepara(k);
        e.prima = istantanea();
        const std::function<void()> trigger = strada(k.comando);
        if (!trigger) {
            ADD_FAILURE() << "no menu item, toolbar key or button";
            return e;
        }
        {
            ContaEsecuzioniRicorsive ricorsioni;
            ContaLavori lavori;
            ui::Copione copione;
            const auto azione = [this, doppia, momento, &trigger](QWidget& f) {
                if (f.objectName() == QLatin1String("Form5") && doppia && momento == Momento::DuranteEsito) {
                    QMetaObject::invokeMethod(w, trigger, Qt::QueuedConnection);
                    QCoreApplication::processEvents();
                }
                QPointer<QPushButton> avvia = f.findChild<QPushButton*>(QStringLiteral("axButton1"));
                ASSERT_FALSE(avvia.isNull()) << f.objectName().toStdString();
                QTest::mouseClick(avvia, Qt::LeftButton);
            };
            if (k.dialogo) copione.modale(azione);
            copione.modale(azione);
            QMetaObject::invokeMethod(w, trigger, Qt::QueuedConnection);
            if (doppia && momento == Momento::Insieme) QMetaObject::invokeMethod(w, trigger, Qt::QueuedConnection);
            e.scaduto = giraCodaConGuardia(30000);
            e.mostrati = copione.mostrati();
            e.lavori = lavori.conteggio;
            e.ricorsioni = ricorsioni.conteggio();
        }
        e.dopo = istantanea();
        return e;
    }
};

// Everything shown, in order, as "Modale:Form4 Modale:Form5 Messaggio:...".
std::string mostratiDi(const std::vector<ui::Mostrato>& mostrati)
{
    QStringList l;
    for (const auto& m : mostrati)
        l << (m.tipo == ui::Mostrato::Tipo::Modale ? QStringLiteral("Modale:") : QStringLiteral("Box:")) + m.testo;
    return l.join(u' ').toStdString();
}

}  // namespace

TEST_F(LavoriDoppi, UnaSecondaRichiestaNonAvviaUnSecondoLavoro)
{
    for (const CasoLavoro& k : casiLavoro()) {
        for (const Momento momento : {Momento::Insieme, Momento::DuranteEsito}) {
            SCOPED_TRACE(std::string(voceComando(k.comando).nome) +
                         (momento == Momento::Insieme ? " queued together" : " during the outcome"));
            ASSERT_FALSE(comandoInAttesa(k.comando));
            const Esito una = esegui(k, false, momento);
            ASSERT_FALSE(una.scaduto);
            ASSERT_EQ(una.lavori, 1);
            ASSERT_EQ(mostratiDi(una.mostrati),
                      k.dialogo ? "Modale:" + std::string(k.dialogo) + " Modale:Form5" : std::string("Modale:Form5"));

            const Esito due = esegui(k, true, momento);
            ASSERT_TRUE(due.prima == una.prima) << "the two runs did not start alike";
            EXPECT_FALSE(due.scaduto);
            EXPECT_EQ(due.ricorsioni, 0);
            EXPECT_EQ(due.lavori, 1) << "a second job ran";
            EXPECT_EQ(mostratiDi(due.mostrati), mostratiDi(una.mostrati));
            EXPECT_TRUE(due.dopo == una.dopo) << "the second request changed the system";
            EXPECT_FALSE(Form2Visibile());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
    }
}

// A click held back and delivered at a progress point of a running job, on any item of
// the menus: nothing is shown and the system is left as the job has it, whether the
// job was started by a toolbar key or from the reduction dialog (which has unloaded
// itself by then, so that a preset's click could otherwise open a fresh one).
TEST_F(LavoriDoppi, UnaVoceDiMenuDuranteUnLavoroNonFaNulla)
{
    struct Avvio {
        const char* nome;
        std::function<void(ui::Copione&)> script;  // the windows before the outcome
        std::function<void()> avvia;
    };
    const std::vector<Avvio> avvii = {
        {"n-1", [](ui::Copione&) {}, [this] { tasto("n-1"); }},
        {"Garanzia5al100",
         [](ui::Copione& c) {
             c.modale([](QWidget& f) {
                 ASSERT_EQ(f.objectName(), QStringLiteral("Form4"));
                 QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("axButton1")), Qt::LeftButton);
             });
         },
         [this] { voce("Garanzia5al100")->trigger(); }},
    };
    for (const Avvio& a : avvii) {
        SCOPED_TRACE(a.nome);
        sviluppa();
        const MotoreRiduzioni originale = motoreRiduzioni();
        bool chiamato = false;
        std::vector<std::string> attive;  // the items that did something
        motoreRiduzioni().riduciSistema = [&](Sistema& s, int punti, int metodo, Progresso& p) {
            chiamato = true;
            for (const VoceMenu& m : TabellaMenu()) {
                if (m.tipo != VoceMenu::Tipo::Voce) continue;
                QAction* azione = voce(m.nome);
                if (!azione) {
                    ADD_FAILURE() << "no menu item " << m.nome;
                    continue;
                }
                const Istantanea prima = istantanea();
                ui::Copione nessuna;
                QMetaObject::invokeMethod(azione, &QAction::trigger, Qt::QueuedConnection);
                p.avanza(0, 0, 0);
                if (!(istantanea() == prima) || !nessuna.mostrati().empty()) attive.push_back(m.nome);
            }
            return originale.riduciSistema(s, punti, metodo, p);
        };
        std::optional<EsitoMostrato> esito;
        {
            ui::Copione copione;
            a.script(copione);
            leggiEsito(copione, esito);
            a.avvia();
        }
        motoreRiduzioni() = originale;
        EXPECT_TRUE(chiamato);
        EXPECT_EQ(attive, std::vector<std::string>{});
        EXPECT_TRUE(esito.has_value());
        EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
        EXPECT_FALSE(Form2Visibile());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Commands that end on a message: a second request delivered while that message is up
// shows nothing more, and the system is what one request leaves.
TEST_F(LavoriDoppi, UnaSecondaRichiestaSulMessaggioFinaleNonMostraAltro)
{
    struct CasoMessaggio {
        const char* voce;
        std::function<void()> prepara;
        std::function<void(QWidget&)> finestra;  // the window before the message, if any
        std::string messaggio;
    };
    const std::vector<CasoMessaggio> casi = {
        {"Disaccorpa",
         [this] {
             prepara({Comando::Accorpa, nullptr, Partenza::SenzaUltima});
             ui::Copione copione;
             std::optional<EsitoMostrato> esito;
             leggiEsito(copione, esito);
             voce("Accorpa")->trigger();
             ASSERT_TRUE(esito.has_value());
             ASSERT_GT(sistema.ColonneAccorpate.colonne(), 0);
         },
         {}, testi_accorpa::Disaccorpate},
        {"ApplicaMatriceRiduzione",
         [] {
             ASSERT_TRUE(QDir().mkpath(CartellaMatrici()));
             scriviFile(QDir(CartellaMatrici()).filePath(QStringLiteral("sette.qvm")),
                        "7\r\n3\r\n2\r\n\"1 2 3 4 5\"\r\n\"1 2 3 6 7\"\r\n\"1 4 5 6 7\"\r\n");
         },
         [](QWidget& f) {
             auto* d = qobject_cast<Form28*>(&f);
             ASSERT_NE(d, nullptr);
             ASSERT_EQ(d->Combo1->count(), 1);
             d->Combo1->setCurrentIndex(0);
             d->axButton1->click();
         },
         "Sistema applicato correttamente!"},
    };
    for (const CasoMessaggio& k : casi) {
        std::optional<Istantanea> unaVolta;
        for (const bool doppia : {false, true}) {
            SCOPED_TRACE(std::string(k.voce) + (doppia ? " twice" : " once"));
            k.prepara();
            ui::Copione copione;
            if (k.finestra) copione.modale(k.finestra);
            copione.agisci([this, &k, doppia](QWidget& box) {
                if (doppia) {
                    QMetaObject::invokeMethod(voce(k.voce), &QAction::trigger, Qt::QueuedConnection);
                    QCoreApplication::processEvents();
                }
                QTest::keyClick(&box, Qt::Key_Return);
            });
            voce(k.voce)->trigger();
            QCoreApplication::processEvents();
            QStringList mostrati;
            for (const ui::Mostrato& m : copione.mostrati()) mostrati << m.testo;
            EXPECT_EQ(mostrati.join(u'|').toStdString(),
                      (k.finestra ? "Form28|" : "") + k.messaggio);
            if (!doppia)
                unaVolta = istantanea();
            else
                EXPECT_TRUE(unaVolta && istantanea() == *unaVolta) << "the second request changed the system";
        }
    }
}
