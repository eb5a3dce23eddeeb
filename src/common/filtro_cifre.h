// The typing rule of the numeric boxes: a typed character is kept only when it is a
// digit (or lies in a narrower range, for a box that takes one position). Keys that
// type nothing keep working: arrows, Delete, Home, End, so text can still be removed
// with Delete or by typing over a selection; Tab, Esc and Return, so the window still
// moves the focus, closes or presses its button; and the Ctrl shortcuts. Backspace is
// kept or discarded as the box wants; a character with Alt or Meta is discarded.
//
//   soloCifre(txtDay, Backspace::Scartato);      // the box keeps the rule for its life
//   if (tastoScartato(*k, Backspace::Ammesso)) return true;   // inside an event filter
#pragma once

#include <QChar>

class QKeyEvent;
class QLineEdit;

enum class Backspace { Ammesso, Scartato };

// True when the key press must be discarded under the rule; `da`..`a` are the
// characters accepted. The editing shortcuts (select all, copy, cut, undo, redo) pass
// like every other Ctrl key; a paste is discarded here (see filtraTastoCifre).
bool tastoScartato(const QKeyEvent& k, Backspace b, QChar da = u'0', QChar a = u'9');

// The rule for a key press in `box`, a paste included: a paste is typing of the
// clipboard's text and goes in only when every character would. True when the event
// is consumed (discarded, or the paste done here).
bool filtraTastoCifre(QLineEdit& box, const QKeyEvent& k, Backspace b, QChar da = u'0', QChar a = u'9');

// Installs the rule on `box` (the filter object is a child of the box).
void soloCifre(QLineEdit* box, Backspace b);
