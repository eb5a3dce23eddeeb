// The whole metodo 4 run of the reduction dialog: the first-fit pre-pass of the level
// followed by its cover completion.
#include "engine/completamento.h"
#include "engine/riduzione.h"

Risultato RiduzioneMetodo4(Sistema& s, int g, LivelloCompressione livello, Progresso& p,
                           const OpzioniCompletamento& o)
{
    if (g < 2 || g > 4) return Risultato::fallito("Garanzia non valida.");
    const PrepassaggioMetodo4 pp = ParametriPrepassaggio(g, livello);
    const bool ultra = livello == LivelloCompressione::Ultra;
    s.TipoRiduzione = TestoGaranzia100(g);
    s.FinestraCompressione = pp.finestra;
    s.Garanzia100 = pp.garanzia100;
    if (!ultra) {
        // "Massima" makes two passes over the conditioned columns.
        const int64_t n = s.NumCondizionate;
        p.massimo(pp.garanzia100 ? 2 * n : n);
        p.fase(TestoFase1di3);
    }
    // The pre-pass gets a copy of its points: the engine's raising of them stays there.
    const Risultato r = RiduciSistema(s, pp.punti, pp.metodo, p);
    if (r.esito == Esito::Interrotto) return r;
    if (!r.ok()) {
        s.TipoRiduzione = s.TipoRiduzione.substr(0, 13) + ", non completato";
        return r;
    }
    return ultra ? CompletaCoperturaUltra(s, g, p, o) : CompletaCopertura(s, g, p, o);
}

Risultato RiduzioneCompressa2(Sistema& s, int g, Progresso& p, const OpzioniCompletamento& o)
{
    return RiduzioneMetodo4(s, g, LivelloCompressione::Ultra, p, o);
}
