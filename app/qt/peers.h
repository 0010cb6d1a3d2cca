#pragma once

#include "app/platform/controls.h"

#include <QString>

#include <string>

class QWidget;

// The Qt widgets that show the program's controls: a painted button for a
// command button, a radio button, a painted frame, a list view, a line or a
// plain-text edit, a label. Each is made for one control, shows its
// properties as they stand and as they change, and reports the user's
// clicks and selections to it. The control owns its widget through the peer.
namespace qtpeers {

inline QString toQString(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Makes the widget of a control, a child of parent, and attaches it.
void attach(Control &control, QWidget *parent);

// The widget that shows a control; null where there is none yet (a list box
// is given one only once it is shown).
QWidget *widgetOf(const Control &control);

} // namespace qtpeers
