// The user guide: its source describes every command of the main window, the build
// made a PDF of it whose pages read well, and the toolbar's "help" opens the one in the
// application folder.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <set>

#include "app/impaginazione_guida.h"
#include "mainwindow/comandi_gestori.h"
#include "supporto_comandi.h"

namespace {

QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The guide's text as a reader sees it: the Markdown rendered, blanks and line ends
// folded, so that a caption split over two source lines or set in bold still counts.
QString testoGuida()
{
    QTextDocument d;
    d.setMarkdown(QString::fromUtf8(leggi(QStringLiteral(QV_GUIDA_SORGENTE))));
    return d.toPlainText().simplified();
}

// A caption as the guide writes it: without the access key's "&" and a closing "...".
QString senzaAcceleratore(QString caption)
{
    caption.remove(u'&');
    if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
    return caption.trimmed();
}

using Guida = ComandiTest;

}  // namespace

TEST_F(Guida, NominaOgniComandoDiMenuToolbarEBottoni)
{
    const QString guida = testoGuida();
    ASSERT_FALSE(guida.isEmpty()) << QV_GUIDA_SORGENTE;

    QStringList voci;
    for (QAction* a : w->menuBar()->actions()) voci << senzaAcceleratore(a->text());
    for (const VoceMenu& r : TabellaMenu())
        if (r.tipo != VoceMenu::Tipo::Separatore) voci << senzaAcceleratore(QString::fromUtf8(r.caption));
    for (const VoceToolbar& t : TabellaToolbar())
        if (*t.chiave) voci << QString::fromUtf8(t.suggerimento);
    for (const VoceBottone& b : TabellaBottoni()) voci << w->axButton[static_cast<size_t>(b.indice)]->text();

    QStringList mancanti;
    for (const QString& v : voci)
        if (!guida.contains(v)) mancanti << v;
    EXPECT_TRUE(mancanti.isEmpty()) << "not in the guide: " << mancanti.join(QStringLiteral(" | ")).toStdString();
}

TEST(GuidaPdf, LaBuildHaFattoUnPdfDiPiuPagineConLeImmagini)
{
    const QByteArray pdf = leggi(QStringLiteral(QV_GUIDA_PDF));
    ASSERT_TRUE(pdf.startsWith("%PDF-")) << QV_GUIDA_PDF;
    const QString testo = QString::fromLatin1(pdf);
    // One page object per page; the page tree is "/Type /Pages".
    const qsizetype pagine = testo.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
    EXPECT_GT(pagine, 1);
    // Every picture of the source is in the PDF (a picture with transparency brings a
    // second image, its mask).
    const QString sorgente = QString::fromUtf8(leggi(QStringLiteral(QV_GUIDA_SORGENTE)));
    const qsizetype figure = sorgente.count(QStringLiteral("]("));
    EXPECT_GT(figure, 0);
    EXPECT_GE(testo.count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))), figure);
}

// The guide's text is set in DejaVu Sans and its examples in DejaVu Sans Mono, and
// every font the PDF names carries its own glyphs: the pages read the same whatever
// fonts the reader's machine has (or the builder's: another package's monospace font
// would lay the pages out differently).
TEST(GuidaPdf, UsaSoloICaratteriDellaGuidaIncorporati)
{
    const QString pdf = QString::fromLatin1(leggi(QStringLiteral(QV_GUIDA_PDF)));
    ASSERT_TRUE(pdf.startsWith(QStringLiteral("%PDF-"))) << QV_GUIDA_PDF;
    const std::set<QString> ammessi{
        QStringLiteral("DejaVuSans"),         QStringLiteral("DejaVuSans-Bold"),
        QStringLiteral("DejaVuSans-Oblique"), QStringLiteral("DejaVuSans-BoldOblique"),
        QStringLiteral("DejaVuSansMono"),     QStringLiteral("DejaVuSansMono-Bold"),
        QStringLiteral("DejaVuSansMono-Oblique"), QStringLiteral("DejaVuSansMono-BoldOblique")};
    // A font's name, without the "ABCDEF+" that marks a subset.
    const auto nome = [](const QString& n) { return n.mid(n.indexOf(u'+') + 1); };

    std::set<QString> nominati;
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
    for (const auto& m : baseFont.globalMatch(pdf)) nominati.insert(nome(m.captured(1)));
    std::set<QString> incorporati;
    static const QRegularExpression descrittore(QStringLiteral("<<\\s*/Type\\s*/FontDescriptor([^>]*)>>"));
    static const QRegularExpression fontName(QStringLiteral("/FontName\\s*/([^\\s/<>\\[\\]()]+)"));
    static const QRegularExpression fontFile(QStringLiteral("/FontFile[23]?\\s+\\d+\\s+\\d+\\s+R"));
    for (const auto& m : descrittore.globalMatch(pdf)) {
        const QString n = nome(fontName.match(m.captured(1)).captured(1));
        if (m.captured(1).contains(fontFile)) incorporati.insert(n);
        else ADD_FAILURE() << "not embedded: " << n.toStdString();
    }

    EXPECT_TRUE(nominati.count(QStringLiteral("DejaVuSans")) && nominati.count(QStringLiteral("DejaVuSansMono")))
        << "the guide's text and its examples";
    for (const QString& n : nominati) {
        EXPECT_TRUE(ammessi.count(n)) << "a font that is not the guide's: " << n.toStdString();
        EXPECT_TRUE(incorporati.count(n)) << "not embedded: " << n.toStdString();
    }
}

