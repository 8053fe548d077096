#include "pack/commands.h"

#include "common/arguments.h"
#include "common/tool.h"
#include "pack/options.h"
#include "pack/settings_pass.h"
#include "pack/usage.h"

namespace zelt::pack {
namespace {

using tools::failed;
using tools::succeeded;

constexpr tools::OptionRule checkOptions[] = {
    {"--strict"}, {"--builtin-settings", true}, {"--jar", true}, {"--download-url", true}, {"--app-folder", true},
    {"--runtime", true}, {"--machine", true},
};

}  // namespace

int checkCommand(const std::vector<std::string>& arguments) {
    PackInputs inputs;
    const tools::LeadingOptions given = tools::leadingOptions(arguments, checkOptions);
    for (const tools::Option& option : given.options) {
        if (option.name == "--strict") {
            inputs.strict = true;
        } else if (const std::string problem = takeOption(option.name, option.value, inputs); !problem.empty()) {
            return zeltPack.fail(problem);
        }
    }
    if (given.misused) return zeltPack.misuse();
    if (!inputs.runtimeFolder.empty() && inputs.machines.empty()) return zeltPack.fail("--runtime needs --machine x64 or x86");
    const std::vector<std::string> files(arguments.begin() + static_cast<std::ptrdiff_t>(given.end), arguments.end());
    if (files.empty() && !inputs.request.builtInSettings && inputs.runtimeFolder.empty()) return zeltPack.misuse();
    if (files.empty()) return settingsPass(inputs, inputs.appFolder) ? succeeded : failed;
    bool passed = true;
    for (const std::string& path : files) {
        inputs.besideSettingsPath.clear();
        const std::string problem = takeOption("--check-settings", path, inputs);
        if (!problem.empty()) return zeltPack.fail(problem);
        passed = settingsPass(inputs, inputs.appFolder.empty() ? folderOfFile(path) : inputs.appFolder) && passed;
    }
    return passed ? succeeded : failed;
}

}  // namespace zelt::pack
