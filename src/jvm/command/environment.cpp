#include "jvm/command/environment.h"

#include "base/plain/path.h"
#include "jvm/command/plain/environment_text.h"
#include "win/environment.h"

namespace zelt {

PreparedEnvironment prepareEnvironment(const std::wstring& jvmLibraryPath, const VmSettings& settings,
                                       const std::wstring& executable) {
    const RuntimeFolders runtime = runtimeFoldersOf(jvmLibraryPath);
    setEnvironmentVariable(L"ZELT_JVM_PATH", jvmLibraryPath.c_str());
    setEnvironmentVariable(L"ZELT_JVM_HOME", runtime.home.c_str());

    std::wstring launcherFolder;
    if (!settings.libraryPath.empty() || !settings.systemPath.empty()) launcherFolder = folderOf(executable);
    PreparedEnvironment prepared;
    if (!settings.libraryPath.empty()) {
        // Expanded before "Path" changes below, so "%Path%" is the old one.
        prepared.javaLibraryPath = composeLibraryPath(settings.libraryPath, launcherFolder, runtime.lib);
        expandEnvironment(prepared.javaLibraryPath);
    }

    // The Java program's native libraries find the DLLs they import through
    // "Path", as under java.
    const std::wstring systemFolders =
        absoluteSearchFolders(expandedEnvironment(settings.systemPath), launcherFolder);
    const std::wstring searchPath = composeSearchPath(systemFolders, expandedEnvironment(L"%Path%"), runtime.bin);
    setEnvironmentVariable(L"Path", searchPath.c_str());
    return prepared;
}

TextList removeVmOptionVariables() {
    TextList removed;
    for (const wchar_t* name : {L"JAVA_TOOL_OPTIONS", L"_JAVA_OPTIONS"}) {
        if (!environmentVariable(name)) continue;
        setEnvironmentVariable(name, nullptr);
        removed.emplace_back(name);
    }
    return removed;
}

}  // namespace zelt
