#include "common/errore_riduzione.h"

#include "common/principale.h"
#include "common/ui.h"

void MostraErroreRiduzione(const QString& descrizione)
{
    ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + descrizione, ui::Pulsanti::Ok,
               ui::Icona::Critica, QStringLiteral("Attenzione"));
    principale().scriviPannello(3, QStringLiteral("Ridotte:  0"));
    principale().scriviPannello(4, QStringLiteral("Costo Sistema (€):  0"));
}

void MostraErroreRiduzione(const std::string& descrizione)
{
    MostraErroreRiduzione(QString::fromStdString(descrizione));
}
