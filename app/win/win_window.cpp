#include "app/win/win_window.h"

#include "app/platform/errors.h"
#include "app/platform/look.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

const wchar_t windowClass[] = L"Puzzle15Window";
// Asks the window to make its tool tips, once it shows.
const UINT toolTipsMessage = WM_APP;
// A title bar with a close button alone: the window's size is fixed.
const DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

bool pressed(int key) { return GetKeyState(key) < 0; }

// The program's keys from Windows': the arrows, F2 and Backspace alone;
// Ctrl with N, Z or Q. Windows has no standard Quit key: Ctrl+Q as on Linux.
std::optional<Key> keyOf(WPARAM key)
{
    const bool control = pressed(VK_CONTROL), shift = pressed(VK_SHIFT), alt = pressed(VK_MENU);
    if (!control && !shift && !alt) {
        switch (key) {
        case VK_LEFT: return Key::Left;
        case VK_RIGHT: return Key::Right;
        case VK_UP: return Key::Up;
        case VK_DOWN: return Key::Down;
        case VK_F2: return Key::F2;
        case VK_BACK: return Key::Backspace;
        default: return std::nullopt;
        }
    }
    if (control && !shift && !alt) {
        switch (key) {
        case 'N': return Key::New;
        case 'Z': return Key::Undo;
        case 'Q': return Key::Quit;
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool systemHighContrast()
{
    HIGHCONTRASTW setting {};
    setting.cbSize = sizeof setting;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0)
        && (setting.dwFlags & HCF_HIGHCONTRASTON);
}

winfront::HighContrastQuery highContrastQuery = systemHighContrast;

bool isArrow(Key key) { return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down; }

// Windows programs report to a developer through the debug output (a
// debugger, DebugView); standard error reaches a console or a log.
void report(const char *handler, const RuntimeError &error)
{
    const std::string line = errorText(handler, error) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // The 8-bit form: debuggers show both, Wine's debug log only this.
    OutputDebugStringA(line.c_str());
}

HFONT makeFont(const Font &font, UINT dpi)
{
    if (font.name.empty())
        return nullptr;
    // Points to pixels at the window's DPI; a negative height asks for the
    // character's height, as a point size means.
    const int height = -int(std::lround(double(font.size) * dpi / 72.0));
    return CreateFontW(height, 0, 0, 0, font.weight, font.italic, font.underline, font.strikethrough,
                       BYTE(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_ROMAN, winpeers::wide(font.name).c_str());
}

void registerClass(WNDPROC procedure)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    // The icon of the program file's resources (resources/puzzle15.rc.in).
    wc.hIcon = LoadIconW(instance, L"IDI_ICON1");
    wc.hIconSm = HICON(LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                  GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = windowClass;
    RegisterClassExW(&wc); // fails harmlessly for a second window: the class exists
}

} // namespace

void winfront::installErrorReport() { setErrorReport(report); }

void winfront::setHighContrastQuery(HighContrastQuery query) { highContrastQuery = query ? query : systemHighContrast; }

WinWindow::WinWindow(Window &window) : m_window(window)
{
    registerClass(procedure);
    m_background = CreateSolidBrush(RGB(window.backColor.red, window.backColor.green, window.backColor.blue));
    // Made at its size, centred on the screen, title bar and borders
    // included, as Windows centres a dialog.
    m_dpi = GetDpiForSystem();
    const SIZE size = windowSize();
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const POINT corner { work.left + (work.right - work.left - size.cx) / 2,
                         work.top + (work.bottom - work.top - size.cy) / 2 };
    CreateWindowExW(0, windowClass, winpeers::wide(window.caption).c_str(), windowStyle, corner.x, corner.y, size.cx,
                    size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // On another monitor than the main one, at that one's DPI.
    if (const UINT dpi = GetDpiForWindow(m_handle); dpi != m_dpi) {
        m_dpi = dpi;
        place(corner.x, corner.y);
    } else {
        fitClientArea();
    }
    m_highContrast = highContrastQuery();
    m_font = makeFont(window.font, m_dpi);
    // The children in the window's order. Options lie in their frame, made
    // before them.
    for (Control *control : window.controls())
        attachPeer(*control, *m_peers);
    window.attach(this);
}

WinWindow::~WinWindow()
{
    // The child windows go with their controls' peers, while the window
    // that holds them is still there.
    m_window.attach(nullptr);
    for (Control *control : m_window.controls())
        control->attach(nullptr);
    if (IsWindow(m_handle))
        DestroyWindow(m_handle);
    DeleteObject(m_font);
    DeleteObject(m_background);
}

void WinWindow::show()
{
    m_window.Load();
    ShowWindow(m_handle, SW_SHOWNORMAL);
    // Wine puts what a window has painted on the screen when its thread next
    // waits for messages: a wait of no time shows the window in its colour
    // now, as a bare window shows, rather than once its 28 controls' windows
    // are made.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    // The controls' windows are made while the window draws nothing: a child
    // made in a window that draws is erased there and then, one by one.
    SendMessageW(m_handle, WM_SETREDRAW, FALSE, 0);
    m_shown = true;
    winpeers::makeWindows(m_window);
    SendMessageW(m_handle, WM_SETREDRAW, TRUE, 0);
    // The window and every control painted at once, before the first
    // message is taken: no control shows before the others.
    RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SetForegroundWindow(m_handle);
    // The control given the focus before, unless it is gone since.
    for (const Control *control : m_window.controls())
        if (control == m_focusFirst)
            m_focus = nativeOf<HWND>(*control);
    if (m_focus)
        SetFocus(m_focus);
    // Tool tips once the window shows: the common controls' library is
    // loaded then, not before the first paint.
    PostMessageW(m_handle, toolTipsMessage, 0, 0);
}

int WinWindow::run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!dispatchable(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // What the user's key or click changed is painted at once, every
        // control together, rather than one control a message later.
        const UINT kind = message.message;
        if (m_handle && ((kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST)))
            RedrawWindow(m_handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    return int(message.wParam);
}

bool WinWindow::dispatchable(const MSG &message)
{
    if (message.message != WM_KEYDOWN || !m_handle)
        return true;
    if (message.hwnd != m_handle && !IsChild(m_handle, message.hwnd))
        return true;
    // A key hides the tool tip under the pointer, which shows again only
    // once the pointer moves.
    SendMessageW(m_toolTips, TTM_POP, 0, 0);
    return !takeKey(message.wParam);
}

// The program's keys first; then Tab, and the arrows on an option.
bool WinWindow::takeKey(WPARAM key)
{
    Control *focus = controlOf(m_window, GetFocus());
    if (const std::optional<Key> mapped = keyOf(key)) {
        if (m_window.KeyDown(*mapped, focus))
            return true;
        if (isArrow(*mapped) && focus && focus->kind() == Control::Kind::OptionButton) {
            moveSelection(static_cast<OptionButton &>(*focus), *mapped == Key::Left || *mapped == Key::Up ? -1 : 1);
            return true;
        }
        return false;
    }
    if (key == VK_TAB && !pressed(VK_CONTROL) && !pressed(VK_MENU)) {
        moveFocus(pressed(VK_SHIFT));
        return true;
    }
    return false;
}

// The window's tab order, as the design gives it: a control takes the focus
// when it is shown and enabled; of a group of options, only the selected
// one; never a frame or a label.
void WinWindow::moveFocus(bool backwards)
{
    const std::vector<Control *> &tabs = m_window.tabOrder();
    const auto count = std::ptrdiff_t(tabs.size());
    const auto current = std::find(tabs.begin(), tabs.end(), controlOf(m_window, GetFocus()));
    std::ptrdiff_t at = current == tabs.end() ? (backwards ? 0 : -1) : current - tabs.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        at = (at + (backwards ? count - 1 : 1)) % count;
        const Control &control = *tabs[std::size_t(at)];
        HWND child = nativeOf<HWND>(control);
        const Control::Kind kind = control.kind();
        if (!child || !IsWindowVisible(child) || !IsWindowEnabled(child) || kind == Control::Kind::Frame
            || kind == Control::Kind::Label)
            continue;
        if (kind == Control::Kind::OptionButton && !static_cast<const OptionButton &>(control).Value())
            continue;
        SetFocus(child);
        return;
    }
}

// The next or previous option of the group, in the order of their indexes,
// takes the focus and is selected, as the arrow keys do in a dialog.
void WinWindow::moveSelection(OptionButton &option, int step)
{
    std::vector<OptionButton *> group = option.group;
    std::sort(group.begin(), group.end(), [](OptionButton *a, OptionButton *b) { return a->index() < b->index(); });
    const auto at = std::find(group.begin(), group.end(), &option);
    if (at == group.end())
        return;
    const auto count = std::ptrdiff_t(group.size());
    OptionButton &next = *group[std::size_t((at - group.begin() + step + count) % count)];
    SetFocus(nativeOf<HWND>(next));
    next.setValue(true);
}

void WinWindow::command(HWND child, WORD code)
{
    // An owner-drawn button and a radio button tell of a second click in
    // quick succession as a double click: it is a click all the same.
    if (code != BN_CLICKED && code != BN_DOUBLECLICKED)
        return;
    Control *control = controlOf(m_window, child);
    if (!control)
        return;
    if (control->kind() == Control::Kind::CommandButton)
        control->click();
    else if (control->kind() == Control::Kind::OptionButton)
        static_cast<OptionButton *>(control)->setValue(true); // the user's choice
}

LRESULT CALLBACK WinWindow::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *window = static_cast<WinWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        window->m_handle = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, LONG_PTR(window));
    }
    auto *window = reinterpret_cast<WinWindow *>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (!window)
        return DefWindowProcW(handle, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        window->m_handle = nullptr;
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    return window->handleMessage(message, wParam, lParam);
}

LRESULT WinWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(m_handle, &client);
        FillRect(HDC(wParam), &client, m_highContrast ? GetSysColorBrush(COLOR_WINDOW) : m_background);
        return 1;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        followSystemColours();
        break;
    case WM_COMMAND:
        if (lParam)
            command(HWND(lParam), HIWORD(wParam));
        return 0;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (const Control *control = controlOf(m_window, item.hwndItem)) {
            winpeers::draw(*control, item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (const Control *control = controlOf(m_window, HWND(lParam)))
            return LRESULT(winpeers::colours(*control, HDC(wParam)));
        break;
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back where it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(m_handle, focus))
                m_focus = focus;
        } else if (m_focus && IsWindow(m_focus)) {
            SetFocus(m_focus);
        }
        return 0;
    case WM_DPICHANGED: {
        useDpi(LOWORD(wParam));
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        place(suggested.left, suggested.top);
        return 0;
    }
    case toolTipsMessage:
        makeToolTips();
        return 0;
    case WM_CLOSE:
        DestroyWindow(m_handle);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_handle, message, wParam, lParam);
}

