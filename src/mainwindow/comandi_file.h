// The File menu's system commands: a new system, opening a system file, saving it,
// saving it under a new name and exporting the reduced columns as a reduction matrix;
// with the save question of the exit, the caption, the saved flag and the state of
// `Salva`. The file itself is filesistema.h.
//
// The current system's file is the main window's `CommonDialog1_FileName` (empty for a
// system without a file); the reports read it through principale().fileSistema(). The
// export has a dialog of its own, so it never changes that name. The system's dialogs
// (open, save-as, the save of every save question) start at that file; without one,
// in the folder of the system file last opened or saved, else in the working folder;
// never where the export's dialog was left (the matrix folder).
//
// Every command acts on the started main window (nothing without one) and may be called
// from any menu item, button or toolbar key; none has a guard of its own beyond what is
// written here.
#pragma once

#include <QString>

#include <functional>

class frmOwnMnu;

// "&Nuovo sistema": after the save question (unsaved changes only; Yes runs save-as, and
// a cancelled dialog or a failed write stops the command with nothing changed) the
// system, the forecast, the conditions editor, the column list, the panels and the
// shares start empty; no file, `Salva` disabled, saved.
void Nuovo_Click();

// "&Apri sistema": the save question "Vuoi salvare il sistema ?" (unsaved changes only;
// after Yes a save that did not happen stops the command), the open dialog, then the whole file is read and checked before anything changes. A
// file that cannot be read shows the incompatibility message and changes nothing (as
// a cancelled open). After a good read: caption and file name are the path, `Salva`
// enabled, saved, the column list empty.
void ApriSistema();

// "&Salva": rewrites the current system's file without a dialog (nothing without one).
void Salva_Click();

// "Salva &con nome...": the save dialog (confirms replacing a file; a name typed without
// an extension gets ".qvt", and the question is asked for that name), then the save. The
// chosen path becomes the current file's name whatever the save does; `Salva` enabled.
// True when the system was written (false: dialog cancelled, or the write failed with
// its message). The save questions of New, Open and the exit run it too.
bool SalvaConNome_Click();

// "Esporta come &matrice": the reduced columns into a reduction-matrix file chosen in
// a dialog of its own (".qvm" added to a name typed without an extension), through
// EsportaMatrice. Enables `Salva`.
void EsportaComeMatrice_Click();

// The writer of the reduction-matrix file (`EsportaMatrice`, with its own progress and
// error message), registered by the matrix-file code. While it is not registered the
// menu item "Esporta come &matrice" is disabled and the export does nothing.
inline std::function<void(const QString&)> EsportaMatrice;

// Writes the system in memory to `percorso` (SalvaSistema): false without a path,
// on Esc at the question about the conditioned columns (nothing written), or when
// the write failed (its message already shown); the old file is then kept whole,
// caption and flags unchanged. On success the caption is "Quorvantel - sistema: " + path.
// Leaves the hourglass to the caller.
bool SalvaSistema(const QString& percorso);

// The reading part of the open command: the file at `percorso` read, checked and put
// into the system, the editor, the shares and the main window; caption set. False when
// the file was refused (message shown, nothing changed).
bool LeggiSistema(const QString& percorso);

// `Salva` and the toolbar's third button ("salva"), enabled and disabled together.
void AbilitaSalva(bool abilitato);
bool SalvaAbilitato();

// What the commands keep in the main window: the column list's state (ListaColonne)
// and the exit's save question running save-as. Once per main window.
void PreparaComandiFile(frmOwnMnu& w);

