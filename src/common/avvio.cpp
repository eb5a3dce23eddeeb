/*
 * Turns a failed opening of the archive at start-up into a message box, a full close-down and a
 * false result; an exception other than ErroreArchivio passes on to the caller.
 */
#include "common/avvio.h"

#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"

QString messaggioErroreAvvio(const QString& descrizione)
{
    return QStringLiteral("Si è verificato l'errore seguente: ") + descrizione +
           QStringLiteral(" Se l'errore non è risolvibile contattare il fornitore del programma.");
}

namespace {

// Closes what is open: every window, then the archive.
void chiudiTutto()
{
    Forms::unloadAll();
    chiudiArchivio();
}

}  // namespace

bool apriArchivioAllAvvio()
{
    try {
        apriArchivio();
        return true;
    } catch (const ErroreArchivio& e) {
        ui::msgBox(messaggioErroreAvvio(e.descrizione()), ui::Pulsanti::Ok, ui::Icona::Nessuna);
        // A failed apriArchivio leaves no connection open, so what counts here is unloading the
        // windows; chiudiArchivio then finds nothing to close.
        chiudiTutto();
        return false;
    }
}
