/*
 * Connects C++ to the page through Emscripten. The page-side functions find elements by handle in
 * Module.nodes, and the dom functions wrap them, passing strings as C pointers. Events come back
 * through the exported puzzle15_ functions, which dispatch through three C++ registries: a map
 * from node to listener, one key handler, and a list of media handlers reached by index. byId()
 * has to run before create(), because it sets up Module.nodes and Module.lastNode, which create()
 * relies on.
 */
#include "app/web/dom.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <map>
#include <vector>

// The page keeps the elements in a map from handle to element, and each
// element its handle (p15), so that events name their element by it. The
// first handle comes from byId(), the window's place in the page.

// clang-format off
EM_JS(int, js_by_id, (const char *id), {
    var element = document.getElementById(UTF8ToString(id));
    if (!element)
        return 0;
    Module.nodes = Module.nodes || new Map();
    element.p15 = element.p15 || (Module.lastNode = (Module.lastNode || 0) + 1);
    Module.nodes.set(element.p15, element);
    return element.p15;
});

// Handles count up from the last one given out, so a new element never takes an older handle. The
// parent must still be in the map.
EM_JS(int, js_create, (const char *tag, int parent), {
    var element = document.createElement(UTF8ToString(tag));
    element.p15 = Module.lastNode = Module.lastNode + 1;
    Module.nodes.set(element.p15, element);
    Module.nodes.get(parent).appendChild(element);
    return element.p15;
});

// The handle leaves the map with the element; it is not given out again.
EM_JS(void, js_remove, (int node), {
    Module.nodes.get(node).remove();
    Module.nodes.delete(node);
});

EM_JS(void, js_place_after, (int node, int after), {
    Module.nodes.get(after).after(Module.nodes.get(node));
});

// setProperty also takes custom properties such as --mark, which plain style assignment cannot
// set.
EM_JS(void, js_set_style, (int node, const char *property, const char *value), {
    Module.nodes.get(node).style.setProperty(UTF8ToString(property), UTF8ToString(value));
});

EM_JS(void, js_set_box, (int node, const char *left, const char *top, const char *width, const char *height), {
    var style = Module.nodes.get(node).style;
    style.left = UTF8ToString(left);
    style.top = UTF8ToString(top);
    style.width = UTF8ToString(width);
    style.height = UTF8ToString(height);
});

EM_JS(void, js_set_attribute, (int node, const char *name, const char *value), {
    Module.nodes.get(node).setAttribute(UTF8ToString(name), UTF8ToString(value));
});

EM_JS(void, js_remove_attribute, (int node, const char *name), {
    Module.nodes.get(node).removeAttribute(UTF8ToString(name));
});

EM_JS(void, js_set_text, (int node, const char *text), {
    Module.nodes.get(node).textContent = UTF8ToString(text);
});

EM_JS(void, js_set_value, (int node, const char *value), {
    Module.nodes.get(node).value = UTF8ToString(value);
});

EM_JS(void, js_set_checked, (int node, int checked), {
    Module.nodes.get(node).checked = !!checked;
});

EM_JS(void, js_focus, (int node), {
    Module.nodes.get(node).focus();
});

EM_JS(void, js_listen, (int node), {
    var element = Module.nodes.get(node);
    element.addEventListener('click', function() {
        element.focus();
        // puzzle15_event reads 0 as Click and 1 as Selected.
        _puzzle15_event(node, 0);
    });
    // A radio button selected by the user, with the mouse or the arrow keys.
    element.addEventListener('change', function() {
        // Only a radio button that ends up checked is reported, as Selected.
        if (element.checked)
            _puzzle15_event(node, 1);
    });
});

EM_JS(void, js_listen_to_keys, (int node), {
    var names = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'F2', 'Backspace', 'n', 'z', 'q'];
    Module.nodes.get(node).addEventListener('keydown', function(event) {
        // Letters by the key they make on a Latin layout and by their place
        // on any other (Ctrl+N is Ctrl+N on a Cyrillic layout too).
        var key = event.key.length == 1 ? event.key.toLowerCase() : event.key;
        // The index plus one is the KeyPress::Name value, where 0 is Other. For example, 'n' at
        // index 6 gives 7, LetterN, and an unknown key gives -1 + 1 = 0.
        var name = names.indexOf(key);
        // A code such as "KeyN" has four characters and starts with "Key". Its last character,
        // lowercased, is looked up instead, so the key at N's place maps to 'n' whatever the
        // layout prints.
        if (name < 0 && event.code.length == 4 && event.code.indexOf('Key') == 0)
            name = names.indexOf(event.code.charAt(3).toLowerCase());
        // Only elements this file gave a handle carry p15, so any other focused element, or none,
        // reports 0.
        var focus = document.activeElement;
        // Ctrl is bit 1, Meta 2, Alt 4 and Shift 8; Ctrl+Shift gives 9. puzzle15_key unpacks them.
        var bits = (event.ctrlKey ? 1 : 0) | (event.metaKey ? 2 : 0) | (event.altKey ? 4 : 0)
            | (event.shiftKey ? 8 : 0);
        // The browser's default action is cancelled only when C++ answers nonzero.
        if (_puzzle15_key(name + 1, bits, focus && focus.p15 || 0))
            event.preventDefault();
    });
});

