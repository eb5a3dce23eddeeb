// The typing rule of the numeric boxes: a typed character is kept only when it is a
// digit (or lies in a narrower range, for a box that takes one position). Keys that
// type nothing (arrows, Delete, Home, End, Tab) keep working, so text can still be
// removed with Delete or by typing over a selection; Backspace is kept or discarded
// as the box wants, and a key with Ctrl, Alt or Meta types nothing.
//
//   soloCifre(txtDay, Backspace::Scartato);      // the box keeps the rule for its life
//   if (tastoScartato(*k, Backspace::Ammesso)) return true;   // inside an event filter
#pragma once

#include <QChar>

class QKeyEvent;
class QLineEdit;

enum class Backspace { Ammesso, Scartato };

// True when the key press must be discarded under the rule; `da`..`a` are the
// characters accepted.
bool tastoScartato(const QKeyEvent& k, Backspace b, QChar da = u'0', QChar a = u'9');

// Installs the rule on `box` (the filter object is a child of the box).
void soloCifre(QLineEdit* box, Backspace b);
