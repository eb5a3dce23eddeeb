/*
 * Takes the five texts of a winning column to a list of Italian lines naming the conditions it
 * breaks. NumeriColonnaVincente turns the texts into numbers; ControllaColonnaVincente stores them
 * in the shared Sistema, refreshes the archive statistics if kind 15 is active, and hands over to
 * ErroriColonna. That function places each number in the forecast, builds the condition and column
 * objects once and passes each active kind to aggiungiErrori. The refresh has to come first,
 * because those condition objects are built from the Sistema it changes.
 */
#include "conditions/errori_sistema.h"

#include <algorithm>
#include <optional>

#include "common/statistiche_archivio.h"
#include "common/testo.h"
#include "conditions/numero_decimale.h"
#include "core/con_segno.h"
#include "engine/condizioni.h"
#include "engine/sistema.h"

namespace {

// The text is decoded as UTF-8 because captions such as "Colonna filtro n°" hold a non-ASCII
// character.
QString conNumero(const char* testo, int n)
{
    return QString::fromUtf8(testo) + QString::fromStdString(conSegno(n));
}

// Place 1..N of `numero` in the forecast (its first place), 0 when it is not there.
int16_t postoNelPronostico(const Sistema& s, int numero)
{
    // The smaller of the declared count and the array's upper bound is used, so a count larger
    // than the array never reads past its end.
    const int n = std::min<int>(s.NumNumeri, s.NumeriPronostico.ub());
    for (int i = 1; i <= n; ++i)
        if (s.NumeriPronostico(i) == numero) return static_cast<int16_t>(i);
    return 0;
}

// The lines of one kind for the column.
void aggiungiErrori(int tipo, const condizioni::Condizioni& cond, const condizioni::Colonna& col, QStringList& r)
{
    // Kinds 1, 11, 4, 5 and 12 add a line for each failing item, with its number; the others add a
    // fixed text at most once. An unknown kind adds nothing.
    switch (tipo) {
    case 1:
        for (int k = 1; k <= cond.numeriFissi(); ++k)
            if (!cond.fissoPresente(k, col.maschera)) r << conNumero("Numero fisso errato:", cond.numeroFisso(k));
        break;
    case 8:
        // With "Segni" a pair holding a number outside the forecast has no distance.
        for (int k = 1; k <= 4; ++k) {
            if (cond.distanzaSegni() && (col.p[static_cast<size_t>(k)] == 0 || col.p[static_cast<size_t>(k + 1)] == 0))
                continue;
            // The four pairs are neighbouring boxes, 1-2 up to 4-5. The first bad pair settles the
            // kind, so the loop stops there.
            if (!cond.coppiaValida(k, col)) {
                r << QStringLiteral("Distanza");
                break;
            }
        }
        break;
    case 2:
        if (!cond.consecutivitaValida(col.consecutivi)) r << QStringLiteral("Consecutività");
        break;
    case 3:
        if (!cond.interruzioniValide(col.consecutivi)) r << QStringLiteral("Interruzioni");
        break;
    case 9:
        if (!cond.gruppiValidi(col.parita)) r << QStringLiteral("GruppiPD");
        break;
    case 11:
        for (int p = 1; p <= 5; ++p)
            if (!cond.posizioneValida(p, col.c[static_cast<size_t>(p)])) r << conNumero("Posizioni dei numeri:", p);
        break;
    case 4:
        for (int f = 1; f <= cond.colonneFiltro(); ++f)
            if (!cond.colonnaFiltroValida(f, col)) r << conNumero("Colonna filtro n°", f);
        break;
    case 13:
        for (int d = 1; d <= cond.estrazioni(); ++d)
            if (!cond.estrazioneValida(d, col)) {
                r << QStringLiteral("Punti su colonne");
                break;
            }
        break;
    case 5:
        for (int z = 1; z <= cond.sezioni(); ++z)
            if (!cond.sezioneValida(z, col)) r << conNumero("Sezione n° ", z);
        break;
    case 6: {
        int somma = 0;
        for (int k = 1; k <= 5; ++k) somma += col.c[static_cast<size_t>(k)];
        if (!cond.sommaValida(somma)) r << QStringLiteral("Somma");
        break;
    }
    case 7:
        if (!cond.pariDispariValidi(col.parita)) r << QStringLiteral("Pari e Dispari");
        break;
    case 15: {
        // The totals over the five numbers are passed on undivided, despite the captions. The two
        // tests are independent, so one column can get both lines.
        float ritardi = 0, frequenze = 0;
        for (int k = 1; k <= 5; ++k) {
            ritardi += static_cast<float>(cond.ritardo(col.c[static_cast<size_t>(k)]));
            frequenze += static_cast<float>(cond.frequenza(col.c[static_cast<size_t>(k)]));
        }
        if (!cond.mediaRitardoValida(ritardi)) r << QStringLiteral("Media Ritardo");
        if (!cond.mediaFrequenzaValida(frequenze)) r << QStringLiteral("Media Frequenza");
        break;
    }
    case 10:
        if (!cond.interruzioniPDValide(col.parita)) r << QStringLiteral("InterruzioniPD");
        break;
    case 12:
        for (int q = 1; q <= cond.sequele(); ++q)
            if (!cond.sequelaValida(q, col.parita)) r << conNumero("Sequela n° ", q);
        break;
    default: break;
    }
}

}  // namespace

