// The fast orthogonal reduction: a first-fit start from the guarantee reduction,
// completed by the scan of CompletaOrtogonale.
#include "engine/ortogonale.h"
#include "engine/riduzione.h"

Risultato RiduzioneOrtogonaleVeloce(Sistema& s, int g, Progresso& p)
{
    if (g < 1 || g > 4) {
        s.ColonneRidotte.svuota();
        return Risultato::fallito("Garanzia non valida per la riduzione ortogonale.");
    }
    if (g == 1) {
        // "Garanzia 2, non al 100%": the plain first-fit result at two points.
        return RiduciSistema(s, 2, 3, p);
    }
    Risultato r = RiduciSistema(s, g, 3, p);
    // A stop inside the first-fit ends the whole job (the dialog answers a stop the
    // same way wherever it came from); a failure has already emptied the set.
    if (!r.ok()) return r;
    return CompletaOrtogonale(s, g, p);
}
