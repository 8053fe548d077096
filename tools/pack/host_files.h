#pragma once
// Files of the build machine named by UTF-8 paths, as zelt-pack takes them
// from its command line on every system. (host_path.h converts the paths.)
#include <optional>
#include <string>

namespace zelt::pack {

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace zelt::pack
