/*
 * Starts the Windows program: shows the main form's window, then returns what run() returns.
 */
#include "app/main_window.h"
#include "app/win/win_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    winfront::installErrorReport();
    MainWindow form;
    WinWindow window(form);
    window.show();
    return window.run();
}
