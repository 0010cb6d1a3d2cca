#pragma once

// Puts Qt's error report in place of the platform's default: the line goes
// through Qt's messages (qCritical), and on Windows to the debug output too.
namespace qtfront {
void installErrorReport();
}
