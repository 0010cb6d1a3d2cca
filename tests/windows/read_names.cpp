// What a screen reader reads of a window's controls, through Microsoft
// Active Accessibility as any client process does.
//
// Usage: read_names TITLE_PART
// Finds the visible top-level window whose title contains TITLE_PART and
// prints one UTF-8 line for each of its visible descendant windows, in
// Windows' order, tab-separated:
//     class  name  value  role  x,y,width,height
// name, value and role are the client object's (OBJID_CLIENT, CHILDID_SELF);
// a text with tabs or line breaks shows them as \t, \n, \r; a call that
// fails shows !HRESULT in hex; the rectangle is the child's window in the
// top-level window's client coordinates. Exit status 0 when the window was
// found, 2 when none was, 1 on a wrong command line.

#include <windows.h>
#include <oleacc.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text || length == 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &result[0], size, nullptr, nullptr);
    if (length < 0)
        result.pop_back(); // the terminating zero
    return result;
}

std::string failure(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "!%08lx", static_cast<unsigned long>(hr));
    return text;
}

// A field that cannot break the line apart.
std::string field(BSTR text)
{
    std::string result;
    for (char c : utf8(text, text ? static_cast<int>(SysStringLen(text)) : 0)) {
        switch (c) {
        case '\t': result += "\\t"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\\': result += "\\\\"; break;
        default: result += c;
        }
    }
    return result;
}

// One of get_accName or get_accValue, of the object itself.
template <class Getter>
std::string text(IAccessible *object, Getter getter)
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    const HRESULT hr = (object->*getter)(self, &value);
    const std::string result = FAILED(hr) ? failure(hr) : field(value);
    SysFreeString(value);
    return result;
}

std::string role(IAccessible *object)
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const HRESULT hr = object->get_accRole(self, &role);
    std::string result = FAILED(hr)               ? failure(hr)
                         : role.vt == VT_I4       ? std::to_string(role.lVal)
                         : role.vt == VT_BSTR     ? field(role.bstrVal) // a role named by the control
                                                  : failure(E_UNEXPECTED);
    VariantClear(&role);
    return result;
}

std::string line(HWND top, HWND child)
{
    wchar_t className[256] = L"";
    GetClassNameW(child, className, 256);
    std::string result = utf8(className);
    IAccessible *object = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(child, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void **>(&object));
    if (SUCCEEDED(hr) && object) {
        result += "\t" + text(object, &IAccessible::get_accName) + "\t" + text(object, &IAccessible::get_accValue)
                  + "\t" + role(object);
        object->Release();
    } else {
        result += "\t" + failure(hr) + "\t\t";
    }
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT *>(&rect), 2);
    char place[64];
    std::snprintf(place, sizeof place, "\t%ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    return result + place;
}

struct Search {
    const wchar_t *part;
    HWND found;
};

BOOL CALLBACK findTop(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t title[512] = L"";
    GetWindowTextW(window, title, 512);
    if (!IsWindowVisible(window) || !std::wcsstr(title, search->part))
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK collect(HWND child, LPARAM data)
{
    if (IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND> *>(data)->push_back(child);
    return TRUE;
}

} // namespace

int main()
{
    // The command line as Windows has it: argv is in the ANSI code page.
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2) {
        std::fputs("usage: read_names TITLE_PART\n", stderr);
        return 1;
    }
    Search search { arguments[1], nullptr };
    EnumWindows(findTop, reinterpret_cast<LPARAM>(&search));
    LocalFree(arguments);
    if (!search.found) {
        std::fputs("read_names: no visible window has that title\n", stderr);
        return 2;
    }
    // An apartment to receive the objects that other processes send.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<HWND> children;
    EnumChildWindows(search.found, collect, reinterpret_cast<LPARAM>(&children));
    std::string out;
    for (HWND child : children)
        out += line(search.found, child);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    CoUninitialize();
    return 0;
}
