#include "core/launcher_app.h"

#include "base/plain/command_line.h"
#include "resource_ids.h"
#include "jvm/command/environment.h"
#include "jvm/command/main_jar.h"
#include "win/console.h"
#include "win/token_elevation.h"

namespace zelt {

LauncherApp::LauncherApp(ExecutableKind kind)
    : elevatedStart_(kind.asksForElevation && processIsElevated()),
      console_(kind.console),
      service_(kind.service),
      report_(!elevatedStart_) {}

LauncherApp::~LauncherApp() {
    splash_.closeWindow();
    // A windowed Java program keeps the process here until its last
    // non-daemon thread has ended.
    destroyVm();
    instance_.close();
    splash_.closeNativeSplash();
}

std::optional<Launch> LauncherApp::init() {
    // Windows' default handling ends the process too, but the code a script
    // sees must not depend on the console host.
    if (console_) endLaunchOnConsoleEvents();
    restart_.waitForPredecessor();
    takeHandOverMark();
    // Before anything could load the VM or start a process (the pair, the
    // report's editor) that would inherit them.
    if (elevatedStart_) removedVariables_ = removeVmOptionVariables();
    TextList arguments = readCommandLine();
    std::optional<LaunchPlan> plan = loadSettings();
    if (!plan) return std::nullopt;
    if (service_ != nullptr) adaptToService(*plan);
    Launch launch{std::move(*plan), std::move(arguments), std::nullopt, std::nullopt};
    if (service_ == nullptr && launch.plan.isService) launch.serviceCommand = serviceCommandOf(launch.arguments);
    if (launch.serviceCommand != ServiceCommand::None) return launch;
    if (waitsForRuns(launch.plan)) return launch;
    if (launch.plan.singleInstance) {
        // Second starts reach the main class's secondaryMain: a main jar
        // must have named it by now.
        launch.mainClass = decideMainClass(launch.plan, report_, errors_);
        if (!launch.mainClass || !setupSingleInstance(launch)) return std::nullopt;
        if (instance_.isSecondary()) return launch;
    }
    applyWorkingDirectory(launch.plan);
    launch.runtime = locateRuntime(launch.plan);
    if (!launch.runtime) return std::nullopt;
    if (service_ != nullptr) service_->progress();
    return launch;
}

int LauncherApp::run(const Launch& launch) {
    if (launch.serviceCommand != ServiceCommand::None) return runServiceCommand(launch);
    if (restart_.isWaiter()) return restart_.waitForRuns(launch.plan.executable, errors_);
    if (instance_.isSecondary()) return instance_.waitForPrimary();
    if (launch.runtime->handOverToPair) {
        // The manager watches this process: another that takes over would
        // run outside it.
        if (service_ == nullptr) return runPairProduct(launch.plan);
        errors_.showFormatted(IDS_SERVICE_NEEDS_PAIR, {service_->name(), launch.plan.pairProduct});
        return -1;
    }
    return hostingRun(launch);
}

TextList LauncherApp::readCommandLine() { return argumentsFromCommandLine(GetCommandLineW()); }

}  // namespace zelt
