// The frame of the small reduction dialogs (Form19, Form26): a tool window with a small
// title bar and a close box, no minimise or maximise box, fixed size, centred on the
// screen.
#pragma once

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

inline constexpr Qt::WindowFlags FlagFinestraStrumento =
    Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowCloseButtonHint;

// Fixes the dialog at its layout's size and centres it on the primary screen.
inline void CentraFisso(QDialog& d, int larghezzaMinima = 260)
{
    d.setFixedSize(d.sizeHint().expandedTo(QSize(larghezzaMinima, 0)));
    if (QScreen* s = QGuiApplication::primaryScreen()) d.move(s->availableGeometry().center() - d.rect().center());
}
