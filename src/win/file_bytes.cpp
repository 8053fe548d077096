#include "win/file_bytes.h"

namespace zelt {

bool FileBytes::open(const std::wstring& path, DWORD& error) {
    file_ = UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file_ || !GetFileSizeEx(file_.get(), &size)) {
        error = GetLastError();
        file_ = UniqueHandle();
        return false;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool FileBytes::read(std::uint64_t at, std::size_t count, char* into) const {
    if (!file_ || at > size_ || count > size_ - at) return false;
    while (count > 0) {
        // The position travels with each read, so reads never share a file
        // pointer.
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD done = 0;
        if (!ReadFile(file_.get(), into, chunk, &done, &position) || done == 0) return false;
        into += done;
        at += done;
        count -= done;
    }
    return true;
}

}  // namespace zelt
