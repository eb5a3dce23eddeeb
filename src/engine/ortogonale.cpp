#include "engine/ortogonale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/chiavi.h"
#include "engine/combinatoria.h"
#include "engine/sottoinsiemi.h"

namespace {

// Slots of the subset-key set at the start of every accurate run: no growth for
// subsets of up to three numbers.
constexpr int32_t SlotIniziali = 262144;

// Mask of conditioned column c when it holds five distinct numbers 1..55 (in any
// order), else nothing.
std::optional<uint64_t> mascheraValida(const InsiemeColonne& insieme, int32_t c)
{
    uint64_t m = 0;
    for (int i = 1; i <= 5; ++i) {
        const int n = insieme(i, c);
        const uint64_t bit = uint64_t{1} << (n & 63);
        // A repeated number finds its bit set already.
        if (n < 1 || n > comb::MaxNumero || (m & bit)) return std::nullopt;
        m |= bit;
    }
    return m;
}

// Why the conditioned columns cannot be reduced, or nothing when they can.
std::optional<std::string> verificaCondizionate(const Sistema& s)
{
    if (s.NumCondizionate > s.ColonneCondizionate.colonne())
        return "Il numero delle colonne condizionate supera le colonne in memoria.";
    for (int32_t c = 1; c <= s.NumCondizionate; ++c)
        if (!mascheraValida(s.ColonneCondizionate, c))
            return "La colonna condizionata " + std::to_string(c) + " non è valida.";
    return std::nullopt;
}

Risultato fallimento(Sistema& s, Risultato r)
{
    s.ColonneRidotte.svuota();
    return r;
}

Risultato interruzione(Sistema& s)
{
    s.Interrompi = true;
    return Risultato::interrotto();
}

}  // namespace

void OrdinaColonna(int16_t* numeri)
{
    for (int i = 1; i <= 4; ++i)
        for (int j = i + 1; j <= 5; ++j)
            if (numeri[j] < numeri[i]) std::swap(numeri[i], numeri[j]);
}

int32_t StimaOrtogonaleAccurata(int32_t e, int h)
{
    double f = 0.5;
    switch (h) {
    case 1: f = 0.0026; break;
    case 2: f = 0.0052; break;
    case 3: f = 0.012; break;
    case 4: f = 0.045; break;
    default: break;
    }
    const double r = h < 5 ? f / (5 - h) : 0.0;
    double c = std::sqrt(10000.0 / std::max(e, 1));
    c = std::clamp(c, 0.4, 1.6);
    double stima = std::nearbyint(static_cast<double>(e) * (r * c));
    stima = std::clamp(stima, 1.0, static_cast<double>(std::max(e, 1)));
    return static_cast<int32_t>(stima);
}

