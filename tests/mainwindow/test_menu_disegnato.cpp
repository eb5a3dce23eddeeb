// The owner-drawn menu facility: the pieces the load creates, the style switched on
// and off, and the drawing of the items into an image.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <set>

#include "ambiente.h"
#include "mainwindow/menu_disegnato.h"

namespace {

// Checks the drawn menu at two levels. Tests on the window returned by avvia() look at the caption
// table, the identifier stored on each action, and the style that PreparaMenu puts on the menus
// and ScaricaMenuDisegnato takes off. The other tests need no main window: they build the style
// from a table and a PaintEffects, paint one item into an image and compare pixels. Both levels
// rest on the same rule, that the action property ProprietaIdMenu holding n selects caption entry
// n - 2.
class MenuDisegnato : public AmbientePrincipale {};

TEST_F(MenuDisegnato, CaricamentoRiempieLaTabellaERestaSpento)
{
    frmOwnMnu& w = avvia();
    ASSERT_NE(w.paintEffects, nullptr);
    EXPECT_EQ(w.Didascalie[0], QStringLiteral("Nuovo"));
    EXPECT_EQ(w.Didascalie[4], QStringLiteral("Salva con nome..."));
    EXPECT_EQ(w.Didascalie[9], QStringLiteral("Esci"));
    EXPECT_EQ(w.Didascalie[20], QStringLiteral("Visualizza"));
    for (int i : {50, 51, 52}) EXPECT_EQ(w.Didascalie[static_cast<size_t>(i)], QStringLiteral("Punti al 100%"));
    EXPECT_EQ(w.Didascalie[58], QStringLiteral("colonne"));
    EXPECT_EQ(w.Didascalie[70], QStringLiteral("Informazioni"));
    EXPECT_TRUE(w.Didascalie[2].isEmpty());
    EXPECT_TRUE(w.Didascalie[69].isEmpty());
    // The total catches a caption added or lost at an index not checked above.
    int piene = 0;
    for (const QString& d : w.Didascalie) piene += d.isEmpty() ? 0 : 1;
    EXPECT_EQ(piene, 26);

    // The layer is off: every menu keeps the application's style.
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>()) EXPECT_EQ(m->style(), QApplication::style()) << m->objectName().toStdString();
}

TEST_F(MenuDisegnato, IdentificativiInOrdineDiCreazione)
{
    frmOwnMnu& w = avvia();
    std::vector<int> ids;
    // A std::function because the lambda calls itself by name. The visit is depth first: a menu's
    // own action is recorded before its items, so the first menu gives 1 and its first item 2.
    std::function<void(const QList<QAction*>&)> visita = [&](const QList<QAction*>& azioni) {
        for (QAction* a : azioni) {
            ids.push_back(a->property(ProprietaIdMenu).toInt());
            if (a->menu()) visita(a->menu()->actions());
        }
    };
    visita(w.menuBar()->actions());
    ASSERT_FALSE(ids.empty());
    // No gaps or repeats are accepted, and an action without the property reads as 0, which fails
    // too.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i) + 1);
    // The first item of the first menu is "Nuovo", identifier 2: caption entry 0.
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("Nuovo"))->property(ProprietaIdMenu).toInt(), 2);
}

TEST_F(MenuDisegnato, PreparaMenuPoiScaricamentoRipristinaLoStile)
{
    frmOwnMnu& w = avvia();
    // The search is recursive, so submenus are in the list as well as the menus of the bar.
    const QList<QMenu*> menu = w.menuBar()->findChildren<QMenu*>();
    ASSERT_GE(menu.size(), 7);
    w.PreparaMenu();
    QStyle* stile = menu[0]->style();
    EXPECT_NE(dynamic_cast<StileMenuDisegnato*>(stile), nullptr);
    for (QMenu* m : menu) EXPECT_EQ(m->style(), stile);
    w.PreparaMenu();  // once only
    EXPECT_EQ(menu[0]->style(), stile);

    // From here the pointer in stile is not used again; only the menus are asked for their style,
    // and a widget with none of its own reports the application's.
    w.ScaricaMenuDisegnato();
    for (QMenu* m : menu) EXPECT_EQ(m->style(), QApplication::style());
    EXPECT_EQ(w.paintEffects, nullptr);
}

