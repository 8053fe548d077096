#include "service_client.h"

#include <atomic>
#include <memory>
#include <type_traits>

#include "harness_error.h"

namespace zelt::test {
namespace {

struct CloseService {
    void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, CloseService>;

ServiceHandle openManager(DWORD access = SC_MANAGER_CONNECT) {
    return ServiceHandle(OpenSCManagerW(nullptr, nullptr, access));
}

ServiceHandle openService(const std::wstring& name, DWORD access) {
    const ServiceHandle manager = openManager();
    if (!manager) return {};
    return ServiceHandle(OpenServiceW(manager.get(), name.c_str(), access));
}

}  // namespace

std::wstring uniqueServiceName(std::wstring_view prefix) {
    static std::atomic<int> counter{0};
    return std::wstring(prefix) + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
}

ServiceClient::~ServiceClient() {
    if (!owned_) return;
    const ServiceHandle service = openService(name_, SERVICE_STOP | DELETE | SERVICE_QUERY_STATUS);
    if (!service) return;
    SERVICE_STATUS status{};
    ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    DeleteService(service.get());
    // A service that would not stop goes with its process.
    if (const auto current = this->status(); current && current->dwProcessId != 0) {
        if (const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, current->dwProcessId)) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
}

void ServiceClient::create(const std::wstring& executable) {
    const ServiceHandle manager = openManager(SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE);
    const std::wstring command = L"\"" + executable + L"\"";
    const ServiceHandle service(CreateServiceW(manager.get(), name_.c_str(), name_.c_str(), SERVICE_ALL_ACCESS,
                                               SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                               command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!service) throw HarnessError("CreateServiceW failed: " + std::to_string(GetLastError()));
}

DWORD ServiceClient::start() {
    const ServiceHandle service = openService(name_, SERVICE_START);
    if (!service) return GetLastError();
    return StartServiceW(service.get(), 0, nullptr) ? 0 : GetLastError();
}

DWORD ServiceClient::stop() {
    const ServiceHandle service = openService(name_, SERVICE_STOP);
    if (!service) return GetLastError();
    SERVICE_STATUS status{};
    return ControlService(service.get(), SERVICE_CONTROL_STOP, &status) ? 0 : GetLastError();
}

bool ServiceClient::exists() const { return openService(name_, SERVICE_QUERY_STATUS) != nullptr; }

std::optional<SERVICE_STATUS_PROCESS> ServiceClient::status() const {
    const ServiceHandle service = openService(name_, SERVICE_QUERY_STATUS);
    if (!service) return std::nullopt;
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (!QueryServiceStatusEx(service.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                              &needed)) {
        return std::nullopt;
    }
    return status;
}

std::optional<SERVICE_STATUS_PROCESS> ServiceClient::waitFor(DWORD state, std::chrono::milliseconds timeout) const {
    std::optional<SERVICE_STATUS_PROCESS> last;
    const bool reached = waitUntil(
        [&] {
            last = status();
            return last && last->dwCurrentState == state;
        },
        timeout);
    if (!reached) return std::nullopt;
    return last;
}

std::optional<SERVICE_STATUS_PROCESS> ServiceClient::waitForEnd(std::chrono::milliseconds timeout) const {
    const std::optional<SERVICE_STATUS_PROCESS> running = status();
    const HANDLE process = running && running->dwProcessId != 0
                               ? OpenProcess(SYNCHRONIZE, FALSE, running->dwProcessId)
                               : nullptr;
    std::optional<SERVICE_STATUS_PROCESS> stopped = waitFor(SERVICE_STOPPED, timeout);
    if (process != nullptr) {
        WaitForSingleObject(process, static_cast<DWORD>(timeout.count()));
        CloseHandle(process);
    }
    return stopped;
}

std::optional<ServiceClient::Config> ServiceClient::config() const {
    const ServiceHandle service = openService(name_, SERVICE_QUERY_CONFIG);
    if (!service) return std::nullopt;
    DWORD needed = 0;
    QueryServiceConfigW(service.get(), nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    auto* stored = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service.get(), stored, needed, &needed)) return std::nullopt;
    Config config;
    config.command = stored->lpBinaryPathName ? stored->lpBinaryPathName : L"";
    config.displayName = stored->lpDisplayName ? stored->lpDisplayName : L"";
    config.account = stored->lpServiceStartName ? stored->lpServiceStartName : L"";
    config.startType = stored->dwStartType;
    std::vector<BYTE> more(8192);
    if (QueryServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, more.data(), 8192, &needed)) {
        const auto* description = reinterpret_cast<SERVICE_DESCRIPTIONW*>(more.data());
        if (description->lpDescription != nullptr) config.description = description->lpDescription;
    }
    if (QueryServiceConfig2W(service.get(), SERVICE_CONFIG_PRESHUTDOWN_INFO, more.data(), 8192, &needed)) {
        config.preshutdownTimeoutMs = reinterpret_cast<SERVICE_PRESHUTDOWN_INFO*>(more.data())->dwPreshutdownTimeout;
    }
    return config;
}

namespace {

struct WindowSearch {
    DWORD processId;
    std::vector<std::wstring> titles;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId) return TRUE;
    wchar_t title[256] = {};
    wchar_t className[256] = {};
    GetWindowTextW(window, title, 256);
    GetClassNameW(window, className, 256);
    // Every GUI thread has its input method's hidden window.
    if (std::wstring_view(className) != L"IME") search.titles.push_back(std::wstring(className) + L" " + title);
    return TRUE;
}

}  // namespace

std::vector<std::wstring> ServiceClient::windowsOfProcess(DWORD processId) const {
    WindowSearch search{processId, {}};
    const HWINSTA own = GetProcessWindowStation();
    // Wine's window station for services (session 0 on Windows).
    const HWINSTA station =
        OpenWindowStationW(L"__wineservice_winstation", FALSE, WINSTA_ENUMDESKTOPS | WINSTA_ENUMERATE);
    if (station == nullptr || !SetProcessWindowStation(station)) return {L"<service window station not opened>"};
    if (const HDESK desktop = OpenDesktopW(L"Default", 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE)) {
        EnumDesktopWindows(desktop, &collectWindow, reinterpret_cast<LPARAM>(&search));
        CloseDesktop(desktop);
    } else {
        search.titles.push_back(L"<service desktop not opened>");
    }
    SetProcessWindowStation(own);
    CloseWindowStation(station);
    return search.titles;
}

}  // namespace zelt::test
