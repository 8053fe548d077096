#include "win/shell_open.h"

#include <shellapi.h>

#include "win/child_process.h"
#include "win/system_folder.h"

namespace zelt {

bool openWithShell(HWND owner, const std::wstring& target) {
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Above 32 means the shell took it.
    return result > 32;
}

bool openInSystemNotepad(const std::wstring& path) {
    const std::wstring folder = systemFolder();
    if (folder.empty()) return false;
    const std::wstring notepad = folder + L"\\notepad.exe";
    // A file name holds no quotation mark, so quoting keeps it one argument.
    ChildProcess viewer;
    DWORD error = 0;
    return viewer.start({.application = notepad, .commandLine = L"\"" + notepad + L"\" \"" + path + L"\""}, error);
}

}  // namespace zelt
