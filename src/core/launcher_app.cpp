#include "core/launcher_app.h"

#include "base/command_line.h"
#include "jvm/environment.h"
#include "win/console.h"
#include "win/token_elevation.h"

namespace zelt {

LauncherApp::LauncherApp(ExecutableKind kind)
    : elevatedStart_(kind.asksForElevation && processIsElevated()), console_(kind.console), report_(!elevatedStart_) {}

LauncherApp::~LauncherApp() {
    splash_.closeWindow();
    // A windowed Java program keeps the process here until its last
    // non-daemon thread has ended.
    destroyVm();
    instance_.close();
    splash_.closeNativeSplash();
}

bool LauncherApp::init() {
    // Windows' default handling ends the process too, but the code a script
    // sees must not depend on the console host.
    if (console_) endLaunchOnConsoleEvents();
    restart_.waitForPredecessor();
    takeHandOverMark();
    // Before anything could load the VM or start a process (the pair, the
    // report's editor) that would inherit them.
    if (elevatedStart_) removedVariables_ = removeVmOptionVariables();
    readCommandLine();
    if (!loadSettings()) return false;
    if (waitsForRuns()) return true;
    if (!setupSingleInstance()) return false;
    if (instance_.isSecondary()) return true;
    applyWorkingDirectory();
    return locateRuntime();
}

int LauncherApp::run() {
    if (restart_.isWaiter()) return restart_.waitForRuns(executable_, errors_);
    if (runtime_.handOverToPair) return runPairProduct();
    if (instance_.isSecondary()) return instance_.waitForPrimary();
    return hostingRun();
}

void LauncherApp::readCommandLine() { arguments_ = argumentsFromCommandLine(GetCommandLineW()); }

}  // namespace zelt
