#include "printing/intestazione_report.h"

#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/forms.h"
#include "common/principale.h"
#include "common/testo.h"
#include "common/ui.h"
#include "core/con_segno.h"
#include "engine/sistema.h"
#include "printing/frmprintview.h"
#include "printing/printer_port.h"

namespace {

void carattere(DisegnoAnteprima& p, int16_t punti, bool grassetto)
{
    p.FontSize(punti);
    p.FontBold(grassetto);
}

QString conteggio(int64_t n) { return formattaQ(n, "##,##0"); }

// The lines of the box "Informazioni sul sistema" stay inside its frame, whatever they
// hold (a reduction type of a matrix, a name of wide letters, the largest cost):
// - a line that fits is drawn as it stands, in Verdana 11, at its own place;
// - a wider one breaks at a blank, when the box has a free line below its last one:
//   after its label ("Tipo riduzione:") when the value fits whole on the second line,
//   else at the last blank that lets the first line fit; the second line stands 70
//   lower and a little indented, and the lines after it move down 70. With more wide
//   lines than free lines, the free line goes to the one that would be drawn smallest;
// - a line that does not fit so is drawn smaller, a point at a time down to 7 points,
//   on one line or two;
// - one that does not fit even then (a text read from a file, up to thousands of
//   characters) ends with "..." where the box ends.
// Widths are the printer's own (LarghezzaDisegnata): the page shown is the page printed.
constexpr int32_t XRiga = 120;
constexpr int32_t Rientro = 40;
constexpr int32_t Passo = 70;
// The frame's right side at 1200 and its bottom at 1250, with a little white before them.
constexpr int32_t DestraRighe = 1190;
constexpr int32_t FondoRighe = 1245;
constexpr int32_t LarghezzaPrima = DestraRighe - XRiga;
constexpr int32_t LarghezzaSeconda = DestraRighe - XRiga - Rientro;
constexpr int16_t PuntiRighe = 11;
constexpr int16_t PuntiMinimi = 7;

struct RigaRiquadro {
    int32_t y;
    QString testo;
};

// A line as it is drawn: its size and its one or two pieces.
struct RigaImpaginata {
    int16_t punti;
    QStringList pezzi;
    bool tagliata = false;  // ends with "..." before the text's end

