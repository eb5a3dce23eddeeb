#include "engine/accorpa.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/combinatoria.h"
#include "engine/sottoinsiemi.h"

namespace {

// Report interval of the merge step, in rows.
constexpr int32_t PassoAvanzamento = 5000;

// The numbers a[0..4] of row r when it is a strictly ascending column of numbers
// 1..55.
bool rigaAscendente(const InsiemeColonne& insieme, int32_t r, int* a)
{
    int prec = 0;
    for (int i = 0; i < 5; ++i) {
        const int v = insieme(i + 1, r);
        if (v <= prec || v > comb::MaxNumero) return false;
        a[i] = v;
        prec = v;
    }
    return true;
}

inline int32_t rango5(const int* a)
{
    int32_t r = 0;
    for (int i = 0; i < 5; ++i) r += sottoinsiemi::Pesi.p[i + 1][a[i]];
    return r;
}

// "##,##0": thousands separated by dots.
std::string conteggio(int64_t n)
{
    const std::string cifre = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (size_t i = 0; i < cifre.size(); ++i) {
        if (i > 0 && (cifre.size() - i) % 3 == 0) out += '.';
        out += cifre[i];
    }
    return out;
}

// "##0.00": no thousands separator, decimal comma, half away from zero.
std::string dueDecimali(double v)
{
    const long long centesimi = std::llround(v * 100.0);
    const long long cc = centesimi % 100;
    return std::to_string(centesimi / 100) + "," + (cc < 10 ? "0" : "") + std::to_string(cc);
}

}  // namespace

Risultato AccorpaSistema(Sistema& s, Progresso& p)
{
    s.ColonneAccorpate.svuota();
    const int32_t n = s.NumCondizionate;
    if (n <= 0) return Risultato::completato();
    if (n > s.ColonneCondizionate.colonne())
        return Risultato::fallito("Il numero delle colonne condizionate supera le colonne in memoria.");
    try {
        // The forecast: the number next above each forecast number (0 for the largest
        // and for numbers outside the forecast). A number outside 1..55 (only a
        // hand-edited file holds one) is no successor: it has no rank.
        std::array<int16_t, 56> successivo{};
        const int np = std::max(0, s.NumeriPronostico.ub());
        auto numeroValido = [](int v) { return v >= 1 && v <= comb::MaxNumero; };
        for (int i = 1; i < np; ++i) {
            const int v = s.NumeriPronostico(i), dopo = s.NumeriPronostico(i + 1);
            if (numeroValido(v) && numeroValido(dopo)) successivo[static_cast<size_t>(v)] = static_cast<int16_t>(dopo);
        }
        auto haSuccessivo = [&](int v) { return successivo[static_cast<size_t>(v)] > v; };

        // From a column to its rows: the rank of an ascending column indexes the first
        // row holding it, and each row links to the next row with the same column, so
        // "the first row after r holding this column" is a short walk, not a scan.
        // Ranks of the 5-subsets of 1..M are below C(M,5): M, the largest number of
        // the rows and of the forecast, bounds the table.
        int a[5];
        int massimo = 5;
        for (int i = 1; i <= np; ++i) massimo = std::max<int>(massimo, std::min<int>(s.NumeriPronostico(i), comb::MaxNumero));
        for (int32_t r = 1; r <= n; ++r)
            if (rigaAscendente(s.ColonneCondizionate, r, a)) massimo = std::max(massimo, a[4]);
        std::vector<int32_t> primaRiga(static_cast<size_t>(comb::binomiale(massimo, 5)), 0);
        std::vector<int32_t> rigaSeguente(static_cast<size_t>(n) + 1, 0);
        for (int32_t r = n; r >= 1; --r)
            if (rigaAscendente(s.ColonneCondizionate, r, a)) {
                const size_t rk = static_cast<size_t>(rango5(a));
                rigaSeguente[static_cast<size_t>(r)] = primaRiga[rk];
                primaRiga[rk] = r;
            }
        std::vector<uint8_t> assorbita(static_cast<size_t>(n) + 1, 0);

        s.ColonneAccorpate.riservaColonne(n);
        int16_t riga[7];
        for (int32_t i = 1; i <= n; ++i) {
            if (i % PassoAvanzamento == 0 && !p.avanza(i, i, s.ColonneAccorpate.colonne())) {
                s.ColonneAccorpate.svuota();
                s.Interrompi = true;
                return Risultato::interrotto();
            }
            if (assorbita[static_cast<size_t>(i)]) continue;
            const int16_t* col = s.ColonneCondizionate.colonna(i);
            if (!rigaAscendente(s.ColonneCondizionate, i, a) || !haSuccessivo(a[4])) {
                s.ColonneAccorpate.aggiungi(col + 1, 5);
                continue;
            }
            const int x = successivo[static_cast<size_t>(a[4])];
            // The other five 5-subsets of {a1..a5, x} in lexicographic order: leave out
            // a5, then a4, ..., then a1.
            int32_t trovate[5];
            int32_t dopo = i;
            bool tutte = true;
            for (int escluso = 4; escluso >= 0 && tutte; --escluso) {
                int b[5], nb = 0;
                for (int j = 0; j < 5; ++j)
                    if (j != escluso) b[nb++] = a[j];
                b[4] = x;
                int32_t r = primaRiga[static_cast<size_t>(rango5(b))];
                while (r != 0 && (r <= dopo || assorbita[static_cast<size_t>(r)])) r = rigaSeguente[static_cast<size_t>(r)];
                if (r == 0) tutte = false;
                else trovate[4 - escluso] = dopo = r;
            }
            if (!tutte) {
                s.ColonneAccorpate.aggiungi(col + 1, 5);
                continue;
            }
            for (int j = 0; j < 5; ++j) riga[j] = static_cast<int16_t>(a[j]);
            riga[5] = static_cast<int16_t>(x);
            s.ColonneAccorpate.aggiungi(riga, 6);
            assorbita[static_cast<size_t>(i)] = 1;
            for (int32_t r : trovate) assorbita[static_cast<size_t>(r)] = 1;
        }
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        s.ColonneAccorpate.svuota();
        return Risultato::memoriaEsaurita();
    }
}

