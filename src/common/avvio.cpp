#include "common/avvio.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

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
        chiudiTutto();
        return false;
    }
}

int eseguiApplicazione()
{
    if (!apriArchivioAllAvvio()) return 1;
    int stato = 0;
    {
        // The main window; its real content comes with the main window's own code.
        auto finestra = std::make_unique<QMainWindow>();
        finestra->setObjectName(QStringLiteral("frmOwnMnu"));
        finestra->setWindowTitle(QStringLiteral("Quorvantel - sistema senza nome"));
        finestra->resize(800, 600);
        finestra->show();
        stato = QApplication::exec();
    }
    chiudiTutto();
    return stato;
}