EM_JS(void, js_keep_focus, (int node), {
    Module.nodes.get(node).addEventListener('mousedown', function(event) {
        // closest() also tests the target itself. A disabled button fails ":enabled", so a press
        // on it does not move the focus.
        if (!event.target.closest('button:enabled, input:enabled, textarea, select, label'))
            event.preventDefault();
    });
});

EM_JS(int, js_matches_media, (const char *query), {
    return matchMedia(UTF8ToString(query)).matches ? 1 : 0;
});

// The handler index goes to the page and comes back to puzzle15_media on each change.
EM_JS(void, js_watch_media, (const char *query, int handler), {
    var list = matchMedia(UTF8ToString(query));
    var changed = function() { _puzzle15_media(handler); };
    // Safari before 14 has only the older addListener.
    list.addEventListener ? list.addEventListener('change', changed) : list.addListener(changed);
});

EM_JS(void, js_console_error, (const char *text), {
    console.error(UTF8ToString(text));
});
// clang-format on

namespace {

// Function-local statics are built on first use, so each registry exists before any page callback
// reaches it.
std::map<dom::Node, dom::Listener *> &listeners()
{
    static std::map<dom::Node, dom::Listener *> map;
    return map;
}

// There is only one key handler: each listenToKeys replaces it, so keys from every listened node
// go to the latest handler.
dom::KeyHandler *keyHandler = nullptr;

// Entries are only ever appended, so an index handed to the page stays valid.
std::vector<dom::MediaHandler *> &mediaHandlers()
{
    static std::vector<dom::MediaHandler *> handlers;
    return handlers;
}

} // namespace

// What the page's listeners call.
extern "C" {

EMSCRIPTEN_KEEPALIVE void puzzle15_event(int node, int event)
{
    // Events for handles with no listener, such as removed nodes, are dropped.
    const auto it = listeners().find(node);
    if (it != listeners().end())
        it->second->handle(event == 0 ? dom::Event::Click : dom::Event::Selected);
}

EMSCRIPTEN_KEEPALIVE int puzzle15_key(int name, int bits, int focus)
{
    // Answering 0 lets the page carry out the key's default action.
    if (!keyHandler)
        return 0;
    const dom::KeyPress key { dom::KeyPress::Name(name), (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0,
                              (bits & 8) != 0, focus };
    return keyHandler->keyDown(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void puzzle15_media(int handler) { mediaHandlers()[std::size_t(handler)]->mediaChanged(); }
}

namespace dom {

Node byId(const char *id) { return js_by_id(id); }

Node create(const char *tag, Node parent) { return js_create(tag, parent); }

void remove(Node node)
{
    // The listener is dropped first, so it hears nothing once its element is gone.
    listeners().erase(node);
    js_remove(node);
}

void placeAfter(Node node, Node after) { js_place_after(node, after); }
void setStyle(Node node, const char *property, const std::string &value)
{
    js_set_style(node, property, value.c_str());
}
void setBox(Node node, const std::string &left, const std::string &top, const std::string &width,
            const std::string &height)
{
    js_set_box(node, left.c_str(), top.c_str(), width.c_str(), height.c_str());
}
void setAttribute(Node node, const char *name, const std::string &value)
{
    js_set_attribute(node, name, value.c_str());
}
void removeAttribute(Node node, const char *name) { js_remove_attribute(node, name); }
void setText(Node node, const std::string &text) { js_set_text(node, text.c_str()); }
void setValue(Node node, const std::string &value) { js_set_value(node, value.c_str()); }
void setChecked(Node node, bool checked) { js_set_checked(node, checked ? 1 : 0); }
void focus(Node node) { js_focus(node); }

void listen(Node node, Listener &listener)
{
    // Only the pointer is kept, so the listener must stay alive until remove() drops it.
    listeners()[node] = &listener;
    js_listen(node);
}

void listenToKeys(Node node, KeyHandler &handler)
{
    keyHandler = &handler;
    js_listen_to_keys(node);
}

void keepFocus(Node node) { js_keep_focus(node); }

bool matchesMedia(const char *query) { return js_matches_media(query) != 0; }

void watchMedia(const char *query, MediaHandler &handler)
{
    // The new handler's index is size - 1: the first one added is 0.
    mediaHandlers().push_back(&handler);
    js_watch_media(query, int(mediaHandlers().size() - 1));
}

void consoleError(const std::string &text) { js_console_error(text.c_str()); }

} // namespace dom
