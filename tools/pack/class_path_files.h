#pragma once
// The files and folders a class path names on the build machine: the
// launcher's rules (jvm/command/plain/class_path_entries.h) followed in the
// folder the exe will run from, so that the settings check reads the jars the
// launcher will put on the class path. Paths are UTF-8, as zelt-pack takes them.
#include <string>
#include <string_view>
#include <vector>

#include "jvm/command/plain/class_path_entries.h"

namespace zelt::pack {

struct ClassPathFile {
    // As a finding names it: relative to the exe's folder ("lib\dep.jar"),
    // or the whole path.
    std::string name;
    std::string path;
    bool isFolder = false;
};

struct ClassPathFiles {
    std::vector<ClassPathFile> files;  // in class-path order, each once
    // Every entry named something that exists here, so the files are all
    // the class path will hold.
    bool complete = true;
};

// `folder` (absolute) as the launcher writes the folder of its executable:
// the base of classPathEntries.
std::wstring launcherFolderText(const std::string& folder);

// What the entries, placed beside launcherFolderText(folder), name there.
// Names match their patterns ("*", "?") in any case, as Windows matches them.
ClassPathFiles findClassPathFiles(const std::vector<ClassPathEntry>& entries, const std::string& folder);

// Whether the folder holds the file `relative` ("com/example/Main.class").
bool folderHolds(const std::string& folder, const std::string& relative);

// Whether `name` matches the last part of a directory-search pattern.
bool matchesSearchPattern(std::wstring_view name, std::wstring_view pattern);

}  // namespace zelt::pack
