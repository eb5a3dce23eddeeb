#include "mainwindow/avvio.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <exception>

#include "common/archivio.h"
#include "common/descrizione_errore.h"
#include "common/avvio.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/testo.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "mainwindow/form11.h"
#include "mainwindow/frmownmnu.h"
#include "mainwindow/frmsplash.h"

#ifndef QV_VERSIONE
#define QV_VERSIONE "0.0.0"
#endif

std::function<void(int)> FineApplicazione = [](int stato) { QCoreApplication::exit(stato); };

namespace {

void mostraFallimento(const QString& descrizione)
{
    ui::msgBox(messaggioErroreAvvio(descrizione), ui::Pulsanti::Ok, ui::Icona::Nessuna, QString());
}

}  // namespace

// The version record of this build, which VersioneFile finds in the executable: a
// marker, the version, a NUL. The marker is written out only here.
extern const char RecordVersione[];
const char RecordVersione[] = "QUORVANTEL_VERSIONE=" QV_VERSIONE;

QString VersioneApplicazione()
{
    // Read from the record, so the linker keeps it and the two never differ.
    return QString::fromLatin1(RecordVersione + sizeof("QUORVANTEL_VERSIONE=") - 1);
}

frmOwnMnu* FinestraPrincipale()
{
    return principaleCaricata() ? dynamic_cast<frmOwnMnu*>(&principale()) : nullptr;
}

int Avvia(const OpzioniAvvio& opzioni)
{
    // The system in memory as at program start.
    sistema.inizializza();
    // The archive, once for the whole run.
    if (!apriArchivioAllAvvio()) {
        ChiudiApplicazione();
        return 1;
    }
    frmOwnMnu* w = nullptr;
    try {

        // The splash, with the version.
        frmSplash& splash = Forms::get<frmSplash>();
        splash.show();
        QCoreApplication::processEvents();
        splash.repaint();

        // The main window's load: the splash stays up for a while.
        w = new frmOwnMnu;
        splash.raise();
        splash.repaint();
        if (opzioni.attesaSplashMs > 0) QThread::msleep(static_cast<unsigned long>(opzioni.attesaSplashMs));

        // The price of one column; the archive must hold its record. A stored price
        // whose cost for the whole development does not fit the currency (an archive
        // written by hand or by an earlier version) is not used: the design price 1
        // stands in for it until the user sets one, and the archive keeps what it holds.
        const Currency prezzo = leggiCostoColonna();
        const bool prezzoAmmesso = PrezzoAmmesso(prezzo);
        sistema.CostoColonna = prezzoAmmesso ? prezzo : Currency::daIntero(1);

        w->Carica();
        Forms::unload<frmSplash>();
        w->show();
        if (!prezzoAmmesso)
            ui::msgBox(QStringLiteral("Il costo di una colonna memorizzato nell'archivio (") +
                           formattaQ(prezzo, "##,##0.00") + QStringLiteral(" €) non può essere usato.\n") +
                           Form11::TestoPrezzoMassimo() +
                           QStringLiteral("\nViene usato il costo di 1 €: per cambiarlo utilizzare la voce "
                                          "'Informazioni sistema' del menù 'Visualizza'."),
                       ui::Pulsanti::Ok, ui::Icona::Esclamazione, QStringLiteral("Attenzione"));
        if (opzioni.controllaAggiornamenti) w->Timer1->start();
        return 0;
    } catch (const ErroreArchivio& e) {
        delete w;
        Forms::unload<frmSplash>();
        mostraFallimento(e.descrizione());
    } catch (const std::exception& e) {
        delete w;
        Forms::unload<frmSplash>();
        mostraFallimento(descrizioneErrore(e));
    }
    ChiudiApplicazione();
    return 1;
}
