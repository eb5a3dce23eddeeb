// The user guide as guida.pdf shows it: the Markdown source turned into a text
// document (its font, pictures and tables) and that document laid out on A4 pages.
// The build step crea_guida draws these pages into the PDF; the guide's tests look at
// the same layout, so what they check is what the reader gets.
//
//   QTextDocument doc;
//   QString errore;
//   if (!guida::carica(doc, "resources/guida/guida.md", errore)) ...   // errore says why
//   QPdfWriter writer(&file);
//   guida::impagina(doc, writer);        // doc.pageCount() pages of writer's size
//   guida::paginaDi(doc, guida::rigaNelDocumento(doc, block, 0).top());   // its page, from 0
#pragma once

#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace guida {

// Loads the Markdown file `sorgente` into `doc`, with the guide's font, its pictures
// (named relative to the source's folder; one wider than the page is scaled down to
// it) and the look of its tables. False, with `errore` set, when the source cannot be
// read or is empty, or when a picture cannot be loaded.
bool carica(QTextDocument& doc, const QString& sorgente, QString& errore);

// Lays `doc` out on A4 portrait pages of `writer`, with 2 cm margins on every side.
// On return the whole document is laid out, measured in the writer's device pixels,
// one page being writer.height() high.
void impagina(QTextDocument& doc, QPdfWriter& writer);

// The page, from 0, that holds the document height `y` of a laid-out document.
int paginaDi(const QTextDocument& doc, qreal y);

// Line `i` of block `b` of a laid-out document, where it lies in the document. The
// block's own rectangle is not enough: a line that would cross the foot of a page is
// moved onto the next one within its block.
QRectF rigaNelDocumento(const QTextDocument& doc, const QTextBlock& b, int i);

// The margin of every side of a page, in the writer's device pixels.
qreal margine(const QPdfWriter& writer);

}  // namespace guida
