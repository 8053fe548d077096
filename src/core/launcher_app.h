#pragma once
// The one application object of a launch: its member functions are the steps
// of the launch, its members what this start is and the subsystems that own
// what the launch holds (windows, threads, shared objects, the VM). What a
// step finds is a value that the next steps take as an argument. The entry
// point creates it, calls init and run, and destroying it is the shutdown.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/plain/text.h"
#include "config/plain/launch_plan.h"
#include "core/launch.h"
#include "core/service_run.h"
#include "instance/restart.h"
#include "instance/single_instance.h"
#include "jre/runtime_locator.h"
#include "jvm/command/class_data_archive.h"
#include "jvm/session/jvm_library.h"
#include "jvm/session/vm_session.h"
#include "report/report_heading.h"
#include "report/startup_report.h"
#include "splash/splash.h"
#include "win/error_box.h"

namespace zelt {

// What the build made of this executable.
struct ExecutableKind {
    // Its manifest asks Windows for elevation (requireAdministrator or
    // highestAvailable).
    bool asksForElevation = false;
    // A console twin: the console subsystem, for command-line programs.
    bool console = false;
    // Under the service manager: the service's run; null otherwise.
    ServiceRun* service = nullptr;
};

class LauncherApp {
public:
    explicit LauncherApp(ExecutableKind kind);
    LauncherApp(const LauncherApp&) = delete;
    LauncherApp& operator=(const LauncherApp&) = delete;
    ~LauncherApp();

    // What run takes; nothing when the launch ends here, after the failing
    // step has told the user.
    std::optional<Launch> init();
    // The process exit code.
    int run(const Launch& launch);

private:
    // Notes whether a hand-over started this process, and removes the mark.
    void takeHandOverMark();
    TextList readCommandLine();
    std::optional<LaunchPlan> loadSettings();
    // A console twin whose program may ask for a restart: true when this
    // process stays as the waiter of the program's runs.
    bool waitsForRuns(const LaunchPlan& plan);
    // The taskbar identity, before any window exists.
    void applyApplicationId(const LaunchPlan& plan);
    bool setupSingleInstance(const Launch& launch);
    void applyWorkingDirectory(const LaunchPlan& plan);
    std::optional<RuntimeChoice> locateRuntime(const LaunchPlan& plan);
    SearchOutcome searchRuntime(const LaunchPlan& plan);
    SearchRules searchRules() const;
    std::optional<RuntimeChoice> askForRuntime(const LaunchPlan& plan);
    // Where the user's pick is remembered: the per-user files, or the
    // settings files without them.
    void rememberPick(const LaunchPlan& plan, const std::wstring& folder);
    // Why a runtime that seems to be there was not taken: it is built for
    // another system.
    void tellForeignRuntimes(const std::vector<ForeignRuntime>& runtimes);

    // A service has no desktop and no user of its own: no window, no
    // second start, no restart of its own, and its output in files.
    void adaptToService(LaunchPlan& plan);
    int runServiceCommand(const Launch& launch);
    int installAsService(const LaunchPlan& plan);
    int uninstallService(const LaunchPlan& plan);
    // --start-service and --stop-service (service_control_steps.cpp).
    int startInstalled(const LaunchPlan& plan);
    int stopInstalled(const LaunchPlan& plan);

    int runPairProduct(const LaunchPlan& plan);
    int hostingRun(const Launch& launch);
    bool loadJvmLibrary(const std::wstring& path, const LaunchPlan& plan);
    // What the VM's thread runs with (hosting_run.cpp).
    struct VmThreadJob;
    // Runs jvmThreadBody on a thread with the VM's stack size; its result.
    int runJvmThread(VmThreadJob& job);
    static DWORD WINAPI jvmThreadMain(void* job);
    int jvmThreadBody(VmThreadJob& job);
    // What the launch does around the main method, on the VM's thread.
    VmSession::MainHooks mainHooks(const LaunchPlan& plan);
    void destroyVm();
    // The exit hook's step: when the program ends the process with the
    // restart code, the launch starts again (or a waiter is asked to start
    // it) and this process ends.
    void restartOnExit(std::optional<std::int32_t> restartExitCode, const std::wstring& executable, int code);

    // The start-up report (ZELT_DIAGNOSE).
    HeadingFacts headingFacts(const LaunchPlan& plan) const;
    TextList reportHeading(const HeadingFacts& facts);
    void writeReport(const LaunchPlan& plan);
    // Writes what is known so far when a single-instance wait begins or
    // moves on, so that a start that seems to hang tells why.
    void writeWaitingReport(const HeadingFacts& facts, const std::wstring& perUserFile);
    // Writes the report where ZELT_DIAGNOSE asks, beside perUserFile for
    // "1"; a console twin names the file on the standard error the first
    // time.
    void saveReport(const StartupReport& report, const std::wstring& perUserFile);
    // Runs the search again with the report on, writes it and shows it;
    // true when it is shown.
    bool showReportOnDemand(const LaunchPlan& plan, HWND owner);

    // An elevated start of a launcher built to ask for elevation. It trusts
    // nothing that an unelevated process can write: ZELT_DIAGNOSE, the
    // per-user settings file, the user's JAVA_HOME and JDK_JAVA_OPTIONS are
    // not read, the variables the VM reads itself are removed, a pick in the
    // dialog is remembered beside the executable, and the report is shown
    // without a file association.
    const bool elevatedStart_;
    // The variables an elevated start removed, for the report.
    TextList removedVariables_;
    // A console twin (ExecutableKind::console).
    const bool console_;
    // ExecutableKind::service.
    ServiceRun* const service_;
    // This launcher was started by another one's hand-over.
    bool startedByHandOver_ = false;
    // Takes the environment and the current directory before init changes
    // them: a restart starts where the user's start began.
    Restart restart_;
    StartupReport report_;
    bool reportPathTold_ = false;
    // A run's waiter shares the console and ends with the run: it does not
    // count as another process there.
    ErrorBox errors_{console_, restart_.waiterId(), service_ != nullptr ? service_->name() : std::wstring()};
    SingleInstance instance_;
    Splash splash_{errors_.owner()};
    JvmLibrary jvmLibrary_;
    VmSession vm_{report_, errors_};
    // The class-data archive the VM may write, recorded once it has ended.
    ClassDataArchive classData_;
};

}  // namespace zelt
