#include "win/module_path.h"

namespace zelt {

bool modulePath(HMODULE module, std::wstring& path, DWORD& error) {
    // Extended paths reach 32767 characters; past that no path can exist.
    constexpr DWORD maximumLength = 32768;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(module, buffer.data(), size);
        if (length == 0) {
            error = GetLastError();
            return false;
        }
        // A cut path fills the buffer exactly (and XP does not terminate it).
        if (length < size || size >= maximumLength) {
            buffer.resize(length < size ? length : size);
            path = std::move(buffer);
            return true;
        }
        buffer.resize(size * 2);
    }
}

std::wstring executableFileName() {
    std::wstring path;
    DWORD error = 0;
    // Only a name for messages: the launch has failed by then if the path
    // cannot be had.
    if (!modulePath(nullptr, path, error)) return L"zelt";
    return path.substr(path.rfind(L'\\') + 1);
}

}  // namespace zelt
