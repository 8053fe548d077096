#include "scenario_paths.h"

#include "scenario_paths.generated.h"
#include "text_convert.h"

#include <windows.h>

#include <vector>

namespace zelt::test {
namespace {

std::wstring environmentValue(const wchar_t* name) {
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> value(size);
    DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    return length < size ? std::wstring(value.data(), length) : std::wstring();
}

std::wstring configuredPath(const wchar_t* variable, const char* builtIn) {
    std::wstring path = environmentValue(variable);
    if (path.empty()) path = widen(builtIn);
    return toWindowsPath(path);
}

}  // namespace

bool runningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::wstring toWindowsPath(std::wstring_view path) {
    if (path.empty() || path.front() != L'/') return std::wstring(path);
    // Wine knows its drive mapping; Z: for "/" is only its default.
    using DosFileName = WCHAR*(CDECL*)(LPCSTR);
    if (auto convert = reinterpret_cast<DosFileName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")))) {
        if (WCHAR* dosName = convert(toUtf8(path).c_str())) {
            std::wstring converted = dosName;
            HeapFree(GetProcessHeap(), 0, dosName);
            return converted;
        }
    }
    std::wstring converted = L"Z:";
    for (wchar_t c : path) converted += c == L'/' ? L'\\' : c;
    return converted;
}

std::wstring launcherPath() {
    return configuredPath(L"ZELT_EXE", ZELT_SCENARIO_LAUNCHER_PATH);
}

std::wstring msgboxProbePath() {
    return configuredPath(L"ZELT_MSGBOX_PROBE", ZELT_SCENARIO_PROBE_PATH);
}

}  // namespace zelt::test
