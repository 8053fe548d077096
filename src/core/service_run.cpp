#include "core/service_run.h"

#include "jvm/session/program_exit.h"
#include "resource_ids.h"
#include "win/string_table.h"
#include "win/unique_handle.h"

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

void ServiceRun::programStarts(JavaVM* vm, std::uint32_t stopTimeoutMs, const ErrorBox& errors) {
    stopTimeoutMs_ = stopTimeoutMs;
    errors_ = &errors;
    vm_.store(vm);
    status_.running();
}

void ServiceRun::requestStop() {
    // The manager's thread must return at once; a second stop changes
    // nothing.
    if (vm_.load() == nullptr || stopping_.exchange(true)) return;
    status_.stopPending(stopTimeoutMs_);
    const UniqueHandle thread(CreateThread(nullptr, 0, &ServiceRun::stopThread, this, 0, nullptr));
    if (!thread) endAfterTimeout();
}

DWORD WINAPI ServiceRun::stopThread(void* run) {
    auto& self = *static_cast<ServiceRun*>(run);
    // The exit runs on a thread of its own: it never returns when it works,
    // and the wait below must end when it does not.
    const UniqueHandle exiting(CreateThread(nullptr, 0, &ServiceRun::exitThread, run, 0, nullptr));
    if (exiting) WaitForSingleObject(exiting.get(), self.stopTimeoutMs_);
    self.endAfterTimeout();
    return 0;
}

DWORD WINAPI ServiceRun::exitThread(void* run) {
    exitJavaProgram(static_cast<ServiceRun*>(run)->vm_.load(), 0);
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
