#include "base/path.h"
#include "win/environment.h"
#include "core/launcher_app.h"
#include "jvm/environment_text.h"
#include "win/narrow_text.h"

namespace zelt {

void LauncherApp::prepareEnvironment() {
    const RuntimeFolders runtime = runtimeFoldersOf(jvmLibraryPath_);
    SetEnvironmentVariableW(L"ZELT_JVM_PATH", jvmLibraryPath_.c_str());
    SetEnvironmentVariableW(L"ZELT_JVM_HOME", runtime.home.c_str());

    std::wstring executable;
    std::wstring launcherFolder;
    if ((!settings_.libraryPath.empty() || !settings_.systemPath.empty()) && executablePath(executable)) {
        launcherFolder = folderOf(executable);
    }
    if (!settings_.libraryPath.empty()) {
        // Expanded before "Path" changes below, so "%Path%" is the old one.
        std::wstring libraryPath = composeLibraryPath(settings_.libraryPath, launcherFolder, runtime.lib);
        expandEnvironment(libraryPath);
        vmOptions_.push_back(toAnsi(L"-Djava.library.path=" + libraryPath));
    }

    // The Java program's native libraries find the DLLs they import through
    // "Path", as under java.
    const std::wstring systemFolders =
        absoluteSearchFolders(expandedEnvironment(settings_.systemPath), launcherFolder);
    const std::wstring searchPath = composeSearchPath(systemFolders, expandedEnvironment(L"%Path%"), runtime.bin);
    SetEnvironmentVariableW(L"Path", searchPath.c_str());
}

}  // namespace zelt
