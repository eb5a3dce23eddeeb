/*
 * Draws menu items by hand, with captions looked up by item number before the action's own text is
 * used. AssegnaIdentificativiMenu stores a number in a property of each action, and
 * StileMenuDisegnato::drawControl reads it back to index the table that DidascalieMenu builds.
 * Numbering and table must therefore follow the same menu structure: an item inserted in the
 * middle shifts the captions of the items after it. The numbers have to be assigned before
 * drawing, or the items show their own text.
 */
#include "mainwindow/menu_disegnato.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionMenuItem>

namespace {

// Width of every item; heights of an item and of a separator.
constexpr int LarghezzaVoce = 125;
constexpr int AltezzaVoce = 20;
// For a separator at y 40, drawControl puts the frame on rows 42 and 43, a dark row over a light
// one, with two rows free above and one below.
constexpr int AltezzaSeparatore = 5;

// The counter is passed by reference so that it runs on through nested menus: a first top menu
// with two plain items takes 1, 2 and 3, and the next top menu gets 4.
void numera(QMenu& menu, int& prossimo)
{
    for (QAction* a : menu.actions()) {
        a->setProperty(ProprietaIdMenu, prossimo++);
        if (QMenu* sotto = a->menu()) numera(*sotto, prossimo);
    }
}

// The item's text without its mnemonic marks and its shortcut column.
QString testoVoce(QString testo)
{
    const qsizetype tab = testo.indexOf(u'\t');
    if (tab >= 0) testo.truncate(tab);
    // A doubled ampersand stands for a real one, so it is parked as character 1 while the single
    // marks are removed. The text "A && &B" followed by a tab and "F2" becomes "A & B".
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(u'&');
    testo.replace(u'\x01', u'&');
    return testo;
}

// A horizontal or vertical line from `da` up to `a`, without the end point itself,
// as a line drawn from the current position, so that the four edges of a frame
// each own one corner.
void linea(QPainter& p, QPoint da, QPoint a)
{
    if (da == a) return;
    // The signs of the differences give a step of one pixel towards the end point. From (0, 5) to
    // (0, 0) the step is (0, -1), so the line covers y 5 to y 1.
    const QPoint passo((a.x() > da.x()) - (a.x() < da.x()), (a.y() > da.y()) - (a.y() < da.y()));
    p.drawLine(da, a - passo);
}

}  // namespace

TabellaDidascalie DidascalieMenu()
{
    TabellaDidascalie t;
    const std::pair<int, const char*> voci[] = {
        {0, "Nuovo"},
        {1, "Apri"},
        {3, "Salva"},
        {4, "Salva con nome..."},
        {6, "Stampa tabulato"},
        {7, "Stampa schedine"},
        {9, "Esci"},
        {11, "Sviluppo"},
        {13, "Accorpa"},
        {14, "Disaccorpa"},
        {16, "Prospetto vincite"},
        {18, "Dividi in quote"},
        {20, "Visualizza"},
        {50, "Punti al 100%"},
        {51, "Punti al 100%"},
        {52, "Punti al 100%"},
        {54, "Riduzione ortogonale"},
        {56, "Tipo sistema"},
        {58, "colonne"},
        {60, "Spoglio colonne"},
        {62, "Colonne vincenti"},
        {63, "Elabora condizioni"},
        {64, "Crea pronostico"},
        {66, "Statistiche vincite"},
        {67, "Aggiorna archivio"},
        {70, "Informazioni"},
    };
    // Entries not listed stay empty, which makes drawControl fall back to the item's text. Entry
    // 3, "Salva", belongs to identifier 5.
    for (const auto& [indice, testo] : voci) t[static_cast<size_t>(indice)] = QString::fromUtf8(testo);
    return t;
}

void AssegnaIdentificativiMenu(QMenuBar& barra)
{
    int prossimo = 1;
    for (QAction* a : barra.actions()) {
        a->setProperty(ProprietaIdMenu, prossimo++);
        if (QMenu* m = a->menu()) numera(*m, prossimo);
    }
}

void PaintEffects::PaintTransparent(QPainter& destinazione, int x, int y, int larghezza, int altezza,
                                    const QImage& sorgente, int sx, int sy, QColor maschera) const
{
    if (sorgente.isNull() || larghezza <= 0 || altezza <= 0) return;
    // The copy keeps the source picture unchanged. ARGB32 gives every pixel 32 bits with an alpha
    // part, which both the access as QRgb and the transparent value 0 need.
    QImage parte = sorgente.copy(sx, sy, larghezza, altezza).convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison: with the mask (192, 192, 192), an opaque pixel
    // 0xFFC0C0C0 is compared as 0xC0C0C0 and matches.
    const QRgb chiave = maschera.rgb() & RGB_MASK;
    for (int r = 0; r < parte.height(); ++r) {
        auto* riga = reinterpret_cast<QRgb*>(parte.scanLine(r));
        for (int c = 0; c < parte.width(); ++c)
            if ((riga[c] & RGB_MASK) == chiave) riga[c] = 0;
    }
    destinazione.drawImage(x, y, parte);
}

