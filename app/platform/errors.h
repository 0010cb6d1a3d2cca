#pragma once

#include <stdexcept>
#include <string>

// A run-time error of the kind the platform raises: an overflow, a missing
// control array element, an index outside a list. It ends the handler that
// is running (runHandler); the window reports it and stays usable.
class RuntimeError : public std::runtime_error {
public:
    enum Code {
        InvalidArgument = 5,
        Overflow = 6,
        DivisionByZero = 11,
        NoSuchElement = 340,
        ElementExists = 360,
        DesignElement = 362,
        BadListIndex = 381,
    };
    RuntimeError(Code code, const char *what) : std::runtime_error(what), m_code(code) {}
    Code code() const { return m_code; }

private:
    Code m_code;
};

// The platform's default error report: errorText() where a developer looks
// for it. Standard error unless a front end puts its own report in place
// (setErrorReport), once, at start-up.
void reportError(const char *handler, const RuntimeError &error);
// "Run-time error <code> in <handler>: <message>", with no line break.
std::string errorText(const char *handler, const RuntimeError &error);
using ErrorReport = void (*)(const char *handler, const RuntimeError &error);
void setErrorReport(ErrorReport report);

// Runs one of the window's event handlers. A RuntimeError raised inside it
// ends the handler and is reported, and the window goes on. Other
// exceptions are not the platform's and are not caught.
template <class Handler>
void runHandler(const char *name, Handler &&handler)
{
    try {
        handler();
    } catch (const RuntimeError &error) {
        reportError(name, error);
    }
}
