#include "core/service_run.h"

#include "jvm/session/program_exit.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// Between two checkpoints of the start: reading the settings, the search
// and the VM's creation each take far less.
constexpr DWORD startStepHintMs = 30000;

// What the manager is told when the launcher had to end a program that
// outlived its stop: the process ended without the program's own end.
constexpr DWORD endedAfterStopTimeout = ERROR_PROCESS_ABORTED;

}  // namespace

bool ServiceRun::connect() {
    if (!status_.connect(name_, [this](DWORD) { requestStop(); })) return false;
    status_.startPending(startStepHintMs);
    return true;
}

void ServiceRun::progress() { status_.startPending(startStepHintMs); }

void ServiceRun::programStarts(JavaVM* vm, const ServiceSettings& settings, const ErrorBox& errors) {
    stopTimeoutMs_ = settings.stopTimeoutMs;
    stopClass_ = settings.stopClass;
    stopMethod_ = settings.stopMethod;
    errors_ = &errors;
    {
        const std::lock_guard guard(vmLock_);
        vm_ = vm;
    }
    started_.store(true);
    status_.running();
}

void ServiceRun::ended(int code) {
    status_.stopped(code);
    SetEvent(ended_.get());
}

void ServiceRun::vmDestroyed() {
    const std::lock_guard guard(vmLock_);
    vm_ = nullptr;
}

void ServiceRun::requestStop() {
    // The manager's thread must return at once; a second stop changes
    // nothing.
    if (!started_.load() || stopping_.exchange(true)) return;
    status_.stopPending(stopTimeoutMs_);
    const UniqueHandle thread(CreateThread(nullptr, 0, &ServiceRun::stopThread, this, 0, nullptr));
    if (!thread) endAfterTimeout();
}

DWORD WINAPI ServiceRun::stopThread(void* run) {
    auto& self = *static_cast<ServiceRun*>(run);
    // The exit runs on a thread of its own: it never returns when it works,
    // and the wait below must end when it does not.
    const ULONGLONG deadline = GetTickCount64() + self.stopTimeoutMs_;
    const UniqueHandle exiting(CreateThread(nullptr, 0, &ServiceRun::exitThread, run, 0, nullptr));
    if (exiting) WaitForSingleObject(exiting.get(), self.stopTimeoutMs_);
    // The exit came back (the program was ending by itself, its VM going or
    // gone): the launch's own end reports the service's, within the time.
    const ULONGLONG now = GetTickCount64();
    if (now < deadline) WaitForSingleObject(self.ended_.get(), static_cast<DWORD>(deadline - now));
    self.endAfterTimeout();
    return 0;
}

DWORD WINAPI ServiceRun::exitThread(void* run) {
    auto& self = *static_cast<ServiceRun*>(run);
    // Never released when the exit works: the process ends inside it.
    const std::lock_guard guard(self.vmLock_);
    if (self.vm_ == nullptr) return 0;
    // The program's own stop, when it has one; one that cannot be called
    // leaves the program to the exit, as a failure.
    if (self.stopClass_.empty()) {
        exitJavaProgram(self.vm_, 0);
    } else if (!callStopMethod(self.vm_, self.stopClass_, self.stopMethod_)) {
        exitJavaProgram(self.vm_, 1);
    }
    return 0;
}

void ServiceRun::endAfterTimeout() {
    if (status_.hasStopped()) return;
    if (errors_ != nullptr) {
        errors_->showFormatted(IDS_SERVICE_STOP_TIMEOUT, {name_}, static_cast<std::int32_t>(stopTimeoutMs_ / 1000));
    }
    status_.stoppedWithError(endedAfterStopTimeout);
    TerminateProcess(GetCurrentProcess(), endedAfterStopTimeout);
}

}  // namespace zelt
