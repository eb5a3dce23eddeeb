#include "mainwindow/avvio.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <csignal>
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

// What the archive holds as the price of one column, as the start-up's notice names it:
// an amount in euro ("1.234,50 €", "-0,0001 €", a real with every decimal it has; the
// "€" after a no-break space, never parted from it at a line's end), a text as stored
// (its first 40 characters), or what the field lacks.
QString testoCostoMemorizzato(const CostoMemorizzato& c)
{
    const QString euro = QStringLiteral("\u00A0€");
    if (c.prezzo) return formattaQ(*c.prezzo, "##,##0.00##") + euro;
    switch (c.valore.typeId()) {
    case QMetaType::Double: {
        const double d = c.valore.toDouble();
        if (!std::isfinite(d)) return QString::number(d);
        return formattaQ(d / static_cast<double>(Currency::Scala), "##,##0.00##########") + euro;
    }
    case QMetaType::QString: {
        const QString t = c.valore.toString();
        const QString inizio = primiCaratteri(t, 40);
        return inizio.size() < t.size() ? inizio + QStringLiteral("…") : t;
    }
    case QMetaType::QByteArray: return QStringLiteral("dati non leggibili");
    default: return QStringLiteral("nessun valore");
    }
}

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
    // A write past the file-size limit (the shell's `ulimit -f`) fails with EFBIG as any
    // other failed write, and gets its message: by default its signal would end the
    // program and lose the system in memory.
    std::signal(SIGXFSZ, SIG_IGN);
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

        // The price of one column; the archive must hold its record. A stored price that
        // is no number, is below zero or whose cost for the whole development does not
        // fit the currency (an archive written by hand or by an earlier version) is not
        // used: the design price 1 stands in for it until the user sets one, and the
        // archive keeps what it holds. The notice gives a number below zero (whole or
        // not) that reason.
        const CostoMemorizzato memorizzato = leggiCostoMemorizzato();
        const bool prezzoAmmesso = memorizzato.prezzo && PrezzoAmmesso(*memorizzato.prezzo);
        const bool negativo = memorizzato.prezzo ? *memorizzato.prezzo < Currency()
                                                 : memorizzato.valore.typeId() == QMetaType::Double &&
                                                       memorizzato.valore.toDouble() < 0;
        sistema.CostoColonna = prezzoAmmesso ? *memorizzato.prezzo : Currency::daIntero(1);

        w->Carica();
        Forms::unload<frmSplash>();
        w->show();
        if (!prezzoAmmesso)
            ui::msgBox(QStringLiteral("Il costo di una colonna memorizzato nell'archivio (") +
                           testoCostoMemorizzato(memorizzato) + QStringLiteral(") non può essere usato.\n") +
                           Form11::TestoPrezzoNonAmmesso(negativo) +
                           QStringLiteral("\nViene usato il costo di 1\u00A0€: per cambiarlo utilizzare la voce "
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
