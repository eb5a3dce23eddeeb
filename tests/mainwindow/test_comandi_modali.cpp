// Every window that a command of the main window shows modally, asked for twice by two
// queued triggers of the same menu item or button (clicks held back while the update
// check runs at start, then delivered together): the window is shown once, the second
// request only brings it to the front, and the program's state is what one request
// leaves.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "printing/printer_port.h"
#include "reductions/form4.h"
#include "support/archivio_generato.h"
#include "support/esecuzioni_ricorsive.h"
#include "supporto_comandi.h"

namespace {

struct CasoModale {
    Comando comando;
    const char* finestra;  // objectName of the window the command shows
    // Answers the command asks for before its window, in the order asked.
    std::function<void(ui::Copione&)> prima;
};

// The commands whose handler shows a window modally as what the command opens.
const std::vector<CasoModale>& casiModali()
{
    using C = Comando;
    static const std::vector<CasoModale> casi = {
        {C::StampaTabulato, "Form21", {}},
        {C::StampaSchedine, "Form20", {}},
        {C::PercentualiVincita, "Form9", {}},
        {C::DividiQuote, "Form23", {}},
        {C::ApriCondizioni, "Form3", {}},
        {C::Garanzia5al100, "Form4", {}},
        {C::Garanzia5al90, "Form4", {}},
        {C::Garanzia5al60, "Form4", {}},
        {C::Garanzia4al100, "Form4", {}},
        {C::Garanzia4al90, "Form4", {}},
        {C::Garanzia4al60, "Form4", {}},
        {C::Garanzia3al100, "Form4", {}},
        {C::Garanzia3al90, "Form4", {}},
        {C::Garanzia3al60, "Form4", {}},
        {C::RiduzioneOrtogonale, "Form26", {}},
        {C::SviluppoRidotto, "Form19", {}},
        {C::ApplicaMatriceRiduzione, "Form28", {}},
        {C::Informazioni, "Form11", {}},
        {C::Spoglio, "Form6", {}},
        {C::ColonneVincenti, "Form12", {}},
        {C::StatisticheCondizioni, "Form16", [](ui::Copione& c) { c.scrivi(QStringLiteral("10")); }},
        {C::GeneraPronostico, "Form14", {}},
        {C::Vincite, "Form18", {}},
        {C::InformazioniProgramma, "Form24", {}},
        {C::RIDUZIONE, "Form4", {}},
        {C::STAMPA, "Form22", {}},
        {C::AggiungiColonna, "Form7", {}},
    };
    return casi;
}

class ComandiModali : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        // Draws in the archive, for the windows that read them.
        archivio_generato::memorizza(archivio_generato::estrazioni(60));
        // A forecast of 1..7 developed and reduced ("Sviluppo ridotto"): every guard of
        // the table lets its command through.
        scegli(1, 7);
        ASSERT_NO_FATAL_FAILURE(sviluppoRidotto());
    }


    struct Esito {
        std::vector<ui::Mostrato> mostrati;
        int ricorsioni = 0;
        bool scaduto = false;
        Istantanea dopo;
    };

    // Queues `volte` triggers of the command, answers what it asks before its window,
    // closes the window with its close box once, and lets the event loop run. A
    // watchdog ends a run that does not finish (the open windows hidden), failing it.
    Esito esegui(const CasoModale& k, int volte)
    {
        Esito e;
        const std::function<void()> trigger = strada(k.comando);
        if (!trigger) {
            ADD_FAILURE() << "no menu item or button";
            return e;
        }
        {
            ContaEsecuzioniRicorsive ricorsioni;
            ui::Copione copione;
            if (k.prima) k.prima(copione);
            copione.modale([](QWidget&) {});
            for (int i = 0; i < volte; ++i) QMetaObject::invokeMethod(w, trigger, Qt::QueuedConnection);
            e.scaduto = giraCodaConGuardia(20000);
            e.mostrati = copione.mostrati();
            e.ricorsioni = ricorsioni.conteggio();
        }
        e.dopo = istantanea();
        return e;
    }
};

// The modal windows shown, in order, as "Form21 Form21".
std::string modaliDi(const std::vector<ui::Mostrato>& mostrati)
{
    QStringList l;
    for (const auto& m : mostrati)
        if (m.tipo == ui::Mostrato::Tipo::Modale) l << m.testo;
    return l.join(u' ').toStdString();
}

}  // namespace

