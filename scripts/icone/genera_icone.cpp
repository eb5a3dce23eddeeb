// Draws the toolbar icons of the main window into resources/icons (32 x 32 PNG).
// Not part of the build; run it by hand after changing a drawing:
//
//   g++ -std=c++20 -fPIC scripts/icone/genera_icone.cpp -o /tmp/genera_icone \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/genera_icone resources/icons
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The palette shared by the drawings, which work directly in pixels of the 32 x 32 image, with y
// growing downwards.
const QColor Inchiostro(45, 45, 60);
const QColor Carta(250, 250, 245);
const QColor Oro(214, 170, 40);
const QColor Blu(40, 100, 190);
const QColor Verde(40, 150, 70);
const QColor Rosso(200, 50, 40);
const QColor Grigio(140, 140, 150);

// Round caps reach half the width past the end points, 0.8 with the default, so lines near the
// border need that margin.
QPen penna(const QColor& c, double w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with its top right corner folded. r must be wider and taller than the fold, or the
// outline would cross itself.
void foglio(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    // For the sheet of nuovo, 18 x 26 at (7, 3), the corner is cut from (18, 3) to (25, 10).
    const double piega = 7;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - piega, r.top());
    path.lineTo(r.right(), r.top() + piega);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(penna(Inchiostro));
    p.setBrush(Carta);
    p.drawPath(path);
    p.setBrush(QColor(225, 225, 215));
    // The flap shares the slanted edge of the cut and is drawn over the sheet with the same pen,
    // so the two outlines meet there.
    QPainterPath angolo;
    angolo.moveTo(r.right() - piega, r.top());
    angolo.lineTo(r.right() - piega, r.top() + piega);
    angolo.lineTo(r.right(), r.top() + piega);
    angolo.closeSubpath();
    p.drawPath(angolo);
}

void nuovo(QPainter& p)
{
    foglio(p, QRectF(7, 3, 18, 26));
    // a small sparkle: something new
    p.setPen(penna(Oro, 2.2));
    // The two strokes cross at (22, 23), over the lower right of the sheet, so they must follow
    // it.
    p.drawLine(QPointF(22, 18), QPointF(22, 28));
    p.drawLine(QPointF(17, 23), QPointF(27, 23));
}

void apri(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(QColor(230, 190, 90));
    // This path is left open: the fill closes it by itself, while the pen draws no line from (25,
    // 15) back to (3, 26). The front panel, painted afterwards, covers that edge.
    QPainterPath dietro;
    dietro.moveTo(3, 26);
    dietro.lineTo(3, 8);
    dietro.lineTo(11, 8);
    dietro.lineTo(13, 11);
    dietro.lineTo(25, 11);
    dietro.lineTo(25, 15);
    p.drawPath(dietro);
    p.setBrush(QColor(245, 210, 110));
    QPainterPath davanti;
    davanti.moveTo(3, 26);
    davanti.lineTo(8, 15);
    davanti.lineTo(30, 15);
    davanti.lineTo(25, 26);
    davanti.closeSubpath();
    p.drawPath(davanti);
}

void salva(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(Blu);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Carta);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(220, 225, 235));
    p.drawRect(QRectF(8, 17, 16, 11));
    p.setPen(penna(Grigio, 1.2));
    p.drawLine(QPointF(11, 21), QPointF(21, 21));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    // No outline, so the small block keeps its 3 x 5 size over the label.
    p.setPen(Qt::NoPen);
    p.setBrush(Inchiostro);
    p.drawRect(QRectF(18, 6, 3, 5));
}

void stampa(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(Carta);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(180, 185, 195));
    // The body overlaps the bottom of the upper sheet and the top of the lower one. Being painted
    // between the two, it hides the end of the first and leaves the second in front.
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Carta);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(penna(Grigio, 1.2));
    p.drawLine(QPointF(12, 23), QPointF(20, 23));
    p.drawLine(QPointF(12, 26), QPointF(20, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Verde);
    // This overload takes the centre and the radii, so the light spans 23.5 to 26.5 across.
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

void calcola(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(QColor(90, 95, 110));
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(9, 5, 14, 6));
    p.setPen(Qt::NoPen);
    // Keys of 4 at steps of 5 leave a gap of 1: they start at x 9, 14 and 19 and end at 23, flush
    // with the display above. The last key is the gold one.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            p.setBrush(r == 2 && c == 2 ? Oro : Carta);
            p.drawRoundedRect(QRectF(9 + c * 5, 14 + r * 5, 4, 4), 1, 1);
        }
}

