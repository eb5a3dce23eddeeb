#include "app/impaginazione_guida.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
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

// --- fonts -------------------------------------------------------------------------------

// The guide's two families: its text, and its examples and the code in its lines.
const QString FamigliaTesto = QStringLiteral("DejaVu Sans");
const QString FamigliaEsempi = QStringLiteral("DejaVu Sans Mono");

// Loads, once, the font files the build names (QV_GUIDA_CARATTERI, separated by "|"):
// the guide's families then come from these files on every machine, whatever else it
// has installed. Empty when both families are there, otherwise what went wrong.
QString caricaCaratteri()
{
    static const QString esito = [] {
        for (const QString& file : QStringLiteral(QV_GUIDA_CARATTERI).split(u'|', Qt::SkipEmptyParts)) {
            if (QFontDatabase::addApplicationFont(file) < 0)
                return QStringLiteral("cannot load the guide's font %1").arg(file);
        }
        for (const QString& famiglia : {FamigliaTesto, FamigliaEsempi}) {
            const QFontInfo trovato{QFont(famiglia)};
            if (trovato.family() != famiglia)
                return QStringLiteral("the guide's font family %1 is not among its fonts (%2 instead)")
                    .arg(famiglia, trovato.family());
        }
        return QString();
    }();
    return esito;
}

// The code of the source (examples and code within a line), which the Markdown reader
// sets in the platform's monospace font.
bool formatoDiCodice(const QTextCharFormat& f)
{
    const QStringList famiglie = f.fontFamilies().toStringList();
    return f.fontFixedPitch() || f.fontStyleHint() == QFont::TypeWriter || f.fontStyleHint() == QFont::Monospace ||
           famiglie.contains(QStringLiteral("monospace"));
}

// `f` in the guide's family for it, with no glyph taken from any other font, and
// unhinted: a hinting style (which the machine's font settings choose otherwise) would
// round the widths of the glyphs to the device's pixels and move the line breaks.
QTextCharFormat nelleFamiglieDellaGuida(QTextCharFormat f)
{
    f.setFontFamilies(QStringList{formatoDiCodice(f) ? FamigliaEsempi : FamigliaTesto});
    f.setFontStyleStrategy(QFont::NoFontMerging);
    f.setFontHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Every piece of text in one of the guide's two families.
void usaLeFamiglieDellaGuida(QTextDocument& doc)
{
    struct Pezzo {
        int inizio, lunghezza;
        QTextCharFormat formato;
    };
    std::vector<Pezzo> pezzi;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The block's own format sets the height of an empty line.
        QTextCursor(b).setBlockCharFormat(nelleFamiglieDellaGuida(b.charFormat()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            pezzi.push_back({f.position(), f.length(), nelleFamiglieDellaGuida(f.charFormat())});
        }
    }
    // Applied after the walk: a new format may merge the fragments walked.
    QTextCursor c(&doc);
    for (const Pezzo& t : pezzi) {
        c.setPosition(t.inizio);
        c.setPosition(t.inizio + t.lunghezza, QTextCursor::KeepAnchor);
        c.setCharFormat(t.formato);
    }
}

// A character that its font lacks would be drawn as an empty box (no other font stands
// in): false, with `errore` naming it.
bool caratteriNeiFont(const QTextDocument& doc, QString& errore)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QFont carattere = f.charFormat().font().resolve(doc.defaultFont());
            const QFontMetricsF metrica(carattere);
            for (const char32_t c : f.text().toUcs4()) {
                const QChar::Category categoria = QChar::category(c);
                if (categoria == QChar::Other_Control || categoria == QChar::Other_Format ||
                    categoria == QChar::Separator_Line || categoria == QChar::Separator_Paragraph ||
                    c == QChar::ObjectReplacementCharacter)
                    continue;
                if (metrica.inFontUcs4(c)) continue;
                errore = QStringLiteral("%1 has no U+%2 (\"%3\")")
                             .arg(QFontInfo(carattere).family())
                             .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                             .arg(b.text());
                return false;
            }
        }
    }
    return true;
}

