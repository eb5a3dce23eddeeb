#include "common/progresso_form17.h"

#include <QGroupBox>
#include <QProgressBar>

#include <algorithm>
#include <limits>

#include "common/form17.h"
#include "common/forms.h"

Form17& ApriForm17(const QString& didascalia)
{
    Form17& f = Forms::get<Form17>();
    f.Frame1->setTitle(didascalia);
    f.ProgressBar1->setRange(0, 100);
    f.ProgressBar1->setValue(0);
    f.show();
    f.repaint();
    return f;
}

void ProgressoForm17::massimo(int64_t max)
{
    const int64_t m = std::clamp<int64_t>(max, 0, std::numeric_limits<int>::max());
    f_.ProgressBar1->setRange(0, static_cast<int>(m));
    ridisegna();
}

bool ProgressoForm17::avanza(int64_t valore, int64_t, int64_t)
{
    QProgressBar* b = f_.ProgressBar1;
    const int v = static_cast<int>(std::clamp<int64_t>(valore, b->minimum(), b->maximum()));
    if (v != b->value()) {
        b->setValue(v);
        ridisegna();
    }
    return true;
}

void ProgressoForm17::pieno()
{
    QProgressBar* b = f_.ProgressBar1;
    b->setValue(b->maximum());
    ridisegna();
}

void ProgressoForm17::ridisegna()
{
    // A repaint per report would cost more than the work between two reports when a
    // file has millions of columns: the bar is drawn again only when its filled part
    // covers another pixel.
    const QProgressBar* b = f_.ProgressBar1;
    const int64_t ampiezza = std::max<int64_t>(1, int64_t{b->maximum()} - b->minimum());
    const int riempimento =
        static_cast<int>((int64_t{b->value()} - b->minimum()) * std::max(1, b->width()) / ampiezza);
    if (riempimento == riempimento_) return;
    riempimento_ = riempimento;
    f_.repaint();
}
