#include "app/win/peers.h"

#include "app/platform/look.h"
#include "app/win/accessible.h"

#include <commctrl.h>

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

HWND makeChild(const Control &control, winpeers::Host &host, const wchar_t *windowClass, DWORD style,
               DWORD extendedStyle = 0)
{
    HWND child = CreateWindowExW(extendedStyle, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                 parentOf(control, host), nullptr, GetModuleHandleW(nullptr), nullptr);
    // Later siblings lie over earlier ones, as the window orders them.
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(child, WM_SETFONT, WPARAM(host.font()), FALSE);
    return child;
}

// What every kind of control shares: geometry, visibility, enabled state,
// tool tip, colour and focus. The kinds add their own properties.
class ChildPeer : public winpeers::WinPeer {
public:
    ChildPeer(Control &control, winpeers::Host &host, HWND child) : winpeers::WinPeer(control, child), m_host(host) {}
    ~ChildPeer() override
    {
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
        switch (what) {
        case Change::Geometry: {
            const look::PixelRect r = look::toPixels(m_control.Left(), m_control.Top(), m_control.Width(),
                                                     m_control.Height(), m_host.pixelsPerTwip());
            MoveWindow(m_native, r.x, r.y, r.width, r.height, TRUE);
            break;
        }
        case Change::Visible:
            ShowWindow(m_native, m_control.Visible() ? SW_SHOWNA : SW_HIDE);
            break;
        case Change::Enabled:
            EnableWindow(m_native, m_control.Enabled());
            break;
        case Change::ToolTip:
            m_host.setToolTip(m_native, winpeers::wide(m_control.ToolTipText()));
            break;
        case Change::BackColor:
            if (m_control.hasBackColor()) {
                if (m_brush)
                    DeleteObject(m_brush);
                m_brush = CreateSolidBrush(toColorRef(m_control.BackColor()));
                InvalidateRect(m_native, nullptr, TRUE);
            }
            break;
        case Change::Focus:
            m_host.focus(m_native);
            break;
        default:
            show(what);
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
    void showText(const std::string &text) { SetWindowTextW(m_native, winpeers::wide(text).c_str()); }

    winpeers::Host &m_host;
    HBRUSH m_brush = nullptr;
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
        : ChildPeer(control, host, makeChild(control, host, L"BUTTON", BS_OWNERDRAW))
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

    void show(Change what) override
    {
        if (what == Change::Caption || what == Change::AccessibleName) {
            const std::string &name = m_control.accessibleName();
            showText(name.empty() ? m_control.Caption() : name);
            InvalidateRect(m_native, nullptr, FALSE);
        }
    }
};

// A radio button, checked by the program alone: the user's click selects
// the option through the control, which then shows it checked.
class OptionPeer : public ChildPeer {
public:
    OptionPeer(OptionButton &control, winpeers::Host &host)
        : ChildPeer(control, host, makeChild(control, host, L"BUTTON", BS_RADIOBUTTON))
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

// A group box holds its options as child windows, which tell it, not the
// window, of their clicks and ask it for their colours: it passes those on.
// It fills its own inside, which the window does not paint beneath it.
LRESULT CALLBACK frameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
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
        FillRect(HDC(wParam), &r, reinterpret_cast<ChildPeer *>(data)->colours(HDC(wParam)));
        return 1;
    }
    default:
        return DefSubclassProc(frame, message, wParam, lParam);
    }
}

class FramePeer : public ChildPeer {
public:
    FramePeer(Frame &control, winpeers::Host &host)
        : ChildPeer(control, host, makeChild(control, host, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN))
    {
        SetWindowSubclass(m_native, frameProc, 0, DWORD_PTR(static_cast<ChildPeer *>(this)));
    }
    ~FramePeer() override { RemoveWindowSubclass(m_native, frameProc, 0); }

private:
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
                    makeChild(control, host, L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                              WS_EX_CLIENTEDGE))
    {
    }

private:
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
LRESULT CALLBACK namedTextProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    const auto &control = *reinterpret_cast<const Control *>(data);
    if (message == WM_GETOBJECT && !control.accessibleName().empty()) {
        if (LRESULT answer = winfront::answerGetObject(box, wParam, lParam,
                                                       winpeers::wide(control.accessibleName()).c_str()))
            return answer;
    }
    return DefSubclassProc(box, message, wParam, lParam);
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
        : ChildPeer(control, host, makeChild(control, host, L"EDIT", textStyle(control), WS_EX_CLIENTEDGE))
    {
        SetWindowSubclass(m_native, namedTextProc, 0, DWORD_PTR(&m_control));
    }
    ~TextPeer() override { RemoveWindowSubclass(m_native, namedTextProc, 0); }

    HBRUSH colours(HDC dc) override
    {
        if (m_host.highContrast())
            return systemColours(dc);
        SetTextColor(dc, black);
        SetBkColor(dc, white);
        return HBRUSH(GetStockObject(WHITE_BRUSH));
    }

private:
    void show(Change what) override
    {
        if (what == Change::Text)
            showText(static_cast<TextBox &>(m_control).Text());
    }
};

// A STATIC: its caption in black on its colour, centred both ways or at the
// top left.
class LabelPeer : public ChildPeer {
public:
    LabelPeer(Label &control, winpeers::Host &host)
        : ChildPeer(control, host,
                    makeChild(control, host, L"STATIC",
                              SS_NOPREFIX | (control.centred() ? SS_CENTER | SS_CENTERIMAGE : SS_LEFT)))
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

void draw(const Control &control, const DRAWITEMSTRUCT &item)
{
    if (control.kind() == Control::Kind::CommandButton)
        static_cast<ButtonPeer &>(peerOf(control)).draw(item);
}

HBRUSH colours(const Control &control, HDC dc) { return peerOf(control).colours(dc); }

} // namespace winpeers
