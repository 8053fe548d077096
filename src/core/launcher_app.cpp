#include "core/launcher_app.h"

#include "config/settings_path.h"
#include "base/command_line.h"
#include "jvm/error_messages.h"
#include "resource_ids.h"
#include "win/module_path.h"
#include "win/token_elevation.h"
#include "win/unique_handle.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// The exit code of a program whose main method threw, as the java command
// gives it; returned once the last non-daemon thread has ended.
constexpr int uncaughtExceptionExit = 1;

}  // namespace

LauncherApp::LauncherApp(bool asksForElevation)
    : elevatedStart_(asksForElevation && processIsElevated()), report_(!elevatedStart_) {}

LauncherApp::~LauncherApp() {
    closeNativeSplash();
    // A windowed Java program keeps the process here until its last
    // non-daemon thread has ended.
    destroyVm();
    instance_.close();
    splashCloseAction_.runAndClear();
}

bool LauncherApp::init() {
    takeHandOverMark();
    readCommandLine();
    if (!loadSettings()) return false;
    if (!setupSingleInstance()) return false;
    if (instance_.isSecondary()) return true;
    applyWorkingDirectory();
    return locateRuntime();
}

int LauncherApp::run() {
    if (handOverToPair_) return runPairProduct();
    if (instance_.isSecondary()) return waitForPrimary();
    return hostingRun();
}

int LauncherApp::hostingRun() {
    prepareEnvironment();
    if (wantsSplash(arguments_) && !startSplash()) return 0;
    if (!loadJvmLibrary(jvmLibraryPath_)) return -1;
    if (!assembleVmOptions()) return -1;
    const bool stackSizeAskedFor = jvmStackSize_ != 0;
    if (!stackSizeAskedFor) jvmStackSize_ = defaultThreadStackSize();
    if (runJvmThread(stackSizeAskedFor) != 0) {
        // The runtime's splash goes at once; the shutdown may wait long.
        splashCloseAction_.runAndClear();
        return -1;
    }
    return mainThrew_ ? uncaughtExceptionExit : 0;
}

int LauncherApp::runJvmThread(bool stackSizeAskedFor) {
    report_.handOver(L"starting the VM's thread");
    // Reserved, not committed: a large -Xss must not fail for want of
    // committed memory.
    const UniqueHandle thread(CreateThread(nullptr, jvmStackSize_, &LauncherApp::jvmThreadMain, this,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (thread) {
        WaitForSingleObject(thread.get(), INFINITE);
        DWORD code = 1;
        GetExitCodeThread(thread.get(), &code);
        return static_cast<int>(code);
    }
    const DWORD error = GetLastError();
    // The main thread's 1 MB is no stand-in for a stack size the user set.
    if (stackSizeAskedFor) {
        showFormattedError(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_JVM_THREAD_NOT_STARTED)},
                           static_cast<std::int32_t>(error));
        return 1;
    }
    // Without a thread of its own the VM runs on the main thread's stack; the
    // outcome is the same.
    return jvmThreadBody();
}

DWORD WINAPI LauncherApp::jvmThreadMain(void* app) {
    return static_cast<DWORD>(static_cast<LauncherApp*>(app)->jvmThreadBody());
}

int LauncherApp::jvmThreadBody() {
    report_.takeOver();
    if (!createVm()) return 1;
    if (!invokeMainClass()) return 1;
    // A service's VM goes with its main thread, so that the service's stop
    // waits for the Java program here rather than in the shutdown.
    if (settings_.isService) destroyVm();
    return 0;
}

bool LauncherApp::executablePath(std::wstring& path) {
    DWORD error = 0;
    if (modulePath(nullptr, path, error)) return true;
    showFormattedError(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_MODULE_PATH_FAILED)},
                       static_cast<std::int32_t>(error));
    return false;
}

bool LauncherApp::settingsFilePath(std::wstring& path) {
    std::wstring executable;
    return executablePath(executable) && settingsPathBeside(executable, path);
}

void LauncherApp::applyWorkingDirectory() {
    if (!settings_.overrideWorkingDir) return;
    std::wstring executable;
    if (!executablePath(executable)) return;
    const size_t slash = executable.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return;
    SetCurrentDirectoryW(executable.substr(0, slash).c_str());
}

void LauncherApp::showError(std::wstring_view text) const { zelt::showError(messageOwner_, text); }

void LauncherApp::showFormattedError(unsigned formatId, std::initializer_list<std::wstring_view> texts,
                                     std::optional<std::int32_t> number) const {
    zelt::showFormattedError(messageOwner_, formatId, texts, number);
}

}  // namespace zelt
