#include "mainwindow/comando_sviluppo.h"

#include <QApplication>
#include <QProgressBar>
#include <QLabel>

#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>

#if defined(__linux__)
#endif

#include "common/form2.h"
#include "common/form5.h"
#include "common/forms.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "core/formato.h"
#include "engine/sistema.h"
#include "engine/sviluppo.h"
#include "mainwindow/frmownmnu.h"

namespace {

void dimensiona(InsiemeColonne& colonne, int32_t n)
{
    colonne.azzeraColonne(n);
}

QString testo(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

std::function<void(InsiemeColonne&, int32_t)> DimensionaCondizionate = dimensiona;

void RifilaCondizionate(InsiemeColonne& colonne, int32_t n)
{
    colonne.ridimensiona(n);
    std::vector<int16_t>& v = colonne.dati();
    if (v.capacity() - v.size() >= v.size()) colonne.liberaEccesso();
}

void frmOwnMnu::AvviaSviluppo()
{
    // 1. Nothing while a long job runs; otherwise make sure the progress window is closed.
    if (Form2Visibile()) return;
    Forms::unload<Form2>();

    // 3. The integral count; fewer than five numbers is no forecast.
    const int64_t integrali = CalcolaColonneIntegrali(sistema);
    if (integrali == 0) {
        ui::msgBox(QStringLiteral("Impostare un pronostico"), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Attenzione"));
        return;
    }

    // 4. Hourglass on the main window and on the progress window.
    cursoreAttesa(true);
    Form2* f2 = &Forms::get<Form2>();
    f2->setCursor(Qt::WaitCursor);
    sistema.Interrompi = false;

    // 8. The progress window, bar up to C.
    f2->AXProgress1->setRange(0, static_cast<int>(integrali));
    f2->AXProgress1->setValue(0);
    f2->show();
    f2->repaint();

    // 10. Commit the conditions editor's current state (loaded with its defaults when
    //     it never was). A refused commit leaves the system in memory as it was.
    bool accettate = false;
    try {
        accettate = Forms::get<Form3>().CliccaAccetta();
    } catch (...) {
        accettate = false;
    }
    if (!accettate) {
        Forms::unload<Form2>();
        cursoreAttesa(false);
        return;
    }

    // 9. The win percentages belong to the previous system (kept when the commit is
    //    refused, as everything else).
    servizi::chiama(servizi::ScaricaForm9);

    // 5. Room for every column of the integral development, sized once.
    bool spazio = true;
    try {
        DimensionaCondizionate(sistema.ColonneCondizionate, static_cast<int32_t>(integrali));
    } catch (const std::bad_alloc&) {
        spazio = false;
    } catch (const std::length_error&) {
        spazio = false;
    }
    if (!spazio) sistema.ColonneCondizionate.svuota();

    // 6. The other sets are emptied and the counters start from zero.
    sistema.ColonneRidotte.svuota();
    sistema.ColonnaCorrente.fill(0);
    sistema.ColonneAccorpate.svuota();
    sistema.SistemaSalvato = false;
    sistema.NumCondizionate = 0;
    sistema.NumEsaminate = 0;
    sistema.TipoRiduzione = "Nessuna";

    // 7. The column list no longer matches the system.
    svuotaListaColonne();

    // 11.-12. Develop. Without room nothing could be stored: no column is kept.
    bool memoriaEsaurita = !spazio;
    if (spazio) {
        try {
            ProgressoForm2 progresso(sistema);
            const Risultato r = SviluppaSistema(sistema, progresso);
            memoriaEsaurita = r.esito == Esito::MemoriaEsaurita;
        } catch (const std::bad_alloc&) {
            memoriaEsaurita = true;
        } catch (...) {
            // Any other failure: the columns found so far are kept and the command goes on.
        }
    }
    if (memoriaEsaurita)
        ui::msgBox(QStringLiteral("Memoria esaurita."), ui::Pulsanti::Ok, ui::Icona::Critica,
                   QStringLiteral("Attenzione"));

    // 13. Trim in place to the columns found.
    RifilaCondizionate(sistema.ColonneCondizionate, sistema.NumCondizionate);

    // 14.
    Forms::unload<Form2>();
    repaint();

    // 15. The outcome.
    const int32_t condizionate = sistema.NumCondizionate;
    Form5* f5 = &Forms::get<Form5>();
    f5->lblIntegrali->setText(testo(formatta(integrali, "##,##0")));
    f5->lblCondizionate->setText(testo(formatta(condizionate, "##,##0")));
    f5->lblRidotte->setText(QStringLiteral("0"));
    if (condizionate > 0) f5->lblPerCondizionate->setText(QStringLiteral("1: ") + QString::number(integrali / condizionate));

    // 16.-17.
    cursoreAttesa(false);
    scriviPannello(2, QStringLiteral("Condizionate:  ") + testo(formatta(condizionate, "##,##0")));
    scriviPannello(3, QStringLiteral("Ridotte:  0"));
    ScriviCostoSistema(sistema, CostoNullo::Importo);

    // 18.-19.
    ui::mostraModale(*f5);
    sistema.SviluppoNonAggiornato = false;
}
