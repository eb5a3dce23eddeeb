// Entry points that a higher layer registers at start-up so that lower layers can
// reach it without depending on it (dependencies point one way: common and engine
// at the bottom, the main window on top). An entry that nobody registered does nothing.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include <QString>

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

// The texts of the win-percentage window's result labels, index 1..4 for 5, 4, 3 and
// 2 points (index 0 unused), and its guarantee label.
struct EtichettePercentuali {
    std::array<QString, 5> lblPuntiMin, lblPuntiMax, lblPerc;
    QString lblGaranzia;
};
// The labels of Form9 while it is loaded and holds computed percentages
// (PercentualiCalcolate), else nullopt (registered by the win-checking subsystem; the
// listing prints them).
inline std::function<std::optional<EtichettePercentuali>()> PercentualiForm9;

// Opens the forecast generator window Form14 modally (registered by the main window,
// which links the predictions subsystem; the archive's frequency and delay windows
// call it).
inline std::function<void()> ApriGeneratorePronostico;

template <typename F, typename... A>
inline void chiama(const F& f, A&&... a)
{
    if (f) f(std::forward<A>(a)...);
}

}  // namespace servizi
