// The reduction-matrix file (extension .qvm): a reduced system stored over the
// positions of a forecast instead of its numbers, so that it applies to any forecast
// of the same size. Text lines ended by CR LF:
//
//   10            line 1: n, the size of the forecast
//   2             line 2: m, the number of columns
//   3             line 3: g, the guarantee in points (4, 3, 2, or 0 for none)
//   "1 2 3 4 5"   lines 4..m + 3: one column, five positions 1..n ascending
//   ...
//
// Writing (the main window's "Esporta come matrice"):
//   ScriviMatrice(percorso);          // Form17, QSaveFile; its own error message
// Applying (the matrix window):
//   QString errore;
//   std::optional<Matrice> m = LeggiMatrice(percorso, &errore);   // read and checked whole
//   if (!m) MostraErroreIO(errore);                                // nothing changed
//   else CaricaMatrice(*m);           // reduced columns + integral development
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sistema.h"

// Largest matrix file read, and longest line.
inline constexpr int64_t MassimoByteMatrice = int64_t{64} * 1024 * 1024;
inline constexpr int MassimoRigaMatrice = 4096;

// "Si è verificato l'errore seguente: " followed by the description (critical icon,
// title "Errore di I/O").
void MostraErroreIO(const QString& descrizione);

// The guarantee of line 3 from the reduction type: containing "N-1" 4, else "N-2" 3,
// else "N-3" 2, else 0 (case-sensitive).
int GaranziaMatrice(const std::string& tipoRiduzione);

// The whole text of the matrix of the reduced columns of `s` for a forecast of n
// numbers (line 1), each number replaced by its index in NumeriPronostico. nullopt
// when a column holds a number that is not in the forecast; `errore` then names it.
std::optional<QByteArray> TestoMatrice(const Sistema& s, int n, QString* errore = nullptr);

// EsportaMatrice: writes the reduced columns of `s` to `percorso` (n is the forecast
// size the main window's label shows), with the hourglass and Form17 "Salvataggio in
// corso...". The file is replaced only by a complete write; a failure, or a column
// with a number outside the forecast, shows MostraErroreIO and leaves an existing file
// as it was. An empty path writes nothing. True when the file was written.
bool ScriviMatrice(const QString& percorso, Sistema& s = sistema);

// A matrix read and checked: the first three lines as read, and per column line its
// five positions (1..n, distinct) in the order they stand.
struct Matrice {
    QString riga1, riga2, riga3;
    int numeri = 0;  // n, the value of line 1 (5..55)
    std::vector<std::array<int16_t, 5>> colonne;
};

// Reads the whole file and checks it: a regular file of at most MassimoByteMatrice
// bytes, lines of at most MassimoRigaMatrice bytes ended by LF or CR LF (a CR alone
// is refused as such, so a file with old-style line ends is named for them); line 1 a
// whole number 5..55, line 2 a whole number, at least one column line; each column
// line, its double quotes removed and split at single blanks, gives at least five
// pieces whose first five, each rounded to the nearest whole number (a half to the
// even one), are distinct positions 1..n. An empty line (also the last) is a column
// line with too few pieces. nullopt on any failure, with a description naming the
// file or the line in `errore`.
std::optional<Matrice> LeggiMatrice(const QString& percorso, QString* errore = nullptr);

// The first three lines of a matrix file as read, for the matrix window's list. nullopt
// when the file is not a regular file, cannot be read, has a line longer than
// MassimoRigaMatrice, a CR without LF or fewer than three lines; `errore` then
// describes it.
std::optional<std::array<QString, 3>> IntestazioneMatrice(const QString& percorso, QString* errore = nullptr);

// CaricaMatrice: makes the matrix the system in memory, with Form17 "Apertura file in
// corso..." shown: the reduced columns are its columns over the current forecast
// (position p gives NumeriPronostico(p)), each ascending; the merged rows emptied;
// the conditioned columns the integral development of the forecast, generated with
// Interrompi cleared and Form2 loaded unseen (unloaded after). A matrix whose sizes do
// not fit the forecast fails with nothing changed; a generation that runs out of
// memory leaves no conditioned and no reduced columns.
Risultato CaricaMatrice(const Matrice& m, Sistema& s = sistema);
