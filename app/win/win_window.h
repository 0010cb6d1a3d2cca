#pragma once

#include "app/platform/peers.h"
#include "app/platform/window.h"
#include "app/win/peers.h"

#include <windows.h>

// The program's window on Windows: a top-level window of fixed size with a
// title bar and a close button, that shows a Window (app/platform/window.h)
// and every control in it through child windows of Windows' own classes
// (app/win/peers.h), in the window's colours and font whatever the system's.
// Twips become pixels at the window's DPI, 1,440 to the inch, and follow a
// change of DPI (a move to another monitor, a change of scale).
//
// show() raises the window's Load, centres the window on its screen and
// shows it. run() is the program's message loop: it reports the keys of Key
// to KeyDown wherever the focus is in the window, and the platform's own use
// of a key happens only when the window does not take it. Tab and Shift+Tab
// follow the window's tab order; the arrow keys move the selection within a
// group of options. Closing the window ends run().
class WinWindow : private WindowPeer, private winpeers::Host {
public:
    explicit WinWindow(Window &window);
    ~WinWindow() override;
    WinWindow(const WinWindow &) = delete;
    WinWindow &operator=(const WinWindow &) = delete;

    void show();
    // Returns the exit code once the window is closed.
    int run();

    HWND handle() const override { return m_handle; }
    // One message of the loop: false where the window took it (a key of its
    // own) and it goes no further.
    bool dispatchable(const MSG &message);

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // WindowPeer
    void added(Control &control) override;
    void tabInserted(Control &, Control &) override {}
    void close() override;
    // winpeers::Host
    double pixelsPerTwip() const override { return m_dpi / 1440.0; }
    HFONT font() const override { return m_font; }
    void setToolTip(HWND child, const std::wstring &text) override;
    void focus(const Control &control) override;
    bool highContrast() const override { return m_highContrast; }
    bool windowShown() const override { return m_shown; }
    void followSystemColours();
    void makeToolTips();

    void useDpi(UINT dpi);
    SIZE clientSize() const;
    SIZE windowSize() const;
    void place(int x, int y);
    void fitClientArea();
    void command(HWND child, WORD code);
    bool takeKey(WPARAM key);
    void moveFocus(bool backwards);
    void moveSelection(OptionButton &option, int step);

    Window &m_window;
    std::unique_ptr<PeerMaker> m_peers = winpeers::childMaker(*this);
    HWND m_handle = nullptr;
    bool m_shown = false;
    bool m_highContrast = false;
    HWND m_toolTips = nullptr;
    HFONT m_font = nullptr;
    HBRUSH m_background = nullptr;
    UINT m_dpi = 96;
    // The child that has the focus, or is to have it once the window is
    // active again; before the window is first shown, the control to have it.
    HWND m_focus = nullptr;
    const Control *m_focusFirst = nullptr;
};

namespace winfront {

// Reports a handler's run-time error on standard error and in the debug
// output, where a debugger or DebugView shows it. Once, at start-up.
void installErrorReport();

// Whether Windows' high contrast is on (SPI_GETHIGHCONTRAST). A window reads
// it when it is made and again whenever the system's settings or colours
// change; in high contrast it draws every control in the system's colours,
// as a browser does under forced colours. A test may put a query of its own
// in place, before it makes a window.
using HighContrastQuery = bool (*)();
void setHighContrastQuery(HighContrastQuery query);

} // namespace winfront
