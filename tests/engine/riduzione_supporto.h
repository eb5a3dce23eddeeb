// Test support for the guarantee reductions: column sets, a recording progress, a
// plain first-fit reference written straight from the reduction rules (presence
// table, one comparison per kept column of the window) and a brute-force checker.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/sistema.h"

namespace prova {

using Col = std::array<int16_t, 5>;

inline void carica(InsiemeColonne& ins, const std::vector<Col>& colonne)
{
    ins.svuota();
    for (const Col& c : colonne) ins.aggiungi(c.data(), 5);
}

inline void caricaCondizionate(Sistema& s, const std::vector<Col>& colonne)
{
    carica(s.ColonneCondizionate, colonne);
    s.NumCondizionate = static_cast<int32_t>(colonne.size());
}

inline std::vector<Col> leggi(const InsiemeColonne& ins)
{
    std::vector<Col> v;
    for (int32_t c = 1; c <= ins.colonne(); ++c) {
        Col x{};
        for (int p = 0; p < 5; ++p) x[static_cast<size_t>(p)] = ins(p + 1, c);
        v.push_back(x);
    }
    return v;
}

// Every 5-number column of the forecast, in lexicographic order.
inline std::vector<Col> integrale(const std::vector<int16_t>& pronostico)
{
    std::vector<Col> v;
    const int n = static_cast<int>(pronostico.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e)
                        v.push_back({pronostico[a], pronostico[b], pronostico[c], pronostico[d], pronostico[e]});
    return v;
}

inline std::vector<int16_t> primiNumeri(int n)
{
    std::vector<int16_t> v;
    for (int i = 1; i <= n; ++i) v.push_back(static_cast<int16_t>(i));
    return v;
}

// A random conditioned set: a random forecast of n numbers from 1..55, a random
// share of its integral, some columns with their numbers out of order.
inline std::vector<Col> casuale(std::mt19937& rng, int n)
{
    std::vector<int16_t> tutti = primiNumeri(55);
    std::shuffle(tutti.begin(), tutti.end(), rng);
    std::vector<int16_t> pron(tutti.begin(), tutti.begin() + n);
    std::sort(pron.begin(), pron.end());
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double quota = 0.3 + 0.7 * u(rng);
    std::vector<Col> v;
    for (Col c : integrale(pron)) {
        if (u(rng) > quota) continue;
        if (u(rng) < 0.2) std::shuffle(c.begin(), c.end(), rng);
        v.push_back(c);
    }
    if (v.empty()) v.push_back({pron[0], pron[1], pron[2], pron[3], pron[4]});
    return v;
}

struct Chiamata {
    char tipo;  // 'M' maximum, 'V' value alone, 'A' progress step
    int64_t valore, esaminate, accettate;
    bool operator==(const Chiamata&) const = default;
};

// Records every report; answers "stop" at the report number `fermaAl` (1-based),
// or at the first progress step after a re-ranging of the bar when `fermaDopoMassimo`.
class ProgressoRegistrato : public Progresso {
public:
    std::vector<Chiamata> registro;
    int fermaAl = -1;
    bool fermaDopoMassimo = false;

