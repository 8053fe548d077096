// The service manager as a test sees it: a service created for the app under
// test, started, stopped, asked for its status and its stored settings, and
// always deleted again.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "timeouts.h"

namespace zelt::test {

// A name no earlier run left behind: the prefix with this process's id and
// a counter.
std::wstring uniqueServiceName(std::wstring_view prefix);

class ServiceClient {
public:
    // name: the service's; nothing is created yet. A client that does not
    // own the service (one an installer made) leaves it as it is at its end.
    explicit ServiceClient(std::wstring name, bool owned = true) : name_(std::move(name)), owned_(owned) {}
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;
    // Stops and deletes the service when it still exists and is owned.
    ~ServiceClient();

    const std::wstring& name() const { return name_; }

    // CreateServiceW with the executable as its command, started on demand.
    void create(const std::wstring& executable);
    // StartServiceW; the Windows error, 0 when it started.
    DWORD start();
    // ControlService(STOP); the Windows error, 0 when it was sent.
    DWORD stop();
    // Whether the service exists.
    bool exists() const;
    std::optional<SERVICE_STATUS_PROCESS> status() const;
    // Waits until the service reports `state`; its status then, or nothing
    // when it never does.
    std::optional<SERVICE_STATUS_PROCESS> waitFor(DWORD state, std::chrono::milliseconds timeout = kUiTimeout) const;
    // Waits for STOPPED and for the service's process to end.
    std::optional<SERVICE_STATUS_PROCESS> waitForEnd(std::chrono::milliseconds timeout = kUiTimeout) const;

    // What the manager stored for it.
    struct Config {
        std::wstring command;
        std::wstring displayName;
        std::wstring account;
        DWORD startType = 0;
        std::wstring description;
        std::optional<DWORD> preshutdownTimeoutMs;
    };
    std::optional<Config> config() const;

    // The titles of the windows that the service's process owns in the
    // service window station.
    std::vector<std::wstring> windowsOfProcess(DWORD processId) const;

private:
    std::wstring name_;
    bool owned_ = true;
};

}  // namespace zelt::test
