// The program's flat push buttons: a frame, a hover and a pressed look, a focus frame,
// whatever colours their window gives them (palette, style sheet on the button or on
// the window).
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/aspetto_piatto.h"

TEST(PulsantiPiatti, CorniceSopraPremutoEFuoco)
{
    const struct { const char* caso; const char* stileFinestra; const char* stilePulsante; QRgb fondo; } casi[] = {
        {"colori del sistema", "", "", 0},
        {"foglio di stile del pulsante", "", "QPushButton { color: #0000FF; background-color: #C9B461; }",
         qRgb(0xC9, 0xB4, 0x61)},
        {"foglio di stile della finestra",
         "QDialog { background-color: rgb(255, 192, 128); }"
         "QPushButton#axButton1 { color: blue; background-color: rgb(255, 192, 128); }",
         "", qRgb(255, 192, 128)},
        {"fondo trasparente",
         "QDialog { background-color: rgb(201, 180, 97); }"
         "QPushButton#axButton1 { color: yellow; background: transparent; font-weight: bold; }",
         "", qRgb(201, 180, 97)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        QDialog d;
        d.setStyleSheet(QString::fromLatin1(c.stileFinestra));
        auto* b = new QPushButton(QStringLiteral("Avvia"), &d);
        b->setObjectName(QStringLiteral("axButton1"));
        b->setFlat(true);
        b->setStyleSheet(QString::fromLatin1(c.stilePulsante));
        b->setGeometry(20, 20, 120, 30);
        d.resize(160, 70);
        verificaPulsantePiatto(*b);
        // The window's colours stay.
        if (c.fondo) {
            EXPECT_EQ(fondo(aspetti(*b).riposo), c.fondo);
        }
    }
}