namespace {

// A machine's font setup, as fontconfig reads it.
struct CaratteriDellaMacchina {
    const char* nome;
    const char* configurazione;  // the body of a fonts.conf
};

void PrintTo(const CaratteriDellaMacchina& c, std::ostream* os) { *os << c.nome; }

const CaratteriDellaMacchina Macchine[] = {
    {"nessun carattere installato", ""},
    {"altre famiglie preferite, hinting pieno",
     R"(<include ignore_missing="yes">/etc/fonts/fonts.conf</include>
        <alias binding="strong"><family>monospace</family>
          <prefer><family>Noto Sans Mono</family><family>Liberation Mono</family><family>Nimbus Mono PS</family>
                  <family>FreeMono</family></prefer></alias>
        <alias binding="strong"><family>sans-serif</family>
          <prefer><family>Noto Sans</family><family>Liberation Sans</family><family>Nimbus Sans</family>
                  <family>FreeSans</family></prefer></alias>
        <match target="font"><edit name="hinting" mode="assign"><bool>true</bool></edit>
          <edit name="hintstyle" mode="assign"><const>hintfull</const></edit></match>)"},
};

// A PDF of the guide without the one thing that changes from run to run, its date.
QByteArray senzaData(QByteArray pdf)
{
    static const QRegularExpression data(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    return QString::fromLatin1(pdf).remove(data).toLatin1();
}

class GuidaSuUnAltraMacchina : public ::testing::TestWithParam<CaratteriDellaMacchina> {};

}  // namespace

// The build step run where other fonts, or no font at all, are installed, or with other
// font settings, makes the very guide the build made here: the same pages, the same
// line breaks, byte for byte but for its date.
TEST_P(GuidaSuUnAltraMacchina, FaLaStessaGuida)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString conf = cartella.filePath(QStringLiteral("fonts.conf"));
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n") +
                GetParam().configurazione + "\n</fontconfig>\n");
    }
    const QString pdf = cartella.filePath(QStringLiteral("guida.pdf"));
    QProcess crea;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    ambiente.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));  // as the build runs it
    crea.setProcessEnvironment(ambiente);
    crea.start(QStringLiteral(QV_CREA_GUIDA), {QStringLiteral(QV_GUIDA_SORGENTE), pdf});
    ASSERT_TRUE(crea.waitForFinished(120000));
    ASSERT_EQ(crea.exitCode(), 0) << crea.readAllStandardError().toStdString();

    const QByteArray fatta = senzaData(leggi(pdf));
    const QByteArray build = senzaData(leggi(QStringLiteral(QV_GUIDA_PDF)));
    ASSERT_FALSE(build.isEmpty());
    EXPECT_EQ(fatta.count("/Type /Page\n"), build.count("/Type /Page\n")) << "pages";
    EXPECT_TRUE(fatta == build) << "the guide made with these fonts differs from the build's";
}

INSTANTIATE_TEST_SUITE_P(GuidaPdf, GuidaSuUnAltraMacchina, ::testing::ValuesIn(Macchine));

