// Counts Qt's warning for a dialog whose exec() is entered again while it runs
// ("QDialog::exec: Recursive call detected"), for the life of the object.
//
// A modal helper that loops on a showing which returns at once writes that warning
// for ever without running the event loop, so no timer could end the test. Past
// `limite` warnings the active modal window is hidden from inside the message handler:
// such a loop, which runs while the window is visible, ends, and the test fails on the
// count instead of spinning. Only the first few warnings are passed on to the log.
// One counter at a time.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>

class ContaEsecuzioniRicorsive {
public:
    explicit ContaEsecuzioniRicorsive(int limite = 20) : limite_(limite)
    {
        attivo_ = this;
        precedente_ = qInstallMessageHandler(&gestore);
    }
    ~ContaEsecuzioniRicorsive()
    {
        qInstallMessageHandler(precedente_);
        attivo_ = nullptr;
    }
    ContaEsecuzioniRicorsive(const ContaEsecuzioniRicorsive&) = delete;
    ContaEsecuzioniRicorsive& operator=(const ContaEsecuzioniRicorsive&) = delete;

    int conteggio() const { return conteggio_; }
    // The bound was passed: a window had to be hidden to end a loop.
    bool interrotto() const { return interrotto_; }

private:
    static void gestore(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
    {
        ContaEsecuzioniRicorsive* s = attivo_;
        if (s && testo.contains(QLatin1String("Recursive call detected"))) {
            ++s->conteggio_;
            if (s->conteggio_ > s->limite_) {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    s->interrotto_ = true;
                    w->hide();
                }
            }
            if (s->conteggio_ > 3) return;
        }
        if (s && s->precedente_)
            s->precedente_(tipo, contesto, testo);
        else
            std::fprintf(stderr, "%s\n", qPrintable(testo));
    }

    inline static ContaEsecuzioniRicorsive* attivo_ = nullptr;
    QtMessageHandler precedente_ = nullptr;
    int conteggio_ = 0;
    int limite_;
    bool interrotto_ = false;
};

// Runs the event loop until everything queued before the call has run (the commands
// queued, the windows they show and close). Past `limiteMs` the modal windows on
// screen are hidden so that their loops end, and the answer is true: the run did not
// finish by itself.
inline bool giraCodaConGuardia(int limiteMs)
{
    bool scaduto = false;
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, &loop, [&] {
        scaduto = true;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->isModal()) t->hide();
        loop.quit();
    });
    guardia.start(limiteMs);
    loop.exec();
    QCoreApplication::processEvents();
    return scaduto;
}
