/*
 * Shows the delay of each number, with one routine serving both the load and axButton1. Every run
 * reads the archive again, and the grid is redrawn only if a result was obtained.
 */
#include "archive/form15.h"

#include <QLineEdit>
#include <QPushButton>

#include "archive/form12.h"
#include "common/ui.h"
#include "engine/sistema.h"

Form15::Form15()
    : FinestraStatistiche("Form15", QStringLiteral("RITARDI DEI NUMERI SULLE COLONNE VINCENTI"),
                          QStringLiteral("RITARDI TOTALI DEI NUMERI "), QStringLiteral("RIT."),
                          QStringLiteral("NUMERI CON MAGGIORE RITARDO"))
{
    connect(axButton1, &QPushButton::clicked, this, &Form15::Elabora);
    Elabora();
}

void Form15::Elabora()
{
    Form12* browser = Forms::instance<Form12>();
    if (browser) ui::puntatoreClessidra(*browser);
    ui::puntatoreClessidra(*this);
    const auto fine = [&] {
        if (browser) ui::puntatoreNormale(*browser);
        ui::puntatoreNormale(*this);
    };
    std::optional<statistiche::Risultato> r;
    if (auto v = statistiche::TutteLeEstrazioni(); v && !v->empty()) {
        table_ = std::move(*v);
        // Empty on the first run, so the count goes in; later runs keep the N that was typed.
        if (Text1->text().isEmpty()) Text1->setText(QString::number(table_.size()));
        r = statistiche::CalcolaRitardi(sistema, table_, valoreText1(), ambito());
    }
    // Restores the pointers before the message box can open. An unreadable archive and an empty
    // one both leave r unset.
    fine();
    if (!r) {
        ui::msgBox(statistiche::MessaggioErroreArchivio, ui::Pulsanti::Ok, ui::Icona::Critica,
                   statistiche::TitoloErroreArchivio);
        return;
    }
    mostra(*r, false);
}

void ApriForm15()
{
    Forms::unload<Form15>();
    ui::mostraModale(Forms::get<Form15>());
    Forms::unload<Form15>();
}
