/*
 * Runs the completion engine on the system in memory and then presents the outcome, whatever the
 * result. The engine works directly on s, so the column count and reduction text are copied
 * beforehand and compared afterwards. Form2 is open during the run and unloaded before Form5 or an
 * error message appears.
 */
#include "reductions/garantisci_punti.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "common/errore_riduzione.h"
#include "common/form2.h"
#include "common/form5.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/servizi.h"
#include "common/ui.h"
#include "core/formato.h"
#include "reductions/esito_riduzione.h"
#include "reductions/motore_riduzioni.h"

Risultato ComandoGarantisciPunti(int g, Sistema& s)
{
    servizi::chiama(servizi::ScaricaForm9);
    s.Interrompi = false;

    Form2& f2 = Forms::get<Form2>();
    ProgressoForm2 progresso(s);
    progresso.massimo(s.NumCondizionate);
    f2.show();
    f2.repaint();

    const int32_t primaRidotte = s.ColonneRidotte.colonne();
    // A copy, not a reference: a reference would follow the engine's rewrite and the comparison
    // below would see no change.
    const std::string primaTipo = s.TipoRiduzione;
    const Risultato r = motoreRiduzioni().garantisciPunti(s, g, progresso);
    // Columns appended or a new reduction text: the saved system is not this one.
    if (s.ColonneRidotte.colonne() != primaRidotte || s.TipoRiduzione != primaTipo) s.SistemaSalvato = false;
    // No return here: the columns already appended stay in s and are still counted and shown.
    if (r.esito == Esito::Fallito || r.esito == Esito::MemoriaEsaurita) {
        Forms::unload<Form2>();
        MostraErroreRiduzione(s, r.descrizione);
    }

    const int64_t m = s.ColonneRidotte.colonne();
    principale().scriviPannello(3, QStringLiteral("Ridotte: ") + QString::fromStdString(formatta(m, "##,##0")));
    ScriviCostoSistema(s, CostoNullo::Importo);
    Form5& f5 = Forms::get<Form5>();
    RiempiEsitoRiduzione(f5, s);
    Forms::unload<Form2>();
    ui::mostraModale(f5);
    return r;
}
