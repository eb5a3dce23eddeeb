/*
 * Shows the winning lines through a model that holds the shared Spoglio next to its records and
 * asks that Spoglio for a line's text when the view requests it. Filling and emptying are the same
 * swap of both members, so the view sees one consistent pair. The form puts an empty model behind
 * the list when it is built, and righe and riga read back through the model, as the view does.
 */
#include "checking/form8.h"

#include <QFont>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/principale.h"

int ModelloVincenti::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children. The cast relies on the list holding at
    // most CapacitaElencoVincenti lines, which starts at the largest int.
    return parent.isValid() ? 0 : static_cast<int>(righe_.size());
}

QVariant ModelloVincenti::data(const QModelIndex& indice, int ruolo) const
{
    // spoglio_ is null until the first imposta and after svuota; like a row past the end, that
    // gives an empty value.
    if (ruolo != Qt::DisplayRole || !indice.isValid() || !spoglio_ || indice.row() >= rowCount()) return {};
    return QString::fromStdString(spoglio_->testoRiga(righe_[static_cast<size_t>(indice.row())]));
}

void ModelloVincenti::imposta(std::shared_ptr<const spoglio::Spoglio> spoglio, std::vector<spoglio::Riga> righe)
{
    // Records can be read only with their own Spoglio, so both change inside one reset, which also
    // makes the view drop its old indexes.
    beginResetModel();
    spoglio_ = std::move(spoglio);
    righe_ = std::move(righe);
    endResetModel();
}

void ModelloVincenti::svuota() { imposta(nullptr, {}); }

Form8::Form8()
    : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Elenco colonne vincenti"));

    modello = new ModelloVincenti(this);
    List1 = new QListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(10.5);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    List1->setFont(f);
    List1->setUniformItemSizes(true);
    List1->setModel(modello);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    axButton1 = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(List1, 1);
    v->addWidget(axButton1, 0, Qt::AlignHCenter);
    setFixedSize(QSize(QFontMetrics(f).horizontalAdvance(QString(46, u'0')) + 60, 420));

    connect(axButton1, &QPushButton::clicked, this, &QWidget::hide);

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

int Form8::righe() const { return modello->rowCount(); }

QString Form8::riga(int i) const { return modello->data(modello->index(i)).toString(); }

void Form8::reject()
{
    // QDialog turns both Esc and the close box into a reject, so both end here, while the button
    // is connected to hide and keeps the lines.
    done(QDialog::Rejected);
    Forms::unload<Form8>();
}
