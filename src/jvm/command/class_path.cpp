#include "jvm/command/class_path.h"

#include "base/plain/path.h"
#include "jvm/command/plain/class_path_entries.h"
#include "win/directory_search.h"
#include "win/environment.h"

namespace zelt {

std::wstring assembleClassPath(const VmSettings& settings, const std::wstring& executable,
                               const std::wstring& mainJar) {
    std::wstring classPath;
    const std::wstring launcherFolder = cutAtLastBackslash(executable);
    for (const ClassPathEntry& entry : classPathEntries(settings.classPath, expandEnvironment, launcherFolder)) {
        if (!entry.searched) {
            classPath += entry.path + L";";
            continue;
        }
        const std::wstring folder = cutAtLastBackslash(entry.path);
        for (const std::wstring& name : matchingNames(entry.path)) classPath += folder + L"\\" + name + L";";
    }
    if (settings.embeddedJar && mainJar != executable) classPath.insert(0, executable + L";");
    // As java -jar puts its jar first.
    if (!mainJar.empty()) classPath.insert(0, mainJar + L";");
    return classPath;
}

}  // namespace zelt
