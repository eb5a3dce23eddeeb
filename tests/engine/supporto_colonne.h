// Helpers of the engine tests: building systems from literal columns, random column
// sets, a progress that records its reports and can stop the job, and checkers.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/sistema.h"

namespace test_colonne {

using Colonna = std::array<int, 5>;

inline void impostaPronostico(Sistema& s, const std::vector<int>& numeri)
{
    s.NumeriPronostico.ridimensiona(static_cast<int>(numeri.size()));
    for (size_t i = 0; i < numeri.size(); ++i) s.NumeriPronostico(static_cast<int>(i + 1)) = static_cast<int16_t>(numeri[i]);
}

inline std::vector<int> daUnoA(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

inline void impostaCondizionate(Sistema& s, const std::vector<Colonna>& colonne)
{
    s.ColonneCondizionate.svuota();
    for (const auto& c : colonne) {
        int16_t v[5];
        for (int i = 0; i < 5; ++i) v[i] = static_cast<int16_t>(c[static_cast<size_t>(i)]);
        s.ColonneCondizionate.aggiungi(v, 5);
    }
    s.NumCondizionate = static_cast<int32_t>(colonne.size());
}

template <int Passo>
std::vector<Colonna> leggi(const Insieme<Passo>& insieme)
{
    std::vector<Colonna> out;
    for (int32_t c = 1; c <= insieme.colonne(); ++c) {
        Colonna col{};
        for (int i = 0; i < 5; ++i) col[static_cast<size_t>(i)] = insieme(i + 1, c);
        out.push_back(col);
    }
    return out;
}

// Every 5-combination of the given numbers, in lexicographic order.
inline std::vector<Colonna> integrale(const std::vector<int>& numeri)
{
    std::vector<Colonna> out;
    const int n = static_cast<int>(numeri.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e)
                        out.push_back({numeri[static_cast<size_t>(a)], numeri[static_cast<size_t>(b)],
                                       numeri[static_cast<size_t>(c)], numeri[static_cast<size_t>(d)],
                                       numeri[static_cast<size_t>(e)]});
    return out;
}

// A random subset of the integral development of n numbers, each column kept with
// probability `quota`, in development order.
inline std::vector<Colonna> casuali(std::mt19937& rng, int n, double quota)
{
    std::bernoulli_distribution tieni(quota);
    std::vector<Colonna> out;
    for (const auto& c : integrale(daUnoA(n)))
        if (tieni(rng)) out.push_back(c);
    if (out.empty()) out.push_back({1, 2, 3, 4, 5});
    return out;
}

inline uint64_t maschera(const Colonna& c)
{
    uint64_t m = 0;
    for (int v : c) m |= uint64_t{1} << v;
    return m;
}

// Every g-subset of every conditioned column lies inside some reduced column.
inline bool coperturaOrtogonale(const std::vector<Colonna>& condizionate, const std::vector<Colonna>& ridotte, int g)
{
    std::vector<uint64_t> mr;
    for (const auto& r : ridotte) mr.push_back(maschera(r));
    for (const auto& c : condizionate) {
        for (int bits = 0; bits < 32; ++bits) {
            if (std::popcount(static_cast<unsigned>(bits)) != g) continue;
            uint64_t sub = 0;
            for (int i = 0; i < 5; ++i)
                if (bits & (1 << i)) sub |= uint64_t{1} << c[static_cast<size_t>(i)];
            if (std::none_of(mr.begin(), mr.end(), [&](uint64_t m) { return (m & sub) == sub; })) return false;
        }
    }
    return true;
}

// A progress that records every report and answers "stop" at the report numbered
// `fermaAl` (1-based; 0 = never).
class ProgressoRegistrato : public Progresso {
public:
    explicit ProgressoRegistrato(int fermaAl = 0) : fermaAl_(fermaAl) {}
    void massimo(int64_t m) override { massimi.push_back(m); }
    bool avanza(int64_t valore, int64_t, int64_t) override
    {
        valori.push_back(valore);
        return fermaAl_ == 0 || static_cast<int>(valori.size()) != fermaAl_;
    }
    std::vector<int64_t> massimi;
    std::vector<int64_t> valori;

private:
    int fermaAl_;
};

}  // namespace test_colonne
