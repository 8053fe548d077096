#include "jvm/class_path.h"

#include "base/lists.h"
#include "base/path.h"
#include "config/setting_sections.h"
#include "config/switch_keys.h"
#include "win/directory_search.h"
#include "win/environment.h"

namespace zelt {
namespace {

// Appends the matches of a relative or wildcard class-path entry.
void resolveClassPathEntry(const std::wstring& entry, const std::wstring& executable, std::wstring& classPath) {
    // An empty entry names nothing, not the executable's folder.
    if (entry.empty()) return;
    std::wstring pattern = entry;
    if (!isAbsolutePath(entry)) {
        // "." and ".." are resolved first: a directory search for "folder\."
        // finds the folder under its own name, which appended to "folder"
        // names a path that does not exist.
        pattern = resolveDotSegments(cutAtLastBackslash(executable) + L"\\" + entry);
    }
    const std::wstring folder = cutAtLastBackslash(pattern);
    for (const std::wstring& name : matchingNames(pattern)) classPath += folder + L"\\" + name + L";";
}

}  // namespace

std::wstring assembleClassPath(const LayeredSettings& settings, const std::wstring& executable,
                               const std::wstring& mainJar) {
    std::wstring classPath;
    TextList entries;
    splitList(settings.getString(classPathSection, L"Class Path"), classPathSeparator, entries);
    for (std::wstring& entry : entries) {
        expandEnvironment(entry);
        if (entry.find(L'*') != std::wstring::npos || !isAbsolutePath(entry)) {
            resolveClassPathEntry(entry, executable, classPath);
        } else {
            classPath += entry + L";";
        }
    }
    if (readSwitch(settings, embeddedJarSwitch) && mainJar != executable) classPath.insert(0, executable + L";");
    // As java -jar puts its jar first.
    if (!mainJar.empty()) classPath.insert(0, mainJar + L";");
    return classPath;
}

}  // namespace zelt
