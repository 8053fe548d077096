#pragma once
// The class-file version of a compiled Java class: the runtime refuses a
// class whose major version is above its own, so a build can compare it
// with the oldest runtime an application admits.
#include <optional>
#include <string_view>

namespace zelt::pack {

// The major version (52 for Java 8, 55 for 11, feature + 44 from Java 1.2 on)
// of the class file's bytes; nothing when they do not begin as a class file.
std::optional<int> classFileMajorVersion(std::string_view bytes);

// The Java feature release that first reads the major version (8 for 52).
int javaReleaseOfClassFile(int majorVersion);

}  // namespace zelt::pack
