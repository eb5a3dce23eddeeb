// Quorvantel: opens the archive, shows the splash and the main window, and runs until
// one of the exit roads ends it.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "common/pulsanti_piatti.h"
#include "common/tastiera.h"
#include "mainwindow/avvio.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantel"));
    QApplication::setApplicationVersion(VersioneApplicazione());
    installaStilePulsantiPiatti();
    installaTastiera();

    // Qt's own texts (file dialogs, their overwrite question, standard buttons) in
    // Italian, like the rest of the program, where the translations are installed.
    QTranslator traduzioneQt;
    if (traduzioneQt.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioneQt);

    OpzioniAvvio opzioni;
    opzioni.controllaAggiornamenti = true;
    if (const int stato = Avvia(opzioni)) return stato;
    return QApplication::exec();
}
