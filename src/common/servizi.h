// Entry points that a higher layer registers at start-up so that lower layers can
// reach it without depending on it (dependencies point one way: common and engine
// at the bottom, the main window on top). An entry that nobody registered does nothing.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "common/etichette_percentuali.h"

namespace servizi {

// Sets the check marks of the fourteen condition menu items from CondizioneAttiva
// (registered by the main window).
inline std::function<void()> AggiornaMenuCondizioni;

// Opens the archive parameters window over EstrazioneIniziale..EstrazioneFinale
// (registered by the archive subsystem).
inline std::function<void()> ApriParametriArchivio;

// Unloads the win-percentage window Form9 when it is loaded, discarding the
// percentages it holds for the previous system (registered by the win-checking
// subsystem, which owns that window). Every job that replaces the reduced columns
// calls it before it runs.
inline std::function<void()> ScaricaForm9;

// The first-phase captions of the win-percentage window, while it is loaded and holds
// complete results (PercentualiCalcolate set); nullopt otherwise (registered with
// ScaricaForm9).
inline std::function<std::optional<EtichettePercentuali>()> PercentualiForm9;

template <typename F, typename... A>
inline void chiama(const F& f, A&&... a)
{
    if (f) f(std::forward<A>(a)...);
}

}  // namespace servizi
