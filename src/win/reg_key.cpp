#include "win/reg_key.h"

namespace zelt {

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        close();
        key_ = std::exchange(other.key_, nullptr);
        view_ = other.view_;
    }
    return *this;
}

bool RegKey::open(HKEY parent, const std::wstring& path, REGSAM view) {
    close();
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    key_ = key;
    view_ = view;
    return true;
}

void RegKey::close() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
}

TextList RegKey::subkeyNames() const {
    TextList names;
    if (key_ == nullptr) return names;
    // Key names are at most 255 characters.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumKeyExW(key_, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

std::optional<std::wstring> RegKey::readString(const wchar_t* name) const {
    bool expandable = false;
    return readString(name, expandable);
}

std::optional<std::wstring> RegKey::readString(const wchar_t* name, bool& expandable) const {
    if (key_ == nullptr) return std::nullopt;
    // Most values fit a path-sized buffer at the first call; a longer one
    // reports its size and is read again.
    DWORD bytes = (MAX_PATH + 1) * sizeof(wchar_t);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // One spare character, so that a value stored without its NUL ends.
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD type = 0;
        DWORD size = bytes;
        const LSTATUS status = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
        if (status == ERROR_MORE_DATA) {
            bytes = size;
            continue;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
        value.resize(size / sizeof(wchar_t));
        const size_t end = value.find(L'\0');
        if (end != std::wstring::npos) value.resize(end);
        expandable = type == REG_EXPAND_SZ;
        return value;
    }
    return std::nullopt;
}

}  // namespace zelt
