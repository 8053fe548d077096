#include "win/console.h"

#include <atomic>
#include <string>

#include "base/plain/unicode.h"

namespace zelt {
namespace {

bool isHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A console control handler gets no context, so the child it waits for is
// kept here for as long as the handler is installed.
std::atomic<HANDLE> eventChild{nullptr};

BOOL WINAPI leaveEventToChild(DWORD event) {
    // The child got the same event from the console; its own handler decides.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Close, logoff and shutdown end this process when the handler returns, so
    // it returns only once the child has ended, passing on its code.
    const HANDLE child = eventChild.load();
    // No child yet: this process ends as any would.
    if (child == nullptr) return FALSE;
    WaitForSingleObject(child, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child, &code);
    ExitProcess(code);
}

// The code of a console process ended by Ctrl+C.
constexpr UINT controlCExit = 0xC000013A;

BOOL WINAPI endLaunch(DWORD event) {
    if (event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) return FALSE;
    // Nothing of the launch needs finishing: no VM, no Java program yet.
    ExitProcess(controlCExit);
}

}  // namespace

void endLaunchOnConsoleEvents() { SetConsoleCtrlHandler(&endLaunch, TRUE); }

namespace {

void writeStandardHandle(DWORD which, std::wstring_view text) {
    const HANDLE handle = GetStdHandle(which);
    if (!isHandle(handle) || text.empty()) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string bytes = toUtf8(text);
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void writeStandardError(std::wstring_view text) { writeStandardHandle(STD_ERROR_HANDLE, text); }

void writeStandardOutput(std::wstring_view text) { writeStandardHandle(STD_OUTPUT_HANDLE, text); }

bool consoleIsOwnAlone(DWORD waiter) {
    DWORD processes[3] = {};
    const DWORD attached = GetConsoleProcessList(processes, 3);
    if (attached == 1) return true;
    return attached == 2 && waiter != 0 && (processes[0] == waiter || processes[1] == waiter);
}

ConsoleEventsLeftToChild::ConsoleEventsLeftToChild() {
    installed_ = SetConsoleCtrlHandler(&leaveEventToChild, TRUE) != FALSE;
}

void ConsoleEventsLeftToChild::childStarted(HANDLE child) { eventChild.store(child); }

ConsoleEventsLeftToChild::~ConsoleEventsLeftToChild() {
    if (installed_) SetConsoleCtrlHandler(&leaveEventToChild, FALSE);
    eventChild.store(nullptr);
}

}  // namespace zelt
