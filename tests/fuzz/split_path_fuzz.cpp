// Paths cut into the folders that parent-folder creation walks, and the
// path rules of the class path, the runtime folders, the runtime's splash
// library and the "System Path" folders.
#include "base/plain/path.h"
#include "base/plain/text.h"
#include "fuzz_support.h"
#include "jvm/command/plain/environment_text.h"
#include "splash/plain/splash_placement.h"

using namespace zelt;

namespace {

// Joined by backslashes the components give the path again, short of a
// leading single backslash (an empty first component is left out) and a
// final one (the empty piece after it is no component).
void checkSplit(std::wstring_view path) {
    const TextList components = splitPath(path);
    fuzz::check(components.size() <= path.size(), "no more components than characters");
    const std::wstring again = fuzz::joined(components, L"\\");
    const bool same = again == path || again + L"\\" == path || L"\\" + again == path ||
                      L"\\" + again + L"\\" == path;
    fuzz::check(same, "the components joined give the path");
    if (!components.empty() && isUncPath(path)) {
        fuzz::check(components.front().starts_with(L"\\\\"), "a network path keeps its server together");
    }
}

bool hasDotComponent(std::wstring_view path, std::size_t rootParts) {
    std::size_t index = 0;
    for (std::size_t start = 0;; ++index) {
        const std::size_t end = path.find(L'\\', start);
        const std::wstring_view part = path.substr(start, end == std::wstring_view::npos ? end : end - start);
        if (index >= rootParts && (part == L"." || part == L"..")) return true;
        if (end == std::wstring_view::npos) return false;
        start = end + 1;
    }
}

// An absolute path resolves once and for all: no "." or ".." left below the
// root, and resolving again changes nothing.
void checkResolution(std::wstring_view path) {
    if (!isAbsolutePath(path)) return;
    const std::wstring resolved = resolveDotSegments(path);
    fuzz::check(resolved.find(L'/') == std::wstring::npos, "slashes read as backslashes");
    fuzz::check(resolved.size() <= path.size() + 1, "resolution only shortens, bar the root's backslash");
    fuzz::check(!hasDotComponent(resolved, resolved.starts_with(L"\\\\") ? 4 : 1), "no dot component left");
    fuzz::check(resolveDotSegments(resolved) == resolved, "resolving twice changes nothing");
}

void checkFolders(std::wstring_view path) {
    const std::wstring folder = folderOf(path);
    fuzz::check(folder.empty() || (path.starts_with(folder) && folder.ends_with(L'\\')), "the folder begins the path");
    const std::wstring cut = cutAtLastBackslash(path);
    fuzz::check(path.starts_with(cut), "cutting keeps the beginning");
    const RuntimeFolders runtime = runtimeFoldersOf(path);
    fuzz::check(path.starts_with(runtime.bin) && runtime.bin.starts_with(runtime.home), "runtime folders nest");
    fuzz::check(runtime.lib.ends_with(L"lib"), "the lib folder");
    const std::wstring splash = splashLibraryCandidate(std::wstring(path));
    fuzz::check(splash.empty() || (splash.ends_with(splashLibraryName) && splash.starts_with(runtime.bin)),
                "the splash library in the runtime's bin folder");
}

// "System Path" folders made absolute beside the launcher: the same entries,
// each absolute or empty, and the absolute ones unchanged.
void checkSearchFolders(std::wstring_view systemPath) {
    const std::wstring folders = absoluteSearchFolders(systemPath, L"C:\\App\\");
    const auto entries = [](std::wstring_view text) {
        TextList list;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(L';', start);
            list.emplace_back(text.substr(start, end == std::wstring_view::npos ? end : end - start));
            if (end == std::wstring_view::npos) return list;
            start = end + 1;
        }
    };
    const TextList before = entries(systemPath);
    const TextList after = entries(folders);
    fuzz::check(before.size() == after.size(), "as many entries as before");
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        fuzz::check(after[i].empty() == before[i].empty(), "empty entries stay empty");
        fuzz::check(after[i].empty() || isAbsolutePath(after[i]), "every folder absolute");
        fuzz::check(!isAbsolutePath(before[i]) || after[i] == before[i], "absolute folders unchanged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring path = fuzz::wideText(data, size);
    checkSplit(path);
    checkResolution(path);
    checkFolders(path);
    checkSearchFolders(path);
    return 0;
}
