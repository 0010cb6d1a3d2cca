#pragma once

#include <windows.h>

namespace winfront {

// A control read by screen readers under a name of the program's choosing,
// with everything else as Windows' own accessible object for it says:
// value, role, state, location, actions and parent. For controls whose
// standard name is wrong (an EDIT takes the text of the STATIC before it),
// where IAccPropServices is not to be had (Wine answers E_NOTIMPL).
//
// Call it from the control's window procedure (a subclass) on WM_GETOBJECT:
//
//     case WM_GETOBJECT:
//         if (LRESULT answer = winfront::answerGetObject(hwnd, wParam, lParam, L"Брой ходове"))
//             return answer;
//         return CallWindowProcW(original, hwnd, message, wParam, lParam);
//
// For OBJID_CLIENT it returns LresultFromObject's reference to a new object
// named `name`, which must not be null (it is copied: the next WM_GETOBJECT
// reads it afresh). For any other object id, and when the object cannot be
// made, it returns 0: not handled, and the caller passes the message on as
// above, so that Windows answers.
// The object reaches another process by COM marshalling: initialise COM in
// the window's thread (OleInitialize, or CoInitializeEx apartment-threaded)
// before the window is shown. Wine 8 answers even without it; Windows'
// documentation of LresultFromObject does not say.
LRESULT answerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const wchar_t *name);

} // namespace winfront
