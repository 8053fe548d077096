#include "jvm/command/plain/environment_text.h"

#include "base/plain/path.h"

namespace zelt {
namespace {

std::wstring withSeparator(std::wstring_view text) {
    std::wstring result(text);
    if (!result.empty() && result.back() != L';') result.push_back(L';');
    return result;
}

}  // namespace

RuntimeFolders runtimeFoldersOf(std::wstring_view jvmLibraryPath) {
    RuntimeFolders folders;
    folders.bin = cutAtLastBackslash(cutAtLastBackslash(jvmLibraryPath));
    folders.home = cutAtLastBackslash(folders.bin);
    const std::size_t slash = folders.bin.rfind(L'\\');
    folders.lib = (slash == std::wstring::npos ? std::wstring() : folders.bin.substr(0, slash + 1)) + L"lib";
    return folders;
}

std::wstring composeLibraryPath(std::wstring_view libraryPath, std::wstring_view launcherFolder,
                                std::wstring_view runtimeLibFolder) {
    std::wstring composed = withSeparator(libraryPath);
    composed.append(launcherFolder);
    composed.append(L";.;%Path%;");
    composed.append(runtimeLibFolder);
    return composed;
}

std::wstring absoluteSearchFolders(std::wstring_view systemPath, std::wstring_view launcherFolder) {
    if (launcherFolder.empty()) return std::wstring(systemPath);
    std::wstring result;
    result.reserve(systemPath.size());
    for (std::size_t start = 0; start <= systemPath.size();) {
        std::size_t end = systemPath.find(L';', start);
        if (end == std::wstring_view::npos) end = systemPath.size();
        const std::wstring_view folder = systemPath.substr(start, end - start);
        if (!folder.empty() && !isAbsolutePath(folder)) result.append(launcherFolder);
        result.append(folder);
        if (end < systemPath.size()) result.push_back(L';');
        start = end + 1;
    }
    return result;
}

std::wstring composeSearchPath(std::wstring_view systemFolders, std::wstring_view oldSearchPath,
                               std::wstring_view runtimeBinFolder) {
    std::wstring composed = withSeparator(systemFolders);
    composed.append(oldSearchPath);
    composed.push_back(L';');
    composed.append(runtimeBinFolder);
    return composed;
}

}  // namespace zelt