namespace {

// What a page shows, as drawn: each piece of text and each other mark (a rule, a
// picture), where it lands on the page, in the device pixels of the writer.
class RegistroPagina : public QPaintEngine {
public:
    struct Segno {
        QRectF dove;
        QString testo;  // empty for a mark that is not text
    };
    std::vector<Segno> segni;

    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    RegistroPagina() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& stato) override
    {
        if (stato.state() & QPaintEngine::DirtyTransform) trasformazione_ = stato.transform();
    }
    void drawTextItem(const QPointF& p, const QTextItem& t) override
    {
        segni.push_back({trasformazione_.mapRect(QRectF(p.x(), p.y() - t.ascent(), t.width(), t.ascent() + t.descent())),
                         t.text()});
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { segna(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { segna(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { segna(r); }
    void drawPath(const QPainterPath& p) override { segna(p.boundingRect()); }
    void drawPolygon(const QPointF* punti, int n, PolygonDrawMode) override
    {
        QPolygonF poligono;
        for (int i = 0; i < n; ++i) poligono << punti[i];
        segna(poligono.boundingRect());
    }
    void drawRects(const QRectF* r, int n) override
    {
        for (int i = 0; i < n; ++i) segna(r[i]);
    }
    void drawLines(const QLineF* l, int n) override
    {
        for (int i = 0; i < n; ++i) segna(QRectF(l[i].p1(), l[i].p2()).normalized());
    }

private:
    QTransform trasformazione_;
    void segna(const QRectF& r) { segni.push_back({trasformazione_.mapRect(r), QString()}); }
};

// A page of the writer's size and resolution that records what is drawn on it.
class PaginaRegistrata : public QPaintDevice {
public:
    explicit PaginaRegistrata(const QPdfWriter& w) : larghezza_(w.width()), altezza_(w.height()), dpi_(w.logicalDpiY()) {}
    mutable RegistroPagina registro;
    QPaintEngine* paintEngine() const override { return &registro; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return larghezza_;
        case PdmHeight: return altezza_;
        case PdmWidthMM: return static_cast<int>(larghezza_ * 25.4 / dpi_);
        case PdmHeightMM: return static_cast<int>(altezza_ * 25.4 / dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int larghezza_, altezza_, dpi_;
};

// A guide laid out on its pages as the build lays it out for guida.pdf.
struct GuidaImpaginata {
    QTextDocument doc;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    bool impaginata = false;
    QString errore;

    explicit GuidaImpaginata(const QString& sorgente)
    {
        if (!guida::carica(doc, sorgente, errore)) {
            ADD_FAILURE() << errore.toStdString();
            return;
        }
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        impaginata = guida::impagina(doc, *writer, errore);
    }

    QRectF riga(const QTextBlock& b, int i) const { return guida::rigaNelDocumento(doc, b, i); }
    int pagina(qreal y) const { return guida::paginaDi(doc, y); }

    // What page `i` (from 0) shows: the marks drawn between its top and its foot (a
    // block that runs onto the next page is drawn whole; the page cuts what lies below
    // it). A mark past a side of the page is kept: it is what is looked for.
    std::vector<RegistroPagina::Segno> segniDellaPagina(int i)
    {
        PaginaRegistrata p(*writer);
        {
            QPainter pittore(&p);
            guida::disegnaPagina(doc, pittore, i);
        }
        std::vector<RegistroPagina::Segno> sulla;
        for (const auto& s : p.registro.segni)
            if (s.dove.center().y() >= 0 && s.dove.center().y() < writer->height()) sulla.push_back(s);
        return sulla;
    }

    // Every piece of text or other mark drawn past a side margin, by its page.
    QStringList fuoriDaiMargini()
    {
        QStringList fuori;
        const qreal m = guida::margine(*writer);
        for (int i = 0; i < doc.pageCount(); ++i) {
            for (const auto& s : segniDellaPagina(i)) {
                // One device pixel of rounding (1/1200 inch), and a rule's half width.
                if (s.dove.left() < m - 8 || s.dove.right() > writer->width() - m + 8)
                    fuori << QStringLiteral("page %1: %2").arg(i + 1).arg(s.testo.isEmpty() ? QStringLiteral("(a mark)") : s.testo);
            }
        }
        return fuori;
    }

    // The page of every line of the blocks whose text starts with `prefisso`.
    std::set<int> pagineDelleRighe(const QString& prefisso) const
    {
        std::set<int> pagine;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (!b.text().startsWith(prefisso)) continue;
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                pagine.insert(pagina(riga(b, i).top()));
                pagine.insert(pagina(riga(b, i).bottom() - 1));
            }
        }
        return pagine;
    }

    // Every example of the guide (as the layout counts them) that does not lie on a
    // single page, by its first line.
    QStringList esempiSuDuePagine() const
    {
        QStringList spezzati;
        QTextBlock primo;
        int paginaPrimo = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const int esempio = guida::esempioDi(b);
            if (esempio == 0) {
                primo = QTextBlock();
                continue;
            }
            if (!primo.isValid() || guida::esempioDi(primo) != esempio) {
                primo = b;
                paginaPrimo = pagina(riga(b, 0).top());
            }
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QRectF r = riga(b, i);
                if (pagina(r.top()) != paginaPrimo || pagina(r.bottom() - 1) != paginaPrimo) {
                    if (!spezzati.contains(primo.text())) spezzati << primo.text();
                }
            }
        }
        return spezzati;
    }

    // Every place where a line of text (in a paragraph or a table cell) is broken
    // inside a word, as "...before|after...": a line may start only after a blank, a
    // forced line end, "/" or "_".
    QStringList paroleSpezzate() const
    {
        QStringList difetti;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QString t = b.text();
            for (int i = 1; i < b.layout()->lineCount(); ++i) {
                const qsizetype p = b.layout()->lineAt(i).textStart();
                const QChar prima = t[p - 1];
                if (prima.isSpace() || prima == QChar::LineSeparator || prima == u'/' || prima == u'_' ||
                    prima == QChar::ObjectReplacementCharacter || t[p] == QChar::ObjectReplacementCharacter)
                    continue;
                difetti << t.mid(std::max<qsizetype>(0, p - 20), std::min<qsizetype>(20, p)) + u'|' + t.mid(p, 20);
            }
        }
        return difetti;
    }

    // The extent, top to bottom, of the lines of row `r` of table `t`.
    std::pair<qreal, qreal> estensioneRiga(QTextTable* t, int r) const
    {
        qreal alto = std::numeric_limits<qreal>::max(), basso = std::numeric_limits<qreal>::lowest();
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cella = t->cellAt(r, c);
            for (QTextBlock b = cella.firstCursorPosition().block();
                 b.isValid() && b.position() <= cella.lastCursorPosition().position(); b = b.next()) {
                for (int i = 0; i < b.layout()->lineCount(); ++i) {
                    alto = std::min(alto, riga(b, i).top());
                    basso = std::max(basso, riga(b, i).bottom());
                }
            }
        }
        return {alto, basso};
    }

    std::vector<QTextTable*> tabelle() const
    {
        std::vector<QTextTable*> t;
        for (QTextFrame* f : doc.rootFrame()->childFrames())
            if (auto* tab = qobject_cast<QTextTable*>(f)) t.push_back(tab);
        return t;
    }

    static QString testoCella(QTextTable* t, int r, int c)
    {
        const QTextTableCell cella = t->cellAt(r, c);
        QTextCursor k = cella.firstCursorPosition();
        k.setPosition(cella.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return k.selectedText();
    }

    // Every table row whose lines lie on two pages, every heading row left alone at the
    // foot of a page, and every page on which a table goes on without its heading row
    // drawn above its rows, by the row's first cell.
    QStringList righeSpezzateESenzaIntestazione()
    {
        QStringList difetti;
        for (QTextTable* t : tabelle()) {
            const int paginaIntestazione = pagina(estensioneRiga(t, 0).first);
            if (t->rows() > 1 && pagina(estensioneRiga(t, 1).first) != paginaIntestazione)
                difetti << QStringLiteral("heading row alone: ") + testoCella(t, 0, 0);
            std::set<int> pagineContinuate;
            for (int r = 0; r < t->rows(); ++r) {
                const auto [alto, basso] = estensioneRiga(t, r);
                if (pagina(alto) != pagina(basso - 1)) difetti << QStringLiteral("row split: ") + testoCella(t, r, 0);
                if (pagina(alto) != paginaIntestazione) pagineContinuate.insert(pagina(alto));
            }
            for (int p : pagineContinuate) {
                // The first row of the table on that page, and the heading drawn above it.
                qreal primaRiga = std::numeric_limits<qreal>::max();
                for (int r = 1; r < t->rows(); ++r)
                    if (pagina(estensioneRiga(t, r).first) == p)
                        primaRiga = std::min(primaRiga, estensioneRiga(t, r).first - p * doc.pageSize().height());
                const auto segni = segniDellaPagina(p);
                for (int c = 0; c < t->columns(); ++c) {
                    const QString intestazione = testoCella(t, 0, c);
                    const bool disegnata = std::any_of(segni.begin(), segni.end(), [&](const RegistroPagina::Segno& s) {
                        return s.testo.contains(intestazione) && s.dove.bottom() <= primaRiga + 1;
                    });
                    if (!disegnata)
                        difetti << QStringLiteral("page %1 without the heading \"%2\" of the table of \"%3\"")
                                       .arg(p + 1)
                                       .arg(intestazione, testoCella(t, 1, 0));
                }
            }
        }
        return difetti;
    }

    // Every table row whose box is drawn down past its text: on each page, a cell's
    // side rule that goes on below the lowest line of text of the page by more than a
    // cell's padding and rule (as a row stretched down to the foot of the page does),
    // or that ends with no rule drawn across its bottom end (a box left open).
    QStringList righeNonChiuse()
    {
        QStringList difetti;
        const qreal scala = writer->logicalDpiY() / 96.0;
        // A cell's bottom padding and its rule, and a pixel of rounding, in device pixels.
        const qreal tolleranza = (3 + 1 + 1) * scala;
        const qreal sottile = 2 * scala;  // a rule is one document pixel wide
        const qreal piede = writer->height() - guida::margine(*writer);
        for (int i = 0; i < doc.pageCount(); ++i) {
            const auto segni = segniDellaPagina(i);
            qreal testo = 0;  // the bottom of the lowest text above the page's foot
            for (const auto& s : segni)
                if (!s.testo.trimmed().isEmpty() && s.dove.bottom() <= piede + 1) testo = std::max(testo, s.dove.bottom());
            for (const auto& v : segni) {
                if (!v.testo.isEmpty() || v.dove.width() > sottile || v.dove.height() <= sottile) continue;
                if (v.dove.bottom() > testo + tolleranza)
                    difetti << QStringLiteral("page %1: a rule goes down to %2, the text ends at %3")
                                   .arg(i + 1)
                                   .arg(v.dove.bottom())
                                   .arg(testo);
                const bool chiusa = std::any_of(segni.begin(), segni.end(), [&](const RegistroPagina::Segno& o) {
                    return o.testo.isEmpty() && o.dove.height() <= sottile && o.dove.width() > sottile &&
                           std::abs(o.dove.center().y() - v.dove.bottom()) <= sottile &&
                           o.dove.left() <= v.dove.right() + sottile && o.dove.right() >= v.dove.left() - sottile;
                });
                if (!chiusa)
                    difetti << QStringLiteral("page %1: no rule under the box whose side ends at %2").arg(i + 1).arg(v.dove.bottom());
            }
        }
        difetti.removeDuplicates();
        return difetti;
    }

    // Every heading that ends its page: the first lines that follow it (two lines of a
    // paragraph, the first line of an example, a table's heading row and its first row)
    // are not on the heading's page.
    QStringList titoliInFondoAllaPagina() const
    {
        QStringList difetti;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() == 0) continue;
            const int p = pagina(riga(b, b.layout()->lineCount() - 1).bottom() - 1);
            const QTextBlock dopo = b.next();
            if (!dopo.isValid()) continue;
            qreal fine = 0;
            if (QTextTable* t = qobject_cast<QTextTable*>(doc.frameAt(dopo.position()))) {
                fine = estensioneRiga(t, std::min(1, t->rows() - 1)).second;
            } else if (dopo.blockFormat().headingLevel() > 0) {
                continue;  // the heading that follows is looked at on its own
            } else {
                const int righe = dopo.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage) ? 1 : 2;
                fine = riga(dopo, std::min(righe, dopo.layout()->lineCount()) - 1).bottom();
            }
            if (pagina(fine - 1) != p) difetti << b.text();
        }
        return difetti;
    }
};

}  // namespace

