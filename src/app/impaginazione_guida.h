// The user guide as guida.pdf shows it: the Markdown source turned into a text
// document (its font, pictures and tables) and that document laid out on A4 pages.
// The build step crea_guida draws these pages into the PDF; the guide's tests look at
// the same layout, so what they check is what the reader gets.
//
//   QTextDocument doc;
//   QString errore;
//   if (!guida::carica(doc, "resources/guida/guida.md", errore)) ...   // errore says why
//   QPdfWriter writer(&file);
//   if (!guida::impagina(doc, writer, errore)) ...   // doc.pageCount() pages of writer's size
//   QPainter p(&writer);
//   guida::disegnaPagina(doc, p, 0);      // page 1, with its number at the foot
//   guida::paginaDi(doc, guida::rigaNelDocumento(doc, block, 0).top());   // its page, from 0
#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace guida {

// Loads the Markdown file `sorgente` into `doc`, with the guide's fonts, its pictures
// (named relative to the source's folder; one wider than the page is scaled down to
// it) and the look of its tables. The fonts are DejaVu Sans for the text and DejaVu
// Sans Mono for the examples and code, loaded from the files the build names, and no
// other font stands in for a character they lack. False, with `errore` set, when the
// source cannot be read or is empty, when a font file cannot be loaded, when the text
// has a character its font lacks, or when a picture cannot be loaded.
bool carica(QTextDocument& doc, const QString& sorgente, QString& errore);

// Lays `doc` out on A4 portrait pages of `writer`, with 2 cm margins on every side.
// On return the whole document is laid out, measured in the writer's device pixels,
// one page being writer.height() high. No heading ends a page, no table row is split
// over two pages, and every row's box ends at the row's own height with a rule under
// it (a table going on to a new page is cut there into two tables of the same
// columns, the second under a copy of the heading row), and each example lies on one
// page unless it is longer than half a page. A word longer than a line of text breaks
// where the line ends. False, with `errore` naming it, when something else would run
// past the right margin: an example line or a table wider than the page.
bool impagina(QTextDocument& doc, QPdfWriter& writer, QString& errore);

// Draws page `pagina` (from 0) of a laid-out document on `p`, whose device has the
// size and resolution of the writer it was laid out for: the text of that page and
// its number at the foot, right-aligned to the text.
void disegnaPagina(QTextDocument& doc, QPainter& p, int pagina);

// The page, from 0, that holds the document height `y` of a laid-out document.
int paginaDi(const QTextDocument& doc, qreal y);

// Line `i` of block `b` of a laid-out document, where it lies in the document. The
// block's own rectangle is not enough: a line that would cross the foot of a page is
// moved onto the next one within its block.
QRectF rigaNelDocumento(const QTextDocument& doc, const QTextBlock& b, int i);

// The example (a code block of the source) that block `b` is a line of, numbered from
// 1 in the order of the document; 0 when `b` is no line of an example.
int esempioDi(const QTextBlock& b);

// The margin of every side of a page, in the writer's device pixels.
qreal margine(const QPdfWriter& writer);

}  // namespace guida
