// The box "Informazioni sul sistema" of the listing holds every text the program can
// put in it: each reduction type text, the longest system name, the largest counts and
// cost. Checked on the user's road (Form21's "Avvia la stampa", the preview window, the
// page printed) by the texts really recorded on the page and by the ink of the page as
// the viewer shows it and as the printer gets it.
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>

#include "common/ui.h"
#include "core/currency.h"
#include "engine/sistema.h"
#include "printing/form21.h"
#include "printing/intestazione_report.h"
#include "supporto_riquadro.h"
#include "supporto_tabulato.h"

namespace {

// What the system in memory holds for one case.
struct Caso {
    const char* tipo;      // TipoRiduzione
    const char* file = "/h/u/sistema.qvt";
    bool costoMassimo = false;
    // The whole text is printed; otherwise (a text no box line can hold) its start and "...".
    bool intero = true;
};

// Every reduction type text the program writes: the reduction dialog and the toolbar (al
// 100%, non al 100%, stopped), the completion, the reduced development, the orthogonal
// reduction, the matrix (its third line as read, however long); and with them the longest
// name and the largest cost, alone and all at once.
const std::string LineaLunga = "4 punti " + std::string(4090, 'x');
const Caso Casi[] = {
    {"Nessuna"},
    {"N-1 (4 punti), al 100%"},
    {"N-2 (3 punti), al 100%"},
    {"N-3 (2 punti), non al 100%"},
    {"N-1 (4 punti), non al 100%"},
    {"N-1 (4 punti), non completato"},
    {"N-2 (3 punti), non completato"},
    {"N-3 (2 punti), non completato"},
    {"N-1 ortogonale (4 punti), al 100%"},
    {"N-1 ortogonale (4 punti), non al 100%"},
    {"N-3 ortogonale (2 punti), non al 100%"},
    {" Sistema con riduzione a matrice con garanzia 4"},
    {" Sistema con riduzione a matrice con garanzia 0"},
    {" Sistema con riduzione a matrice con garanzia 4 punti su 90 numeri, 1.316 colonne"},
    {"Nessuna", "/h/u/WWWWWWWWWWWWWWWWWWWWW"},
    {"N-1 (4 punti), non completato", "/h/u/WWWWWWWWWWWWWWWWWWWWWWWW", true},
    {"N-1 ortogonale (4 punti), non al 100%", "/h/u/MMMMMMMMMMMMMMMMMMMMM", true},
    {"Nessuna", "/h/u/sistema.qvt", true},
    {nullptr},  // the long matrix line, set below
};

// The system of the 55-number development, reduced: the largest counts the box prints.
void sistemaDel55(const Caso& c)
{
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(55));
    sistema.ColonneCondizionate.ridimensiona(3478761);
    sistema.NumCondizionate = 3478761;
    sistema.ColonneRidotte.ridimensiona(c.costoMassimo ? 0 : 695753);
    // The largest price whose cost for the whole development fits the currency.
    sistema.CostoColonna = c.costoMassimo ? PrezzoMassimo : Currency::daIntero(1);
}

// The texts of a box line, in order, joined as the words they hold.
QStringList parole(const QString& testo)
{
    return testo.split(u' ', Qt::SkipEmptyParts);
}

class RiquadroInformazioni : public AmbienteTabulato {
protected:
    // Runs "Avvia la stampa" (forecast box on, nothing after the header) and looks at the
    // box of page 1 in the preview window.
    EsameRiquadro stampa(const Caso& c, const QString& tipo)
    {
        principale_.file = QString::fromUtf8(c.file);
        principale_.numeri = QStringLiteral("55");
        sistemaDel55(c);
        sistema.TipoRiduzione = tipo.toStdString();
        Form21& f = Forms::get<Form21>();
        f.Check1->setChecked(true);
        f.Check2->setChecked(false);
        f.Check3->setChecked(false);
        f.Check4->setChecked(false);
        EsameRiquadro e;
        ui::Copione copione;
        copione.modale([&e](QWidget& w) { e = esaminaRiquadro(w, true); });
        QTest::mouseClick(f.axButton1, Qt::LeftButton);
        EXPECT_EQ(copione.mostrati().size(), 1u);
        return e;
    }
};

