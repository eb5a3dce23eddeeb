// Build step: turns the user guide, written in Markdown with its pictures beside it,
// into guida.pdf (A4, page numbers at the foot) with Qt's own text document and PDF
// writer, on the pages that guida::impagina lays out. Any failure (a source that
// cannot be read, a picture that cannot be loaded, a PDF that cannot be written) ends
// with a non-zero status, so the build stops; the PDF is replaced only when it was
// written whole.
//   crea_guida <guida.md> <guida.pdf>
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

#include "app/impaginazione_guida.h"

namespace {

bool errore(const QString& testo)
{
    std::fprintf(stderr, "crea_guida: %s\n", qPrintable(testo));
    return false;
}

// Draws the laid-out pages, each with its number at the foot, right-aligned to the
// text. False when the writer could not start a page.
bool disegnaPagine(QTextDocument& doc, QPdfWriter& writer)
{
    QPainter p;
    if (!p.begin(&writer)) return false;
    const QSizeF pagina = doc.pageSize();
    const qreal margine = guida::margine(writer);
    const QFont carattere = doc.defaultFont();
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !writer.newPage()) return false;
        const QRectF vista(0, i * pagina.height(), pagina.width(), pagina.height());
        p.save();
        p.translate(0, -vista.top());
        p.setClipRect(vista);
        QAbstractTextDocumentLayout::PaintContext contesto;
        contesto.clip = vista;
        contesto.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, contesto);
        p.restore();
        p.setFont(carattere);
        const QString numero = QString::number(i + 1);
        const QFontMetricsF metrica(carattere, &writer);
        p.drawText(QPointF(pagina.width() - margine - metrica.horizontalAdvance(numero),
                           pagina.height() - margine + metrica.ascent() + writer.logicalDpiY() * 5 / 72.0),
                   numero);
    }
    return p.end();
}

bool creaGuida(const QString& sorgente, const QString& destinazione)
{
    QTextDocument doc;
    QString motivo;
    if (!guida::carica(doc, sorgente, motivo)) return errore(motivo);

    QSaveFile pdf(destinazione);
    if (!pdf.open(QIODevice::WriteOnly)) return errore(QStringLiteral("cannot write %1").arg(destinazione));
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QStringLiteral("Quorvantel - Guida del programma"));
        writer.setCreator(QStringLiteral("Quorvantel"));
        guida::impagina(doc, writer);
        if (!disegnaPagine(doc, writer)) return errore(QStringLiteral("cannot write %1").arg(destinazione));
    }
    // flush() before commit(): a short final write must not leave a cut guide in place.
    if (!pdf.flush() || !pdf.commit()) return errore(QStringLiteral("cannot write %1").arg(destinazione));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // A build step needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: crea_guida <guida.md> <guida.pdf>\n");
        return 2;
    }
    return creaGuida(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
