#pragma once

#include "app/platform/peers.h"

#include <windows.h>

#include <string>

// The child windows of Windows' own classes that show the program's
// controls: an owner-drawn BUTTON for a command button, a radio BUTTON, a
// group-box BUTTON for a frame (its options are its children), an EDIT, a
// STATIC, and a LISTBOX only once a list box is shown. Each is made for one
// control, shows its properties as they stand and as they change, and is
// destroyed with its peer.
//
// A command button's window text is its accessible name (or its caption
// where it has none): Windows' accessibility reads a button by its text,
// while the button draws only its caption. A text box with an accessible
// name answers for it through WM_GETOBJECT.
namespace winpeers {

// UTF-8 to UTF-16 and back.
std::wstring wide(const std::string &text);
std::string narrow(const wchar_t *text);

// What the peers need of the window that holds them: the parent of a
// control without a frame, the scale, the font, the tool tips.
class Host {
public:
    virtual ~Host() = default;
    virtual HWND handle() const = 0;
    // Device pixels to a twip: the window's DPI over 1,440.
    virtual double pixelsPerTwip() const = 0;
    virtual HFONT font() const = 0;
    // Shows text as the tool tip of a child window; empty removes it.
    virtual void setToolTip(HWND child, const std::wstring &text) = 0;
    // Gives a control's window the keyboard focus, or keeps the control for
    // when the window is first shown.
    virtual void focus(const Control &control) = 0;
    // Windows' high contrast is on: controls take the system's colours.
    virtual bool highContrast() const = 0;
    // Whether the window has been shown: a control's window is made only
    // once both the window and the control are.
    virtual bool windowShown() const = 0;
};

// The window's peers: each holds its child window.
using WinPeer = NativePeer<HWND>;

// The maker of the peers of the controls of host's window.
std::unique_ptr<PeerMaker> childMaker(Host &host);

// Makes the window of every control shown, as the window is first shown:
// the other controls first, then the labels, then the command buttons with
// the board, each at the bottom of its siblings as it is made. Windows
// paints a window's children from the top of their order down, so the
// board, lowest, is painted last and never shows beside controls not
// painted yet; the labels lie beneath the counter's box that covers the
// right edge of its label.
void makeWindows(const Window &window);

// The parent's answers for a child window of these peers: WM_DRAWITEM for a
// command button, the brush and colours of WM_CTLCOLOR* for any control.
// The control must have a peer of these.
void draw(const Control &control, const DRAWITEMSTRUCT &item);
HBRUSH colours(const Control &control, HDC dc);

} // namespace winpeers
