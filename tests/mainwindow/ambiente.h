// A fresh application folder with a fresh archive for every test, the end of the
// application recorded instead of performed, and the started main window at hand.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/archivio.h"
#include "common/cartella.h"
#include "common/forms.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"
#include "support/cartella_temporanea.h"

// A close requested through the window's close box: the close event reaches the
// window's platform window, as the window system delivers it, and the widget gets a
// spontaneous close. Returns whether the window stayed open.
inline bool restaAperta(QWidget& w)
{
    w.show();
    QCloseEvent e;
    QApplication::sendEvent(w.windowHandle(), &e);
    return w.isVisible();
}

class AmbientePrincipale : public ::testing::Test {
protected:
    void SetUp() override
    {
        fineOriginale_ = FineApplicazione;
        FineApplicazione = [this](int stato) { fine.push_back(stato); };
    }

    void TearDown() override
    {
        if (frmOwnMnu* w = FinestraPrincipale()) delete w;
        Forms::unloadAll();
        chiudiArchivio();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FineApplicazione = fineOriginale_;
        sistema.inizializza();
    }

    // Starts the program without the splash's pause; the main window must come up.
    frmOwnMnu& avvia()
    {
        const int stato = Avvia(OpzioniAvvio{0});
        EXPECT_EQ(stato, 0);
        frmOwnMnu* w = FinestraPrincipale();
        if (!w) throw std::runtime_error("main window not started");
        return *w;
    }

    QString cartella() const { return cartella_.percorso(); }

    std::vector<int> fine;  // statuses passed to FineApplicazione

private:
    CartellaTemporanea cartella_{CartellaTemporanea::Archivio::Creato};
    std::function<void(int)> fineOriginale_;
};
