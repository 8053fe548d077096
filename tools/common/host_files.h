#pragma once
// Files of the build machine named by UTF-8 paths, as the tools take them
// from their command lines on every system. (host_path.h converts the paths.)
#include <optional>
#include <string>
#include <string_view>

namespace zelt::tools {

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Writes `bytes` to `path`, replacing what is there, through `path` +
// ".partial" beside it, renamed into place once whole: false when it could
// not, and then neither a part of the bytes nor the partial file is left.
bool writeFile(const std::string& path, std::string_view bytes);

}  // namespace zelt::tools
