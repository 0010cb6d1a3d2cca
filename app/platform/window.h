#pragma once

#include "app/platform/controls.h"

#include <memory>
#include <string>
#include <vector>

// The window's font: a face, a size in points and a weight (400 normal),
// with the character set that its texts need (204, Cyrillic).
struct Font {
    std::string name;
    float size = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0;
};

// The keys the program gives a meaning to, as the platform reports them:
// the arrows with no modifier, F2, Backspace, and the platform's standard
// New, Undo and Quit keys (Ctrl+N, Ctrl+Z and Ctrl+Q on Linux, Windows and
// in the browser).
enum class Key { Left, Right, Up, Down, F2, Backspace, New, Undo, Quit };

// What the window asks of its native counterpart: to make the native
// counterpart of a control created at run time, to put a control into the
// tab order, to close.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void added(Control &control) = 0;
    virtual void tabInserted(Control &control, Control &after) = 0;
    virtual void close() = 0;
};

// A window of the program: its fixed properties, the controls it owns, its
// tab order and its events. The program's form derives from it and builds
// its controls with no event raised; a front end then shows it, making a
// native counterpart for every control, raises Load once before the window
// is first shown, and reports key presses through KeyDown.
class Window {
public:
    virtual ~Window();

    std::string caption;
    float clientWidth = 0; // twips
    float clientHeight = 0;
    Colour backColor;
    Font font;
    // Two 32 by 32 pictures: the icon as an XPM image, its lines in order.
    const char *const *icon = nullptr;

    // Makes a control owned by the window, at the end of its children.
    template <class T>
    T &make(const std::string &name, std::int16_t index = -1)
    {
        auto control = std::make_unique<T>(name, index);
        T &made = *control;
        adopt(std::move(control));
        return made;
    }
    // Removes and destroys a control made with make().
    void destroy(Control &control);
    // Every control, in the window's order of its children.
    const std::vector<Control *> &controls() const { return m_order; }

    // The tab order: the design's, then each control inserted after another.
    const std::vector<Control *> &tabOrder() const { return m_tabs; }
    void appendTab(Control &control) { m_tabs.push_back(&control); }
    void insertTab(Control &control, Control &after);

    // The events a front end raises. Load runs once, before the window is
    // first shown; KeyDown says whether the key was the program's, in which
    // case the platform does nothing more with it.
    virtual void Load() = 0;
    virtual bool KeyDown(Key key, Control *focus) = 0;

    // The more-contrast variant of the window's colours, which a front end
    // asks for where the user has asked the platform for more contrast, and
    // follows as that setting changes. The form recolours its controls for
    // it; a front end draws them as they say, its command buttons as
    // look::buttonLook() says.
    bool moreContrast() const { return m_moreContrast; }
    virtual void setMoreContrast(bool more) { m_moreContrast = more; }

    void attach(WindowPeer *peer) { m_peer = peer; }
    WindowPeer *peer() const { return m_peer; }
    // Closing the window ends the program.
    void close();

private:
    void adopt(std::unique_ptr<Control> control);

    std::vector<std::unique_ptr<Control>> m_owned;
    std::vector<Control *> m_order;
    std::vector<Control *> m_tabs;
    WindowPeer *m_peer = nullptr;
    bool m_moreContrast = false;
};
