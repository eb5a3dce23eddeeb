// The user guide: its source describes every command of the main window, the build
// made a PDF of it, and the toolbar's "help" opens the one in the application folder.
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocument>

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
