#pragma once
#include <windows.h>

#include <string>

namespace zelt {

// Opens a file or an address with the shell's "open" verb: what runs is what
// the user's file associations name. True when the shell took it. The shell
// wants COM initialised (single-threaded) on the calling thread.
bool openWithShell(HWND owner, const std::wstring& target);

// Shows a text file in the Notepad of the Windows system folder, started by
// its full path, so that neither a file association nor a search path
// decides what runs. True when it started.
bool openInSystemNotepad(const std::wstring& path);

}  // namespace zelt
