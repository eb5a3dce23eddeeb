#include "engine/spoglio.h"

#include <algorithm>

namespace spoglio {

namespace {

// Flags indexed by the 16-bit pattern of a stored number: only 1..55 can be flagged, so
// a number outside them (a hand-edited file) scores nothing and reads no stray memory.
using Bandiere = std::array<uint8_t, 65536>;

inline int segnato(const Bandiere& b, int16_t v) { return b[static_cast<uint16_t>(v)]; }

}  // namespace

std::string TestoRigaVincente(int punti, int32_t schedina, int32_t colonna)
{
    std::string t;
    t.reserve(44);
    t += static_cast<char>('0' + punti);
    t += ".    Schedina n\xC2\xB0 ";
    const std::string s = std::to_string(schedina);
    t += s;
    t.append(s.size() < 11 ? 11 - s.size() : 0, ' ');
    t += "colonna n\xC2\xB0  ";
    t += std::to_string(colonna);
    return t;
}

Spoglio::Spoglio(const Sistema& s, const std::array<int16_t, 5>& numeri) : s_(s), sorgente_(SorgenteSistema(s))
{
    for (int16_t v : numeri)
        if (v >= 1 && v <= 55) segnati_[static_cast<size_t>(v)] = true;
    schede_ = s.NumeroSchede;
    // The slips in the text order of their numbers: 1, 10, 100, ..., 11, ..., 2, ...
    const int64_t n = std::max<int64_t>(schede_, 0);
    rango_.assign(static_cast<size_t>(n + 1), 0);
    ordine_.assign(static_cast<size_t>(n + 1), 0);
    int64_t x = 1;
    for (int64_t i = 1; i <= n; ++i) {
        ordine_[static_cast<size_t>(i)] = static_cast<int32_t>(x);
        rango_[static_cast<size_t>(x)] = static_cast<int32_t>(i);
        if (x * 10 <= n) {
            x *= 10;
        } else {
            while (x % 10 == 9 || x + 1 > n) x /= 10;
            ++x;
        }
    }
}

Riga Spoglio::riga(int punti, int32_t k) const
{
    const PostoInSchedina p = RegolaUltimaSchedina(k, sorgente_.n, schede_);
    // A slip outside the table (a slip count that does not match the columns) sorts
    // after the others by its own number.
    const uint64_t posto = (p.schedina >= 1 && p.schedina < static_cast<int32_t>(rango_.size()))
                               ? static_cast<uint64_t>(rango_[static_cast<size_t>(p.schedina)])
                               : (uint64_t{1} << 40) + static_cast<uint64_t>(p.schedina);
    return (static_cast<uint64_t>(punti) << 56) | (posto << 8) | static_cast<uint64_t>(p.colonna & 0xFF);
}

PostoInSchedina Spoglio::posto(Riga r) const
{
    const uint64_t posto = (r >> 8) & ((uint64_t{1} << 48) - 1);
    PostoInSchedina p;
    p.colonna = static_cast<int32_t>(r & 0xFF);
    if (posto >= (uint64_t{1} << 40))
        p.schedina = static_cast<int32_t>(posto - (uint64_t{1} << 40));
    else
        p.schedina = ordine_[static_cast<size_t>(posto)];
    return p;
}

std::string Spoglio::testoRiga(Riga r) const
{
    const PostoInSchedina p = posto(r);
    return TestoRigaVincente(punti(r), p.schedina, p.colonna);
}

void Spoglio::ordina(std::vector<Riga>& righe) const { std::sort(righe.begin(), righe.end()); }

EsitoSpoglio Spoglio::esegui(Progresso& p, size_t capacita, const std::function<bool(const Conteggi&)>& pieno) const
{
    EsitoSpoglio e;
    Bandiere b{};
    for (int v = 1; v <= 55; ++v) b[static_cast<size_t>(v)] = segnati_[static_cast<size_t>(v)] ? 1 : 0;

    // Adds the line of a scored item; false when the search must end (full list, No).
    auto aggiungi = [&](int punti, int32_t k) {
        const Riga r = riga(punti, k);
        if (e.righe.size() >= capacita) {
            if (!pieno || !pieno(e.conteggi)) return false;
            e.righe.clear();
        }
        e.righe.push_back(r);
        return true;
    };

    const int32_t n = sorgente_.n;
    int64_t daUltimo = 0;
    auto cede = [&](int32_t k) {
        if (++daUltimo < PassoAvanzamento) return true;
        daUltimo = 0;
        return p.avanza(k, 0, 0);
    };

    if (sorgente_.origine == OrigineColonne::Accorpate) {
        const InsiemeAccorpate& a = s_.ColonneAccorpate;
        for (int32_t k = 1; k <= n; ++k) {
            if (!cede(k)) {
                e.interrotto = true;
                return e;
            }
            const int16_t* c = a.colonna(k);
            int sei = 0;
            for (int j = 1; j <= 6; ++j) sei += segnato(b, c[j]);
            // Pass 1: positions 1..6; with a seventh number, passes without 6, 5, ..., 1.
            const int passaggi = c[7] != 0 ? 7 : 1;
            for (int q = 0; q < passaggi; ++q) {
                // A row repeating a number (a hand-edited file) still scores at most 5.
                const int punti = std::min(5, q == 0 ? sei : sei - segnato(b, c[7 - q]));
                ++e.conteggi[static_cast<size_t>(punti)];
                if (punti >= 2 && !aggiungi(punti, k)) return e;
            }
        }
        return e;
    }

    const InsiemeColonne& insieme =
        sorgente_.origine == OrigineColonne::Ridotte ? s_.ColonneRidotte : s_.ColonneCondizionate;
    for (int32_t k = 1; k <= n; ++k) {
        if (!cede(k)) {
            e.interrotto = true;
            return e;
        }
        const int16_t* c = insieme.colonna(k);
        const int punti = segnato(b, c[1]) + segnato(b, c[2]) + segnato(b, c[3]) + segnato(b, c[4]) + segnato(b, c[5]);
        ++e.conteggi[static_cast<size_t>(punti)];
        if (punti >= 2 && !aggiungi(punti, k)) return e;
    }
    return e;
}

// --- many winning columns -------------------------------------------------------------

namespace {

// C(n, k) for n <= 55, k <= 6.
struct Binomiali {
    std::array<std::array<int64_t, 7>, 56> c{};
    constexpr Binomiali()
    {
        for (int n = 0; n <= 55; ++n) {
            c[static_cast<size_t>(n)][0] = 1;
            for (int k = 1; k <= 6; ++k)
                c[static_cast<size_t>(n)][static_cast<size_t>(k)] =
                    n == 0 ? 0 : c[static_cast<size_t>(n - 1)][static_cast<size_t>(k - 1)] + c[static_cast<size_t>(n - 1)][static_cast<size_t>(k)];
        }
    }
    int64_t operator()(int n, int k) const { return c[static_cast<size_t>(n)][static_cast<size_t>(k)]; }
};
constexpr Binomiali Bin;

// For every subset of 1..5 numbers, how many scored sets contain it; a set's points
// against a winning set D follow from these by inclusion-exclusion over D's subsets:
// M_j = sum over j-subsets J of D of #sets containing J = sum over sets of C(points, j),
// and count(p) = sum_{j >= p} (-1)^(j - p) C(j, p) M_j.
class Momenti {
public:
    Momenti()
    {
        for (int j = 1; j <= 5; ++j) tabelle_[static_cast<size_t>(j)].assign(static_cast<size_t>(Bin(55, j)), 0);
    }
    // A set of distinct numbers of 1..55, ascending, m <= 6 of them.
    void aggiungi(const int* x, int m)
    {
        ++insiemi_;
        sottoinsiemi(x, m, [this](int j, int64_t r) {
            if (j <= 5) ++tabelle_[static_cast<size_t>(j)][static_cast<size_t>(r)];
        });
    }
    Conteggi conta(const int* d, int m) const
    {
        std::array<int64_t, 6> mom{};
        mom[0] = insiemi_;
        sottoinsiemi(d, m, [&](int j, int64_t r) {
            mom[static_cast<size_t>(j)] += tabelle_[static_cast<size_t>(j)][static_cast<size_t>(r)];
        });
        Conteggi c{};
        for (int p = 0; p <= 5; ++p) {
            int64_t v = 0;
            for (int j = p; j <= 5; ++j) v += ((j - p) % 2 ? -1 : 1) * Bin(j, p) * mom[static_cast<size_t>(j)];
            c[static_cast<size_t>(p)] = v;
        }
        return c;
    }

private:
    // Every non-empty subset of the ascending numbers x[0..m): its size j and its rank
    // among the j-subsets of 1..55 (the combinatorial number system).
    template <class F>
    static void sottoinsiemi(const int* x, int m, F&& f)
    {
        for (unsigned sub = 1; sub < (1u << m); ++sub) {
            int j = 0;
            int64_t r = 0;
            for (int i = 0; i < m; ++i)
                if (sub >> i & 1u) {
                    ++j;
                    r += Bin(x[i] - 1, j);
                }
            f(j, r);
        }
    }

