#include "win/narrow_text.h"

#include "base/plain/launcher_error.h"

namespace zelt {

std::string toAnsi(std::wstring_view text) { return toCodePage(text, CP_ACP); }

std::string toCodePage(std::wstring_view text, UINT codePage) {
    if (text.empty()) return {};
    if (text.size() > static_cast<size_t>(INT_MAX)) throw LauncherError(hresult::invalidArg);
    const int length = static_cast<int>(text.size());
    // No flags and no default character of our own: UTF-8 accepts neither, and
    // every other page then uses its own default character.
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) throw LauncherError(hresult::fail, "text conversion failed");
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring fromAnsi(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<size_t>(INT_MAX)) throw LauncherError(hresult::invalidArg);
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, result.data(), length);
    return result;
}

}  // namespace zelt
