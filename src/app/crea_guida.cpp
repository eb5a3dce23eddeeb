// Build step: turns the user guide, written in Markdown with its pictures beside it,
// into guida.pdf (A4, page numbers at the foot) with Qt's own text document and PDF
// writer, on the pages that guida::impagina lays out. Any failure (a source that
// cannot be read, a picture that cannot be loaded, content wider than the page, a PDF
// that cannot be written) ends with a non-zero status and a message naming it, so the
// build stops; the PDF is replaced only when it was written whole.
//   crea_guida <guida.md> <guida.pdf>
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

// Draws the laid-out pages. False when the writer could not start a page.
bool disegnaPagine(QTextDocument& doc, QPdfWriter& writer)
{
    QPainter p;
    if (!p.begin(&writer)) return false;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !writer.newPage()) return false;
        guida::disegnaPagina(doc, p, i);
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
        if (!guida::impagina(doc, writer, motivo)) return errore(motivo);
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
