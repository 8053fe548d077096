#pragma once
// What zelt-pack's command line asks for: each option with its value taken
// into the inputs of packing and of the settings check.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/pack.h"

namespace zelt::pack {

// What the command line asks for, with the names of the files it read.
struct PackInputs {
    PackRequest request;
    std::string originalName;
    std::string jarPath;
    std::string settingsPath;
    std::string besideSettingsPath;
    std::string besideSettings;
    // --ini: the settings file is written beside the output too.
    bool writeSettings = false;
    std::string appFolder;
    // --runtime: the runtime folder copied beside the exe as "runtime".
    std::string runtimeFolder;
    // The processors of the exes that run it (PE machine numbers): the
    // launcher's when packing, --machine when checking.
    std::vector<std::uint16_t> machines;
    bool strict = false;
};

// Takes one option and its value into `inputs`; the problem, "" when none.
std::string takeOption(const std::string& option, const std::string& value, PackInputs& inputs);

// Packs what --runtime asks for: the runtime copied into `folder` and "JRE
// Path" added to the built-in settings; the problem, "" when there is none.
std::string bundleRuntime(PackInputs& inputs, const std::string& folder);

// The absolute path of the folder that holds the file at `path`.
std::string folderOfFile(const std::string& path);

// Text of the command line (UTF-8) as the resources hold it.
std::u16string utf16(const std::string& utf8);

}  // namespace zelt::pack
