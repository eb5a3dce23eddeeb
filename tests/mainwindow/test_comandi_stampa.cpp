// The print entries of the main window open their windows: "Stampa su Tabulato" the
// listing's options Form21, STAMPA (its button, the toolbar's "stampa") the print
// choice Form22.
#include "printing/form21.h"
#include "printing/form22.h"
#include "supporto_comandi.h"

namespace {

class ComandiStampa : public ComandiTest {};

QString apertaDa(const std::function<void()>& comando)
{
    ui::Copione copione;
    copione.modale([](QWidget& f) { f.close(); });
    comando();
    return copione.mostrati().empty() ? QString() : copione.mostrati()[0].testo;
}

}  // namespace

TEST_F(ComandiStampa, OgniVoceApreLaSuaFinestra)
{
    scegli(1, 6);
    ASSERT_NE(CalcolaColonneIntegrali(sistema), 0);
    EXPECT_EQ(apertaDa([&] { voce("StampaTabulato")->trigger(); }), "Form21");
    EXPECT_EQ(apertaDa([&] { QTest::mouseClick(w->findChild<QPushButton*>("axButton5"), Qt::LeftButton); }), "Form22");
    EXPECT_EQ(apertaDa([&] { tasto("stampa"); }), "Form22");
    EXPECT_FALSE(Forms::loaded<Form21>());
    EXPECT_FALSE(Forms::loaded<Form22>());
}
