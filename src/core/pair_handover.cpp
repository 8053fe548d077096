// The hand-over run: a runtime that this launcher's processor cannot load is
// left to the paired launcher built for the other one.
#include <optional>

#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/console.h"
#include "win/environment.h"
#include "win/string_table.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

// Set for the paired launcher that a hand-over starts.
constexpr wchar_t handOverMark[] = L"ZELT_HANDED_OVER";

}  // namespace

void LauncherApp::takeHandOverMark() {
    startedByHandOver_ = environmentVariable(handOverMark).has_value();
    // The Java program and what it starts must not inherit it.
    setEnvironmentVariable(handOverMark, nullptr);
}

int LauncherApp::runPairProduct() {
    // The command line goes over unchanged, program name included: the
    // paired launcher drops that name itself and so sees exactly our
    // arguments. CreateProcessW may write into it, hence the copy.
    std::wstring commandLine = GetCommandLineW();
    // Nothing of this process runs after the hand-over, so its own
    // environment carries the mark to the pair.
    setEnvironmentVariable(handOverMark, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // A console twin's pair shares its console; it must also read and write
    // whatever the caller redirected this process's streams to.
    const bool inherit = console_ && passStandardHandles(startup);
    // The pair hosts the VM, whose handlers run the program's shutdown on
    // Ctrl+C and the like; this process must outlive it to pass on its code.
    std::optional<ConsoleEventsLeftToChild> events;
    if (console_ && settings_.waitForPair) events.emplace();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(settings_.pairProduct.c_str(), commandLine.data(), nullptr, nullptr, inherit ? TRUE : FALSE,
                        0, nullptr, nullptr, &startup, &started)) {
        const DWORD error = GetLastError();
        errors_.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_PAIR_NOT_STARTED)},
                              static_cast<std::int32_t>(error));
        return -1;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    if (!settings_.waitForPair) return 0;
    if (events) events->childStarted(process.get());
    const int code = waitForPair(process.get());
    // Before the handle it names is closed.
    events.reset();
    return code;
}

int LauncherApp::waitForPair(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) return -1;
    return static_cast<int>(code);
}

}  // namespace zelt
