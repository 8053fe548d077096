#pragma once
// A service registered with the service manager, and removed again.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zelt {

struct ServiceDefinition {
    std::wstring name;
    std::wstring displayName;
    std::wstring description;
    // The command the manager starts, quoted as a command line.
    std::wstring command;
    DWORD startType = SERVICE_AUTO_START;
    bool delayedStart = false;
    std::wstring account;  // empty: LocalSystem
    // 0: no restart after a failure.
    std::uint32_t restartDelayMs = 0;
    std::optional<std::uint32_t> preshutdownTimeoutMs;
    // The file whose message table shows its event-log entries (the
    // launcher itself), and the source's key under HKEY_LOCAL_MACHINE.
    std::wstring eventMessageFile;
    std::wstring eventSourceKey;
};

// What the installation did not store because this Windows refuses it
// (ERROR_INVALID_LEVEL): the service works without it.
struct InstallGaps {
    bool delayedStart = false;
    bool failureFlag = false;
};

// Creates the service and registers it as an event-log source; 0, or the
// Windows error of the step that failed (the service is removed again when
// a later step fails).
DWORD installService(const ServiceDefinition& service, InstallGaps& gaps);

// Marks the service for deletion (the manager removes it once it has
// stopped) and removes its event-log source; 0, or the Windows error.
DWORD uninstallService(const std::wstring& name, const std::wstring& eventSourceKey);

}  // namespace zelt
