// The conditions editor's controls as the system file sees them: read into the plain
// `StatoForm3` for saving, and put back from an opened file through the controls'
// own handling, in the order in which the file's items come.
#pragma once

#include "mainwindow/filesistema.h"

class Form3;

// Every control of the editor that StatoForm3 names, as it stands.
filesistema::StatoForm3 LeggiStatoForm3(const Form3& f);

// The file's items into the editor (reading steps 8 to 17, the window's part): List1's
// ticks one by one through its own handling (which rebuilds CondNumeriFissi and keeps
// at most five), the combo boxes through theirs (Combo1/Combo2 keep the minimum not
// above the maximum), the list texts, the text boxes, the grid of position 1 with
// Check20, and the fifteen "attiva" boxes. The five delay and frequency boxes only
// when `conRitardiFrequenze` (the file's flag 15): otherwise they keep what they show.
// The condition tables are the caller's (ApplicaParteMotore, CopiaControlliInTabelle).
void ApplicaStatoForm3(Form3& f, const filesistema::StatoForm3& s, bool conRitardiFrequenze);