// The guide as the reader gets it: no example split over two pages, no heading at the
// foot of a page, no table row split, a table going on on a new page under its
// heading row, no word cut at the end of a line, nothing past the margins (the
// settings' long names and addresses above all).
TEST(GuidaPagine, EsempiInteriEParoleIntere)
{
    GuidaImpaginata g(QStringLiteral(QV_GUIDA_SORGENTE));
    ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
    ASSERT_GT(g.doc.pageCount(), 1);
    const QStringList spezzati = g.esempiSuDuePagine();
    EXPECT_TRUE(spezzati.isEmpty()) << "examples over two pages, starting with: "
                                    << spezzati.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(g.paroleSpezzate().isEmpty()) << g.paroleSpezzate().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(g.fuoriDaiMargini().isEmpty()) << g.fuoriDaiMargini().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(g.titoliInFondoAllaPagina().isEmpty())
        << "headings at the foot of a page: " << g.titoliInFondoAllaPagina().join(QStringLiteral(" | ")).toStdString();
    const QStringList righe = g.righeSpezzateESenzaIntestazione();
    EXPECT_TRUE(righe.isEmpty()) << righe.join(QStringLiteral("\n")).toStdString();
}

namespace {

// A guide of its own in a fresh folder.
QString scriviGuida(const QTemporaryDir& cartella, const QString& md)
{
    const QString percorso = cartella.filePath(QStringLiteral("prova.md"));
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(md.toUtf8());
    return percorso;
}

QString riempimento(int paragrafi)
{
    QString md;
    for (int p = 0; p < paragrafi; ++p) md += QStringLiteral("Un paragrafo di riempimento.\n\n");
    return md;
}

QString esempio(const QString& nome, int righe)
{
    QString md = QStringLiteral("```\n");
    for (int r = 1; r <= righe; ++r) md += QStringLiteral("%1, riga %2\n").arg(nome).arg(r);
    return md + QStringLiteral("```\n");
}

}  // namespace

