#pragma once
// zelt-pack's commands, each given the words after its own name (packing:
// all of them) and returning the exit code.
#include <string>
#include <vector>

namespace zelt::pack {

// `zelt-pack LAUNCHER OUTPUT [option VALUE]...`, without --strict, which
// `strict` says; the options come in pairs.
int packCommand(const std::vector<std::string>& arguments, bool strict);

// `zelt-pack --check`: its options, then the files beside the exe.
int checkCommand(const std::vector<std::string>& arguments);

// `zelt-pack --jar-settings OUTPUT [FILE]`.
int jarSettingsCommand(const std::vector<std::string>& arguments);

// `zelt-pack --runtime-settings OUTPUT [FILE]`.
int runtimeSettingsCommand(const std::vector<std::string>& arguments);

// `zelt-pack --installer [option...] OUTPUT.msi`.
int installerCommand(const std::vector<std::string>& arguments);

// `zelt-pack --list EXE`.
int listCommand(const std::string& path);

}  // namespace zelt::pack
