#include "win/error_text.h"

#include <memory>

namespace zelt {
namespace {

struct LocalDeleter {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

}  // namespace

std::wstring systemErrorText(DWORD code, std::wstring_view subject) {
    // Inserts are left alone: a text may ask for more arguments than there
    // are, and FormatMessageW would then read beyond them.
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalDeleter> owner(buffer);
    if (length == 0 || buffer == nullptr) return {};
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    const std::size_t insert = text.find(L"%1");
    if (insert != std::wstring::npos) text.replace(insert, 2, subject);
    return text;
}

}  // namespace zelt
