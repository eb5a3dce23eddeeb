// The window registry: load on first use, one instance, unload with its handling.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/forms.h"

namespace {

// Exercises the Forms registry with small windows that record what happens to them. FinestraA
// counts its creations, unload handlers and destructions in the shared counters, while FinestraC
// and FinestraD append to a shared list that shows the order of their handlers. The fixture zeroes
// the counters before a test and empties the registry after it, so tests start with no window
// loaded.
struct Contatori {
    int creati = 0, scaricati = 0, distrutti = 0;
};
Contatori contatori;

class FinestraA : public QWidget, public FormScaricabile {
public:
    FinestraA()
    {
        ++contatori.creati;
        auto* b = new QPushButton("Chiudi", this);
        b->setObjectName("Command1");
        // "Unload Me" from the window's own handler.
        connect(b, &QPushButton::clicked, this, [] { Forms::unload<FinestraA>(); });
    }
    ~FinestraA() override { ++contatori.distrutti; }
    void Unload() override
    {
        ++contatori.scaricati;
        // While unloading, the window is still the loaded instance.
        vistoCaricato = Forms::loaded<FinestraA>() && Forms::instance<FinestraA>() == this;
        stato.clear();
    }
    // Static, so the test can still read it once the window is gone.
    static inline bool vistoCaricato = false;
    QString stato;
};

// Has no unload handler, so the registry must also manage plain widgets.
class FinestraB : public QWidget {};

std::vector<QString> ordine;
// Unload is private here, so the registry can reach it only through the FormScaricabile interface.
class FinestraC : public QWidget, public FormScaricabile {
    void Unload() override { ordine.push_back("C"); }
};
class FinestraD : public QWidget, public FormScaricabile {
    void Unload() override { ordine.push_back("D"); }
};

class Forms_ : public ::testing::Test {
protected:
    // The reset belongs here and not in TearDown, where unloadAll may still raise the counters.
    void SetUp() override { contatori = {}; }
    void TearDown() override { Forms::unloadAll(); }
};

TEST_F(Forms_, GetCreaUnaVoltaSolaELoadedNonCrea)
{
    EXPECT_FALSE(Forms::loaded<FinestraA>());
    EXPECT_EQ(Forms::instance<FinestraA>(), nullptr);
    EXPECT_EQ(contatori.creati, 0);
    FinestraA& a = Forms::get<FinestraA>();
    a.stato = "tenuto mentre nascosta";
    EXPECT_TRUE(Forms::loaded<FinestraA>());
    EXPECT_EQ(&Forms::get<FinestraA>(), &a);
    EXPECT_EQ(Forms::get<FinestraA>().stato, "tenuto mentre nascosta");
    EXPECT_EQ(contatori.creati, 1);
    EXPECT_FALSE(a.isVisible());   // loading does not show
    EXPECT_FALSE(Forms::loaded<FinestraB>());
}

TEST_F(Forms_, UnloadEseguelaGestioneEDistrugge)
{
    Forms::get<FinestraA>().show();
    Forms::unload<FinestraA>();
    EXPECT_EQ(contatori.scaricati, 1);
    EXPECT_TRUE(FinestraA::vistoCaricato);
    EXPECT_FALSE(Forms::loaded<FinestraA>());
    // Delivers the pending deferred deletions by hand, since no event loop runs in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contatori.distrutti, 1);
    // The next use loads a fresh instance.
    EXPECT_TRUE(Forms::get<FinestraA>().stato.isEmpty());
    EXPECT_EQ(contatori.creati, 2);
}

TEST_F(Forms_, UnloadDiUnaFinestraNonCaricataNonFaNulla)
{
    Forms::unload<FinestraA>();
    EXPECT_EQ(contatori.creati, 0);
    EXPECT_EQ(contatori.scaricati, 0);
    EXPECT_FALSE(Forms::loaded<FinestraA>());
}

TEST_F(Forms_, UnloadDalSuoStessoPulsante)
{
    FinestraA& a = Forms::get<FinestraA>();
    a.show();
    // The handler unloads the window while its button is still emitting clicked, so deleting the
    // window at once would destroy the button under its own event.
    QTest::mouseClick(a.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(Forms::loaded<FinestraA>());
    EXPECT_EQ(contatori.scaricati, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contatori.distrutti, 1);
}

TEST_F(Forms_, FinestraDistruttaAltroveNonECaricata)
{
    // Deletes the window behind the registry's back: the registry must forget it without running
    // Unload, and the next get builds a second one.
    delete &Forms::get<FinestraA>();
    EXPECT_FALSE(Forms::loaded<FinestraA>());
    EXPECT_EQ(contatori.scaricati, 0);
    Forms::get<FinestraA>();
    EXPECT_EQ(contatori.creati, 2);
}

TEST_F(Forms_, UnloadAllDallUltimaCaricataEDistruggeSubito)
{
    // SetUp does not clear this list, so the test does.
    ordine.clear();
    Forms::get<FinestraC>();
    Forms::get<FinestraA>();
    Forms::get<FinestraD>();
    Forms::get<FinestraB>();
    Forms::unloadAll();
    // Loaded as C, A, D, B and unloaded in reverse; A only counts and B has no handler, which
    // leaves D, then C.
    EXPECT_EQ(ordine, (std::vector<QString>{"D", "C"}));
    EXPECT_EQ(contatori.scaricati, 1);
    // No deferred deletion is delivered before this check, so unloadAll must destroy the windows
    // itself.
    EXPECT_EQ(contatori.distrutti, 1);
    EXPECT_FALSE(Forms::loaded<FinestraA>());
    EXPECT_FALSE(Forms::loaded<FinestraB>());
    EXPECT_FALSE(Forms::loaded<FinestraC>());
}

}  // namespace
