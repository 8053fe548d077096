#include "test_desktop.h"

#include "scenario_paths.h"

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>

namespace zelt::test {
namespace {

constexpr const wchar_t* kX11DriverKey = L"Software\\Wine\\X11 Driver";
constexpr const wchar_t* kManagedValue = L"Managed";

std::optional<std::wstring> readManaged() {
    wchar_t value[16] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kX11DriverKey, kManagedValue, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

void writeManaged(const std::optional<std::wstring>& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kX11DriverKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    if (value) {
        RegSetValueExW(key, kManagedValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    } else {
        RegDeleteValueW(key, kManagedValue);
    }
    RegCloseKey(key);
}

// Puts the previous setting back when the harness's process exits.
class ManagedSetting {
public:
    ManagedSetting() : previous_(readManaged()) {
        if (previous_ != L"N") writeManaged(std::wstring(L"N"));
    }
    ManagedSetting(const ManagedSetting&) = delete;
    ManagedSetting& operator=(const ManagedSetting&) = delete;
    ~ManagedSetting() {
        if (previous_ != L"N") writeManaged(previous_);
    }

private:
    std::optional<std::wstring> previous_;
};

}  // namespace

void prepareDesktop() {
    static std::once_flag once;
    std::call_once(once, [] {
        GetDesktopWindow();
        if (runningUnderWine()) static ManagedSetting unmanaged;
    });
}

}  // namespace zelt::test
