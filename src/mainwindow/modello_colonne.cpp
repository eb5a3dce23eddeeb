/*
 * Serves a flat array of numbers to the view as a two-column table, building the text of a cell
 * only on request. Row r of the view is row r + 1 of the array, and all methods that touch the
 * array keep to this offset. Changes are wrapped in the begin and end calls of Qt's model
 * interface, so that attached views stay in step.
 */
#include "mainwindow/modello_colonne.h"

#include <cstddef>
#include <utility>

int ModelloColonne::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : righe_;
}

int ModelloColonne::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ModelloColonne::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= righe_) return {};
    if (index.column() == 0) return QString::number(index.row() + 1);
    // For view row 0 and width 6 the base is 6, and the five numbers at 7 to 11 are shown.
    const size_t base = static_cast<size_t>(index.row() + 1) * static_cast<size_t>(passo_);
    return testoRiga(numeri_.data() + base + 1, passo_ - 1);
}

void ModelloColonne::imposta(std::vector<int16_t> numeri, int passo, int32_t righe)
{
    beginResetModel();
    numeri_ = std::move(numeri);
    passo_ = passo;
    righe_ = righe;
    // An array too short for its declared rows is shown as empty, so data() cannot read past its
    // end.
    if (numeri_.size() < static_cast<size_t>(righe_ + 1) * static_cast<size_t>(passo_)) righe_ = 0;
    endResetModel();
}

void ModelloColonne::svuota()
{
    beginResetModel();
    numeri_.clear();
    numeri_.shrink_to_fit();
    righe_ = 0;
    endResetModel();
}

void ModelloColonne::aggiungiRiga(const int16_t* numeri)
{
    const size_t passo = static_cast<size_t>(passo_);
    // After svuota() row 0 is gone too and must exist again first.
    if (numeri_.size() < passo) numeri_.assign(passo, 0);
    beginInsertRows({}, righe_, righe_);
    numeri_.resize(static_cast<size_t>(righe_ + 2) * passo, 0);
    int16_t* riga = numeri_.data() + static_cast<size_t>(righe_ + 1) * passo;
    for (size_t k = 1; k < passo; ++k) riga[k] = numeri[k - 1];
    ++righe_;
    endInsertRows();
}

void ModelloColonne::eliminaRighe(int32_t prima, int32_t ultima)
{
    if (prima < 0 || ultima >= righe_ || prima > ultima) return;
    const auto passo = static_cast<std::ptrdiff_t>(passo_);
    beginRemoveRows({}, prima, ultima);
    // Removing rows 1 and 2 at width 6 erases elements 12 to 23.
    numeri_.erase(numeri_.begin() + (prima + 1) * passo, numeri_.begin() + (ultima + 2) * passo);
    righe_ -= ultima - prima + 1;
    endRemoveRows();
}

QString ModelloColonne::testoRiga(const int16_t* numeri, int quanti)
{
    QString t;
    t.reserve(quanti * 3);
    for (int k = 0; k < quanti; ++k) {
        const int n = numeri[k];
        if (n == 0) continue;
        if (n >= 10)
            t += QLatin1Char(' ') + QString::number(n);
        else
            t += QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
    }
    return t;
}