// The layout's own rule, wherever an example falls: an example of ten lines after 0,
// 1, 2... paragraphs reaches, at some count, the foot of the first page.
TEST(GuidaPagine, UnEsempioInFondoAllaPaginaPassaIntero)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    bool allaSecondaPagina = false;
    for (int paragrafi = 0; paragrafi <= 60; ++paragrafi) {
        GuidaImpaginata g(scriviGuida(cartella, riempimento(paragrafi) + esempio(QStringLiteral("esempio"), 10)));
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        EXPECT_TRUE(g.esempiSuDuePagine().isEmpty()) << "after " << paragrafi << " paragraphs";
        allaSecondaPagina = allaSecondaPagina || g.doc.pageCount() > 1;
    }
    // The counts above did reach the foot of the page.
    EXPECT_TRUE(allaSecondaPagina);
}

namespace {

struct CasoEsempi {
    const char* nome;
    QString (*dopo)();  // what follows the filler: the short example "corto" among others
    bool conLungo;      // and before it the long example "lungo"
};

void PrintTo(const CasoEsempi& c, std::ostream* os) { *os << c.nome; }

class EsempiVicini : public ::testing::TestWithParam<CasoEsempi> {};

const CasoEsempi CasiEsempi[] = {
    // Together longer than half a page: the long one may run over, the short one not.
    {"un esempio lungo e uno corto separati da una riga vuota",
     [] { return esempio(QStringLiteral("lungo"), 50) + QStringLiteral("\n") + esempio(QStringLiteral("corto"), 4); },
     true},
    {"un esempio corto dopo uno lungo senza righe fra loro",
     [] { return esempio(QStringLiteral("lungo"), 50) + esempio(QStringLiteral("corto"), 4); }, true},
    {"un esempio corto scritto rientrato",
     [] { return QStringLiteral("Prima dell'esempio.\n\n    corto, riga 1\n    corto, riga 2\n    corto, riga 3\n    corto, riga 4\n"); },
     false},
};

}  // namespace

