// The drawing interface of the print preview: what a report calls to record its pages
// and show them. `PrinterPreview` (printing/printerpreview.h) implements it for real;
// `AnteprimaRegistro` (printing/anteprima_registro.h) is a stand-in that logs every call,
// for the tests of the reports. A report takes a `DisegnoAnteprima&` so that either can
// be passed.
//
// A report calls, in this order:
//   p.Orientation(1);                   // before StartDoc: sets the printer's orientation
//   p.StartDoc();                       // new document, page 1 open
//   p.ScaleMode(0, 0, 3000, 4000);      // logical units over the printable area
//   p.FontName("verdana"); p.FontSize(12); p.FontBold(true);
//   p.foreColor(0); p.backColor(0xFFFFFF);
//   p.PrintOut(1200, 3900, "Pagina  1");            // top-left of the text's cell
//   p.DrawLine(100, 100, 2900, 100);
//   p.DrawRect(false, 100, 200, 2900, 600);
//   p.DrawText(100, 700, 2900, 900, "testo", 274);  // right, word wrap, no clip, top
//   p.NewPage();                        // next page: font, pen, brush carry over
//   ...
//   p.PagineDifferite(n, disegna);      // optional: n more pages drawn only when shown
//   p.EndDoc();
//   p.ShowReport();                     // modal viewer; returns when it has closed
//
// Units and values
// - Coordinates are logical units of the scale set by ScaleMode (x to the right, y
//   downwards); every call converts them to device pixels of each target, rounding
//   half to even.
// - Colours are 0x00BBGGRR values (red in the low byte): 0 black, 0xFFFFFF white,
//   0x0000FF red. `coloreRGB(r, g, b)` builds one.
// - Optional colour arguments, when given, are written to the property first (and stay
//   for the following calls): `PrintOut`/`DrawText` write foreColor/backColor,
//   `DrawLine` and the shapes write LineColor; the shapes' backColor argument fills
//   that one shape only.
//
// States
// A document moves idle -> recording (StartDoc) -> ended (EndDoc). Drawing calls,
// ScaleMode, NewPage and every property write act only while recording; anywhere else
// they do nothing at all (a property write is not even stored). `Orientation` is written
// only while idle. The viewer members (ShowReport, ShowPage, PrintPage, PrintReport) act
// only once ended. A second StartDoc does nothing. A refused call (see each member)
// changes nothing and returns false; reports may ignore it.
//
// Deferred pages
// `PagineDifferite(n, disegna)`, while recording and after the last page drawn, adds n
// pages that are drawn only when they are shown or printed: page P (beyond the pages
// already drawn, D of them) is drawn by calling `disegna(P - D)` on the same object,
// on a fresh page with the font, pen, brush, colours and scale current at the
// PagineDifferite call, with `Page()` reading P. Inside `disegna` StartDoc, NewPage,
// EndDoc and PagineDifferite do nothing. `Pages()` grows by n at once. After
// PagineDifferite only EndDoc (or another PagineDifferite) is expected.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QImage;

class DisegnoAnteprima {
public:
    using Colore = uint32_t;
    // Draws deferred page k (1 = the first deferred page) with this object's members.
    using Disegnatore = std::function<void(int32_t k)>;

    virtual ~DisegnoAnteprima() = default;

    // --- document -------------------------------------------------------------------
    // Printer orientation, 1 portrait or 2 landscape. Written only while idle (sets the
    // current printer port's orientation, errors ignored, value stored); read: the value
    // stored (after StartDoc, the printer's orientation at StartDoc).
    virtual void Orientation(int valore) = 0;
    virtual int Orientation() const = 0;
    // Starts a document (page 1 open, scale = one unit per printer pixel). Returns false
    // when nothing started: not idle, or no printer on the current port.
    virtual bool StartDoc() = 0;
    // Ends the current page and opens the next one.
    virtual void NewPage() = 0;
    // Ends the document.
    virtual void EndDoc() = 0;
    // Logical scale: (left, top) maps to the top-left corner of the printable area and
    // (right, bottom) to its bottom-right corner, on both targets. Refused (false) with
    // equal bounds or bounds more than 32767 apart.
    virtual bool ScaleMode(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso) = 0;
    // The same scale applied by the page's own mapping on top of the conversion (no
    // report uses it); undone by ScaleMode and at every new page.
    virtual bool ScaleMode2(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso) = 0;
    virtual int16_t ScaleLeft() const = 0;
    virtual int16_t ScaleTop() const = 0;
    virtual int16_t ScaleRight() const = 0;
    virtual int16_t ScaleBottom() const = 0;
    virtual int16_t ScaleWidth() const = 0;
    virtual int16_t ScaleHeight() const = 0;
    // The page being drawn (after ShowPage: the page shown) and the number of pages
    // (deferred ones included). 0 before StartDoc.
    virtual int32_t Page() const = 0;
    virtual int32_t Pages() const = 0;
    // n deferred pages after the pages drawn so far (see the header comment).
    virtual void PagineDifferite(int32_t n, Disegnatore disegna) = 0;