ControlloAccorpa VerificaAccorpa(Sistema& s, std::string_view pannello3)
{
    if (s.ColonneRidotte.colonne() > 0) return ControlloAccorpa::ColonneRidotte;
    if (pannello3.substr(0, 10) == "Accorpate:") return ControlloAccorpa::GiaAccorpato;
    if (s.NumCondizionate == CalcolaColonneIntegrali(s)) return ControlloAccorpa::UnaColonna;
    return ControlloAccorpa::Procedi;
}

EsitoAccorpa Accorpa(Sistema& s, Progresso& p)
{
    s.ColonneAccorpate.svuota();
    s.Interrompi = false;
    p.massimo(s.NumCondizionate);
    EsitoAccorpa e;
    e.risultato = AccorpaSistema(s, p);
    e.integrali = CalcolaColonneIntegrali(s);
    e.condizionate = s.NumCondizionate;
    e.accorpate = s.ColonneAccorpate.colonne();
    return e;
}

std::string TestoPannelloAccorpate(int64_t k) { return "Accorpate:  " + conteggio(k); }

TestiEsitoAccorpa TestiEsito(const EsitoAccorpa& e)
{
    TestiEsitoAccorpa t;
    t.lblIntegrali = conteggio(e.integrali);
    t.lblCondizionate = conteggio(e.condizionate);
    t.lblRidotte = conteggio(e.accorpate);
    if (e.condizionate != 0) t.lblPerCondizionate = "1: " + std::to_string(e.integrali / e.condizionate);
    if (e.accorpate != 0)
        t.lblPercRidotte = "1:" + dueDecimali(static_cast<double>(e.condizionate) / static_cast<double>(e.accorpate));
    return t;
}

void ConcludiAccorpa(Sistema& s)
{
    if (s.ColonneAccorpate.colonne() == s.NumCondizionate) s.ColonneAccorpate.svuota();
}

EsitoDisaccorpa Disaccorpa(Sistema& s)
{
    if (s.ColonneAccorpate.colonne() == 0) return EsitoDisaccorpa::NonAccorpato;
    s.ColonneAccorpate.svuota();
    return EsitoDisaccorpa::Disaccorpato;
}

