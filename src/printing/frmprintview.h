// frmPrintView "Anteprima di stampa su tabulato": the print-preview window, whose only
// control is PrinterPreview1. Loaded unseen through Forms by a report, shown maximised
// and modal by ShowReport. Unloading it (its close box, or PrintReport when every page
// is printed) deletes the document's files; the next report loads a new window.
//
//   Forms::unload<frmPrintView>();   // a report that stopped half-way left one behind
//   DisegnoAnteprima& p = *Forms::get<frmPrintView>().PrinterPreview1;
//   if (!p.StartDoc()) return;       // no printer
//   ...draw...; p.EndDoc(); p.ShowReport();
//
// A document is recorded once per window: StartDoc on a window whose document has ended
// does nothing.
#pragma once

#include <QWidget>

#include "common/forms.h"
#include "printing/printerpreview.h"

class frmPrintView : public QWidget, public FormScaricabile {
    Q_OBJECT
public:
    frmPrintView();

    PrinterPreview* PrinterPreview1;

    void Unload() override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* e) override;
};