// --- examples ----------------------------------------------------------------------------

// Every line of an example holds the example's number, from 1.
constexpr int ProprietaEsempio = QTextFormat::UserProperty + 1;

// The language word that marks, in the source, the opening fence of an example,
// followed by the example's position in the list of languages.
const QString MarcaEsempio = QStringLiteral("qvguidaesempio");

// The text document keeps no boundary between two fenced examples with only blank
// lines between them, but each line keeps the language word of its fence: the source
// is read with every opening fence given a language word of its own, and `lingue`
// gets the language each fence had, to be put back.
QString marcaEsempi(const QString& testo, QStringList& lingue)
{
    // An opening fence: after the indent, quote marks and list marker of its line,
    // three or more backticks or tildes and the rest of the line (where a backtick
    // fence takes no backtick).
    static const QRegularExpression apertura(
        QStringLiteral("^([ \\t>]*(?:(?:[-+*]|\\d{1,9}[.)])[ \\t]+)?)(`{3,}|~{3,})(.*)$"));
    QStringList righe = testo.split(u'\n');
    QChar recinto;
    qsizetype lunghezza = 0;  // of the fence open, 0 outside an example
    for (QString& riga : righe) {
        const bool cr = riga.endsWith(u'\r');
        const QString r = cr ? riga.chopped(1) : riga;
        if (lunghezza > 0) {
            qsizetype i = 0;
            while (i < r.size() && (r[i] == u' ' || r[i] == u'\t' || r[i] == u'>')) ++i;
            qsizetype j = i;
            while (j < r.size() && r[j] == recinto) ++j;
            if (j - i >= lunghezza && r.mid(j).trimmed().isEmpty()) lunghezza = 0;
            continue;
        }
        const QRegularExpressionMatch m = apertura.match(r);
        if (!m.hasMatch()) continue;
        const QString recintoAperto = m.captured(2);
        const QString info = m.captured(3).trimmed();
        if (recintoAperto[0] == u'`' && info.contains(u'`')) continue;
        recinto = recintoAperto[0];
        lunghezza = recintoAperto.size();
        riga = m.captured(1) + recintoAperto + MarcaEsempio + QString::number(lingue.size()) +
               (info.isEmpty() ? QString() : u' ' + info) + (cr ? QStringLiteral("\r") : QString());
        lingue << info.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    }
    return righe.join(u'\n');
}

// Numbers the examples: a run of code lines (a fenced or an indented code block) is
// one example, unless its fence's language word changes, or it passes from a fenced
// block to an indented one. The languages of the fences are put back.
void numeraEsempi(QTextDocument& doc, const QStringList& lingue)
{
    int numero = 0;
    bool eraEsempio = false, eraRecinto = false;
    QString linguaPrecedente;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (!f.hasProperty(QTextFormat::BlockCodeLanguage)) {
            eraEsempio = false;
            continue;
        }
        const QString lingua = f.stringProperty(QTextFormat::BlockCodeLanguage);
        const bool recinto = f.hasProperty(QTextFormat::BlockCodeFence);
        if (!eraEsempio || lingua != linguaPrecedente || recinto != eraRecinto) ++numero;
        if (lingua.startsWith(MarcaEsempio)) {
            bool ok = false;
            const int k = QStringView(lingua).mid(MarcaEsempio.size()).toInt(&ok);
            f.setProperty(QTextFormat::BlockCodeLanguage, ok && k >= 0 && k < lingue.size() ? lingue[k] : QString());
        }
        f.setProperty(ProprietaEsempio, numero);
        QTextCursor(b).setBlockFormat(f);
        eraEsempio = true;
        eraRecinto = recinto;
        linguaPrecedente = lingua;
    }
}

// Tables with one thin rule between cells, some room inside them and a grey heading
// row, repeated at the top of every page the table goes on to.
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
            // A table of one row has no row to repeat it over.
            formato.setHeaderRowCount(t->rows() > 1 ? 1 : 0);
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

