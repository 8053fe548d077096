#include "core/launcher_app.h"

#include "base/command_line.h"
#include "win/token_elevation.h"

namespace zelt {

LauncherApp::LauncherApp(bool asksForElevation)
    : elevatedStart_(asksForElevation && processIsElevated()), report_(!elevatedStart_) {}

LauncherApp::~LauncherApp() {
    splash_.closeWindow();
    // A windowed Java program keeps the process here until its last
    // non-daemon thread has ended.
    destroyVm();
    instance_.close();
    splash_.closeNativeSplash();
}

bool LauncherApp::init() {
    restart_.waitForPredecessor();
    takeHandOverMark();
    readCommandLine();
    if (!loadSettings()) return false;
    if (!setupSingleInstance()) return false;
    if (instance_.isSecondary()) return true;
    applyWorkingDirectory();
    return locateRuntime();
}

int LauncherApp::run() {
    if (runtime_.handOverToPair) return runPairProduct();
    if (instance_.isSecondary()) return instance_.waitForPrimary();
    return hostingRun();
}

void LauncherApp::readCommandLine() { arguments_ = argumentsFromCommandLine(GetCommandLineW()); }

}  // namespace zelt
