// The owner-drawn menu facility of the main window: a picture column on the left, the
// item's caption, highlight colours for the selected item and etched separators. The
// main window creates its pieces at load (PaintEffects and the caption table) and
// releases them at unload, but never switches it on: frmOwnMnu::PreparaMenu is not
// called, so the menus keep the application's style.
#pragma once

#include <QColor>
#include <QProxyStyle>
#include <QString>

#include <array>

class QImage;
class QMenuBar;
class QPainter;
class QPalette;

// The caption table: entry i is the caption drawn for the menu item with identifier
// i + 2. DidascalieMenu() gives the table as the main window's load fills it.
inline constexpr int NumeroDidascalie = 71;
using TabellaDidascalie = std::array<QString, NumeroDidascalie>;
TabellaDidascalie DidascalieMenu();

// The name of the property that holds a menu item's identifier.
inline constexpr const char* ProprietaIdMenu = "idMenu";
// Gives every action of the menu bar (top menus, items, separators, submenus and their
// items, depth first) an identifier in creation order, starting from 1.
void AssegnaIdentificativiMenu(QMenuBar& barra);

// Transparent painting: copies an area of a picture leaving the pixels of the mask
// colour out.
class PaintEffects {
public:
    void PaintTransparent(QPainter& destinazione, int x, int y, int larghezza, int altezza, const QImage& sorgente,
                          int sx, int sy, QColor maschera) const;
};

// A two-colour frame: sunken, the left and top edges in the palette's shadow and the
// right and bottom in its light; raised, the other way round.
void Quick3DFrame(QPainter& p, const QPalette& tavolozza, int x1, int y1, int x2, int y2, bool incassato);

// The style of the owner-drawn menus: every item 125 x 20 (a separator 125 x 5),
// drawn as described above. The captions come from the table by the item's identifier
// (the item's own text when the entry is empty).
class StileMenuDisegnato : public QProxyStyle {
public:
    StileMenuDisegnato(const TabellaDidascalie& didascalie, const PaintEffects& effetti);

    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opzione, const QSize& dimensione,
                           const QWidget* widget) const override;
    void drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* p,
                     const QWidget* widget) const override;

    // Light grey: the transparent colour of the items' pictures.
    static QColor coloreMaschera() { return QColor(192, 192, 192); }

private:
    const TabellaDidascalie& didascalie_;
    const PaintEffects& effetti_;
};