    // How well it reads: the larger the better, a cut text below a whole one of the
    // smallest size; of two cut ones, the one that shows more.
    std::pair<int, qsizetype> leggibilita() const
    {
        return {tagliata ? punti - 1 : punti, tagliata ? pezzi.join(QString()).size() : 0};
    }
};

bool entra(DisegnoAnteprima& p, const QString& testo, int32_t larghezza)
{
    return p.LarghezzaDisegnata(testo) <= larghezza;
}

// The two pieces of a text broken at the blank (run) starting at i, without those blanks.
std::pair<QString, QString> pezziAl(const QString& testo, qsizetype i)
{
    qsizetype dopo = i;
    while (dopo < testo.size() && testo[dopo] == u' ') ++dopo;
    return {testo.left(i), testo.mid(dopo)};
}

// Where the blank runs of a text start (none at its start: no empty first piece).
std::vector<qsizetype> blanchi(const QString& testo)
{
    std::vector<qsizetype> v;
    for (qsizetype i = 1; i < testo.size(); ++i)
        if (testo[i] == u' ' && testo[i - 1] != u' ') v.push_back(i);
    return v;
}

// The longest start of the text that fits the width (a text's width grows with its
// length, so the search halves): the number of characters.
qsizetype inizioCheEntra(DisegnoAnteprima& p, const QString& testo, int32_t larghezza, const QString& coda = {})
{
    qsizetype dentro = 0, fuori = testo.size() + 1;
    while (fuori - dentro > 1) {
        const qsizetype m = (dentro + fuori) / 2;
        if (entra(p, testo.left(m) + coda, larghezza)) dentro = m;
        else fuori = m;
    }
    return dentro;
}

// The last blank that lets the first piece fit the first line (-1: none).
qsizetype ultimoBlancoCheEntra(DisegnoAnteprima& p, const QString& testo)
{
    const std::vector<qsizetype> b = blanchi(testo);
    auto primo = [&](size_t k) { return entra(p, testo.left(b[k]), LarghezzaPrima); };
    size_t dentro = 0, fuori = b.size();
    if (b.empty() || !primo(0)) return -1;
    while (fuori - dentro > 1) {
        const size_t m = (dentro + fuori) / 2;
        if (primo(m)) dentro = m;
        else fuori = m;
    }
    return b[dentro];
}

// The text on two lines in the current size, or nothing when it does not fit so.
std::optional<QStringList> spezza(DisegnoAnteprima& p, const QString& testo)
{
    auto prova = [&](qsizetype i) -> std::optional<QStringList> {
        const auto [a, b] = pezziAl(testo, i);
        if (b.isEmpty() || !entra(p, a, LarghezzaPrima) || !entra(p, b, LarghezzaSeconda)) return std::nullopt;
        return QStringList{a, b};
    };
    const qsizetype etichetta = testo.indexOf(QStringLiteral(": "));
    if (etichetta > 0)
        if (auto r = prova(etichetta + 1)) return r;
    const qsizetype i = ultimoBlancoCheEntra(p, testo);
    return i > 0 ? prova(i) : std::nullopt;
}

// The text cut to the width, with "..." after what fits.
QString taglia(DisegnoAnteprima& p, const QString& testo, int32_t larghezza)
{
    const QString coda = QStringLiteral("...");
    return testo.left(inizioCheEntra(p, testo, larghezza, coda)).trimmed() + coda;
}

// How a line is drawn, on one line or (`dueRighe`) two. Leaves the font at the size
// chosen; the current size is 11 on entry.
RigaImpaginata impagina(DisegnoAnteprima& p, const QString& testo, bool dueRighe)
{
    for (int16_t punti = PuntiRighe; punti >= PuntiMinimi; --punti) {
        if (punti != PuntiRighe) p.FontSize(punti);
        if (entra(p, testo, LarghezzaPrima)) return {punti, {testo}};
        if (dueRighe)
            if (auto r = spezza(p, testo)) return {punti, *r};
    }
    if (!dueRighe) return {PuntiMinimi, {taglia(p, testo, LarghezzaPrima)}, true};
    // The first line as full as a blank (or, without one that fits, a character) lets it.
    const qsizetype i = ultimoBlancoCheEntra(p, testo);
    const auto [a, b] = i > 0 ? pezziAl(testo, i)
                              : pezziAl(testo, std::max<qsizetype>(1, inizioCheEntra(p, testo, LarghezzaPrima)));
    const bool tagliata = !entra(p, b, LarghezzaSeconda);
    return {PuntiMinimi, {a, tagliata ? taglia(p, b, LarghezzaSeconda) : b}, tagliata};
}

// The same, with the font back at 11 afterwards.
RigaImpaginata impaginaA11(DisegnoAnteprima& p, const QString& testo, bool dueRighe)
{
    RigaImpaginata riga = impagina(p, testo, dueRighe);
    if (riga.punti != PuntiRighe) p.FontSize(PuntiRighe);
    return riga;
}

void disegnaRighe(DisegnoAnteprima& p, const std::vector<RigaRiquadro>& righe)
{
    if (righe.empty()) return;
    // Free lines below the last, 70 apart, whose cell ends inside the frame.
    int32_t libere = std::max(0, (FondoRighe - p.TextHeight() - righe.back().y) / Passo);
    // Every line laid out once on one line and, when it does not fit whole at 11 and a
    // free line is left, once on two; what is drawn is one of the two.
    std::vector<RigaImpaginata> unaRiga;
    std::vector<std::optional<RigaImpaginata>> spezzate(righe.size());
    for (size_t i = 0; i < righe.size(); ++i) {
        unaRiga.push_back(impaginaA11(p, righe[i].testo, false));
        if (libere > 0 && unaRiga[i].punti != PuntiRighe) spezzate[i] = impaginaA11(p, righe[i].testo, true);
    }
    std::vector<RigaImpaginata> scelte = unaRiga;
    // Each free line goes to the line that on one line alone would read worst (the
    // smallest, or cut) and that two lines make read better (the first of equals).
    for (; libere > 0; --libere) {
        std::optional<size_t> scelta;
        for (size_t i = 0; i < righe.size(); ++i)
            if (spezzate[i] && spezzate[i]->leggibilita() > unaRiga[i].leggibilita() &&
                (!scelta || unaRiga[i].leggibilita() < unaRiga[*scelta].leggibilita()))
                scelta = i;
        if (!scelta) break;
        scelte[*scelta] = *spezzate[*scelta];
        spezzate[*scelta].reset();
    }

    int32_t scarto = 0;
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaImpaginata& riga = scelte[i];
        if (riga.punti != PuntiRighe) p.FontSize(riga.punti);
        p.PrintOut(XRiga, righe[i].y + scarto, riga.pezzi.front());
        if (riga.pezzi.size() > 1) {
            scarto += Passo;
            p.PrintOut(XRiga + Rientro, righe[i].y + scarto, riga.pezzi.back());
        }
        if (riga.punti != PuntiRighe) p.FontSize(PuntiRighe);
    }
}

