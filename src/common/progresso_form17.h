// The file-progress window Form17 around the system file's writing and reading and
// the filling of the column list: loaded with the caption of the work, shown without
// blocking, and moved by the work's progress reports. The work does not let events
// run, so the window is repainted by hand: only when the bar's drawing changes.
#pragma once

#include <QString>

#include "engine/sistema.h"

class Form17;

// Loads Form17 (when it is not loaded), sets its frame caption, puts the bar at 0 of
// 0..100, shows it without blocking and repaints it.
Form17& ApriForm17(const QString& didascalia);

class ProgressoForm17 : public Progresso {
public:
    explicit ProgressoForm17(Form17& f) : f_(f) {}
    // The bar's maximum (minimum 0); a negative one counts as 0.
    void massimo(int64_t max) override;
    // The bar's value, kept within its range; repaints when the filled part moves.
    bool avanza(int64_t valore, int64_t esaminate, int64_t accettate) override;
    // The bar full (the closing step of the open command).
    void pieno();

private:
    void ridisegna();
    Form17& f_;
    int riempimento_ = -1;  // the filled width last painted, in pixels
};
