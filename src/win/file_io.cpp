#include "win/file_io.h"

#include <algorithm>

#include "win/unique_handle.h"

namespace zelt {

std::string readWholeFile(const std::wstring& path, std::uint64_t largest) {
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return {};
    if (static_cast<std::uint64_t>(size.QuadPart) > largest) return {};
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD read = 0;
        // ReadFile takes at most 4 GB at a time.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, MAXDWORD));
        if (!ReadFile(file.get(), bytes.data() + filled, wanted, &read, nullptr) || read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
    return bytes;
}

DWORD readFileStart(const std::wstring& path, std::span<unsigned char> bytes) {
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return GetLastError();
    return 0;
}

std::optional<std::uint64_t> fileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool writeWholeFile(const std::wstring& path, std::string_view bytes, FileCreation creation, DWORD& error) {
    const DWORD disposition = creation == FileCreation::New ? CREATE_NEW : CREATE_ALWAYS;
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = GetLastError();
        return false;
    }
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool deleteFile(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

int writeProfileString(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                       const std::wstring& value) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
}

}  // namespace zelt
