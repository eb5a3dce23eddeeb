// The roads to the end: Esci with a saved or unsaved system, the user's close box,
// a close by the program. The save question, the print pages, the clean-up of the
// windows and of the archive, and the end of the application.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>

#include <optional>

#include "ambiente.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/form5.h"
#include "conditions/form3.h"
#include "mainwindow/form11.h"
#include "mainwindow/form24.h"
#include "reductions/form4.h"

namespace {

enum class Via { Esci, ChiusuraUtente, ChiusuraProgramma };

struct CasoUscita {
    const char* nome;
    bool salvato;
    Via via;
    std::optional<ui::Risposta> risposta;  // the answer to the save question, if asked
    bool salvaRiesce;                      // what save-as answers: the system was written
    bool pulizia;                          // print pages, windows and archive closed
    int salvataggi;                        // runs of save-as
    bool esce;                             // the application ends and the main window goes
};

void PrintTo(const CasoUscita& c, std::ostream* os)
{
    *os << c.nome;
}

class Uscita : public AmbientePrincipale, public ::testing::WithParamInterface<CasoUscita> {};

void scrivi(const QString& percorso)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

TEST_P(Uscita, Strade)
{
    const CasoUscita& c = GetParam();
    QPointer<frmOwnMnu> w = &avvia();
    int salvataggi = 0;
    w->SalvaConNome = [&salvataggi, &c] {
        ++salvataggi;
        return c.salvaRiesce;
    };
    sistema.SistemaSalvato = c.salvato;

    const QDir d(cartella());
    scrivi(d.filePath("~EMF1.emf"));
    scrivi(d.filePath("~PaginaVideo2.emf"));
    scrivi(d.filePath("altro.emf"));
    // Two windows loaded and hidden; Form17 never loaded.
    Forms::get<Form5>();
    Forms::get<Form3>();

    {
        ui::Copione copione;
        if (c.risposta) copione.rispondi(*c.risposta);
        switch (c.via) {
        case Via::Esci:
            w->findChild<QAction*>("Esci")->trigger();
            break;
        case Via::ChiusuraUtente:
            // Refused only when the save asked for did not happen.
            EXPECT_EQ(restaAperta(*w), !c.esce);
            break;
        case Via::ChiusuraProgramma:
            w->close();
            break;
        }
        if (c.risposta) {
            ASSERT_EQ(copione.mostrati().size(), 1u);
            const ui::Mostrato& m = copione.mostrati()[0];
            EXPECT_EQ(m.testo, "Vuoi salvare il sistema in memoria?");
            EXPECT_EQ(m.titolo, "Attenzione");
            EXPECT_EQ(m.icona, ui::Icona::Domanda);
            EXPECT_EQ(m.pulsanti, ui::Pulsanti::SiNoEscAnnulla);
            EXPECT_EQ(m.predefinito, 1);
        } else {
            EXPECT_TRUE(copione.mostrati().empty());
        }
    }

    EXPECT_EQ(salvataggi, c.salvataggi);
    EXPECT_EQ(QFileInfo::exists(d.filePath("~EMF1.emf")), !c.pulizia);
    EXPECT_EQ(QFileInfo::exists(d.filePath("~PaginaVideo2.emf")), !c.pulizia);
    EXPECT_TRUE(QFileInfo::exists(d.filePath("altro.emf")));
    EXPECT_EQ(Forms::loaded<Form5>(), !c.pulizia);
    EXPECT_EQ(Forms::loaded<Form3>(), !c.pulizia);
    EXPECT_FALSE(Forms::loaded<Form17>());
    EXPECT_FALSE(Forms::loaded<Form2>());
    EXPECT_EQ(archivioAperto(), !c.pulizia);

    // A road that ends the application ends it once, and the main window is gone; one
    // stopped by a save that did not happen leaves the program running.
    EXPECT_EQ(fine, c.esce ? std::vector<int>{0} : std::vector<int>{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.isNull(), c.esce);
    if (!c.esce) {
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, Uscita,
    ::testing::Values(
        CasoUscita{"SalvatoEsci", true, Via::Esci, std::nullopt, true, true, 0, true},
        CasoUscita{"NonSalvatoNoEsci", false, Via::Esci, ui::Risposta::No, true, true, 0, true},
        CasoUscita{"NonSalvatoSiEsci", false, Via::Esci, ui::Risposta::Si, true, true, 1, true},
        CasoUscita{"NonSalvatoSiNonSalvatoResta", false, Via::Esci, ui::Risposta::Si, false, false, 1, false},
        CasoUscita{"ChiusuraUtenteSalvato", true, Via::ChiusuraUtente, std::nullopt, true, true, 0, true},
        CasoUscita{"ChiusuraUtenteNonSalvatoNo", false, Via::ChiusuraUtente, ui::Risposta::No, true, true, 0, true},
        CasoUscita{"ChiusuraUtenteNonSalvatoSi", false, Via::ChiusuraUtente, ui::Risposta::Si, true, true, 1, true},
        CasoUscita{"ChiusuraUtenteSiNonSalvatoResta", false, Via::ChiusuraUtente, ui::Risposta::Si, false, false, 1,
                   false},
        CasoUscita{"ChiusuraProgrammaNonSalvato", false, Via::ChiusuraProgramma, std::nullopt, true, false, 0, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A save that throws has not happened: the exit stops, and nothing is cleaned up.
TEST_F(AmbientePrincipale, UnSalvataggioInErroreFermaLUscita)
{
    frmOwnMnu& w = avvia();
    w.SalvaConNome = []() -> bool { throw std::runtime_error("disco pieno"); };
    sistema.SistemaSalvato = false;
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Si);
    w.findChild<QAction*>("Esci")->trigger();
    EXPECT_TRUE(archivioAperto());
    EXPECT_TRUE(fine.empty());
    EXPECT_FALSE(sistema.SistemaSalvato);
}

TEST(Chiusura, OrdineDelleFinestre)
{
    // Form2 .. Form25 by number; each later window adds its line in that order.
    const QStringList nomi = FinestreChiusura();
    ASSERT_FALSE(nomi.isEmpty());
    int precedente = 1;
    for (const QString& n : nomi) {
        ASSERT_TRUE(n.startsWith("Form")) << n.toStdString();
        const int numero = n.mid(4).toInt();
        EXPECT_GT(numero, precedente) << n.toStdString();
        EXPECT_LE(numero, 25);
        precedente = numero;
    }
    // Every window built so far is on the list.
    for (const char* n : {"Form2", "Form3", "Form4", "Form5", "Form6", "Form8", "Form9", "Form10", "Form11", "Form12",
                          "Form13", "Form15", "Form16", "Form17", "Form18", "Form20", "Form23", "Form24", "Form25"})
        EXPECT_TRUE(nomi.contains(QString::fromLatin1(n))) << n;
}

TEST_F(AmbientePrincipale, ChiudiApplicazioneNonCreaFinestre)
{
    avvia();
    // The reduction dialog left open is closed; the others are never created.
    Forms::get<Form4>();
    ChiudiApplicazione();
    for (bool caricata : {Forms::loaded<Form2>(), Forms::loaded<Form3>(), Forms::loaded<Form4>(), Forms::loaded<Form5>(),
                          Forms::loaded<Form11>(), Forms::loaded<Form17>(), Forms::loaded<Form24>()})
        EXPECT_FALSE(caricata);
    EXPECT_FALSE(archivioAperto());
}
