/*
 * Keeps a pointer to the registered main window and gives callers either it or an object that does
 * nothing, sparing them a null test. The cost text is computed from the system at each call. Panel
 * 4 is read back only to choose between two zero forms.
 */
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
// Not owned: it must go back to nullptr before the window dies, or principale() would return a
// dangling reference.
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
    const std::optional<Currency> costo = CostoSistemaEntro(s, prezzo);
    const QString importo =
        QStringLiteral("Costo Sistema (€): ") + testoImporto(costo);
    if (nullo == CostoNullo::Importo || ColonneGiocate(s) > 0) return importo;
    // No column: the cost priced (0,00 at any price) only where the panel shows it so.
    if (nullo == CostoNullo::ComeMostrato && principale().testoPannello(4) == importo) return importo;
    // Without a main window panel 4 reads empty, so ComeMostrato also ends here when there is no
    // column.
    return QStringLiteral("Costo Sistema (€):  0");
}

QString TestoCostoSistema(const Sistema& s, CostoNullo nullo)
{
    return TestoCostoSistema(s, s.CostoColonna, nullo);
}

void ScriviCostoSistema(const Sistema& s, CostoNullo nullo)
{
    // The text is built before the write, so ComeMostrato compares with what the panel showed
    // until now.
    principale().scriviPannello(4, TestoCostoSistema(s, nullo));
}
