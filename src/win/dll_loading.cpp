#include "win/dll_loading.h"

namespace zelt {

void addDllFolder(const std::wstring& folder) {
    // The cookie is not kept: the folder stays in the search path as long as
    // the library it serves stays loaded, which is for good.
    AddDllDirectory(folder.c_str());
}

HMODULE loadLibraryWithDefaultSearch(const std::wstring& path, DWORD& error) {
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) error = GetLastError();
    return module;
}

HMODULE loadLibraryBeside(const std::wstring& path, const std::wstring& dependencyFolder, DWORD& error) {
    addDllFolder(dependencyFolder);
    return loadLibraryWithDefaultSearch(path, error);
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
