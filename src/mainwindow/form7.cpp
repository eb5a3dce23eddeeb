#include "mainwindow/form7.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/pulsante_opzione.h"
#include "common/testo.h"
#include "common/twips.h"
#include "common/ui.h"
#include "engine/accorpa.h"
#include "engine/sistema.h"
#include "engine/verifica.h"
#include "mainwindow/avvio.h"
#include "mainwindow/frmownmnu.h"
#include "mainwindow/listacolonne.h"
#include "mainwindow/modello_colonne.h"

Form7::Form7() : QDialog(principale().finestra(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Aggiungi colonna"));
    // Fixed border, no minimise or maximise button.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(tw(3600), tw(2520));

    const int x[5] = {360, 960, 1680, 2280, 2880};
    for (int i = 0; i < 5; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Text1_%1").arg(i));
        t->setMaxLength(2);
        t->setAlignment(Qt::AlignCenter);
        t->setGeometry(twRect(x[i], 240, 372, 360));
        Text1[static_cast<size_t>(i)] = t;
    }
    Option1 = new QRadioButton(QStringLiteral("Aggiungi alle condizionate"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(twRect(360, 840, 3000, 300));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Aggiungi alle ridotte"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(twRect(360, 1200, 3000, 300));
    gruppoOpzioni(this, {Option1, Option2});

    axButton1 = new QPushButton(QStringLiteral("OK"), this);
    axButton1->setObjectName(QStringLiteral("axButton1"));
    axButton1->setGeometry(twRect(240, 1800, 1335, 435));
    axButton2 = new QPushButton(QStringLiteral("Annulla"), this);
    axButton2->setObjectName(QStringLiteral("axButton2"));
    axButton2->setGeometry(twRect(2040, 1800, 1335, 435));
    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    connect(axButton1, &QPushButton::clicked, this, &Form7::AggiungiColonna);
    connect(axButton2, &QPushButton::clicked, this, &Form7::axButton2_Click);
}

void Form7::axButton2_Click()
{
    close();
}

void Form7::AggiungiColonna()
{
    // 1. Each box a whole number 1..55, and no number twice: a column of the game has
    //    five different numbers.
    std::array<int16_t, 5> v{};
    for (size_t i = 0; i < 5; ++i) {
        const double d = valoreDi(Text1[i]->text());
        const bool intero = std::isfinite(d) && d == std::floor(d) && d >= 1 && d <= 55;
        const bool ripetuto = intero && std::find(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i),
                                                  static_cast<int16_t>(d)) != v.begin() + static_cast<std::ptrdiff_t>(i);
        if (!intero || ripetuto) {
            ui::msgBox(QStringLiteral("Bisogna inserire 5 numeri da 1 a 55."), ui::Pulsanti::Ok, ui::Icona::Critica,
                       QStringLiteral("Attenzione"));
            Text1[i]->setFocus();
            return;
        }
        v[i] = static_cast<int16_t>(d);
    }
    // Stored ascending, as every column of the system.
    std::sort(v.begin(), v.end());
    // The system plays at most one column more: its cost must still fit the currency
    // (only a whole development, or more, at a price near the largest one can fail).
    if (!sistema.CostoColonna.per(ColonneGiocate(sistema) + 1)) {
        ui::msgBox(QStringLiteral("Impossibile aggiungere la colonna: il costo del sistema supererebbe l'importo "
                                  "massimo che il programma può calcolare."),
                   ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Attenzione"));
        return;
    }

    const bool ridotte = Option2->isChecked();
    // A merged system stays merged: the column becomes a merged row of its own, so that
    // the rows still stand for every conditioned column and the system plays it.
    const bool accorpato = !ridotte && sistema.ColonneAccorpate.colonne() > 0;
    frmOwnMnu* w = FinestraPrincipale();

    // 2. The list gets the row when it shows the chosen set and has rows.
    if (ListaColonne* lista = listaColonne(); w && lista) {
        const InsiemeLista scelto = ridotte     ? InsiemeLista::Ridotte
                                    : accorpato ? InsiemeLista::Accorpate
                                                : InsiemeLista::Condizionate;
        ModelloColonne& m = *w->modelloColonne;
        if (lista->mostrato == scelto && m.rowCount() > 0) {
            // A merged list's rows hold six positions; a column leaves the sixth empty.
            std::array<int16_t, 6> riga{};
            std::copy(v.begin(), v.end(), riga.begin());
            m.aggiungiRiga(riga.data());
            w->ListaCol->setText(QString::number(m.rowCount()));
        }
    }

    ServiziPrincipale& p = principale();
    if (ridotte) {
        // 3.
        sistema.ColonneRidotte.aggiungi(v.data(), 5);
        const int32_t n = sistema.ColonneRidotte.colonne();
        p.scriviPannello(3, QStringLiteral("Ridotte: ") + formattaQ(n, "##,##0"));
    } else {
        // 4. The array follows the count (room kept past it by a deletion goes).
        AggiungiCondizionata(sistema, v);
        p.scriviPannello(2, QStringLiteral("Condizionate:  ") + formattaQ(sistema.NumCondizionate, "##,##0"));
        if (accorpato && sistema.ColonneRidotte.colonne() <= 0)
            p.scriviPannello(3, QString::fromStdString(TestoPannelloAccorpate(sistema.ColonneAccorpate.colonne())));
    }
    // The price of the system as it now stands; the saved flag and the reduction text
    // follow the change.
    ScriviCostoSistema(sistema);
    SistemaModificato(sistema);
    // 5.
    close();
}

void ApriAggiungiColonna()
{
    if (Form2Visibile()) return;
    Forms::unload<Form7>();
    ui::mostraModale(Forms::get<Form7>());
    Forms::unload<Form7>();
}
