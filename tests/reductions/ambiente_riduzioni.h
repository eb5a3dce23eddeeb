// Shared set-up of the reduction window tests: a stand-in main window that records
// what the reductions write into it, the Form9 unload hook counted, the engine table
// of the reductions restored after each test, and helpers to build a system.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "common/form5.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "engine/supporto_colonne.h"
#include "reductions/motore_riduzioni.h"

// Records panel writes in order, the emptying of the column list, the busy pointer
// and the menus.
class PrincipaleRegistrata : public ServiziPrincipale {
public:
    QString testoPannello(int p) const override { return p >= 1 && p <= 4 ? pannelli[static_cast<size_t>(p)] : QString(); }
    void scriviPannello(int p, const QString& t) override
    {
        if (p < 1 || p > 4) return;
        pannelli[static_cast<size_t>(p)] = t;
        scritture.emplace_back(p, t);
    }
    QString testoNumeri() const override { return lblNumeri; }
    void svuotaListaColonne() override { ++listeSvuotate; }
    bool numeroSelezionato(int) const override { return false; }
    void selezionaNumero(int, bool) override {}
    QString titolo() const override { return {}; }
    void impostaTitolo(const QString&) override {}
    void cursoreAttesa(bool a) override { attesa = a; }
    void abilitaMenu(bool a) override { menuAbilitati = a; }
    QWidget* finestra() override { return nullptr; }

    QString lblNumeri;  // the forecast size the label shows
    std::array<QString, 5> pannelli{};
    std::vector<std::pair<int, QString>> scritture;
    int listeSvuotate = 0;
    bool attesa = false;
    bool menuAbilitati = true;
};

// What the outcome window showed when it came up.
struct EsitoMostrato {
    QString integrali, condizionate, ridotte, perCondizionate, percRidotte;
};

class AmbienteRiduzioni : public ::testing::Test {
protected:
    void SetUp() override
    {
        sistema.inizializza();
        sistema.CostoColonna = Currency::daDecimillesimi(15000);  // 1,50 euro
        RegistraPrincipale(&principale_);
        motoreOriginale_ = motoreRiduzioni();
        servizi::ScaricaForm9 = [this] { ++form9Scaricata; };
    }

    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegistraPrincipale(nullptr);
        motoreRiduzioni() = motoreOriginale_;
        servizi::ScaricaForm9 = nullptr;
        sistema.inizializza();
    }

    // The forecast 1..numeri and its conditioned columns: the first `quante` columns
    // of the integral development (all of them when quante is 0).
    static void sistemaIntegrale(int numeri, int quante = 0)
    {
        test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(numeri));
        auto colonne = test_colonne::integrale(test_colonne::daUnoA(numeri));
        if (quante > 0 && quante < static_cast<int>(colonne.size())) colonne.resize(static_cast<size_t>(quante));
        test_colonne::impostaCondizionate(sistema, colonne);
    }

    // Reduced columns: the first k conditioned columns.
    static void ridotteDalleCondizionate(Sistema& s, int k)
    {
        s.ColonneRidotte.svuota();
        for (int c = 1; c <= k && c <= s.NumCondizionate; ++c) s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(c) + 1, 5);
    }

    // A script answer for the outcome window: records its labels and presses OK.
    static std::function<void(QWidget&)> leggiEsito(EsitoMostrato& e)
    {
        return [&e](QWidget& w) {
            auto* f = qobject_cast<Form5*>(&w);
            ASSERT_NE(f, nullptr) << "the modal window is not Form5";
            e = {f->lblIntegrali->text(), f->lblCondizionate->text(), f->lblRidotte->text(),
                 f->lblPerCondizionate->text(), f->lblPercRidotte->text()};
            f->axButton1->click();
        };
    }

    PrincipaleRegistrata principale_;
    int form9Scaricata = 0;

private:
    MotoreRiduzioni motoreOriginale_;
};