// A line of an example.
bool rigaDiEsempio(const QTextBlock& b)
{
    return b.isValid() && b.blockFormat().intProperty(ProprietaEsempio) > 0;
}

// A block of a table's cell.
bool inTabella(const QTextDocument& doc, const QTextBlock& b)
{
    return qobject_cast<QTextTable*>(doc.frameAt(b.position())) != nullptr;
}

// --- what runs past the margin ------------------------------------------------------------

// A word wider than the text (a long address or name in a paragraph, a list or a
// heading) would run past the margin: it may break anywhere, through zero-width spaces
// between its characters. Examples and tables are left as they are: they are checked
// below.
void spezzaParoleLunghe(QTextDocument& doc, qreal destra)
{
    doc.pageCount();  // the whole document laid out
    std::vector<std::pair<int, int>> parole;  // where each word starts in the document, its length
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (rigaDiEsempio(b) || inTabella(doc, b)) continue;
        const QString t = b.text();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            if (rigaNelDocumento(doc, b, i).right() <= destra + 1) continue;
            const QTextLine l = b.layout()->lineAt(i);
            const int fine = l.textStart() + l.textLength();
            auto separa = [&t](int k) { return t[k].isSpace() || t[k] == QChar::ObjectReplacementCharacter; };
            for (int k = l.textStart(); k < fine;) {
                if (separa(k)) {
                    ++k;
                    continue;
                }
                int e = k;
                while (e < fine && !separa(e)) ++e;
                parole.emplace_back(b.position() + k, e - k);
                k = e;
            }
        }
    }
    if (parole.empty()) return;
    // From the last word back, so that the positions of the earlier ones hold.
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (auto p = parole.rbegin(); p != parole.rend(); ++p) {
        for (int k = p->second - 1; k >= 1; --k) {
            if (doc.characterAt(p->first + k).isLowSurrogate()) continue;
            c.setPosition(p->first + k);
            c.insertText(QString(QChar(0x200B)));
        }
    }
    c.endEditBlock();
}

// The heading row of a table, its cells' texts between " | ".
QString intestazione(const QTextTable* t)
{
    QStringList celle;
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cella = t->cellAt(0, c);
        QTextCursor k = cella.firstCursorPosition();
        k.setPosition(cella.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        celle << k.selectedText();
    }
    return celle.join(QStringLiteral(" | "));
}

// What still runs past the right margin (an example line, a table whose columns do not
// fit) would be cut at the page's edge: false, with `errore` naming it.
bool dentroIMargini(const QTextDocument& doc, qreal destra, QString& errore)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            // One device pixel of rounding (1/1200 inch).
            if (rigaNelDocumento(doc, b, i).right() <= destra + 1) continue;
            if (const auto* t = qobject_cast<QTextTable*>(doc.frameAt(b.position())))
                errore = QStringLiteral("a table is wider than the page: \"%1\"").arg(intestazione(t));
            else if (rigaDiEsempio(b))
                errore = QStringLiteral("an example line is wider than the page: \"%1\"").arg(b.text());
            else {
                const QTextLine l = b.layout()->lineAt(i);
                errore = QStringLiteral("a line runs past the margin: \"%1\"").arg(b.text().mid(l.textStart(), l.textLength()));
            }
            return false;
        }
    }
    return true;
}

// --- what stays together on a page ---------------------------------------------------------

// The document heights of the top of the first line and of the bottom of the last one
// of an extent of the document.
struct Tratto {
    qreal alto = 0, basso = 0;
};

Tratto righeDelBlocco(const QTextDocument& doc, const QTextBlock& b, int quante)
{
    const int n = std::max(1, std::min(quante, b.layout()->lineCount()));
    return {rigaNelDocumento(doc, b, 0).top(), rigaNelDocumento(doc, b, n - 1).bottom()};
}

