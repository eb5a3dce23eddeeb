// The saved-system file (.qvt): a whole system (forecast boxes, status texts, the
// three column sets, the conditions editor's state with the condition tables that
// cannot be rebuilt from it, the reduction type, the share rows) as Windows-1252
// text, one value a line, CR LF after every line.
//
// This layer has no windows. It offers:
//   - `FileSistema`, a plain value holding every item of the file, and
//     `StatoForm3`, the conditions editor's controls as plain data (one field per
//     control, named as the control);
//   - `LeggiFileSistema` / `AnalizzaFileSistema`: read and check a whole file into a
//     `FileSistema`, or refuse it with one error (nothing else is touched);
//   - `ScriviFileSistema` / `SalvaFileSistema`: the bytes of a `FileSistema`, and
//     their writing through QSaveFile (a failed save keeps the old file whole);
//   - `CostruisciFileSistema`: the value from the system in memory, the main
//     window's boxes and panels, the editor's state and the share rows;
//   - `ApplicaParteMotore` and `CopiaControlliInTabelle`: what reading a file does
//     to the system in memory.
//
// How the main window uses it.
//
// Saving (`SalvaSistema`): read the 55 boxes, the panels 2..4 and the editor's
// controls (loading Form3 with its defaults when it is not loaded) into the plain
// types and the share rows with LeggiRigheQuote() (filesistema_quote.h; a
// database failure is a write failure); when DomandaSalvataggioCondizionate(sistema)
// ask TestoDomandaCondizionate() (No: conCondizionate = false; Esc: nothing written); then
//     FileSistema v = CostruisciFileSistema(sistema, box, pannelli, stato, quote, conCondizionate);
//     EsitoScrittura e = SalvaFileSistema(path, v, &form17);
// Fallito: show TestoErroreScrittura() + e.descrizione (critical, TitoloErroreIO()),
// caption and saved flag untouched; the old file is still there, whole.
//
// Opening (the middle of `ApriSistema`): first
//     EsitoLettura r = LeggiFileSistema(path, &form17);
// On failure show TestoFileIncompatibile() (critical, TitoloErroreIO()): nothing has
// changed (r.errore says where and why, for a log or a test). On success apply, in
// this order:
//   1. RipristinaRigheQuote(r.valore.quote) (one transaction; on ErroreArchivio show
//      the incompatibility message and stop: still nothing changed);
//   2. unload and load Form3 (its load empties the editor's tables, clears the flags);
//   3. the boxes from r.valore.chkPron, box 0 to 54 (each change runs
//      AggiornaPronostico), then ImpostaCondizioniPronostico;
//   4. the panels 2..4 from r.valore.pannelli, verbatim;
//   5. ApplicaParteMotore(r.valore, sistema)  (columns, tables, flags, reduction type);
//   6. the editor's controls from r.valore.form3: List1's selections one by one through
//      its own handling, the combo boxes through theirs, the list texts, the text
//      boxes, Check18/Check20 (position 1), chkAttivo;
//   7. CopiaControlliInTabelle(state read back from the controls, sistema), since the
//      combo handlers may have moved a minimum; AggiornaMenuCondizioni; the caption.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sistema.h"
#include "engine/tabelle.h"

