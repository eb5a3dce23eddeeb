// Merging ("accorpamento"): groups of conditioned columns are replaced by single
// six-number rows in ColonneAccorpate, which stand for all the columns they hold.
// The conditioned columns stay as they are.
//
// The commands Accorpa and Disaccorpa of the main window run the steps below and
// show the texts given here; the engine shows nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sistema.h"

// The merge step. Rows are the conditioned columns taken in order; a row already
// absorbed is skipped. A row a1..a5 that is ascending, whose a5 is in the forecast and
// is not its largest number is merged with x, the forecast number next above a5, when
// the other five 5-subsets of {a1..a5, x}, in lexicographic order, are found among the
// later rows not yet absorbed, each after the row where the previous one was found:
// then the row a1..a5, x (position 7 = 0) is appended and the six rows are absorbed.
// Any other row is copied unchanged (0 at positions 6 and 7). The bar shows the row
// index, with a report every 5000 rows; a stop (a report answered false) empties
// ColonneAccorpate and sets Interrompi.
Risultato AccorpaSistema(Sistema& s, Progresso& p);

// --- the Accorpa command ------------------------------------------------------------

namespace testi_accorpa {
inline constexpr const char* Titolo = "Attenzione";
inline constexpr const char* RifiutoRidotte =
    "Impossibile accorpare il sistema.\r"
    "L'accorpamento può essere efficace soltanto su colonne condizionate.";
inline constexpr const char* GiaAccorpato = "Il sistema in memoria è già stato accorpato!";
inline constexpr const char* UnaColonna =
    "L'accorpamento del sistema genera 1 colonna composta da tutti i numeri in pronostico.\r"
    "L'operazione pertanto sarà interrotta.";
inline constexpr const char* Label5 = "Colonne accorpate:";
inline constexpr const char* Frame2 = "Accorpate/Condizionate";

inline constexpr const char* TitoloDisaccorpa = "DISACCORPA";
inline constexpr const char* NonAccorpato = "Il sistema in memoria non è un sistema accorpato!";
inline constexpr const char* Disaccorpate = "Le colonne del sistema sono state disaccorpate.";
inline constexpr const char* PannelloDisaccorpato = "Ridotte:  0";
}  // namespace testi_accorpa

// Why Accorpa refuses, checked in this order; the message of each is in testi_accorpa
// (RifiutoRidotte with the critical icon, the other two with the information icon).
enum class ControlloAccorpa { Procedi, ColonneRidotte, GiaAccorpato, UnaColonna };

// pannello3: the current text of status panel 3 (a text beginning "Accorpate:" marks
// a merged system). Refreshes NumNumeri through the integral count.
ControlloAccorpa VerificaAccorpa(Sistema& s, std::string_view pannello3);

struct EsitoAccorpa {
    Risultato risultato;
    int64_t integrali = 0;     // C(N,5)
    int32_t condizionate = 0;  // NumCondizionate
    int32_t accorpate = 0;     // k, the merged rows (0 after a stop)

    // Something was merged: panel 3 becomes TestoPannelloAccorpate(k).
    bool accorpato() const { return accorpate > 0 && accorpate < condizionate; }
};

// After the checks: empties ColonneAccorpate, clears Interrompi, sets the bar's
// maximum to NumCondizionate and runs the merge step.
EsitoAccorpa Accorpa(Sistema& s, Progresso& p);

// "Accorpate:  " + k formatted "##,##0".
std::string TestoPannelloAccorpate(int64_t k);

// The texts of the outcome window Form5 after Accorpa. A ratio whose divisor is 0 is
// not written (nothing), so its label keeps its design text "0:0".
struct TestiEsitoAccorpa {
    std::string lblIntegrali, lblCondizionate, lblRidotte;
    std::optional<std::string> lblPerCondizionate;  // "1: " + integer part of integrali / condizionate
    std::optional<std::string> lblPercRidotte;      // "1:" + condizionate / k formatted "##0.00"
    std::string Label5 = testi_accorpa::Label5;
    std::string Frame2 = testi_accorpa::Frame2;
};
TestiEsitoAccorpa TestiEsito(const EsitoAccorpa& e);

// Once the outcome window has been closed: when nothing was merged (k =
// NumCondizionate) the merged rows are dropped.
void ConcludiAccorpa(Sistema& s);

// --- the merged rows and the conditioned columns ---------------------------------------
//
// The merged rows together stand for every conditioned column, each column in exactly
// one row. The merge step makes them so; the roads that change either set afterwards
// (deleting merged rows from the column list, adding a column by hand, opening a file)
// keep them so through the routines below.

// The columns the rows of `a` stand for, in row order: each row's 5-subsets of its
// numbers (positions 1..7 that are not 0), in the order of their positions, leaving out
// the last positions first, so that the first subset is the row's first five numbers.
// A row of fewer than five numbers stands for none. Throws std::bad_alloc.
InsiemeColonne ColonneDelleRighe(const InsiemeAccorpate& a);

// Makes columns 1..n of `condizionate` the columns the rows of `a` stand for (none
// without rows): the rows are taken as they stand and the conditioned columns follow
// them. A conditioned column that a row stands for stays, in its place; the others go;
// a column of a row that no conditioned column matched is appended, in row order.
// Returns true when it changed anything (the set is left alone when the columns are
// already those of the rows). Throws std::bad_alloc (the columns then stay as they were).
bool CondizionateDalleRighe(InsiemeColonne& condizionate, int32_t& n, const InsiemeAccorpate& a);
// The same for a merged system only: without merged rows nothing changes.
bool AllineaCondizionateAlleRighe(InsiemeColonne& condizionate, int32_t& n, const InsiemeAccorpate& a);
bool AllineaCondizionateAlleRighe(Sistema& s);

// A column added by hand to the conditioned columns: appended to them (the array
// follows the count) and, in a merged system, also appended to the merged rows as a
// row of its own, so that the system plays it and stays merged.
void AggiungiCondizionata(Sistema& s, const std::array<int16_t, 5>& colonna);

// --- the Disaccorpa command ------------------------------------------------------------

// NonAccorpato when there are no merged rows (message testi_accorpa::NonAccorpato);
// otherwise drops them: panel 3 becomes "Ridotte:  0" and the message is
// testi_accorpa::Disaccorpate, both under the title "DISACCORPA".
enum class EsitoDisaccorpa { NonAccorpato, Disaccorpato };
EsitoDisaccorpa Disaccorpa(Sistema& s);
