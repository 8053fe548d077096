// A registry key that a test creates, with its subkeys and values, and that
// goes again with the object: the whole tree it created is deleted, values it
// added to keys that were already there are removed, and keys that were there
// before stay (a value that was there before is overwritten and left so).
//
// The view is part of every call: a 64-bit process reaches the 32-bit view of
// HKEY_LOCAL_MACHINE\Software (Software\Wow6432Node) only with
// KEY_WOW64_32KEY, and a delete in one view never touches the other.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::test {

enum class RegistryView { Default, Bits32, Bits64 };

REGSAM viewFlag(RegistryView view);

class ScopedRegistryKey {
public:
    // Creates `path` (for example L"Software\\JavaSoft\\JRE\\1.8.0_291") under
    // `root` in `view`. Throws HarnessError on failure.
    explicit ScopedRegistryKey(std::wstring_view path, RegistryView view = RegistryView::Default,
                               HKEY root = HKEY_LOCAL_MACHINE);
    ScopedRegistryKey(const ScopedRegistryKey&) = delete;
    ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;
    ~ScopedRegistryKey();

    const std::wstring& path() const { return path_; }

    // A REG_SZ value of the key itself, or of `subKey` below it (created when
    // missing). Throw HarnessError on failure.
    void setString(std::wstring_view name, std::wstring_view value);
    void setString(std::wstring_view subKey, std::wstring_view name, std::wstring_view value);
    void setDword(std::wstring_view name, DWORD value);
    // A value of any type with exactly these bytes (no terminator added).
    void setRaw(std::wstring_view subKey, std::wstring_view name, DWORD type, std::string_view bytes);
    void createSubKey(std::wstring_view subKey);

private:
    std::wstring fullPath(std::wstring_view subKey) const;
    void create(const std::wstring& path);
    void setValue(const std::wstring& keyPath, std::wstring_view name, DWORD type, const void* data, DWORD size);

    HKEY root_;
    RegistryView view_;
    std::wstring path_;
    std::vector<std::wstring> createdKeys_;  // topmost keys created, each deleted with its tree
    std::vector<std::pair<std::wstring, std::wstring>> addedValues_;  // in keys that were there before
};

// For checks in tests: whether a key exists, and a string value.
bool registryKeyExists(std::wstring_view path, RegistryView view = RegistryView::Default,
                       HKEY root = HKEY_LOCAL_MACHINE);
std::optional<std::wstring> readRegistryString(std::wstring_view path, std::wstring_view name,
                                               RegistryView view = RegistryView::Default,
                                               HKEY root = HKEY_LOCAL_MACHINE);

}  // namespace zelt::test
