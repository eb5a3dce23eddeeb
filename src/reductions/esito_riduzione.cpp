/*
 * Carries a reduction's results from the Sistema to the screen and clears the system's state
 * around a run. A completed run ends in MostraEsitoRiduzione, which fills and shows Form5; a
 * stopped one ends in PercorsoInterruzione, which zeroes the counts. Both write the panels and the
 * cost before they unload Form2 and restore the pointer. AzzeraStatoPrecedente belongs before the
 * engine call, since it empties what the previous system left.
 */
#include "reductions/esito_riduzione.h"

#include <QCoreApplication>
#include <QLabel>

#include "common/form2.h"
#include "common/form5.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "core/formato.h"
#include "reductions/motore_riduzioni.h"

namespace {

QString intero(int64_t n)
{
    return QString::fromStdString(formatta(n, "##,##0"));
}

// "1: q" with q the integer part of a / b; "0: 0" when there is nothing to divide by.
QString rapporto(int64_t a, int64_t b)
{
    if (b < 1) return QStringLiteral("0: 0");
    // Integer division drops the remainder: 1000 over 300 gives "1: 3".
    return QStringLiteral("1: ") + QString::number(a / b);
}

}  // namespace

MotoreRiduzioni& motoreRiduzioni()
{
    // Built on the first call and kept until the program ends, so every caller works with the same
    // engine.
    static MotoreRiduzioni m;
    return m;
}

void RiempiEsitoRiduzione(Form5& f, Sistema& s)
{
    const int64_t integrali = CalcolaColonneIntegrali(s);
    const int64_t n = s.NumCondizionate;
    const int64_t r = s.ColonneRidotte.colonne();
    f.lblIntegrali->setText(intero(integrali));
    f.lblCondizionate->setText(intero(n));
    f.lblRidotte->setText(intero(r));
    f.lblPerCondizionate->setText(rapporto(integrali, n));
    f.lblPercRidotte->setText(rapporto(n, r));
}

void MostraEsitoRiduzione(Sistema& s)
{
    const int64_t r = s.ColonneRidotte.colonne();
    principale().scriviPannello(3, QStringLiteral("Ridotte:  ") + intero(r));
    ScriviCostoSistema(s, CostoNullo::Importo);
    Form5& f5 = Forms::get<Form5>();
    RiempiEsitoRiduzione(f5, s);
    // mostraModale returns when Form5 closes, so the progress window and the wait pointer have to
    // go first.
    Forms::unload<Form2>();
    principale().cursoreAttesa(false);
    ui::mostraModale(f5);
}

void AzzeraStatoPrecedente(Sistema& s)
{
    servizi::chiama(servizi::ScaricaForm9);
    // Events already queued are handled here, while the merged rows still hold the old system.
    QCoreApplication::processEvents();
    s.ColonneAccorpate.svuota();
    s.NumEsaminate = 0;
    s.SistemaSalvato = false;
    s.PercentualiCalcolate = false;
    principale().svuotaListaColonne();
}

void PercorsoInterruzione(Sistema& s, bool svuotaCondizionate)
{
    s.NumCondizionate = 0;
    if (svuotaCondizionate) s.ColonneCondizionate.svuota();
    s.ColonneRidotte.svuota();
    principale().scriviPannello(2, QStringLiteral("Condizionate:  0"));
    principale().scriviPannello(3, QStringLiteral("Ridotte:  0"));
    // Comes after the count and the tables are cleared, because the cost is that of what s still
    // holds.
    ScriviCostoSistema(s);
    Forms::unload<Form2>();
    principale().cursoreAttesa(false);
}

void ScriviPannelloCondizionate(const Sistema& s)
{
    principale().scriviPannello(2, QStringLiteral("Condizionate:  ") + intero(s.NumCondizionate));
}

void MostraMemoriaEsaurita()
{
    ui::msgBox(QStringLiteral("Memoria esaurita."), ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Attenzione"));
}
