#include "app/qt/error_report.h"

#include "app/platform/errors.h"

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>

#include <windows.h>
#endif

namespace {

void report(const char *handler, const RuntimeError &error)
{
    const std::string text = errorText(handler, error);
    qCritical("%s", text.c_str());
#ifdef Q_OS_WIN
    // Windows programs report to a developer through the debug output (a
    // debugger, DebugView). Qt's own report goes there only when no console
    // is attached, and to standard error only when one is: send the line to
    // the other one too, so that both always have it.
    const QString line = QString::fromStdString(text + "\n");
    if (GetConsoleWindow()) {
        // The 8-bit form: debuggers show both, Wine's debug log only this.
        OutputDebugStringA(line.toLocal8Bit().constData());
    } else {
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
#endif
}

} // namespace

namespace qtfront {

void installErrorReport() { setErrorReport(report); }

} // namespace qtfront
