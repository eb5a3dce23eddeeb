// The sections of the listing ("tabulato") after its header block, each drawn on a
// started document from a running vertical position y and handing the next one back:
//
//   int32_t y = 1300;                                   // below the header block
//   if (condizioni) y = SezioneCondizioni(p, y, Forms::instance<Form3>());
//   if (vincite) y = ProspettoVincite(p, y);
//   if (colonne) SezioneSchedine(p, y);
//
// Pages are 3000 x 4000 logical units; a section that needs room starts a continuation
// page (black on white, footer "Pagina  n" at (1200, 3900)) with its own heading.
//
// Conditions: one framed block per active condition kind, in a fixed order, reading the
// committed condition tables and, for the kinds whose settings live only in the
// conditions editor, that window's controls. The editor is never loaded here (loading
// it empties the condition tables): with no editor, the lines that read it are left out.
//
// Slips: "SCHEDINE DEL SISTEMA" and five slip boxes a row, 25 a full page. Only the
// slips that fit on the page the section starts on are drawn at once; every following
// page goes to the preview as a deferred page drawn when shown, so even the largest
// system's listing is ready at once. Every page is the same whether deferred or drawn
// in sequence.
#pragma once

#include <cstdint>

#include "printing/disegno_anteprima.h"

class Form3;

int32_t SezioneCondizioni(DisegnoAnteprima& p, int32_t y, const Form3* editor);
int32_t ProspettoVincite(DisegnoAnteprima& p, int32_t y);
// `differite` false draws every page in sequence (NewPage and the page), as the tests'
// reference.
void SezioneSchedine(DisegnoAnteprima& p, int32_t y, bool differite = true);

// The columns of slip nSchedina of the system with their top-left number at (x, y):
// columns 90 apart, numbers 70 apart, a merged row's sixth number 350 below the top.
void StampaScheda(DisegnoAnteprima& p, int32_t nSchedina, int32_t x, int32_t y);

// How the slips section lays out its slips when it starts at y on a page: how many go
// on that page (the rest on continuation pages of 25), and on how many deferred pages.
struct DisposizioneSchedine {
    bool titoloQui = false;    // the title stands at y on the starting page
    bool paginaNuova = false;  // y > 3300: everything on new pages, the first one even for no slip
    int32_t yPrimaRiga = 0;    // first row on the starting page
    int32_t sullaPrima = 0;    // slips drawn on the starting page
    int32_t pagine = 0;        // continuation pages
};
DisposizioneSchedine DisponiSchedine(int32_t y, int32_t schede);
