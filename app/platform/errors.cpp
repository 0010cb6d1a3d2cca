#include "app/platform/errors.h"

#include <cstdio>

namespace {

void toStandardError(const char *handler, const RuntimeError &error)
{
    std::fprintf(stderr, "Run-time error %d in %s: %s\n", int(error.code()), handler, error.what());
    std::fflush(stderr);
}

ErrorReport currentReport = toStandardError;

} // namespace

void reportError(const char *handler, const RuntimeError &error) { currentReport(handler, error); }

void setErrorReport(ErrorReport report) { currentReport = report ? report : toStandardError; }
