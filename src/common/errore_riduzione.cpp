/*
 * Reports a failed reduction: the std::string overload decodes its text as UTF-8 and passes it to
 * the QString one, which shows it, then rewrites the status texts.
 */
#include "common/errore_riduzione.h"

#include "common/principale.h"
#include "common/ui.h"

void MostraErroreRiduzione(const Sistema& s, const QString& descrizione)
{
    ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + descrizione, ui::Pulsanti::Ok,
               ui::Icona::Critica, QStringLiteral("Attenzione"));
    principale().scriviPannello(3, QStringLiteral("Ridotte:  0"));
    ScriviCostoSistema(s);
}

void MostraErroreRiduzione(const Sistema& s, const std::string& descrizione)
{
    MostraErroreRiduzione(s, QString::fromStdString(descrizione));
}
