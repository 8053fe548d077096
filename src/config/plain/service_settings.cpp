#include "config/plain/service_settings.h"

#include <optional>

#include "base/plain/text.h"

namespace zelt {
namespace {

// Seconds as written, in milliseconds; nothing for no number or a negative
// one.
std::optional<std::uint32_t> secondsAsMs(std::wstring_view text) {
    const std::optional<std::int32_t> seconds = parseInt32(text);
    if (!seconds || *seconds < 0 || *seconds > 4000000) return std::nullopt;
    return static_cast<std::uint32_t>(*seconds) * 1000;
}

}  // namespace

ServiceSettings readServiceSettings(const SettingReader& read, std::wstring_view executable) {
    ServiceSettings service;
    service.name = read(serviceNameKey);
    if (service.name.empty()) service.name = executableStem(executable);
    service.displayName = read(displayNameKey);
    if (service.displayName.empty()) service.displayName = read(productNameKey);
    if (service.displayName.empty()) service.displayName = service.name;
    service.description = read(descriptionKey);
    service.start = serviceStartOf(read(startTypeKey));
    service.account = read(accountKey);
    service.stopTimeoutMs = secondsAsMs(read(stopTimeoutKey)).value_or(service.stopTimeoutMs);
    service.restartDelayMs = secondsAsMs(read(restartDelayKey)).value_or(service.restartDelayMs);
    service.preshutdownTimeoutMs = secondsAsMs(read(preshutdownTimeoutKey));
    service.stopClass = read(stopClassKey);
    service.stopMethod = read(stopMethodKey);
    if (service.stopMethod.empty()) service.stopMethod = L"stop";
    return service;
}

std::wstring eventSourceKey(std::wstring_view source) {
    return L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\" + std::wstring(source);
}

}  // namespace zelt
