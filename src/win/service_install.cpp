#include "win/service_install.h"

#include <memory>
#include <type_traits>

#include "win/service_handle.h"

namespace zelt {
namespace {

// A day without a failure forgets the failures before it.
constexpr DWORD failureResetSeconds = 86400;

DWORD describe(SC_HANDLE service, const ServiceDefinition& definition) {
    if (definition.description.empty()) return 0;
    std::wstring text = definition.description;
    SERVICE_DESCRIPTIONW description{text.data()};
    return ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &description) ? 0 : GetLastError();
}

// Restarts after each failure; the flag makes a stop with a non-zero exit
// code count as one, not only a crash.
DWORD setRecovery(SC_HANDLE service, const ServiceDefinition& definition, InstallGaps& gaps) {
    if (definition.restartDelayMs == 0) return 0;
    SC_ACTION restart[3];
    for (SC_ACTION& action : restart) action = {SC_ACTION_RESTART, definition.restartDelayMs};
    SERVICE_FAILURE_ACTIONSW actions{failureResetSeconds, nullptr, nullptr, 3, restart};
    if (!ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &actions)) return GetLastError();
    SERVICE_FAILURE_ACTIONS_FLAG flag{TRUE};
    if (ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS_FLAG, &flag)) return 0;
    if (GetLastError() != ERROR_INVALID_LEVEL) return GetLastError();
    gaps.failureFlag = true;
    return 0;
}

DWORD setTimings(SC_HANDLE service, const ServiceDefinition& definition, InstallGaps& gaps) {
    if (definition.preshutdownTimeoutMs) {
        SERVICE_PRESHUTDOWN_INFO preshutdown{*definition.preshutdownTimeoutMs};
        if (!ChangeServiceConfig2W(service, SERVICE_CONFIG_PRESHUTDOWN_INFO, &preshutdown)) return GetLastError();
    }
    if (!definition.delayedStart) return 0;
    SERVICE_DELAYED_AUTO_START_INFO delayed{TRUE};
    if (ChangeServiceConfig2W(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &delayed)) return 0;
    if (GetLastError() != ERROR_INVALID_LEVEL) return GetLastError();
    gaps.delayedStart = true;
    return 0;
}

struct RegKeyClose {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegKeyClose>;

// Without it Event Viewer shows each entry as "The description for Event ID 1
// cannot be found", with the text only among the insertion strings.
DWORD registerEventSource(const ServiceDefinition& definition) {
    HKEY created = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, definition.eventSourceKey.c_str(), 0, nullptr, 0,
                                           KEY_SET_VALUE, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
    const OwnedKey key(created);
    const std::wstring& file = definition.eventMessageFile;
    const auto bytes = static_cast<DWORD>((file.size() + 1) * sizeof(wchar_t));
    const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    LSTATUS result = RegSetValueExW(key.get(), L"EventMessageFile", 0, REG_EXPAND_SZ,
                                    reinterpret_cast<const BYTE*>(file.c_str()), bytes);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExW(key.get(), L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&types),
                                sizeof types);
    }
    return static_cast<DWORD>(result);
}

DWORD configure(SC_HANDLE service, const ServiceDefinition& definition, InstallGaps& gaps) {
    if (const DWORD error = describe(service, definition)) return error;
    if (const DWORD error = setRecovery(service, definition, gaps)) return error;
    if (const DWORD error = setTimings(service, definition, gaps)) return error;
    return registerEventSource(definition);
}

}  // namespace

DWORD installService(const ServiceDefinition& definition, InstallGaps& gaps) {
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE));
    if (!manager) return GetLastError();
    const wchar_t* account = definition.account.empty() ? nullptr : definition.account.c_str();
    const ServiceHandle service(CreateServiceW(manager.get(), definition.name.c_str(), definition.displayName.c_str(),
                                               SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, definition.startType,
                                               SERVICE_ERROR_NORMAL, definition.command.c_str(), nullptr, nullptr,
                                               nullptr, account, nullptr));
    if (!service) return GetLastError();
    const DWORD error = configure(service.get(), definition, gaps);
    // Half a service is worse than none: the command can simply be run again.
    if (error != 0) {
        DeleteService(service.get());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, definition.eventSourceKey.c_str());
    }
    return error;
}

DWORD uninstallService(const std::wstring& name, const std::wstring& eventSourceKey) {
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return GetLastError();
    const ServiceHandle service(OpenServiceW(manager.get(), name.c_str(), DELETE));
    if (!service) return GetLastError();
    if (!DeleteService(service.get())) return GetLastError();
    // Entries already written keep showing their text only while it exists;
    // an uninstalled service leaves nothing behind.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, eventSourceKey.c_str());
    return 0;
}

}  // namespace zelt
