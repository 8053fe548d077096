#pragma once
// Where the launcher looks for each entry of "Class Path", as plain rules:
// the launch follows them with the directory searches of its machine, the
// build's settings check with the files of the build machine.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

struct ClassPathEntry {
    std::wstring path;
    // True: `path` is a directory-search pattern ("C:\App\lib\*.jar"), and
    // each match, in the pattern's folder, is an entry. False: `path` goes on
    // the class path as written, whether it exists or not.
    bool searched = false;
};

// Expands an entry's references in place.
using EntryExpansion = std::function<void(std::wstring&)>;

// The entries of a "Class Path" value: split at ";", each expanded, an empty
// one dropped. One that is relative or holds "*" is searched for: a relative
// one beside `folder` (the executable's folder, without a final "\"), its
// "." and ".." resolved. An absolute one without "*" is taken as written.
std::vector<ClassPathEntry> classPathEntries(std::wstring_view value, const EntryExpansion& expand,
                                             std::wstring_view folder);

}  // namespace zelt
