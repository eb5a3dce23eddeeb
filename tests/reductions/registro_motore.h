// A recording stand-in for the engine jobs of the reductions: each call records its
// arguments and what the shared state and the progress window looked like at that
// moment, then does a small fixed job.
#pragma once

#include <QLabel>
#include <QProgressBar>

#include <string>
#include <vector>

#include "common/form2.h"
#include "common/forms.h"
#include "reductions/form4.h"
#include "reductions/motore_riduzioni.h"

struct ChiamataMotore {
    // "RiduciSistema", "GarantisciPunti", "CompletaCopertura", "CompletaCoperturaUltra",
    // "RiduzioneOrtogonaleVeloce", "RiduzioneOrtogonaleAccurata"
    std::string cosa;
    int punti = 0;     // points, g, or the orthogonal argument
    int metodo = -1;
    bool garanzia100 = false;
    int finestra = 0;
    std::string tipo;  // TipoRiduzione
    bool interrompi = false;
    // Form2 at the call.
    bool form2Caricata = false, form2Visibile = false, contatoriNascosti = false;
    int barraMassimo = -1;
    QString label1;
    // The resets of a new reduction.
    bool form4Caricata = false;
    int righeAccorpate = -1;
    int esaminate = -1;
    bool salvato = true, percentuali = true;
};

class RegistroMotore {
public:
    // Installs the recording jobs; RiduciSistema keeps the first `tenute` conditioned
    // columns.
    explicit RegistroMotore(int tenute = 3) : tenute_(tenute)
    {
        MotoreRiduzioni& m = motoreRiduzioni();
        m.riduciSistema = [this](Sistema& s, int punti, int metodo, Progresso&) {
            registra(s, "RiduciSistema", punti, metodo);
            s.ColonneRidotte.svuota();
            for (int c = 1; c <= tenute_ && c <= s.NumCondizionate; ++c)
                s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(c) + 1, 5);
            return Risultato::completato();
        };
        m.garantisciPunti = [this](Sistema& s, int g, Progresso&) {
            registra(s, "GarantisciPunti", g, -1);
            s.TipoRiduzione = TestoGaranzia100(g);
            return Risultato::completato();
        };
        m.completaCopertura = [this](Sistema& s, int g, Progresso&, const OpzioniCompletamento&) {
            registra(s, "CompletaCopertura", g, -1);
            return Risultato::completato();
        };
        auto ortogonale = [this](const char* cosa) {
            return [this, cosa](Sistema& s, int arg, Progresso&) {
                registra(s, cosa, arg, -1);
                if (esitoOrtogonale.esito == Esito::Interrotto) s.Interrompi = true;
                s.ColonneRidotte.svuota();
                for (int c = 1; c <= tenute_ && c <= s.NumCondizionate; ++c)
                    s.ColonneRidotte.aggiungi(s.ColonneCondizionate.colonna(c) + 1, 5);
                return esitoOrtogonale;
            };
        };
        m.riduzioneOrtogonaleVeloce = ortogonale("RiduzioneOrtogonaleVeloce");
        m.riduzioneOrtogonaleAccurata = ortogonale("RiduzioneOrtogonaleAccurata");
        m.completaCoperturaUltra = [this](Sistema& s, int g, Progresso&, const OpzioniCompletamento&) {
            registra(s, "CompletaCoperturaUltra", g, -1);
            return Risultato::completato();
        };
    }

    std::vector<ChiamataMotore> chiamate;
    // What the orthogonal stand-ins return (a stop also sets Interrompi), after keeping
    // the first `tenute` conditioned columns.
    Risultato esitoOrtogonale = Risultato::completato();

private:
    void registra(Sistema& s, const char* cosa, int punti, int metodo)
    {
        ChiamataMotore c;
        c.cosa = cosa;
        c.punti = punti;
        c.metodo = metodo;
        c.garanzia100 = s.Garanzia100;
        c.finestra = s.FinestraCompressione;
        c.tipo = s.TipoRiduzione;
        c.interrompi = s.Interrompi;
        if (Form2* f = Forms::instance<Form2>()) {
            c.form2Caricata = true;
            c.form2Visibile = f->isVisible();
            c.contatoriNascosti = f->lblEsaminate->isHidden() && f->lblAccettate->isHidden() && f->Label2->isHidden() &&
                                  f->Label3->isHidden();
            c.barraMassimo = f->AXProgress1->maximum();
            c.label1 = f->Label1->text();
        }
        c.form4Caricata = Forms::loaded<Form4>();
        c.righeAccorpate = s.ColonneAccorpate.colonne();
        c.esaminate = s.NumEsaminate;
        c.salvato = s.SistemaSalvato;
        c.percentuali = s.PercentualiCalcolate;
        chiamate.push_back(c);
    }

    int tenute_;
};
