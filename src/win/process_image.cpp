#include "win/process_image.h"

#include "win/name_compare.h"

namespace zelt {

bool processImagePath(HANDLE process, std::wstring& path) {
    // Extended paths reach 32767 characters; past that no path can exist.
    constexpr DWORD maximumLength = 32768;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process, 0, buffer.data(), &length)) {
            buffer.resize(length);
            path = std::move(buffer);
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= maximumLength) return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool runSameImage(HANDLE process, HANDLE other) {
    std::wstring path;
    std::wstring otherPath;
    return processImagePath(process, path) && processImagePath(other, otherPath) &&
           sameNameIgnoringCase(path, otherPath);
}

}  // namespace zelt
