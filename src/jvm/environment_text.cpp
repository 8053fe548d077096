#include "jvm/environment_text.h"

#include "core/text.h"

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

std::wstring composeSearchPath(std::wstring_view systemPath, std::wstring_view runtimeBinFolder) {
    std::wstring composed = withSeparator(systemPath);
    composed.append(L"%Path%;");
    composed.append(runtimeBinFolder);
    return composed;
}

}  // namespace zelt
