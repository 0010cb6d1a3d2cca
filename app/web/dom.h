#pragma once

#include <string>

// The page's elements, as the web front end uses them from C++: each is a
// handle, a number the page's side of this file keeps the element under.
// Texts are UTF-8. Nothing here knows the program's controls.
namespace dom {

using Node = int;

// The element with this id in the page; 0 when there is none.
Node byId(const char *id);
// A new element of the tag, appended to parent's children.
Node create(const char *tag, Node parent);
// Takes the element out of the page and forgets its handle.
void remove(Node node);
// Moves the element to right after another of its parent's children (the
// page's order is the order of the Tab key).
void placeAfter(Node node, Node after);

void setStyle(Node node, const char *property, const std::string &value);
// The element's left, top, width and height styles in one step.
void setBox(Node node, const std::string &left, const std::string &top, const std::string &width,
            const std::string &height);
void setAttribute(Node node, const char *name, const std::string &value);
void removeAttribute(Node node, const char *name);
void setText(Node node, const std::string &text);
// A text field's or a text area's value.
void setValue(Node node, const std::string &value);
// A radio button's state; the page raises no event for it.
void setChecked(Node node, bool checked);
void focus(Node node);

// The events a node reports to its listener (listen()).
enum class Event { Click, Selected };

class Listener {
public:
    virtual void handle(Event event) = 0;

protected:
    ~Listener() = default;
};

// Reports the node's clicks (a tap, or Space on it, is one too) and, for a
// radio button, its selection by the user, to listener, until the node is
// removed. A clicked node takes the focus first, as on the desktop.
void listen(Node node, Listener &listener);

// The keys of a keydown event, as KeyHandler receives them.
struct KeyPress {
    enum Name { Other, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, F2, Backspace, LetterN, LetterZ, LetterQ };
    Name name;
    bool ctrl;
    bool meta;
    bool alt;
    bool shift;
    Node focus; // the element that has the focus, 0 for none of ours
};

class KeyHandler {
public:
    // True when the key was used: the page then does nothing more with it.
    virtual bool keyDown(const KeyPress &key) = 0;

protected:
    ~KeyHandler() = default;
};

// Reports every key pressed in the node (the window) to handler.
void listenToKeys(Node node, KeyHandler &handler);

// A press in the node where nothing takes the focus (its background, a
// disabled button, which the page's style lets the press pass through)
// leaves the focus where it was, instead of taking it to the page.
void keepFocus(Node node);

// Whether the page matches a media query now: a preference of the user's
// that the browser reports, such as "(prefers-contrast: more)". A browser
// that does not know the feature answers false.
bool matchesMedia(const char *query);

class MediaHandler {
public:
    virtual void mediaChanged() = 0;

protected:
    ~MediaHandler() = default;
};

// Tells handler, which outlives the page's program, each time the page's
// answer to the media query changes.
void watchMedia(const char *query, MediaHandler &handler);

// Writes a line to the browser's console as an error.
void consoleError(const std::string &text);

} // namespace dom
