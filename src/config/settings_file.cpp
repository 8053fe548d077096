#include "config/settings_file.h"

#include <windows.h>

#include "core/launcher_error.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

// The profile API returns size - 1 (or size - 2 for lists) when the text did
// not fit; the buffer then doubles until it does.
template <typename Read>
std::wstring readGrowing(Read read, DWORD cutMargin) {
    DWORD size = 256;
    for (;;) {
        std::wstring buffer(size, L'\0');
        const DWORD length = read(buffer.data(), size);
        if (length != size - cutMargin) {
            buffer.resize(length);
            return buffer;
        }
        if (size > 0x40000000) throw LauncherError(hresult::outOfMemory);
        size *= 2;
    }
}

}  // namespace

std::uint32_t SettingsFile::readSignature(unsigned char (&signature)[4]) const {
    UniqueHandle file(CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    DWORD read = 0;
    if (!ReadFile(file.get(), signature, sizeof signature, &read, nullptr)) return GetLastError();
    return 0;
}

std::wstring SettingsFile::getString(std::wstring_view section, std::wstring_view key) const {
    const std::wstring sectionText(section);
    const std::wstring keyText(key);
    return readGrowing(
        [&](wchar_t* buffer, DWORD size) {
            return GetPrivateProfileStringW(sectionText.c_str(), keyText.c_str(), L"", buffer, size, path_.c_str());
        },
        1);
}

TextList SettingsFile::sectionNames() const {
    const std::wstring names = readGrowing(
        [&](wchar_t* buffer, DWORD size) { return GetPrivateProfileSectionNamesW(buffer, size, path_.c_str()); }, 2);
    TextList list;
    for (size_t position = 0; position < names.size();) {
        const size_t end = names.find(L'\0', position);
        const size_t stop = end == std::wstring::npos ? names.size() : end;
        if (stop > position) list.push_back(names.substr(position, stop - position));
        position = stop + 1;
    }
    return list;
}

int SettingsFile::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    const std::wstring sectionText(section);
    const std::wstring keyText(key);
    const std::wstring valueText(value);
    return WritePrivateProfileStringW(sectionText.c_str(), keyText.c_str(), valueText.c_str(), path_.c_str());
}

bool SettingsFile::removeStore() { return DeleteFileW(path_.c_str()) != 0; }

}  // namespace zelt
