// A test that needs a process of its own (a kill, a file-size limit, another user, a mount
// namespace) runs this test program again as a child that runs one disabled test, its
// "Figlio", with extra environment variables telling it what to do.
//
//   const EsitoFiglio f = eseguiFiglio("AggiornaMatriciFiglio.DISABLED_Aggiorna", ambiente);
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

struct EsitoFiglio {
    bool ucciso = false;  // by the parent, through `uccidiQuando`
    QProcess::ExitStatus fine = QProcess::NormalExit;
    int codice = 0;  // the exit status, or the signal that ended it
    QByteArray uscita;  // its standard output and error
};

// Runs the disabled test `prova` in a child, with this process's environment plus `altre`,
// and waits for its end (four minutes at most, then it fails the test and kills it) while
// this thread's event loop runs (a local server of the test answers from it). `uccidiQuando`
// is asked every millisecond; once it holds, the child is killed (SIGKILL).
EsitoFiglio eseguiFiglio(const QString& prova, const QProcessEnvironment& altre,
                         const std::function<bool()>& uccidiQuando = {});
