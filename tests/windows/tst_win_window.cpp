// What the Windows front end does of its own, on the real window under
// Wine: the child windows it makes for the controls, read back through
// Windows' own calls (window texts, styles, checks, tool tips, pixels), and
// the keys it handles itself (Tab, the arrows on an option).
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include "doctest.h"

#include "app/main_window.h"
#include "app/win/win_window.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads at most 255 characters, so a longer text is cut short. A window with no text gives an
// empty string because the buffer starts zeroed.
std::wstring textOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// A window's class, as its upper-case name ("BUTTON"): Windows and Wine
// spell some differently.
std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // Upper-cases in place, so comparisons against L"BUTTON", L"EDIT" or L"LISTBOX" hold whatever
    // case the class was registered in.
    CharUpperW(name);
    return name;
}

// Every descendant window, in Windows' order.
std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    // EnumChildWindows walks nested descendants too, not only direct children. The captureless
    // lambda serves as the callback, with the vector's address carried in the LPARAM. Returning
    // TRUE keeps the walk going to the end.
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

bool isTile(HWND window)
{
    const std::wstring text = textOf(window);
    // rfind from position 0 only tests a prefix. Numbered tiles start "Плочка " and the empty one
    // "Празно поле". Windows that are not visible are never counted.
    return IsWindowVisible(window) && (text.rfind(L"Плочка ", 0) == 0 || text.rfind(L"Празно поле", 0) == 0);
}

std::vector<HWND> tiles(HWND parent)
{
    std::vector<HWND> all = children(parent);
    // Erase-remove keeps the survivors in the enumeration order.
    all.erase(std::remove_if(all.begin(), all.end(), [](HWND w) { return !isTile(w); }), all.end());
    return all;
}

HWND childWithText(HWND parent, const std::wstring &text)
{
    // Returns the first descendant, nested ones included, whose whole text equals text exactly, or
    // null when none does.
    for (HWND child : children(parent))
        if (textOf(child) == text)
            return child;
    return nullptr;
}

// The program's window, shown, with its messages handled as its loop does.
struct Shown {
    // form is declared before window, so it is built first; window is built from it.
    MainWindow form;
    WinWindow window { form };
    Shown()
    {
        window.show();
        // Pumping right after show lets the messages that showing posts be handled before any test
        // looks.
        pump();
    }
    void pump()
    {
        MSG message;
        // PeekMessageW never waits, so the loop ends as soon as the queue is empty. Every message
        // is removed, but only those window.dispatchable accepts are translated and dispatched.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (window.dispatchable(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
    }
    void key(WPARAM key)
    {
        // Only a key-down goes to whichever window has the focus, with lParam 0 for its repeat
        // count and scan code. The pump then delivers it as the program's loop would.
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
        pump();
    }
};

// The columns of a tile that hold dark ink, from its first to its last.
int inkWidth(HWND tile)
{
    RECT r;
    GetClientRect(tile, &r);
    HDC dc = GetDC(tile);
    // first starts at the right edge and last at -1, so a tile with no dark pixel gives last <
    // first and a width of 0.
    int first = r.right, last = -1;
    // Inside the bevel and the focus mark.
    for (int x = 4; x < r.right - 4; ++x)
        for (int y = 4; y < r.bottom - 4; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            // Dark means the channel sum is under 150: black (0) counts, grey 60,60,60 (180) does
            // not. Ink from x=10 through x=21 gives 12.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 150) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    ReleaseDC(tile, dc);
    return last < first ? 0 : last - first + 1;
}

int textWidth(HWND window, const wchar_t *text)
{
    HDC dc = GetDC(window);
    // Measures in the control's own font from WM_GETFONT, and puts the device context's previous
    // object back before releasing it.
    HGDIOBJ previous = SelectObject(dc, HFONT(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size {};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size.cx;
}

HWND toolTipsOf(HWND window)
{
    struct Search {
        HWND owner;
        HWND found;
    } search { window, nullptr };
    // A tool tip window is owned, not a child, so it is found among the thread's windows by class
    // and owner. If several match, the last one seen wins.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM data) {
            auto &s = *reinterpret_cast<Search *>(data);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(w, GW_OWNER) == s.owner)
                s.found = w;
            return TRUE;
        },
        LPARAM(&search));
    return search.found;
}

} // namespace

