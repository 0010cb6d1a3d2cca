#pragma once

#include "app/platform/controls.h"
#include "app/platform/peers.h"
#include "app/platform/window.h"

#include <QString>

#include <memory>
#include <string>

class QWidget;

// The Qt widgets that show the program's controls: a painted button for a
// command button, a radio button, a painted frame, a list view, a line or a
// plain-text edit, a label. Each is made for one control, shows its
// properties as they stand and as they change, and reports the user's
// clicks and selections to it. The control owns its widget through the peer
// (a NativePeer<QWidget *>, app/platform/peers.h); a widget that its parent
// deleted first (a frame's options) is left alone.
namespace qtpeers {

inline QString toQString(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The maker of one window's widgets (attachPeer): each control's widget is a
// child of its frame's widget, or of the window's widget where it lies in no
// frame. Command buttons are drawn in the window's variant (moreContrast()).
std::unique_ptr<PeerMaker> widgetMaker(QWidget &widget, const Window &window);

// The widget that shows a control; null where there is none (a list box
// never shown yet, a widget deleted with its parent).
inline QWidget *widgetOf(const Control &control) { return nativeOf<QWidget *>(control); }

} // namespace qtpeers