namespace filesistema {

// --- texts of the messages around the file -------------------------------------------

// The refusal of a file that cannot be read (critical icon, title "Errore di I/O").
QString TestoFileIncompatibile();
// Prefix of a write failure, followed by its description (critical icon, "Errore di I/O").
QString TestoErroreScrittura();
// The question before leaving the conditioned columns out (question icon, Yes/No,
// title "Attenzione").
QString TestoDomandaCondizionate();
// The title of both failure messages.
QString TitoloErroreIO();

// --- the conditions editor's controls as plain data ----------------------------------

// One field per control of Form3, named as the control; arrays of controls are
// arrays indexed as the control array. A check box holds its Value (0 or 1), a
// combo box its ListIndex, a text box its Text, a list box its item texts. The
// initialisers are what the editor's load puts (design values, then the load's
// combo indexes), so a default-constructed `StatoForm3` is a freshly loaded editor.
struct StatoForm3 {
    // Kind 1: the fixed-number candidates (the forecast's numbers ascending) and
    // whether each item is ticked.
    QStringList List1;
    std::vector<bool> List1Selected;
    // Kind 2: "Minimo" ("1".."6"), "Massimo" ("1".."5"), "Tipo" ("Gruppo", "Totale").
    int Combo1 = 0;
    int Combo2 = 4;
    int Combo3 = 1;
    // Kind 3: "0".."5" presences; "Interruzioni massime consecutive" ("1".."5").
    std::array<int, 6> Check1{1, 1, 1, 1, 1, 1};
    int Combo5 = 4;
    // Kind 4: the editing boxes of a filter column and the list of filter columns.
    std::array<int, 55> chkNumeriCF{};
    std::array<int, 6> chkPuntiCF{};
    QStringList List2;
    // Kind 5: the editing boxes of a section and the list of sections.
    QString txtSezioneDa = QStringLiteral("1");
    QString txtSezioneA = QStringLiteral("55");
    QString txtSezioneMin = QStringLiteral("0");
    QString txtSezioneMax = QStringLiteral("5");
    QString txtSezioneCMin = QStringLiteral("1");
    QString txtSezioneCMax = QStringLiteral("5");
    QStringList List3;
    // Kind 6: "Somma globale minima", "Somma globale massima".
    std::array<QString, 2> txtSomma{QStringLiteral("15"), QStringLiteral("265")};
    // Kind 7.
    QString txtPariMin = QStringLiteral("0");
    QString txtPariMax = QStringLiteral("5");
    QString txtPariCons = QStringLiteral("5");
    QString txtDispariMin = QStringLiteral("0");
    QString txtDispariMax = QStringLiteral("5");
    QString txtDispariCons = QStringLiteral("5");
    // Kind 8: bounds and "Tipo" ("Unità", "Segni").
    QString txtDistanzaMin = QStringLiteral("0");
    QString txtDistanzaMax = QStringLiteral("50");
    int Combo6 = 0;
    // Kind 9 (chkGruppiDispari(6) is never shown).
    std::array<int, 4> chkGruppiPari{1, 1, 1, 1};
    std::array<int, 7> chkGruppiDispari{1, 1, 1, 1, 1, 1, 1};
    // Kind 10: presences "0".."5"; "InterruzioniPD massime consecutive" ("1".."5").
    std::array<int, 6> chkInterruzioniPD{1, 1, 1, 1, 1, 1};
    int Combo7 = 4;
    // Kind 11: the grid of the position shown in txtPosizioni, and its "attivo".
    std::array<int, 55> Check18{};
    QString txtPosizioni = QStringLiteral("1");
    int Check20 = 0;
    // Kind 12: the sign buttons' captions ("", "P", "D"), "Passo" ("N","1","2","3"),
    // presences "0".."5", and the list of sequences.
    std::array<QString, 3> Command11{};
    int Combo8 = 1;
    std::array<int, 6> Check2{};
    QStringList List4;
    // Kind 13: draws to consider, most points ("0".."6").
    QString txtNcolonne = QStringLiteral("10");
    int Combo10 = 6;
    // Kind 14: failed conditions tolerated ("0".."6").
    int Combo9 = 0;
    // Kind 15.
    QString txtRitardoMin = QStringLiteral("0");
    QString txtRitardoMax = QStringLiteral("100");
    QString txtUltimeEstrazioni = QStringLiteral("90");
    QString txtFrequenzaMin = QStringLiteral("0");
    QString txtFrequenzaMax = QStringLiteral("90");
    // The fifteen "attiva" boxes: box k is kind k + 1.
    std::array<int, 15> chkAttivo{};