    void massimo(int64_t m) override
    {
        registro.push_back({'M', m, 0, 0});
        visto_ = true;
    }
    void valore(int64_t v) override { registro.push_back({'V', v, 0, 0}); }
    bool avanza(int64_t v, int64_t e, int64_t a) override
    {
        registro.push_back({'A', v, e, a});
        ++passi_;
        if (passi_ == fermaAl) return false;
        return !(fermaDopoMassimo && visto_);
    }
    int passi() const { return passi_; }

private:
    int passi_ = 0;
    bool visto_ = false;
};

// ---------------------------------------------------------------------------------
// Reference first-fit, straight from the rules: presence table per kept column,
// the window's kept columns compared one by one in ascending order.

struct Riferimento {
    std::vector<Col> tenute;
    std::vector<Col> primaPassata;  // kept set before the compression pass
    std::vector<Chiamata> registro;
};

inline Riferimento riduzioneRiferimento(const std::vector<Col>& cond, int g, int metodo, bool g100, int w)
{
    Riferimento r;
    std::vector<Col> tenute;
    std::vector<std::array<bool, 56>> presenza;
    auto tieni = [&](const Col& c) {
        tenute.push_back(c);
        std::array<bool, 56> p{};
        for (int16_t x : c) p[static_cast<size_t>(x)] = true;
        presenza.push_back(p);
    };
    auto coperta = [&](const Col& c, int32_t da, int32_t a, int richiesti) {
        for (int32_t k = da; k <= a; ++k) {
            int conta = 0;
            for (int16_t x : c)
                if (presenza[static_cast<size_t>(k - 1)][static_cast<size_t>(x)]) ++conta;
            if (conta >= richiesti) return true;
        }
        return false;
    };
    const int32_t n = static_cast<int32_t>(cond.size());
    auto colonna = [&](int32_t i) { return cond[static_cast<size_t>(i - 1)]; };

    char regola;  // 'T' all, 'A', 'B', 'C'
    bool indietro, seconda, compressione;
    if (metodo == 1) {
        indietro = g100;
        regola = g100 ? 'T' : 'A';
        seconda = g100;
        compressione = !g100;
    } else if (metodo == 3) {
        indietro = true;
        regola = 'C';
        seconda = false;
        compressione = !g100;
    } else {
        indietro = false;
        regola = g100 ? 'T' : 'B';
        seconda = false;
        compressione = !g100;
    }
    auto inizio = [&](int32_t j) -> int32_t {
        int32_t s = 1;
        if (regola == 'A') s = j <= w ? 1 : j - j / w;
        if (regola == 'B') s = j <= w ? 1 : j - w;
        if (regola == 'C') s = j - j / w;
        return s < 1 ? 1 : s;
    };

    tieni(colonna(1));
    int32_t contatore = 0;
    int64_t barra = 0;
    auto j = [&] { return static_cast<int32_t>(tenute.size()); };
    if (!indietro) {
        for (int32_t c = 2; c <= n; ++c) {
            if (++contatore > 500) {
                contatore = 0;
                barra = c;
                r.registro.push_back({'A', c, c, j()});
            }
            if (!coperta(colonna(c), inizio(j()), j(), g)) tieni(colonna(c));
        }
    } else {
        for (int32_t c = n; c >= 2; --c) {
            if (++contatore > 500) {
                contatore = 0;
                barra = n - c;
                r.registro.push_back({'A', n - c, n - c, j()});
            }
            if (!coperta(colonna(c), inizio(j()), j(), g)) tieni(colonna(c));
        }
    }
    if (seconda) {
        for (int32_t c = 2; c <= n; ++c) {
            if (++contatore >= 500) {
                contatore = 0;
                barra += 500;
                r.registro.push_back({'A', barra, c, j()});
            }
            if (!coperta(colonna(c), 1, j(), g + 1)) tieni(colonna(c));
        }
    }
    r.primaPassata = tenute;
    if (compressione) {
        const std::vector<Col> copia = tenute;
        tenute.clear();
        presenza.clear();
        tenute.push_back(copia[0]);
        // The bar starts again from 0 over the kept count.
        r.registro.push_back({'V', 0, 0, 0});
        r.registro.push_back({'M', static_cast<int64_t>(copia.size()), 0, 0});
        contatore = 0;
        for (int32_t c = 2; c <= static_cast<int32_t>(copia.size()); ++c) {
            if (++contatore > 300) {
                contatore = 0;
                r.registro.push_back({'A', c, c, j()});
            }
            const Col& x = copia[static_cast<size_t>(c - 1)];
            bool presa = false;
            for (const Col& k : tenute) {
                int conta = 0;
                for (int16_t a : x)
                    for (int16_t b : k)
                        if (a == b) ++conta;
                if (conta >= g) {
                    presa = true;
                    break;
                }
            }
            if (!presa) tenute.push_back(x);
        }
    }
    r.tenute = tenute;
    return r;
}

// Reference completion: per conditioned column its presence table, every reduced
// column scanned, the uncovered column appended.
inline std::vector<Col> completamentoRiferimento(const std::vector<Col>& cond, std::vector<Col> rid, int g)
{
    for (const Col& c : cond) {
        std::array<bool, 56> p{};
        for (int16_t x : c) p[static_cast<size_t>(x)] = true;
        bool coperta = false;
        for (const Col& k : rid) {
            int conta = 0;
            for (int16_t x : k)
                if (p[static_cast<size_t>(x)]) ++conta;
            if (conta >= g) {
                coperta = true;
                break;
            }
        }
        if (!coperta) rid.push_back(c);
    }
    return rid;
}

// ---------------------------------------------------------------------------------
// Brute-force checks over all pairs.

inline uint64_t bit(const Col& c)
{
    uint64_t m = 0;
    for (int16_t x : c) m |= uint64_t{1} << x;
    return m;
}

// Number of conditioned columns that share fewer than g numbers with every reduced one.
inline int64_t scoperteForzaBruta(const std::vector<Col>& cond, const std::vector<Col>& rid, int g)
{
    int64_t n = 0;
    for (const Col& c : cond) {
        bool ok = false;
        for (const Col& k : rid)
            if (std::popcount(bit(c) & bit(k)) >= g) {
                ok = true;
                break;
            }
        if (!ok) ++n;
    }
    return n;
}

}  // namespace prova
