#include "win/service_status.h"

#include <winternl.h>

#include "win/name_compare.h"
#include "win/process_image.h"
#include "win/system_folder.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

// The id of the process that created this one, as the kernel keeps it. A
// process snapshot tells the same but costs milliseconds, and every start
// asks, services or not.
DWORD parentProcessId() {
    PROCESS_BASIC_INFORMATION basic{};
    if (!NT_SUCCESS(NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic,
                                              nullptr))) {
        return 0;
    }
    return static_cast<DWORD>(basic.InheritedFromUniqueProcessId);
}

constexpr DWORD stopControls = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN | SERVICE_ACCEPT_PRESHUTDOWN;

}  // namespace

bool startedByServiceManager() {
    const DWORD parent = parentProcessId();
    if (parent == 0) return false;
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent));
    std::wstring image;
    if (!process || !processImagePath(process.get(), image)) return false;
    return sameNameIgnoringCase(image, systemFolder() + L"\\services.exe");
}

bool runServiceDispatcher(LPSERVICE_MAIN_FUNCTIONW serviceMain) {
    // The name is the manager's to give for a service of its own process.
    wchar_t anyName[] = L"";
    const SERVICE_TABLE_ENTRYW table[] = {{anyName, serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) != FALSE;
}

bool ServiceStatus::connect(const std::wstring& name, StopRequest onStop) {
    name_ = name;
    onStop_ = std::move(onStop);
    handle_ = RegisterServiceCtrlHandlerExW(name_.c_str(), &ServiceStatus::handleControl, this);
    status_.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    return handle_ != nullptr;
}

DWORD WINAPI ServiceStatus::handleControl(DWORD control, DWORD, void*, void* context) {
    auto& self = *static_cast<ServiceStatus*>(context);
    switch (control) {
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
    case SERVICE_CONTROL_PRESHUTDOWN:
        if (self.onStop_ && !self.hasStopped()) self.onStop_(control);
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void ServiceStatus::report(DWORD state, DWORD waitHintMs) {
    const std::lock_guard guard(lock_);
    if (handle_ == nullptr || status_.dwCurrentState == SERVICE_STOPPED) return;
    const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
    status_.dwCheckPoint = pending && status_.dwCurrentState == state ? status_.dwCheckPoint + 1 : (pending ? 1 : 0);
    status_.dwCurrentState = state;
    status_.dwWaitHint = pending ? waitHintMs : 0;
    // Stop is refused until main runs: before that there is no program to
    // end, and the start-up ends the process itself when it fails. A stop
    // under way is not asked for again.
    status_.dwControlsAccepted = state == SERVICE_RUNNING ? stopControls : 0;
    SetServiceStatus(handle_, &status_);
}

void ServiceStatus::startPending(DWORD waitHintMs) { report(SERVICE_START_PENDING, waitHintMs); }

void ServiceStatus::running() { report(SERVICE_RUNNING, 0); }

void ServiceStatus::stopPending(DWORD waitHintMs) { report(SERVICE_STOP_PENDING, waitHintMs); }

void ServiceStatus::stopped(int exitCode) {
    if (exitCode == 0) return reportStopped(NO_ERROR, 0);
    reportStopped(ERROR_SERVICE_SPECIFIC_ERROR, static_cast<DWORD>(exitCode));
}

void ServiceStatus::stoppedWithError(DWORD win32Error) { reportStopped(win32Error, 0); }

void ServiceStatus::reportStopped(DWORD win32Error, DWORD specificCode) {
    const std::lock_guard guard(lock_);
    if (handle_ == nullptr || status_.dwCurrentState == SERVICE_STOPPED) return;
    status_.dwCurrentState = SERVICE_STOPPED;
    status_.dwCheckPoint = 0;
    status_.dwWaitHint = 0;
    status_.dwControlsAccepted = 0;
    status_.dwWin32ExitCode = win32Error;
    status_.dwServiceSpecificExitCode = specificCode;
    SetServiceStatus(handle_, &status_);
}

bool ServiceStatus::hasStopped() const {
    const std::lock_guard guard(lock_);
    return status_.dwCurrentState == SERVICE_STOPPED;
}

}  // namespace zelt
