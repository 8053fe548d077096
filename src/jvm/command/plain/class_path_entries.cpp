#include "jvm/command/plain/class_path_entries.h"

#include "base/plain/lists.h"
#include "base/plain/path.h"

namespace zelt {

std::vector<ClassPathEntry> classPathEntries(std::wstring_view value, const EntryExpansion& expand,
                                             std::wstring_view folder) {
    std::vector<ClassPathEntry> placed;
    TextList entries;
    splitList(value, classPathSeparator, entries);
    for (std::wstring& entry : entries) {
        expand(entry);
        // An empty entry names nothing, not the executable's folder.
        if (entry.empty()) continue;
        if (entry.find(L'*') == std::wstring::npos && isAbsolutePath(entry)) {
            placed.push_back({std::move(entry), false});
        } else if (!isAbsolutePath(entry)) {
            // "." and ".." are resolved first: a directory search for
            // "folder\." finds the folder under its own name, which appended
            // to "folder" names a path that does not exist.
            placed.push_back({resolveDotSegments(std::wstring(folder) + L"\\" + entry), true});
        } else {
            placed.push_back({std::move(entry), true});
        }
    }
    return placed;
}

}  // namespace zelt
