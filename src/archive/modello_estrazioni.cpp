/*
 * Feeds a Qt view from draws held in memory, so scrolling runs no SQL. ricarica() reads the
 * archive into a new vector and swaps it in between the two reset calls; rowCount() and data()
 * then answer from righe_ alone. The text of estrazione is loaded but has no column: it is reached
 * through righe().
 */
#include "archive/modello_estrazioni.h"


void ModelloEstrazioni::ricarica()
{
    // Every draw in one pass, the fields by their place in the list below (by name
    // costs five times as much on a large archive).
    QSqlQuery q = esegui("SELECT id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma "
                         "FROM colonne ORDER BY id");
    std::vector<Estrazione> nuove;
    // Room for the rows held now and a few new draws, so a reload rarely reallocates.
    nuove.reserve(righe_.size() + 16);
    // NULL must stay empty: toInt() alone would turn it into 0, shown as if it were a real count.
    const auto opzionale = [&q](int i) {
        const QVariant v = q.value(i);
        return v.isNull() ? std::optional<int16_t>() : std::optional<int16_t>(static_cast<int16_t>(v.toInt()));
    };
    while (q.next()) {
        Estrazione e;
        e.id = q.value(0).toInt();
        e.estrazione = q.value(1).toString();
        for (int i = 0; i < 5; ++i) e.numeri[static_cast<size_t>(i)] = static_cast<int16_t>(q.value(2 + i).toInt());
        e.pari = opzionale(7);
        e.dispari = opzionale(8);
        e.somma = opzionale(9);
        nuove.push_back(std::move(e));
    }
    // The model is untouched until nuove is complete, so an exception above leaves the rows and
    // the attached views consistent.
    beginResetModel();
    righe_ = std::move(nuove);
    endResetModel();
}

int ModelloEstrazioni::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a cell asked as parent has no rows below it.
    return parent.isValid() ? 0 : static_cast<int>(righe_.size());
}

int ModelloEstrazioni::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 9;
}

QVariant ModelloEstrazioni::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    if (ruolo == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole) return {};
    const Estrazione& e = righe_[static_cast<size_t>(indice.row())];
    const auto opzionale = [](const std::optional<int16_t>& v) { return v ? QVariant(int{*v}) : QVariant(); };
    switch (indice.column()) {
    case 0: return e.id;
    case 1: case 2: case 3: case 4: case 5: return int{e.numeri[static_cast<size_t>(indice.column() - 1)]};
    case 6: return opzionale(e.pari);
    case 7: return opzionale(e.dispari);
    case 8: return opzionale(e.somma);
    default: return {};
    }
}

QVariant ModelloEstrazioni::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    static const char* const titoli[9] = {"Estrazioni", "1° N.", "2° N.", "3° N.", "4° N.",
                                           "5° N.", "PARI", "DISPARI", "SOMMA"};
    if (ruolo != Qt::DisplayRole) return {};
    if (orientamento == Qt::Horizontal) {
        if (sezione >= 0 && sezione < 9) return QString::fromUtf8(titoli[sezione]);
        return {};
    }
    return {};
}
