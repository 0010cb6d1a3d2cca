#include "app/win/accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <new>

namespace winfront {

// Interfaces are named by __uuidof, which MinGW's headers define inline:
// no IID_ symbol to link from libuuid, and none defined here (<initguid.h>)
// to clash with another file's definition.
namespace {

// Windows' accessibility and COM libraries, loaded the first time a screen
// reader asks rather than at start-up: most starts have no screen reader,
// and loading them took a fifth of the window's start-up.
struct Libraries {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    decltype(&SysFreeString) freeString = nullptr;
};

template <class Function>
Function function(HMODULE library, const char *name)
{
    // Through void *: a FARPROC is no function type of its own.
    return library ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name))) : nullptr;
}

const Libraries *libraries()
{
    static const Libraries *loaded = [] {
        static Libraries l;
        const HMODULE acc = LoadLibraryW(L"oleacc.dll"), aut = LoadLibraryW(L"oleaut32.dll"),
                      com = LoadLibraryW(L"ole32.dll");
        l.createStandard = function<decltype(l.createStandard)>(acc, "CreateStdAccessibleObject");
        l.resultFromObject = function<decltype(l.resultFromObject)>(acc, "LresultFromObject");
        l.allocString = function<decltype(l.allocString)>(aut, "SysAllocString");
        l.freeString = function<decltype(l.freeString)>(aut, "SysFreeString");
        // The object reaches another process through COM, in this thread's
        // apartment.
        using Initialize = HRESULT(WINAPI *)(LPVOID, DWORD);
        if (const auto initialize = function<Initialize>(com, "CoInitializeEx"))
            initialize(nullptr, COINIT_APARTMENTTHREADED);
        const bool whole = l.createStandard && l.resultFromObject && l.allocString && l.freeString;
        return whole ? &l : nullptr;
    }();
    return loaded;
}

BSTR allocString(const wchar_t *text) { return libraries()->allocString(text); }
void freeString(BSTR text) { libraries()->freeString(text); }

bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The control's standard accessible object under another name.
// WindowFromAccessibleObject needs no IOleWindow here: it finds the control
// through accParent, the control's window object.
class NamedAccessible final : public IAccessible {
public:
    // Takes over the reference to `standard`.
    NamedAccessible(IAccessible *standard, const wchar_t *name)
        : m_standard(standard), m_name(allocString(name))
    {
    }
    NamedAccessible(const NamedAccessible &) = delete;
    NamedAccessible &operator=(const NamedAccessible &) = delete;

    // IUnknown: the object's own, not the standard one's, so that a client
    // that asks again for IAccessible keeps the name.
    STDMETHODIMP QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_references); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return left;
    }

    // The name, read directly or late bound through IDispatch.
    STDMETHODIMP get_accName(VARIANT child, BSTR *name) override
    {
        if (!isSelf(child))
            return m_standard->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = allocString(m_name);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                        EXCEPINFO *exception, UINT *argumentError) override
    {
        if (member != DISPID_ACC_NAME || !(flags & DISPATCH_PROPERTYGET) || !parameters)
            return m_standard->Invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // The child is the one optional argument.
        const VARIANT &child = parameters->cArgs ? parameters->rgvarg[0] : self;
        BSTR name = nullptr;
        const HRESULT hr = get_accName(child, &name);
        if (SUCCEEDED(hr) && result) {
            result->vt = VT_BSTR;
            result->bstrVal = name;
        } else {
            freeString(name);
        }
        return hr;
    }

    // Everything else is the standard object's.
    STDMETHODIMP GetTypeInfoCount(UINT *count) override { return m_standard->GetTypeInfoCount(count); }
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override
    {
        return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    STDMETHODIMP get_accParent(IDispatch **parent) override { return m_standard->get_accParent(parent); }
    STDMETHODIMP get_accChildCount(long *count) override { return m_standard->get_accChildCount(count); }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch **object) override
    {
        return m_standard->get_accChild(child, object);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR *value) override { return m_standard->get_accValue(child, value); }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR *text) override
    {
        return m_standard->get_accDescription(child, text);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT *role) override { return m_standard->get_accRole(child, role); }
    STDMETHODIMP get_accState(VARIANT child, VARIANT *state) override
    {
        return m_standard->get_accState(child, state);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR *help) override { return m_standard->get_accHelp(child, help); }
    STDMETHODIMP get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR *keys) override
    {
        return m_standard->get_accKeyboardShortcut(child, keys);
    }
    STDMETHODIMP get_accFocus(VARIANT *child) override { return m_standard->get_accFocus(child); }
    STDMETHODIMP get_accSelection(VARIANT *children) override { return m_standard->get_accSelection(children); }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override { return m_standard->accSelect(flags, child); }
    STDMETHODIMP accLocation(long *left, long *top, long *width, long *height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT *child) override { return m_standard->accHitTest(x, y, child); }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override { return m_standard->accDoDefaultAction(child); }
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return m_standard->put_accName(child, name); }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override { return m_standard->put_accValue(child, value); }

private:
    // Only Release ends it: a client may hold it after the message is answered.
    ~NamedAccessible()
    {
        freeString(m_name);
        m_standard->Release();
    }

    LONG m_references = 1;
    IAccessible *m_standard;
    BSTR m_name;
};

} // namespace

LRESULT answerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const wchar_t *name)
{
    // The object id arrives as a DWORD: compare it as one.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
        return 0;
    const Libraries *loaded = libraries();
    if (!loaded)
        return 0;
    // Made afresh by class name; it sends no WM_GETOBJECT, so no recursion.
    IAccessible *standard = nullptr;
    void **out = reinterpret_cast<void **>(&standard);
    if (FAILED(loaded->createStandard(control, OBJID_CLIENT, __uuidof(IAccessible), out)))
        return 0;
    auto *named = new (std::nothrow) NamedAccessible(standard, name);
    if (!named) {
        standard->Release();
        return 0;
    }
    // LresultFromObject holds its own reference until the client takes it.
    const LRESULT result =
        loaded->resultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(named));
    named->Release();
    // A failure is a negative HRESULT: let Windows answer with its own object.
    return result > 0 ? result : 0;
}

} // namespace winfront