    bool operator==(const StatoForm3&) const = default;
};

// Number of entries of each combo box of the editor.
inline constexpr int VociCombo1 = 6, VociCombo2 = 5, VociCombo3 = 2, VociCombo5 = 5,
                     VociCombo6 = 2, VociCombo7 = 5, VociCombo8 = 4, VociCombo9 = 7,
                     VociCombo10 = 7;

// --- share rows ----------------------------------------------------------------------

// One row of table `quotesistema` (every field is text in the archive); an empty
// optional is a field without value. `quotesistema` (the number of shares) goes
// into the file as an integer when its text is one ("10"), else as a text, so that
// no value is lost.
struct RigaQuota {
    std::optional<QString> quotesistema;
    std::optional<QString> nominativo;   // at most 25 characters
    std::optional<QString> telefono;     // at most 15 characters
    std::optional<QString> numeroquote;  // at most 2 characters
    std::optional<QString> percentuale;

    bool operator==(const RigaQuota&) const = default;
};


// --- the file as a value -----------------------------------------------------------------

// Every item of a system file, in the file's order.
struct FileSistema {
    // 1: the forecast boxes chkPron(0..54), 0 or 1 (box i is number i + 1).
    std::array<uint8_t, 55> chkPron{};
    // 2: the texts of status panels 2, 3 and 4.
    std::array<QString, 3> pannelli{QStringLiteral("Condizionate:  0"), QStringLiteral("Ridotte:  0"),
                                    QString::fromUtf8("Costo Sistema (€):  0")};
    // 3-4: the conditioned columns (their count N is ColonneCondizionate.colonne()).
    InsiemeColonne ColonneCondizionate;
    // 5-6: the reduced columns.
    InsiemeColonne ColonneRidotte;
    // 7-8: the merged rows; the file keeps positions 1..6, position 7 is 0.
    InsiemeAccorpate ColonneAccorpate;
    // 9-11, the list texts of 13, 15 and 20, 16, 17, the controls of 21, 23, 24, 25.
    // Reading also fills List1 (the ticked boxes' numbers) and Check18/Check20 from
    // position 1 of CondPosizioni, as the reading shows them.
    StatoForm3 form3;
    // 13: filter columns, one table column per item of List2.
    Tabella2D<bool> CondColonneFiltroNumeri{55, 0};
    Tabella2D<bool> CondColonneFiltroPunti{6, 0};
    // 15: sections, one table column per item of List3.
    Tabella2D<int16_t> CondSezioni{6, 0};
    // 18: positions (p, c), p = 1..5, c = 1..56, values 0 or 1.
    Tabella2D<int16_t> CondPosizioni{5, 56};
    // 20: parity sequences, one table column per item of List4.
    Tabella2D<int16_t> CondSequelePD{4, 0};
    Tabella2D<bool> CondSequelePDPresenze{6, 0};
    // 21-22: CondizioneAttiva(13) and, when it is true, the past draws (55 x D, D the
    // numeric value of txtNcolonne).
    bool CondizioneAttiva13 = false;
    Tabella2D<bool> CondPuntiColonne{0, 0};
    // 23-24: CondizioneAttiva(15) and, when it is true, delays and frequencies.
    bool CondizioneAttiva15 = false;
    Tabella2D<int16_t> RitardiFrequenze{55, 2};
    // 26.
    QString TipoRiduzione = QStringLiteral("Nessuna");
    // 27-28.
    std::vector<RigaQuota> quote;

