#pragma once
// The console of a console twin: its standard error, whether it is the
// console's only process, and console events while a paired child runs.
#include <windows.h>

#include <string_view>

namespace zelt {

// Writes text to the standard error: as UTF-16 when it is a console, so that
// every character reaches the screen, as UTF-8 when it is a pipe or a file.
// Nothing happens without a standard error.
void writeStandardError(std::wstring_view text);
// The same on the standard output.
void writeStandardOutput(std::wstring_view text);

// True when no other process is attached to this process's console, as when
// Explorer started it: the console window closes with the process, and
// whatever it wrote there with it. A process that only waits for this one
// and ends with it (`waiter`, when not 0) does not count.
bool consoleIsOwnAlone(DWORD waiter = 0);

// Until the Java VM installs its own console handler, Ctrl+C, Ctrl+Break and
// closing the console end the launch at once with STATUS_CONTROL_C_EXIT, as
// Windows' default handling does; logoff and shutdown are left to Windows.
// Handlers run last-installed first, so the VM's, once there, takes the
// events before this one sees them.
void endLaunchOnConsoleEvents();

// While it lives, console events belong to a child that shares this
// process's console and handles them itself: Ctrl+C and Ctrl+Break are
// ignored here, and closing the console, logoff and shutdown wait for the
// child (once childStarted has named it) and then end this process with the
// child's exit code. Created before the child starts, so that no event falls
// between the start and the handler. One at a time per process.
class ConsoleEventsLeftToChild {
public:
    ConsoleEventsLeftToChild();
    // The child's process handle, which must stay open while this lives.
    void childStarted(HANDLE child);
    ConsoleEventsLeftToChild(const ConsoleEventsLeftToChild&) = delete;
    ConsoleEventsLeftToChild& operator=(const ConsoleEventsLeftToChild&) = delete;
    ~ConsoleEventsLeftToChild();

private:
    bool installed_ = false;
};

}  // namespace zelt
