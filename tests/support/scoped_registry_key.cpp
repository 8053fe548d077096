#include "scoped_registry_key.h"

#include "harness_error.h"

#include <algorithm>

namespace zelt::test {
namespace {

bool isUnder(const std::wstring& path, const std::wstring& ancestor) {
    return path.size() >= ancestor.size() &&
           CompareStringOrdinal(path.c_str(), static_cast<int>(ancestor.size()), ancestor.c_str(), -1, TRUE) == CSTR_EQUAL &&
           (path.size() == ancestor.size() || path[ancestor.size()] == L'\\');
}

}  // namespace

REGSAM viewFlag(RegistryView view) {
    switch (view) {
    case RegistryView::Bits32: return KEY_WOW64_32KEY;
    case RegistryView::Bits64: return KEY_WOW64_64KEY;
    case RegistryView::Default: return 0;
    }
    return 0;
}

bool registryKeyExists(std::wstring_view path, RegistryView view, HKEY root) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, std::wstring(path).c_str(), 0, KEY_READ | viewFlag(view), &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<std::wstring> readRegistryString(std::wstring_view path, std::wstring_view name, RegistryView view,
                                               HKEY root) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, std::wstring(path).c_str(), 0, KEY_QUERY_VALUE | viewFlag(view), &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring valueName(name);
    DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD size = 0;
    std::optional<std::wstring> value;
    if (RegGetValueW(key, nullptr, valueName.c_str(), flags, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegGetValueW(key, nullptr, valueName.c_str(), flags, nullptr, text.data(), &size) == ERROR_SUCCESS) {
            text.resize(wcsnlen(text.c_str(), text.size()));
            value = text;
        }
    }
    RegCloseKey(key);
    return value;
}

ScopedRegistryKey::ScopedRegistryKey(std::wstring_view path, RegistryView view, HKEY root)
    : root_(root), view_(view), path_(path) {
    create(path_);
}

ScopedRegistryKey::~ScopedRegistryKey() {
    REGSAM flag = viewFlag(view_);
    for (const auto& [keyPath, name] : addedValues_) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root_, keyPath.c_str(), 0, KEY_SET_VALUE | flag, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, name.c_str());
            RegCloseKey(key);
        }
    }
    for (auto created = createdKeys_.rbegin(); created != createdKeys_.rend(); ++created) {
        // RegDeleteTreeW on a handle opened in the view empties the key in
        // that view; the key itself then goes with RegDeleteKeyExW, the only
        // delete that takes a view.
        HKEY key = nullptr;
        if (RegOpenKeyExW(root_, created->c_str(), 0, KEY_ALL_ACCESS | flag, &key) == ERROR_SUCCESS) {
            RegDeleteTreeW(key, nullptr);
            RegCloseKey(key);
        }
        RegDeleteKeyExW(root_, created->c_str(), flag, 0);
    }
}

std::wstring ScopedRegistryKey::fullPath(std::wstring_view subKey) const {
    return subKey.empty() ? path_ : path_ + L"\\" + std::wstring(subKey);
}

void ScopedRegistryKey::create(const std::wstring& path) {
    REGSAM flag = viewFlag(view_);
    // The first missing key on the path is the top of what this object adds.
    for (size_t end = path.find(L'\\'); ; end = path.find(L'\\', end + 1)) {
        std::wstring prefix = path.substr(0, end);
        if (!registryKeyExists(prefix, view_, root_)) {
            bool covered = std::any_of(createdKeys_.begin(), createdKeys_.end(),
                                       [&](const std::wstring& created) { return isUnder(prefix, created); });
            if (!covered) createdKeys_.push_back(prefix);
            break;
        }
        if (end == std::wstring::npos) break;
    }
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | flag,
                                     nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) throwWindowsError("cannot create the registry key", path, static_cast<DWORD>(status));
    RegCloseKey(key);
}

void ScopedRegistryKey::setValue(const std::wstring& keyPath, std::wstring_view name, DWORD type, const void* data,
                                 DWORD size) {
    create(keyPath);
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(root_, keyPath.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE | viewFlag(view_), &key);
    if (status != ERROR_SUCCESS) throwWindowsError("cannot open the registry key", keyPath, static_cast<DWORD>(status));
    std::wstring valueName(name);
    bool existed = RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    status = RegSetValueExW(key, valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throwWindowsError("cannot set a value of", keyPath, static_cast<DWORD>(status));
    bool inCreatedKey = std::any_of(createdKeys_.begin(), createdKeys_.end(),
                                    [&](const std::wstring& created) { return isUnder(keyPath, created); });
    if (!inCreatedKey && !existed) addedValues_.emplace_back(keyPath, valueName);
}

void ScopedRegistryKey::setString(std::wstring_view name, std::wstring_view value) { setString({}, name, value); }

void ScopedRegistryKey::setString(std::wstring_view subKey, std::wstring_view name, std::wstring_view value) {
    std::wstring data(value);
    setValue(fullPath(subKey), name, REG_SZ, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

void ScopedRegistryKey::setDword(std::wstring_view name, DWORD value) {
    setValue(path_, name, REG_DWORD, &value, sizeof(value));
}

void ScopedRegistryKey::setRaw(std::wstring_view subKey, std::wstring_view name, DWORD type, std::string_view bytes) {
    setValue(fullPath(subKey), name, type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void ScopedRegistryKey::createSubKey(std::wstring_view subKey) { create(fullPath(subKey)); }

}  // namespace zelt::test
