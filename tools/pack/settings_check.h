#pragma once
// The place where an application's settings are checked while its executable
// is packed: each finding names the file and line it is about.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::pack {

struct SettingsFinding {
    std::string file;
    std::size_t line = 0;  // 0: the file as a whole
    bool isError = false;
    std::string text;
};

// What is wrong with settings text `settings` read from `fileName`, for an
// executable that carries the jar at `jarPath` ("" for none). No check is
// made yet: every file passes.
std::vector<SettingsFinding> checkSettings(std::string_view settings, const std::string& jarPath, const std::string& fileName);

}  // namespace zelt::pack