// --- drawing ---------------------------------------------------------------------------------

const QColor Sfondo(10, 20, 30), Testo(40, 50, 60), Evidenza(200, 10, 10), TestoEvidenza(250, 250, 0),
    Ombra(1, 2, 3), Luce(240, 240, 240), Rosso(255, 0, 0), Fondo(255, 0, 255);

// Each role has a colour of its own, so a pixel tells which role painted it. Fondo is in no role:
// where it survives, nothing was drawn.
QPalette tavolozza()
{
    QPalette p;
    p.setColor(QPalette::Window, Sfondo);
    p.setColor(QPalette::WindowText, Testo);
    p.setColor(QPalette::Highlight, Evidenza);
    p.setColor(QPalette::HighlightedText, TestoEvidenza);
    p.setColor(QPalette::Dark, Ombra);
    p.setColor(QPalette::Light, Luce);
    return p;
}

// A 16 x 16 picture: light grey (the transparent colour) with a red square in the middle.
QIcon figura()
{
    // RGB32 carries no alpha, so the grey can vanish only if the drawing drops that colour. The
    // red square covers 4 to 11 on both axes; with the picture at (4, 2) it lands on x 8 to 15 and
    // y 6 to 13.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) img.setPixelColor(x, y, Rosso);
    return QIcon(QPixmap::fromImage(img));
}

QImage disegna(const QStyle& stile, QStyleOptionMenuItem::MenuItemType tipo, bool selezionato, bool conFigura)
{
    QStyleOptionMenuItem o;
    o.menuItemType = tipo;
    o.rect = QRect(0, 0, 125, tipo == QStyleOptionMenuItem::Separator ? 5 : 20);
    o.palette = tavolozza();
    o.state = QStyle::State_Enabled | (selezionato ? QStyle::State_Selected : QStyle::State_None);
    o.text = QStringLiteral("&Voce");
    if (conFigura) o.icon = figura();
    QImage img(o.rect.size(), QImage::Format_RGB32);
    img.fill(Fondo);
    QPainter p(&img);
    // With no widget passed, there is no menu to look an action up in, and the style has only the
    // option to go by.
    stile.drawControl(QStyle::CE_MenuItem, &o, &p, nullptr);
    return img;
}

class StileDisegnato : public ::testing::Test {
protected:
    TabellaDidascalie didascalie = DidascalieMenu();
    PaintEffects effetti;
    // Declared last because members are built in declaration order and this one takes the two
    // above.
    StileMenuDisegnato stile{didascalie, effetti};
};

TEST_F(StileDisegnato, Dimensioni)
{
    QStyleOptionMenuItem o;
    o.menuItemType = QStyleOptionMenuItem::Normal;
    // The size proposed, 300 x 30, differs from the expected one in both directions, so a style
    // that passed it through would fail.
    EXPECT_EQ(stile.sizeFromContents(QStyle::CT_MenuItem, &o, QSize(300, 30), nullptr), QSize(125, 20));
    o.menuItemType = QStyleOptionMenuItem::Separator;
    EXPECT_EQ(stile.sizeFromContents(QStyle::CT_MenuItem, &o, QSize(300, 30), nullptr), QSize(125, 5));
}

// What each drawing must show at some pixels.
struct Punto {
    int x, y;
    QColor colore;
    const char* perche;
};
struct CasoDisegno {
    const char* nome;
    QStyleOptionMenuItem::MenuItemType tipo;
    bool selezionato, conFigura;
    std::vector<Punto> punti;
};

