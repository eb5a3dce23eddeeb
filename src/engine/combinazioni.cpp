#include "engine/combinazioni.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/combinatoria.h"
#include "engine/sottoinsiemi.h"

namespace {

int numeriPronostico(const Sistema& s) { return std::max(0, s.NumeriPronostico.ub()); }

bool pronosticoValido(const Sistema& s)
{
    const int n = numeriPronostico(s);
    if (n < 5 || n > comb::MaxNumero) return false;
    int prec = 0;
    for (int i = 1; i <= n; ++i) {
        const int v = s.NumeriPronostico(i);
        if (v <= prec || v > comb::MaxNumero) return false;
        prec = v;
    }
    return true;
}

// Finishes a packed column: repeated numbers are replaced in five passes with the
// forecast's first five numbers, then the column is sorted ascending. In the short
// last column an empty position first becomes the forecast's first number.
void finisciColonna(std::array<int16_t, 6>& col, const Sistema& s, bool corta)
{
    for (int k = 1; k <= 5; ++k)
        for (int q = 1; q <= 5; ++q)
            for (int r = 1; r <= 5; ++r) {
                if (corta && col[r] == 0) col[r] = s.NumeriPronostico(1);
                if (r != q && col[r] == col[q]) col[r] = s.NumeriPronostico(k);
            }
    std::array<int16_t, 6> lista{};
    int n = 0;
    for (int v = 1; v <= comb::MaxNumero && n < 5; ++v)
        for (int pos = 1; pos <= 5; ++pos)
            if (col[pos] == v && n < 6) lista[static_cast<size_t>(n++)] = static_cast<int16_t>(v);
    for (int pos = 1; pos <= 5; ++pos) col[pos] = lista[static_cast<size_t>(pos - 1)];
}

}  // namespace

