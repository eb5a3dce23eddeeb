// Helpers of the conditions editor's tests: an archive of known draws, a forecast,
// and a clean system in memory.
#pragma once

#include <QCoreApplication>
#include <QDate>

#include <array>
#include <ostream>
#include <cstdint>
#include <vector>

#include "support/cartella_temporanea.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "conditions/form3.h"
#include "engine/sistema.h"

// QString in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prova {

using Estratti = std::array<int16_t, 5>;

// Fills colonne with n draws (ids 1..n), five distinct ascending numbers each,
// from a fixed pseudo-random sequence; returns them oldest first.
inline std::vector<Estratti> riempiArchivio(int n, uint32_t seme = 12345)
{
    std::vector<Estratti> v;
    uint32_t x = seme;
    auto prossimo = [&x] {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    inTransazione([&] {
        for (int i = 0; i < n; ++i) {
            uint64_t m = 0;
            while (__builtin_popcountll(m) < 5) m |= uint64_t{1} << (1 + prossimo() % 55);
            Estratti d{};
            int k = 0;
            for (int b = 1; b <= 55; ++b)
                if (m >> b & 1) d[static_cast<size_t>(k++)] = static_cast<int16_t>(b);
            const QString giorno = QDate(2015, 1, 1).addDays(i / 2).toString(Qt::ISODate);
            aggiungiEstrazione(Estrazione::nuova(giorno, d));
            v.push_back(d);
        }
    });
    return v;
}

// Per number, how many of the draws v[da..a) hold it.
inline std::array<int, 56> conta(const std::vector<Estratti>& v, size_t da, size_t a)
{
    std::array<int, 56> c{};
    for (size_t i = da; i < a; ++i)
        for (int16_t x : v[i]) ++c[static_cast<size_t>(x)];
    return c;
}

inline void impostaPronostico(const std::vector<int16_t>& numeri)
{
    sistema.NumeriPronostico.ridimensiona(static_cast<int>(numeri.size()));
    for (size_t i = 0; i < numeri.size(); ++i) sistema.NumeriPronostico(static_cast<int>(i) + 1) = numeri[i];
}

// A fresh system in memory and a fresh conditions editor.
inline Form3& editorNuovo()
{
    Forms::unload<Form3>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sistema.inizializza();
    return Forms::get<Form3>();
}

}  // namespace prova
