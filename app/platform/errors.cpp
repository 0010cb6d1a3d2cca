/*
 * Formats a RuntimeError as one line and sends each report through one replaceable function, which
 * writes to standard error by default.
 */
#include "app/platform/errors.h"

#include <cstdio>

namespace {

void toStandardError(const char *handler, const RuntimeError &error)
{
    std::fprintf(stderr, "%s\n", errorText(handler, error).c_str());
    std::fflush(stderr);
}

ErrorReport currentReport = toStandardError;

} // namespace

std::string errorText(const char *handler, const RuntimeError &error)
{
    return "Run-time error " + std::to_string(int(error.code())) + " in " + handler + ": " + error.what();
}

void reportError(const char *handler, const RuntimeError &error) { currentReport(handler, error); }

// A null report restores the default, so currentReport is never null and reportError calls it
// unchecked.
void setErrorReport(ErrorReport report) { currentReport = report ? report : toStandardError; }