InsiemeColonne ColonneDelleRighe(const InsiemeAccorpate& a)
{
    InsiemeColonne c;
    c.riservaColonne(static_cast<int32_t>(std::min<int64_t>(ColonneDelleAccorpate(a), INT32_MAX - 1)));
    for (int32_t r = 1; r <= a.colonne(); ++r) {
        int16_t numeri[7];
        int k = 0;
        for (int p = 1; p <= 7; ++p)
            if (a(p, r) != 0) numeri[k++] = a(p, r);
        if (k < 5) continue;
        // The 5-subsets of positions 0..k-1 in lexicographic order of positions.
        int idx[5] = {0, 1, 2, 3, 4};
        for (;;) {
            const int16_t col[5] = {numeri[idx[0]], numeri[idx[1]], numeri[idx[2]], numeri[idx[3]], numeri[idx[4]]};
            c.aggiungi(col, 5);
            int i = 4;
            while (i >= 0 && idx[i] == k - 5 + i) --i;
            if (i < 0) break;
            ++idx[i];
            for (int j = i + 1; j < 5; ++j) idx[j] = idx[j - 1] + 1;
        }
    }
    return c;
}

namespace {

// A column's sortable key: its five numbers as they stand, 12 bits each.
uint64_t chiave(const InsiemeColonne& c, int32_t i)
{
    uint64_t v = 0;
    for (int p = 1; p <= 5; ++p) v = (v << 12) | static_cast<uint16_t>(c(p, i) & 0xFFF);
    return v;
}

}  // namespace

bool CondizionateDalleRighe(InsiemeColonne& condizionate, int32_t& n, const InsiemeAccorpate& a)
{
    const InsiemeColonne righe = ColonneDelleRighe(a);
    const int32_t m = std::max(0, righe.colonne());
    const int32_t valide = std::clamp(n, 0, std::max(0, condizionate.colonne()));

    // The columns of the rows, sorted, each taken by at most one conditioned column.
    std::vector<uint64_t> chiavi(static_cast<size_t>(m));
    for (int32_t i = 1; i <= m; ++i) chiavi[static_cast<size_t>(i - 1)] = chiave(righe, i);
    std::vector<uint64_t> ordinate = chiavi;
    std::sort(ordinate.begin(), ordinate.end());
    std::vector<uint8_t> presa(ordinate.size(), 0);
    auto prendi = [&](uint64_t k) {
        for (auto it = std::lower_bound(ordinate.begin(), ordinate.end(), k); it != ordinate.end() && *it == k; ++it) {
            const size_t j = static_cast<size_t>(it - ordinate.begin());
            if (!presa[j]) {
                presa[j] = 1;
                return true;
            }
        }
        return false;
    };
    // The conditioned columns that a row stands for keep their order.
    std::vector<int32_t> tenute;
    tenute.reserve(static_cast<size_t>(std::min(valide, m)));
    for (int32_t i = 1; i <= valide; ++i)
        if (prendi(chiave(condizionate, i))) tenute.push_back(i);
    if (valide == n && static_cast<int32_t>(tenute.size()) == n && n == m) return false;

    // Then the columns of the rows that no conditioned column matched, in row order.
    InsiemeColonne nuove;
    nuove.riservaColonne(m);
    for (int32_t i : tenute) nuove.aggiungi(condizionate.colonna(i) + 1, 5);
    for (int32_t i = 1; i <= m; ++i)
        if (prendi(chiavi[static_cast<size_t>(i - 1)])) nuove.aggiungi(righe.colonna(i) + 1, 5);
    condizionate = std::move(nuove);
    n = m;
    return true;
}

bool AllineaCondizionateAlleRighe(InsiemeColonne& condizionate, int32_t& n, const InsiemeAccorpate& a)
{
    if (a.colonne() <= 0) return false;
    return CondizionateDalleRighe(condizionate, n, a);
}

bool AllineaCondizionateAlleRighe(Sistema& s)
{
    return AllineaCondizionateAlleRighe(s.ColonneCondizionate, s.NumCondizionate, s.ColonneAccorpate);
}

void AggiungiCondizionata(Sistema& s, const std::array<int16_t, 5>& colonna)
{
    const int32_t n = std::max(0, s.NumCondizionate) + 1;
    s.ColonneCondizionate.ridimensiona(n);
    std::copy(colonna.begin(), colonna.end(), s.ColonneCondizionate.colonna(n) + 1);
    s.NumCondizionate = n;
    if (s.ColonneAccorpate.colonne() > 0) s.ColonneAccorpate.aggiungi(colonna.data(), 5);
}
