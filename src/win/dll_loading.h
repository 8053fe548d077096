#pragma once
#include <windows.h>

#include <string>

namespace zelt {

// Takes the current directory out of the standard DLL search order of the
// process; call it first thing. "Path" stays in it: the Java program's native
// libraries (System.load, System.loadLibrary) and the DLLs they import are
// found as under java. The launcher's own loads name their folders below.
void dropCurrentDirectoryFromDllSearch();

// Adds an absolute folder to the folders that loads with
// LOAD_LIBRARY_SEARCH_DEFAULT_DIRS search, for good; anything else is passed
// over.
void addDllFolder(const std::wstring& folder);

// Loads a library whose own dependencies lie in dependencyFolder: that folder
// joins the added folders for good, and the library is loaded
// with LOAD_LIBRARY_SEARCH_DEFAULT_DIRS (application folder, system folder,
// added folders) rather than the unsafe legacy search order. The library is
// never unloaded. Null with the Windows error code on failure.
HMODULE loadLibraryBeside(const std::wstring& path, const std::wstring& dependencyFolder, DWORD& error);

// Loads a library with LOAD_LIBRARY_SEARCH_DEFAULT_DIRS: its dependencies are
// searched in the application folder, the system folder and the added
// folders. Never unloaded. Null with the Windows error code on failure.
HMODULE loadLibraryWithDefaultSearch(const std::wstring& path, DWORD& error);

// A library of the Windows system folder, loaded only from there; null when
// it cannot be loaded. Never unloaded.
HMODULE loadSystemLibrary(const wchar_t* name);

// An export of a loaded library; null with the Windows error code when absent.
FARPROC exportedProcedure(HMODULE module, const char* name, DWORD& error);

// The same as the function type it really has: casting an export to its
// real signature is the one way to call it.
template <typename Procedure>
Procedure exportedAs(HMODULE module, const char* name, DWORD& error) {
    return reinterpret_cast<Procedure>(reinterpret_cast<void (*)()>(exportedProcedure(module, name, error)));
}

// The same for an export whose absence needs no error code.
template <typename Procedure>
Procedure exportedAs(HMODULE module, const char* name) {
    DWORD ignored = 0;
    return exportedAs<Procedure>(module, name, ignored);
}

}  // namespace zelt
