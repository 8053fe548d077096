#include "win/dll_loading.h"

#include "win/system_folder.h"

namespace zelt {

void dropCurrentDirectoryFromDllSearch() {
    // Not SetDefaultDllDirectories: it would govern the Java program's loads
    // too, and a JNI library whose DLLs lie on "Path" would no longer load.
    // The DLL folder takes the current directory's place in the search order;
    // the system folder, searched anyway, adds nothing there. (An empty text
    // does the same on Windows, and is the fallback, but Wine then keeps the
    // current directory.) Started processes inherit the setting.
    const std::wstring system = systemFolder();
    SetDllDirectoryW(system.c_str());
}

void addDllFolder(const std::wstring& folder) {
    // The cookie is not kept: the folder serves the Java program as long as
    // the process lives.
    if (!folder.empty()) AddDllDirectory(folder.c_str());
}

HMODULE loadLibraryBeside(const std::wstring& path, const std::wstring& dependencyFolder, DWORD& error) {
    // The folder stays in the search path as long as the library it serves
    // stays loaded, which is for good.
    addDllFolder(dependencyFolder);
    return loadLibraryWithDefaultSearch(path, error);
}

HMODULE loadLibraryWithDefaultSearch(const std::wstring& path, DWORD& error) {
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) error = GetLastError();
    return module;
}

HMODULE loadSystemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC exportedProcedure(HMODULE module, const char* name, DWORD& error) {
    const FARPROC procedure = GetProcAddress(module, name);
    if (procedure == nullptr) error = GetLastError();
    return procedure;
}

}  // namespace zelt
