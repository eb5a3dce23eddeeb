#include "common/principale.h"

#include <optional>

#include "common/testo.h"
#include "engine/sistema.h"

namespace {

// Stands in while no main window exists: nothing to show, nothing to change.
class PrincipaleAssente final : public ServiziPrincipale {
public:
    QString testoPannello(int) const override { return {}; }
    void scriviPannello(int, const QString&) override {}
    QString testoNumeri() const override { return {}; }
    void svuotaListaColonne() override {}
    bool numeroSelezionato(int) const override { return false; }
    void selezionaNumero(int, bool) override {}
    QString titolo() const override { return {}; }
    void impostaTitolo(const QString&) override {}
    void cursoreAttesa(bool) override {}
    void abilitaMenu(bool) override {}
    QWidget* finestra() override { return nullptr; }
};

PrincipaleAssente assente;
ServiziPrincipale* registrata = nullptr;

}  // namespace

ServiziPrincipale& principale()
{
    return registrata ? *registrata : assente;
}

bool principaleCaricata()
{
    return registrata != nullptr;
}

void RegistraPrincipale(ServiziPrincipale* p)
{
    registrata = p;
}

QString TestoCostoSistema(const Sistema& s, Currency prezzo, CostoNullo nullo)
{
    const QString prefisso = QStringLiteral("Costo Sistema (€): ");
    const QString testoZero = QStringLiteral("Costo Sistema (€):  0");
    if (ColonneGiocate(s) <= 0) {
        if (nullo == CostoNullo::TestoZero) return testoZero;
        if (nullo == CostoNullo::ComeMostrato) {
            // A count of 0 priced reads the same at any price.
            const QString zeroPrezzato = prefisso + formattaQ(Currency{}, "##,##0.00");
            const QString mostrato = principale().testoPannello(4);
            return mostrato == zeroPrezzato ? zeroPrezzato : testoZero;
        }
    }
    const std::optional<Currency> costo = CostoSistemaEntro(s, prezzo);
    return prefisso + (costo ? formattaQ(*costo, "##,##0.00") : QStringLiteral("Overflow"));
}

QString TestoCostoSistema(const Sistema& s, CostoNullo nullo)
{
    return TestoCostoSistema(s, s.CostoColonna, nullo);
}

void ScriviCostoSistema(const Sistema& s, CostoNullo nullo)
{
    principale().scriviPannello(4, TestoCostoSistema(s, nullo));
}
