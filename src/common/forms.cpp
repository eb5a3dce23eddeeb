#include "common/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

struct Voce {
    std::type_index tipo;
    QPointer<QWidget> finestra;
    bool inScaricamento = false;
};

// In load order; a window destroyed elsewhere leaves a null pointer, dropped on the next visit.
std::vector<Voce>& registro()
{
    static std::vector<Voce> r;
    return r;
}

std::vector<Voce>::iterator cerca(std::type_index t)
{
    auto& r = registro();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Voce& v) { return v.finestra.isNull(); }), r.end());
    return std::find_if(r.begin(), r.end(), [&](const Voce& v) { return v.tipo == t; });
}

}  // namespace

QWidget* Forms::trova(std::type_index t)
{
    auto it = cerca(t);
    return it == registro().end() ? nullptr : it->finestra.data();
}

void Forms::registra(std::type_index t, QWidget* w)
{
    auto it = cerca(t);
    if (it != registro().end()) {
        it->finestra = w;
        return;
    }
    registro().push_back({t, QPointer<QWidget>(w), false});
}

void Forms::scarica(std::type_index t)
{
    auto it = cerca(t);
    if (it == registro().end() || it->inScaricamento) return;
    it->inScaricamento = true;
    QPointer<QWidget> w = it->finestra;
    if (auto* s = dynamic_cast<FormScaricabile*>(w.data())) s->Unload();
    // The handling may have loaded or unloaded other windows: look the entry up again.
    it = cerca(t);
    if (it != registro().end() && it->finestra == w) registro().erase(it);
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

void Forms::unloadAll()
{
    // Newest first; a window's unload handling may unload others or load new ones,
    // so take the last loaded window each time.
    for (int guardia = 0; guardia < 10000; ++guardia) {
        auto& r = registro();
        r.erase(std::remove_if(r.begin(), r.end(), [](const Voce& v) { return v.finestra.isNull(); }), r.end());
        auto it = std::find_if(r.rbegin(), r.rend(), [](const Voce& v) { return !v.inScaricamento; });
        if (it == r.rend()) break;
        scarica(it->tipo);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
