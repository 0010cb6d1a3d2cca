#include "app/web/web_window.h"

#include "app/platform/errors.h"
#include "app/platform/look.h"
#include "app/platform/numbers.h"
#include "app/web/peers.h"

#include <optional>

namespace {

// The program's keys from the page's: the arrows, F2 and Backspace alone;
// Ctrl with N, Z or Q, or Command on a Mac, as the standard New, Undo and
// Quit keys.
std::optional<Key> keyOf(const dom::KeyPress &key)
{
    using Name = dom::KeyPress::Name;
    if (!key.ctrl && !key.meta && !key.alt && !key.shift) {
        switch (key.name) {
        case Name::ArrowLeft: return Key::Left;
        case Name::ArrowRight: return Key::Right;
        case Name::ArrowUp: return Key::Up;
        case Name::ArrowDown: return Key::Down;
        case Name::F2: return Key::F2;
        case Name::Backspace: return Key::Backspace;
        default: return std::nullopt;
        }
    }
    if (key.ctrl == key.meta || key.alt || key.shift)
        return std::nullopt;
    switch (key.name) {
    case Name::LetterN: return Key::New;
    case Name::LetterZ: return Key::Undo;
    case Name::LetterQ: return Key::Quit;
    default: return std::nullopt;
    }
}

constexpr const char *moreContrast = "(prefers-contrast: more)";
constexpr const char *forcedColours = "(forced-colors: active)";

// Forced colours win: the browser draws the system's colours over the
// program's, which stay the design's there rather than the variant's (an
// audit that reads the page's colours would find the variant's white
// numbers on the system's light faces).
bool asksMoreContrast() { return dom::matchesMedia(moreContrast) && !dom::matchesMedia(forcedColours); }

void reportToConsole(const char *handler, const RuntimeError &error) { dom::consoleError(errorText(handler, error)); }

} // namespace

void webfront::installErrorReport() { setErrorReport(reportToConsole); }

WebWindow::WebWindow(Window &window, const char *placeId)
    : m_window(window), m_node(dom::create("div", dom::byId(placeId))),
      m_peers(webpeers::elementMaker(m_node, window))
{
    // The variant before any control's element, so that the first frame
    // shows it.
    for (const char *query : { moreContrast, forcedColours })
        dom::watchMedia(query, *this);
    window.setMoreContrast(asksMoreContrast());
    styleWindow();
    // The page's order is the order of the Tab key: the controls are made
    // in the design's tab order, each in its frame or in the window.
    for (Control *control : window.tabOrder())
        attachPeer(*control, *m_peers);
    linkLabels();
    dom::listenToKeys(m_node, *this);
    // As on the desktop, a press on a frozen tile or on the background
    // leaves the focus, and the window's keys with it, where they were.
    dom::keepFocus(m_node);
    window.attach(this);
}

WebWindow::~WebWindow()
{
    m_window.attach(nullptr);
    for (Control *control : m_window.controls())
        control->attach(nullptr);
    dom::remove(m_node);
}

// A label names the control it stands for: the page ties them by the
// control's id, its design name.
void WebWindow::linkLabels()
{
    for (Control *control : m_window.controls()) {
        const Control *target =
            control->kind() == Control::Kind::Label ? static_cast<Label *>(control)->labelFor : nullptr;
        if (!target)
            continue;
        std::string id = target->name();
        if (target->index() >= 0)
            id += "-" + numbers::text(target->index());
        dom::setAttribute(webpeers::nodeOf(*target), "id", id);
        dom::setAttribute(webpeers::containerOf(*control), "for", id);
    }
}

void WebWindow::styleWindow()
{
    dom::setAttribute(m_node, "class", "window");
    // The unit: a CSS pixel, or less where the viewport is smaller than the
    // window (a phone in portrait).
    const look::PixelRect size = look::toPixels(0, 0, m_window.clientWidth, m_window.clientHeight, 1.0 / 15);
    dom::setStyle(m_node, "--u",
                  "min(1px, 100vw / " + std::to_string(size.width) + ", 100vh / " + std::to_string(size.height) + ")");
    dom::setStyle(m_node, "width", webpeers::length(size.width));
    dom::setStyle(m_node, "height", webpeers::length(size.height));
    dom::setStyle(m_node, "background-color", webpeers::css(m_window.backColor));
    if (m_window.font.name.empty())
        return;
    // Points to CSS pixels, 96 to the inch; the page carries the face.
    dom::setStyle(m_node, "font-family", "\"" + m_window.font.name + "\", serif");
    dom::setStyle(m_node, "font-size", webpeers::length(m_window.font.size * 96 / 72));
    dom::setStyle(m_node, "font-weight", std::to_string(m_window.font.weight));
    if (m_window.font.italic)
        dom::setStyle(m_node, "font-style", "italic");
}

void WebWindow::added(Control &control) { attachPeer(control, *m_peers); }

void WebWindow::tabInserted(Control &control, Control &after)
{
    const dom::Node first = webpeers::containerOf(after);
    const dom::Node second = webpeers::containerOf(control);
    if (first && second)
        dom::placeAfter(second, first);
}

void WebWindow::close()
{
    dom::setStyle(m_node, "display", "none");
    if (const dom::Node closed = dom::byId("closed"))
        dom::removeAttribute(closed, "hidden");
}

void WebWindow::show() { m_window.Load(); }

void WebWindow::mediaChanged()
{
    // The form recolours its controls; the buttons' edges and disabled
    // captions follow the variant too.
    m_window.setMoreContrast(asksMoreContrast());
    for (Control *control : m_window.controls())
        webpeers::showLook(*control);
}

bool WebWindow::keyDown(const dom::KeyPress &key)
{
    const std::optional<Key> mapped = keyOf(key);
    if (!mapped)
        return false;
    return m_window.KeyDown(*mapped, controlOf(m_window, key.focus));
}
