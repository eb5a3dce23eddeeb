// The share report: the box of the share settings, one line per participant and the
// continuation pages, recorded on the call-logging stand-in; and the real road from the
// share window through the preview and back.
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "printing/anteprima_registro.h"
#include "printing/frmprintview.h"
#include "printing/printer_port.h"
#include "shares/form23.h"
#include "shares/stampa_quote.h"
#include "engine/supporto_colonne.h"
#include "printing/supporto_riquadro.h"
#include "support/cartella_temporanea.h"

namespace {

TEST(RigaPartecipante, ColonneFisse)
{
    const QString r = RigaPartecipante("Mario Rossi", "0612345", "3", "30,00");
    EXPECT_EQ(r.indexOf("Tel. "), 26);          // column 27
    EXPECT_EQ(r.indexOf("Quote: "), 47);        // column 48
    EXPECT_EQ(r.indexOf("- %Vincita: "), 57);   // column 58
    EXPECT_TRUE(r.endsWith("- %Vincita: 30,00%"));
    // 25 characters are followed by one blank; a longer name is cut to 25.
    const QString lungo = RigaPartecipante(QString(30, u'x'), QString(20, u'1'), "123", ",50");
    EXPECT_EQ(lungo.left(27), QString(25, u'x') + QStringLiteral(" T"));
    EXPECT_EQ(lungo.indexOf("Quote: "), 47);
    EXPECT_EQ(lungo.mid(54, 4), "12 -");
}

class ReportQuote : public ::testing::Test {
protected:
    void SetUp() override
    {
        sistema.inizializza();
        sistema.CostoColonna = Currency::daIntero(1);
        sistema.NumCondizionate = 100;
        porta = std::make_unique<PortaTemporanea>(std::make_shared<PortaImmagini>(100));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        porta.reset();
        sistema.inizializza();
    }

    static void partecipanti(int n)
    {
        inTransazione([n] {
            for (int i = 1; i <= n; ++i)
                esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
                       "VALUES ('100', ?, '06', '1', '1,00')",
                       {QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))});
        });
    }

    // The report on the stand-in, from a loaded share window.
    AnteprimaRegistro registra()
    {
        AnteprimaRegistro r;
        Form23& f = Forms::get<Form23>();
        f.show();
        EXPECT_TRUE(StampaQuote(r, f));
        return r;
    }

    // The y of the participant lines of page p, in order.
    static std::vector<int> righe(const AnteprimaRegistro& r, int p)
    {
        std::vector<int> y;
        for (const auto& c : r.voci())
            if (c.pagina == p && c.testo.startsWith("PrintOut(120, ") && c.testo.contains("Tel. "))
                y.push_back(c.testo.section(", ", 1, 1).toInt());
        return y;
    }

    CartellaTemporanea cartella;
    std::unique_ptr<PortaTemporanea> porta;
};

TEST_F(ReportQuote, SenzaPartecipantiUnaPagina)
{
    const AnteprimaRegistro r = registra();
    EXPECT_EQ(r.Pages(), 1);
    const QStringList c = r.chiamate();
    EXPECT_TRUE(c.contains("PrintOut(110, 1320, \"Divisione in quote del sistema\")"));
    EXPECT_TRUE(c.contains("DrawRect(false, 100, 1300, 2700, 1380)"));
    EXPECT_TRUE(c.contains("PrintOut(120, 1420, \"Numero di quote: 1\")"));
    EXPECT_TRUE(c.contains("PrintOut(120, 1490, \"Costo di una quota: 100,00\")"));
    EXPECT_TRUE(c.contains("PrintOut(120, 1570, \"Partecipanti al sistema: 0\")"));
    EXPECT_TRUE(c.contains("DrawRect(false, 100, 1300, 2700, 1640)"));
    EXPECT_EQ(c.back(), "ShowReport");
    EXPECT_EQ(c[c.size() - 2], "EndDoc");
}

TEST_F(ReportQuote, VentottoPartecipantiSuDuePagine)
{
    partecipanti(28);
    const AnteprimaRegistro r = registra();
    EXPECT_EQ(r.Pages(), 2);
    const std::vector<int> uno = righe(r, 1), due = righe(r, 2);
    ASSERT_EQ(uno.size(), 27u);
    EXPECT_EQ(uno.front(), 1670);
    EXPECT_EQ(uno.back(), 3750);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due.front(), 120);
    const QStringList p2 = r.chiamateDiPagina(2);
    EXPECT_TRUE(p2.contains("PrintOut(1200, 3900, \"Pagina  2\")"));
    EXPECT_TRUE(p2.contains("DrawRect(false, 100, 100, 2700, 190)"));
    // Each line extends the frame to 70 below itself: from 1300 on page 1, 100 later.
    EXPECT_TRUE(r.chiamateDiPagina(1).contains("DrawRect(false, 100, 1300, 2700, 3820)"));
    EXPECT_TRUE(p2.contains("DrawRect(false, 100, 100, 2700, 190)"));
    // The box's lines in bold, the participants' regular in the fixed-pitch face.
    const QStringList c = r.chiamate();
    const qsizetype box = c.indexOf("PrintOut(120, 1420, \"Numero di quote: 100\")");
    const qsizetype prima = c.indexOf(QRegularExpression("^PrintOut\\(120, 1670, .*"));
    ASSERT_GE(box, 0);
    ASSERT_GT(prima, box);
    EXPECT_EQ(c.lastIndexOf("FontBold(true)", box), c.lastIndexOf(QRegularExpression("FontBold\\(.*\\)"), box));
    EXPECT_EQ(c.lastIndexOf(QRegularExpression("FontBold\\(.*\\)"), prima), c.lastIndexOf("FontBold(false)", prima));
    EXPECT_GT(c.lastIndexOf("FontName(\"courier new\")", prima), box);
    EXPECT_TRUE(c.contains("PrintOut(120, 1570, \"Partecipanti al sistema: 28\")"));
}

