#pragma once
// This process as the service manager sees it: whether the manager started
// it, the dispatcher that hands it the service's main, and the status it
// reports until the last one, STOPPED.
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

namespace zelt {

// The service manager started this process: its parent is the manager's
// own executable. Asked before the dispatcher, which waits for seconds in a
// process the manager did not start.
bool startedByServiceManager();

// Connects this process to the service manager, which calls serviceMain on
// a thread of its own and returns once the service has stopped; false when
// the manager did not start this process (ERROR_FAILED_SERVICE_CONTROLLER_CONNECT).
bool runServiceDispatcher(LPSERVICE_MAIN_FUNCTIONW serviceMain);

// What the manager is told. Any thread may report; once STOPPED is
// reported nothing more is, since the manager may end the process at once.
class ServiceStatus {
public:
    // The manager's controls that end the service: stop, shutdown and
    // pre-shutdown. Called on the manager's thread; must return at once.
    using StopRequest = std::function<void(DWORD control)>;

    ServiceStatus() = default;
    ServiceStatus(const ServiceStatus&) = delete;
    ServiceStatus& operator=(const ServiceStatus&) = delete;

    // Registers the control handler under the service's name; false when
    // the manager refuses it (nothing can be reported then).
    bool connect(const std::wstring& name, StopRequest onStop);
    // The service's name as the manager started it.
    const std::wstring& name() const { return name_; }

    // Start-up goes on: the next checkpoint, with the time until the next.
    void startPending(DWORD waitHintMs);
    // Just before the program's main: stop and shutdown are accepted now.
    void running();
    void stopPending(DWORD waitHintMs);
    // The service ended with the program's exit code: 0 is success, any
    // other is ERROR_SERVICE_SPECIFIC_ERROR with the code, so that the
    // manager's recovery counts it as a failure.
    void stopped(int exitCode);
    // The service ended for a reason of the launcher's (a Windows error).
    void stoppedWithError(DWORD win32Error);
    bool hasStopped() const;

private:
    static DWORD WINAPI handleControl(DWORD control, DWORD type, void* data, void* context);
    void report(DWORD state, DWORD waitHintMs);
    void reportStopped(DWORD win32Error, DWORD specificCode);

    std::wstring name_;
    StopRequest onStop_;
    SERVICE_STATUS_HANDLE handle_ = nullptr;
    mutable std::mutex lock_;
    SERVICE_STATUS status_{};
};

}  // namespace zelt
