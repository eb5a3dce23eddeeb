/*
 * Draws three sections of a printed report on a DisegnoAnteprima: the active conditions with their
 * settings, the win table and the system's slips. SezioneCondizioni and ProspettoVincite take or
 * keep a running y and return the y where the next section can start, which may lie on a later
 * page than the one they began on. For the slips, DisponiSchedine first works out how many fit
 * below y and how many further pages are needed, and SezioneSchedine then draws to that plan.
 * Values come from the global sistema and, for the conditions, also from the editor's boxes, so
 * both must still hold the system being printed when the drawing runs.
 */
#include "printing/tabulato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <array>
#include <optional>

#include "common/servizi.h"
#include "conditions/form3.h"
#include "core/con_segno.h"
#include "engine/schede.h"
#include "engine/sistema.h"
#include "printing/intestazione_report.h"

namespace {

constexpr DisegnoAnteprima::Colore Nero = 0;
constexpr DisegnoAnteprima::Colore Bianco = 0xFFFFFF;

// Size and weight are properties of the drawing target and stay set until the next write, so a
// section calls this before its own text instead of relying on what the previous one left.
void carattere(DisegnoAnteprima& p, int16_t punti, bool grassetto)
{
    p.FontSize(punti);
    p.FontBold(grassetto);
}

QString segnato(int64_t n) { return QString::fromStdString(conSegno(n)); }

// DrawRect takes 16-bit corners, hence the narrowing casts. The page coordinates used here stay
// below 4000, well inside that range.
void rettangolo(DisegnoAnteprima& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    p.DrawRect(false, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
               static_cast<int16_t>(y2));
}

// A continuation page of the win table and the slips: black on white, the footer.
void NuovaPaginaReport(DisegnoAnteprima& p)
{
    p.NewPage();
    p.foreColor(Nero);
    p.backColor(Bianco);
    PiePaginaReport(p);
}

// --- conditions ------------------------------------------------------------------------

// A continuation page of the conditions section, with its heading box.
void NuovaPaginaCondizioni(DisegnoAnteprima& p)
{
    p.NewPage();
    p.FontSize(13);
    p.backColor(Bianco);
    p.foreColor(Nero);
    p.FontBold(true);
    p.PrintOut(110, 120, QStringLiteral("Condizioni"));
    PiePaginaReport(p);
    // The heading box ends at 180. Callers resume at 200 or lower down the page, so their text
    // stays clear of it.
    rettangolo(p, 100, 100, 2200, 180);
    // Back from the 13 points of the heading to the 11 of the blocks. A block that uses another
    // size has to set it again after the break, as posizioni does.
    p.FontSize(11);
}

// The indexes of the ticked boxes in leading-blank form, 70 apart from x; the x after.
template <size_t N>
int32_t rigaValori(DisegnoAnteprima& p, int32_t x, int32_t y, const std::array<QCheckBox*, N>& caselle)
{
    // The array index is itself the value printed, and x moves only for a ticked box, so the
    // values close up without gaps. With boxes 0, 2 and 3 ticked and x = 400, they go to 400, 470
    // and 540 and the result is 610. Null entries are passed over.
    for (size_t i = 0; i < N; ++i) {
        if (!caselle[i] || !caselle[i]->isChecked()) continue;
        p.PrintOut(x, y, segnato(static_cast<int64_t>(i)));
        x += 70;
    }
    return x;
}

// A missing control reads as an empty text, so a line built from several boxes still prints its
// labels.
QString testo(const QComboBox* c) { return c ? c->currentText() : QString(); }
QString testo(const QLineEdit* t) { return t ? t->text() : QString(); }

// Whole number of a digits-only box; nothing for an empty or unreadable text.
std::optional<int64_t> numeroDi(const QLineEdit* t)
{
    if (!t) return std::nullopt;
    bool ok = false;
    // The blanks around the number are trimmed first; an empty text or one with other characters
    // leaves ok false, which keeps "no number" distinct from a typed 0.
    const qlonglong v = t->text().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// Lays the blocks one under the other with y_ as the cursor: a block takes its y from titolo,
// writes at fixed offsets from it, and ends with chiudi, which draws the frame and moves y_ on.
// Without an editor (f_ null) the titles and frames are still drawn, and the values read from its
// controls are left out.
class Condizioni {
public:
    Condizioni(DisegnoAnteprima& p, int32_t y, const Form3* f) : p_(p), y_(y), f_(f) {}

    int32_t disegna()
    {
        carattere(p_, 13, true);
        p_.PrintOut(110, 1320, QStringLiteral("Condizioni"));
        rettangolo(p_, 100, 1300, 2200, 1380);
        // The first block starts 40 below the heading box, which ends at 1380.
        y_ = 1420;
        const auto& a = sistema.CondizioneAttiva;
        // The calls are in print order, which differs from the flag numbers. The first six blocks
        // do not ask titolo for a page check because they fit: with the first five all active, y_
        // goes 1420, 1640, 1940, 2140, 2440, 2640, and posizioni starts there. Moving a later
        // block ahead of them would break that reckoning.
        if (a[6]) somma();
        if (a[7]) pariDispari();
        if (a[8]) distanza();
        if (a[9]) gruppi();
        if (a[10]) interruzioniPD();
        if (a[11]) posizioni();
        if (a[12]) lista(QStringLiteral("SEQUELE PD"), QStringLiteral("Sequela n°"), f_ ? f_->List4 : nullptr, false);
        if (a[13]) puntiColonne();
        if (a[1]) numeriFissi();
        if (a[2]) consecutivita();
        if (a[3]) interruzioni();
        if (a[4]) lista(QStringLiteral("COLONNE FILTRO"), QStringLiteral("Colonna filtro n°"), f_ ? f_->List2 : nullptr, true);
        if (a[5]) lista(QStringLiteral("SEZIONI"), QStringLiteral("Sezione n°"), f_ ? f_->List3 : nullptr, true);
        if (a[15]) ritardoFrequenza();
        if (a[14]) recupero();
        return y_;
    }

private:
    // Title of a block at the current y (blocks 7 to 15 break first when y > 3700, or
    // when the block needs more room than is left above the footer).
    int32_t titolo(const QString& t, bool controllo, int32_t altezza = 0)
    {
        // With a height given, the block must end by 3900: 470 from y 3430 just fits, from 3440 it
        // goes to a new page. The break changes y_, so callers must place their lines from the
        // returned value and not from a y read before the call.
        if (controllo && (y_ > 3700 || (altezza > 0 && y_ + altezza > 3900))) {
            NuovaPaginaCondizioni(p_);
            y_ = 200;
        }
        p_.FontBold(true);
        p_.FontSize(11);
        p_.PrintOut(120, y_, t);
        p_.FontBold(false);
        return y_;
    }
    // Top edge of the frames on the current page: 1300 on page 1, where the section heading sits,
    // and 100 on a continuation page, where the heading box is at the top. This takes for granted
    // that the section begins on page 1.
    int32_t cima(bool primoGruppo) const { return primoGruppo || p_.Page() == 1 ? 1300 : 100; }
    // The frame starts at the section's top, not at the block's own title, so successive frames on
    // a page share their top and sides and each adds its bottom edge as the line under its block.
    void chiudi(bool primoGruppo, int32_t fondo, int32_t prossimo)
    {
        rettangolo(p_, 100, cima(primoGruppo), 2200, fondo);
        y_ = prossimo;
    }

    // The values go to the fixed y 1490, which is 70 below the title only while this block is the
    // first one, at 1420. The bounds check leaves the line out when the array has fewer than two
    // entries.
    void somma()
    {
        titolo(QStringLiteral("SOMMA"), false);
        if (sistema.CondSomma.ub() >= 2)
            p_.PrintOut(120, 1490, QStringLiteral("Valore minimo: ") + segnato(sistema.CondSomma(1)) +
                                       QStringLiteral("  -  valore massimo: ") + segnato(sistema.CondSomma(2)));
        chiudi(true, 1600, 1640);
    }

    void pariDispari()
    {
        const int32_t y0 = titolo(QStringLiteral("PARI E DISPARI"), false);
        const auto& c = sistema.CondPariDispari;
        // Entries 1 to 3 are the even limits and 4 to 6 the odd ones; a shorter array leaves just
        // the title and the frame.
        if (c.ub() >= 6) {
            p_.PrintOut(120, y0 + 70,
                        QStringLiteral("Pari min: ") + segnato(c(1)) + QStringLiteral("  -  Pari max: ") + segnato(c(2)) +
                            QStringLiteral("  -  Pari consecutivi max: ") + segnato(c(3)));
            p_.PrintOut(120, y0 + 140,
                        QStringLiteral("Dispari min: ") + segnato(c(4)) + QStringLiteral("  -  Dispari max: ") +
                            segnato(c(5)) + QStringLiteral("  -  Dispari consecutivi max: ") + segnato(c(6)));
        }
        chiudi(true, y0 + 250, y0 + 300);
    }

    void distanza()
    {
        const int32_t y0 = titolo(QStringLiteral("DISTANZA"), false);
        if (f_)
            p_.PrintOut(120, y0 + 70,
                        QStringLiteral("Distanza minima: ") + testo(f_->txtDistanzaMin) +
                            QStringLiteral("  -  Distanza massima: ") + testo(f_->txtDistanzaMax) + QStringLiteral(" - ") +
                            testo(f_->Combo6));
        chiudi(true, y0 + 150, y0 + 200);
    }

    void gruppi()
    {
        const int32_t y0 = titolo(QStringLiteral("GRUPPI PARI E GRUPPI DISPARI"), false);
        p_.PrintOut(120, y0 + 70, QStringLiteral("Presenze gruppi pari: "));
        if (f_) rigaValori(p_, 700, y0 + 70, f_->chkGruppiPari);
        p_.PrintOut(120, y0 + 140, QStringLiteral("Presenze gruppi dispari: "));
        if (f_) rigaValori(p_, 780, y0 + 140, f_->chkGruppiDispari);
        chiudi(true, y0 + 250, y0 + 300);
    }

    template <size_t N>
    void presenze(int32_t y0, const std::array<QCheckBox*, N>* caselle, const QComboBox* massimo)
    {
        p_.PrintOut(120, y0 + 70, QStringLiteral("Presenze: "));
        if (!caselle) return;
        // The maximum follows the last value printed; with no box ticked it starts at 400, where
        // the values would have begun.
        const int32_t x = rigaValori(p_, 400, y0 + 70, *caselle);
        p_.PrintOut(x, y0 + 70, QStringLiteral("  -  consecutive max:  ") + testo(massimo));
    }

    void interruzioniPD()
    {
        const int32_t y0 = titolo(QStringLiteral("INTERRUZIONI PD"), false);
        presenze(y0, f_ ? &f_->chkInterruzioniPD : nullptr, f_ ? f_->Combo7 : nullptr);
        chiudi(true, y0 + 150, y0 + 200);
    }

    void posizioni()
    {
        const int32_t y0 = titolo(QStringLiteral("POSIZIONE NUMERI"), false);
        p_.FontSize(10);
        const auto& c = sistema.CondPosizioni;
        int32_t y = y0;
        // The bounds are part of the loop condition, so an array that is too small in either
        // dimension prints no positions and is never read outside its range.
        for (int pos = 1; pos <= 5 && pos <= c.ub1() && c.ub2() >= 56; ++pos) {
            // Element 56 of a row tells whether the position is in use; elements 1 to 55 flag the
            // numbers admitted there.
            if (c(pos, 56) != 1) continue;
            y += 70;
            if (y > 3700) {
                rettangolo(p_, 100, 1300, 2200, 3850);
                NuovaPaginaCondizioni(p_);
                p_.FontSize(10);
                y = 250;
            }
            p_.PrintOut(120, y, segnato(pos) + QStringLiteral("° posizione:"));
            int32_t x = 500;
            for (int n = 1; n <= 55; ++n) {
                if (c(pos, n) != 1) continue;
                p_.PrintOut(x, y, segnato(n));
                x += 70;
                // A line holds 23 numbers, at x 500 to 2040: the 23rd takes x to 2110 and the next
                // one starts a new line. A position with all 55 numbers therefore takes three
                // lines (23, 23 and 9).
                if (x > 2100) {
                    x = 500;
                    y += 70;
                }
            }
        }
        chiudi(false, y + 150, y + 200);
    }

    // A block of one line per list item; filter and section items cut to 65 characters.
    void lista(const QString& t, const QString& prefisso, const QListWidget* elenco, bool taglia)
    {
        titolo(t, true);
        const int n = elenco ? elenco->count() : 0;
        for (int i = 1; i <= n; ++i) {
            // Tested before y_ advances: at 3700 an item is still printed, at 3770, and the next
            // one breaks the page and lands at 270. A list may run over several pages this way.
            if (y_ > 3700) {
                NuovaPaginaCondizioni(p_);
                y_ = 200;
            }
            y_ += 70;
            // Items are numbered from 1 on paper but from 0 in the widget.
            const QListWidgetItem* voce = elenco->item(i - 1);
            QString v = voce ? voce->text() : QString();
            if (taglia) v = v.left(65);
            p_.PrintOut(120, y_, prefisso + segnato(i) + QStringLiteral(":  ") + v);
        }
        chiudi(false, y_ + 150, y_ + 200);
    }

    void puntiColonne()
    {
        const int32_t y0 = titolo(QStringLiteral("PUNTI SU colonne"), true);
        // The number is printed from its parsed value, not from the box's text, so " 007 " comes
        // out as 7. If it cannot be read, the whole line is left out, maximum score included.
        if (f_)
            if (const std::optional<int64_t> n = numeroDi(f_->txtNcolonne))
                p_.PrintOut(120, y0 + 70,
                            QStringLiteral("colonne considerate: ") + segnato(*n) +
                                QStringLiteral("  -  punteggio massimo:  ") + testo(f_->Combo10));
        chiudi(false, y0 + 150, y0 + 200);
    }

    void numeriFissi()
    {
        const int32_t y0 = titolo(QStringLiteral("NUMERI FISSI"), true);
        p_.PrintOut(120, y0 + 70, QStringLiteral("Fisse:"));
        // Each number has a 90-wide slot from x = 260, so the third goes to 440.
        for (int i = 1; i <= sistema.CondNumeriFissi.ub(); ++i)
            p_.PrintOut(260 + 90 * (i - 1), y0 + 70, segnato(sistema.CondNumeriFissi(i)) + QStringLiteral(", "));
        chiudi(false, y0 + 150, y0 + 200);
    }

    void consecutivita()
    {
        const int32_t y0 = titolo(QStringLiteral("CONSECUTIVITA'"), true);
        if (f_)
            p_.PrintOut(120, y0 + 70,
                        QStringLiteral("Consecutività minima: ") + testo(f_->Combo1) + QStringLiteral("  -  massima: ") +
                            testo(f_->Combo2) + QStringLiteral("  -  di tipo: ") + testo(f_->Combo3));
        chiudi(false, y0 + 150, y0 + 200);
    }

    void interruzioni()
    {
        const int32_t y0 = titolo(QStringLiteral("INTERRUZIONI"), true);
        presenze(y0, f_ ? &f_->Check1 : nullptr, f_ ? f_->Combo5 : nullptr);
        chiudi(false, y0 + 150, y0 + 200);
    }

    void ritardoFrequenza()
    {
        // The block reaches 470 below its title: it moves to a new page when that would
        // cross the footer.
        const int32_t y0 = titolo(QStringLiteral("MEDIA RITARDO/FREQUENZE"), true, 470);
        p_.PrintOut(120, y0 + 70, QStringLiteral("Ritardo"));
        if (f_) {
            p_.PrintOut(120, y0 + 140,
                        QStringLiteral("Min: ") + testo(f_->txtRitardoMin) + QStringLiteral(" - Max: ") +
                            testo(f_->txtRitardoMax));
            p_.PrintOut(120, y0 + 250,
                        QStringLiteral("Frequenza ultime ") + testo(f_->txtUltimeEstrazioni) + QStringLiteral(" estrazioni"));
            p_.PrintOut(120, y0 + 320,
                        QStringLiteral("Min: ") + testo(f_->txtFrequenzaMin) + QStringLiteral(" - Max: ") +
                            testo(f_->txtFrequenzaMax));
        }
        chiudi(false, y0 + 470, y0 + 520);
    }

    void recupero()
    {
        const int32_t y0 = titolo(QStringLiteral("RECUPERO CONDIZIONI"), true);
        if (f_) p_.PrintOut(120, y0 + 70, QStringLiteral("Numero condizioni errate ammesse: ") + testo(f_->Combo9));
        chiudi(false, y0 + 150, y0 + 200);
    }

    DisegnoAnteprima& p_;
    // The y of the next block's title; inside lista, the y of the last line printed.
    int32_t y_;
    const Form3* f_;
};

// --- slips -------------------------------------------------------------------------------

void titoloSchedine(DisegnoAnteprima& p, int32_t y)
{
    carattere(p, 13, true);
    p.PrintOut(110, y, QStringLiteral("SCHEDINE DEL SISTEMA"));
}

// Draws one slip in a 500 x 600 box whose top 70 hold its number. The columns start at x + 30, so
// five of them, 90 apart, begin no further right than x + 390, and a sixth number lies at y + 460,
// inside the box.
void disegnaScheda(DisegnoAnteprima& p, int32_t n, int32_t x, int32_t y)
{
    carattere(p, 11, false);
    rettangolo(p, x, y, x + 500, y + 600);
    p.PrintOut(x + 20, y + 20, QStringLiteral("Scheda n°") + segnato(n));
    p.DrawLine(x, y + 70, x + 500, y + 70);
    StampaScheda(p, n, x + 30, y + 110);
}

// Continuation page j of the slips (1 = the first), holding slips primo + 25(j - 1) + 1
// on: everything it draws it sets itself, so it reads the same deferred or in sequence.
void paginaSchedine(DisegnoAnteprima& p, int32_t primo, int32_t schede, int32_t j)
{
    p.foreColor(Nero);
    p.backColor(Bianco);
    PiePaginaReport(p);
    titoloSchedine(p, 120);
    // Count of the slips that come before this page: with primo = 10, page 2 starts after 10 + 25
    // = 35 and holds slips 36 to 60. The sum is done in 64 bits so that large counts do not
    // overflow.
    const int64_t inizio = static_cast<int64_t>(primo) + 25 * static_cast<int64_t>(j - 1);
    // Five slips to a row and five rows to a page: i = 7 is the third slip of the second row, at x
    // 1200, y 900. The last page stops at the total.
    for (int32_t i = 0; i < 25 && inizio + i < schede; ++i)
        disegnaScheda(p, static_cast<int32_t>(inizio + i + 1), 100 + 550 * (i % 5), 200 + 700 * (i / 5));
}

}  // namespace

int32_t SezioneCondizioni(DisegnoAnteprima& p, int32_t y, const Form3* editor)
{
    return Condizioni(p, y, editor).disegna();
}

// Draws the box of winning percentages, 600 high, and returns the y 100 below it. Since it may
// turn the page first, the caller must go on from the result and not from the y it passed.
int32_t ProspettoVincite(DisegnoAnteprima& p, int32_t y)
{
    if (y > 3200) {
        NuovaPaginaReport(p);
        y = 100;
    }
    carattere(p, 13, true);
    p.PrintOut(120, y + 20, QStringLiteral("Prospetto vincite"));
    p.DrawLine(100, y + 80, 1000, y + 80);
    rettangolo(p, 100, y, 1000, y + 600);
    carattere(p, 11, false);

    std::optional<servizi::EtichettePercentuali> e;
    // The label source is a hook that may be unset; the box and its title are then drawn without
    // figures.
    if (servizi::PercentualiForm9) e = servizi::PercentualiForm9();
    if (e) {
        static const char* const letterale[5] = {"", "/5 al..... ", "/4 al..... ", "/3 al..... ", "/2 al..... "};
        // Element 0 is a filler so that k indexes these tables and the label arrays, used from 1,
        // alike.
        static const int32_t alto[5] = {0, 190, 260, 330, 400}, basso[5] = {0, 240, 310, 450, 520};
        for (size_t k = 1; k <= 4; ++k)
            p.DrawText(100, y + alto[k], 910, y + basso[k],
                       e->lblPuntiMin[k] + QStringLiteral("-") + e->lblPuntiMax[k] + QString::fromLatin1(letterale[k]) +
                           e->lblPerc[k] + QStringLiteral("%"),
                       274, Nero, Bianco);
        p.PrintOut(200, y + 500, e->lblGaranzia);
    }
    return y + 700;
}

// Plans the slips without drawing anything. A row may start as low as 3300 and rows are 700 apart.
// For y = 1700 and 40 slips the rows start at 1780, 2480 and 3180, so 15 slips go on this page and
// the other 25 fill one more. A negative count is taken as 0.
DisposizioneSchedine DisponiSchedine(int32_t y, int32_t schede)
{
    DisposizioneSchedine d;
    schede = std::max(schede, 0);
    if (y > 3300) {
        d.paginaNuova = true;
        // At least one page even with no slips, because the section title has not been drawn yet
        // and is printed by the continuation page.
        d.pagine = std::max<int32_t>(1, static_cast<int32_t>((static_cast<int64_t>(schede) + 24) / 25));
        return d;
    }
    // For y from 3221 to 3300 neither the title nor a row fits below, although paginaNuova stays
    // false: righe is 0 and all the slips go to the continuation pages, each of which has its own
    // title.
    d.titoloQui = y + 80 <= 3300;
    d.yPrimaRiga = y + 80;
    const int32_t righe = d.yPrimaRiga <= 3300 ? (3300 - d.yPrimaRiga) / 700 + 1 : 0;
    d.sullaPrima = std::min(schede, 5 * righe);
    d.pagine = static_cast<int32_t>((static_cast<int64_t>(schede - d.sullaPrima) + 24) / 25);
    return d;
}

void SezioneSchedine(DisegnoAnteprima& p, int32_t y, bool differite)
{
    // Must come first: the layout here and the last-slip rule in StampaScheda both read
    // NumeroSchede.
    CalcolaNumeroSchede(sistema);
    const int32_t schede = sistema.NumeroSchede;
    const DisposizioneSchedine d = DisponiSchedine(y, schede);
    if (!d.paginaNuova) {
        if (d.titoloQui) titoloSchedine(p, y);
        carattere(p, 11, false);
        for (int32_t i = 0; i < d.sullaPrima; ++i)
            disegnaScheda(p, i + 1, 100 + 550 * (i % 5), d.yPrimaRiga + 700 * (i / 5));
    }
    if (d.pagine == 0) return;
    const int32_t primo = d.sullaPrima;
    if (differite) {
        // The callback can run long after this function has returned, so the counts are captured
        // by value. The target is captured by reference and must outlive it. The slips' columns
        // are read from sistema when the page is drawn, so sistema must not change in the
        // meantime.
        p.PagineDifferite(d.pagine, [&p, primo, schede](int32_t j) { paginaSchedine(p, primo, schede, j); });
        return;
    }
    for (int32_t j = 1; j <= d.pagine; ++j) {
        p.NewPage();
        paginaSchedine(p, primo, schede, j);
    }
}

// Writes the columns of one slip side by side, each as a vertical list of numbers 70 apart, in the
// font and colours already set. A slip number below 1 prints nothing.
void StampaScheda(DisegnoAnteprima& p, int32_t nSchedina, int32_t x, int32_t y)
{
    const SorgenteColonne src = SorgenteSistema(sistema);
    const int32_t schede = sistema.NumeroSchede;
    if (nSchedina < 1) return;
    std::array<int16_t, 6> numeri{};
    int32_t xc = x;
    // Slip n's own columns, 5(n - 1) + 1 to 5n, as the last-slip rule moves them: the
    // last slip never holds a lone column (it takes the fifth of the slip before).
    const int64_t da = std::max<int64_t>(1, 5 * (static_cast<int64_t>(nSchedina) - 1));
    for (int64_t k = da; k <= 5 * static_cast<int64_t>(nSchedina); ++k) {
        if (k > src.n) break;
        const int32_t col = static_cast<int32_t>(k);
        if (RegolaUltimaSchedina(col, src.n, schede).schedina != nSchedina) continue;
        const int posizioni = NumeriColonna(sistema, src, col, numeri);
        for (int i = 0; i < 5; ++i) p.PrintOut(xc, y + 70 * i, segnato(numeri[static_cast<size_t>(i)]));
        // The sixth number goes on its own row, when the column has six positions and the value is
        // at least 1.
        if (posizioni == 6 && numeri[5] >= 1) p.PrintOut(xc, y + 350, segnato(numeri[5]));
        // Moves on just for a column that was printed, so those belonging to another slip leave no
        // gap.
        xc += 90;
    }
}
