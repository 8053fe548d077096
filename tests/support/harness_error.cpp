#include "harness_error.h"

#include "text_convert.h"

#include <windows.h>

namespace zelt::test {

void throwWindowsError(std::string_view what, std::wstring_view subject, unsigned long code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring reason = length ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
    throw HarnessError(std::string(what) + " " + toUtf8(subject) + ": error " + std::to_string(code) +
                       (reason.empty() ? "" : " (" + toUtf8(reason) + ")"));
}

}  // namespace zelt::test
