// The keys every window of the program answers alike, whatever its kind of button:
// Return (or Enter) on a push button that has the focus presses it, as Space does (a
// toggle button, a check box in looks, is not ticked by Return).
// Installed once for the whole application, before any window is built:
//   installaTastiera();
// A window's default button (QPushButton::setDefault) still takes Return pressed in
// one of its boxes; Esc is the dialogs' own (their cancel, their close box).
#pragma once

void installaTastiera();