void boxInformazioni(DisegnoAnteprima& p)
{
    p.DrawRect(false, 100, 450, 1200, 1250);
    carattere(p, 13, true);
    p.PrintOut(110, 470, QStringLiteral("Informazioni sul sistema"));
    p.DrawLine(100, 530, 1200, 530);
    carattere(p, PuntiRighe, false);

    std::vector<RigaRiquadro> righe;
    righe.push_back({600, QStringLiteral("Nome del sistema: ") + NomeSistemaReport(principale().fileSistema())});
    righe.push_back({670, QStringLiteral("Colonne integrali: ") + conteggio(CalcolaColonneIntegrali(sistema))});
    // A column set without dimensions has no count: its line stays out.
    const int32_t condizionate = sistema.ColonneCondizionate.colonne();
    if (condizionate >= 0)
        righe.push_back({740, QStringLiteral("Colonne condizionate: ") +
                                  conteggio(std::clamp(sistema.NumCondizionate, 0, condizionate))});
    if (sistema.ColonneAccorpate.colonne() >= 0)
        righe.push_back({810, QStringLiteral("Colonne accorpate: ") + conteggio(sistema.ColonneAccorpate.colonne())});
    if (sistema.ColonneRidotte.colonne() >= 0)
        righe.push_back({880, QStringLiteral("Colonne ridotte: ") + conteggio(sistema.ColonneRidotte.colonne())});
    righe.push_back({960, QStringLiteral("Tipo riduzione: ") + QString::fromStdString(sistema.TipoRiduzione)});
    CalcolaNumeroSchede(sistema);
    righe.push_back({1030, QStringLiteral("Numero Schedine: ") + conteggio(sistema.NumeroSchede)});
    // The cost of the system itself, as the status bar shows it.
    righe.push_back({1100, TestoCostoSistema(sistema)});
    disegnaRighe(p, righe);
}

void boxPronostico(DisegnoAnteprima& p)
{
    const QString numeri = principale().testoNumeri();
    p.DrawRect(false, 1250, 450, 2200, 1250);
    carattere(p, 13, true);
    p.PrintOut(1260, 470, QStringLiteral("Pronostico: ") + numeri + QStringLiteral(" numeri"));
    p.DrawLine(1250, 530, 2200, 530);
    carattere(p, 11, false);

    // As many numbers as the label says, never past the forecast itself.
    const double detti = valoreDi(numeri);
    const int n = detti > 0 ? static_cast<int>(std::min<double>(detti, sistema.NumeriPronostico.ub())) : 0;
    int32_t x = 1270, y = 560;
    for (int i = 1; i <= n; ++i) {
        p.PrintOut(x, y, QString::fromStdString(conSegno(static_cast<int>(sistema.NumeriPronostico(i)))));
        if (y > 1149) {
            y = 560;
            x += 100;
        } else {
            y += 70;
        }
    }
}

// Is a printer installed? When not, says so.
bool stampanteInstallata()
{
    if (PrinterPort::corrente().presente()) return true;
    ui::msgBox(QStringLiteral("Nessuna stampante installata!!"), ui::Pulsanti::Ok, ui::Icona::Critica,
               QStringLiteral("Attenzione"));
    return false;
}

}  // namespace

QString NomeSistemaReport(const QString& file)
{
    const qsizetype taglio = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    QString nome = taglio >= 0 ? file.mid(taglio + 1) : file;
    // A path without any separator names no file the program saved: print nothing.
    if (taglio < 0) nome.clear();
    if (nome.size() > 21) nome = nome.left(18) + QStringLiteral("...");
    return nome;
}

void PiePaginaReport(DisegnoAnteprima& p)
{
    carattere(p, 12, false);
    p.PrintOut(1200, 3900, QStringLiteral("Pagina ") + QString::fromStdString(conSegno(p.Page())));
}

bool IntestazioneReport(DisegnoAnteprima& p, QWidget& chiamante, bool conPronostico)
{
    if (!stampanteInstallata()) return false;
    ui::puntatoreClessidra(chiamante);
    p.Orientation(1);
    p.StartDoc();
    p.ScaleMode(0, 0, 3000, 4000);
    p.LineColor(0);
    p.FontName(QStringLiteral("verdana"));

    carattere(p, 19, true);
    p.PrintOut(100, 100, QStringLiteral("Quorvantel"));
    carattere(p, 12, false);
    p.PrintOut(100, 200, QStringLiteral("Elaboratore avanzato di sistemi Quorvantel."));
    p.DrawLine(100, 350, 2500, 350);
    PiePaginaReport(p);

    boxInformazioni(p);
    if (conPronostico) boxPronostico(p);
    carattere(p, 11, false);
    return true;
}

DisegnoAnteprima* IntestazioneReport(QWidget& chiamante, bool conPronostico)
{
    if (!stampanteInstallata()) return nullptr;
    // A preview left behind by a report that stopped half-way holds an ended document.
    Forms::unload<frmPrintView>();
    DisegnoAnteprima& p = *Forms::get<frmPrintView>().PrinterPreview1;
    IntestazioneReport(p, chiamante, conPronostico);
    return &p;
}