    bool operator==(const FileSistema&) const = default;
};

// --- reading -------------------------------------------------------------------------------

// Why a file was refused: the line (from 1; 0 for the file as a whole) and what
// was wrong there. The user sees only TestoFileIncompatibile().
struct ErroreLettura {
    int64_t riga = 0;
    QString motivo;
};

struct EsitoLettura {
    bool ok = false;
    FileSistema valore;
    ErroreLettura errore;
};

// Longest line content accepted (the CR LF not counted).
inline constexpr int LunghezzaMassimaRiga = 4096;
// Largest file accepted (far above any system: every column set full).
inline constexpr int64_t DimensioneMassimaFile = int64_t{1} << 30;

// Reads and checks the whole file at `percorso`. A missing name, a directory, a
// FIFO or other non-regular file (checked without blocking), an unreadable or
// oversized file is refused like a malformed one. `progresso` (may be null) gets
// the bar's maximum (the file's length / 128) and its values (reading position /
// 128 - 1) at the points where the file-progress window moves.
EsitoLettura LeggiFileSistema(const QString& percorso, Progresso* progresso = nullptr);
// The same on bytes already in memory.
EsitoLettura AnalizzaFileSistema(const char* dati, int64_t lunghezza, Progresso* progresso = nullptr);
inline EsitoLettura AnalizzaFileSistema(const QByteArray& dati, Progresso* progresso = nullptr)
{
    return AnalizzaFileSistema(dati.constData(), dati.size(), progresso);
}

// --- writing -------------------------------------------------------------------------------

struct EsitoScrittura {
    enum class Stato { Scritto, SenzaPercorso, Fallito };
    Stato stato = Stato::Scritto;
    QString descrizione;  // for Fallito
    bool ok() const { return stato == Stato::Scritto; }
};

// The bytes of the file. Texts go out as Windows-1252: a double quote becomes an
// apostrophe, a character the code page lacks "?", CR and LF a blank; texts are
// cut to what a line (or a share field) can hold. A value that the reader would
// refuse (a box other than 0/1, a combo index past its list, a number outside
// 1..55 in a column...) fails the writing instead (Fallito, with the reason),
// so every file written reads back. `progresso` gets maximum N (when N > 0) and the
// number of the column just written after every 200 conditioned columns.
EsitoScrittura ScriviFileSistema(const FileSistema& v, QByteArray& uscita, Progresso* progresso = nullptr);
// Writes the file through QSaveFile: on any failure the previous file at `percorso`
// stays as it was. An empty path writes nothing (SenzaPercorso, no message).
EsitoScrittura SalvaFileSistema(const QString& percorso, const FileSistema& v, Progresso* progresso = nullptr);

// --- from and to the system in memory ----------------------------------------------------

// True when the save must ask TestoDomandaCondizionate(): there are reduced columns
// and more than 500,000 conditioned ones.
bool DomandaSalvataggioCondizionate(const Sistema& s);

// The value to write: the system in memory (columns 1..NumCondizionate of the
// conditioned set, or none when `conCondizionate` is false; the memory is not
// changed), the main window's boxes and panel texts 2..4, the editor's controls and
// the share rows in table order.
FileSistema CostruisciFileSistema(const Sistema& s, const std::array<uint8_t, 55>& chkPron,
                                  const std::array<QString, 3>& pannelli, const StatoForm3& form3,
                                  std::vector<RigaQuota> quote, bool conCondizionate = true);

// What reading the file does to the system in memory, reading steps 2 to 20 (the
// windows' own parts aside): the editor's tables re-created and the flags cleared,
// the forecast from the boxes, the three column sets (moved out of `v`, which keeps
// empty sets), CondNumeriFissi from the first five ticked items of List1, the filter,
// section, position and sequence tables, the past draws and CondPuntiMassimi when
// the file's flag 13 is true (else the draws kept), delays and frequencies when the
// file's flag 15 is true (else kept), CondizioneAttiva(k + 1) = chkAttivo(k), the
// past draws emptied when flag 13 ends false, TipoRiduzione, and the copy of the
// editor's controls into the tables (CopiaControlliInTabelle on v.form3).
void ApplicaParteMotore(FileSistema& v, Sistema& s);

// Reading step 20: the editor's controls copied into the condition tables
// (CondConsecutivita, CondInterruzioni, CondSomma, CondPariDispari, CondDistanza,
// CondInterruzioniPD, CondGruppi, ErrateAmmesse).
void CopiaControlliInTabelle(const StatoForm3& f, Sistema& s);

// The numeric value of a box's text (valoreDi of common/testo.h: the leading
// number, 0 when there is none) rounded to a whole number, halves to even,
// saturated to 64 bits. D, the past draws of item 22, is this of txtNcolonne.
int64_t ValoreInteroTesto(const QString& testo);

}  // namespace filesistema
