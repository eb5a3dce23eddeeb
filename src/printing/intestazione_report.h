// The opening of a plain-paper report and its header block, shared by the listing
// (Form21) and the share report (Form23).
//
//   DisegnoAnteprima* p = IntestazioneReport(*this, Check1->isChecked());
//   if (!p) return;                    // no printer: the message has been shown
//   int32_t y = 1300;                  // page 1 carries the block; Verdana 11 regular
//   ...the caller's sections...; p->EndDoc(); p->ShowReport();
//
// Opening: without a printer on the current port, "Nessuna stampante installata!!"
// (error icon, "Attenzione") and nothing else: no preview window, no document. With
// one, frmPrintView is loaded unseen, the calling window takes the hourglass pointer,
// and the document starts portrait over the logical page (0, 0)-(3000, 4000) with the
// black pen and the face "verdana".
//
// Block on page 1: title, subtitle, rule, footer "Pagina  1", the box "Informazioni sul
// sistema" (read now from the system in memory and the main window) and, when asked
// for, the forecast box. Nothing read here can fail the block: a value that cannot be
// read leaves its line out.
#pragma once

#include <QString>

#include "printing/disegno_anteprima.h"

class QWidget;

// Opening and block on frmPrintView's preview: the preview to go on drawing on, or
// nullptr when no printer is installed.
DisegnoAnteprima* IntestazioneReport(QWidget& chiamante, bool conPronostico);

// Opening and block on a given preview (the reports' tests pass the call-logging
// stand-in): false when no printer is installed (the message has been shown, nothing
// was drawn).
bool IntestazioneReport(DisegnoAnteprima& p, QWidget& chiamante, bool conPronostico);

// The footer of the page being drawn: "Pagina " and the page number in leading-blank
// form at (1200, 3900), Verdana 12 regular.
void PiePaginaReport(DisegnoAnteprima& p);

// The system's name as the header prints it: the part of the file path after its last
// "/" or "\", cut to 18 characters and "..." when longer than 21.
QString NomeSistemaReport(const QString& file);
