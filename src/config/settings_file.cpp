#include "config/settings_file.h"

#include <windows.h>

#include "win/unique_handle.h"

namespace zelt {
namespace {

// The profile API reads files without a mark in the ANSI code page. The
// bytes are at most largestSettingsFile, well within an int.
std::wstring ansiText(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return text;
}

bool sameProfileName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The whole file; empty when it is missing, cannot be read or is too large,
// which the profile API answers like a file without sections.
std::string fileBytes(const std::wstring& path) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return {};
    if (static_cast<std::uint64_t>(size.QuadPart) > largestSettingsFile) return {};
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD read = 0;
        const DWORD wanted = static_cast<DWORD>(bytes.size() - filled);
        if (!ReadFile(file.get(), bytes.data() + filled, wanted, &read, nullptr) || read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

bool isTooLargeForSettings(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    const std::uint64_t size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return size > largestSettingsFile;
}

const ProfileText& SettingsFile::content() const {
    if (!content_) content_.emplace(decodeProfileBytes(fileBytes(path_), &ansiText), &sameProfileName);
    return *content_;
}

std::uint32_t SettingsFile::readSignature(unsigned char (&signature)[4]) const {
    UniqueHandle file(CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    DWORD read = 0;
    if (!ReadFile(file.get(), signature, sizeof signature, &read, nullptr)) return GetLastError();
    return 0;
}

std::wstring SettingsFile::fileString(std::wstring_view section, std::wstring_view key) const {
    return content().getString(section, key);
}

std::wstring SettingsFile::getString(std::wstring_view section, std::wstring_view key) const {
    return fileString(section, key);
}

TextList SettingsFile::sectionNames() const { return content().sectionNames(); }

int SettingsFile::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    content_.reset();
    const std::wstring sectionText(section);
    const std::wstring keyText(key);
    const std::wstring valueText(value);
    return WritePrivateProfileStringW(sectionText.c_str(), keyText.c_str(), valueText.c_str(), path_.c_str());
}

bool SettingsFile::removeStore() {
    content_.reset();
    return DeleteFileW(path_.c_str()) != 0;
}

}  // namespace zelt
