// The draws of colonne as a read-only table model of nine columns (id, the five
// numbers, even, odd, sum): a snapshot read at once, so no statement stays open
// on the archive while the window shows it.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "common/archivio.h"

class ModelloEstrazioni : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads every draw again, oldest first (throws ErroreArchivio; the model then
    // keeps what it showed).
    void ricarica();
    const std::vector<Estrazione>& righe() const { return righe_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    std::vector<Estrazione> righe_;
};
