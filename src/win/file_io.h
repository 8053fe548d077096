#pragma once
// Files read or written whole, in one call each.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelt {

// The whole file, opened with every sharing allowed; empty when it is
// missing, cannot be read or is larger than `largest` bytes. A read that
// fails half-way gives the bytes read before.
std::string readWholeFile(const std::wstring& path, std::uint64_t largest);

// Fills `bytes` from the start of the file, opened without sharing; 0, or
// the Windows error code of the open or the read. A shorter file leaves the
// rest of `bytes` as it was.
DWORD readFileStart(const std::wstring& path, std::span<unsigned char> bytes);

// The size of the file at path; nothing when there is no file or it cannot
// be asked.
std::optional<std::uint64_t> fileSize(const std::wstring& path);

// How writeWholeFile makes its file.
enum class FileCreation {
    Replace,  // a new file, or the old one emptied
    New,      // only when nothing of the name exists (ERROR_FILE_EXISTS)
};

// Writes bytes as the whole file, others may read it meanwhile; false with
// the Windows error code of the open, or false alone when the write falls
// short.
bool writeWholeFile(const std::wstring& path, std::string_view bytes, FileCreation creation, DWORD& error);

// Whether the file was deleted.
bool deleteFile(const std::wstring& path);

// Writes one key of an INI file through the profile API, so that the file
// stays as Windows writes it; nonzero on success.
int writeProfileString(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                       const std::wstring& value);

}  // namespace zelt