// Small squares standing for columns.
void quadratino(QPainter& p, double x, double y, const QColor& c)
{
    // x and y are the top left corner. Pen and brush are both set here, so callers may draw
    // squares at any point without preparing the painter.
    p.setPen(penna(Inchiostro, 1.2));
    p.setBrush(c);
    p.drawRect(QRectF(x, y, 7, 7));
}

// A line from da to a with a filled head whose tip is at a. It leaves the painter without a pen,
// so a caller that outlines something afterwards must set one again, as accorpa does.
void freccia(QPainter& p, QPointF da, QPointF a, const QColor& c)
{
    p.setPen(penna(c, 2));
    p.drawLine(da, a);
    const QPointF d = a - da;
    // The length is a divisor below, so da and a must differ.
    const double l = std::hypot(d.x(), d.y());
    // u points along the arrow and n across it, both of length 1, so the head keeps its size
    // whatever the length or direction.
    const QPointF u = d / l, n(-u.y(), u.x());
    QPolygonF punta;
    // The base lies 5 behind the tip and 3 to each side: the arrow of esci, from (14, 16) to (30,
    // 16), has u = (1, 0) and n = (0, 1), hence the corners (30, 16), (25, 19) and (25, 13).
    punta << a << a - u * 5 + n * 3 << a - u * 5 - n * 3;
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(punta);
}

void accorpa(QPainter& p)
{
    quadratino(p, 2, 3, Oro);
    quadratino(p, 2, 22, Oro);
    freccia(p, QPointF(10, 8), QPointF(17, 13), Verde);
    freccia(p, QPointF(10, 24), QPointF(17, 19), Verde);
    p.setPen(penna(Inchiostro));
    p.setBrush(Oro);
    p.drawRect(QRectF(19, 9, 11, 14));
}

void disaccorpa(QPainter& p)
{
    // The mirror of accorpa: the block on the left, with arrows leading to the two squares on the
    // right.
    p.setPen(penna(Inchiostro));
    p.setBrush(Oro);
    p.drawRect(QRectF(2, 9, 11, 14));
    freccia(p, QPointF(15, 13), QPointF(22, 8), Rosso);
    freccia(p, QPointF(15, 19), QPointF(22, 24), Rosso);
    quadratino(p, 23, 3, Oro);
    quadratino(p, 23, 22, Oro);
}

void riduci(QPainter& p, const char* testo)
{
    // A funnel with the guarantee below.
    p.setPen(penna(Inchiostro));
    p.setBrush(QColor(120, 170, 220));
    QPainterPath imbuto;
    imbuto.moveTo(3, 3);
    imbuto.lineTo(29, 3);
    imbuto.lineTo(19, 13);
    imbuto.lineTo(19, 17);
    imbuto.lineTo(13, 17);
    imbuto.lineTo(13, 13);
    imbuto.closeSubpath();
    p.drawPath(imbuto);
    // If this family is not installed Qt substitutes another, and the lettering changes shape and
    // width. The size is in pixels, so it does not depend on the resolution of the image.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Rosso);
    // The text takes the full width below the funnel, which ends at y 17; testo is read as
    // Latin-1.
    p.drawText(QRectF(0, 18, 32, 14), Qt::AlignCenter, QString::fromLatin1(testo));
}

void percentuali(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(QColor(240, 240, 230));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Verde);
    // Centred in the same rectangle as the disc, so the two stay aligned if both are changed
    // together.
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("%"));
}

void visualizza(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(Carta);
    p.drawRect(QRectF(3, 3, 20, 24));
    p.setPen(penna(Grigio, 1.2));
    // Five lines at y 8, 12, 16, 20 and 24, within the sheet that ends at 27.
    for (int r = 0; r < 5; ++r) p.drawLine(QPointF(6, 8 + r * 4), QPointF(20, 8 + r * 4));
    // magnifier
    p.setPen(penna(Inchiostro, 2.2));
    // The alpha of 200 lets the lines of the sheet show through the lens.
    p.setBrush(QColor(200, 225, 250, 200));
    p.drawEllipse(QPointF(20, 19), 6, 6);
    p.drawLine(QPointF(24.5, 23.5), QPointF(29.5, 28.5));
}

