// "Riduzione ortogonale" with "Accurata" declined at its question: the dialog comes
// back, still modal, and once it is gone (cancelled, or run after all) the main window
// takes the user's mouse clicks again.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "reductions/form26.h"
#include "reductions/motore_riduzioni.h"
#include "supporto_comandi.h"

namespace {

class AccurataRifiutata : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        motoreOriginale_ = motoreRiduzioni();
        scegli(1, 7);
        sviluppa();
        // A count above the threshold, so that "Accurata" asks; the job itself runs the
        // real reduction over the 21 real columns.
        const int32_t vere = sistema.NumCondizionate;
        sistema.NumCondizionate = Form26::SogliaDomandaAccurata + 1;
        motoreRiduzioni().riduzioneOrtogonaleAccurata = [vere, vero = motoreOriginale_.riduzioneOrtogonaleAccurata](
                                                            Sistema& s, int x, Progresso& p) {
            s.NumCondizionate = vere;
            return vero(s, x, p);
        };
    }

    void TearDown() override
    {
        motoreRiduzioni() = motoreOriginale_;
        ComandiTest::TearDown();
    }

    // "Garanzia 3", "Accurata", OK; the question is answered No.
    static void accurataRifiutata(ui::Copione& copione)
    {
        copione
            .modale([](QWidget& f) {
                auto* d = qobject_cast<Form26*>(&f);
                ASSERT_NE(d, nullptr);
                d->Combo1->setCurrentIndex(1);
                d->Option1_1->click();
                QTest::mouseClick(d->axButton1, Qt::LeftButton);
            })
            .rispondi(ui::Risposta::No);
    }

    // The dialog back after the No: visible, modal, with the choices as they were;
    // then `pulsante` is pressed.
    static std::function<void(QWidget&)> diNuovoPremi(const char* pulsante)
    {
        return [pulsante](QWidget& f) {
            auto* d = qobject_cast<Form26*>(&f);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), d);
            EXPECT_EQ(d->Combo1->currentIndex(), 1);
            EXPECT_TRUE(d->Option1_1->isChecked());
            QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(pulsante)), Qt::LeftButton);
        };
    }

    // The user's click on number box n, through the main window's platform window as
    // the window system delivers it: a window that Qt holds blocked by a modal one
    // never gets it.
    void clicNumero(int n)
    {
        QPushButton* c = w->chkPron[static_cast<size_t>(n - 1)];
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, c->mapTo(w, c->rect().center()));
    }

    // The dialog gone, nothing modal left, and a click on box 40 ticks it.
    void ilClicArrivaAllaPrincipale()
    {
        EXPECT_FALSE(Forms::loaded<Form26>());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        ASSERT_FALSE(w->numeroSelezionato(40));
        clicNumero(40);
        EXPECT_TRUE(w->numeroSelezionato(40));
        EXPECT_EQ(w->testoNumeri(), QStringLiteral("8"));
    }

private:
    MotoreRiduzioni motoreOriginale_;
};

TEST_F(AccurataRifiutata, PoiAnnulla)
{
    {
        ui::Copione copione;
        accurataRifiutata(copione);
        copione.modale(diNuovoPremi("axButton2"));
        voce("RiduzioneOrtogonale")->trigger();
        EXPECT_EQ(copione.messaggi(),
                  QStringList({QStringLiteral("L'elaborazione potrebbe richiedere del tempo, vuoi proseguire?")}));
    }
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    ilClicArrivaAllaPrincipale();
}

TEST_F(AccurataRifiutata, PoiOkESi)
{
    std::optional<EsitoMostrato> esito;
    {
        ui::Copione copione;
        accurataRifiutata(copione);
        copione.modale(diNuovoPremi("axButton1")).rispondi(ui::Risposta::Si);
        leggiEsito(copione, esito);
        voce("RiduzioneOrtogonale")->trigger();
    }
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->condizionate, QStringLiteral("21"));
    EXPECT_GT(sistema.ColonneRidotte.colonne(), 0);
    ilClicArrivaAllaPrincipale();
}

}  // namespace
