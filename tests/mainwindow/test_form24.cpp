// The about box: the credits of the archive, the scrolling text and its restart, the
// timer stopped when the window closes.
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include "common/archivio.h"
#include "common/twips.h"
#include "mainwindow/form24.h"
#include "supporto_comandi.h"

namespace {

class Crediti : public ComandiTest {
protected:
    // The ticks come from the test alone.
    void SetUp() override
    {
        ComandiTest::SetUp();
        Form24::tickDalTimer = false;
    }
    void TearDown() override
    {
        Form24::tickDalTimer = true;
        ComandiTest::TearDown();
    }
    void apri(std::function<void(Form24&)> azione)
    {
        ui::Copione copione;
        copione.modale([&azione](QWidget& f) {
            auto* f24 = qobject_cast<Form24*>(&f);
            ASSERT_NE(f24, nullptr);
            azione(*f24);
        });
        voce("InformazioniProgramma")->trigger();
    }
};

}  // namespace

TEST_F(Crediti, TestoDellArchivioEOrologio)
{
    esegui("UPDATE commenti SET commento3 = ?", {QStringLiteral("Grazie a chi ha provato il programma.")});
    apri([](Form24& f) {
        EXPECT_EQ(f.windowTitle(), "Informazioni sul programma");
        EXPECT_EQ(f.Label1->text(), "Quorvantel");
        EXPECT_EQ(f.Text1->toPlainText(), "Grazie a chi ha provato il programma.");
        EXPECT_TRUE(f.Timer1->isActive());
        EXPECT_EQ(f.Timer1->interval(), 60);
        EXPECT_EQ(f.topTwips(), 600);
        EXPECT_EQ(f.Text1->y(), tw(600));
    });
}

TEST_F(Crediti, ScorreEDopo250PassiRiparte)
{
    apri([](Form24& f) {
        for (int i = 0; i < 250; ++i) f.Timer1_Timer();
        EXPECT_EQ(f.topTwips(), -1900);
        EXPECT_EQ(f.Text1->y(), tw(-1900));
        f.Timer1_Timer();
        EXPECT_EQ(f.topTwips(), 600);
        EXPECT_EQ(f.Text1->y(), tw(600));
        // Ten twips are less than a pixel: the count is kept exactly all the same.
        for (int i = 0; i < 3; ++i) f.Timer1_Timer();
        EXPECT_EQ(f.topTwips(), 570);
    });
}

TEST_F(Crediti, ChiudereFermaLOrologioERiapreDaCapo)
{
    QPointer<QTimer> orologio;
    bool attivoDopo = true;
    apri([&](Form24& f) {
        for (int i = 0; i < 40; ++i) f.Timer1_Timer();
        orologio = f.Timer1;
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        attivoDopo = orologio && orologio->isActive();
    });
    EXPECT_FALSE(attivoDopo);
    EXPECT_FALSE(Forms::loaded<Form24>());
    apri([](Form24& f) { EXPECT_EQ(f.topTwips(), 600); });
}

TEST_F(Crediti, SenzaCommentiTestoVuoto)
{
    esegui("DELETE FROM commenti");
    // No script for a message: none may appear.
    apri([](Form24& f) { EXPECT_TRUE(f.Text1->toPlainText().isEmpty()); });
}
