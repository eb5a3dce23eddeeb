// Shared set-up of the listing's tests: an image printer current, a stand-in main
// window (file, forecast label, cost panel), the win-percentage labels, a fresh system
// in memory, and readers of the call log.
#pragma once

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "engine/sistema.h"
#include "engine/supporto_colonne.h"
#include "printing/anteprima_registro.h"
#include "supporto_anteprima.h"

class PrincipaleTabulato : public ServiziPrincipale {
public:
    QString testoPannello(int p) const override { return p == 4 ? costo : QString(); }
    void scriviPannello(int, const QString&) override {}
    QString testoNumeri() const override { return numeri; }
    void svuotaListaColonne() override {}
    bool numeroSelezionato(int) const override { return false; }
    void selezionaNumero(int, bool) override {}
    QString titolo() const override { return {}; }
    void impostaTitolo(const QString&) override {}
    void cursoreAttesa(bool) override {}
    void abilitaMenu(bool) override {}
    QWidget* finestra() override { return nullptr; }
    QString fileSistema() const override { return file; }

    QString costo = QStringLiteral("Costo Sistema (€):  0");
    QString numeri = QStringLiteral("0");
    QString file;
};

// A text drawn: its page, place and text.
struct Scritto {
    int32_t pagina = 0, x = 0, y = 0;
    QString testo;
};

// The PrintOut calls of the log, in order.
inline std::vector<Scritto> scritti(const AnteprimaRegistro& r)
{
    static const QRegularExpression re(QStringLiteral("^PrintOut\\((-?\\d+), (-?\\d+), \"(.*)\"\\)$"));
    std::vector<Scritto> v;
    for (const auto& c : r.voci()) {
        const auto m = re.match(c.testo);
        if (m.hasMatch()) v.push_back({c.pagina, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
    }
    return v;
}

// The first text that starts with `inizio`.
inline std::optional<Scritto> scritto(const AnteprimaRegistro& r, const QString& inizio)
{
    for (const Scritto& s : scritti(r))
        if (s.testo.startsWith(inizio)) return s;
    return std::nullopt;
}

// Every text that starts with `inizio`.
inline std::vector<Scritto> tuttiGliScritti(const AnteprimaRegistro& r, const QString& inizio)
{
    std::vector<Scritto> v;
    for (const Scritto& s : scritti(r))
        if (s.testo.startsWith(inizio)) v.push_back(s);
    return v;
}

class AmbienteTabulato : public ::testing::Test {
protected:
    void SetUp() override
    {
        sistema.inizializza();
        RegistraPrincipale(&principale_);
        servizi::PercentualiForm9 = [this]() -> std::optional<servizi::EtichettePercentuali> {
            if (!form9Caricata) return std::nullopt;
            return etichette;
        };
        for (size_t k = 1; k <= 4; ++k) {
            etichette.lblPuntiMin[k] = QString::number(k);
            etichette.lblPuntiMax[k] = QString::number(10 * k);
            etichette.lblPerc[k] = QStringLiteral("%1,50").arg(20 * k);
        }
        etichette.lblGaranzia = QStringLiteral("Garanzia minima:  1/5");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegistraPrincipale(nullptr);
        servizi::PercentualiForm9 = nullptr;
        sistema.inizializza();
    }

    // A started document as the header leaves it (the sections' own tests).
    static void avvia(AnteprimaRegistro& r)
    {
        r.StartDoc();
        r.ScaleMode(0, 0, 3000, 4000);
        r.FontName(QStringLiteral("verdana"));
    }

    // `n` conditioned columns: column j holds j..j+4 shifted into 1..55.
    static void colonne(int32_t n)
    {
        sistema.ColonneCondizionate.ridimensiona(n);
        for (int32_t j = 1; j <= n; ++j)
            for (int p = 1; p <= 5; ++p) sistema.ColonneCondizionate(p, j) = static_cast<int16_t>((j + p - 2) % 51 + p);
        sistema.NumCondizionate = n;
    }

    AmbienteAnteprima ambiente;
    PrincipaleTabulato principale_;
    servizi::EtichettePercentuali etichette;
    bool form9Caricata = false;
};
