// Guarantee reductions: the greedy first-fit reduction of the conditioned columns
// with its pass plans, and the completion of a reduced set to a full guarantee.
//
// Both keep exactly the columns a plain first-fit would keep (compare the candidate
// with every kept column of its window, keep it when none shares g numbers with it),
// but they answer "is it covered?" through the subset index of riduzione_indice.h:
// C(5,g) table look-ups per candidate instead of one comparison per kept column.

#include "engine/riduzione.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/riduzione_finestre.h"
#include "engine/riduzione_indice.h"

namespace riduzione {

void IndiceSottoinsiemi::prepara(int g)
{
    g_ = g;
    nsott_ = 0;
    for (unsigned m = 0; m < 32; ++m) {
        if (std::popcount(m) != g) continue;
        int i = 0;
        for (uint8_t pos = 0; pos < 5; ++pos)
            if (m & (1u << pos)) pos_[static_cast<size_t>(nsott_)][static_cast<size_t>(i++)] = pos;
        ++nsott_;
    }
    for (int i = 0; i < 5; ++i)
        for (int n = 0; n <= comb::MaxNumero; ++n)
            bin_[static_cast<size_t>(i)][static_cast<size_t>(n)] =
                n >= 1 ? static_cast<int32_t>(comb::binomiale(n - 1, i + 1)) : 0;
    t_.assign(static_cast<size_t>(comb::binomiale(comb::MaxNumero, g)), 0);
}

}  // namespace riduzione

using riduzione::Copertura;
using riduzione::InizioFinestra;
using riduzione::RegolaFinestra;

namespace {

// Progress steps: the forward and backward passes report after every 501
// candidates (the counter exceeds 500), the second pass and the completion after
// every 500, the compression pass after every 301.
constexpr int32_t SogliaPassata = 500;
constexpr int32_t SogliaCompressione = 300;

struct Piano {
    bool indietro;          // first pass from the last conditioned column down to 2
    RegolaFinestra regola;  // window of the first pass
    bool seconda;           // second pass at g + 1 against all kept columns
    bool compressione;      // closing compression pass at g
};

Piano scegliPiano(int metodo, bool garanzia100)
{
    if (metodo == 1)
        return garanzia100 ? Piano{true, RegolaFinestra::Tutte, true, false}
                           : Piano{false, RegolaFinestra::A, false, true};
    if (metodo == 3) return Piano{true, RegolaFinestra::C, false, !garanzia100};
    return garanzia100 ? Piano{false, RegolaFinestra::Tutte, false, false}
                       : Piano{false, RegolaFinestra::B, false, true};
}

// First column among 1..n whose numbers are outside 1..55 or repeated; 0 when none.
int32_t primaColonnaNonValida(const InsiemeColonne& insieme, int32_t n)
{
    for (int32_t c = 1; c <= n; ++c)
        if (riduzione::mascheraValida(insieme.colonna(c)) == 0) return c;
    return 0;
}

// Points below -1 behave as -1 and above 6 as 6 (every column covers / none does),
// so that g + 1 of the second pass cannot overflow.
int limitaPunti(int g) { return std::clamp(g, -1, 6); }

}  // namespace

