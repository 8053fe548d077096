#include "win/service_control.h"

#include <algorithm>

#include "win/service_handle.h"

namespace zelt {
namespace {

// A pending service that gives no wait hint still gets this long between
// two checkpoints, and every service this much more than its hint: a
// service that ends itself at the end of its hint (a stop timeout) is not
// taken for one that hangs.
constexpr DWORD graceMs = 1000;
// Without the manager's notifications, the status is looked at this often
// within a wait hint, as the manager's own guidance has it.
constexpr DWORD pollsPerWaitHint = 10;
constexpr DWORD minimumPollMs = 100;

bool isPending(DWORD state) {
    return state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING || state == SERVICE_CONTINUE_PENDING ||
           state == SERVICE_PAUSE_PENDING;
}

DWORD queryStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
    DWORD needed = 0;
    const bool read = QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                           sizeof status, &needed);
    return read ? 0 : GetLastError();
}

// Queued on the waiting thread, whose alertable wait it ends; the status is
// read afresh then. It reads nothing of its own, so one that runs after its
// handle is closed does no harm.
void CALLBACK statusChanged(void*) {}

// Waits until the service is no longer pending. The manager's notification
// of a state that is not pending ends the wait at once; the checkpoint is
// looked at each wait hint, and one that has not moved within it means the
// service hangs.
DWORD waitWhilePending(SC_HANDLE service, SERVICE_NOTIFYW& notify, SERVICE_STATUS_PROCESS& status) {
    if (const DWORD error = queryStatus(service, status)) return error;
    notify.dwVersion = SERVICE_NOTIFY_STATUS_CHANGE;
    notify.pfnNotifyCallback = &statusChanged;
    constexpr DWORD settled = SERVICE_NOTIFY_RUNNING | SERVICE_NOTIFY_STOPPED | SERVICE_NOTIFY_PAUSED;
    const bool notified = NotifyServiceStatusChangeW(service, settled, &notify) == ERROR_SUCCESS;
    DWORD checkPoint = status.dwCheckPoint;
    ULONGLONG progressed = GetTickCount64();
    while (isPending(status.dwCurrentState)) {
        const DWORD hint = status.dwWaitHint + graceMs;
        SleepEx(notified ? hint : std::max(hint / pollsPerWaitHint, minimumPollMs), TRUE);
        if (const DWORD error = queryStatus(service, status)) return error;
        if (status.dwCheckPoint != checkPoint) {
            checkPoint = status.dwCheckPoint;
            progressed = GetTickCount64();
        } else if (isPending(status.dwCurrentState) && GetTickCount64() - progressed > hint) {
            return ERROR_SERVICE_REQUEST_TIMEOUT;
        }
    }
    return 0;
}

// The wait's notification outlives the service's handle: closing the
// handle is what ends a notification still pending.
ServiceOutcome control(const std::wstring& name, DWORD access, bool (*send)(SC_HANDLE service)) {
    ServiceOutcome outcome;
    SERVICE_NOTIFYW notify{};
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return {GetLastError(), {}};
    const ServiceHandle service(OpenServiceW(manager.get(), name.c_str(), access | SERVICE_QUERY_STATUS));
    if (!service) return {GetLastError(), {}};
    if (!send(service.get())) return {GetLastError(), {}};
    outcome.error = waitWhilePending(service.get(), notify, outcome.status);
    return outcome;
}

}  // namespace

ServiceOutcome startInstalledService(const std::wstring& name) {
    return control(name, SERVICE_START,
                   [](SC_HANDLE service) { return StartServiceW(service, 0, nullptr) != FALSE; });
}

ServiceOutcome stopInstalledService(const std::wstring& name) {
    return control(name, SERVICE_STOP, [](SC_HANDLE service) {
        SERVICE_STATUS status{};
        return ControlService(service, SERVICE_CONTROL_STOP, &status) != FALSE;
    });
}

}  // namespace zelt