TEST_F(ComandiModali, DueRichiesteInCodaMostranoLaFinestraUnaVolta)
{
    for (const CasoModale& k : casiModali()) {
        const VoceComando& v = voceComando(k.comando);
        SCOPED_TRACE(v.nome);
        ASSERT_FALSE(comandoInAttesa(k.comando));
        // One request: what the command shows and leaves.
        const Esito una = esegui(k, 1);
        ASSERT_FALSE(una.scaduto);
        ASSERT_EQ(modaliDi(una.mostrati), k.finestra);
        // Two requests queued together: the same, and the loop ends.
        const Esito due = esegui(k, 2);
        EXPECT_FALSE(due.scaduto);
        EXPECT_EQ(due.ricorsioni, 0);
        EXPECT_EQ(modaliDi(due.mostrati), k.finestra);
        EXPECT_EQ(due.mostrati.size(), una.mostrati.size());
        EXPECT_TRUE(due.dopo == una.dopo) << "the second request changed the system";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The user has changed the guarantee in the reduction dialog opened by a preset when
// another preset's click, held back, arrives: the dialog stays as the user has it, and
// closing it with "Annulla" leaves the system as it was.
TEST_F(ComandiModali, PresetInRitardoNonCambiaLaSceltaAperta)
{
    const Istantanea prima = istantanea();
    std::optional<int> garanziaDopo;
    ui::Copione copione;
    copione.modale([this, &garanziaDopo](QWidget& f) {
        QPointer<Form4> d = qobject_cast<Form4*>(&f);
        ASSERT_FALSE(d.isNull());
        ASSERT_EQ(d->garanzia(), 4);
        QTest::mouseClick(d->Option11, Qt::LeftButton);
        ASSERT_EQ(d->garanzia(), 2);
        QAction* preset = voce("Garanzia4al60");
        QMetaObject::invokeMethod(preset, &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        ASSERT_FALSE(d.isNull()) << "the open dialog was replaced";
        garanziaDopo = d->garanzia();
        QTest::mouseClick(d->axButton2, Qt::LeftButton);
    });
    voce("Garanzia5al100")->trigger();
    EXPECT_EQ(garanziaDopo, 2);
    EXPECT_EQ(modaliDi(copione.mostrati()), "Form4");
    EXPECT_TRUE(istantanea() == prima);
}

namespace {

// The window a modal window is a transient of on the windowing system: the one a window
// manager minimises and restores together with it ("nessuna" for the program's hidden
// leader, as the system sees a window without one).
std::string sopraA(QWidget& finestra)
{
    const QWindow* t = finestra.windowHandle() ? finestra.windowHandle()->transientParent() : nullptr;
    if (!t) return "nessuna";
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v->windowHandle() == t) return v->objectName().toStdString();
    return "sconosciuta";
}

// A window that a modal window of a command shows modally in turn: the button pressed on
// the first, and the window that comes up over it.
struct CasoAnnidato {
    Comando comando;
    const char* finestra;
    const char* pulsante;
    const char* sopra;
    std::function<void(ui::Copione&)> prima;
};

}  // namespace

// Every window that a command shows modally, and every window those show modally in turn
// (the print preview, the forecast statistics, the winning column's check, ...), is a
// transient of the main window: a window manager minimises it with the main window and
// restores them together, never leaving the main window on screen, blocked, while the
// window that blocks it is hidden.
TEST_F(ComandiModali, OgniFinestraModaleEDellaFinestraPrincipale)
{
    const std::string principale = w->objectName().toStdString();
    ASSERT_FALSE(principale.empty());
    for (const CasoModale& k : casiModali()) {
        SCOPED_TRACE(voceComando(k.comando).nome);
        std::string sopra = "non mostrata";
        {
            ui::Copione copione;
            if (k.prima) k.prima(copione);
            copione.modale([&sopra](QWidget& f) { sopra = sopraA(f); });
            strada(k.comando)();
        }
        EXPECT_EQ(sopra, principale) << k.finestra;
    }
    using C = Comando;
    const std::vector<CasoAnnidato> annidati = {
        {C::StampaTabulato, "Form21", "axButton1", "frmPrintView", {}},
        {C::GeneraPronostico, "Form14", "Command1", "frmStatistiche", {}},
        {C::Spoglio, "Form6", "axButton2_0", "Form8", {}},
        {C::ColonneVincenti, "Form12", "Command3", "Form25", {}},
        {C::ColonneVincenti, "Form12", "Command1", "Form15", {}},
        {C::ColonneVincenti, "Form12", "Command2", "Form13", {}},
    };
    // The listing's preview needs a printer.
    const PortaTemporanea stampante(std::make_shared<PortaImmagini>());
    for (const CasoAnnidato& k : annidati) {
        SCOPED_TRACE(std::string(k.finestra) + " > " + k.sopra);
        std::string primo = "non mostrata", secondo = "non mostrata", nome;
        {
            ui::Copione copione;
            if (k.prima) k.prima(copione);
            copione.modale([&](QWidget& f) {
                primo = sopraA(f);
                QPushButton* b = f.findChild<QPushButton*>(QString::fromLatin1(k.pulsante));
                ASSERT_NE(b, nullptr);
                b->click();
            });
            copione.modale([&](QWidget& g) {
                nome = g.objectName().toStdString();
                secondo = sopraA(g);
            });
            strada(k.comando)();
        }
        EXPECT_EQ(primo, principale);
        EXPECT_EQ(nome, k.sopra);
        // Over the main window, or over the window it covers.
        EXPECT_TRUE(secondo == principale || secondo == k.finestra) << secondo;
    }
}