// Each example is kept whole on its own, whatever example comes right before it and
// however it is written (between fences or indented).
TEST_P(EsempiVicini, OgniEsempioCortoRestaIntero)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    bool diviso = false;
    for (int paragrafi = 0; paragrafi <= 60; ++paragrafi) {
        GuidaImpaginata g(scriviGuida(cartella, riempimento(paragrafi) + GetParam().dopo()));
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        EXPECT_EQ(g.pagineDelleRighe(QStringLiteral("corto, ")).size(), 1u) << "after " << paragrafi << " paragraphs";
        diviso = diviso || g.pagineDelleRighe(QStringLiteral("lungo, ")).size() > 1;
    }
    // The long example, longer than half a page, did run over the foot of a page at
    // some count, with the short one after it.
    if (GetParam().conLungo) {
        EXPECT_TRUE(diviso);
    }
}

INSTANTIATE_TEST_SUITE_P(GuidaPagine, EsempiVicini, ::testing::ValuesIn(CasiEsempi));

namespace {

struct CasoTitolo {
    const char* nome;
    const char* dopo;  // what follows the heading
};

void PrintTo(const CasoTitolo& c, std::ostream* os) { *os << c.nome; }

class TitoloInFondo : public ::testing::TestWithParam<CasoTitolo> {};

const CasoTitolo CasiTitolo[] = {
    {"un paragrafo",
     "## Il titolo\n\nUn paragrafo lungo abbastanza da andare a capo più volte: la prima riga e la seconda "
     "devono stare sulla pagina del titolo, perché un titolo da solo in fondo alla pagina non dice niente al "
     "lettore e lo costringe a girare pagina per sapere di che cosa si parla. Ancora qualche parola per la "
     "terza riga del paragrafo.\n"},
    {"una tabella", "## Il titolo\n\n| A | B |\n|---|---|\n| uno | due |\n| tre | quattro |\n"},
    {"un esempio", "## Il titolo\n\n```\nriga 1\nriga 2\n```\n"},
    {"due titoli e un paragrafo", "## Il titolo\n\n### Il sottotitolo\n\nUn paragrafo.\n"},
    {"un elenco", "## Il titolo\n\n- la prima voce\n- la seconda voce\n"},
};

}  // namespace

// A heading never ends a page: wherever it falls, it goes with the first lines that
// follow it.
TEST_P(TitoloInFondo, IlTitoloVaConLeRigheCheLoSeguono)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    bool allaSecondaPagina = false;
    for (int paragrafi = 40; paragrafi <= 70; ++paragrafi) {
        GuidaImpaginata g(scriviGuida(cartella, riempimento(paragrafi) + QString::fromUtf8(GetParam().dopo)));
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        EXPECT_TRUE(g.titoliInFondoAllaPagina().isEmpty()) << "after " << paragrafi << " paragraphs";
        allaSecondaPagina = allaSecondaPagina || g.doc.pageCount() > 1;
    }
    EXPECT_TRUE(allaSecondaPagina);
}

INSTANTIATE_TEST_SUITE_P(GuidaPagine, TitoloInFondo, ::testing::ValuesIn(CasiTitolo));

namespace {

// `paragrafi` paragraphs, then a table of 60 rows that each take several lines.
QString tabellaLunga(int paragrafi)
{
    QString md = riempimento(paragrafi) + QStringLiteral("| Numero | Descrizione |\n|---|---|\n");
    for (int r = 1; r <= 60; ++r)
        md += QStringLiteral("| %1 | Una descrizione lunga abbastanza da prendere più righe nella sua cella, "
                             "perché una riga della tabella divisa fra due pagine si legge male. |\n")
                  .arg(r);
    return md;
}

}  // namespace

