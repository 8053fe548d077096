#pragma once
// The one application object of a launch: its operations are the steps of the
// launch, its fields what they find out. The entry point creates it, calls
// init and run, and destroying it is the shutdown.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/launcher_settings.h"
#include "config/layered_settings.h"
#include "report/startup_report.h"
#include "core/single_instance.h"
#include "base/text.h"
#include "jre/candidate_order.h"
#include "jre/search_report.h"
#include "jvm/jni_api.h"
#include "splash/splash_close_action.h"
#include "splash/splash_window.h"

namespace zelt {

class LauncherApp {
public:
    // asksForElevation: this executable's manifest asks Windows for elevation
    // (requireAdministrator or highestAvailable).
    explicit LauncherApp(bool asksForElevation);
    LauncherApp(const LauncherApp&) = delete;
    LauncherApp& operator=(const LauncherApp&) = delete;
    ~LauncherApp();

    // True when run is to follow; on false the failing step has told the user.
    bool init();
    // The process exit code.
    int run();

    // Full path of the running executable; shows message 202/208 on failure.
    bool executablePath(std::wstring& path);
    // The settings file beside the executable: its path up to the last "."
    // followed by "ini".
    bool settingsFilePath(std::wstring& path);

    // The per-user settings file of this executable; empty when its path is
    // unavailable.
    std::wstring ownPerUserSettingsPath(bool createFolders);
    // The paired launcher's per-user settings file (folders created); empty
    // without a pair product.
    std::wstring pairPerUserSettingsPath();

    const TextList& arguments() const { return arguments_; }
    const LauncherSettings& settings() const { return settings_; }
    // An elevated start of a launcher built to ask for elevation. It trusts
    // nothing that an unelevated process can write: ZELT_DIAGNOSE, the
    // per-user settings file and the user's JAVA_HOME are not read, a pick
    // in the dialog is remembered beside the executable, and the report is
    // shown without a file association.
    bool elevatedStart() const { return elevatedStart_; }

private:
    // Start-up steps.
    // Notes whether a hand-over started this process, and removes the mark.
    void takeHandOverMark();
    void readCommandLine();
    bool loadSettings();
    std::wstring readJrePath(const LayeredSettings& layered);
    std::wstring besideExecutable(const std::wstring& path);
    bool setupSingleInstance();
    void applyWorkingDirectory();
    bool locateRuntime();
    // Steps 1 to 4 of the search, without asking the user.
    bool searchRuntime();

    // Runtime search steps; each is true when it set jvmLibraryPath_.
    bool tryConfiguredPath();
    bool tryBesideExecutable();
    bool tryRegistry();
    bool tryJavaHome();
    // Shows the runtime-not-found dialog; true after the user picked a usable
    // runtime with OK.
    bool askForRuntime();
    // Takes the JVM library of the runtime folder home when it has one of the
    // configured type.
    bool useRuntime(const std::wstring& home, bool checkMachine);
    std::optional<JreCandidate> searchRegistry(bool useOtherView);
    // Every registered runtime examined and noted, then the choice.
    std::optional<JreCandidate> pickRegistered(const std::vector<RegisteredNames>& registered, bool useOtherView,
                                               const PathExistsTest& exists);
    // The choice from the names, examining runtimes only until one is taken.
    std::optional<JreCandidate> pickRegisteredByName(const std::vector<RegisteredNames>& registered,
                                                     bool useOtherView, const PathExistsTest& exists);
    void collectCandidates(const RegisteredNames& names, bool useOtherView, const PathExistsTest& exists,
                           std::vector<JreCandidate>& candidates);
    // Fills candidate from one version subkey and tells whether it competes.
    RegisteredOutcome examineRegistered(const RegistryRuntimeKey& key, const std::wstring& versionName,
                                        bool useOtherView, const PathExistsTest& exists,
                                        const std::vector<JreCandidate>& earlier, JreCandidate& candidate);
    // The runtime folder a version subkey registers, with its "\"; empty
    // when none is registered.
    std::wstring readRegisteredHome(const RegistryRuntimeKey& key, const std::wstring& versionName, bool useOtherView);
    // Sets handOverToPair_ when a pair product exists and the chosen JVM
    // library is built for the pair's machine rather than this launcher's.
    void checkJvmMachine();
    // The report's line on a runtime meant for the Pair Product.
    std::wstring handOverText() const;

