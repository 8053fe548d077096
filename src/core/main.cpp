#include <windows.h>

#include "core/launcher_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int result = -1;
    {
        zelt::LauncherApp app;
        // Narrow texts made on this thread (VM options, class names) use the
        // system's ANSI code page, whatever locale the process started with.
        SetThreadLocale(GetSystemDefaultLCID());
        // Makes this a GUI thread with a message queue from the start.
        DefWindowProcW(nullptr, 0, 0, 0);
        if (app.init()) result = app.run();
    }
    return result;
}
