// The launch's restart steps: a console twin's waiter of the program's runs,
// and the restart that the program asks for as it exits.
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::waitsForRuns() {
    // Whoever started a console twin waits for that process and reads its
    // exit code, so with a restart in prospect it stays until the program's
    // last run has ended. A service is the service manager's to restart.
    if (!console_ || !settings_.restartExitCode || settings_.isService) return false;
    return !restart_.startedByWaiter() && restart_.becomeWaiter();
}

void LauncherApp::restartOnExit(int code) {
    // A service is the service manager's to restart; a copy started from
    // here would run outside it.
    if (settings_.isService || settings_.restartExitCode != code) return;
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
    if (restart_.startAgain(executable_, errors_)) ExitProcess(0);
}

}  // namespace zelt
