#pragma once
// UTF-8 paths as paths of the build machine and back. Apart from
// host_files.h, since <filesystem> brings std::quoted along, which argument
// lookup then prefers to a file's own.
#include <filesystem>
#include <string>

namespace zelt::tools {

std::filesystem::path pathOf(const std::string& utf8);
std::string utf8Of(const std::filesystem::path& path);

}  // namespace zelt::tools