TEST_CASE("a tile is a button named for screen readers that draws its number alone")
{
    Shown shown;
    const std::vector<HWND> board = tiles(shown.window.handle());
    REQUIRE(board.size() == 16);
    // "88" stands for a wide two-digit number in the tile's font. The +2 below allows a little
    // slack over it.
    const int twoDigits = textWidth(board[0], L"88");
    for (HWND tile : board) {
        const std::wstring name = textOf(tile);
        CHECK(classOf(tile) == L"BUTTON");
        // The empty tile is checked for class and style too, but it has no number to measure.
        CHECK((GetWindowLongW(tile, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW);
        if (name.rfind(L"Плочка ", 0) != 0)
            continue;
        // The ink of "7" or "15", never of "Плочка 7, ред 2, колона 3".
        const int ink = inkWidth(tile);
        CHECK(ink > 0);
        CHECK(ink <= twoDigits + 2);
    }
}

TEST_CASE("each numbered tile's tool tip is its number")
{
    Shown shown;
    HWND tips = toolTipsOf(shown.window.handle());
    REQUIRE(tips);
    int numbered = 0;
    for (HWND tile : tiles(shown.window.handle())) {
        const std::wstring name = textOf(tile);
        if (name.rfind(L"Плочка ", 0) != 0)
            continue;
        ++numbered;
        // The number runs from after the 7-character prefix to the first comma: "Плочка 7, ред 2,
        // колона 3" gives "7".
        const std::wstring number = name.substr(7, name.find(L',') - 7);
        wchar_t text[80] = {};
        TOOLINFOW tool {};
        // The tool is looked up by the pair of parent window and tile handle, with TTF_IDISHWND.
        // TTM_GETTEXTW is told the buffer holds 80 characters.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = GetParent(tile);
        tool.uId = UINT_PTR(tile);
        tool.lpszText = text;
        SendMessageW(tips, TTM_GETTEXTW, 80, LPARAM(&tool));
        CHECK(std::wstring(text) == number);
    }
    // 15 numbered plus the empty tile make the 16 of the board.
    CHECK(numbered == 15);
}

TEST_CASE("the options are radio buttons in the group box, checked as selected")
{
    Shown shown;
    // The options are looked up inside the frame, so a "3" elsewhere in the window cannot match.
    // Option 4 is checked at start.
    HWND frame = childWithText(shown.window.handle(), L"Брой");
    REQUIRE(frame);
    CHECK((GetWindowLongW(frame, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
    HWND three = childWithText(frame, L"3"), four = childWithText(frame, L"4"), five = childWithText(frame, L"5");
    REQUIRE((three && four && five));
    CHECK(GetParent(three) == frame);
    CHECK(SendMessageW(four, BM_GETCHECK, 0, 0) == BST_CHECKED);
    CHECK(SendMessageW(three, BM_GETCHECK, 0, 0) == BST_UNCHECKED);

    // doctest runs the test case again for each subcase, so each starts from a fresh window with 4
    // selected.
    SUBCASE("a click selects an option, and the board follows")
    {
        // BM_CLICK goes through the button's own click handling. The pump delivers what that
        // posts, and the board is rebuilt: 3 gives 9 tiles.
        SendMessageW(three, BM_CLICK, 0, 0);
        shown.pump();
        CHECK(SendMessageW(three, BM_GETCHECK, 0, 0) == BST_CHECKED);
        CHECK(SendMessageW(four, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
        CHECK(tiles(shown.window.handle()).size() == 9);
    }
    SUBCASE("the arrow keys move the selection within the group, and wrap")
    {
        SetFocus(four);
        // Down from 4 moves focus and check to 5 (25 tiles). Down again wraps to 3 (9 tiles), and
        // Up wraps back to 5.
        shown.key(VK_DOWN);
        CHECK(GetFocus() == five);
        CHECK(SendMessageW(five, BM_GETCHECK, 0, 0) == BST_CHECKED);
        CHECK(tiles(shown.window.handle()).size() == 25);
        shown.key(VK_DOWN);
        CHECK(GetFocus() == three);
        CHECK(tiles(shown.window.handle()).size() == 9);
        shown.key(VK_UP);
        CHECK(GetFocus() == five);
    }
}

TEST_CASE("Tab visits each control that takes the focus once, then starts again")
{
    Shown shown;
    HWND first = GetFocus();
    REQUIRE(first);
    std::vector<HWND> visited { first };
    // 40 presses bound the walk, so a cycle that never comes back to the first control ends and
    // fails the REQUIRE below.
    for (int i = 0; i < 40; ++i) {
        shown.key(VK_TAB);
        if (GetFocus() == first)
            break;
        visited.push_back(GetFocus());
    }
    REQUIRE(GetFocus() == first);
    int buttons = 0, radios = 0, edits = 0;
    for (HWND w : visited) {
        CHECK(IsWindowVisible(w));
        CHECK(IsWindowEnabled(w));
        const LONG type = GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK;
        if (classOf(w) == L"EDIT")
            ++edits;
        else if (classOf(w) == L"BUTTON" && type == BS_OWNERDRAW)
            ++buttons;
        else if (classOf(w) == L"BUTTON" && type == BS_RADIOBUTTON && SendMessageW(w, BM_GETCHECK, 0, 0))
            ++radios;
    }
    // 16 tiles and 4 commands; the selected option; the counter and the
    // description. No label, frame, unselected option or hidden control.
    CHECK(buttons == 20);
    // Only a checked radio is counted, so an unselected option reached by Tab would leave
    // visited.size() above the sum.
    CHECK(radios == 1);
    CHECK(edits == 2);
    // 20 + 1 + 2 = 23: no other kind of control was visited.
    CHECK(visited.size() == 23);
}

TEST_CASE("a list box has a window only once it is shown")
{
    Shown shown;
    const auto lists = [&] {
        int count = 0;
        for (HWND child : children(shown.window.handle()))
            count += classOf(child) == L"LISTBOX";
        return count;
    };
    // A list box not yet shown has no window at all.
    CHECK(lists() == 0);
    ListBox &list = *shown.form.List1(0);
    list.setVisible(true);
    shown.pump();
    REQUIRE(lists() == 1);
    HWND shownList = nullptr;
    for (HWND child : children(shown.window.handle()))
        if (classOf(child) == L"LISTBOX")
            shownList = child;
    // The shown window holds the model's items, and an item added afterwards reaches it directly.
    CHECK(SendMessageW(shownList, LB_GETCOUNT, 0, 0) == list.ListCount());
    list.AddItem("1 2 3");
    CHECK(SendMessageW(shownList, LB_GETCOUNT, 0, 0) == list.ListCount());
}

TEST_CASE("the controls' windows are made as the window is first shown: dealing before costs none")
{
    // Every call to a window is a round trip to Wine's server: the boards
    // that start-up deals before the window shows touch no window.
    MainWindow form;
    WinWindow window { form };
    // Load runs before show, and its dealing must leave the window with no children.
    form.Load();
    CHECK(children(window.handle()).empty());
    window.show();
    CHECK(tiles(window.handle()).size() == 16);
    // The description, given its font before its text, holds its text whole.
    HWND description = nullptr;
    for (HWND child : children(window.handle()))
        if (classOf(child) == L"EDIT" && (GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE) && IsWindowVisible(child))
            description = child;
    REQUIRE(description);
    const std::string &text = form.Text1(0)->Text();
    // Compares lengths in UTF-16 units: MultiByteToWideChar with no output buffer returns the
    // count needed. A two-byte Cyrillic letter counts as one unit.
    CHECK(GetWindowTextLengthW(description) == MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0));
    CHECK(HFONT(SendMessageW(description, WM_GETFONT, 0, 0)) != nullptr);
}

// Whether the window was shown before each child window was made, as hooks
// of the thread see the messages go.
struct Order {
    // Static because the hook callbacks are plain functions with no other way to share state.
    // shown is never reset.
    static inline bool shown = false;
    static inline std::vector<bool> shownAtChild;
    static LRESULT CALLBACK onMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto &message = *reinterpret_cast<const CWPSTRUCT *>(lParam);
        // WH_CALLWNDPROC sees sent messages. A nonzero wParam on a parentless window means the
        // top-level window is being shown.
        if (message.message == WM_SHOWWINDOW && message.wParam && !GetParent(message.hwnd))
            shown = true;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK onCreate(int code, WPARAM wParam, LPARAM lParam)
    {
        // The CBT hook records, at each child window's creation, whether the show had already been
        // seen.
        if (code == HCBT_CREATEWND && (reinterpret_cast<CBT_CREATEWNDW *>(lParam)->lpcs->style & WS_CHILD))
            shownAtChild.push_back(shown);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

TEST_CASE("the window shows before its controls' windows are made")
{
    // Wine puts a window on the screen once it is shown; its 28 controls'
    // windows take it some 40 ms to make.
    HHOOK messages = SetWindowsHookExW(WH_CALLWNDPROC, Order::onMessage, nullptr, GetCurrentThreadId());
    // Both hooks cover only this thread and are removed after Shown is destroyed. Every child made
    // during show and pump is recorded.
    HHOOK creation = SetWindowsHookExW(WH_CBT, Order::onCreate, nullptr, GetCurrentThreadId());
    {
        Shown shown;
    }
    UnhookWindowsHookEx(creation);
    UnhookWindowsHookEx(messages);
    REQUIRE(Order::shownAtChild.size() == 28);
    CHECK(std::count(Order::shownAtChild.begin(), Order::shownAtChild.end(), false) == 0);
}

TEST_CASE("at another DPI the window and its controls are laid out anew")
{
    Shown shown;
    HWND handle = shown.window.handle();
    RECT suggested;
    GetWindowRect(handle, &suggested);
    // The suggested rectangle is the window's current one, at 144 DPI on both axes.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), LPARAM(&suggested));
    shown.pump();
    RECT client, tile;
    GetClientRect(handle, &client);
    // At 1440 twips an inch and 144 DPI a pixel is 10 twips: 6750 gives 675, and 5190 gives 519.
    CHECK(client.right == 675); // 6750 twips at 144 DPI
    CHECK(client.bottom == 519);
    GetClientRect(tiles(handle).front(), &tile);
    CHECK(tile.right == 50); // 500 twips
    CHECK(tile.bottom == 50);
}

namespace {

// A file-level flag the query lambda reads, so the test can change the answer between settings
// changes.
bool contrastAsked = false;

COLORREF faceOf(HWND tile)
{
    HDC dc = GetDC(tile);
    // One pixel at (6,6) is taken as the tile's face colour.
    const COLORREF colour = GetPixel(dc, 6, 6);
    ReleaseDC(tile, dc);
    return colour;
}

HWND numberedTile(HWND window)
{
    for (HWND tile : tiles(window))
        if (textOf(tile).rfind(L"Плочка ", 0) == 0)
            return tile;
    return nullptr;
}

} // namespace

TEST_CASE("the window follows Windows' high contrast as it is turned on and off")
{
    winfront::setHighContrastQuery([] { return contrastAsked; });
    contrastAsked = false;
    Shown shown;
    HWND tile = numberedTile(shown.window.handle());
    REQUIRE(tile);
    CHECK(faceOf(tile) == RGB(120, 100, 100));

    contrastAsked = true;
    // The settings change makes the window ask the query again. RDW_UPDATENOW then paints what
    // that invalidated before the pixel is read.
    SendMessageW(shown.window.handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    shown.pump();
    RedrawWindow(shown.window.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    CHECK(faceOf(tile) == GetSysColor(COLOR_BTNFACE));

    contrastAsked = false;
    SendMessageW(shown.window.handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    shown.pump();
    RedrawWindow(shown.window.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    CHECK(faceOf(tile) == RGB(120, 100, 100));
    // Resets the query so later tests ask Windows itself.
    winfront::setHighContrastQuery(nullptr);
}

TEST_CASE("without a query of its own the window asks Windows, which under Wine answers no")
{
    Shown shown;
    CHECK(faceOf(numberedTile(shown.window.handle())) == RGB(120, 100, 100));
}

TEST_CASE("the numbered tiles lie beneath the other controls, the labels beneath the counter")
{
    // Windows paints children from the top of their order down: the tiles,
    // lowest, are painted last, and no screen shows the board whole beside
    // controls not painted yet.
    Shown shown;
    std::vector<HWND> order;
    // GW_CHILD gives the topmost direct child, and GW_HWNDNEXT steps down, so index 0 is the top.
    for (HWND child = GetWindow(shown.window.handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(child);
    const auto at = [&](HWND w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    std::ptrdiff_t lowestOther = -1, highestTile = std::ptrdiff_t(order.size());
    for (HWND child : order) {
        if (!IsWindowVisible(child))
            continue;
        // The empty tile's text does not start "Плочка ", so it is counted among the other
        // controls.
        if (textOf(child).rfind(L"Плочка ", 0) == 0)
            highestTile = std::min(highestTile, at(child));
        else
            lowestOther = std::max(lowestOther, at(child));
    }
    // The deepest visible non-tile lies above the topmost numbered tile, so every other control is
    // above every numbered tile.
    CHECK(lowestOther < highestTile);
    HWND counter = nullptr, label = childWithText(shown.window.handle(), L"Брой: ");
    for (HWND child : order)
        if (classOf(child) == L"EDIT" && !(GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE))
            counter = child;
    REQUIRE((counter && label));
    CHECK(at(counter) < at(label));
}
