#pragma once

#include "app/platform/window.h"
#include "app/web/dom.h"
#include "app/web/peers.h"

// The program's window in a web page: an element of the page's own, sized
// and coloured as the window, that holds an element for every control
// (app/web/peers.h) in the window's font. The window's unit --u is a CSS
// pixel where the window fits the browser's viewport, and less where it
// would not (a phone), so that the whole window always shows.
//
// show() raises the window's Load before the browser draws anything; the
// window reports the keys of Key to KeyDown wherever the focus is in it,
// and the browser's own use of a key happens only when the window does not
// take it. Closing the window takes it off the page and shows the page's
// element "closed" in its place.
//
// The window shows its more-contrast variant (Window::setMoreContrast) while
// the page matches "(prefers-contrast: more)", from the start and as that
// changes. Forced colours win where both match: the page's style gives
// every control the system's colours, and the window keeps its design.
class WebWindow : private WindowPeer, private dom::KeyHandler, private dom::MediaHandler {
public:
    // Builds the window inside the page's element with that id.
    WebWindow(Window &window, const char *placeId);
    ~WebWindow();
    WebWindow(const WebWindow &) = delete;
    WebWindow &operator=(const WebWindow &) = delete;

    void show();

private:
    void added(Control &control) override;
    void tabInserted(Control &control, Control &after) override;
    void close() override;
    bool keyDown(const dom::KeyPress &key) override;
    void mediaChanged() override;

    void styleWindow();
    void linkLabels();

    Window &m_window;
    dom::Node m_node;
    const std::unique_ptr<PeerMaker> m_peers;
};

namespace webfront {

// Reports a handler's run-time error on the browser's console, as an
// error, where a developer looks for it. Once, at start-up.
void installErrorReport();

} // namespace webfront
