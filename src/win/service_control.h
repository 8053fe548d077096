#pragma once
// An installed service started or stopped as an administrator would, and
// followed until it has got where it was sent.
#include <windows.h>

#include <string>

namespace zelt {

// error: 0 once the service got there, else the Windows error of the step
// that failed (ERROR_SERVICE_REQUEST_TIMEOUT: it stayed pending, its
// checkpoint unchanged, for longer than its own wait hint). status: its
// last, with the exit codes once it has stopped.
struct ServiceOutcome {
    DWORD error = 0;
    SERVICE_STATUS_PROCESS status{};
};

// Starts the service and waits until it is running or has stopped again.
ServiceOutcome startInstalledService(const std::wstring& name);
// Asks the service to stop and waits until it has stopped.
ServiceOutcome stopInstalledService(const std::wstring& name);

}  // namespace zelt
