// The started main window with helpers to put the system in memory into the states
// that the commands look at: a forecast, a development, panel texts, and a snapshot
// of what a refused or inert command must leave as it was.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <optional>
#include <vector>

#include "ambiente.h"
#include "common/form5.h"
#include "common/servizi.h"
#include "mainwindow/comandi.h"
#include "reductions/form19.h"

// What the outcome window showed while it was open.
struct EsitoMostrato {
    QString integrali, condizionate, ridotte, perCondizionate, percRidotte, label5, frame2;
};

// What a command that does nothing must leave untouched.
struct Istantanea {
    std::vector<int16_t> condizionate, ridotte;
    std::vector<int16_t> accorpate;
    int32_t numCondizionate = 0;
    std::string tipo;
    bool salvato = false, nonAggiornato = false, percentuali = false, interrompi = false, garanzia = false;
    std::array<bool, 16> attive{};
    int16_t iniziale = 0, finale = 0;
    QStringList pannelli;
    bool operator==(const Istantanea&) const = default;
};

class ComandiTest : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
    }

    // Ticks the numbers da..a on the grid (the forecast is rebuilt at each box).
    void scegli(int da, int a)
    {
        for (int n = da; n <= a; ++n) w->selezionaNumero(n, true);
    }

    // Runs a command through its menu item, toolbar key or button.
    QAction* voce(const char* nome) { return w->findChild<QAction*>(QString::fromLatin1(nome)); }
    void tasto(const char* chiave) { w->comandi->Toolbar1_ButtonClick(QString::fromLatin1(chiave)); }

    // The road the user takes to the command, as one call: its menu item, else its
    // toolbar key, else its command button; empty when it has none.
    std::function<void()> strada(Comando c)
    {
        if (QAction* a = w->comandi->azioneMenu(c)) return [a] { a->trigger(); };
        for (const VoceToolbar& t : TabellaToolbar())
            if (t.comando == c && *t.chiave)
                if (QAction* a = w->comandi->azioneToolbar(QString::fromLatin1(t.chiave)))
                    return [a] { a->trigger(); };
        for (const VoceBottone& b : TabellaBottoni())
            if (b.comando == c) {
                QPushButton* p = w->axButton[static_cast<size_t>(b.indice)];
                return [p] { p->click(); };
            }
        return {};
    }

    // The outcome window: read it and close it with "OK".
    static void leggiEsito(ui::Copione& copione, std::optional<EsitoMostrato>& esito)
    {
        copione.modale([&esito](QWidget& f) {
            auto* f5 = qobject_cast<Form5*>(&f);
            ASSERT_NE(f5, nullptr) << f.objectName().toStdString();
            esito = EsitoMostrato{f5->lblIntegrali->text(),       f5->lblCondizionate->text(),
                                  f5->lblRidotte->text(),         f5->lblPerCondizionate->text(),
                                  f5->lblPercRidotte->text(),     f5->Label5->text(),
                                  f5->Frame2->title()};
            QTest::mouseClick(f5->axButton1, Qt::LeftButton);
        });
    }

    // Develops the forecast without conditions ("SVILUPPO"), closing the outcome window.
    void sviluppa()
    {
        ui::Copione copione;
        std::optional<EsitoMostrato> esito;
        leggiEsito(copione, esito);
        w->AvviaSviluppo();
        ASSERT_TRUE(esito.has_value());
    }

    // "Sviluppo ridotto" of the forecast, taken with the dialog's OK; the outcome window
    // read and closed.
    void sviluppoRidotto()
    {
        ui::Copione copione;
        std::optional<EsitoMostrato> esito;
        copione.modale([](QWidget& f) {
            auto* d = qobject_cast<Form19*>(&f);
            ASSERT_NE(d, nullptr);
            d->axButton1->click();
        });
        leggiEsito(copione, esito);
        voce("SviluppoRidotto")->trigger();
        ASSERT_TRUE(esito.has_value());
    }

    Istantanea istantanea() const
    {
        Istantanea i;
        const auto& c = sistema.ColonneCondizionate.dati();
        i.condizionate.assign(c.begin(), c.end());
        const auto& r = sistema.ColonneRidotte.dati();
        i.ridotte.assign(r.begin(), r.end());
        const auto& a = sistema.ColonneAccorpate.dati();
        i.accorpate.assign(a.begin(), a.end());
        i.numCondizionate = sistema.NumCondizionate;
        i.tipo = sistema.TipoRiduzione;
        i.salvato = sistema.SistemaSalvato;
        i.nonAggiornato = sistema.SviluppoNonAggiornato;
        i.percentuali = sistema.PercentualiCalcolate;
        i.interrompi = sistema.Interrompi;
        i.garanzia = sistema.Garanzia100;
        i.attive = sistema.CondizioneAttiva;
        i.iniziale = sistema.EstrazioneIniziale;
        i.finale = sistema.EstrazioneFinale;
        for (int p = 1; p <= 4; ++p) i.pannelli << w->testoPannello(p);
        return i;
    }

    frmOwnMnu* w = nullptr;
};