// The rows `da`..`a` of a table, the lines of all their cells.
Tratto righeDellaTabella(const QTextDocument& doc, const QTextTable* t, int da, int a)
{
    Tratto r{std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::lowest()};
    for (int riga = da; riga <= a; ++riga) {
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cella = t->cellAt(riga, c);
            const int fine = cella.lastCursorPosition().position();
            for (QTextBlock b = cella.firstCursorPosition().block(); b.isValid() && b.position() <= fine; b = b.next()) {
                const Tratto l = righeDelBlocco(doc, b, b.layout()->lineCount());
                r.alto = std::min(r.alto, l.alto);
                r.basso = std::max(r.basso, l.basso);
            }
        }
    }
    return r;
}

QTextBlock ultimaRigaDiEsempio(QTextBlock b)
{
    const int n = esempioDi(b);
    while (b.next().isValid() && esempioDi(b.next()) == n) b = b.next();
    return b;
}

// An example: all its lines when it takes at most half a page (moved to the next page,
// a longer one would leave too much of a page empty), otherwise its first two.
Tratto righeDellEsempio(const QTextDocument& doc, const QTextBlock& primo)
{
    const QTextBlock ultimo = ultimaRigaDiEsempio(primo);
    const Tratto tutto{rigaNelDocumento(doc, primo, 0).top(),
                       rigaNelDocumento(doc, ultimo, ultimo.layout()->lineCount() - 1).bottom()};
    if (tutto.basso - tutto.alto <= doc.pageSize().height() / 2) return tutto;
    if (primo.layout()->lineCount() >= 2 || primo == ultimo) return righeDelBlocco(doc, primo, 2);
    return {tutto.alto, righeDelBlocco(doc, primo.next(), 1).basso};
}

bool suUnaPagina(const QTextDocument& doc, const Tratto& t)
{
    return paginaDi(doc, t.alto) == paginaDi(doc, t.basso - 1);
}

// True when something of the document lies before `b` on the page where `b` starts:
// only then can moving `b` to the next page help.
bool nonPrimoSullaPagina(const QTextDocument& doc, const QTextBlock& b)
{
    const QTextBlock prima = b.previous();
    if (!prima.isValid()) return false;
    const int righe = prima.layout()->lineCount();
    const qreal finePrima = righe > 0 ? rigaNelDocumento(doc, prima, righe - 1).bottom()
                                      : doc.documentLayout()->blockBoundingRect(prima).bottom();
    return paginaDi(doc, finePrima - 1) == paginaDi(doc, rigaNelDocumento(doc, b, 0).top());
}

void pagineNuovaPrima(QTextDocument& doc, const QTextBlock& b)
{
    QTextBlockFormat f = b.blockFormat();
    f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(b).setBlockFormat(f);
    doc.pageCount();  // what follows laid out again
}

// Fixes the columns of `t` at the widths the layout gave them, and the table at its
// width: the parts a table is cut into (below) keep one set of columns.
void fissaColonne(QTextDocument& doc, QTextTable* t, qreal scala)
{
    QTextTableFormat formato = t->format();
    if (!formato.columnWidthConstraints().isEmpty()) return;
    const QRectF tabella = doc.documentLayout()->frameBoundingRect(t);
    // Where the text of each column starts, and the table's right side.
    std::vector<qreal> inizi(static_cast<size_t>(t->columns()), std::numeric_limits<qreal>::max());
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextBlock b = t->cellAt(r, c).firstCursorPosition().block();
            inizi[static_cast<size_t>(c)] = std::min(inizi[static_cast<size_t>(c)], doc.documentLayout()->blockBoundingRect(b).left());
        }
    inizi.push_back(tabella.right());
    const qreal totale = inizi.back() - inizi.front();
    if (totale <= 0) return;
    QList<QTextLength> larghezze;
    for (size_t c = 0; c + 1 < inizi.size(); ++c)
        larghezze << QTextLength(QTextLength::PercentageLength, 100.0 * (inizi[c + 1] - inizi[c]) / totale);
    formato.setColumnWidthConstraints(larghezze);
    formato.setWidth(QTextLength(QTextLength::FixedLength, tabella.width() / scala));
    t->setFormat(formato);
    doc.pageCount();  // laid out again
}

