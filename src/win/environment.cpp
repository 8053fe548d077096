#include "win/environment.h"

#include <windows.h>

#include "base/plain/reference_expansion.h"

namespace zelt {

std::optional<std::wstring> environmentVariable(std::wstring_view name) {
    const std::wstring terminated(name);
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(terminated.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            // Zero is also the length of a variable set to an empty text.
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::wstring();
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // the size needed, terminator included
    }
}

bool setEnvironmentVariable(const wchar_t* name, const wchar_t* value) {
    return SetEnvironmentVariableW(name, value) != 0;
}

void expandEnvironment(std::wstring& text) { text = expandReferences(text, environmentVariable); }

std::wstring expandedEnvironment(const std::wstring& text) { return expandReferences(text, environmentVariable); }

}  // namespace zelt