// A long table whose rows take several lines: no row is split between two pages, and
// on every page it goes on to, its heading row is drawn again above its rows.
TEST(GuidaPagine, UnaTabellaLungaNonSpezzaLeRigheERipeteLIntestazione)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    for (int paragrafi : {0, 3, 7}) {
        QString md = tabellaLunga(paragrafi);
        GuidaImpaginata g(scriviGuida(cartella, md));
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        ASSERT_GT(g.doc.pageCount(), 2);
        const QStringList difetti = g.righeSpezzateESenzaIntestazione();
        EXPECT_TRUE(difetti.isEmpty()) << "after " << paragrafi << " paragraphs:\n"
                                       << difetti.join(QStringLiteral("\n")).toStdString();
    }
}

// A long table going on over several pages: the last row on each page ends at its own
// height with its rule under it, as every other row, and is not drawn down to the
// foot of the page; the guide itself the same.
TEST(GuidaPagine, OgniRigaDiTabellaSiChiudeAllaSuaAltezza)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    for (int paragrafi : {0, 3, 7}) {
        QString md = tabellaLunga(paragrafi);
        md += QStringLiteral("\nUn paragrafo dopo la tabella.\n");
        GuidaImpaginata g(scriviGuida(cartella, md));
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        ASSERT_GT(g.doc.pageCount(), 2);
        const QStringList difetti = g.righeNonChiuse() + g.righeSpezzateESenzaIntestazione();
        EXPECT_TRUE(difetti.isEmpty()) << "after " << paragrafi << " paragraphs:\n"
                                       << difetti.join(QStringLiteral("\n")).toStdString();
        // Every row is there once, in its order, and the text after the table follows it.
        QStringList numeri;
        for (QTextTable* t : g.tabelle())
            for (int r = 1; r < t->rows(); ++r) numeri << GuidaImpaginata::testoCella(t, r, 0);
        QStringList attesi;
        for (int r = 1; r <= 60; ++r) attesi << QString::number(r);
        EXPECT_EQ(numeri, attesi);
        EXPECT_TRUE(g.doc.toPlainText().trimmed().endsWith(QStringLiteral("Un paragrafo dopo la tabella.")));
    }
    GuidaImpaginata guida(QStringLiteral(QV_GUIDA_SORGENTE));
    ASSERT_TRUE(guida.impaginata) << guida.errore.toStdString();
    const QStringList difetti = guida.righeNonChiuse();
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QStringLiteral("\n")).toStdString();
}

// A short table after a paragraph, wherever it falls: its heading row never stays
// alone at the foot of a page.
TEST(GuidaPagine, LIntestazioneDiUnaTabellaNonRestaSolaInFondo)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    bool allaSecondaPagina = false;
    for (int paragrafi = 40; paragrafi <= 70; ++paragrafi) {
        GuidaImpaginata g(scriviGuida(cartella, riempimento(paragrafi) + QStringLiteral("| A | B |\n|---|---|\n"
                                                                                       "| uno | due |\n| tre | quattro |\n")));
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        const QStringList difetti = g.righeSpezzateESenzaIntestazione();
        EXPECT_TRUE(difetti.isEmpty()) << "after " << paragrafi << " paragraphs:\n"
                                       << difetti.join(QStringLiteral("\n")).toStdString();
        allaSecondaPagina = allaSecondaPagina || g.doc.pageCount() > 1;
    }
    EXPECT_TRUE(allaSecondaPagina);
}

// Narrow table cells holding a long setting name and a long address: their lines
// break between words (or after "/" and "_"), and no cell runs past the margin.
TEST(GuidaPagine, UnaCellaStrettaVaACapoFraLeParole)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    GuidaImpaginata g(scriviGuida(
        cartella, QStringLiteral("| Chiave | Valore | Note |\n|---|---|---|\n"
                                 "| `chiave_pubblica_aggiornamenti` | "
                                 "`https://download.quorvantel.example/quorvantel_matrici.zip` | "
                                 "Una nota abbastanza lunga da andare a capo più volte nella sua colonna. |\n")));
    ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
    EXPECT_TRUE(g.paroleSpezzate().isEmpty()) << g.paroleSpezzate().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(g.fuoriDaiMargini().isEmpty()) << g.fuoriDaiMargini().join(QStringLiteral("\n")).toStdString();
}

// A character that the guide's fonts lack would be drawn as an empty box, or in a font
// the machine happens to have: the guide is refused with a message naming it and its
// font, in the text as in an example.
TEST(GuidaPagine, UnCarattereCheIFontNonHannoVieneRifiutato)
{
    struct Caso {
        const char* md;
        const char* famiglia;
    };
    const Caso casi[] = {
        {"Il carattere \xe6\xbc\xa2 nel testo.\n", "DejaVu Sans"},
        {"```\nsqlite> SELECT '\xe6\xbc\xa2';\n```\n", "DejaVu Sans Mono"},
    };
    for (const Caso& c : casi) {
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        QTextDocument doc;
        QString errore;
        EXPECT_FALSE(guida::carica(doc, scriviGuida(cartella, QString::fromUtf8(c.md)), errore)) << c.md;
        EXPECT_TRUE(errore.contains(QStringLiteral("U+6f22")) && errore.contains(QString::fromUtf8(c.famiglia)))
            << errore.toStdString();
    }
}

