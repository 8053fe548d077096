// The VM's console control handler, as HotSpot installs it when the VM is
// created: Ctrl+C raises SIGINT, closing the console, logoff (in an
// interactive session) and shutdown raise SIGTERM, and the runtime's
// handler for either starts the shutdown, whose exit code is 128 plus the
// signal's number; Ctrl+Break prints a thread dump and the program goes on.
// The handler never lets the event through to the process's default
// handler, which would end the process without the shutdown hooks.
#include <windows.h>

#include "report_writer.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

constexpr jint sigint = 2;
constexpr jint sigterm = 15;

// A service's VM lives through the logoff of whoever is logged on.
bool sessionIsInteractive()
{
    USEROBJECTFLAGS flags{};
    HWINSTA station = GetProcessWindowStation();
    if (station == nullptr) return true;
    if (!GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

[[noreturn]] void raiseExit(const char* event, jint signal)
{
    report("console.event", event);
    systemExit(128 + signal);
}

BOOL WINAPI consoleHandler(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        raiseExit("ctrl-c", sigint);
    case CTRL_BREAK_EVENT:
        report("console.event", "ctrl-break");
        printOut("Full thread dump (zelt test runtime)\r\n");
        return TRUE;
    case CTRL_LOGOFF_EVENT:
        if (!sessionIsInteractive()) return FALSE;
        raiseExit("logoff", sigterm);
    case CTRL_CLOSE_EVENT:
        raiseExit("close", sigterm);
    case CTRL_SHUTDOWN_EVENT:
        raiseExit("shutdown", sigterm);
    default:
        return FALSE;
    }
}

}  // namespace

void installConsoleHandler()
{
    SetConsoleCtrlHandler(&consoleHandler, TRUE);
}

}  // namespace zelt::testjvm
