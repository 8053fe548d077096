#pragma once
// Read-only registry access for the runtime search. Every open names its
// registry view explicitly; readers leave their output untouched on failure.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "base/plain/text.h"

namespace zelt {

class RegKey {
public:
    RegKey() = default;
    RegKey(RegKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)), view_(other.view_) {}
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() { close(); }

    // Opens parent\path for reading in the given view (0, KEY_WOW64_32KEY or
    // KEY_WOW64_64KEY).
    bool open(HKEY parent, const std::wstring& path, REGSAM view);
    void close();
    bool valid() const { return key_ != nullptr; }

    // Names of the direct subkeys, enumerated by index until it fails.
    TextList subkeyNames() const;

    // A REG_SZ or REG_EXPAND_SZ value (not expanded), terminated safely even
    // when stored without its NUL. Nothing when missing or of another type.
    std::optional<std::wstring> readString(const wchar_t* name) const;
    // The same, and whether it is a REG_EXPAND_SZ value (set only on success).
    std::optional<std::wstring> readString(const wchar_t* name, bool& expandable) const;

private:
    HKEY key_ = nullptr;
    REGSAM view_ = 0;
};

}  // namespace zelt
