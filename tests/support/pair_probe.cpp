// A stand-in for a paired launcher: records how it was started and exits
// with a chosen code.
//
//   ZELT_PAIR_REPORT  file that receives the record (required)
//   ZELT_PAIR_EXIT    exit code, decimal (default 0)
//   ZELT_PAIR_HOLD    name of an event to wait for (at most a minute) before
//                     it ends, so that a test can see it still running
//
// The record is in the test runtime's report format: commandLine, cwd and
// env.<NAME> for a few variables, as UTF-16 units; "done=1" last.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring variable(const wchar_t* name, bool& present) {
    std::wstring value(32768, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    present = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    value.resize(length < value.size() ? length : 0);
    return value;
}

std::string units(const std::wstring& text) {
    std::string hex;
    char digits[8];
    for (wchar_t unit : text) {
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}

void record(FILE* file, const char* key, const std::wstring& value) {
    std::fprintf(file, "%s=%s\n", key, units(value).c_str());
    std::fflush(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    bool present = false;
    const std::wstring reportPath = variable(L"ZELT_PAIR_REPORT", present);
    FILE* file = present ? _wfopen(reportPath.c_str(), L"ab") : nullptr;
    if (file == nullptr) return 99;
    record(file, "commandLine", GetCommandLineW());
    std::wstring directory(32768, L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    record(file, "cwd", directory);
    for (const wchar_t* name : {L"ZELT_PAIR_MARK", L"ZELT_JVM_PATH", L"ZELT_JVM_HOME"}) {
        const std::wstring value = variable(name, present);
        if (!present) continue;
        const std::string key = "env." + std::string(name, name + std::wcslen(name));
        record(file, key.c_str(), value);
    }
    const std::wstring hold = variable(L"ZELT_PAIR_HOLD", present);
    if (present) {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, hold.c_str());
        if (event != nullptr) {
            WaitForSingleObject(event, 60000);
            CloseHandle(event);
        }
    }
    std::fprintf(file, "done=1\n");
    std::fclose(file);
    return static_cast<int>(std::wcstol(variable(L"ZELT_PAIR_EXIT", present).c_str(), nullptr, 10));
}
