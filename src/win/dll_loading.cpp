#include "win/dll_loading.h"

namespace zelt {

HMODULE loadLibraryBeside(const std::wstring& path, const std::wstring& dependencyFolder, DWORD& error) {
    // The cookie is not kept: the folder stays in the search path as long as
    // the library it serves stays loaded, which is for good.
    AddDllDirectory(dependencyFolder.c_str());
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) error = GetLastError();
    return module;
}

FARPROC exportedProcedure(HMODULE module, const char* name, DWORD& error) {
    const FARPROC procedure = GetProcAddress(module, name);
    if (procedure == nullptr) error = GetLastError();
    return procedure;
}

}  // namespace zelt
