#include "app/impaginazione_guida.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <vector>

namespace guida {

namespace {

// The margin of every side, in centimetres.
constexpr double MargineCm = 2.0;

// The widest a picture may be, in the document's pixels (96 to the inch): a little
// less than the text width of an A4 page within the margins (17 cm, about 640 pixels).
constexpr double LarghezzaMassimaImmagine = 600.0;

// Every picture of the guide must load; one wider than the page is scaled down to it.
bool preparaImmagini(QTextDocument& doc, QString& errore)
{
    struct Ridotta {
        int inizio, lunghezza;
        QTextImageFormat formato;
    };
    std::vector<Ridotta> ridotte;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            QTextImageFormat formato = f.charFormat().toImageFormat();
            const QImage img = doc.resource(QTextDocument::ImageResource, QUrl(formato.name())).value<QImage>();
            if (img.isNull()) {
                errore = QStringLiteral("picture not found: %1").arg(formato.name());
                return false;
            }
            if (img.width() <= LarghezzaMassimaImmagine) continue;
            formato.setWidth(LarghezzaMassimaImmagine);
            formato.setHeight(img.height() * LarghezzaMassimaImmagine / img.width());
            ridotte.push_back({f.position(), f.length(), formato});
        }
    }
    // Applied after the walk: a new format may merge or split the fragments walked.
    for (const Ridotta& r : ridotte) {
        QTextCursor c(&doc);
        c.setPosition(r.inizio);
        c.setPosition(r.inizio + r.lunghezza, QTextCursor::KeepAnchor);
        c.setCharFormat(r.formato);
    }
    return true;
}

// Tables with one thin rule between cells, some room inside them and a grey heading row.
void impaginaTabelle(QTextFrame* cornice)
{
    for (QTextFrame* f : cornice->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(f)) {
            QTextTableFormat formato = t->format();
            formato.setBorderCollapse(true);
            formato.setBorder(1);
            formato.setBorderBrush(QColor(120, 120, 120));
            formato.setCellPadding(3);
            formato.setCellSpacing(0);
            t->setFormat(formato);
            for (int c = 0; c < t->columns(); ++c) {
                QTextTableCell cella = t->cellAt(0, c);
                QTextCharFormat intestazione = cella.format();
                intestazione.setBackground(QColor(225, 225, 225));
                cella.setFormat(intestazione);
            }
        }
        impaginaTabelle(f);
    }
}

// The lines of one example: consecutive blocks of a fenced code block.
bool rigaDiEsempio(const QTextBlock& b)
{
    return b.isValid() && b.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

// An example that would run from one page onto the next starts on the next one
// instead, unless it is longer than half a page (moved, it would leave too much of a
// page empty). One pass from the top: a move shifts only what follows it, which is
// laid out again before the next example is looked at.
void tieniEsempiInteri(QTextDocument& doc)
{
    const qreal altezzaPagina = doc.pageSize().height();
    doc.pageCount();  // the whole document laid out
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!rigaDiEsempio(b) || rigaDiEsempio(b.previous())) continue;
        QTextBlock ultima = b;
        while (rigaDiEsempio(ultima.next())) ultima = ultima.next();
        const qreal inizio = rigaNelDocumento(doc, b, 0).top();
        const qreal fine = rigaNelDocumento(doc, ultima, ultima.layout()->lineCount() - 1).bottom();
        if (paginaDi(doc, inizio) == paginaDi(doc, fine - 1) || fine - inizio > altezzaPagina / 2) continue;
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
        doc.pageCount();
    }
}

}  // namespace

bool carica(QTextDocument& doc, const QString& sorgente, QString& errore)
{
    QFile f(sorgente);
    if (!f.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("cannot read %1").arg(sorgente);
        return false;
    }
    const QString testo = QString::fromUtf8(f.readAll());
    if (testo.trimmed().isEmpty()) {
        errore = QStringLiteral("%1 is empty").arg(sorgente);
        return false;
    }
    // The pictures are named relative to the source's folder.
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(sorgente).absolutePath() + u'/'));
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPointSizeF(10);
    doc.setDefaultFont(carattere);
    // A line breaks only between words: a setting's name or an address in a narrow
    // table cell is never cut in the middle (the column takes the room it needs).
    QTextOption testi = doc.defaultTextOption();
    testi.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(testi);
    doc.setMarkdown(testo);
    if (!preparaImmagini(doc, errore)) return false;
    impaginaTabelle(doc.rootFrame());
    return true;
}

qreal margine(const QPdfWriter& writer)
{
    return MargineCm / 2.54 * writer.logicalDpiY();
}

int paginaDi(const QTextDocument& doc, qreal y)
{
    return static_cast<int>(std::floor(y / doc.pageSize().height()));
}

QRectF rigaNelDocumento(const QTextDocument& doc, const QTextBlock& b, int i)
{
    const QRectF blocco = doc.documentLayout()->blockBoundingRect(b);
    const QTextLine l = b.layout()->lineAt(i);
    if (!l.isValid()) return QRectF(blocco.topLeft(), QSizeF());
    return QRectF(blocco.left() + l.x(), blocco.top() + l.y(), l.naturalTextWidth(), l.height());
}

void impagina(QTextDocument& doc, QPdfWriter& writer)
{
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Measured on the writer: fonts and pictures take their printed sizes.
    doc.documentLayout()->setPaintDevice(&writer);
    // The frame's margins are in the document's pixels (96 to the inch); the layout
    // scales them to the writer.
    QTextFrameFormat pagina = doc.rootFrame()->frameFormat();
    pagina.setMargin(MargineCm / 2.54 * 96.0);
    doc.rootFrame()->setFrameFormat(pagina);
    doc.setPageSize(QSizeF(writer.width(), writer.height()));
    tieniEsempiInteri(doc);
}

}  // namespace guida