TestiRitFrq TestiRitFrqIniziali()
{
    return {QStringLiteral("90"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("90")};
}

std::array<int16_t, 5> NumeriColonnaVincente(const std::array<QString, 5>& testi)
{
    std::array<int16_t, 5> r{};
    for (size_t i = 0; i < 5; ++i) {
        const double v = valoreDi(testi[i]);
        // A value outside 16 bits is clamped to the nearer limit: 40000 gives 32767 and -40000
        // gives -32768, so it cannot be mistaken for the 0 of an empty box.
        if (const auto n = interoPari16(v))
            r[i] = *n;
        else
            r[i] = v < 0 ? INT16_MIN : INT16_MAX;
    }
    return r;
}

void RicalcolaRitFrq(Sistema& s, const TestiRitFrq& testi)
{
    s.CondRitFrq.ridimensiona(2, 2);
    const auto estrazioni = statistiche::TutteLeEstrazioni();
    statistiche::ElaboraRitardiArchivio(s, estrazioni);
    statistiche::ElaboraPresenzeArchivio(s, estrazioni);
    if (const auto u = numeroDecimale(testi.ultimeEstrazioni)) {
        // A count beyond 32 bits is beyond the archive too: the routine refuses it.
        const int32_t n = interoPari32(*u).value_or(-1);
        if (!statistiche::FrequenzeUltime(s, estrazioni, n)) statistiche::MostraErroreArchivio();
    }
    const auto limite = [](const QString& t) { return numeroDecimaleSingolo(t).value_or(0.0f); };
    // Row 1 holds the delay bounds and row 2 the frequency bounds, with the minimum in column 1
    // and the maximum in column 2.
    s.CondRitFrq(1, 1) = limite(testi.ritardoMin);
    s.CondRitFrq(1, 2) = limite(testi.ritardoMax);
    s.CondRitFrq(2, 1) = limite(testi.frequenzaMin);
    s.CondRitFrq(2, 2) = limite(testi.frequenzaMax);
}

ErroriSistema ErroriColonna(const Sistema& s, const std::array<int16_t, 5>& numeri)
{
    // Element 0 stays unused, since columns are indexed from 1 to 5.
    std::array<int16_t, 6> c{}, posti{};
    int trovati = 0;
    for (size_t k = 1; k <= 5; ++k) {
        c[k] = numeri[k - 1];
        posti[k] = postoNelPronostico(s, c[k]);
        // Each box counts by itself, repeats included: with a forecast of 3, 8, 20 the column 8,
        // 8, 41, 0, 20 gets places 2, 2, 0, 0, 3, so three are found and two are reported as
        // outside.
        trovati += posti[k] != 0;
    }
    const condizioni::Condizioni cond(s);
    const condizioni::Colonna col(c.data(), posti.data());

    ErroriSistema e;
    // Lines come out in the sequence of OrdineErrori, not by kind number. Kind 14 is not in that
    // list, so it is not judged here even when active.
    for (int tipo : OrdineErrori)
        if (cond.attiva(tipo)) aggiungiErrori(tipo, cond, col, e.condizioni);
    if (e.condizioni.isEmpty()) e.condizioni << QStringLiteral("Nessuna condizione errata.");
    e.pronostico = trovati == 5 ? QStringLiteral("Tutti i numeri sono in pronostico")
                                : conNumero("Numeri non in pronostico:", 5 - trovati);
    return e;
}

ErroriSistema ControllaColonnaVincente(Sistema& s, const std::array<int16_t, 5>& numeri, const TestiRitFrq& testi)
{
    for (size_t k = 1; k <= 5; ++k) s.ColonnaCorrente[k] = numeri[k - 1];
    if (s.CondizioneAttiva[15]) RicalcolaRitFrq(s, testi);
    return ErroriColonna(s, numeri);
}