    std::array<std::vector<int32_t>, 6> tabelle_;
    int64_t insiemi_ = 0;
};

// Insertion sort of at most seven numbers.
void ordinaPochi(int* x, int m)
{
    for (int i = 1; i < m; ++i)
        for (int j = i; j > 0 && x[j - 1] > x[j]; --j) std::swap(x[j - 1], x[j]);
}

// Sorts the m numbers; false when one lies outside 1..55 or two are equal.
bool insiemeRegolare(int* x, int m)
{
    ordinaPochi(x, m);
    for (int i = 0; i < m; ++i)
        if (x[i] < 1 || x[i] > 55 || (i > 0 && x[i] == x[i - 1])) return false;
    return true;
}

}  // namespace

std::vector<Conteggi> ContaPuntiEstrazioni(const Sistema& s, const std::vector<std::array<int16_t, 5>>& vincenti)
{
    const SorgenteColonne src = SorgenteSistema(s);
    Momenti momenti;
    // Sets that are not five or six distinct numbers of 1..55 are scored one by one.
    std::vector<std::vector<int16_t>> irregolari;
    auto insieme = [&](std::initializer_list<int16_t> numeri) {
        int x[7];
        int m = 0;
        for (int16_t v : numeri) x[m++] = v;
        if (insiemeRegolare(x, m))
            momenti.aggiungi(x, m);
        else
            irregolari.emplace_back(numeri);
    };
    if (src.origine == OrigineColonne::Accorpate) {
        for (int32_t k = 1; k <= src.n; ++k) {
            const int16_t* c = s.ColonneAccorpate.colonna(k);
            // Empty positions hold 0, which is never flagged: they are left out of the set.
            auto passaggio = [&](int senza) {
                int x[7];
                int m = 0;
                for (int j = 1; j <= 6; ++j)
                    if (j != senza && c[j] != 0) x[m++] = c[j];
                int y[7];
                std::copy(x, x + m, y);
                if (insiemeRegolare(y, m))
                    momenti.aggiungi(y, m);
                else
                    irregolari.emplace_back(x, x + m);
            };
            passaggio(0);
            if (c[7] != 0)
                for (int j = 6; j >= 1; --j) passaggio(j);
        }
    } else if (src.origine != OrigineColonne::Nessuna) {
        const InsiemeColonne& ic = src.origine == OrigineColonne::Ridotte ? s.ColonneRidotte : s.ColonneCondizionate;
        for (int32_t k = 1; k <= src.n; ++k) {
            const int16_t* c = ic.colonna(k);
            insieme({c[1], c[2], c[3], c[4], c[5]});
        }
    }

    std::vector<Conteggi> r;
    r.reserve(vincenti.size());
    for (const auto& v : vincenti) {
        std::array<bool, 56> seg{};
        int d[5];
        int m = 0;
        for (int16_t x : v)
            if (x >= 1 && x <= 55 && !seg[static_cast<size_t>(x)]) {
                seg[static_cast<size_t>(x)] = true;
                d[m++] = x;
            }
        ordinaPochi(d, m);
        Conteggi c = momenti.conta(d, m);
        for (const auto& ins : irregolari) {
            int punti = 0;
            for (int16_t x : ins) punti += (x >= 1 && x <= 55 && seg[static_cast<size_t>(x)]) ? 1 : 0;
            ++c[static_cast<size_t>(std::min(punti, 5))];
        }
        r.push_back(c);
    }
    return r;
}

}  // namespace spoglio
