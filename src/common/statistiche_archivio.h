// Archive statistics of the numbers 1..55 over the draws of the archive: the
// delay of every number counted back from a reference draw, the presences
// (frequency) of every number over the last or the first N draws, and the
// frequency over the latest n draws. They write the shared statistics of the
// system in memory (RitardiFrequenze, ClassificaNumeri, ConteggiNumeri) as the
// delay and frequency windows do when they load, and return what those windows
// show (the values per number and the ranked list), so that the windows, the
// conditions editor's commit and the winning-column check share one computation.
//
//   auto r = statistiche::NumeroEstrazioni();                 // nullopt: archive unreadable
//   statistiche::ElaboraRitardiArchivio(sistema);            // the delay window's load, unseen
//   statistiche::ElaboraPresenzeArchivio(sistema);           // the frequency window's load, unseen
//   if (!statistiche::FrequenzeUltime(sistema, 90, &righe)) ui::msgBox(MessaggioErroreArchivio, ...);
//
// Drawn values outside 1..55 are counted for no number.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct Sistema;

namespace statistiche {

// The message of a statistics run that cannot read the draws it needs ("progamma"
// as the program has always written it); critical icon, title "ERRORE".
inline const QString MessaggioErroreArchivio = QStringLiteral(
    "Si è verificato un errore! Controllare che l'archivio delle colonne sia presente nella directory del "
    "progamma e che contenga un numero di colonne sufficiente a garantire l'elaborazione.");
inline const QString TitoloErroreArchivio = QStringLiteral("ERRORE");
// Shows MessaggioErroreArchivio with its icon and title.
void MostraErroreArchivio();

// The five numbers of one draw.
using Numeri = std::array<int16_t, 5>;

// The number of draws in the archive; nullopt when the archive cannot be read.
std::optional<int32_t> NumeroEstrazioni();
// Every draw, oldest first (id order); nullopt when the archive cannot be read.
std::optional<std::vector<Numeri>> TutteLeEstrazioni();
// The n latest draws, oldest first (fewer when the archive holds fewer; none for
// n <= 0); nullopt when the archive cannot be read.
std::optional<std::vector<Numeri>> UltimeEstrazioni(int32_t n);

// What a statistics window shows after a run.
struct Risultato {
    std::array<int16_t, 56> valore{};  // per number 1..55: its delay or its presences
    QString elenco;                    // the ranked numbers, " n," each
};

// Which N draws a run examines.
enum class Ambito { Ultime, Prime };

// The delays (delay window, "Elabora"): for every number, the draws back from the
// reference draw (the newest with Ultime, the N-th with Prime) up to its latest
// appearance, scanning at most N draws. Fills ConteggiNumeri and ClassificaNumeri
// (most delayed first, ties by ascending number) and RitardiFrequenze(n, 1).
// Returns nullopt when the scan would read outside the archive (an empty archive,
// N above the number of draws): then RitardiFrequenze is untouched and no message
// is shown here.
std::optional<Risultato> CalcolaRitardi(Sistema& s, const std::vector<Numeri>& estrazioni, int32_t n, Ambito a);

// The presences (frequency window, "ElaboraPresenze"): how many of the last (or
// first) N draws hold each number; N above the number of draws counts every draw,
// N <= 0 none. Fills ConteggiNumeri and ClassificaNumeri (least frequent first,
// ties by ascending number) and, when `scriviRitardiFrequenze`, RitardiFrequenze(n, 2).
Risultato CalcolaPresenze(Sistema& s, const std::vector<Numeri>& estrazioni, int32_t n, Ambito a,
                          bool scriviRitardiFrequenze);

// The delay window's load without showing it: the delays over every draw counted
// back from the newest. On failure shows MessaggioErroreArchivio and returns
// nullopt; otherwise returns the number of draws (the window's box).
std::optional<int32_t> ElaboraRitardiArchivio(Sistema& s);
// The same over draws already read (nullopt: the archive could not be read).
std::optional<int32_t> ElaboraRitardiArchivio(Sistema& s, const std::optional<std::vector<Numeri>>& estrazioni);

// The frequency window's load without showing it: the presences over every draw
// into RitardiFrequenze(n, 2) (an empty archive gives 0 for every number). Returns
// the number of draws. When the archive cannot be read, shows MessaggioErroreArchivio
// and returns nullopt with every array as it was, so that a caller going on past the
// message works with the statistics it held before.
std::optional<int32_t> ElaboraPresenzeArchivio(Sistema& s);
std::optional<int32_t> ElaboraPresenzeArchivio(Sistema& s, const std::optional<std::vector<Numeri>>& estrazioni);

// The frequency over the latest n draws: ClassificaNumeri and ConteggiNumeri are
// created anew, then each number's count goes to RitardiFrequenze(n, 2) and
// ClassificaNumeri lists the numbers by ascending count, ties by ascending
// number. Returns false (RitardiFrequenze untouched) when the archive cannot be
// read, is empty, or n is outside 0..draws. `righe` receives the number of draws
// when the archive could be read.
bool FrequenzeUltime(Sistema& s, int32_t n, std::optional<int32_t>* righe = nullptr);
// The same over draws already read (nullopt: the archive could not be read), so that
// a caller running the three statistics in a row reads the archive once.
bool FrequenzeUltime(Sistema& s, const std::optional<std::vector<Numeri>>& estrazioni, int32_t n,
                     std::optional<int32_t>* righe = nullptr);

}  // namespace statistiche
