/*
 * Launches the running test executable a second time and waits in a local event loop, which the
 * child's finished signal or the time limit leaves. A repeating timer asks the caller's predicate
 * and kills the child when it holds; the loop then still waits for finished, so exit status and
 * output are read from an ended process.
 */
#include "support/figlio.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

EsitoFiglio eseguiFiglio(const QString& prova, const QProcessEnvironment& altre,
                         const std::function<bool()>& uccidiQuando)
{
    EsitoFiglio esito;
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Inserted over the inherited environment, so a name present in both takes the value from
    // `altre`.
    for (const QString& k : altre.keys()) ambiente.insert(k, altre.value(k));
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--gtest_filter=") + prova, QStringLiteral("--gtest_also_run_disabled_tests")});
    QEventLoop ciclo;
    QTimer sonda;
    sonda.setTimerType(Qt::PreciseTimer);
    sonda.setInterval(1);
    QObject::connect(&sonda, &QTimer::timeout, &ciclo, [&] {
        if (uccidiQuando && p.state() == QProcess::Running && uccidiQuando()) {
            p.kill();
            esito.ucciso = true;
            sonda.stop();
        }
    });
    QObject::connect(&p, &QProcess::finished, &ciclo, &QEventLoop::quit);
    QTimer::singleShot(240'000, &ciclo, &QEventLoop::quit);
    p.start();
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "the child did not start";
        return esito;
    }
    sonda.start();
    ciclo.exec();
    // Still running here means that the time limit ended the loop. Waiting after the kill lets the
    // exit status settle before it is read.
    if (p.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "the child did not end";
        p.kill();
        p.waitForFinished();
    }
    esito.fine = p.exitStatus();
    esito.codice = p.exitCode();
    esito.uscita = p.readAll();
    return esito;
}
