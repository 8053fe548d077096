#include "config/environment_expansion.h"
#include "config/lists.h"
#include "core/launcher_app.h"
#include "jvm/environment_text.h"
#include "win/dll_loading.h"
#include "win/narrow_text.h"

namespace zelt {

void LauncherApp::prepareEnvironment() {
    const RuntimeFolders runtime = runtimeFoldersOf(jvmLibraryPath_);
    SetEnvironmentVariableW(L"ZELT_JVM_PATH", jvmLibraryPath_.c_str());
    SetEnvironmentVariableW(L"ZELT_JVM_HOME", runtime.home.c_str());

    if (!settings_.libraryPath.empty()) {
        std::wstring executable;
        std::wstring launcherFolder;
        if (executablePath(executable)) launcherFolder = folderOf(executable);
        // Expanded before "Path" changes below, so "%Path%" is the old one.
        std::wstring libraryPath = composeLibraryPath(settings_.libraryPath, launcherFolder, runtime.lib);
        expandEnvironment(libraryPath);
        vmOptions_.push_back(toAnsi(L"-Djava.library.path=" + libraryPath));
    }

    std::wstring searchPath = composeSearchPath(settings_.systemPath, runtime.bin);
    expandEnvironment(searchPath);
    SetEnvironmentVariableW(L"Path", searchPath.c_str());
    addSystemPathToDllSearch();
}

void LauncherApp::addSystemPathToDllSearch() {
    // The process's DLL search no longer reads "Path", so the folders put
    // there for the Java program's native libraries are added themselves.
    TextList folders;
    splitList(settings_.systemPath, L";", folders);
    for (std::wstring& folder : folders) {
        expandEnvironment(folder);
        if (isAbsolutePath(folder)) addDllFolder(folder);
    }
}

}  // namespace zelt
