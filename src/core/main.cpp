#include <windows.h>

#include <cstdint>
#include <optional>

#include "base/plain/manifest_level.h"
#include "core/launcher_app.h"
#include "win/dll_loading.h"
#include "win/resource_data.h"
#include "win/service_status.h"

namespace {

// Whether this executable's manifest asks Windows for elevation, read from
// the manifest Windows itself obeyed: a packaging tool may rewrite the level
// of a prebuilt launcher, and what the launcher trusts must follow it.
bool ownManifestAsksForElevation() {
    const auto manifestType = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(RT_MANIFEST));
    const auto manifestId = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(CREATEPROCESS_MANIFEST_RESOURCE_ID));
    return zelt::manifestAsksForElevation(zelt::resourceData(manifestId, manifestType));
}

// The console twin: the same launcher built for the console subsystem.
constexpr bool consoleTwin = ZELT_CONSOLE != 0;

int launch(zelt::ServiceRun* service = nullptr) {
    // Before anything loads a DLL: a DLL planted in the current directory
    // must never be loaded in its place. The system DLLs loaded later (the
    // delay-loaded ones among them) are found in the system folder before
    // any folder of "Path" is searched.
    zelt::dropCurrentDirectoryFromDllSearch();
    int result = -1;
    {
        zelt::LauncherApp app(
            {.asksForElevation = ownManifestAsksForElevation(), .console = consoleTwin, .service = service});
        // Locale-dependent work on this thread follows the system's locale,
        // whatever locale the process started with. (Narrow texts for the VM
        // use the process's ANSI code page regardless.)
        SetThreadLocale(GetSystemDefaultLCID());
        // Makes this a GUI thread with a message queue from the start.
        DefWindowProcW(nullptr, 0, 0, 0);
        if (const std::optional<zelt::Launch> launch = app.init()) result = app.run(*launch);
    }
    return result;
}

// The service manager's call, on a thread of its own: the launch as the
// service's run.
void WINAPI serviceMain(DWORD argc, LPWSTR* argv) {
    zelt::ServiceRun service(argc > 0 && argv[0] != nullptr ? argv[0] : L"");
    if (!service.connect()) return;
    const int code = launch(&service);
    service.launchEnds(code);
}

// A service when the service manager started this process, otherwise the
// program in the foreground (a service tried from a console, too).
int start() {
    if (zelt::startedByServiceManager() && zelt::runServiceDispatcher(&serviceMain)) return 0;
    return launch();
}

}  // namespace

// The runtime library calls the entry point of the subsystem, so only the
// choice of entry point differs between the twins.
#if ZELT_CONSOLE
int wmain() { return start(); }
#else
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return start(); }
#endif
