// The check of a winning column against the active conditions: which conditions a
// development with these settings would have broken on it (the tolerance of Recupero
// aside), and how many of its numbers lie outside the forecast.
//
// Two stages. `RicalcolaRitFrq` recomputes, when Rit/Frq is active, the delays and
// frequencies of the archive and the kind's bounds; `ErroriColonna` then only reads:
// it takes one snapshot of the condition settings and judges the five numbers as
// typed (in box order, unsorted, repeated, 0 for an empty box) kind by kind, listing
// every failing item.
//
//   sistema.ColonnaCorrente = ...;                       // the winning column at 1..5
//   RicalcolaRitFrq(sistema, testiRitFrq);               // only when kind 15 is active
//   ErroriSistema e = ErroriColonna(sistema, numeri);    // e.pronostico, e.condizioni
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

struct Sistema;

// What the check lists: the forecast line and one line per broken condition (or
// "Nessuna condizione errata.").
struct ErroriSistema {
    QString pronostico;
    QStringList condizioni;
};

// The order in which the check judges the kinds and lists their failures.
inline constexpr std::array<int, 14> OrdineErrori{1, 8, 2, 3, 9, 11, 4, 13, 5, 6, 7, 15, 10, 12};

// The texts of the conditions editor's Rit/Frq boxes.
struct TestiRitFrq {
    QString ultimeEstrazioni, ritardoMin, ritardoMax, frequenzaMin, frequenzaMax;
};
// The boxes' texts as the editor shows them when it is first loaded.
TestiRitFrq TestiRitFrqIniziali();

// The five texts of the winning column's boxes as whole numbers: the leading number
// rounded half to even; an empty box, or one without a number, is 0.
std::array<int16_t, 5> NumeriColonnaVincente(const std::array<QString, 5>& testi);

// Kind 15's preparation: CondRitFrq created anew (all 0); the delays and the
// frequencies over the whole archive; the frequencies over the latest n draws (n the
// whole value of `ultimeEstrazioni`; skipped when it holds no number); the four bounds
// from their texts (a text without a number leaves its bound 0). The archive is read
// once; a routine that cannot work shows the archive's error message, writes nothing,
// and the rest goes on with what the statistics held.
void RicalcolaRitFrq(Sistema& s, const TestiRitFrq& testi);

// The check proper: reads the system, changes nothing.
ErroriSistema ErroriColonna(const Sistema& s, const std::array<int16_t, 5>& numeri);

// The whole check: the numbers into ColonnaCorrente, the Rit/Frq preparation when
// kind 15 is active, then ErroriColonna.
ErroriSistema ControllaColonnaVincente(Sistema& s, const std::array<int16_t, 5>& numeri, const TestiRitFrq& testi);