void quote(QPainter& p)
{
    const QRectF r(3, 3, 26, 26);
    p.setPen(penna(Inchiostro));
    p.setBrush(Blu);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. This slice
    // runs from 90 to 230 degrees and the next from 230 to 360; the last takes the remaining
    // quarter, moved 2 right and 2 up to stand apart.
    p.drawPie(r, 90 * 16, 140 * 16);
    p.setBrush(Oro);
    p.drawPie(r, 230 * 16, 130 * 16);
    p.setBrush(Verde);
    p.drawPie(r.translated(2, -2), 0, 90 * 16);
}

void spoglio(QPainter& p)
{
    // A slip with a tick.
    p.setPen(penna(Inchiostro));
    p.setBrush(Carta);
    p.drawRect(QRectF(3, 5, 22, 22));
    p.setPen(penna(Grigio, 1));
    // Three lines each way divide the side of 22 into four cells of 5.5; the vertical ones fall at
    // x 8.5, 14 and 19.5.
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(3 + i * 5.5, 5), QPointF(3 + i * 5.5, 27));
        p.drawLine(QPointF(3, 5 + i * 5.5), QPointF(25, 5 + i * 5.5));
    }
    p.setPen(penna(Verde, 3.2));
    p.drawLine(QPointF(12, 18), QPointF(18, 25));
    // The long stroke starts where the short one ends and runs past the right edge of the slip,
    // from x 25 to 30.
    p.drawLine(QPointF(18, 25), QPointF(30, 7));
}

void archivio(QPainter& p)
{
    p.setPen(penna(Inchiostro));
    p.setBrush(QColor(170, 130, 80));
    p.drawRect(QRectF(5, 3, 22, 26));
    p.setBrush(QColor(200, 160, 105));
    for (int i = 0; i < 3; ++i) {
        // Drawers 6 high at steps of 7.7 start at y 6, 13.7 and 21.4; the last ends at 27.4,
        // inside the cabinet that ends at 29.
        p.drawRect(QRectF(8, 6 + i * 7.7, 16, 6));
        p.setBrush(Inchiostro);
        p.drawRect(QRectF(14, 8 + i * 7.7, 4, 1.6));
        // The handle has changed the brush, so the drawer colour is put back for the next turn.
        p.setBrush(QColor(200, 160, 105));
    }
}

void help(QPainter& p)
{
    p.setPen(penna(QColor(20, 60, 130)));
    p.setBrush(Blu);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(21);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
}

void esci(QPainter& p)
{
    // A door with an arrow leaving it.
    p.setPen(penna(Inchiostro));
    p.setBrush(QColor(160, 110, 70));
    p.drawRect(QRectF(4, 3, 14, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Oro);
    p.drawEllipse(QPointF(15, 16), 1.4, 1.4);
    // The arrow starts inside the door and ends 12 past its right edge, so it is drawn last, over
    // the door and its knob.
    freccia(p, QPointF(14, 16), QPointF(30, 16), Rosso);
}

bool salvaIcona(const QString& cartella, const char* nome, const std::function<void(QPainter&)>& disegno)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before painting; what a drawing
    // leaves untouched stays transparent.
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved. Each icon gets a new one, so
        // pens, brushes and fonts never carry over from one drawing to the next.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        disegno(p);
    }
    const QString percorso = cartella + QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".png");
    // The format follows from the .png suffix. The folder is not created here: if it is missing,
    // the save fails and the path goes to stderr.
    if (!img.save(percorso)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(percorso));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need a living application object, and several drawings write text, so it is created
    // before them.
    QGuiApplication app(argc, argv);
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The first member becomes the file name. riduci takes a label besides the painter, so it is
    // wrapped in a lambda for each text.
    const std::pair<const char*, std::function<void(QPainter&)>> icone[] = {
        {"nuovo", nuovo},
        {"apri", apri},
        {"salva", salva},
        {"stampa", stampa},
        {"calcola", calcola},
        {"accorpa", accorpa},
        {"disaccorpa", disaccorpa},
        {"n-1", [](QPainter& p) { riduci(p, "N-1"); }},
        {"n-2", [](QPainter& p) { riduci(p, "N-2"); }},
        {"n-3", [](QPainter& p) { riduci(p, "N-3"); }},
        {"percentuali", percentuali},
        {"visualizza", visualizza},
        {"quote", quote},
        {"spoglio", spoglio},
        {"archivio", archivio},
        {"help", help},
        {"esci", esci},
    };
    bool ok = true;
    // The call stands on the left of &&, so one icon that cannot be written does not keep the
    // others from being tried; the exit status still reports the failure.
    for (const auto& [nome, disegno] : icone) ok = salvaIcona(cartella, nome, disegno) && ok;
    return ok ? 0 : 1;
}
