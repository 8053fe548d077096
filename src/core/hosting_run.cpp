// The hosting run: the runtime's VM in this process, on a thread of its own,
// until the Java program ends.
#include "base/command_line.h"
#include "core/launcher_app.h"
#include "jre/runtime_feature.h"
#include "jvm/environment.h"
#include "jvm/java_options.h"
#include "jvm/main_jar.h"
#include "resource_ids.h"
#include "win/environment.h"
#include "win/string_table.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

// The exit code of a program whose main method threw, as the java command
// gives it; returned once the last non-daemon thread has ended.
constexpr int uncaughtExceptionExit = 1;

}  // namespace

int LauncherApp::hostingRun() {
    runtime_.feature = runtimeFeature(runtime_.jvmLibraryPath);
    report_.note([&] {
        return L"runtime generation: " +
               (runtime_.feature != 0 ? std::to_wstring(runtime_.feature) : std::wstring(L"unknown (no release file)"));
    });
    std::vector<std::string> environmentOptions = prepareEnvironment(runtime_.jvmLibraryPath, settings_, executable_);
    if (wantsSplash(arguments_)) splash_.start(settingsStore_->file(), runtime_.jvmLibraryPath, report_);
    if (!loadJvmLibrary()) return -1;
    if (!readMainClassFromJar(settings_, report_, errors_)) return -1;
    const JavaCommandOptions command{settings_.mainJar, settings_.mainModule, jdkJavaOptions()};
    std::optional<VmOptions> options =
        assembleVmOptions(std::move(environmentOptions), *settingsStore_, settings_.userVmParameters, executable_,
                          command, report_, errors_);
    if (!options) return -1;
    vmOptions_ = std::move(*options);
    arguments_.insert(arguments_.end(), vmOptions_.extraArguments.begin(), vmOptions_.extraArguments.end());
    const bool stackSizeAskedFor = vmOptions_.stackSize != 0;
    if (!stackSizeAskedFor) vmOptions_.stackSize = jvmLibrary_.defaultThreadStackSize();
    if (runJvmThread(stackSizeAskedFor) != 0) {
        // The runtime's splash goes at once; the shutdown may wait long.
        splash_.closeNativeSplash();
        return -1;
    }
    return vm_.mainThrew() ? uncaughtExceptionExit : 0;
}

bool LauncherApp::loadJvmLibrary() {
    if (jvmLibrary_.load(runtime_.jvmLibraryPath, report_)) return true;
    // Before the message, so that the report tells what the user is looking
    // at.
    writeReport();
    jvmLibrary_.showLoadFailure(errors_);
    return false;
}

TextList LauncherApp::jdkJavaOptions() {
    // java reads the variable from Java 9 on.
    constexpr int firstReader = 9;
    if (runtime_.feature < firstReader) return {};
    const std::optional<std::wstring> value = environmentVariable(L"JDK_JAVA_OPTIONS");
    if (!value || value->empty()) return {};
    // Anyone can set it for an unelevated process that then asks for
    // elevation: it must not decide what runs with the elevated rights.
    if (elevatedStart_) {
        report_.note([] { return std::wstring(L"JDK_JAVA_OPTIONS: ignored in an elevated start"); });
        return {};
    }
    report_.note([&] { return L"JDK_JAVA_OPTIONS: " + *value; });
    return splitJdkJavaOptions(*value);
}

int LauncherApp::runJvmThread(bool stackSizeAskedFor) {
    report_.handOver(L"starting the VM's thread");
    // Reserved, not committed: a large -Xss must not fail for want of
    // committed memory.
    const UniqueHandle thread(CreateThread(nullptr, vmOptions_.stackSize, &LauncherApp::jvmThreadMain, this,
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
        errors_.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_JVM_THREAD_NOT_STARTED)},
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
    const bool created = vm_.create(jvmLibrary_, vmOptions_.options);
    // After the VM's creation and before its failure is shown, so that the
    // report tells what the user is looking at.
    writeReport();
    if (!created) {
        vm_.showCreationFailure();
        return 1;
    }
    vm_.redirectStreams(vmOptions_.outputFiles);
    const VmSession::MainHooks hooks{
        // Again, now with the main class's lookup.
        .lookedUp = [this] { writeReport(); },
        .ready = [this](JavaVM* vm) { instance_.setReady(vm); },
        .threw = [this] { splash_.closeWindow(); },
        .exits = [this](int code) { restartOnExit(code); },
    };
    const MainMethodRules rules = mainMethodRules(runtime_.feature, jvmLibrary_.findClassFromBootLoader() != nullptr,
                                                  vmOptions_.options);
    if (!vm_.invokeMain(settings_, arguments_, rules, hooks)) return 1;
    // A service's VM goes with its main thread, so that the service's stop
    // waits for the Java program here rather than in the shutdown.
    if (settings_.isService) destroyVm();
    return 0;
}

void LauncherApp::destroyVm() {
    // Returns only when the Java program's last non-daemon thread has ended;
    // second starts are served until then.
    if (vm_.destroy()) instance_.forgetVm();
}

}  // namespace zelt
