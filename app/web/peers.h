#pragma once

#include "app/platform/controls.h"
#include "app/platform/peers.h"
#include "app/web/dom.h"

#include <memory>

// The page's elements that show the program's controls: a button for a
// command button (drawn as look::buttonLook() has it), a radio button in its
// label, a field set for a frame, a text field or a text area for a text
// box, a label, and a list only while a list box is shown; texts in black
// or their control's ForeColor. Each is made for one control, shows its
// properties as they stand and as they change, and reports the user's clicks
// and selections to it. The control owns its element through the peer.
//
// Geometry is in CSS pixels, whole at 100 % (look::toPixels, 15 twips to a
// pixel), each times the window's unit --u, which the window sets to 1px or
// less, so that the window fits a phone's screen.
namespace webpeers {

// The maker of one window's elements (attachPeer): each control's element
// lies in its frame's field set, or in the window's element (node) where it
// lies in no frame. Command buttons are drawn in the window's variant
// (Window::moreContrast); the window outlives the maker.
std::unique_ptr<PeerMaker> elementMaker(dom::Node node, const Window &window);

// Draws a command button anew in the window's variant, once that changed;
// other controls show their colours as they change.
void showLook(Control &control);

// The element that shows a control, the one that takes the focus (its
// NativePeer<dom::Node>'s); 0 where there is none (a list box never shown).
inline dom::Node nodeOf(const Control &control) { return nativeOf<dom::Node>(control); }

// The element that holds a control's children: a frame's.
dom::Node containerOf(const Control &control);

// A length in the window's unit: "calc(N * var(--u))".
std::string length(double pixels);

// A colour as CSS writes it.
std::string css(Colour colour);

} // namespace webpeers
