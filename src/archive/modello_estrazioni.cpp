#include "archive/modello_estrazioni.h"

#include <limits>

void ModelloEstrazioni::ricarica()
{
    std::vector<Estrazione> nuove = estrazioni(1, std::numeric_limits<int32_t>::max());
    beginResetModel();
    righe_ = std::move(nuove);
    endResetModel();
}

int ModelloEstrazioni::rowCount(const QModelIndex& parent) const
{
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