SIZE WinWindow::clientSize() const
{
    return SIZE { look::toPixels(m_window.clientWidth, pixelsPerTwip()),
                  look::toPixels(m_window.clientHeight, pixelsPerTwip()) };
}

// The window's outer size for its client area at its DPI.
SIZE WinWindow::windowSize() const
{
    const SIZE client = clientSize();
    RECT r { 0, 0, client.cx, client.cy };
    AdjustWindowRectExForDpi(&r, windowStyle, FALSE, 0, m_dpi);
    return SIZE { r.right - r.left, r.bottom - r.top };
}

// Puts the window's top-left corner at x, y with its client area of the
// design's size. Where the frame the system draws differs from what it
// reckoned for the DPI (Wine keeps its frame at the system's DPI), the size
// is mended by the difference.
void WinWindow::place(int x, int y)
{
    const SIZE size = windowSize();
    SetWindowPos(m_handle, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    fitClientArea();
}

void WinWindow::fitClientArea()
{
    const SIZE wanted = clientSize();
    RECT client, outer;
    GetClientRect(m_handle, &client);
    if (client.right == wanted.cx && client.bottom == wanted.cy)
        return;
    GetWindowRect(m_handle, &outer);
    SetWindowPos(m_handle, nullptr, 0, 0, outer.right - outer.left + wanted.cx - client.right,
                 outer.bottom - outer.top + wanted.cy - client.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// Every control placed and lettered anew at another DPI.
void WinWindow::useDpi(UINT dpi)
{
    m_dpi = dpi;
    HFONT previous = m_font;
    m_font = makeFont(m_window.font, dpi);
    for (Control *control : m_window.controls())
        if (HWND child = nativeOf<HWND>(*control)) {
            SendMessageW(child, WM_SETFONT, WPARAM(m_font), TRUE);
            shownPeer(*control)->changed(Change::Geometry);
        }
    DeleteObject(previous);
}

void WinWindow::added(Control &control) { attachPeer(control, *m_peers); }

void WinWindow::close() { PostMessageW(m_handle, WM_CLOSE, 0, 0); }

// The tool tip control, from the common controls' library, loaded here
// rather than linked: with the tips of every control made so far.
void WinWindow::makeToolTips()
{
    if (m_toolTips)
        return;
    using Initialize = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
    const HMODULE library = LoadLibraryW(L"comctl32.dll");
    const FARPROC initialize = library ? GetProcAddress(library, "InitCommonControlsEx") : nullptr;
    const INITCOMMONCONTROLSEX classes { sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES };
    if (!initialize || !reinterpret_cast<Initialize>(reinterpret_cast<void *>(initialize))(&classes))
        return;
    m_toolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_handle, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    for (Control *control : m_window.controls())
        if (HWND child = nativeOf<HWND>(*control); child && !control->ToolTipText().empty())
            setToolTip(child, winpeers::wide(control->ToolTipText()));
}

void WinWindow::setToolTip(HWND child, const std::wstring &text)
{
    if (!m_toolTips)
        return;
    TOOLINFOW tool {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE; // what every version of the control takes
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(child);
    tool.uId = UINT_PTR(child);
    SendMessageW(m_toolTips, TTM_DELTOOLW, 0, LPARAM(&tool));
    if (text.empty())
        return;
    tool.lpszText = const_cast<wchar_t *>(text.c_str());
    SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

// High contrast turned on or off, or the system's colours changed while it
// is on: every control drawn anew.
void WinWindow::followSystemColours()
{
    const bool was = m_highContrast;
    m_highContrast = highContrastQuery();
    if (was || m_highContrast)
        RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void WinWindow::focus(const Control &control)
{
    if (!m_shown) {
        m_focusFirst = &control;
        return;
    }
    const HWND child = nativeOf<HWND>(control);
    if (!child) // a control never shown takes no focus
        return;
    m_focus = child;
    if (IsWindowVisible(m_handle))
        SetFocus(child);
}

