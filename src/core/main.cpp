#include <windows.h>

#include "core/launcher_app.h"
#include "win/dll_loading.h"

namespace {

// Whether this executable's manifest asks Windows for elevation: the build
// defines it from the execution level that wrote the manifest.
constexpr bool manifestAsksForElevation = ZELT_MANIFEST_ASKS_FOR_ELEVATION != 0;
// The console twin: the same launcher built for the console subsystem.
constexpr bool consoleTwin = ZELT_CONSOLE != 0;

int launch() {
    // Before anything loads a DLL: a DLL planted in the current directory
    // must never be loaded in its place. The system DLLs loaded later (the
    // delay-loaded ones among them) are found in the system folder before
    // any folder of "Path" is searched.
    zelt::dropCurrentDirectoryFromDllSearch();
    int result = -1;
    {
        zelt::LauncherApp app({.asksForElevation = manifestAsksForElevation, .console = consoleTwin});
        // Locale-dependent work on this thread follows the system's locale,
        // whatever locale the process started with. (Narrow texts for the VM
        // use the process's ANSI code page regardless.)
        SetThreadLocale(GetSystemDefaultLCID());
        // Makes this a GUI thread with a message queue from the start.
        DefWindowProcW(nullptr, 0, 0, 0);
        if (app.init()) result = app.run();
    }
    return result;
}

}  // namespace

// The runtime library calls the entry point of the subsystem, so only the
// choice of entry point differs between the twins.
#if ZELT_CONSOLE
int wmain() { return launch(); }
#else
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return launch(); }
#endif
