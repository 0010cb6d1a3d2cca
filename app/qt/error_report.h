#pragma once

// Puts Qt's error report in place of the platform's default: the line goes
// through Qt's messages (qCritical), where the desktop's log takes them.
namespace qtfront {
void installErrorReport();
}
