// Form8, "Elenco colonne vincenti": the lines of the last spoglio, in text order, in a
// fixed-pitch font. "Chiudi finestra" hides it and keeps the lines; its close box
// unloads it and they are lost. It does no work of its own when it loads.
//
// The lines are kept as the spoglio's 8-byte records and formatted when shown.
#pragma once

#include <QAbstractListModel>
#include <QDialog>

#include <limits>
#include <memory>
#include <vector>

#include "common/forms.h"
#include "engine/spoglio.h"

class QListView;
class QPushButton;

// How many lines the list holds; the spoglio asks what to do when a line finds it
// full. Tests lower it.
inline size_t CapacitaElencoVincenti = static_cast<size_t>(std::numeric_limits<int>::max());

class ModelloVincenti : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    // The lines of `spoglio` (already in text order).
    void imposta(std::shared_ptr<const spoglio::Spoglio> spoglio, std::vector<spoglio::Riga> righe);
    void svuota();

private:
    std::shared_ptr<const spoglio::Spoglio> spoglio_;
    std::vector<spoglio::Riga> righe_;
};

class Form8 : public QDialog {
    Q_OBJECT
public:
    Form8();

    QListView* List1 = nullptr;
    ModelloVincenti* modello = nullptr;
    QPushButton* axButton1 = nullptr;  // "Chiudi finestra"

    int righe() const;
    QString riga(int i) const;

protected:
    void reject() override;
};
