// The option buttons of every window: each set of options is a group of its own, so a
// click or a double click on the selected option keeps it selected and a choice in one
// set leaves the others as they were; the reduction then runs with the guarantee shown.
#include <QAbstractButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/form13.h"
#include "archive/form15.h"
#include "mainwindow/form7.h"
#include "predictions/form14.h"
#include "printing/form22.h"
#include "reductions/form26.h"
#include "reductions/form4.h"
#include "supporto_comandi.h"
#include "support/archivio_generato.h"

namespace {

struct Finestra {
    const char* nome;
    std::function<QWidget&()> apri;
    std::vector<std::vector<const char*>> gruppi;  // objectNames of the options of each set
    std::function<void(QWidget&)> prepara;         // shows every option (clicks made first)
};

QAbstractButton* opzione(QWidget& f, const char* nome)
{
    return f.findChild<QAbstractButton*>(QString::fromLatin1(nome));
}

// The option of the set that is selected; "" for none, "+" for more than one.
std::string selezionata(QWidget& f, const std::vector<const char*>& gruppo)
{
    std::string s;
    for (const char* n : gruppo)
        if (QAbstractButton* b = opzione(f, n); b && b->isChecked()) s = s.empty() ? n : "+";
    return s;
}

// Where the user clicks an option: its mark and the start of its caption (a plain
// option button takes clicks there only).
QPoint punto(const QAbstractButton& b)
{
    return {b.height() / 2, b.height() / 2};
}

void clic(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, punto(*b));
}

// A double click as the window system delivers it: press, release, and the second
// press arriving as a double click, then its release.
void doppioClic(QAbstractButton* b)
{
    QWindow* w = b->window()->windowHandle();
    ASSERT_NE(w, nullptr);
    QTest::mouseDClick(w, Qt::LeftButton, {}, b->mapTo(b->window(), punto(*b)));
}

class GruppiOpzioni : public ComandiTest {};

}  // namespace

TEST_F(GruppiOpzioni, UnClicSullOpzioneSceltaLaLascia)
{
    archivio_generato::memorizza(archivio_generato::estrazioni(60));
    scegli(1, 7);
    sviluppa();
    const std::vector<Finestra> finestre = {
        {"Form4", [] () -> QWidget& { return Forms::get<Form4>(); },
         {{"Option1", "Option2", "Option3", "Option11"},
          {"Option4", "Option5", "Option6", "Option7"},
          {"Option8", "Option9", "Option10", "Option12"}},
         // "metodo 4" shows the compression levels and "Ultra".
         [](QWidget& f) { clic(opzione(f, "Option7")); }},
        {"Form26", [] () -> QWidget& { return Forms::get<Form26>(); }, {{"Option1_0", "Option1_1"}}, {}},
        {"Form7", [] () -> QWidget& { return Forms::get<Form7>(); }, {{"Option1", "Option2"}}, {}},
        {"Form22", [] () -> QWidget& { return Forms::get<Form22>(); }, {{"Option1", "Option2"}}, {}},
        {"Form14", [] () -> QWidget& { return Forms::get<Form14>(); }, {{"Option1_0", "Option1_1", "Option1_2"}}, {}},
        {"Form13", [] () -> QWidget& { return Forms::get<Form13>(); }, {{"Option2", "Option1"}}, {}},
        {"Form15", [] () -> QWidget& { return Forms::get<Form15>(); }, {{"Option2", "Option1"}}, {}},
    };
    for (const Finestra& fin : finestre) {
        SCOPED_TRACE(fin.nome);
        QWidget& f = fin.apri();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (fin.prepara) fin.prepara(f);
        for (size_t g = 0; g < fin.gruppi.size(); ++g) {
            for (const char* nome : fin.gruppi[g]) {
                QAbstractButton* b = opzione(f, nome);
                ASSERT_NE(b, nullptr) << nome;
                if (!b->isVisible()) continue;  // "Garanzia 5 punti" is never shown
                ASSERT_TRUE(b->isEnabled()) << nome;
                SCOPED_TRACE(nome);
                std::vector<std::string> altri;
                for (size_t h = 0; h < fin.gruppi.size(); ++h)
                    if (h != g) altri.push_back(selezionata(f, fin.gruppi[h]));

                clic(b);
                EXPECT_EQ(selezionata(f, fin.gruppi[g]), nome) << "first click";
                clic(b);
                EXPECT_EQ(selezionata(f, fin.gruppi[g]), nome) << "second click";
                doppioClic(b);
                EXPECT_EQ(selezionata(f, fin.gruppi[g]), nome) << "double click";
                // Space on the focused option, as a click.
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, Qt::Key_Space);
                EXPECT_EQ(selezionata(f, fin.gruppi[g]), nome) << "Space";

                std::vector<std::string> dopo;
                for (size_t h = 0; h < fin.gruppi.size(); ++h)
                    if (h != g) dopo.push_back(selezionata(f, fin.gruppi[h]));
                EXPECT_EQ(dopo, altri) << "the other sets";
            }
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Twelve numbers developed (792 columns), RIDUZIONE, a double click on "Garanzia 3
// punti" and "Avvia": the reduction keeps 3 points, as the dialog shows.
TEST_F(GruppiOpzioni, RiduzioneConLaGaranziaMostrata)
{
    scegli(1, 12);
    sviluppa();
    ASSERT_EQ(sistema.NumCondizionate, 792);
    for (const bool doppio : {true, false}) {
        SCOPED_TRACE(doppio ? "double click" : "two clicks");
        std::optional<EsitoMostrato> esito;
        bool scelta = false;
        {
            ui::Copione copione;
            copione.modale([&scelta, doppio](QWidget& f) {
                auto& f4 = static_cast<Form4&>(f);
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&f4));
                if (doppio) {
                    doppioClic(f4.Option3);
                } else {
                    clic(f4.Option3);
                    clic(f4.Option3);
                }
                scelta = f4.Option3->isChecked();
                QTest::mouseClick(f4.axButton1, Qt::LeftButton);
            });
            leggiEsito(copione, esito);
            QTest::mouseClick(w->axButton[3], Qt::LeftButton);
        }
        EXPECT_TRUE(scelta);
        ASSERT_TRUE(esito.has_value());
        EXPECT_EQ(sistema.TipoRiduzione, "N-2 (3 punti), al 100%");
        EXPECT_EQ(esito->ridotte, "10");
        EXPECT_EQ(esito->percRidotte, "1: 79");
    }
}
