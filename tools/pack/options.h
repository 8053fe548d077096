#pragma once
// What zelt-pack's command line asks for: each option with its value taken
// into the inputs of packing and of the settings check.
#include <string>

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
    bool strict = false;
};

// Takes one option and its value into `inputs`; the problem, "" when none.
std::string takeOption(const std::string& option, const std::string& value, PackInputs& inputs);

// The absolute path of the folder that holds the file at `path`.
std::string folderOfFile(const std::string& path);

// Text of the command line (UTF-8) as the resources hold it.
std::u16string utf16(const std::string& utf8);

}  // namespace zelt::pack
