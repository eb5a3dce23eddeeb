// Build step: turns the user guide, written in Markdown with its pictures beside it,
// into guida.pdf (A4, page numbers at the foot) with Qt's own text document and PDF
// writer. Any failure (a source that cannot be read, a picture that cannot be
// loaded, a PDF that cannot be written) ends with a non-zero status, so the build
// stops; the PDF is replaced only when it was written whole.
//   crea_guida <guida.md> <guida.pdf>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace {

// The widest a picture may be, in the document's pixels: a little less than the text
// width of an A4 page with the 2 cm margins that QTextDocument::print leaves on every
// side (17 cm, about 640 pixels).
constexpr double LarghezzaMassimaImmagine = 600.0;

bool errore(const QString& testo)
{
    std::fprintf(stderr, "crea_guida: %s\n", qPrintable(testo));
    return false;
}

// Every picture of the guide must load; one wider than the page is scaled down to it.
bool preparaImmagini(QTextDocument& doc)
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
            if (img.isNull()) return errore(QStringLiteral("picture not found: %1").arg(formato.name()));
            // print() lays out a copy of the document, which keeps the resources added
            // by hand but not those found through the base address.
            doc.addResource(QTextDocument::ImageResource, QUrl(formato.name()), img);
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

bool creaGuida(const QString& sorgente, const QString& destinazione)
{
    QFile f(sorgente);
    if (!f.open(QIODevice::ReadOnly)) return errore(QStringLiteral("cannot read %1").arg(sorgente));
    const QString testo = QString::fromUtf8(f.readAll());
    if (testo.trimmed().isEmpty()) return errore(QStringLiteral("%1 is empty").arg(sorgente));

    QTextDocument doc;
    // The pictures are named relative to the source's folder.
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(sorgente).absolutePath() + u'/'));
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPointSizeF(10);
    doc.setDefaultFont(carattere);
    doc.setMarkdown(testo);
    if (!preparaImmagini(doc)) return false;
    impaginaTabelle(doc.rootFrame());

    QSaveFile pdf(destinazione);
    if (!pdf.open(QIODevice::WriteOnly)) return errore(QStringLiteral("cannot write %1").arg(destinazione));
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QStringLiteral("Quorvantel - Guida del programma"));
        writer.setCreator(QStringLiteral("Quorvantel"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // Not paginated by us: print() lays the text out on the pages itself, with
        // margins and the page number at the foot of each page.
        doc.print(&writer);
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
