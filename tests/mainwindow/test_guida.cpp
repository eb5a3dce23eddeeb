// The user guide: its source describes every command of the main window, the build
// made a PDF of it whose pages read well, and the toolbar's "help" opens the one in the
// application folder.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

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

namespace {

// A guide laid out on its pages as the build lays it out for guida.pdf.
struct GuidaImpaginata {
    QTextDocument doc;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;

    explicit GuidaImpaginata(const QString& sorgente)
    {
        QString errore;
        if (!guida::carica(doc, sorgente, errore)) {
            ADD_FAILURE() << errore.toStdString();
            return;
        }
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        guida::impagina(doc, *writer);
    }

    QRectF riga(const QTextBlock& b, int i) const { return guida::rigaNelDocumento(doc, b, i); }

    // Every code block (the lines of one fenced example) that does not lie on a single
    // page, by its first line.
    QStringList esempiSuDuePagine() const
    {
        QStringList spezzati;
        QTextBlock primo;
        int paginaPrimo = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (!b.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) {
                primo = QTextBlock();
                continue;
            }
            if (!primo.isValid()) {
                primo = b;
                paginaPrimo = guida::paginaDi(doc, riga(b, 0).top());
            }
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QRectF r = riga(b, i);
                if (guida::paginaDi(doc, r.top()) != paginaPrimo || guida::paginaDi(doc, r.bottom() - 1) != paginaPrimo) {
                    if (!spezzati.contains(primo.text())) spezzati << primo.text();
                }
            }
        }
        return spezzati;
    }

    // Every place where a line of text (in a paragraph or a table cell) is broken
    // inside a word, as "...before|after...": a line may start only after a blank, a
    // forced line end, "/" or "_". And every line that runs past the right margin.
    QStringList righeSpezzateOFuori() const
    {
        QStringList difetti;
        const qreal destra = doc.pageSize().width() - guida::margine(*writer);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QString t = b.text();
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine l = b.layout()->lineAt(i);
                // One device pixel of rounding (1/1200 inch).
                if (riga(b, i).right() > destra + 1)
                    difetti << QStringLiteral("past the margin: ") + t.mid(l.textStart(), l.textLength());
                if (i == 0) continue;
                const qsizetype p = l.textStart();
                const QChar prima = t[p - 1];
                if (prima.isSpace() || prima == QChar::LineSeparator || prima == u'/' || prima == u'_' ||
                    prima == QChar::ObjectReplacementCharacter || t[p] == QChar::ObjectReplacementCharacter)
                    continue;
                difetti << t.mid(std::max<qsizetype>(0, p - 20), std::min<qsizetype>(20, p)) + u'|' + t.mid(p, 20);
            }
        }
        return difetti;
    }
};

}  // namespace

// The guide as the reader gets it: no example split over two pages, no word cut at
// the end of a line, no line past the margin (the settings' long names and addresses
// above all).
TEST(GuidaPagine, EsempiInteriEParoleIntere)
{
    GuidaImpaginata g(QStringLiteral(QV_GUIDA_SORGENTE));
    ASSERT_GT(g.doc.pageCount(), 1);
    const QStringList spezzati = g.esempiSuDuePagine();
    EXPECT_TRUE(spezzati.isEmpty()) << "examples over two pages, starting with: "
                                    << spezzati.join(QStringLiteral(" | ")).toStdString();
    const QStringList difetti = g.righeSpezzateOFuori();
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QStringLiteral("\n")).toStdString();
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

}  // namespace

// The layout's own rule, wherever an example falls: an example of ten lines after 0,
// 1, 2... paragraphs reaches, at some count, the foot of the first page.
TEST(GuidaPagine, UnEsempioInFondoAllaPaginaPassaIntero)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    bool allaSecondaPagina = false;
    for (int paragrafi = 0; paragrafi <= 60; ++paragrafi) {
        QString md;
        for (int p = 0; p < paragrafi; ++p) md += QStringLiteral("Un paragrafo di riempimento.\n\n");
        md += QStringLiteral("```\n");
        for (int r = 1; r <= 10; ++r) md += QStringLiteral("esempio, riga %1\n").arg(r);
        md += QStringLiteral("```\n");
        GuidaImpaginata g(scriviGuida(cartella, md));
        EXPECT_TRUE(g.esempiSuDuePagine().isEmpty()) << "after " << paragrafi << " paragraphs";
        allaSecondaPagina = allaSecondaPagina || g.doc.pageCount() > 1;
    }
    // The counts above did reach the foot of the page.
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
    const QStringList difetti = g.righeSpezzateOFuori();
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QStringLiteral("\n")).toStdString();
}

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
