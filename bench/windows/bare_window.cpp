// The floor for the Windows program's start-up time and memory: the least a
// program on the Win32 API must do to show a window like the game's. One
// top-level window whose client area is 450x346 pixels at 96 DPI (6750x5190
// twips), scaled by the monitor's DPI, lavender (192,192,255), holding side by
// side a push button, a radio button, a label and a text box in the game's
// font (Times New Roman, 12 point), and nothing else: no menu, icon, resources
// read, colours per control beyond the lavender behind the label and the radio
// button. Per-monitor DPI aware (version 2) through its manifest, as the game
// is. The title holds "Информатика", which bench/windows/first_paint.py looks
// for, and "bare_window", which sets it apart from the game's.

#ifndef UNICODE
#define UNICODE // the wide forms of Windows' names (IDC_ARROW among them)
#endif
#include <windows.h>

namespace {

constexpr int clientWidth = 450; // pixels at 96 DPI
constexpr int clientHeight = 346;
constexpr COLORREF lavender = RGB(192, 192, 255);
const wchar_t className[] = L"bare_window";

int scaled(int pixels, UINT dpi) { return MulDiv(pixels, int(dpi), USER_DEFAULT_SCREEN_DPI); }

HBRUSH background; // made once, before the window

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC: // the label and the radio button: lavender behind their text
        SetBkColor(reinterpret_cast<HDC>(wParam), lavender);
        return reinterpret_cast<LRESULT>(background);
    case WM_DPICHANGED: { // moved to another monitor: take the size Windows proposes
        const RECT *r = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Four controls in a row across the middle of the client area.
void addControls(HWND window, HINSTANCE instance, UINT dpi)
{
    struct Control {
        const wchar_t *kind, *text;
        DWORD style;
        int x, width;
    };
    const Control controls[] = {
        { L"BUTTON", L"Нова игра", BS_PUSHBUTTON, 8, 105 },
        { L"BUTTON", L"4", BS_AUTORADIOBUTTON, 121, 41 },
        { L"STATIC", L"Брой: ", SS_LEFT, 170, 57 },
        { L"EDIT", L"0", ES_LEFT | WS_BORDER, 235, 57 },
    };
    const HFONT font = CreateFontW(-MulDiv(12, int(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_ROMAN, L"Times New Roman");
    for (const Control &c : controls) {
        const HWND control = CreateWindowExW(0, c.kind, c.text, WS_CHILD | WS_VISIBLE | c.style,
                                             scaled(c.x, dpi), scaled(160, dpi), scaled(c.width, dpi),
                                             scaled(25, dpi), window, nullptr, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    background = CreateSolidBrush(lavender);
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);

    // The window's outer size for a client area of the game's size, at the
    // DPI of the primary monitor, where it opens.
    const UINT dpi = GetDpiForSystem();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame { 0, 0, scaled(clientWidth, dpi), scaled(clientHeight, dpi) };
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
    const HWND window = CreateWindowExW(0, className, L"bare_window  Информатика", style, CW_USEDEFAULT,
                                        CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                        nullptr, nullptr, instance, nullptr);
    addControls(window, instance, dpi);
    ShowWindow(window, show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
