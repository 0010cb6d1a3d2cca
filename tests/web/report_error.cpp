// Raises a run-time error inside a handler, as the window's handlers run
// them, and goes on afterwards: tst_error_report.py reads the browser's
// console for the report and for the line that follows it.
#include "app/platform/errors.h"
#include "app/web/web_window.h"

#include <cstdio>

int main()
{
    webfront::installErrorReport();
    bool after = false;
    runHandler("Command1_Click", [] { throw RuntimeError(RuntimeError::Overflow, "Overflow"); });
    runHandler("Command2_Click", [&] { after = true; });
    std::puts(after ? "the next handler ran" : "the next handler did not run");
    return after ? 0 : 1;
}