namespace {

const QString ParolaLunga = QStringLiteral("Supercalifragilistichespiralidoso").repeated(5);
const QString RigaLunga = QStringLiteral("sqlite> UPDATE impostazioni SET valore = 'https://risultati.example.org/un/"
                                         "percorso/lungo' WHERE chiave = 'sito_risultati';");

struct CasoLargo {
    const char* nome;
    QString md;
    QString nominato;  // what the refusal names; empty when the content is wrapped instead
};

void PrintTo(const CasoLargo& c, std::ostream* os) { *os << c.nome; }

class ContenutoLargo : public ::testing::TestWithParam<CasoLargo> {};

const CasoLargo CasiLarghi[] = {
    {"una parola più lunga della riga", QStringLiteral("Prima ") + ParolaLunga + QStringLiteral(" dopo.\n"), {}},
    {"una parola lunga in un titolo", QStringLiteral("## ") + ParolaLunga + QStringLiteral("\n\nTesto.\n"), {}},
    {"una riga di esempio più lunga della riga", QStringLiteral("```\n$ sqlite3 archivio.db\n") + RigaLunga +
                                                     QStringLiteral("\n```\n"),
     RigaLunga},
    {"una tabella più larga della pagina",
     QStringLiteral("| Prima | Seconda | Terza |\n|---|---|---|\n| `https://download.quorvantel.example/uno/due/tre` | "
                    "`https://download.quorvantel.example/quattro/cinque` | `https://download.quorvantel.example/sei` |\n"),
     QStringLiteral("Prima | Seconda | Terza")},
};

}  // namespace

// Content wider than the text: a long word is wrapped; an example line or a table that
// does not fit stops the layout with a message naming it. Nothing is ever drawn past
// the margins.
TEST_P(ContenutoLargo, VaACapoOppureVieneRifiutato)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    GuidaImpaginata g(scriviGuida(cartella, GetParam().md));
    if (GetParam().nominato.isEmpty()) {
        ASSERT_TRUE(g.impaginata) << g.errore.toStdString();
        EXPECT_TRUE(g.fuoriDaiMargini().isEmpty()) << g.fuoriDaiMargini().join(QStringLiteral("\n")).toStdString();
        // The word is all there, over several lines.
        QString disegnato;
        for (int i = 0; i < g.doc.pageCount(); ++i)
            for (const auto& s : g.segniDellaPagina(i)) disegnato += s.testo;
        disegnato.remove(QChar(0x200B));
        EXPECT_TRUE(disegnato.contains(ParolaLunga)) << disegnato.toStdString();
    } else {
        EXPECT_FALSE(g.impaginata);
        EXPECT_TRUE(g.errore.contains(GetParam().nominato)) << g.errore.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(GuidaPagine, ContenutoLargo, ::testing::ValuesIn(CasiLarghi));

namespace {

struct CasoHelp {
    const char* nome;
    void (*prepara)(const QString& guida);
    bool aperta;
};

void PrintTo(const CasoHelp& c, std::ostream* os) { *os << c.nome; }

class Help : public ComandiTest, public ::testing::WithParamInterface<CasoHelp> {};

const CasoHelp CasiHelp[] = {
    {"guida presente",
     [](const QString& guida) {
         QFile f(guida);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("%PDF-1.4\n");
     },
     true},
    {"guida assente", [](const QString&) {}, false},
    {"cartella al posto della guida", [](const QString& guida) { ASSERT_TRUE(QDir().mkdir(guida)); }, false},
};

}  // namespace

// The toolbar's "help" asks the desktop to open guida.pdf of the application folder; a
// missing guide is said instead of doing nothing.
TEST_P(Help, ApreLaGuidaDellaCartellaApplicazione)
{
    const QString guida = cartella() + QStringLiteral("/guida.pdf");
    GetParam().prepara(guida);
    QAction* help = w->comandi->azioneToolbar(QStringLiteral("help"));
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isEnabled());

    ui::Copione c;
    if (!GetParam().aperta) c.rispondi(ui::Risposta::Ok);
    help->trigger();

    ASSERT_EQ(c.mostrati().size(), 1u);
    const ui::Mostrato& m = c.mostrati()[0];
    if (GetParam().aperta) {
        EXPECT_EQ(m.tipo, ui::Mostrato::Tipo::Documento);
        EXPECT_EQ(m.testo, guida);
    } else {
        EXPECT_EQ(m.tipo, ui::Mostrato::Tipo::Messaggio);
        EXPECT_EQ(m.testo, gestori::GuidaMancante + QDir::toNativeSeparators(guida));
        EXPECT_EQ(m.titolo, "Attenzione");
        EXPECT_EQ(m.icona, ui::Icona::Esclamazione);
    }
}

INSTANTIATE_TEST_SUITE_P(Guida, Help, ::testing::ValuesIn(CasiHelp));