TEST_F(StileDisegnato, PixelDelleVoci)
{
    using T = QStyleOptionMenuItem;
    // Coordinates count from 0, so (124, 19) is the last pixel of a 125 x 20 item. When selected
    // with a picture, the frame ends at x = 21, the highlight starts at 23, and column 22 stays
    // unpainted.
    const CasoDisegno casi[] = {
        {"non selezionata con figura", T::Normal, false, true,
         {{0, 0, Sfondo, "picture column filled"},
          {124, 19, Sfondo, "text area filled"},
          {23, 0, Sfondo, "text area from x = 23"},
          {4, 2, Sfondo, "picture's grey transparent"},
          {4 + 4, 2 + 4, Rosso, "picture at (4, top + 2)"},
          {4 + 11, 2 + 11, Rosso, "picture 16 x 16"},
          {4 + 12, 2 + 12, Sfondo, "picture's grey transparent"},
          {1, 5, Sfondo, "no frame when not selected"}}},
        {"selezionata con figura", T::Normal, true, true,
         {{124, 19, Evidenza, "highlight"},
          {23, 10, Evidenza, "highlight from x = 23"},
          {22, 10, Fondo, "picture column not filled"},
          {1, 10, Luce, "raised frame: left edge"},
          {10, 0, Luce, "raised frame: top edge"},
          {21, 10, Ombra, "raised frame: right edge"},
          {10, 19, Ombra, "raised frame: bottom edge"},
          {4 + 5, 2 + 5, Rosso, "picture"}}},
        {"selezionata senza figura", T::Normal, true, false,
         {{0, 10, Evidenza, "the whole row"}, {1, 10, Evidenza, "no frame"}, {124, 0, Evidenza, "the whole row"}}},
        {"separatore", T::Separator, false, false,
         {{60, 2, Ombra, "etched line: shadow at top + 2"},
          {60, 3, Luce, "etched line: light at bottom - 2"},
          {0, 3, Ombra, "left edge owns its lower corner"},
          {124, 2, Luce, "right edge owns its upper corner"},
          {10, 0, Sfondo, "picture column filled"},
          {60, 0, Fondo, "nothing else drawn"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QImage img = disegna(stile, c.tipo, c.selezionato, c.conFigura);
        for (const Punto& p : c.punti) EXPECT_EQ(img.pixelColor(p.x, p.y), p.colore) << p.perche;
    }
}

TEST_F(StileDisegnato, DidascaliaNelColoreDelTesto)
{
    const QImage img = disegna(stile, QStyleOptionMenuItem::Normal, false, true);
    bool testo = false;
    // The scan starts at x = 25, past the picture, whose last column is 19, so the red square
    // cannot count as text. Any departure from the background is enough, which keeps the check
    // independent of font and smoothing.
    for (int y = 3; y < 20; ++y)
        for (int x = 25; x < 124; ++x) testo = testo || img.pixelColor(x, y) != Sfondo;
    EXPECT_TRUE(testo);
}

TEST_F(StileDisegnato, DidascaliaDallaTabella)
{
    // The item with identifier 2 draws entry 0 ("Nuovo") rather than its own text: the
    // two drawings differ from one with the caption table empty.
    QMenu menu;
    // Set before initFrom, which copies the menu's palette into the option.
    menu.setPalette(tavolozza());
    QAction* a = menu.addAction(QStringLiteral("&Nuovo sistema"));
    a->setProperty(ProprietaIdMenu, 2);
    // The menu does not take ownership of the style, which remains a member of the fixture.
    menu.setStyle(&stile);
    menu.adjustSize();
    QStyleOptionMenuItem o;
    o.initFrom(&menu);
    o.menuItemType = QStyleOptionMenuItem::Normal;
    o.rect = menu.actionGeometry(a);
    o.text = a->text();
    o.state = QStyle::State_Enabled;
    auto immagine = [&](const QStyle& s) {
        QImage img(menu.size(), QImage::Format_RGB32);
        img.fill(Fondo);
        QPainter p(&img);
        // The menu is passed here because the identifier lives on its action, not in the option.
        s.drawControl(QStyle::CE_MenuItem, &o, &p, &menu);
        return img;
    };
    // Value-initialised, so each caption is empty and the item's own text is drawn whatever the
    // identifier.
    const TabellaDidascalie vuota{};
    const StileMenuDisegnato senzaTabella(vuota, effetti);
    EXPECT_NE(immagine(stile), immagine(senzaTabella));
    a->setProperty(ProprietaIdMenu, 4);  // entry 2: empty, the item's own text
    EXPECT_EQ(immagine(stile), immagine(senzaTabella));
    menu.setStyle(nullptr);
}

}  // namespace
