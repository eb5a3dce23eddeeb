/*
 * Builds the start-up splash entirely in its constructor, picture above version, and leaves
 * showing it to the caller, who also owns it since it has no parent.
 */
#include "mainwindow/frmsplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "mainwindow/avvio.h"

frmSplash::frmSplash() : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // Both style sheet rules select by this name; changing it alone loses the colours and border.
    setObjectName(QStringLiteral("frmSplash"));
    setCursor(Qt::WaitCursor);
    setStyleSheet(QStringLiteral("QDialog#frmSplash { background-color: rgb(150, 128, 50);"
                                 " border: 2px solid rgb(60, 45, 0); }"
                                 // Its own labels only, not those of a box it opens.
                                 "QDialog#frmSplash > QLabel { color: white; }"));

    auto* immagine = new QLabel(this);
    immagine->setObjectName(QStringLiteral("Image1"));
    immagine->setAlignment(Qt::AlignCenter);
    immagine->setText(QStringLiteral("<span style='font-size:34pt; font-weight:bold; font-style:italic;'>"
                                     "Quorvantel</span><br><span style='font-size:11pt;'>5 numeri su 55</span>"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The load writes the version.
    Label1->setText(VersioneApplicazione());

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 16);
    // Stretch 1 gives the picture the spare height.
    v->addWidget(immagine, 1);
    v->addWidget(Label1);
    setFixedSize(460, 260);
    // Must follow setFixedSize, because rect() supplies the half size: on a 1920x1040 area at the
    // origin, (959,519) minus (229,129) puts the corner at (730,390).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}
