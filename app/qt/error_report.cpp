/*
 * Sends the platform's runtime-error reports to qCritical, as the line errorText builds from the
 * handler's name and the error.
 */
#include "app/qt/error_report.h"

#include "app/platform/errors.h"

#include <QtGlobal>

namespace {

void report(const char *handler, const RuntimeError &error) { qCritical("%s", errorText(handler, error).c_str()); }

} // namespace

namespace qtfront {

void installErrorReport() { setErrorReport(report); }

} // namespace qtfront
