#include "app/win/peers.h"

#include "app/platform/look.h"
#include "app/win/accessible.h"

#include <string_view>


namespace {

COLORREF toColorRef(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

// The edges and texts of the window's own drawing, pinned as the other
// front ends pin them, whatever the system's colours: black text, white
// boxes, and the grey shades of a classic button's bevel.
const COLORREF black = RGB(0, 0, 0);
const COLORREF white = RGB(255, 255, 255);
const COLORREF shadow = RGB(0x76, 0x76, 0x76);
const COLORREF dark = RGB(0x9f, 0x9f, 0x9f);
const COLORREF face = RGB(0xef, 0xef, 0xef);

HBRUSH systemColours(HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

HWND parentOf(const Control &control, winpeers::Host &host)
{
    return control.container() ? nativeOf<HWND>(*control.container()) : host.handle();
}

look::PixelRect placeOf(const Control &control, const winpeers::Host &host)
{
    return look::toPixels(control.Left(), control.Top(), control.Width(), control.Height(), host.pixelsPerTwip());
}

// Where a child window lies among its siblings, from the top: see
// winpeers::makeWindows.
enum class Layer { Upper, Labels, Buttons };

// A child window's class, styles and layer.
struct WindowKind {
    const wchar_t *windowClass;
    DWORD style;
    DWORD extendedStyle;
    Layer layer;
};

// What every kind of control shares: geometry, visibility, enabled state,
// tool tip, colour and focus. The kinds add their own properties.
//
// The child window is made once both the window and the control are first
// shown, where the control stands then, with every property as it is: a
// control never shown costs no window (start-up makes the first board's
// tiles and unloads them unseen), and every call to a window is a round trip
// to Wine's server, so that the game's dealing before the window shows costs
// none. Afterwards the window is told only of what differs from what it
// shows.
class ChildPeer : public winpeers::WinPeer {
public:
    ChildPeer(Control &control, winpeers::Host &host, WindowKind kind)
        : winpeers::WinPeer(control, nullptr), m_host(host), m_kind(kind)
    {
    }
    ~ChildPeer() override
    {
        if (!m_native) {
            if (m_brush)
                DeleteObject(m_brush);
            return;
        }
        if (!m_control.ToolTipText().empty())
            m_host.setToolTip(m_native, {});
        // The window may be gone with its parent already.
        if (IsWindow(m_native))
            DestroyWindow(m_native);
        if (m_brush)
            DeleteObject(m_brush);
    }

    void changed(Change what) override
    {
        if (what == Change::Focus) {
            m_host.focus(m_control);
            return;
        }
        if (!m_native) {
            if (m_control.Visible() && m_host.windowShown()) {
                make(false);
                showAll();
            }
            return;
        }
        switch (what) {
        case Change::Geometry: {
            const look::PixelRect r = placeOf(m_control, m_host);
            if (r.x != m_place.x || r.y != m_place.y || r.width != m_place.width || r.height != m_place.height) {
                m_place = r;
                MoveWindow(m_native, r.x, r.y, r.width, r.height, TRUE);
            }
            break;
        }
        case Change::Visible:
            if (m_visible != m_control.Visible()) {
                m_visible = m_control.Visible();
                ShowWindow(m_native, m_visible ? SW_SHOWNA : SW_HIDE);
            }
            break;
        case Change::Enabled:
            if (m_enabled != m_control.Enabled()) {
                m_enabled = m_control.Enabled();
                EnableWindow(m_native, m_enabled);
            }
            break;
        case Change::ToolTip:
            m_host.setToolTip(m_native, winpeers::wide(m_control.ToolTipText()));
            break;
        case Change::BackColor:
            if (m_control.hasBackColor() && !(m_brush && m_brushColour == m_control.BackColor())) {
                m_brushColour = m_control.BackColor();
                // A window just made is painted whole anyway.
                const bool repaint = m_brush && m_visible;
                if (m_brush)
                    DeleteObject(m_brush);
                m_brush = CreateSolidBrush(toColorRef(m_control.BackColor()));
                if (repaint)
                    InvalidateRect(m_native, nullptr, TRUE);
            }
            break;
        default:
            show(what);
        }
    }

    // Makes the window of a control shown whose kind lies in layer, where
    // winpeers::makeWindows makes them in order.
    void makeIn(Layer layer)
    {
        if (!m_native && m_kind.layer == layer && m_control.Visible()) {
            make(true);
            showAll();
        }
    }

    // WM_CTLCOLOR*: black text on the control's colour; in Windows' high
    // contrast, the system's window text on its window colour.
    virtual HBRUSH colours(HDC dc)
    {
        if (m_host.highContrast())
            return systemColours(dc);
        SetTextColor(dc, black);
        if (!m_brush)
            return HBRUSH(GetStockObject(WHITE_BRUSH));
        SetBkColor(dc, toColorRef(m_control.BackColor()));
        return m_brush;
    }

protected:
    virtual void show(Change) {}
    // What a kind does with its window once it is made.
    virtual void made() {}
    // The window's text: its caption, unless the kind says otherwise.
    virtual std::string windowText() const { return m_control.Caption(); }
    void showText(const std::string &text)
    {
        std::wstring shown = winpeers::wide(text);
        if (shown != m_text) {
            m_text = std::move(shown);
            SetWindowTextW(m_native, m_text.c_str());
        }
    }

    bool shown() const { return m_visible; }

    winpeers::Host &m_host;
    HBRUSH m_brush = nullptr;

private:
    // Made in order, a window lies where it is made: at the bottom of its
    // siblings, as Windows places a new child window (a dialog's controls
    // lie, and take Tab, in the order they are made). Made on its own, a
    // label or a button goes beneath the rest.
    void make(bool inOrder)
    {
        m_place = placeOf(m_control, m_host);
        m_visible = true;
        m_enabled = m_control.Enabled();
        m_text = winpeers::wide(windowText());
        const DWORD style = m_kind.style | WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | (m_enabled ? 0 : WS_DISABLED);
        // An EDIT lays its text out anew for a new font: given the font
        // first, it lays the description out once.
        const bool textAfterFont = std::wstring_view(m_kind.windowClass) == L"EDIT";
        m_native = CreateWindowExW(m_kind.extendedStyle, m_kind.windowClass, textAfterFont ? L"" : m_text.c_str(),
                                   style, m_place.x, m_place.y, m_place.width, m_place.height,
                                   parentOf(m_control, m_host), nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(m_native, WM_SETFONT, WPARAM(m_host.font()), FALSE);
        if (textAfterFont && !m_text.empty())
            SetWindowTextW(m_native, m_text.c_str());
        if (!inOrder && m_kind.layer != Layer::Upper && GetWindow(m_native, GW_HWNDNEXT))
            SetWindowPos(m_native, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        made();
    }

    WindowKind m_kind;
    Colour m_brushColour;
    // What the window shows now, as the peer last set it.
    look::PixelRect m_place {};
    bool m_visible = false;
    bool m_enabled = true;
    std::wstring m_text;
};

// Lines of a classic button's bevel, one pixel wide: the outer ring, then
// the inner one, each lit from the top left.
void bevel(HDC dc, RECT r, COLORREF topLeft, COLORREF bottomRight)
{
    const auto line = [dc](int left, int top, int right, int bottom, COLORREF colour) {
        SetBkColor(dc, colour);
        const RECT part { left, top, right, bottom };
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &part, nullptr, 0, nullptr);
    };
    line(r.left, r.top, r.right - 1, r.top + 1, topLeft);
    line(r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    line(r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    line(r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// A dotted rectangle, every other pixel from the top-left corner, three
// pixels inside the button's edges, in a colour that stands out on its face
// (look::markOn). DrawFocusRect would invert the face instead, which on the
// tiles' and the command buttons' colours gives too little contrast.
void focusMark(HDC dc, RECT r, COLORREF colour)
{
    const int left = r.left + 3, top = r.top + 3, right = r.right - 4, bottom = r.bottom - 4;
    for (int x = left; x <= right; x += 2) {
        SetPixelV(dc, x, top, colour);
        SetPixelV(dc, x, bottom, colour);
    }
    for (int y = top; y <= bottom; y += 2) {
        SetPixelV(dc, left, y, colour);
        SetPixelV(dc, right, y, colour);
    }
}

// What a button is drawn in: the look's colours, or in Windows' high
// contrast the system's.
struct Ink {
    COLORREF face, text, emboss, mark;
    bool caption;
    bool system; // the system's edges
};

Ink designedInk(const look::ButtonLook &look)
{
    return { toColorRef(look.face), toColorRef(look.text), toColorRef(look.emboss), toColorRef(look.mark), look.caption,
             false };
}

// As a browser draws a button under forced colours: the system's button
// face and text, disabled text in the system's grey; a button without a
// caption (the blank) a solid block in the text's colour.
Ink systemInk(const look::ButtonLook &look)
{
    const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
    if (!look.caption)
        return { text, buttonFace, buttonFace, buttonFace, false, true };
    const bool disabled = look.embossed || look.edge == look::ButtonLook::Edge::Flat;
    return { buttonFace, disabled ? GetSysColor(COLOR_GRAYTEXT) : text, buttonFace, text, true, true };
}

void drawEdge(HDC dc, RECT r, look::ButtonLook::Edge edge, const Ink &ink)
{
    const RECT inner { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    if (ink.system) {
        DrawEdge(dc, &r, edge == look::ButtonLook::Edge::Sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else if (edge == look::ButtonLook::Edge::Flat) {
        bevel(dc, r, ink.text, ink.text);
    } else if (edge == look::ButtonLook::Edge::Sunken) {
        bevel(dc, r, shadow, white);
        bevel(dc, inner, dark, face);
    } else {
        bevel(dc, r, white, shadow);
        bevel(dc, inner, face, dark);
    }
}

// An owner-drawn BUTTON: its face in its BackColor, the raised or the
// pressed edge, and its caption, embossed while disabled. Its window text
// is what screen readers call it.
class ButtonPeer : public ChildPeer {
public:
    ButtonPeer(CommandButton &control, winpeers::Host &host)
        : ChildPeer(control, host, WindowKind { L"BUTTON", BS_OWNERDRAW, 0, Layer::Buttons })
    {
    }

    void draw(const DRAWITEMSTRUCT &item)
    {
        const bool pressed = item.itemState & ODS_SELECTED;
        const look::ButtonLook look =
            look::buttonLook(static_cast<const CommandButton &>(m_control), pressed, false);
        const Ink ink = m_host.highContrast() ? systemInk(look) : designedInk(look);
        HDC dc = item.hDC;
        const RECT r = item.rcItem;
        SetBkColor(dc, ink.face);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        drawEdge(dc, r, look.edge, ink);
        if (ink.caption) {
            RECT text { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
            if (pressed)
                OffsetRect(&text, 1, 1);
            HGDIOBJ previous = SelectObject(dc, m_host.font());
            if (look.embossed) {
                OffsetRect(&text, 1, 1);
                drawCaption(dc, text, ink.emboss);
                OffsetRect(&text, -1, -1);
            }
            drawCaption(dc, text, ink.text);
            SelectObject(dc, previous);
        }
        if (item.itemState & ODS_FOCUS)
            focusMark(dc, r, ink.mark);
    }

    // The button erases nothing before it is drawn: its face is painted
    // whole with its edges and caption, never its colour alone.
    HBRUSH colours(HDC) override { return HBRUSH(GetStockObject(NULL_BRUSH)); }

private:
    void drawCaption(HDC dc, RECT &r, COLORREF colour)
    {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        DrawTextW(dc, winpeers::wide(m_control.Caption()).c_str(), -1, &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    std::string windowText() const override
    {
        const std::string &name = m_control.accessibleName();
        return name.empty() ? m_control.Caption() : name;
    }
    void show(Change what) override
    {
        if (what == Change::Caption || what == Change::AccessibleName)
            showText(windowText());
        // What the button draws may change where its text does not.
        if ((what == Change::Caption || what == Change::ForeColor) && shown())
            InvalidateRect(m_native, nullptr, FALSE);
    }
};

// A radio button, checked by the program alone: the user's click selects
// the option through the control, which then shows it checked.
class OptionPeer : public ChildPeer {
public:
    OptionPeer(OptionButton &control, winpeers::Host &host)
        : ChildPeer(control, host, WindowKind { L"BUTTON", BS_RADIOBUTTON, 0, Layer::Upper })
    {
    }

private:
    void show(Change what) override
    {
        if (what == Change::Caption)
            showText(m_control.Caption());
        else if (what == Change::Value)
            SendMessageW(m_native, BM_SETCHECK, static_cast<OptionButton &>(m_control).Value() ? BST_CHECKED
                                                                                               : BST_UNCHECKED, 0);
    }
};

// A child window of Windows' own class with a window procedure of ours in
// front of the class's, with user32 alone (comctl32's subclassing would load
// that library at start-up). The peer it belongs to is a property of the
// window.
const wchar_t peerProperty[] = L"Puzzle15Peer";
const wchar_t classProperty[] = L"Puzzle15Class";

void subclass(HWND window, WNDPROC procedure, void *peer)
{
    SetPropW(window, peerProperty, peer);
    SetPropW(window, classProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

void unsubclass(HWND window)
{
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(window, classProperty)));
    RemovePropW(window, classProperty);
    RemovePropW(window, peerProperty);
}

LRESULT callClass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetPropW(window, classProperty)), window, message, wParam, lParam);
}

template <class Peer>
Peer &peerOf(HWND window)
{
    return *static_cast<Peer *>(GetPropW(window, peerProperty));
}

// A group box holds its options as child windows, which tell it, not the
// window, of their clicks and ask it for their colours: it passes those on.
// It fills its own inside, which the window does not paint beneath it.
LRESULT CALLBACK frameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
        return SendMessageW(GetAncestor(frame, GA_ROOT), message, wParam, lParam);
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(frame, &r);
        FillRect(HDC(wParam), &r, peerOf<ChildPeer>(frame).colours(HDC(wParam)));
        return 1;
    }
    default:
        return callClass(frame, message, wParam, lParam);
    }
}

class FramePeer : public ChildPeer {
public:
    FramePeer(Frame &control, winpeers::Host &host)
        : ChildPeer(control, host, WindowKind { L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, 0, Layer::Upper })
    {
    }
    ~FramePeer() override
    {
        if (m_native)
            unsubclass(m_native);
    }

private:
    void made() override { subclass(m_native, frameProc, static_cast<ChildPeer *>(this)); }
    void show(Change what) override
    {
        if (what == Change::Caption)
            showText(m_control.Caption());
    }
};

// A list box shown: its items in a LISTBOX.
class ListPeer : public ChildPeer {
public:
    ListPeer(ListBox &control, winpeers::Host &host)
        : ChildPeer(control, host,
                    WindowKind { L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, WS_EX_CLIENTEDGE, Layer::Upper })
    {
    }

private:
    std::string windowText() const override { return {}; }
    void show(Change what) override
    {
        if (what != Change::Items)
            return;
        SendMessageW(m_native, LB_RESETCONTENT, 0, 0);
        for (const std::string &item : static_cast<ListBox &>(m_control).items())
            SendMessageW(m_native, LB_ADDSTRING, 0, LPARAM(winpeers::wide(item).c_str()));
    }
};

// A text box named for screen readers other than by the label before it
// answers for its name itself.
LRESULT CALLBACK namedTextProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto &control = peerOf<const Control>(box);
    if (message == WM_GETOBJECT && !control.accessibleName().empty()) {
        if (LRESULT answer = winfront::answerGetObject(box, wParam, lParam,
                                                       winpeers::wide(control.accessibleName()).c_str()))
            return answer;
    }
    return callClass(box, message, wParam, lParam);
}

DWORD textStyle(const TextBox &box)
{
    DWORD style = box.multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
    if (box.locked)
        style |= ES_READONLY;
    if (box.centred())
        style |= ES_CENTER;
    return style;
}

// An EDIT: white, black text, whatever the system's colours. Its text's CR
// LF pairs are Windows' own line breaks.
class TextPeer : public ChildPeer {
public:
    TextPeer(TextBox &control, winpeers::Host &host)
        : ChildPeer(control, host, WindowKind { L"EDIT", textStyle(control), WS_EX_CLIENTEDGE, Layer::Upper })
    {
    }
    ~TextPeer() override
    {
        if (m_native)
            unsubclass(m_native);
    }

    HBRUSH colours(HDC dc) override
    {
        if (m_host.highContrast())
            return systemColours(dc);
        SetTextColor(dc, black);
        SetBkColor(dc, white);
        return HBRUSH(GetStockObject(WHITE_BRUSH));
    }

private:
    void made() override { subclass(m_native, namedTextProc, &m_control); }
    std::string windowText() const override { return static_cast<const TextBox &>(m_control).Text(); }
    void show(Change what) override
    {
        if (what == Change::Text)
            showText(windowText());
    }
};

// A STATIC: its caption in black on its colour, centred both ways or at the
// top left.
class LabelPeer : public ChildPeer {
public:
    LabelPeer(Label &control, winpeers::Host &host)
        : ChildPeer(control, host,
                    WindowKind { L"STATIC", DWORD(SS_NOPREFIX | (control.centred() ? SS_CENTER | SS_CENTERIMAGE : SS_LEFT)),
                                 0, Layer::Labels })
    {
    }

private:
    void show(Change what) override
    {
        if (what == Change::Caption)
            showText(m_control.Caption());
    }
};

ChildPeer &peerOf(const Control &control) { return *static_cast<ChildPeer *>(shownPeer(control)); }

} // namespace

namespace winpeers {

std::wstring wide(const std::string &text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), length);
    return result;
}

std::string narrow(const wchar_t *text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string result(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.pop_back(); // the terminating zero
    return result;
}

std::unique_ptr<PeerMaker> childMaker(Host &host)
{
    struct Maker : PeerMaker {
        explicit Maker(Host &h) : host(h) {}
        std::unique_ptr<Peer> commandButton(CommandButton &c) override { return std::make_unique<ButtonPeer>(c, host); }
        std::unique_ptr<Peer> optionButton(OptionButton &c) override { return std::make_unique<OptionPeer>(c, host); }
        std::unique_ptr<Peer> frame(Frame &c) override { return std::make_unique<FramePeer>(c, host); }
        std::unique_ptr<Peer> listBox(ListBox &c) override { return std::make_unique<ListPeer>(c, host); }
        std::unique_ptr<Peer> textBox(TextBox &c) override { return std::make_unique<TextPeer>(c, host); }
        std::unique_ptr<Peer> label(Label &c) override { return std::make_unique<LabelPeer>(c, host); }
        Host &host;
    };
    return std::make_unique<Maker>(host);
}

void makeWindows(const Window &window)
{
    for (Layer layer : { Layer::Upper, Layer::Labels, Layer::Buttons })
        for (Control *control : window.controls())
            if (Peer *peer = shownPeer(*control))
                static_cast<ChildPeer *>(peer)->makeIn(layer);
}

void draw(const Control &control, const DRAWITEMSTRUCT &item)
{
    if (control.kind() == Control::Kind::CommandButton)
        static_cast<ButtonPeer &>(peerOf(control)).draw(item);
}

HBRUSH colours(const Control &control, HDC dc) { return peerOf(control).colours(dc); }

} // namespace winpeers