Risultato RiduciSistema(Sistema& s, int g, int metodo, Progresso& p)
{
    InsiemeColonne& rid = s.ColonneRidotte;
    const InsiemeColonne& cond = s.ColonneCondizionate;
    const int32_t n = s.NumCondizionate;
    auto fallisci = [&rid](std::string descrizione) {
        rid.svuota();
        return Risultato::fallito(std::move(descrizione));
    };

    if (n < 1) return fallisci("Nessuna colonna condizionata in memoria.");
    if (cond.colonne() < n) return fallisci("Indice non compreso nell'intervallo.");
    const Piano piano = scegliPiano(metodo, s.Garanzia100);
    const int32_t w = s.FinestraCompressione;
    if ((piano.regola == RegolaFinestra::A || piano.regola == RegolaFinestra::C) && w < 1)
        return fallisci("Divisione per zero.");
    if (const int32_t c = primaColonnaNonValida(cond, n); c != 0) {
        // The file reader and the development never produce such a column.
        assert(c == 0 && "conditioned column with numbers outside 1..55 or repeated");
        return fallisci("Numeri non validi nella colonna condizionata " + std::to_string(c) + ".");
    }
    g = limitaPunti(g);

    try {
        int a[5];
        int32_t j = 0;
        int32_t contatore = 0;
        int64_t barra = 0;
        auto ferma = [&] {
            rid.svuota();
            s.Interrompi = true;
            return Risultato::interrotto();
        };
        auto tieni = [&](const int16_t* col, Copertura& cop) {
            rid.aggiungi(col + 1, 5);
            ++j;
            cop.inserisci(a, j);
        };

        // Start: kept column 1 is conditioned column 1.
        rid.svuota();
        {
            Copertura cop(g);
            riduzione::numeriCrescenti(cond.colonna(1), a);
            tieni(cond.colonna(1), cop);

            // First pass.
            if (!piano.indietro) {
                for (int32_t c = 2; c <= n; ++c) {
                    if (++contatore > SogliaPassata) {
                        contatore = 0;
                        barra = c;
                        if (!p.avanza(barra, c, j)) return ferma();
                    }
                    const int16_t* col = cond.colonna(c);
                    riduzione::numeriCrescenti(col, a);
                    if (!cop.coperta(a, InizioFinestra(piano.regola, j, w), j)) tieni(col, cop);
                }
            } else {
                for (int32_t c = n; c >= 2; --c) {
                    if (++contatore > SogliaPassata) {
                        contatore = 0;
                        barra = n - c;
                        if (!p.avanza(barra, n - c, j)) return ferma();
                    }
                    const int16_t* col = cond.colonna(c);
                    riduzione::numeriCrescenti(col, a);
                    if (!cop.coperta(a, InizioFinestra(piano.regola, j, w), j)) tieni(col, cop);
                }
            }
        }

        // Second pass at g + 1 over columns 2..n, against every kept column; the
        // counter goes on from the backward pass. It reports at >= 500 so that a
        // counter left at exactly 500 still reaches the next report.
        if (piano.seconda) {
            Copertura cop(g + 1);
            for (int32_t k = 1; k <= j; ++k) {
                riduzione::numeriCrescenti(rid.colonna(k), a);
                cop.inserisci(a, k);
            }
            for (int32_t c = 2; c <= n; ++c) {
                if (++contatore >= SogliaPassata) {
                    contatore = 0;
                    barra += SogliaPassata;
                    if (!p.avanza(barra, c, j)) return ferma();
                }
                const int16_t* col = cond.colonna(c);
                riduzione::numeriCrescenti(col, a);
                if (!cop.coperta(a, 1, j)) tieni(col, cop);
            }
        }

        // Compression pass: a second first-fit at g over the kept columns, in their
        // order, into a fresh set; the bar starts again from 0 over the old count.
        if (piano.compressione) {
            const std::vector<int16_t> copia = std::move(rid.dati());
            const int32_t vecchioJ = j;
            rid.svuota();
            j = 0;
            contatore = 0;
            barra = 0;
            p.valore(0);
            p.massimo(vecchioJ);
            Copertura cop(g);
            const int16_t* prima = copia.data() + InsiemeColonne::Passo;
            riduzione::numeriCrescenti(prima, a);
            tieni(prima, cop);
            for (int32_t c = 2; c <= vecchioJ; ++c) {
                if (++contatore > SogliaCompressione) {
                    contatore = 0;
                    barra = c;
                    if (!p.avanza(barra, c, j)) return ferma();
                }
                const int16_t* col = copia.data() + static_cast<size_t>(c) * InsiemeColonne::Passo;
                riduzione::numeriCrescenti(col, a);
                if (!cop.coperta(a, 1, j)) tieni(col, cop);
            }
        }
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        rid.svuota();
        return Risultato::memoriaEsaurita();
    }
}

Risultato GarantisciPunti(Sistema& s, int g, Progresso& p)
{
    s.Interrompi = false;
    InsiemeColonne& rid = s.ColonneRidotte;
    const InsiemeColonne& cond = s.ColonneCondizionate;
    const int32_t n = std::max<int32_t>(0, s.NumCondizionate);
    if (cond.colonne() < n) return Risultato::fallito("Indice non compreso nell'intervallo.");
    if (const int32_t c = primaColonnaNonValida(cond, n); c != 0) {
        assert(c == 0 && "conditioned column with numbers outside 1..55 or repeated");
        return Risultato::fallito("Numeri non validi nella colonna condizionata " + std::to_string(c) + ".");
    }
    if (const int32_t c = primaColonnaNonValida(rid, rid.colonne()); c != 0) {
        assert(c == 0 && "reduced column with numbers outside 1..55 or repeated");
        return Risultato::fallito("Numeri non validi nella colonna ridotta " + std::to_string(c) + ".");
    }

    try {
        int a[5];
        Copertura cop(limitaPunti(g));
        int32_t m = rid.colonne();
        for (int32_t k = 1; k <= m; ++k) {
            riduzione::numeriCrescenti(rid.colonna(k), a);
            cop.inserisci(a, k);
        }
        int32_t contatore = 0;
        int64_t barra = 0;
        for (int32_t i = 1; i <= n; ++i) {
            if (++contatore >= SogliaPassata) {
                contatore = 0;
                barra += SogliaPassata;
                if (!p.avanza(barra, i, m)) {
                    // Column i stays unexamined; what was appended stays.
                    s.Interrompi = true;
                    return Risultato::interrotto();
                }
            }
            const int16_t* col = cond.colonna(i);
            riduzione::numeriCrescenti(col, a);
            if (!cop.coperta(a, 1, m)) {
                rid.aggiungi(col + 1, 5);
                ++m;
                cop.inserisci(a, m);
            }
        }
        s.TipoRiduzione = "N-" + std::to_string(5 - g) + " (" + std::to_string(g) + " punti), al 100%";
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        return Risultato::memoriaEsaurita();
    }
}
