// The rows behind the main window's column list `MSFlexGrid1`: two columns, the row
// number from 1 and the numbers of the row. The rows are a snapshot of a column set,
// kept flat (`passo` numbers a row, position 0 unused) and turned into text only when
// the view asks, so that the 3,478,761 rows of a full development cost no strings.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

class ModelloColonne : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces the rows: `righe` rows of `passo` numbers each, row r at
    // numeri[(r + 1) * passo + 1 ..] (row 0 of the array holds nothing, as in a column set).
    void imposta(std::vector<int16_t> numeri, int passo, int32_t righe);
    // No rows.
    void svuota();
    // Appends one row: `passo() - 1` numbers (a list without rows takes it as its first).
    void aggiungiRiga(const int16_t* numeri);
    // Removes rows `prima`..`ultima` (from 0, both included); the rows after them move up.
    void eliminaRighe(int32_t prima, int32_t ultima);

    // The rows as they stand, laid out as given to imposta().
    const std::vector<int16_t>& numeri() const { return numeri_; }
    int passo() const { return passo_; }

    // The number text of a row: three characters a number, " 7 " for 1..9 and " 12"
    // from 10 up; positions holding 0 are skipped.
    static QString testoRiga(const int16_t* numeri, int quanti);

private:
    std::vector<int16_t> numeri_;
    int passo_ = 6;
    int32_t righe_ = 0;
};