    // --- properties: the write takes the value, the read returns the value stored ----
    virtual void foreColor(Colore c) = 0;      // text colour
    virtual Colore foreColor() const = 0;
    virtual void backColor(Colore c) = 0;      // text cell background (cells are filled)
    virtual Colore backColor() const = 0;
    virtual void LineColor(Colore c) = 0;      // pen colour
    virtual Colore LineColor() const = 0;
    virtual void LineWidth(int32_t pixel) = 0; // pen width in device pixels (0 = thinnest)
    virtual int32_t LineWidth() const = 0;
    virtual void LineStyle(int32_t stile) = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    virtual int32_t LineStyle() const = 0;
    virtual void FillColor(Colore c) = 0;      // brush colour (its style is kept)
    virtual Colore FillColor() const = 0;
    virtual int16_t FillStyle() const = 0;     // always 0
    // Face name; refused (false, nothing changes) with 32 characters or more.
    virtual bool FontName(const QString& nome) = 0;
    virtual QString FontName() const = 0;
    virtual void FontSize(int16_t punti) = 0;  // points; the cell height follows each target's dpi
    virtual int16_t FontSize() const = 0;
    virtual void FontBold(bool v) = 0;
    virtual bool FontBold() const = 0;
    virtual void FontItalic(bool v) = 0;
    virtual bool FontItalic() const = 0;
    virtual void FontUnderline(bool v) = 0;
    virtual bool FontUnderline() const = 0;
    virtual void FontStrikethru(bool v) = 0;
    virtual bool FontStrikethru() const = 0;
    virtual void FontAngle(int32_t decimiDiGrado) = 0;  // counter-clockwise, tenths of a degree
    virtual int32_t FontAngle() const = 0;
    // Text alignment flags: 0 left-top, 2 right, 6 centre; 8 bottom, 24 baseline. A new
    // page starts left-top again (the stored value stays).
    virtual void Alignment(int32_t flag) = 0;
    virtual int32_t Alignment() const = 0;
    virtual void PageHeight(int32_t v) = 0;    // stored only
    virtual int32_t PageHeight() const = 0;
    virtual void PageWidth(int32_t v) = 0;     // stored only
    virtual int32_t PageWidth() const = 0;
    // The current position of the printer target in logical units (the screen target's
    // is not moved).
    virtual void CurrentX(int32_t x) = 0;
    virtual int32_t CurrentX() const = 0;
    virtual void CurrentY(int32_t y) = 0;
    virtual int32_t CurrentY() const = 0;

    // --- drawing ----------------------------------------------------------------------
    // Text with the top-left corner of its cell at (x, y) (or as Alignment places it).
    virtual void PrintOut(int32_t x, int32_t y, const QString& testo, std::optional<Colore> fore = std::nullopt,
                          std::optional<Colore> back = std::nullopt) = 0;
    // Text in the rectangle with the format flags: 1 centre, 2 right, 4 vertical centre
    // (with 32), 8 bottom (with 32), 16 word wrap, 32 single line, 64 expand tabs, 256
    // no clip. The listing passes 274 (right, word wrap, no clip, top).
    virtual void DrawText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& testo, int32_t formattazione,
                          std::optional<Colore> fore = std::nullopt, std::optional<Colore> back = std::nullopt) = 0;
    // A line with the current pen; the current position ends on (x2, y2). Returns 0.
    virtual int16_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             std::optional<Colore> fore = std::nullopt) = 0;
    // Outlined with the pen; filled with the brush when `pieno`, else hollow. The brush
    // keeps that style afterwards (a FillColor write does not fill again). Return 0.
    virtual int16_t DrawRect(bool pieno, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                             std::optional<Colore> fore = std::nullopt, std::optional<Colore> back = std::nullopt) = 0;
    virtual int16_t DrawEllipse(bool pieno, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                std::optional<Colore> fore = std::nullopt,
                                std::optional<Colore> back = std::nullopt) = 0;
    // `diametro` is the circle's diameter in logical units.
    virtual int16_t DrawCircle(bool pieno, int32_t cx, int32_t cy, int32_t diametro,
                               std::optional<Colore> fore = std::nullopt, std::optional<Colore> back = std::nullopt) = 0;
    // The whole logical page painted white; LineColor and FillColor stay.
    virtual void ClearPage() = 0;
    // Moves the current position of both targets.
    virtual void Move(int32_t x, int32_t y) = 0;
    // Copies the source rectangle of `sorgente` (its pixels) to (x, y): on the screen
    // target at its pixel size times (sx, sy), on the printer enlarged by the ratio of
    // the two resolutions.
    virtual void Stretch(const QImage& sorgente, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t largSrc,
                         int32_t altSrc, double sx = 1, double sy = 1) = 0;
    // Logical width and height of a text in the printer's current font; 0 unless recording.
    virtual int32_t TextWidth(const QString& testo) = 0;
    virtual int32_t TextHeight(const QString& testo = QString()) = 0;
    // The width a text takes when drawn in the current font, in logical units rounded up:
    // its glyphs' own advances (and ink) on the printer's page, which the viewer shows and
    // the printer prints, where TextWidth gives the average-width rule. What a report
    // measures to keep a text inside a frame. 0 unless drawing calls act.
    virtual int32_t LarghezzaDisegnata(const QString& testo) = 0;

    // --- viewer (after EndDoc) -----------------------------------------------------------
    // Shows the report from page 1 at 100% in its modal window; returns when it closed.
    virtual void ShowReport() = 0;
    // Shows page `pagina` (1..Pages) and makes it Page.
    virtual void ShowPage(int32_t pagina) = 0;
    // Prints one page (by default the page shown) as one job on the current printer port.
    // False when nothing was printed (the user has been told why).
    virtual bool PrintPage(std::optional<int32_t> pagina = std::nullopt) = 0;
    // Prints every page, a job each, and closes the viewer's window.
    virtual void PrintReport() = 0;
};

// A colour value from its red, green and blue parts (0..255 each).
constexpr DisegnoAnteprima::Colore coloreRGB(int r, int g, int b)
{
    return static_cast<DisegnoAnteprima::Colore>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
