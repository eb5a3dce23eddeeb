// Helpers of the archive tests: results pages built from draws, a page source from
// memory, and the archive's rows as text for before/after comparisons.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

#include "archive/aggiornamento.h"
#include "common/archivio.h"

namespace supporto {

struct Giocata {
    QString data;  // as the page writes it, "dd/mm/yyyy"
    std::array<int, 5> numeri;
};

// A results page listing the draws in the order given (newest first on a real page).
inline QByteArray paginaRisultati(const std::vector<Giocata>& g)
{
    QString s = QStringLiteral("<html><body><h1>Archivio</h1>");
    int numero = static_cast<int>(g.size());
    for (const Giocata& e : g) {
        s += QStringLiteral("<div class=\"lottoDraws row\"><strong>%1</strong><span>Estrazione n. %2</span><ul>")
                 .arg(e.data)
                 .arg(numero--);
        for (int n : e.numeri) s += QStringLiteral("<li class=\"ball\">%1</li>").arg(n);
        s += QStringLiteral("</ul></div>");
    }
    s += QStringLiteral("</body></html>");
    return s.toUtf8();
}

// A page source over a map year -> answer; a year not in the map answers 404.
// `chiamate` receives the years asked, in order.
inline FontePagine fonte(std::map<int, RispostaPagina> pagine, std::vector<int>* chiamate = nullptr)
{
    return [pagine = std::move(pagine), chiamate](int anno) {
        if (chiamate) chiamate->push_back(anno);
        const auto it = pagine.find(anno);
        if (it == pagine.end()) return RispostaPagina{std::nullopt, 404, "Not found"};
        return it->second;
    };
}

inline RispostaPagina ok(const std::vector<Giocata>& g) { return {std::nullopt, 200, paginaRisultati(g)}; }

// Every row of colonne (and the count of colonnetmp) as text.
inline QStringList righe()
{
    QStringList out;
    QSqlQuery q = esegui("SELECT id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma FROM colonne ORDER BY id");
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 10; ++i) r << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        out << r.join(u' ');
    }
    return out;
}

inline void aggiungi(const QString& iso, std::array<int16_t, 5> n) { aggiungiEstrazione(Estrazione::nuova(iso, n)); }

}  // namespace supporto