Risultato RiduzioneOrtogonaleAccurata(Sistema& s, int x, Progresso& p)
{
    p.massimo(100);
    const int32_t e = s.NumCondizionate;
    if (e < 1) return Risultato::completato();
    const int h = std::clamp(5 - x, 1, 5);
    // Five-number subsets have keys beyond the hash's range and no estimate: the
    // dialog never asks for them.
    if (h == 5) return fallimento(s, Risultato::fallito("Garanzia non valida per la riduzione ortogonale."));
    if (auto errore = verificaCondizionate(s)) return fallimento(s, Risultato::fallito(*errore));

    try {
        PreparaTabellaChiavi(s, SlotIniziali);
        s.ColonneRidotte.svuota();

        // Sorted copy: keys and ranks are computed from it; the reduced columns keep
        // the conditioned order of their numbers.
        InsiemeColonne ordinate;
        ordinate.ridimensiona(e);
        for (int32_t i = 1; i <= e; ++i) {
            int16_t* d = ordinate.colonna(i);
            std::copy_n(s.ColonneCondizionate.colonna(i), 6, d);
            d[0] = 0;
            OrdinaColonna(d);
            if (i % 1000 == 0 && !p.avanza(0, i, 0)) return interruzione(s);
        }

        const double stima = StimaOrtogonaleAccurata(e, h);
        int barra = 0;

        // Lazy greedy: the count of new subsets of a column only falls as the set
        // grows, so a stored count bounds the true one. The best stored candidate
        // (highest count, lowest index on a tie) is re-counted; it is the best column
        // exactly when its fresh count and index still beat the next best stored
        // candidate, which gives the plain greedy's choice, ties included. Candidates
        // are kept as one bit map of column indices per stored count: the best stored
        // count never rises, so its columns are met in increasing index order by one
        // pass, and a re-counted column only moves to a lower count.
        sottoinsiemi::Mappa tenuti(h);
        InserimentoChiavi chiavi(s);
        const int iniziali = sottoinsiemi::Liste.quante[h];
        const size_t parole = static_cast<size_t>(e) / 64 + 1;
        std::vector<std::vector<uint64_t>> livelli(static_cast<size_t>(iniziali) + 1);
        std::vector<int32_t> quanti(static_cast<size_t>(iniziali) + 1, 0);
        for (auto& l : livelli) l.assign(parole, 0);
        for (int32_t c = 1; c <= e; ++c) livelli[static_cast<size_t>(iniziali)][static_cast<size_t>(c) >> 6] |= uint64_t{1} << (c & 63);
        quanti[static_cast<size_t>(iniziali)] = e;
        // The lowest column at or after `da` with stored count `l` (e + 1 when none).
        auto prossima = [&](int l, int32_t da) {
            const auto& b = livelli[static_cast<size_t>(l)];
            size_t w = static_cast<size_t>(da) >> 6;
            if (w >= parole) return e + 1;
            uint64_t bit = b[w] & (~uint64_t{0} << (da & 63));
            while (bit == 0) {
                if (++w == parole) return e + 1;
                bit = b[w];
            }
            return static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bit)));
        };
        auto togli = [&](int l, int32_t c) {
            livelli[static_cast<size_t>(l)][static_cast<size_t>(c) >> 6] &= ~(uint64_t{1} << (c & 63));
            --quanti[static_cast<size_t>(l)];
        };
        auto metti = [&](int l, int32_t c) {
            livelli[static_cast<size_t>(l)][static_cast<size_t>(c) >> 6] |= uint64_t{1} << (c & 63);
            ++quanti[static_cast<size_t>(l)];
        };

        int32_t m = 0;
        int64_t ricontati = 0;
        int a[5];
        int livello = iniziali;
        int32_t cursore = 1;
        while (true) {
            while (livello > 0 && quanti[static_cast<size_t>(livello)] == 0) {
                --livello;
                cursore = 1;
            }
            if (livello == 0) break;
            const int32_t c = prossima(livello, cursore);
            togli(livello, c);
            cursore = c + 1;
            const int16_t* col = ordinate.colonna(c);
            for (int i = 0; i < 5; ++i) a[i] = col[i + 1];
            const int nuovi = tenuti.nuovi(a);
            // Does (nuovi, c) beat the best remaining candidate?
            bool prima = nuovi == livello;
            if (!prima && nuovi > 0 && quanti[static_cast<size_t>(livello)] == 0) {
                int sotto = livello - 1;
                while (sotto > 0 && quanti[static_cast<size_t>(sotto)] == 0) --sotto;
                prima = nuovi > sotto || (nuovi == sotto && c < prossima(sotto, 1));
            }
            if (nuovi > 0 && prima) {
                ++m;
                s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(c) + 1, 5);
                const auto& liste = sottoinsiemi::Liste.pos[h];
                for (int l = 0; l < iniziali; ++l) {
                    const int32_t r = tenuti.rango(a, l);
                    int64_t chiave = 0, peso = 1;
                    for (int i = 0; i < h; ++i, peso *= 128) chiave += a[liste[static_cast<size_t>(l)][static_cast<size_t>(i)]] * peso;
                    chiavi.inserisci(chiave, !tenuti.contiene(r));
                    tenuti.aggiungi(r);
                }
                const int v = static_cast<int>(std::min(100.0, std::nearbyint(m / stima * 99.0)));
                barra = std::max(barra, v);
                if (!p.avanza(barra, c, m)) return interruzione(s);
            } else if (nuovi > 0) {
                metti(nuovi, c);
            }
            if (++ricontati % 1000 == 0 && !p.avanza(barra, c, m)) return interruzione(s);
        }

        // The bar ends at its maximum; the job is over, so a stop asked now changes nothing.
        p.avanza(100, e, m);
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        return fallimento(s, Risultato::memoriaEsaurita());
    } catch (const std::exception& ex) {
        return fallimento(s, Risultato::fallito(ex.what()));
    }
}

Risultato CompletaOrtogonale(Sistema& s, int g, Progresso& p)
{
    if (g < 1 || g > 4) return fallimento(s, Risultato::fallito("Garanzia non valida per la riduzione ortogonale."));
    if (auto errore = verificaCondizionate(s)) return fallimento(s, Risultato::fallito(*errore));
    try {
        // Every g-subset held by a reduced column, so that a subset test is one look-up
        // instead of a scan of the reduced columns.
        sottoinsiemi::Mappa tenuti(g);
        const int32_t iniziali = s.ColonneRidotte.colonne();
        for (int32_t k = 1; k <= iniziali; ++k) tenuti.aggiungiMaschera(comb::maschera(s.ColonneRidotte.colonna(k)));

        p.massimo(s.NumCondizionate);
        int32_t j = iniziali;
        int contatore = 0;
        int a[5];
        for (int32_t c = 1; c <= s.NumCondizionate; ++c) {
            if (++contatore == 100) {
                contatore = 0;
                if (!p.avanza(c, c, j)) return interruzione(s);
            }
            sottoinsiemi::numeri(*mascheraValida(s.ColonneCondizionate, c), a);
            if (tenuti.nuovi(a) > 0) {
                s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(c) + 1, 5);
                tenuti.aggiungiColonna(a);
                ++j;
            }
        }
        return Risultato::completato();
    } catch (const std::bad_alloc&) {
        return fallimento(s, Risultato::memoriaEsaurita());
    } catch (const std::exception& ex) {
        return fallimento(s, Risultato::fallito(ex.what()));
    }
}
