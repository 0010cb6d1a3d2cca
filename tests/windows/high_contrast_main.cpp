// The program as it ships, but drawn in Windows' high contrast whatever the
// system answers: Wine always answers that high contrast is off, and will
// not turn it on (check_high_contrast.py sets a contrast scheme's colours).
#include "app/main_window.h"
#include "app/win/win_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    winfront::installErrorReport();
    winfront::setHighContrastQuery([] { return true; });
    MainWindow form;
    WinWindow window(form);
    window.show();
    return window.run();
}
