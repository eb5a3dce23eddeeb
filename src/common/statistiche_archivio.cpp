/*
 * Turns the archive's draws into delays and frequencies of the numbers 1..55 and ranks the numbers
 * by them. The readers query the colonne table and hand back draws oldest first, an order the
 * calculations rely on because they take the last element as the newest draw. ErroreArchivio is
 * caught in the readers and becomes nullopt; the Elabora functions turn that into the message box.
 * The calculations share ClassificaNumeri and ConteggiNumeri, so each successful run replaces the
 * previous ranking, while delays and frequencies keep separate columns of RitardiFrequenze.
 */
#include "common/statistiche_archivio.h"

#include <algorithm>

#include "common/archivio.h"
#include "common/ui.h"
#include "engine/sistema.h"

namespace statistiche {

namespace {

// Bit mask of a draw's numbers (bit n = number n); values outside 1..55 are skipped.
uint64_t maschera(const Numeri& d)
{
    // Bit 0 stays unused. The range test also keeps the shift within the 64-bit width.
    uint64_t m = 0;
    for (int16_t v : d)
        if (v >= 1 && v <= 55) m |= uint64_t{1} << v;
    return m;
}

// Keeps the row order of the query, so the ORDER BY of the caller decides it. A NULL column reads
// as 0, which no calculation counts.
std::vector<Numeri> leggi(QSqlQuery& q)
{
    std::vector<Numeri> v;
    while (q.next()) {
        Numeri d{};
        // By place in "num1, num2, num3, num4, num5": reading by name costs twice the
        // whole read on a large archive.
        for (int i = 0; i < 5; ++i) d[static_cast<size_t>(i)] = static_cast<int16_t>(q.value(i).toInt());
        v.push_back(d);
    }
    return v;
}

// The comma after the last number stays: 7 then 12 gives " 7, 12,".
void elenca(QString& elenco, int n)
{
    elenco += u' ';
    elenco += QString::number(n);
    elenco += u',';
}

}  // namespace

void MostraErroreArchivio()
{
    ui::msgBox(MessaggioErroreArchivio, ui::Pulsanti::Ok, ui::Icona::Critica, TitoloErroreArchivio);
}

std::optional<int32_t> NumeroEstrazioni()
{
    try {
        return numeroEstrazioni();
    } catch (const ErroreArchivio&) {
        return std::nullopt;
    }
}

std::optional<std::vector<Numeri>> TutteLeEstrazioni()
{
    try {
        QSqlQuery q = esegui("SELECT num1, num2, num3, num4, num5 FROM colonne ORDER BY id");
        return leggi(q);
    } catch (const ErroreArchivio&) {
        return std::nullopt;
    }
}

std::optional<std::vector<Numeri>> UltimeEstrazioni(int32_t n)
{
    // Answers without touching the archive, so an unreadable one goes unnoticed here.
    if (n <= 0) return std::vector<Numeri>{};
    try {
        // Descending order makes LIMIT keep the newest rows; the reversal then restores oldest
        // first. With ids 1..10 and n = 3 the rows arrive as 10, 9, 8 and leave as 8, 9, 10.
        QSqlQuery q = esegui("SELECT num1, num2, num3, num4, num5 FROM colonne ORDER BY id DESC LIMIT ?", {n});
        std::vector<Numeri> v = leggi(q);
        std::reverse(v.begin(), v.end());
        return v;
    } catch (const ErroreArchivio&) {
        return std::nullopt;
    }
}

std::optional<Risultato> CalcolaRitardi(Sistema& s, const std::vector<Numeri>& estrazioni, int32_t n, Ambito a)
{
    const int64_t rc = static_cast<int64_t>(estrazioni.size());
    // Leaves before the arrays are resized; the failures further down come after that.
    if (rc == 0) return std::nullopt;  // no last draw to start from
    s.ConteggiNumeri.ridimensiona(55);
    s.ClassificaNumeri.ridimensiona(55, 2);
    // The reference draw: the newest, or the n-th from the first.
    int64_t riferimento = rc - 1;
    if (a == Ambito::Prime) {
        if (n < 1 || n > rc) return std::nullopt;
        riferimento = n - 1;
    }
    // One mask per draw, built once, lets the 55 scans below test a single bit instead of
    // comparing five values.
    std::vector<uint64_t> maschere(static_cast<size_t>(rc));
    for (int64_t i = 0; i < rc; ++i) maschere[static_cast<size_t>(i)] = maschera(estrazioni[static_cast<size_t>(i)]);

    Risultato r;
    for (int num = 1; num <= 55; ++num) {
        const uint64_t bit = uint64_t{1} << num;
        int64_t ritardo = 0;
        // With 10 draws, Ultime and a latest appearance at index 7, indexes 9 and 8 miss and the
        // delay is 2. A number in the reference draw gets 0, one not found within n draws gets n.
        for (int64_t j = 0; j < n; ++j) {
            const int64_t i = riferimento - j;
            if (i < 0) return std::nullopt;  // reading before the first draw
            if (maschere[static_cast<size_t>(i)] & bit) break;
            ++ritardo;
        }
        const auto v = static_cast<int16_t>(std::min<int64_t>(ritardo, INT16_MAX));
        s.ConteggiNumeri(num) = v;
        r.valore[static_cast<size_t>(num)] = v;
    }
    int16_t massimo = 0;
    for (int num = 1; num <= 55; ++num) massimo = std::max(massimo, r.valore[static_cast<size_t>(num)]);
    // Each number matches exactly one d, so rango ends at 55. RitardiFrequenze is written only
    // here, once every scan has succeeded.
    int rango = 0;
    for (int d = massimo; d >= 0; --d)
        for (int num = 1; num <= 55; ++num)
            if (r.valore[static_cast<size_t>(num)] == d) {
                ++rango;
                s.ClassificaNumeri(rango, 2) = static_cast<int16_t>(num);
                s.RitardiFrequenze(num, 1) = static_cast<int16_t>(d);
                elenca(r.elenco, num);
            }
    // ConteggiNumeri stops holding delays and becomes the ranking reversed: k = 1 takes rank 55,
    // the least delayed. The delays themselves remain in r.valore.
    for (int k = 1; k <= 55; ++k) s.ConteggiNumeri(k) = s.ClassificaNumeri(56 - k, 2);
    return r;
}

Risultato CalcolaPresenze(Sistema& s, const std::vector<Numeri>& estrazioni, int32_t n, Ambito a,
                          bool scriviRitardiFrequenze)
{
    s.ClassificaNumeri.ridimensiona(55, 2);
    s.ConteggiNumeri.ridimensiona(55);
    const int64_t rc = static_cast<int64_t>(estrazioni.size());
    // With 100 draws, n = 90 examines indexes 10..99 for Ultime and 0..89 for Prime; n = 120 is
    // cut to 100.
    const int64_t quante = std::clamp<int64_t>(n, 0, rc);
    const int64_t da = a == Ambito::Ultime ? rc - quante : 0;
    std::array<int32_t, 56> conta{};
    for (int64_t i = da; i < da + quante; ++i) {
        for (int16_t v : estrazioni[static_cast<size_t>(i)])
            if (v >= 1 && v <= 55) ++conta[static_cast<size_t>(v)];
    }
    Risultato r;
    int32_t massimo = 0;
    for (int num = 1; num <= 55; ++num) {
        const auto v = static_cast<int16_t>(std::min<int32_t>(conta[static_cast<size_t>(num)], INT16_MAX));
        r.valore[static_cast<size_t>(num)] = v;
        s.ConteggiNumeri(num) = v;
        massimo = std::max<int32_t>(massimo, v);
    }
    int rango = 0;
    // Starts at 0 so that numbers never drawn are ranked too; when no draw is examined the ranking
    // is simply 1..55.
    for (int c = 0; c <= massimo; ++c)
        for (int num = 1; num <= 55; ++num)
            if (r.valore[static_cast<size_t>(num)] == c) {
                ++rango;
                s.ClassificaNumeri(rango, 2) = static_cast<int16_t>(num);
                if (scriviRitardiFrequenze) s.RitardiFrequenze(num, 2) = static_cast<int16_t>(c);
                elenca(r.elenco, num);
            }
    // Reversed as in CalcolaRitardi, so ConteggiNumeri ends with the most frequent number first
    // and no longer holds counts.
    for (int k = 1; k <= 55; ++k) s.ConteggiNumeri(k) = s.ClassificaNumeri(56 - k, 2);
    return r;
}

std::optional<int32_t> ElaboraRitardiArchivio(Sistema& s)
{
    return ElaboraRitardiArchivio(s, TutteLeEstrazioni());
}

std::optional<int32_t> ElaboraRitardiArchivio(Sistema& s, const std::optional<std::vector<Numeri>>& v)
{
    if (v) {
        const auto rc = static_cast<int32_t>(v->size());
        // A scan as deep as the archive cannot run past the first draw, so only an empty archive
        // makes this fail.
        if (CalcolaRitardi(s, *v, rc, Ambito::Ultime)) return rc;
    }
    MostraErroreArchivio();
    return std::nullopt;
}

std::optional<int32_t> ElaboraPresenzeArchivio(Sistema& s)
{
    return ElaboraPresenzeArchivio(s, TutteLeEstrazioni());
}

std::optional<int32_t> ElaboraPresenzeArchivio(Sistema& s, const std::optional<std::vector<Numeri>>& v)
{
    if (!v) {
        MostraErroreArchivio();
        return std::nullopt;
    }
    const auto rc = static_cast<int32_t>(v->size());
    CalcolaPresenze(s, *v, rc, Ambito::Ultime, true);
    return rc;
}

bool FrequenzeUltime(Sistema& s, int32_t n, std::optional<int32_t>* righe)
{
    return FrequenzeUltime(s, TutteLeEstrazioni(), n, righe);
}

bool FrequenzeUltime(Sistema& s, const std::optional<std::vector<Numeri>>& v, int32_t n,
                     std::optional<int32_t>* righe)
{
    // The increments below start from what this resizing leaves in ConteggiNumeri, so it must come
    // before them. It also precedes the checks, so a false return still leaves both arrays
    // resized.
    s.ClassificaNumeri.ridimensiona(55, 2);
    s.ConteggiNumeri.ridimensiona(55);
    // Cleared first so that after a false return the caller can tell an unreadable archive
    // (nullopt) from an empty one or an n out of range (a count).
    if (righe) righe->reset();
    if (!v) return false;
    const auto rc = static_cast<int32_t>(v->size());
    if (righe) *righe = rc;
    if (rc == 0 || n < 0 || n > rc) return false;
    for (int32_t i = rc - n; i < rc; ++i)
        for (int16_t x : (*v)[static_cast<size_t>(i)])
            if (x >= 1 && x <= 55) ++s.ConteggiNumeri(x);
    int16_t massimo = 0;
    for (int num = 1; num <= 55; ++num) massimo = std::max(massimo, s.ConteggiNumeri(num));
    int rango = 0;
    // Unlike the other two calculations, no reversal follows: ConteggiNumeri keeps the count of
    // each number.
    for (int c = 0; c <= massimo; ++c)
        for (int num = 1; num <= 55; ++num)
            if (s.ConteggiNumeri(num) == c) {
                ++rango;
                s.ClassificaNumeri(rango, 2) = static_cast<int16_t>(num);
                s.RitardiFrequenze(num, 2) = static_cast<int16_t>(c);
            }
    return true;
}

}  // namespace statistiche