    // The start-up report (ZELT_DIAGNOSE).
    TextList reportHeading();
    void writeReport();
    // Writes what is known so far when a single-instance wait begins or
    // moves on, so that a start that seems to hang tells why.
    void writeWaitingReport();
    // Runs the search again with the report on and writes it; the report's
    // path, empty when it could not be written.
    std::wstring writeReportOnDemand();
    // Writes the report on demand and shows it; true when it is shown.
    bool showReportOnDemand(HWND owner);

    // Runs.
    int runPairProduct();
    int waitForPrimary();
    int hostingRun();

    // Hosting steps.
    void prepareEnvironment();
    bool startSplash();
    // Ends the native splash's thread and drops its window; safe to call
    // when none is shown, and from the JVM thread.
    void closeNativeSplash();
    bool loadJvmLibrary(const std::wstring& path);
    bool assembleVmOptions();
    std::wstring assembleClassPath(const LayeredSettings& settings);
    // Appends the matches of a relative or wildcard class-path entry.
    void resolveClassPathEntry(const std::wstring& entry, std::wstring& classPath);
    // Unquotes one VM parameter, applies the memory rules and appends it.
    void addVmParameter(std::wstring option, TextList& options);
    std::size_t defaultThreadStackSize();
    bool createVm();
    jint createVmTimed(JavaVMInitArgs& arguments);
    void redirectStandardStreams();
    void destroyVm();
    bool invokeMainClass();
    bool callMain();
    jclass loadMainClassWithSupportClass();
    jclass loadMainClassPlainly();
    // The static main method; null after its message.
    jmethodID findMainMethod(jclass mainClass);
    void handleUncaughtException();
    // Runs jvmThreadBody on a thread with jvmStackSize_; its result.
    int runJvmThread(bool stackSizeAskedFor);
    static DWORD WINAPI jvmThreadMain(void* app);
    int jvmThreadBody();

    void showError(std::wstring_view text) const;
    void showFormattedError(unsigned formatId, std::initializer_list<std::wstring_view> texts,
                            std::optional<std::int32_t> number = std::nullopt) const;

    const bool elevatedStart_;
    StartupReport report_;
    LauncherSettings settings_;
    // The settings file as read once by loadSettings; every later step asks
    // this copy rather than opening the file again.
    std::optional<LayeredSettings> settingsStore_;
    std::wstring jvmLibraryPath_;
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    TextList arguments_;
    std::unique_ptr<SplashWindow> splashWindow_;
    // Written by the splash thread, read by whichever thread shows a message.
    std::atomic<HWND> messageOwner_{nullptr};
    std::vector<std::string> vmOptions_;
    SingleInstance instance_;
    std::size_t jvmStackSize_ = 0;
    bool handOverToPair_ = false;
    // This launcher was started by another one's hand-over: it never hands
    // the launch on again, so that two launchers cannot pass it back and forth.
    bool startedByHandOver_ = false;
    JniCreateJavaVmProc createJavaVm_ = nullptr;
    JniGetDefaultJavaVmInitArgsProc getDefaultJavaVmInitArgs_ = nullptr;
    JvmFindClassFromBootLoaderProc findClassFromBootLoader_ = nullptr;
    // main ended with an exception that did not stop the program: the
    // process then ends with 1, as a failure.
    bool mainThrew_ = false;
    SplashCloseAction splashCloseAction_;
};

}  // namespace zelt