void Quick3DFrame(QPainter& p, const QPalette& tavolozza, int x1, int y1, int x2, int y2, bool incassato)
{
    const QColor ombra = tavolozza.color(QPalette::Dark);
    const QColor luce = tavolozza.color(QPalette::Light);
    p.save();
    p.setPen(QPen(incassato ? ombra : luce, 1));
    // Each edge leaves its end point to the next one, so the left and top edges own the corners at
    // x1, and the right and bottom edges those at x2.
    linea(p, {x1, y2}, {x1, y1});
    linea(p, {x1, y1}, {x2, y1});
    p.setPen(QPen(incassato ? luce : ombra, 1));
    linea(p, {x2, y1}, {x2, y2});
    linea(p, {x2, y2}, {x1, y2});
    p.restore();
}

// Only references are kept, so the table and the effects must outlive the style.
StileMenuDisegnato::StileMenuDisegnato(const TabellaDidascalie& didascalie, const PaintEffects& effetti)
    : didascalie_(didascalie), effetti_(effetti)
{
}

QSize StileMenuDisegnato::sizeFromContents(ContentsType tipo, const QStyleOption* opzione, const QSize& dimensione,
                                           const QWidget* widget) const
{
    if (tipo == CT_MenuItem) {
        // The measured size is ignored for menu items, so a long caption does not widen its menu.
        if (const auto* voce = qstyleoption_cast<const QStyleOptionMenuItem*>(opzione))
            return QSize(LarghezzaVoce,
                         voce->menuItemType == QStyleOptionMenuItem::Separator ? AltezzaSeparatore : AltezzaVoce);
    }
    return QProxyStyle::sizeFromContents(tipo, opzione, dimensione, widget);
}

void StileMenuDisegnato::drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* p,
                                     const QWidget* widget) const
{
    const auto* voce = qstyleoption_cast<const QStyleOptionMenuItem*>(opzione);
    if (elemento != CE_MenuItem || !voce) {
        QProxyStyle::drawControl(elemento, opzione, p, widget);
        return;
    }
    // The item's action, for its identifier and picture.
    const QAction* azione = nullptr;
    // The style option carries no action, so it is looked up by position. When the widget is not a
    // QMenu the action stays null and the option's text is drawn.
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) azione = menu->actionAt(voce->rect.center());

    const QRect& r = voce->rect;
    const int sinistra = r.x();
    const int alto = r.y();
    const int destra = r.x() + r.width();    // exclusive, like the rectangle of the item
    const int basso = r.y() + r.height();
    const bool separatore = voce->menuItemType == QStyleOptionMenuItem::Separator;
    // A disabled item keeps the normal colours even under the cursor, and so does a separator.
    const bool selezionato = (voce->state & State_Selected) && (voce->state & State_Enabled) && !separatore;
    const QImage figura = voce->icon.isNull() ? QImage() : voce->icon.pixmap(16, 16).toImage();
    const bool conFigura = !figura.isNull();

    // 1. The menu's font.
    p->save();
    if (widget) p->setFont(widget->font());
    // 2. Colours.
    const QColor sfondo = voce->palette.color(selezionato ? QPalette::Highlight : QPalette::Window);
    const QColor testo = voce->palette.color(selezionato ? QPalette::HighlightedText : QPalette::WindowText);
    // 3. The picture column of an item that is not selected.
    if (!selezionato) p->fillRect(QRect(QPoint(sinistra, alto), QPoint(22, basso - 1)), sfondo);
    // 4. The text area and the caption.
    if (!separatore) {
        // With a picture the fill starts at 23, which keeps the highlight out of the picture
        // column. A QRect made from two points includes both, hence the - 1: a right edge of 125
        // fills up to x 124.
        p->fillRect(QRect(QPoint(sinistra + (conFigura ? 23 : 0), alto), QPoint(destra - 1, basso - 1)), sfondo);
        QString didascalia;
        if (azione) {
            const int id = azione->property(ProprietaIdMenu).toInt();
            // A missing property reads as 0 and fails the range test, which lets only identifiers
            // 2 to 72 reach the 71 entries.
            if (id >= 2 && id - 2 < NumeroDidascalie) didascalia = didascalie_[static_cast<size_t>(id - 2)];
        }
        if (didascalia.isEmpty()) didascalia = testoVoce(voce->text);
        p->setPen(testo);
        p->drawText(QRect(QPoint(sinistra + 25, alto + 3), QPoint(destra - 1, basso - 1)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, didascalia);
    }
    // 6. The picture, light grey transparent; a raised frame round it when selected.
    if (conFigura) {
        // The picture comes after the fills, which would otherwise cover it.
        effetti_.PaintTransparent(*p, 4, alto + 2, 16, 16, figura, 0, 0, coloreMaschera());
        if (selezionato) Quick3DFrame(*p, voce->palette, 1, alto, 21, basso - 1, false);
    }
    // 7. A separator: a sunken frame that reads as an etched line.
    if (separatore) Quick3DFrame(*p, voce->palette, sinistra, alto + 2, destra - 1, basso - 2, true);
    p->restore();
}