TEST_F(RiquadroInformazioni, OgniTestoStaNelRiquadro)
{
    std::vector<Caso> casi(std::begin(Casi), std::end(Casi));
    const std::string matriceLunga = " Sistema con riduzione a matrice con garanzia " + LineaLunga;
    casi.back() = Caso{matriceLunga.c_str(), "/h/u/sistema.qvt", false, false};
    for (const Caso& c : casi) {
        const QString tipo = QString::fromStdString(c.tipo);
        SCOPED_TRACE(tipo.left(90).toStdString() + " | " + c.file + (c.costoMassimo ? " | costo massimo" : ""));
        const EsameRiquadro e = stampa(c, tipo);
        controllaRiquadro(e);

        // Every line keeps its text, only line breaks added.
        const QString scritto = testoDelRiquadro(e);
        const QString nome = NomeSistemaReport(QString::fromUtf8(c.file));
        const QString atteso = QStringLiteral("Nome del sistema: ") + nome + QStringLiteral(" Colonne integrali: ") +
                               QStringLiteral("3.478.761 Colonne condizionate: 3.478.761 Colonne accorpate: 0 ") +
                               QStringLiteral("Colonne ridotte: ") + (c.costoMassimo ? "0" : "695.753") +
                               QStringLiteral(" Tipo riduzione: ") + tipo + QStringLiteral(" Numero Schedine: ") +
                               (c.costoMassimo ? "695.753" : "139.151") + QStringLiteral(" Costo Sistema (€): ") +
                               (c.costoMassimo ? "922.337.203.685.194,05" : "695.753,00");
        const QStringList sp = parole(scritto), ap = parole(atteso);
        if (c.intero) {
            EXPECT_EQ(sp, ap) << scritto.toStdString();
        } else {
            // The type as far as the box holds it, its last word cut and "...", then the
            // lines after it whole (indexOf matches whole words).
            const qsizetype taglio = sp.indexOf(QRegularExpression(QStringLiteral(".*\\.\\.\\.")));
            ASSERT_GT(taglio, ap.indexOf(QStringLiteral("riduzione:")) + 6) << scritto.toStdString();
            EXPECT_EQ(sp.mid(0, taglio), ap.mid(0, taglio));
            EXPECT_TRUE(ap[taglio].startsWith(sp[taglio].chopped(3))) << sp[taglio].toStdString();
            EXPECT_EQ(sp.mid(taglio + 1), ap.mid(ap.indexOf(QStringLiteral("Numero"))));
        }
    }
}

// The lines keep their places; a line too wide breaks after its label, its value on the
// next line a little to the right, and the lines after it move down one line.
TEST_F(RiquadroInformazioni, RigaSpezzataELeAltreScendono)
{
    principale_.file = QStringLiteral("/h/u/prova.qvt");
    test_colonne::impostaPronostico(sistema, test_colonne::daUnoA(7));
    colonne(12000);
    sistema.CostoColonna = Currency::daDecimillesimi(15000);
    sistema.TipoRiduzione = "N-1 (4 punti), non completato";
    AnteprimaRegistro r;
    // 45 characters of 30 units: wider than the box, whose free line below holds a
    // cell of 60.
    r.larghezzaMedia = 30;
    r.altezzaTesto = 60;
    Form21& f = Forms::get<Form21>();
    f.Check1->setChecked(false);
    f.Check2->setChecked(false);
    f.Check3->setChecked(false);
    f.GeneraTabulato(&r);
    std::vector<QString> nelBox;
    for (const Scritto& s : scritti(r))
        if (s.y >= 600 && s.y < 1250) nelBox.push_back(QStringLiteral("%1,%2 %3").arg(s.x).arg(s.y).arg(s.testo));
    EXPECT_EQ(nelBox, (std::vector<QString>{
                          "120,600 Nome del sistema: prova.qvt",
                          "120,670 Colonne integrali: 21",
                          "120,740 Colonne condizionate: 12.000",
                          "120,810 Colonne accorpate: 0",
                          "120,880 Colonne ridotte: 0",
                          "120,960 Tipo riduzione:",
                          "160,1030 N-1 (4 punti), non completato",
                          "120,1100 Numero Schedine: 2.400",
                          "120,1170 Costo Sistema (€): 18.000,00",
                      }));
    // All of them in Verdana 11.
    QString dimensione;
    for (const QString& c : r.chiamate()) {
        if (c.startsWith(QStringLiteral("FontSize("))) dimensione = c;
        if (c.startsWith(QStringLiteral("PrintOut(")) && c.contains(QStringLiteral("Tipo riduzione"))) {
            EXPECT_EQ(dimensione, "FontSize(11)") << c.toStdString();
        }
        if (c.startsWith(QStringLiteral("PrintOut(160, 1030"))) {
            EXPECT_EQ(dimensione, "FontSize(11)") << c.toStdString();
        }
    }
}

}  // namespace
