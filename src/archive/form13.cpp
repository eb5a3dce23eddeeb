/*
 * Shows how often each number was drawn, computing once while the form is built and again on
 * axButton1. The load reads the archive into table_ and sets Text1 to the full count; later runs
 * reuse those draws with the N and scope then chosen.
 */
#include "archive/form13.h"

#include <QLineEdit>
#include <QPushButton>

#include "archive/form12.h"
#include "common/principale.h"
#include "common/ui.h"
#include "engine/sistema.h"

Form13::Form13()
    : FinestraStatistiche("Form13", QStringLiteral("FREQUENZE DEI NUMERI SULLE COLONNE VINCENTI"),
                          QStringLiteral("PRESENZE TOTALI DEI NUMERI "), QStringLiteral("FREQ."),
                          QStringLiteral("NUMERI CON MINORE FREQUENZA (in ordine da in alto a sinistra)"))
{
    connect(axButton1, &QPushButton::clicked, this, &Form13::RielaboraPresenze);
    ElaboraPresenze();
}

void Form13::ElaboraPresenze()
{
    principale().cursoreAttesa(true);
    Form12* browser = Forms::instance<Form12>();
    if (browser) ui::puntatoreClessidra(*browser);
    // An unreadable archive counts as an empty one.
    table_ = statistiche::TutteLeEstrazioni().value_or(std::vector<statistiche::Numeri>{});
    // Must come before valoreText1() is read below: with 120 draws it makes N = 120, so the first
    // count covers them all.
    Text1->setText(QString::number(table_.size()));
    mostra(statistiche::CalcolaPresenze(sistema, table_, valoreText1(), ambito(), true), true);
    principale().cursoreAttesa(false);
    if (browser) ui::puntatoreNormale(*browser);
    ui::puntatoreNormale(*this);
}

void Form13::RielaboraPresenze()
{
    ui::puntatoreClessidra(*this);
    // The last argument of CalcolaPresenze is false here and true at load.
    mostra(statistiche::CalcolaPresenze(sistema, table_, valoreText1(), ambito(), false), true);
    if (Form12* browser = Forms::instance<Form12>()) ui::puntatoreNormale(*browser);
    ui::puntatoreNormale(*this);
}

void ApriForm13()
{
    Forms::unload<Form13>();
    ui::mostraModale(Forms::get<Form13>());
    Forms::unload<Form13>();
}