// Cuts `t` before its row `r`: the rows from `r` on go to a table of their own right
// after it, under a copy of the heading row, starting the next page. `t` then ends
// with row r - 1, whose box closes at its own height with the table's bottom rule.
void spezzaTabella(QTextDocument& doc, QTextTable* t, int r)
{
    QTextTableFormat formato = t->format();
    formato.setPageBreakPolicy(formato.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor dopo(&doc);
    dopo.setPosition(t->lastPosition() + 1);
    QTextTable* seguito = dopo.insertTable(1 + t->rows() - r, t->columns(), formato);
    for (int riga = 0; riga < seguito->rows(); ++riga) {
        const int origine = riga == 0 ? 0 : r + riga - 1;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell da = t->cellAt(origine, c);
            QTextCursor testo = da.firstCursorPosition();
            testo.setPosition(da.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextTableCell a = seguito->cellAt(riga, c);
            a.setFormat(da.format());
            QTextCursor k = a.firstCursorPosition();
            k.setBlockFormat(da.firstCursorPosition().blockFormat());
            k.insertFragment(testo.selection());
        }
    }
    t->removeRows(r, t->rows() - r);
    doc.pageCount();  // what follows laid out again
}

// A table's rows after its heading row, each on one page and each closed at its own
// height: at the first row that would run over the foot of a page, or that the
// layout moved to the next page, the table is cut in two (the layout alone would
// stretch the row above down to the foot of the page, with no rule under it). The
// second part is looked at in its turn. A row taller than a page stays where it is.
void righeIntere(QTextDocument& doc, QTextTable* t, qreal margine, qreal scala)
{
    const qreal altezza = doc.pageSize().height();
    for (int r = 2; r < t->rows(); ++r) {
        const auto spostata = [&] {
            const Tratto riga = righeDellaTabella(doc, t, r, r);
            const Tratto sopra = righeDellaTabella(doc, t, r - 1, r - 1);
            return riga.basso - riga.alto <= altezza - 2 * margine &&
                   (!suUnaPagina(doc, riga) || paginaDi(doc, riga.alto) != paginaDi(doc, sopra.basso - 1));
        };
        if (!spostata()) continue;
        fissaColonne(doc, t, scala);
        if (!spostata()) continue;
        spezzaTabella(doc, t, r);
        return;
    }
}

// What must not be parted by the foot of a page starts the next page instead:
// - a heading (or headings one after the other) and the first lines that follow it:
//   two lines of a paragraph, a table's heading row with its first row, an example
//   as below;
// - a table's heading row and its first row; each of its other rows, as above;
// - an example, unless it is longer than half a page (moved, it would leave too much
//   of a page empty; it keeps its first two lines together).
// One pass from the top: a move shifts only what follows it, which is laid out again
// before it is looked at. `margine` is the page's margin in the device's pixels,
// `scala` the device's pixels in a pixel of the document's formats.
void tieniInsieme(QTextDocument& doc, qreal margine, qreal scala)
{
    doc.pageCount();  // the whole document laid out
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (inTabella(doc, b)) {
            // Only at a table's first cell.
            auto* t = qobject_cast<QTextTable*>(doc.frameAt(b.position()));
            if (b.position() != t->cellAt(0, 0).firstCursorPosition().position()) continue;
            if (t->rows() > 1 && !suUnaPagina(doc, righeDellaTabella(doc, t, 0, 1)) && nonPrimoSullaPagina(doc, b)) {
                QTextTableFormat f = t->format();
                f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
                t->setFormat(f);
                doc.pageCount();
            }
            righeIntere(doc, t, margine, scala);
            continue;
        }
        if (b.blockFormat().headingLevel() > 0) {
            QTextBlock ultimo = b;
            while (ultimo.next().isValid() && ultimo.next().blockFormat().headingLevel() > 0 && !inTabella(doc, ultimo.next()))
                ultimo = ultimo.next();
            Tratto insieme{rigaNelDocumento(doc, b, 0).top(), righeDelBlocco(doc, ultimo, ultimo.layout()->lineCount()).basso};
            const QTextBlock dopo = ultimo.next();
            if (dopo.isValid()) {
                if (const auto* t = qobject_cast<QTextTable*>(doc.frameAt(dopo.position())))
                    insieme.basso = righeDellaTabella(doc, t, 0, std::min(1, t->rows() - 1)).basso;
                else if (rigaDiEsempio(dopo))
                    insieme.basso = righeDellEsempio(doc, dopo).basso;
                else
                    insieme.basso = righeDelBlocco(doc, dopo, 2).basso;
            }
            if (!suUnaPagina(doc, insieme) && nonPrimoSullaPagina(doc, b)) pagineNuovaPrima(doc, b);
            b = ultimo;
            continue;
        }
        if (rigaDiEsempio(b) && esempioDi(b.previous()) != esempioDi(b)) {
            if (!suUnaPagina(doc, righeDellEsempio(doc, b)) && nonPrimoSullaPagina(doc, b)) pagineNuovaPrima(doc, b);
        }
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
    errore = caricaCaratteri();
    if (!errore.isEmpty()) return false;
    QFont carattere(FamigliaTesto);
    carattere.setPointSizeF(10);
    carattere.setStyleStrategy(QFont::NoFontMerging);
    carattere.setHintingPreference(QFont::PreferNoHinting);
    doc.setDefaultFont(carattere);
    // A line breaks only between words: a setting's name or an address in a narrow
    // table cell is never cut in the middle (the column takes the room it needs).
    QTextOption testi = doc.defaultTextOption();
    testi.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(testi);
    QStringList lingue;
    doc.setMarkdown(marcaEsempi(testo, lingue));
    // A line taken for a fence that was none would show its mark: read as written.
    if (doc.toPlainText().contains(MarcaEsempio)) {
        lingue.clear();
        doc.setMarkdown(testo);
    }
    usaLeFamiglieDellaGuida(doc);
    if (!caratteriNeiFont(doc, errore)) return false;
    numeraEsempi(doc, lingue);
    if (!preparaImmagini(doc, errore)) return false;
    impaginaTabelle(doc.rootFrame());
    return true;
}

int esempioDi(const QTextBlock& b)
{
    return b.isValid() ? b.blockFormat().intProperty(ProprietaEsempio) : 0;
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

bool impagina(QTextDocument& doc, QPdfWriter& writer, QString& errore)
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
    errore.clear();
    const qreal destra = writer.width() - margine(writer);
    spezzaParoleLunghe(doc, destra);
    doc.pageCount();
    if (!dentroIMargini(doc, destra, errore)) return false;
    tieniInsieme(doc, margine(writer), writer.logicalDpiY() / 96.0);
    return true;
}

void disegnaPagina(QTextDocument& doc, QPainter& p, int pagina)
{
    const QSizeF formato = doc.pageSize();
    const qreal margine = MargineCm / 2.54 * p.device()->logicalDpiY();
    const QRectF vista(0, pagina * formato.height(), formato.width(), formato.height());
    p.save();
    p.translate(0, -vista.top());
    p.setClipRect(vista);
    QAbstractTextDocumentLayout::PaintContext contesto;
    contesto.clip = vista;
    contesto.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, contesto);
    p.restore();
    const QFont carattere = doc.defaultFont();
    p.setFont(carattere);
    const QString numero = QString::number(pagina + 1);
    const QFontMetricsF metrica(carattere, p.device());
    p.drawText(QPointF(formato.width() - margine - metrica.horizontalAdvance(numero),
                       formato.height() - margine + metrica.ascent() + p.device()->logicalDpiY() * 5 / 72.0),
               numero);
}

}  // namespace guida