TEST_F(ReportQuote, SettantacinquePartecipantiTrePagine)
{
    partecipanti(75);
    const AnteprimaRegistro r = registra();
    EXPECT_EQ(r.Pages(), 3);
    EXPECT_EQ(righe(r, 2).size(), 47u);
    const std::vector<int> tre = righe(r, 3);
    ASSERT_EQ(tre.size(), 1u);
    EXPECT_EQ(tre.front(), 120);
    EXPECT_EQ(righe(r, 2).back(), 3800);
    // Page 3 starts with the 75th participant.
    bool trovato = false;
    for (const QString& t : r.chiamateDiPagina(3)) trovato |= t.contains("P075");
    EXPECT_TRUE(trovato);
}

TEST_F(ReportQuote, CampoSenzaValoreStampatoInBianco)
{
    // Every participant the box counts has its line: a field without a value prints
    // as blanks, the columns in place.
    esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) "
           "VALUES ('10', 'Senza telefono', NULL, '1', '10,00')");
    const AnteprimaRegistro r = registra();
    EXPECT_EQ(righe(r, 1), std::vector<int>{1670});
    const QString attesa = RigaPartecipante("Senza telefono", "", "1", "10,00");
    EXPECT_EQ(attesa.mid(26, 21), "Tel. " + QString(16, u' '));
    EXPECT_TRUE(r.chiamate().contains("PrintOut(120, 1670, \"" + attesa + "\")"));
    EXPECT_TRUE(r.chiamate().contains("DrawRect(false, 100, 1300, 2700, 1740)"));
}

TEST_F(ReportQuote, SenzaStampanteSoloIlMessaggio)
{
    PortaTemporanea nessuna(PrinterPort::nessuna());
    Form23& f = Forms::get<Form23>();
    f.show();
    AnteprimaRegistro r;
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(StampaQuote(r, f));
    EXPECT_EQ(c.messaggi(), QStringList{"Nessuna stampante installata!!"});
    EXPECT_TRUE(r.chiamate().isEmpty());
    EXPECT_FALSE(Forms::loaded<frmPrintView>());
}

TEST_F(ReportQuote, DallaFinestraAllAnteprimaEIndietro)
{
    partecipanti(3);
    Form23& f = Forms::get<Form23>();
    f.show();
    ui::Copione c;
    QString aperta;
    c.modale([&aperta](QWidget& w) { aperta = w.objectName(); });
    QTest::mouseClick(f.axButton3, Qt::LeftButton);
    EXPECT_EQ(aperta, "frmPrintView");
    EXPECT_TRUE(Forms::loaded<Form23>());
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
}

// The box "Informazioni sul sistema" of the share report, on the road from the share
// window's "Stampa" to the preview and the page printed, holds the long reduction types
// of the 55-number development: the stopped one, the orthogonal one, the matrix one.
TEST_F(ReportQuote, TipoRiduzioneNelRiquadro)
{
    partecipanti(3);
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(55));
    sistema.ColonneCondizionate.ridimensiona(3478761);
    sistema.NumCondizionate = 3478761;
    sistema.ColonneRidotte.ridimensiona(695753);
    const char* tipi[] = {"N-1 (4 punti), non completato", "N-1 ortogonale (4 punti), non al 100%",
                          " Sistema con riduzione a matrice con garanzia 4"};
    for (const char* tipo : tipi) {
        SCOPED_TRACE(tipo);
        sistema.TipoRiduzione = tipo;
        Form23& f = Forms::get<Form23>();
        f.show();
        ui::Copione c;
        EsameRiquadro e;
        c.modale([&e](QWidget& w) { e = esaminaRiquadro(w, true); });
        QTest::mouseClick(f.axButton3, Qt::LeftButton);
        controllaRiquadro(e);
        // The type whole, only a line break added.
        const QString testo = testoDelRiquadro(e).simplified();
        const QString atteso = QStringLiteral("Tipo riduzione: ") + QString::fromUtf8(tipo).simplified() +
                               QStringLiteral(" Numero Schedine:");
        EXPECT_TRUE(testo.contains(atteso)) << testo.toStdString();
    }
}

}  // namespace