Risultato GeneraCombinazioni(Sistema& s, int k, Progresso& p)
{
    if (k < 1 || k > 5) return Risultato::fallito("Dimensione delle combinazioni non valida.");
    // The binomial table stops at 64 numbers: a larger forecast (only a hand-edited
    // file holds one) would size the set at 0 columns and then be written past its end.
    if (numeriPronostico(s) > comb::MaxNumero) return Risultato::fallito("Il pronostico contiene più di 55 numeri.");
    try {
        const int n = numeriPronostico(s);
        s.NumCondizionate = 0;
        s.NumEsaminate = 0;
        const int64_t totale = comb::binomiale(n, k);
        s.ColonneCondizionate.azzeraColonne(static_cast<int32_t>(totale));
        p.massimo(totale);

        const int16_t* np = s.NumeriPronostico.dati().data();
        int16_t* out = s.ColonneCondizionate.colonna(1);
        int32_t scritte = 0;
        int idx[5];
        for (int a1 = 1; a1 <= n - k + 1; ++a1) {
            s.NumCondizionate = scritte;
            if (!p.avanza(scritte, scritte, scritte)) {
                s.ColonneCondizionate.ridimensiona(scritte);
                s.Interrompi = true;
                return Risultato::interrotto();
            }
            // Every combination whose first index is a1, the later indexes running as
            // nested loops (the last fastest).
            idx[0] = a1;
            for (int j = 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
            while (true) {
                for (int j = 0; j < k; ++j) out[1 + j] = np[idx[j]];
                out += InsiemeColonne::Passo;
                ++scritte;
                int j = k - 1;
                while (j >= 1 && idx[j] == n - k + 1 + j) --j;
                if (j < 1) break;
                ++idx[j];
                for (int i = j + 1; i < k; ++i) idx[i] = idx[i - 1] + 1;
            }
        }
        s.NumCondizionate = scritte;
        // The bar ends at its maximum; the job is over, so a stop asked now changes nothing.
        p.avanza(totale, scritte, scritte);
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        s.NumCondizionate = 0;
        s.ColonneCondizionate.svuota();
        return Risultato::memoriaEsaurita();
    }
}

Risultato SviluppaRidotto(Sistema& s, int t, Progresso& p)
{
    auto fallisci = [&](const char* testo) {
        s.ColonneRidotte.svuota();
        return Risultato::fallito(testo);
    };
    if (t < 1 || t > 4) return fallisci("Garanzia non valida per lo sviluppo ridotto.");
    if (!pronosticoValido(s)) return fallisci("Il pronostico non è valido per lo sviluppo ridotto.");
    const int32_t m = s.NumCondizionate;
    if (m < 0 || m > s.ColonneCondizionate.colonne())
        return fallisci("Il numero delle combinazioni supera le colonne in memoria.");
    for (int32_t c = 1; c <= m; ++c) {
        int prec = 0;
        for (int i = 1; i <= t; ++i) {
            const int v = s.ColonneCondizionate(i, c);
            if (v <= prec || v > comb::MaxNumero) return fallisci("Le combinazioni in memoria non sono valide.");
            prec = v;
        }
    }

    try {
        const int n = numeriPronostico(s);
        const int16_t massimo = s.NumeriPronostico(n);

        // Column 1: the first five numbers of the forecast.
        s.ColonneRidotte.svuota();
        s.ColonneRidotte.riservaColonne(m + 1);
        s.ColonneRidotte.aggiungi(&s.NumeriPronostico(1), 5);
        s.NumEsaminate = 1;
        p.massimo(m);

        // The t-subsets of the completed columns: "X lies inside one of the columns
        // 1..f" is one look-up.
        sottoinsiemi::Mappa completate(t);
        completate.aggiungiMaschera(comb::maschera(s.ColonneRidotte.colonna(1)));
        int32_t f = 1;

        std::array<int16_t, 6> aperta{};  // the open column f + 1, position 0 always 0
        int pp = 1;                       // its next free position
        int contatore = 0;
        int16_t x[5];   // the combination examined, x[0] = 0
        int numeri[5];

        while (s.NumEsaminate <= m) {
            if (++contatore == 100) {
                contatore = 0;
                if (!p.avanza(s.NumEsaminate, s.NumEsaminate, f)) {
                    s.Interrompi = true;
                    return Risultato::interrotto();
                }
            }
            const int16_t* cx = s.ColonneCondizionate.colonna(s.NumEsaminate);
            x[0] = 0;
            for (int i = 1; i <= t; ++i) {
                x[i] = cx[i];
                numeri[i - 1] = cx[i];
            }
            int32_t rango = 0;
            for (int i = 0; i < t; ++i) rango += sottoinsiemi::Pesi.p[i + 1][numeri[i]];
            if (!completate.contiene(rango)) {
                // Merge X into the open column.
                if (pp == 1) {
                    for (int i = 1; i <= t; ++i) aperta[static_cast<size_t>(i)] = x[i];
                    pp = t + 1;
                } else {
                    auto presente = [&](int16_t v, int fino) {
                        for (int i = 1; i <= fino; ++i)
                            if (aperta[static_cast<size_t>(i)] == v) return true;
                        return false;
                    };
                    // Entry number: X's last number, or its next-to-last when the last is there.
                    aperta[static_cast<size_t>(pp)] = presente(x[t], pp - 1) ? x[t - 1] : x[t];
                    while (true) {
                        int uguali = 0;  // a number twice in the column counts twice
                        for (int i = 1; i <= pp; ++i)
                            for (int j = 1; j <= t; ++j) uguali += aperta[static_cast<size_t>(i)] == x[j];
                        if (uguali >= t) break;
                        if (pp == 5) {
                            --s.NumEsaminate;  // X is examined again against the next column
                            break;
                        }
                        ++pp;
                        for (int j = 1; j <= t; ++j)
                            if (!presente(x[j], pp - 1)) aperta[static_cast<size_t>(pp)] = x[j];
                    }
                    ++pp;
                }
                // After the forecast's largest number the combinations that follow begin
                // with a larger number: prepare the open column for them.
                if (x[t] == massimo && pp <= 5) {
                    int16_t v = aperta[static_cast<size_t>(t - 1)];
                    for (int i = 1; i <= n; ++i)
                        if (s.NumeriPronostico(i) > v) {
                            v = s.NumeriPronostico(i);
                            break;
                        }
                    aperta[static_cast<size_t>(pp)] = v;
                    ++pp;
                }
                if (pp == 6) {
                    finisciColonna(aperta, s, false);
                    s.ColonneRidotte.aggiungi(aperta.data() + 1, 5);
                    completate.aggiungiMaschera(comb::maschera(aperta.data()));
                    ++f;
                    aperta.fill(0);
                    pp = 1;
                }
            }
            ++s.NumEsaminate;
        }
        if (aperta[1] > 0) {
            finisciColonna(aperta, s, true);
            s.ColonneRidotte.aggiungi(aperta.data() + 1, 5);
        }
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        s.ColonneRidotte.svuota();
        return Risultato::memoriaEsaurita();
    }
}
