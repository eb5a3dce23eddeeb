// The keys every window of the program answers alike, whatever its kind of button:
// Return (or Enter) on a push button that has the focus presses it, as Space does (a
// toggle button, a check box in looks, is not ticked by Return).
// Installed once for the whole application, before any window is built:
//   installaTastiera();
// A dialog's OK (or Avvia) button is made its default with pulsantePredefinito: Return
// pressed in any control of the dialog that does not take Return itself (a box, a list,
// an option, a check box, a toggle) presses it. Esc is the dialogs' own (their cancel,
// their close box).
//   pulsantePredefinito(this, axButton1);
#pragma once

class QDialog;
class QPushButton;

void installaTastiera();

// Makes `ok` the default button of `finestra`, pressed by Return (or Enter) from any of
// its controls that leaves the key to the window. As a click would, it first takes the
// focus, so that what the control left does on leaving it (a value brought into range)
// is done before the button runs; it is then pressed when still shown and enabled. A
// focused push button still presses itself.
void pulsantePredefinito(QDialog* finestra, QPushButton* ok);
