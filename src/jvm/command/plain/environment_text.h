#pragma once
// The texts the launcher puts into its process environment for the Java
// program, composed from the chosen JVM library and the settings.
#include <string>
#include <string_view>

namespace zelt {

struct RuntimeFolders {
    std::wstring bin;   // two cuts of the JVM library path: home\bin
    std::wstring home;  // three cuts
    std::wstring lib;   // home\lib
};

RuntimeFolders runtimeFoldersOf(std::wstring_view jvmLibraryPath);

// The "-Djava.library.path=" value before expansion: the configured folders,
// the launcher's folder, ".", the search path and the runtime's lib folder.
std::wstring composeLibraryPath(std::wstring_view libraryPath, std::wstring_view launcherFolder,
                                std::wstring_view runtimeLibFolder);

// The expanded "System Path" with each relative folder made absolute against
// the launcher's folder (ending with "\\"): Windows would resolve it against
// the current directory, which may be any folder. Separators and empty
// entries stay as they are; without a launcher folder nothing changes.
std::wstring absoluteSearchFolders(std::wstring_view systemPath, std::wstring_view launcherFolder);

// The new "Path": the configured folders, the old search path, the runtime's
// bin folder. Every part is used as given, already expanded.
std::wstring composeSearchPath(std::wstring_view systemFolders, std::wstring_view oldSearchPath,
                               std::wstring_view runtimeBinFolder);

}  // namespace zelt
