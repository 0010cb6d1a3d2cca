#include "app/main_window.h"
#include "app/web/web_window.h"

int main()
{
    // They outlive main(): the page goes on running the program's events
    // after main() returns.
    webfront::installErrorReport();
    static MainWindow form;
    static WebWindow window(form, "screen");
    window.show();
    return 0;
}
