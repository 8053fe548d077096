#include "win/narrow_text.h"

#include <windows.h>

#include "core/launcher_error.h"

namespace zelt {

std::string toThreadAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<size_t>(INT_MAX)) throw LauncherError(hresult::invalidArg);
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) throw LauncherError(hresult::fail, "text conversion failed");
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace zelt
