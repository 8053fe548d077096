// The hand-over run: a runtime that this launcher's processor cannot load is
// left to the paired launcher built for the other one.
#include <optional>

#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/child_process.h"
#include "win/console.h"
#include "win/environment.h"
#include "win/string_table.h"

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

int LauncherApp::runPairProduct(const LaunchPlan& plan) {
    // Nothing of this process runs after the hand-over, so its own
    // environment carries the mark to the pair.
    setEnvironmentVariable(handOverMark, L"1");
    // The pair hosts the VM, whose handlers run the program's shutdown on
    // Ctrl+C and the like; this process must outlive it to pass on its code.
    std::optional<ConsoleEventsLeftToChild> events;
    if (console_ && plan.waitForPair) events.emplace();
    // The command line goes over unchanged, program name included: the
    // paired launcher drops that name itself and so sees exactly our
    // arguments. A console twin's pair shares its console; it must also read
    // and write whatever the caller redirected this process's streams to.
    ChildProcess pair;
    DWORD error = 0;
    if (!pair.start({.application = plan.pairProduct,
                     .commandLine = GetCommandLineW(),
                     .standardHandles = console_},
                    error)) {
        errors_.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_PAIR_NOT_STARTED)},
                              static_cast<std::int32_t>(error));
        return -1;
    }
    if (!plan.waitForPair) return 0;
    if (events) events->childStarted(pair.handle());
    const int code = pair.waitForExit();
    // Before the handle it names is closed.
    events.reset();
    return code;
}

}  // namespace zelt
