#include "splash/native_splash.h"

#include <windows.h>

#include "base/plain/path.h"
#include "splash/plain/splash_placement.h"
#include "win/directory_search.h"
#include "win/dll_loading.h"
#include "win/narrow_text.h"

namespace zelt {
namespace {

// The library's exports use the C calling convention.
using SplashInitProc = void(__cdecl*)();
using SplashLoadFileProc = int(__cdecl*)(const char* fileName);
using SplashSetFileJarNameProc = void(__cdecl*)(const char* fileName, const char* jarName);

}  // namespace

std::wstring findSplashLibrary(const std::wstring& jvmLibraryPath) {
    std::wstring candidate = splashLibraryCandidate(jvmLibraryPath);
    if (candidate.empty() || !entryExists(candidate)) return {};
    return candidate;
}

bool startNativeSplash(const std::wstring& libraryPath, const std::wstring& imagePath,
                       const std::wstring& jvmLibraryPath, SplashCloseAction& closeAction) {
    // Both folders stay in the DLL search path for good, as the library does.
    for (const std::wstring* path : {&libraryPath, &jvmLibraryPath}) {
        if (path->find(L'\\') != std::wstring::npos) addDllFolder(cutAtLastBackslash(*path));
    }
    DWORD error = 0;
    const HMODULE library = loadLibraryWithDefaultSearch(libraryPath, error);
    if (library == nullptr) return false;

    const auto init = exportedAs<SplashInitProc>(library, "SplashInit");
    const auto loadFile = exportedAs<SplashLoadFileProc>(library, "SplashLoadFile");
    const auto setFileJarName = exportedAs<SplashSetFileJarNameProc>(library, "SplashSetFileJarName");
    const auto close = exportedAs<SplashCloseAction::Function>(library, "SplashClose");
    if (close != closeAction.held()) {
        closeAction.runAndClear();
        closeAction.hold(close);
    }
    if (init == nullptr || loadFile == nullptr || setFileJarName == nullptr) return false;

    // The library opens the file with the ANSI functions, which read the
    // process's code page.
    const std::string narrowImage = toAnsi(imagePath);
    init();
    loadFile(narrowImage.c_str());
    setFileJarName(narrowImage.c_str(), "");
    return true;
}

}  // namespace zelt
