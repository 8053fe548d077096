// The launch's restart steps: a console twin's waiter of the program's runs,
// and the restart that the program asks for as it exits.
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::waitsForRuns(const LaunchPlan& plan) {
    // Whoever started a console twin waits for that process and reads its
    // exit code, so with a restart in prospect it stays until the program's
    // last run has ended.
    if (!console_ || !plan.restartExitCode) return false;
    return !restart_.startedByWaiter() && restart_.becomeWaiter();
}

void LauncherApp::restartOnExit(std::optional<std::int32_t> restartExitCode, const std::wstring& executable,
                                int code) {
    if (restartExitCode != code) return;
    // The waiter starts the next run once this process, and with it the VM,
    // is gone; this run's code is for the waiter alone.
    if (restart_.startedByWaiter()) {
        restart_.askWaiter();
        return;
    }
    // This runs on the exiting thread inside the VM, once the program's
    // shutdown hooks have run; nothing of the launch runs after it, so the
    // restart cannot wait for the VM to be gone. The new launcher waits for
    // this process to end instead, and so finds its single-instance objects
    // released. Whoever waits for this process learns that the program did
    // not fail.
    if (restart_.startAgain(executable, errors_)) ExitProcess(0);
}

}  // namespace zelt
