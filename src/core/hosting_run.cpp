// The hosting run: the runtime's VM in this process, on a thread of its own,
// until the Java program ends.
#include "base/plain/command_line.h"
#include "core/launcher_app.h"
#include "jre/runtime_feature.h"
#include "jvm/command/environment.h"
#include "jvm/command/vm_command.h"
#include "resource_ids.h"
#include "win/string_table.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

// The exit code of a program whose main method threw, as the java command
// gives it; returned once the last non-daemon thread has ended.
constexpr int uncaughtExceptionExit = 1;

}  // namespace

struct LauncherApp::VmThreadJob {
    LauncherApp& app;
    const LaunchPlan& plan;
    VmCommand& command;
    // The runtime's feature release, 0 when unknown.
    int feature = 0;
};

int LauncherApp::hostingRun(const Launch& launch) {
    const LaunchPlan& plan = launch.plan;
    const std::wstring& jvmLibraryPath = launch.runtime->jvmLibraryPath;
    const int feature = runtimeFeature(jvmLibraryPath);
    report_.note([&] {
        return L"runtime generation: " +
               (feature != 0 ? std::to_wstring(feature) : std::wstring(L"unknown (no release file)"));
    });
    const PreparedEnvironment environment = prepareEnvironment(jvmLibraryPath, plan.vm, plan.executable);
    if (wantsSplash(launch.arguments)) splash_.start(plan.splash, jvmLibraryPath, report_);
    if (service_ != nullptr) service_->progress();
    if (!loadJvmLibrary(jvmLibraryPath, plan)) return -1;
    const VmCommandSources sources{.environment = environment,
                                   .mainClass = launch.mainClass,
                                   .jvmLibraryPath = jvmLibraryPath,
                                   .feature = feature,
                                   .elevatedStart = elevatedStart_,
                                   .commandLine = launch.arguments};
    std::optional<VmCommand> command = assembleVmCommand(plan, sources, report_, errors_);
    if (!command) return -1;
    classData_ = std::move(command->classData);
    VmThreadJob job{*this, plan, *command, feature};
    if (runJvmThread(job) != 0) {
        // The runtime's splash goes at once; the shutdown may wait long.
        splash_.closeNativeSplash();
        return -1;
    }
    return vm_.mainThrew() ? uncaughtExceptionExit : 0;
}

bool LauncherApp::loadJvmLibrary(const std::wstring& path, const LaunchPlan& plan) {
    if (jvmLibrary_.load(path, report_)) return true;
    // Before the message, so that the report tells what the user is looking
    // at.
    writeReport(plan);
    jvmLibrary_.showLoadFailure(errors_);
    return false;
}

int LauncherApp::runJvmThread(VmThreadJob& job) {
    const std::size_t askedFor = job.command.stackSize;
    const std::size_t stackSize = askedFor != 0 ? askedFor : jvmLibrary_.defaultThreadStackSize();
    report_.handOver(L"starting the VM's thread");
    // Reserved, not committed: a large -Xss must not fail for want of
    // committed memory.
    const UniqueHandle thread(CreateThread(nullptr, stackSize, &LauncherApp::jvmThreadMain, &job,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (thread) {
        WaitForSingleObject(thread.get(), INFINITE);
        DWORD code = 1;
        GetExitCodeThread(thread.get(), &code);
        return static_cast<int>(code);
    }
    const DWORD error = GetLastError();
    // The main thread's 1 MB is no stand-in for a stack size the user set.
    if (askedFor != 0) {
        errors_.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_JVM_THREAD_NOT_STARTED)},
                              static_cast<std::int32_t>(error));
        return 1;
    }
    // Without a thread of its own the VM runs on the main thread's stack; the
    // outcome is the same.
    return jvmThreadBody(job);
}

DWORD WINAPI LauncherApp::jvmThreadMain(void* job) {
    VmThreadJob& thisJob = *static_cast<VmThreadJob*>(job);
    return static_cast<DWORD>(thisJob.app.jvmThreadBody(thisJob));
}

int LauncherApp::jvmThreadBody(VmThreadJob& job) {
    report_.takeOver();
    const bool created = vm_.create(jvmLibrary_, job.command.options);
    // After the VM's creation and before its failure is shown, so that the
    // report tells what the user is looking at.
    writeReport(job.plan);
    if (!created) {
        vm_.showCreationFailure();
        return 1;
    }
    vm_.redirectStreams(job.command.outputFiles);
    const LaunchPlan& plan = job.plan;
    const MainMethodRules rules =
        mainMethodRules(job.feature, jvmLibrary_.findClassFromBootLoader() != nullptr, job.command.options);
    const VmSession::MainCall call{.mainClass = job.command.mainClass,
                                   .arguments = job.command.arguments,
                                   .showsUncaughtException = plan.failureCheck,
                                   .keepsThreadAttached = keepsThreadsAttached(plan.runtime.vendors)};
    if (!vm_.invokeMain(call, rules, mainHooks(plan))) return 1;
    // A service's VM goes with its main thread, so that the service's stop
    // waits for the Java program here rather than in the shutdown.
    if (plan.isService || service_ != nullptr) destroyVm();
    if (service_ != nullptr) service_->vmDestroyed();
    return 0;
}

VmSession::MainHooks LauncherApp::mainHooks(const LaunchPlan& plan) {
    return {
        // Again, now with the main class's lookup.
        .lookedUp = [this, &plan] { writeReport(plan); },
        .ready =
            [this, &plan](JavaVM* vm) {
                instance_.setReady(vm);
                if (service_ != nullptr) service_->programStarts(vm, plan.service, errors_);
            },
        .threw = [this] { splash_.closeWindow(); },
        // Also while the shutdown waits for the program, when the plan is
        // gone: it takes what it needs along.
        .exits = [this, restartExitCode = plan.restartExitCode, executable = plan.executable](int code) {
            // The VM has written its archive by now.
            classData_.recordWritten();
            restartOnExit(restartExitCode, executable, code);
            // Its hooks have run and its files are written: the service's
            // end is the last thing told.
            if (service_ != nullptr) service_->programExits(code);
        },
    };
}

void LauncherApp::destroyVm() {
    // Returns only when the Java program's last non-daemon thread has ended;
    // second starts are served until then.
    if (vm_.destroy()) instance_.forgetVm();
    classData_.recordWritten();
}

}  // namespace zelt
