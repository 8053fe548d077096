#pragma once
// The one application object of a launch: its member functions are the steps
// of the launch, its members what the steps found and the subsystems that do
// the work. The entry point creates it, calls init and run, and destroying it
// is the shutdown.
#include <windows.h>

#include <optional>
#include <string>

#include "base/text.h"
#include "config/launcher_settings.h"
#include "config/layered_settings.h"
#include "instance/restart.h"
#include "instance/single_instance.h"
#include "jre/runtime_locator.h"
#include "jvm/jvm_library.h"
#include "jvm/vm_options.h"
#include "jvm/vm_session.h"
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
};

class LauncherApp {
public:
    explicit LauncherApp(ExecutableKind kind);
    LauncherApp(const LauncherApp&) = delete;
    LauncherApp& operator=(const LauncherApp&) = delete;
    ~LauncherApp();

    // True when run is to follow; on false the failing step has told the user.
    bool init();
    // The process exit code.
    int run();

private:
    // Notes whether a hand-over started this process, and removes the mark.
    void takeHandOverMark();
    void readCommandLine();
    bool loadSettings();
    // A console twin whose program may ask for a restart: true when this
    // process stays as the waiter of the program's runs.
    bool waitsForRuns();
    // The taskbar identity, before any window exists.
    void applyApplicationId();
    bool setupSingleInstance();
    void applyWorkingDirectory();
    bool locateRuntime();
    SearchOutcome searchRuntime();
    SearchRules searchRules() const;
    std::optional<RuntimeChoice> askForRuntime();
    // Why a runtime that seems to be there was not taken: it is built for
    // another system.
    void tellForeignRuntimes(const std::vector<ForeignRuntime>& runtimes);
    // The console twins' runtime-not-found dialog: what is needed and how to
    // provide it, on the standard error.
    void tellRuntimeNotFound();

    int runPairProduct();
    int hostingRun();
    bool loadJvmLibrary();
    // Runs jvmThreadBody on a thread with the VM's stack size; its result.
    // The words of JDK_JAVA_OPTIONS for a runtime that reads it, unless
    // this is an elevated start.
    TextList jdkJavaOptions();
    int runJvmThread(bool stackSizeAskedFor);
    static DWORD WINAPI jvmThreadMain(void* app);
    int jvmThreadBody();
    void destroyVm();
    // The exit hook's step: when the program ends the process with the
    // restart code, the launch starts again (or a waiter is asked to start
    // it) and this process ends.
    void restartOnExit(int code);

    // The start-up report (ZELT_DIAGNOSE).
    TextList reportHeading();
    void writeReport();
    // Writes what is known so far when a single-instance wait begins or
    // moves on, so that a start that seems to hang tells why.
    void writeWaitingReport();
    // Writes the report where ZELT_DIAGNOSE asks; a console twin names the
    // file on the standard error the first time.
    void saveReport(const StartupReport& report);
    // Runs the search again with the report on, writes it and shows it;
    // true when it is shown.
    bool showReportOnDemand(HWND owner);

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
    // This launcher was started by another one's hand-over.
    bool startedByHandOver_ = false;
    // Takes the environment and the current directory before init changes
    // them: a restart starts where the user's start began.
    Restart restart_;
    StartupReport report_;
    bool reportPathTold_ = false;
    // A run's waiter shares the console and ends with the run: it does not
    // count as another process there.
    ErrorBox errors_{console_, restart_.waiterId()};
    TextList arguments_;
    // Read once, by the first step that needs it.
    std::wstring executable_;
    // The settings file as read once by loadSettings; every later step asks
    // this copy rather than opening the file again.
    std::optional<LayeredSettings> settingsStore_;
    LauncherSettings settings_;
    RuntimeChoice runtime_;
    SingleInstance instance_;
    Splash splash_{errors_.owner()};
    JvmLibrary jvmLibrary_;
    VmOptions vmOptions_;
    VmSession vm_{report_, errors_};
};

}  // namespace zelt
